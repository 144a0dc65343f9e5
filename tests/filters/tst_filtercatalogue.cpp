/*
 * Loads filter catalogues from small fixture folders and from the program's own, and checks what
 * FilterController makes of them and lists for the docks. The set-up prepares the engine,
 * registers the QML types the documents name, lays out the folders and gives MLT metadata of its
 * own for three services. Each test then makes a fresh controller and points it at those folders,
 * or at none, before the event loop runs, because a catalogue loads once and by itself. Parameter
 * tests go round the folders and fill a single entry directly. Language, GPU setting and log
 * belong to the whole process and are reset before each test.
 */
#include "logcapture.h"
#include "testsupport.h"
#include "timelinefixture.h"
#include "treepaths.h"

#include "filtercontroller.h"
#include "filterinfo.h"
#include "frei0rmetadatacache.h"

#include <mltcontroller.h>
#include <qmlkeyframesmetadata.h>
#include <qmlkeyframesparameter.h>
#include <qmlmetadata.h>
#include <tamselsettings.h>

#include <Mlt.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// Gives the frei0r glow plug-in's entry of a metadata cache file another
// title; false when the file holds no such entry.
bool retitle(const QString& path, const QString& title)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray content = file.readAll();
    // Closed first, because a QFile that is open cannot be opened again in another mode.
    file.close();
    // Looks for these exact bytes, with no space after the colon, so it matches compact JSON only.
    // The tests check the result: without a changed title they could not tell a cached answer from
    // one MLT gave.
    if (!content.contains("\"title\":\"Glow\""))
        return false;
    content.replace("\"title\":\"Glow\"", "\"title\":\"" + title.toUtf8() + "\"");
    // Truncating matters when the new title is shorter than the old one; the tail of the old
    // content would otherwise stay behind the JSON.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) > 0;
}

void writeFile(const QString& path, const QByteArray& text)
{
    // Makes the missing parent folders, so fixture files can be written in any order.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failure here returns from this helper only. The test is marked as failed, but its caller
    // carries on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// The texts go in as they are, without escaping. "extra" lands just before the closing brace and
// has to bring its own line end. A filterType is a one-character ordering code, a space and the
// category, as in "7 Distort".
QByteArray metadataDocument(const char* id, const char* name, const char* service,
                            const char* filterType, const char* extra = "")
{
    return QByteArray("import com.orvanta.qml 1.0\nMetadata {\n    type: Metadata.Filter\n")
           + "    objectName: \"" + id + "\"\n    name: \"" + name + "\"\n    mlt_service: \""
           + service + "\"\n    filterType: \"" + filterType + "\"\n" + extra + "}\n";
}

// One entry of a fixture "parameters" list: key, value pairs.
using ParameterEntry = QList<QPair<QByteArray, QByteArray>>;

// MLT service metadata made by the test, standing in for the YAML files of
// services whose stock metadata lacks the keys the catalogue reads.
QHash<QByteArray, QList<ParameterEntry>>& fixtureMetadata()
{
    // A static inside the function exists from its first use to the end of the program.
    // makeMetadata() needs that: MLT calls it as a plain C function, with no test object at hand.
    static QHash<QByteArray, QList<ParameterEntry>> table;
    return table;
}

// Called by MLT when it wants the description of a registered service. It reads the fixture table
// at that moment and returns new properties that the caller takes over; a service absent from the
// table gets an empty parameter list.
mlt_properties makeMetadata(mlt_service_type, const char* service, void*)
{
    mlt_properties metadata = mlt_properties_new();
    mlt_properties_set(metadata, "identifier", service);
    mlt_properties_set(metadata, "type", "filter");
    mlt_properties parameters = mlt_properties_new();
    int i = 0;
    for (const ParameterEntry& entry : fixtureMetadata().value(service)) {
        mlt_properties parameter = mlt_properties_new();
        for (const auto& pair : entry)
            mlt_properties_set(parameter, pair.first.constData(), pair.second.constData());
        // MLT keeps a list as properties named "0", "1", "2" and so on. The destructor given here
        // passes ownership to the list, as the one below passes the list to the metadata, so
        // closing the outermost object frees them all.
        mlt_properties_set_data(parameters, QByteArray::number(i++).constData(), parameter, 0,
                                (mlt_destructor)mlt_properties_close, nullptr);
    }
    mlt_properties_set_data(metadata, "parameters", parameters, 0,
                            (mlt_destructor)mlt_properties_close, nullptr);
    return metadata;
}

// Keeps row order and repeated ids, since both are part of what is compared: "dup" occurs twice in
// the fixture catalogue.
QStringList entryIds(MetadataModel& model)
{
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids << model.get(row)->uniqueId();
    return ids;
}

// The parameter of the entry that drives property, or null.
QmlKeyframesParameter* parameterOf(QmlMetadata& meta, const QString& property)
{
    // Compares the whole name, so a parameter imported as "transition.rect" is not found as
    // "rect". The first match wins.
    for (int i = 0; i < meta.keyframes()->paramCount(); ++i) {
        if (meta.keyframes()->paramAt(i)->property() == property)
            return meta.keyframes()->paramAt(i);
    }
    return nullptr;
}

} // namespace

// Loading the filter catalogue: the metadata folders, the parameters MLT
// describes, the frei0r plug-ins with their categories, and the lists and
// names the resource docks show.
class TestFilterCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TimelineFixture::prepareEngine();
        QVERIFY(Mlt::Controller::singleton()->repository());
        // These names and the version have to match what the documents write: the import line,
        // "Metadata" and "Parameter". The keyframes type is anonymous because documents reach it
        // through the "keyframes" property and do not create one by name.
        qmlRegisterType<QmlMetadata>("com.orvanta.qml", 1, 0, "Metadata");
        qmlRegisterAnonymousType<QmlKeyframesMetadata>("com.orvanta.qml", 1);
        qmlRegisterType<QmlKeyframesParameter>("com.orvanta.qml", 1, 0, "Parameter");
        // The frei0r tests link to or copy this system plug-in. Its absence is reported here, not
        // later as a puzzling missing entry.
        QVERIFY(QFile::exists(QStringLiteral("/usr/lib/frei0r-1/glow.so")));
        makeFixtureFolders();
    }

    void init()
    {
        LogCapture::instance()->clear();
        // The tests change language and GPU setting on a singleton. Setting both before every test
        // and data row keeps the result independent of their order.
        TamselSettings::singleton().setLanguage(QStringLiteral("en"));
        TamselSettings::singleton().setPlayerGPU(false);
    }

    // The catalogue loads once, on the first pass of the event loop after
    // the controller is made, and says so once.
    void loadsOnceAfterConstruction_data()
    {
        QTest::addColumn<bool>("withFolders");
        QTest::newRow("fixture folders") << true;
        QTest::newRow("no filters folder") << false;
    }

    void loadsOnceAfterConstruction()
    {
        QFETCH(bool, withFolders);
        FilterController controller;
        // There is time for this because the constructor only arranges the load; it happens when
        // the event loop first runs.
        configure(controller);
        if (!withFolders)
            withoutDocuments(controller);
        QSignalSpy loaded(&controller, &FilterController::filtersInfoLoaded);
        QVERIFY(!controller.isLoaded());
        QCOMPARE(controller.metadataModel()->rowCount(), 0);
        QVERIFY(loaded.wait(5000));
        QCOMPARE(loaded.count(), 1);
        QVERIFY(controller.isLoaded());
        // Without filter documents there must be no row at all, although the frei0r folders are
        // still set. Plug-in entries are built on the template document in filters_pro/frei0r, and
        // that is out of reach then.
        const int rows = controller.metadataModel()->rowCount();
        QCOMPARE(rows > 0, withFolders);
        // A second load asked for by hand must neither add rows nor send the signal again.
        controller.loadFilterMetadata();
        QCoreApplication::processEvents();
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(controller.metadataModel()->rowCount(), rows);
    }

    // The main window's catalogue waits for the window's first picture
    // and then loads a piece at a time, one document or plug-in a pass of
    // the event loop, and says so once at the end; what it holds then is
    // what a load at once holds. A lookup made while it loads, or before it
    // started, finishes it first: no caller sees part of the catalogue.
    void deferredLoadInPieces_data()
    {
        QTest::addColumn<QString>("lookup");
        QTest::newRow("left to load") << QString();
        QTest::newRow("entry looked up during the load") << "during";
        QTest::newRow("entry looked up before the start") << "before";
    }

    void deferredLoadInPieces()
    {
        QFETCH(QString, lookup);
        QStringList whole;
        {
            FilterController reference;
            configure(reference);
            // Loads the whole catalogue before it returns. Its ids, in their order, are the
            // measure for the load in pieces.
            reference.loadFilterMetadata();
            for (int row = 0; row < reference.metadataModel()->rowCount(); ++row)
                whole << reference.metadataModel()->get(row)->uniqueId();
        }
        // With fewer pieces, a first pass that loads one could not be told from a complete load.
        QVERIFY(whole.size() > 2);

        FilterController controller;
        configure(controller);
        // Has to come before the event loop runs, or the load arranged by the constructor would go
        // ahead.
        controller.deferLoading();
        QSignalSpy loaded(&controller, &FilterController::filtersInfoLoaded);
        // An ordinary controller would load in this pass; a deferred one must stay empty and
        // pending.
        QCoreApplication::processEvents();
        QVERIFY(!controller.isLoaded());
        QVERIFY(controller.isLoadPending());
        QCOMPARE(controller.metadataModel()->rowCount(), 0);
        if (lookup == QLatin1String("before")) {
            // startLoading() is never called on this path: the lookup has to start and finish the
            // load by itself.
            QVERIFY(controller.metadataForUniqueId(qPrintable(whole.last())));
            QVERIFY(controller.isLoaded());
        } else {
            controller.startLoading();
            // The first pass loads one piece, not the catalogue.
            QCoreApplication::processEvents();
            QVERIFY(controller.metadataModel()->rowCount() < whole.size());
            QVERIFY(!controller.isLoaded());
            if (lookup == QLatin1String("during")) {
                // Part of the catalogue is in by now. isLoaded() on the next line shows that the
                // lookup completed the load and did not merely find its own entry.
                QVERIFY(controller.metadataForUniqueId(qPrintable(whole.last())));
                QVERIFY(controller.isLoaded());
            } else {
                QVERIFY(loaded.wait(10000));
            }
        }
        // The two lookup paths have not waited for the signal, so it must have been sent while the
        // lookup ran.
        QCOMPARE(loaded.count(), 1);
        QVERIFY(!controller.isLoadPending());
        QStringList rows;
        for (int row = 0; row < controller.metadataModel()->rowCount(); ++row)
            rows << controller.metadataModel()->get(row)->uniqueId();
        // Same ids in the same order: loading in pieces must not leave the rows in the order the
        // pieces came in.
        QCOMPARE(rows, whole);
        // Nothing more comes.
        QCoreApplication::processEvents();
        QCOMPARE(loaded.count(), 1);
    }

    void folderScan()
    {
        FilterController controller;
        configure(controller);
        controller.loadFilterMetadata();
        // Traced by category code: "1 Basic Processing" gives Another, "3 Basic Coloring Tool"
        // gives Bright and then Invert, "7 Distort" gives Glow and "B Black & White" gives Grey.
        // Digits sort before letters. The two "dup" entries at the top come from different folders
        // and differ in name.
        MetadataModel& model = *controller.metadataModel();
        // Sorted by category, then name; "Frei0r" is an ordinary folder, the
        // two documents of "alpha" are two entries, and the frei0r folder
        // gives glow (sorted by the category the category file gives).
        QCOMPARE(entryIds(model), QStringList({"dup", "dup", "inv", "frei0r_glow", "grey"}));
        QCOMPARE(model.get(0)->name(), QStringLiteral("Another"));
        QCOMPARE(model.get(1)->name(), QStringLiteral("Bright"));
        // Look-ups take the first entry in catalogue order.
        QCOMPARE(controller.metadataForUniqueId("dup"), model.get(0));
        QCOMPARE(controller.getQmlMetadata(1), model.get(1));
        // One past the last row is null, as is an unknown id on the next line. "missing" has a
        // document, but its service does not exist in MLT, so it gets no entry.
        QVERIFY(!controller.getQmlMetadata(model.rowCount()));
        QVERIFY(!controller.metadataForUniqueId("missing"));
        // Entries are children of the model, which therefore deletes them.
        for (int row = 0; row < model.rowCount(); ++row)
            QCOMPARE(model.get(row)->parent(), &model);
        // An entry's path is the folder of its document. The capital letter in the next line's
        // "Frei0r" tells that folder from the one with the plug-in template.
        QCOMPARE(model.get(1)->path().absolutePath(), m_qml.filePath("filters_pro/alpha"));
        QCOMPARE(model.get(4)->path().absolutePath(), m_qml.filePath("filters_pro/Frei0r"));

        QVERIFY(LogCapture::instance()->contains(Logger::Debug, QStringLiteral("mlt_service is not available")));
        QVERIFY(LogCapture::instance()->contains(Logger::Debug, QStringLiteral("no_such_service")));
        // The document that does not compile and the one whose root is no
        // filter description each leave one warning.
        int warnings = 0;
        // Counts only warnings that name one of the two files, so messages from elsewhere do not
        // disturb the sum.
        for (const LogCapture::Record& record : LogCapture::instance()->records(Logger::Warning)) {
            if (record.message.contains(QStringLiteral("meta_broken.qml"))
                || record.message.contains(QStringLiteral("meta_item.qml")))
                ++warnings;
        }
        QCOMPARE(warnings, 2);
    }

    void frei0rEntries()
    {
        FilterController controller;
        configure(controller);
        controller.loadFilterMetadata();
        QmlMetadata* glow = controller.metadataForUniqueId("frei0r_glow");
        QVERIFY(glow);
        // Both names follow from the file name: glow.so gives the service "frei0r.glow", and the
        // id has an underscore for the dot.
        QCOMPARE(glow->mlt_service(), QStringLiteral("frei0r.glow"));
        QCOMPARE(glow->objectName(), QStringLiteral("frei0r_glow"));
        QCOMPARE(glow->name(), QStringLiteral("Glow"));
        // The first line of a plug-in in the category file wins.
        QCOMPARE(glow->filterType(), QStringLiteral("7 Distort"));
        QCOMPARE(glow->type(), QmlMetadata::Filter);
        QCOMPARE(glow->path().absolutePath(), m_qml.filePath("filters_pro/frei0r"));
        // The template's own parameter gave way to the plug-in's.
        QVERIFY(!parameterOf(*glow, QStringLiteral("templateOnly")));
        // MLT numbers the parameters of a frei0r plug-in, so the property is "0" and only the
        // title says "Blur".
        QmlKeyframesParameter* blur = parameterOf(*glow, QStringLiteral("0"));
        QVERIFY(blur);
        QCOMPARE(blur->paraType(), QStringLiteral("double"));
        QCOMPARE(blur->supportAnimationFlag(), QStringLiteral("1"));
        QCOMPARE(blur->name(), QStringLiteral("Blur"));
        // Plug-ins named for alpha or curves, and files no engine service
        // comes from, give no entry; a plug-in in two folders gives one.
        QVERIFY(!controller.metadataForUniqueId("frei0r_alphaspot"));
        QVERIFY(!controller.metadataForUniqueId("frei0r_curves"));
        // A plug-in that crashes the engine on an ordinary clip is not
        // offered.
        QVERIFY(!controller.metadataForUniqueId("frei0r_3dflippo"));
        QVERIFY(!controller.metadataForUniqueId("frei0r_notaplugin"));
        // glow.so is linked in both plug-in folders, and the second one must not add another
        // entry.
        QCOMPARE(entryIds(*controller.metadataModel()).count(QStringLiteral("frei0r_glow")), 1);
        FilterInfo info;
        // A FilterInfo is found by its shown name here. If none matches, info keeps its empty
        // preview path and the comparison below fails.
        for (const FilterInfo& item : controller.getVideoFiltersInfo()) {
            if (item.name == QLatin1String("Glow"))
                info = item;
        }
        QCOMPARE(info.previewFile, m_resources.filePath("template/filters/preview/frei0r_glow.mlt"));
    }

    // What MLT says of a frei0r plug-in is kept between runs while the
    // plug-in file is unchanged; a changed file, or a damaged cache, is
    // asked of MLT again.
    void frei0rMetadataKept()
    {
        // A folder with a real copy, because the test changes the file's time. The links in the
        // other plug-in folders lead to the system's own file.
        QDir plugins(m_root.filePath(QStringLiteral("frei0r-copied")));
        QVERIFY(m_root.mkpath(plugins.absolutePath()));
        const QString glowCopy = plugins.filePath(QStringLiteral("glow.so"));
        // QFile::copy() does not overwrite, so an existing copy is kept.
        if (!QFile::exists(glowCopy))
            QVERIFY(QFile::copy(QStringLiteral("/usr/lib/frei0r-1/glow.so"), glowCopy));
        const QString cacheFile = m_root.filePath(QStringLiteral("cache/frei0r.json"));
        // Without a cache file the first load has to ask MLT.
        QFile::remove(cacheFile);
        // Makes a new controller per call, since one controller loads only once; each call stands
        // for a new run of the program with the same cache file. It reports seven fields of each
        // parameter, joined by bars, so one list comparison covers them all.
        auto load = [&](QString* name, QStringList* parameters) {
            FilterController controller;
            QmlMetadata* glow = loadGlow(controller, plugins.absolutePath(), cacheFile);
            QVERIFY(glow);
            *name = glow->name();
            parameters->clear();
            for (int i = 0; i < glow->keyframes()->paramCount(); ++i) {
                const QmlKeyframesParameter* parameter = glow->keyframes()->paramAt(i);
                *parameters << QStringList({parameter->property(), parameter->name(),
                                            parameter->paraType(), parameter->defaultValue(),
                                            parameter->supportAnimationFlag(),
                                            QString::number(parameter->minimum()),
                                            QString::number(parameter->maximum())})
                                   .join('|');
            }
        };
        QString name;
        QStringList asked;
        load(&name, &asked);
        QCOMPARE(name, QStringLiteral("Glow"));
        QVERIFY(!asked.isEmpty());
        QVERIFY(QFile::exists(cacheFile));

        // The second load reads the file: a title changed there shows.
        QVERIFY(retitle(cacheFile, QStringLiteral("Kept Glow")));
        QStringList fromCache;
        load(&name, &fromCache);
        QCOMPARE(name, QStringLiteral("Kept Glow"));
        // Only the title was changed in the file, so the parameters must come through the JSON
        // just as MLT gave them.
        QCOMPARE(fromCache, asked);

        // A plug-in file changed since is asked of MLT again.
        QFile plugin(glowCopy);
        // setFileTime() works only on an open file. The content stays the same and the time goes
        // back an hour, so a file that looks older must count as changed too.
        QVERIFY(plugin.open(QIODevice::ReadWrite));
        QVERIFY(plugin.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                   QFileDevice::FileModificationTime));
        plugin.close();
        load(&name, &fromCache);
        QCOMPARE(name, QStringLiteral("Glow"));
        QCOMPARE(fromCache, asked);

        // A damaged file is an empty cache.
        QFile file(cacheFile);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Breaks off inside the list, as a write that was cut short would. Loading must go on and
        // ask MLT, not lose the entry.
        file.write("{\"version\": 1, \"plugins\": [");
        file.close();
        load(&name, &fromCache);
        QCOMPARE(name, QStringLiteral("Glow"));
        QCOMPARE(fromCache, asked);
    }

    // A first run takes what MLT says of a plug-in from the seed made at
    // build time while the plug-in file is the one the seed describes, and
    // keeps it as its own; a plug-in changed since is asked of MLT.
    void frei0rMetadataSeeded_data()
    {
        QTest::addColumn<bool>("changedSinceBuild");
        QTest::addColumn<QString>("name");
        QTest::newRow("plug-in as built") << false << QStringLiteral("Seeded Glow");
        QTest::newRow("plug-in changed since") << true << QStringLiteral("Glow");
    }

    void frei0rMetadataSeeded()
    {
        QFETCH(bool, changedSinceBuild);
        QFETCH(QString, name);
        // A folder of its own for each data row, so the user's cache does not exist when the
        // controller loads.
        QTemporaryDir dir;
        const QString glow = QDir(dir.path()).filePath(QStringLiteral("glow.so"));
        QVERIFY(QFile::copy(QStringLiteral("/usr/lib/frei0r-1/glow.so"), glow));
        // The seed, written as the build writes it, with a title of its own.
        const QString seed = m_resources.filePath(QStringLiteral("filters/frei0r-metadata.json"));
        QVERIFY(QDir().mkpath(QFileInfo(seed).absolutePath()));
        // The resources folder is shared by all the tests. The guard takes the seed away even when
        // a failed check returns early; otherwise later tests would read "Seeded Glow".
        auto removeSeed = qScopeGuard([&] { QFile::remove(seed); });
        {
            // The block ends this cache object before retitle() rewrites the file it wrote.
            Frei0rMetadataCache build(seed);
            QVERIFY(build.metadata(*Mlt::Controller::singleton()->repository(),
                                   QStringLiteral("frei0r.glow"), glow));
        }
        // The changed title shows where an entry came from: "Seeded Glow" from the seed, "Glow"
        // from MLT.
        QVERIFY(retitle(seed, QStringLiteral("Seeded Glow")));
        // Done after the seed is written, so the seed describes a file time the plug-in no longer
        // has.
        if (changedSinceBuild) {
            QFile plugin(glow);
            QVERIFY(plugin.open(QIODevice::ReadWrite));
            QVERIFY(plugin.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                       QFileDevice::FileModificationTime));
        }

        const QString cacheFile = QDir(dir.path()).filePath(QStringLiteral("cache/frei0r.json"));
        {
            // The block destroys the controller before its cache file is read below.
            FilterController controller;
            QmlMetadata* glow = loadGlow(controller, dir.path(), cacheFile);
            QVERIFY(glow);
            QCOMPARE(glow->name(), name);
        }
        // The user's cache holds it from now on, the seed gone or not.
        QFile kept(cacheFile);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The cache must hold the title that was shown: the seed's when the plug-in is unchanged,
        // MLT's when it was asked.
        QVERIFY(kept.readAll().contains(("\"title\":\"" + name + "\"").toUtf8()));
    }

    void categoryFile()
    {
        QMap<QString, QString> map;
        // The fixture names glow twice, first under "7 Distort" and then under "B Black & White";
        // the first must stay.
        FilterController::readFilterTypeFromFile(m_resources.filePath("filters/frei0r.txt"), map);
        QCOMPARE(map.value(QStringLiteral("glow")), QStringLiteral("7 Distort"));
        QCOMPARE(map.value(QStringLiteral("sobel")), QStringLiteral("8 Art"));
        QCOMPARE(map.value(QStringLiteral("extra")), QString());
        // value() gives an empty string for a missing key too. Only contains() shows that "extra:"
        // was read as a plug-in with an empty category.
        QVERIFY(map.contains(QStringLiteral("extra")));
        QVERIFY(!map.contains(QStringLiteral("nocolon")));
        // The blank line in the file must not become an entry with an empty name.
        QVERIFY(!map.contains(QString()));
        QMap<QString, QString> none;
        // A file that does not exist leaves the map as it was, here empty.
        FilterController::readFilterTypeFromFile(m_root.filePath(QStringLiteral("absent.txt")), none);
        QVERIFY(none.isEmpty());
    }

    void listItems_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        // Brackets and single quotes go and the text is split at the commas, but spaces stay:
        // "['a', 'b']" gives "a" and " b".
        QTest::newRow("quoted list") << "['a', 'b']" << QStringList({"a", " b"});
        QTest::newRow("numbers") << "[1, 2]" << QStringList({"1", " 2"});
        // An empty text gives one empty item, not an empty list.
        QTest::newRow("empty") << "" << QStringList({""});
        QTest::newRow("empty items kept") << "a,,b" << QStringList({"a", "", "b"});
    }

    void listItems()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        QCOMPARE(strToList(text), items);
    }

    void parameterImport_data()
    {
        // Each row names a fixture service and one of its parameters. Where "imported" is false
        // the last four columns are blank, because the test returns before it compares them.
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<bool>("imported");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("paraType");
        QTest::addColumn<QString>("defaultValue");
        QTest::addColumn<QString>("animation");
        QTest::newRow("adjusted by controls") << "charcoal" << "x_scatter" << true << "x_scatter"
                                             << "double" << "0.5" << "1";
        QTest::newRow("not adjusted by controls") << "charcoal" << "hidden" << false << "" << ""
                                                  << "" << "";
        // A missing key counts like "0": the parameter is left out.
        QTest::newRow("no adjusted key") << "charcoal" << "bare" << false << "" << "" << "" << "";
        // The fixture's 1000000 is read as a number and written back with six significant digits,
        // which gives "1e+06".
        QTest::newRow("six digits") << "charcoal" << "big" << true << "big" << "double" << "1e+06"
                                    << "";
        QTest::newRow("boolean 1") << "charcoal" << "on" << true << "on" << "bool" << "1" << "";
        QTest::newRow("boolean true is true") << "charcoal" << "yes" << true << "yes" << "bool" << "1"
                                              << "";
        QTest::newRow("colour kept as text") << "charcoal" << "colour" << true << "colour" << "color"
                                             << "#00cc00" << "";
        QTest::newRow("string") << "charcoal" << "label" << true << "label" << "string" << "hello"
                                << "";
        QTest::newRow("rect") << "charcoal" << "area" << true << "area" << "rect" << "0 0 10 10 1"
                              << "";
        // The fixture does give defaults here, "5" for "when" and "x" for "odd" further down, but
        // neither is carried over for these types.
        QTest::newRow("position without default") << "charcoal" << "when" << true << "when"
                                                  << "position" << "" << "";
        QTest::newRow("other type stays string") << "charcoal" << "odd" << true << "odd" << "string"
                                                 << "" << "";
        // These fixture parameters lack the key that says a panel edits them, and they are
        // imported all the same. Numbers also get the animation flag without asking for it; the
        // boolean in the next row does not.
        QTest::newRow("frei0r: every parameter, numbers animated")
            << "frei0r.sobel" << "0" << true << "0" << "double" << "0.25" << "1";
        QTest::newRow("frei0r boolean keeps its flag")
            << "frei0r.sobel" << "1" << true << "1" << "bool" << "0" << "";
        // MLT's description of affine is registered as that of a transition, and the filter passes
        // such properties on under "transition.". The import has to add the prefix, so "rect"
        // becomes "transition.rect".
        QTest::newRow("affine gets the transition prefix")
            << "affine" << "rect" << true << "transition.rect" << "rect" << "0 0 100% 100% 1" << "1";
    }

    void parameterImport()
    {
        QFETCH(QString, service);
        QFETCH(QString, identifier);
        QFETCH(bool, imported);
        QFETCH(QString, property);
        QFETCH(QString, paraType);
        QFETCH(QString, defaultValue);
        QFETCH(QString, animation);
        FilterController controller;
        withoutDocuments(controller);
        QmlMetadata meta;
        // Set before the import, which uses this name to ask MLT for the description.
        meta.set_mlt_service(service);
        auto* declared = new QmlKeyframesParameter(&meta);
        declared->setProperty(QStringLiteral("declared"));
        meta.keyframes()->appendParameter(declared);
        controller.loadFilterParameter(&meta);
        // What the document declares comes first and stays.
        QCOMPARE(meta.keyframes()->paramAt(0), declared);
        QmlKeyframesParameter* parameter = nullptr;
        // Starts at 1 because index 0 is the declared parameter. The name is accepted with or
        // without the prefix, so a wrong choice between them shows up in the comparison of the
        // property below.
        for (int i = 1; i < meta.keyframes()->paramCount(); ++i) {
            QmlKeyframesParameter* candidate = meta.keyframes()->paramAt(i);
            if (candidate->property().endsWith(identifier)
                && (candidate->property() == identifier
                    || candidate->property() == QStringLiteral("transition.") + identifier))
                parameter = candidate;
        }
        QCOMPARE(parameter != nullptr, imported);
        // Rows that expect no import end here; there is nothing further to compare.
        if (!parameter)
            return;
        QCOMPARE(parameter->property(), property);
        QCOMPARE(parameter->paraType(), paraType);
        QCOMPARE(parameter->defaultValue(), defaultValue);
        QCOMPARE(parameter->supportAnimationFlag(), animation);
        QCOMPARE(parameter->parent(), &meta);
    }

    // The other fields of an imported parameter, and what the numbers read.
    void parameterFields()
    {
        FilterController controller;
        withoutDocuments(controller);
        QmlMetadata meta;
        meta.set_mlt_service(QStringLiteral("charcoal"));
        controller.loadFilterParameter(&meta);
        QmlKeyframesParameter* scatter = parameterOf(meta, QStringLiteral("x_scatter"));
        QVERIFY(scatter);
        QCOMPARE(scatter->name(), QStringLiteral("Scatter"));
        QCOMPARE(scatter->explanation(), QStringLiteral("How far"));
        QCOMPARE(scatter->objectName(), QStringLiteral("scatterSlider"));
        QCOMPARE(scatter->controlType(), QStringLiteral("SliderSpinner"));
        QCOMPARE(scatter->minimum(), 0.0);
        QCOMPARE(scatter->maximum(), 10.0);
        // The list text "[1, 2]" is split as in listItems(), so the second item keeps its space.
        QCOMPARE(scatter->factorFunc(), QStringList({"1", " 2"}));
        QmlKeyframesParameter* on = parameterOf(meta, QStringLiteral("on"));
        // The fixture gives "on" no limits; both then read as 0, and the missing list as empty.
        QCOMPARE(on->minimum(), 0.0);
        QCOMPARE(on->maximum(), 0.0);
        QVERIFY(on->factorFunc().isEmpty());
        // A service without metadata adds nothing.
        QmlMetadata none;
        none.set_mlt_service(QStringLiteral("no_such_service"));
        controller.loadFilterParameter(&none);
        QCOMPARE(none.keyframes()->paramCount(), 0);
    }

    void thumbnails_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isAudio");
        QTest::addColumn<QString>("thumbnail");
        const QString folder = QStringLiteral("qrc:///icons/filters/");
        QTest::newRow("English name") << "en" << "Blur" << false << folder + "Blur.jpg";
        // Pictures have English file names, so a Chinese name is first turned into the English
        // one. As the rows below show, this happens for "zh_CN" and "zh" but not for "zh_TW".
        QTest::newRow("Chinese name in Chinese") << "zh_CN" << "旋转" << false << folder + "Rotate.jpg";
        QTest::newRow("Chinese name, zh") << "zh" << "模糊" << false << folder + "Blur.jpg";
        QTest::newRow("Chinese name in English") << "en" << "旋转" << false << folder + "Common.jpg";
        QTest::newRow("zh_TW uses neither table") << "zh_TW" << "旋转" << false << folder + "Common.jpg";
        // A name without a picture of its own falls back to Common.jpg. For audio the name does
        // not matter: Audio.png is used in both languages.
        QTest::newRow("no image") << "en" << "Unknown Effect" << false << folder + "Common.jpg";
        QTest::newRow("audio") << "en" << "Blur" << true << folder + "Audio.png";
        QTest::newRow("audio in Chinese") << "zh_CN" << "旋转" << true << folder + "Audio.png";
    }

    void thumbnails()
    {
        QFETCH(QString, language);
        QFETCH(QString, name);
        QFETCH(bool, isAudio);
        QFETCH(QString, thumbnail);
        TamselSettings::singleton().setLanguage(language);
        FilterController controller;
        withoutDocuments(controller);
        QCOMPARE(controller.getFilterThumbnailPath(name, isAudio), thumbnail);
        // The resource docks read it as a resource path.
        QVERIFY(QFile::exists(thumbnail.mid(3)));
    }

    // A category shows by its name in the language of the run; the code's
    // first character only orders the categories.
    void categoryNames_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("Chinese") << "zh_CN" << "7 Distort" << "扭曲";
        QTest::newRow("Chinese, letter code") << "zh_CN" << "B Black & White" << "黑白";
        QTest::newRow("English") << "en" << "7 Distort" << "Distort";
        // The shown name is more than the code with its first two characters cut off: "Effect2"
        // becomes "Effect 2".
        QTest::newRow("English, letter code") << "en" << "A Effect2" << "Effect 2";
        // A code the controller does not know comes back whole, ordering character included.
        QTest::newRow("unknown code") << "zh_CN" << "Z Unknown" << "Z Unknown";
        QTest::newRow("no code") << "zh_CN" << "" << "";
    }

    void categoryNames()
    {
        QFETCH(QString, language);
        QFETCH(QString, code);
        QFETCH(QString, name);
        TamselSettings::singleton().setLanguage(language);
        // Declared here because it has to outlive the helper: an installed translator works only
        // as long as it exists.
        QTranslator translator;
        installTranslation(translator, language);
        FilterController controller;
        withoutDocuments(controller);
        QCOMPARE(controller.getFilterClassNameZH(code), name);
    }

    // The program's own catalogue as the filters dock lists it: no two
    // entries show the same name (the dock shows a name and a picture chosen
    // by it), and no category name or tooltip shows its ordering code.
    void programCatalogue_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("Chinese") << "zh_CN";
    }

    void programCatalogue()
    {
        QFETCH(QString, language);
        TamselSettings::singleton().setLanguage(language);
        QTranslator translator;
        installTranslation(translator, language);
        FilterController controller;
        controller.setQmlDir(QDir(OrvantaTest::inBuildTree(ORVANTA_QML_DIR)));
        // One cache file per language, inside the test's own folder, so neither run reads what the
        // other or a real run has kept.
        controller.setFrei0rCacheFile(m_root.filePath(QStringLiteral("cache/program-") + language
                                                      + QStringLiteral(".json")));
        controller.loadFilterMetadata();
        const QList<FilterInfo> listed
            = controller.getVideoFiltersInfo() + controller.getAudioFiltersInfo();
        // Guards the loop below, which would pass without checking anything on an empty or nearly
        // empty catalogue.
        QVERIFY(listed.size() > 100);
        QHash<QString, QString> shown;
        // Matches an ordering code left at the start of a text, as in "7 Distort" or "B Black &
        // White": one digit or capital letter and a space.
        const QRegularExpression code(QStringLiteral("^[0-9A-Z] "));
        for (const FilterInfo& info : listed) {
            // index is the entry's row in the whole catalogue, not its place in the joined list.
            const QString id = controller.getQmlMetadata(info.index)->uniqueId();
            QVERIFY2(!shown.contains(info.name),
                     qPrintable(info.name + QStringLiteral(": ") + shown.value(info.name)
                                + QStringLiteral(" and ") + id));
            // Keeps the id with the name, so a clash can be reported with both entries.
            shown.insert(info.name, id);
            QVERIFY2(!code.match(info.category).hasMatch(), qPrintable(info.category));
        }
        // The Chinese run shows Chinese names.
        QVERIFY(shown.contains(language == QLatin1String("zh_CN") ? QString::fromUtf8("亮度")
                                                                  : QStringLiteral("Brightness")));
    }

    // The resource docks' lists: the video list holds the visible entries
    // with a category, the audio list those without, in catalogue order.
    void filterLists()
    {
        FilterController controller;
        withoutDocuments(controller);
        controller.setResourcesPath(m_resources.absolutePath());
        // Loads the empty catalogue first, so the later calls find it loaded and its rows are
        // those added below.
        controller.loadFilterMetadata();
        // Returns the entry after adding it, so a caller can still set flags on it. They count
        // because the lists are worked out anew at each call.
        auto add = [&controller](const char* id, const char* name, const char* type, bool audio) {
            auto* meta = new QmlMetadata;
            meta->setObjectName(QString::fromLatin1(id));
            meta->setName(QString::fromUtf8(name));
            meta->setFilterType(QString::fromUtf8(type));
            meta->setIsAudio(audio);
            meta->setThumbnail(controller.getFilterThumbnailPath(meta->name(), audio));
            controller.addMetadata(meta);
            return meta;
        };
        add("blur", "Blur", "4 Denoise and Blur", false);
        add("gain", "Gain", "", true);
        // The category alone decides the list, not the audio flag: this video entry without one
        // lands in the audio list, and the audio entry with one in the video list.
        add("noCategory", "Video Without Category", "", false);
        add("audioWithCategory", "Audio With Category", "C Other", true);
        add("hidden", "Hidden", "1 Basic Processing", false)->setIsHidden(true);
        add("gpuOnly", "GPU Only", "1 Basic Processing", false)->setNeedsGPU(true);
        // An entry with a GPU alternative shows only while the GPU is off. "GPU Only" is the
        // opposite case, and "Hidden" shows in neither.
        add("withAlt", "With Alternative", "1 Basic Processing", false)->setGpuAlt(QStringLiteral("movit.x"));
        auto names = [](const QList<FilterInfo>& list) {
            QStringList result;
            for (const FilterInfo& info : list)
                result << info.name;
            return result;
        };
        QCOMPARE(names(controller.getVideoFiltersInfo()),
                 QStringList({"With Alternative", "Blur", "Audio With Category"}));
        QCOMPARE(names(controller.getAudioFiltersInfo()), QStringList({"Gain", "Video Without Category"}));
        // Numbers that stand for no list give an empty one.
        QVERIFY(controller.getFiltersInfo(2).isEmpty());
        QVERIFY(controller.getFiltersInfo(-1).isEmpty());
        // Place 1, behind "With Alternative", whose code "1" sorts before "4". The ordering code
        // is gone from the category, and the thumbnail has lost its "qrc".
        const FilterInfo blur = controller.getVideoFiltersInfo().at(1);
        QCOMPARE(blur.category, QStringLiteral("Denoise and Blur"));
        QCOMPARE(blur.thumbnail, QStringLiteral(":///icons/filters/Blur.jpg"));
        QCOMPARE(controller.getQmlMetadata(blur.index)->objectName(), QStringLiteral("blur"));
        QCOMPARE(blur.previewFile, m_resources.filePath("template/filters/preview/blur.mlt"));
        QVERIFY(blur.visible);
        QCOMPARE(controller.getAudioFiltersInfo().at(0).thumbnail, QStringLiteral(":///icons/filters/Audio.png"));

        // Nothing is loaded again: the same entries give another list as soon as the setting
        // changes. "GPU Only" takes the place of "With Alternative", so Blur stays at place 1 for
        // the check below.
        TamselSettings::singleton().setPlayerGPU(true);
        QCOMPARE(names(controller.getVideoFiltersInfo()),
                 QStringList({"GPU Only", "Blur", "Audio With Category"}));
        TamselSettings::singleton().setLanguage(QStringLiteral("zh_CN"));
        QTranslator translator;
        installTranslation(translator, QStringLiteral("zh_CN"));
        QCOMPARE(controller.getVideoFiltersInfo().at(1).category, QString::fromUtf8("降噪和模糊"));
    }

private:
    // The program's translation for a Chinese run, removed again when the
    // translator goes.
    void installTranslation(QTranslator& translator, const QString& language)
    {
        // A run in another language leaves the translator empty and not installed, so texts stay
        // as the program has them.
        if (!language.startsWith(QLatin1String("zh")))
            return;
        // On failure this leaves the helper before the translator is installed, and the Chinese
        // names compared afterwards would not match.
        QVERIFY(translator.load(QStringLiteral("ov_zh_CN"),
                                OrvantaTest::inBuildTree(ORVANTA_TRANSLATIONS)));
        QCoreApplication::installTranslator(&translator);
    }

    // A controller that finds no filter documents: its catalogue is what
    // the test gives it.
    void withoutDocuments(FilterController& controller)
    {
        // No fixture creates this folder. Like configure(), this has to be called before the event
        // loop runs or a load is asked for.
        controller.setQmlDir(QDir(m_root.filePath(QStringLiteral("nothing"))));
    }

    // The catalogue of the frei0r plug-ins in folder, MLT's descriptions
    // kept in cacheFile: the glow plug-in's entry, null when there is none.
    QmlMetadata* loadGlow(FilterController& controller, const QString& folder,
                          const QString& cacheFile)
    {
        configure(controller);
        // Comes after configure(), which sets the two fixture folders itself and would otherwise
        // replace this one.
        controller.setFrei0rDirs({folder});
        controller.setFrei0rCacheFile(cacheFile);
        controller.loadFilterMetadata();
        return controller.metadataForUniqueId("frei0r_glow");
    }

    void configure(FilterController& controller)
    {
        // Only sets paths and loads nothing, so a test can still change single ones afterwards.
        controller.setQmlDir(m_qml);
        controller.setResourcesPath(m_resources.absolutePath());
        controller.setFrei0rDirs({m_frei0rA.absolutePath(), m_frei0rB.absolutePath()});
    }

    void makeFixtureFolders()
    {
        QVERIFY(m_dir.isValid());
        // Every other path is made from this one, so the whole fixture disappears with the
        // temporary folder.
        m_root = QDir(m_dir.path());
        m_qml = QDir(m_root.filePath(QStringLiteral("qml")));
        m_resources = QDir(m_root.filePath(QStringLiteral("Resources")));
        m_frei0rA = QDir(m_root.filePath(QStringLiteral("frei0r-a")));
        m_frei0rB = QDir(m_root.filePath(QStringLiteral("frei0r-b")));
        const QString pro = m_qml.filePath(QStringLiteral("filters_pro"));
        writeFile(pro + "/alpha/meta_bright.qml",
                  metadataDocument("dup", "Bright", "brightness", "3 Basic Coloring Tool"));
        writeFile(pro + "/alpha/meta_invert.qml",
                  metadataDocument("inv", "Invert", "invert", "3 Basic Coloring Tool"));
        // A panel beside the descriptions. Its name lacks the "meta_" start, and it must give
        // neither an entry nor a warning.
        writeFile(pro + "/alpha/panel.qml", "import QtQuick 2.12\nItem {}\n");
        // Shares the id "dup" with a document in alpha on purpose, to show that both entries are
        // kept and which of them a lookup finds.
        writeFile(pro + "/beta/meta_dup.qml",
                  metadataDocument("dup", "Another", "sepia", "1 Basic Processing"));
        writeFile(pro + "/beta/meta_missing.qml",
                  metadataDocument("missing", "Missing", "no_such_service", "1 Basic Processing"));
        // Ends in the middle of a property, so it does not compile. The next file does compile,
        // but its root is a plain QtObject.
        writeFile(pro + "/beta/meta_broken.qml", "import com.orvanta.qml 1.0\nMetadata { name: \n");
        writeFile(pro + "/beta/meta_item.qml", "import QtQml 2.12\nQtObject {}\n");
        // Differs from the template's folder only in the capital letter, so the fixture needs a
        // file system that tells the two apart.
        writeFile(pro + "/Frei0r/meta_grey.qml",
                  metadataDocument("grey", "Grey", "greyscale", "B Black & White"));
        // The template for plug-in entries: its id, name and service are blank because each
        // plug-in supplies its own. The "templateOnly" parameter is there to show that it gets
        // replaced.
        writeFile(pro + "/frei0r/meta_frei0r.qml",
                  metadataDocument("", "", "", "C Other",
                                   "    keyframes { parameters: [ Parameter { property: \"templateOnly\" } ] }\n"));
        // Covers a repeated plug-in, a blank line, a line without a colon and one with nothing
        // after it; categoryFile() goes through them.
        writeFile(m_resources.filePath("filters/frei0r.txt"),
                  "glow:7 Distort\nsobel:8 Art\nglow:B Black & White\n\nnocolon\nextra:\n");
        QVERIFY(m_root.mkpath(m_frei0rA.absolutePath()));
        QVERIFY(m_root.mkpath(m_frei0rB.absolutePath()));
        for (const char* name : {"glow.so", "alphaspot.so", "curves.so", "3dflippo.so"})
            QVERIFY(QFile::link(QStringLiteral("/usr/lib/frei0r-1/") + name,
                                m_frei0rA.filePath(QString::fromLatin1(name))));
        QVERIFY(QFile::link(QStringLiteral("/usr/lib/frei0r-1/glow.so"), m_frei0rB.filePath("glow.so")));
        // The right ending but no content: MLT has no service of this name, so no entry may come
        // of it.
        writeFile(m_frei0rB.filePath(QStringLiteral("notaplugin.so")), "");

        // Stock MLT metadata has none of the keys that mark what a panel
        // edits: these services get ours.
        fixtureMetadata()["charcoal"] = {
            {{"identifier", "x_scatter"}, {"title", "Scatter"}, {"description", "How far"},
             {"type", "float"}, {"default", "0.5"}, {"minimum", "0"}, {"maximum", "10"},
             {"bAdjustedByControls", "1"}, {"bHaveAnimationEffect", "1"}, {"objectName", "scatterSlider"},
             {"controlType", "SliderSpinner"}, {"factorFunc", "[1, 2]"}},
            {{"identifier", "hidden"}, {"type", "float"}, {"bAdjustedByControls", "0"}},
            {{"identifier", "bare"}, {"type", "float"}},
            {{"identifier", "big"}, {"type", "integer"}, {"default", "1000000"}, {"bAdjustedByControls", "1"}},
            {{"identifier", "on"}, {"type", "boolean"}, {"default", "1"}, {"bAdjustedByControls", "1"}},
            {{"identifier", "yes"}, {"type", "boolean"}, {"default", "true"}, {"bAdjustedByControls", "1"}},
            {{"identifier", "colour"}, {"type", "color"}, {"default", "#00cc00"}, {"bAdjustedByControls", "1"}},
            {{"identifier", "label"}, {"type", "string"}, {"default", "hello"}, {"bAdjustedByControls", "1"}},
            {{"identifier", "area"}, {"type", "rect"}, {"default", "0 0 10 10 1"}, {"bAdjustedByControls", "1"}},
            {{"identifier", "when"}, {"type", "position"}, {"default", "5"}, {"bAdjustedByControls", "1"}},
            {{"identifier", "odd"}, {"type", "properties"}, {"default", "x"}, {"bAdjustedByControls", "1"}},
        };
        // Has no "bAdjustedByControls" on purpose, to show that frei0r parameters do without it.
        fixtureMetadata()["frei0r.sobel"] = {
            {{"identifier", "0"}, {"type", "float"}, {"default", "0.25"}},
            {{"identifier", "1"}, {"type", "boolean"}, {"default", "false"}},
        };
        fixtureMetadata()["affine"] = {
            {{"identifier", "rect"}, {"type", "rect"}, {"default", "0 0 100% 100% 1"},
             {"bAdjustedByControls", "1"}, {"bHaveAnimationEffect", "1"}},
        };
        // Made already: the call hands back the engine's repository.
        mlt_repository repository = mlt_factory_init(nullptr);
        // The registration belongs to the engine's repository and lasts as long as it does, so
        // later tests see these descriptions as well. The table is filled before this, since MLT
        // may ask for a description at any time from here on.
        mlt_repository_register_metadata(repository, mlt_service_filter_type, "charcoal", makeMetadata,
                                         nullptr);
        mlt_repository_register_metadata(repository, mlt_service_filter_type, "frei0r.sobel",
                                         makeMetadata, nullptr);
        // Registered as a transition, unlike the two above, because that is where the import looks
        // for the parameters of affine.
        mlt_repository_register_metadata(repository, mlt_service_transition_type, "affine",
                                         makeMetadata, nullptr);
    }

    // Owns the files on disk. The QDir members below are only paths into it and are set in
    // makeFixtureFolders().
    QTemporaryDir m_dir;
    QDir m_root;
    QDir m_qml;
    QDir m_resources;
    // Two plug-in folders, searched together, so that a plug-in found in both can be tested.
    QDir m_frei0rA;
    QDir m_frei0rB;
};

ORVANTA_TEST_GUI_MAIN(TestFilterCatalogue)
#include "tst_filtercatalogue.moc"
