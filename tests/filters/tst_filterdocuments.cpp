/*
 * Loads QML filter documents through one shared QQmlEngine and compares what they declare with the
 * metadata of the MLT repository, collecting small facts with free helpers and asserting on them
 * in Qt Test slots. initTestCase() must come first, because it registers the QML types the loader
 * needs and fills the repository pointer and the set of filter names that later slots read. From
 * there documentPaths() lists relative paths, load() turns a path into an owned object tree, and
 * loadAll() does so for the whole catalogue. The per-document slot looks at one file in depth,
 * while the other slots check uniqueness, required entries, the frei0r template and category list,
 * and the copies in the build tree.
 */
#include "testsupport.h"

#include "qmlkeyframesmetadata.h"
#include "qmlkeyframesparameter.h"
#include "qmlmetadata.h"
#include "treepaths.h"

#include <Mlt.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QScopedPointer>
#include <QSet>
#include <QtTest>

#include <memory>

// Checks the filter catalogue's documents against the MLT on this machine:
// every document names a filter MLT has, every parameter is a property that
// filter reads, every default reads as its type, and the category splits the
// video list from the audio list as the program expects.

namespace {

// documentPaths() leaves this folder out unless asked, because its document has no identifier or
// service of its own and would fail the per-document checks.
const QString kTemplateFolder = QStringLiteral("frei0r");

// Compared as whole strings, leading digit or letter included, both with a document's category and
// with the right-hand side of the frei0r category file.
const QStringList kCategories = {
    "1 Basic Processing", "2 Text", "3 Basic Coloring Tool", "4 Denoise and Blur",
    "5 Advanced Coloring Tool", "6 Light", "7 Distort", "8 Art", "9 Effect", "A Effect2",
    "B Black & White", "C Other"};

// The type decides how defaultProblem() reads the default text. "string" has no branch there, so
// its default may be anything, even empty.
const QStringList kParameterTypes = {"double", "bool", "int", "color", "string", "rect",
                                     "position"};
const QStringList kControlTypes = {"SliderSpinner", "CheckBox", "ColorPicker", "ComboBox",
                                   "RectEdit", "TextEdit"};

// Properties that MLT's metadata for the service leaves out or describes
// short, each checked by rendering. MLT's chroma metadata indents "variance"
// under the key's default, so the parsed list has the key alone and without
// its animation flag; the filter reads both, and a keyframed key or variance
// renders as the plain value does.
struct Unlisted
{
    const char* service;
    const char* property;
    // Replaces the flag parsed from the metadata, so an entry here can also correct a property
    // that is already listed.
    bool animated;
};
const Unlisted kUnlisted[] = {
    {"chroma", "key", true},
    {"chroma", "variance", true},
};

// What MLT's metadata says of one property.
struct PropertyInfo
{
    // A property stays not animated until an entry for it says otherwise.
    bool animated = false;
};
using PropertyTable = QHash<QString, PropertyInfo>;

// A missing entry gives a null pointer, which becomes an empty QByteArray and so reads as no.
bool isYes(const char* text)
{
    const QByteArray value = QByteArray(text).trimmed().toLower();
    return value == "yes" || value == "true" || value == "1";
}

// The identifiers of the service's metadata. MLT marks some as deprecated
// ("end (*DEPRECATED*)"); the property is the first word. An identifier
// "transition.*" admits "transition.<name>" for every identifier of the
// transition of the same name (affine passes them to the transition it
// makes), and likewise for "producer.*" and "filter.*".
PropertyTable propertiesOf(Mlt::Repository* repository, mlt_service_type type,
                           const QString& service, int depth = 0)
{
    // Each early return hands back this empty table, so a service without usable metadata simply
    // knows no properties; document() then reports its parameters as unknown.
    PropertyTable table;
    const QByteArray name = service.toUtf8();
    std::unique_ptr<Mlt::Properties> metadata(repository->metadata(type, name.constData()));
    if (!metadata || !metadata->is_valid())
        return table;
    // The list is looked up inside the metadata object, and a missing "parameters" entry shows up
    // as an invalid wrapper.
    Mlt::Properties parameters(static_cast<mlt_properties>(metadata->get_data("parameters")));
    if (!parameters.is_valid())
        return table;
    // Maps the part before ".*" to the kind of service whose identifiers are to be added.
    static const QHash<QString, mlt_service_type> nested = {
        {"transition", mlt_service_transition_type},
        {"producer", mlt_service_producer_type},
        {"filter", mlt_service_filter_type}};
    for (int i = 0; i < parameters.count(); ++i) {
        // The parameters form a sequence, so each one is itself a property list fetched by
        // position and not by name.
        Mlt::Properties parameter(
            static_cast<mlt_properties>(mlt_properties_get_data_at(parameters.get_properties(), i,
                                                                   nullptr)));
        if (!parameter.is_valid())
            continue;
        // For "end (*DEPRECATED*)" the section before the first space is "end". A missing
        // identifier becomes an empty string and is skipped below.
        const QString identifier =
            QString::fromUtf8(parameter.get("identifier")).trimmed().section(' ', 0, 0);
        if (identifier.isEmpty())
            continue;
        // The wildcard is never stored as a property itself: the branch ends in a continue whether
        // or not it could be expanded.
        if (identifier.endsWith(QLatin1String(".*"))) {
            // "transition.*" loses its last two characters and becomes "transition", so an inner
            // identifier "rect" is stored as "transition.rect", the form in which documents name
            // it.
            const QString prefix = identifier.chopped(2);
            // Expansion goes one level deep. Without the depth limit, a service whose nested
            // service of the same name lists such a wildcard could recurse without end.
            if (depth == 0 && nested.contains(prefix)) {
                const PropertyTable inner =
                    propertiesOf(repository, nested.value(prefix), service, depth + 1);
                for (auto it = inner.cbegin(); it != inner.cend(); ++it)
                    table.insert(prefix + QLatin1Char('.') + it.key(), it.value());
            }
            continue;
        }
        // operator[] creates the entry on first sight. When an identifier occurs more than once, a
        // single animated entry is enough to mark the property as animated.
        PropertyInfo& info = table[identifier];
        info.animated = info.animated || isYes(parameter.get("animation"));
    }
    return table;
}

// Returns the tags MLT gives a filter, such as "Audio" or "Video". The list is empty when there is
// no metadata, and the tag check in document() then fails with an empty list in its message.
QStringList tagsOf(Mlt::Repository* repository, const QString& service)
{
    QStringList result;
    const QByteArray name = service.toUtf8();
    std::unique_ptr<Mlt::Properties> metadata(
        repository->metadata(mlt_service_filter_type, name.constData()));
    if (!metadata || !metadata->is_valid())
        return result;
    Mlt::Properties tags(static_cast<mlt_properties>(metadata->get_data("tags")));
    // The validity test stands in the loop condition, so a service without tags runs no iteration.
    for (int i = 0; tags.is_valid() && i < tags.count(); ++i)
        result << QString::fromUtf8(tags.get(i));
    return result;
}

// Takes the text by value so that it can drop the sign: "50%" is tested as "50". Only one sign is
// removed, so "50%%" fails, as does a bare "%".
bool isNumberOrPercentage(QString text)
{
    if (text.endsWith(QLatin1Char('%')))
        text.chop(1);
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}

// Why the default text does not read as the parameter's type, or empty.
QString defaultProblem(const QmlKeyframesParameter& parameter)
{
    // The returned texts are sentence endings: document() puts the quoted default in front of
    // them, giving for instance: default "1.5" is no whole number.
    const QString type = parameter.paraType();
    const QString text = parameter.defaultValue();
    bool ok = false;
    // QString's conversions read the C locale whatever the user's is, and
    // refuse group separators: as MLT reads numbers from a project.
    const bool whole = type == QLatin1String("int") || type == QLatin1String("position");
    if (type == QLatin1String("double") || whole) {
        const double value = whole ? text.toInt(&ok) : text.toDouble(&ok);
        if (!ok)
            return whole ? QStringLiteral("is no whole number")
                         : QStringLiteral("is no C-locale number");
        // Equal bounds count as no range: with minimum 0 and maximum 0 the comparison is false and
        // the problem is reported. It is tested before the bounds are used on the value.
        if (!(parameter.maximum() > parameter.minimum()))
            return QStringLiteral("has no range (minimum %1, maximum %2)")
                .arg(parameter.minimum())
                .arg(parameter.maximum());
        // Both ends are allowed: with a range of 0 to 100, the defaults 0 and 100 pass and 101
        // does not.
        if (value < parameter.minimum() || value > parameter.maximum())
            return QStringLiteral("lies outside %1 to %2")
                .arg(parameter.minimum())
                .arg(parameter.maximum());
    } else if (type == QLatin1String("bool")) {
        // The words "true" and "false" are refused here; the text must be the digit itself.
        if (text != QLatin1String("0") && text != QLatin1String("1"))
            return QStringLiteral("is not \"0\" or \"1\"");
    } else if (type == QLatin1String("color")) {
        // The pattern narrows what QColor accepts: colour names and the short form #rgb are valid
        // for QColor but do not match six or eight digits.
        static const QRegularExpression form("^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$");
        if (!form.match(text).hasMatch() || !QColor::isValidColor(text))
            return QStringLiteral("is not #rrggbb or #aarrggbb");
    } else if (type == QLatin1String("rect")) {
        // Runs of spaces count as one separator. "0 0 100% 100% 1" gives five parts, four for the
        // rectangle and one for the opacity; "0 0 100%" gives three and is refused.
        const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() < 4 || parts.size() > 5)
            return QStringLiteral("is not \"x y w h [opacity]\"");
        for (const QString& part : parts) {
            if (!isNumberOrPercentage(part))
                return QStringLiteral("has \"%1\", neither number nor percentage").arg(part);
        }
    }
    return QString();
}

// A loaded document together with the path it came from. Copies share the object tree, which lives
// until the last copy is gone, so pointers taken from metadata() must not outlive them.
struct Document
{
    QString path;
    QSharedPointer<QObject> root;
    // Gives null both when loading failed and when the root object is of another type; callers
    // test for it before use.
    QmlMetadata* metadata() const { return qobject_cast<QmlMetadata*>(root.data()); }
};

} // namespace

// Qt Test runs the private slots in the order of declaration, with initTestCase() before them, and
// takes the rows for a slot from the slot of the same name ending in "_data".
class TestFilterDocuments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void document_data();
    void document();
    void catalogue();
    void quickAddFilters_data();
    void quickAddFilters();
    void frei0rTemplate();
    void frei0rCategories();
    void installedCopies();

private:
    // The documents the catalogue loads: "meta*.qml" in each sub-folder.
    QStringList documentPaths(bool withTemplate = false) const;
    // The path is relative to m_sources. When errors is given, it receives the component's error
    // text, which is empty on success.
    Document load(const QString& path, QString* errors = nullptr);
    QList<Document> loadAll();

    QDir m_sources{OrvantaTest::inSourceTree(ORVANTA_FILTER_DOCUMENTS_DIR)};
    QQmlEngine m_engine;
    Mlt::Repository* m_repository = nullptr;
    // Names of the filter services in the repository, filled once in initTestCase() and used to
    // look up each document's service.
    QSet<QString> m_filters;
};

// A failed check here makes Qt Test skip the other slots, so they can rely on a repository, a
// source folder and at least one document.
void TestFilterDocuments::initTestCase()
{
    // As the program registers them.
    qmlRegisterType<QmlMetadata>("com.orvanta.qml", 1, 0, "Metadata");
    qmlRegisterAnonymousType<QmlKeyframesMetadata>("com.orvanta.qml", 1);
    qmlRegisterType<QmlKeyframesParameter>("com.orvanta.qml", 1, 0, "Parameter");

    // The repository is available only once the factory has been initialised, and the metadata
    // queries later on go through this pointer.
    m_repository = Mlt::Factory::init();
    QVERIFY(m_repository);
    std::unique_ptr<Mlt::Properties> filters(m_repository->filters());
    QVERIFY(filters && filters->is_valid());
    for (int i = 0; i < filters->count(); ++i)
        m_filters.insert(QString::fromUtf8(filters->get_name(i)));
    // A list can be valid and still lack the needed modules; this looks for one service that the
    // catalogue depends on.
    QVERIFY(m_filters.contains("brightness"));

    QVERIFY2(m_sources.exists(), qPrintable(m_sources.path()));
    // With no documents, document() would have no rows and nothing would be checked there.
    QVERIFY(!documentPaths().isEmpty());
}

// Looks exactly one folder deep and returns paths relative to the source folder, sorted by folder
// and then by file. The relative form serves as test row name and also finds the copy in the build
// tree.
QStringList TestFilterDocuments::documentPaths(bool withTemplate) const
{
    QStringList paths;
    const QStringList folders = m_sources.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& folder : folders) {
        if (folder == kTemplateFolder && !withTemplate)
            continue;
        const QDir dir(m_sources.filePath(folder));
        for (const QString& file : dir.entryList({"meta*.qml"}, QDir::Files, QDir::Name))
            paths << m_sources.relativeFilePath(dir.filePath(file));
    }
    return paths;
}

// The component may go at the end of the function because the created object belongs to the shared
// pointer. A failed creation leaves that pointer null.
Document TestFilterDocuments::load(const QString& path, QString* errors)
{
    Document document;
    document.path = path;
    QQmlComponent component(&m_engine, QUrl::fromLocalFile(m_sources.filePath(path)));
    document.root.reset(component.create());
    // Read after create(), so that errors raised while creating the object are included as well as
    // those from compiling the document.
    if (errors)
        *errors = component.errorString();
    return document;
}

// Documents that do not yield a metadata object are left out with a warning, so callers can use
// metadata() without a null check. Whether something was left out shows only in the count, which
// catalogue() compares.
QList<Document> TestFilterDocuments::loadAll()
{
    QList<Document> documents;
    for (const QString& path : documentPaths()) {
        QString errors;
        Document document = load(path, &errors);
        if (!document.metadata())
            qWarning("%s: %s", qPrintable(path), qPrintable(errors));
        else
            documents << document;
    }
    return documents;
}

void TestFilterDocuments::document_data()
{
    QTest::addColumn<QString>("path");
    // One row for each document keeps a failure in one file from hiding the results of the others.
    for (const QString& path : documentPaths())
        QTest::newRow(qPrintable(path)) << path;
}

void TestFilterDocuments::document()
{
    QFETCH(QString, path);

    QString errors;
    const Document document = load(path, &errors);
    // The root is tested before its type, so a document that does not load reports the QML errors
    // and not a misleading message about the type.
    QVERIFY2(document.root, qPrintable(errors));
    QmlMetadata* meta = document.metadata();
    QVERIFY2(meta, "the root object is no Metadata");

    QCOMPARE(meta->type(), QmlMetadata::Filter);
    QVERIFY(!meta->objectName().isEmpty());
    QVERIFY(!meta->name().isEmpty());
    QCOMPARE(meta->qml(), QString("ui.qml"));

    const QString service = meta->mlt_service();
    // Settled before the metadata is read: for an unknown service the tag and property checks
    // below would only produce follow-on failures.
    QVERIFY2(m_filters.contains(service), qPrintable(service + " is no filter of this MLT"));

    // The program puts a document in the audio list when its category is
    // empty and in the video list otherwise, so the two must agree, and
    // both with what MLT says the filter works on.
    const QStringList tags = tagsOf(m_repository, service);
    if (meta->isAudio()) {
        QVERIFY2(meta->filterType().isEmpty(),
                 qPrintable("an audio filter with category " + meta->filterType()));
        QVERIFY2(tags.contains("Audio"), qPrintable(service + " is tagged " + tags.join(',')));
    } else {
        QVERIFY2(kCategories.contains(meta->filterType()),
                 qPrintable("unknown category \"" + meta->filterType() + '"'));
        QVERIFY2(tags.contains("Video"), qPrintable(service + " is tagged " + tags.join(',')));
    }

    // Everything the document may set for this service; the corrections from kUnlisted are laid
    // over it before the parameters are compared.
    PropertyTable known = propertiesOf(m_repository, mlt_service_filter_type, service);
    for (const Unlisted& unlisted : kUnlisted) {
        // operator[] adds the property when the metadata lacks it, and otherwise only its flag is
        // overwritten.
        if (service == QLatin1String(unlisted.service))
            known[QString::fromLatin1(unlisted.property)].animated = unlisted.animated;
    }

    // Every problem of the document in one report.
    QStringList problems;
    // These two sets hold what earlier parameters of the same document have used, so that a repeat
    // is noticed at its second occurrence.
    QSet<QString> properties;
    QSet<QString> controls;
    const QmlKeyframesMetadata* keyframes = meta->keyframes();
    for (int i = 0; i < keyframes->paramCount(); ++i) {
        const QmlKeyframesParameter* parameter = keyframes->paramAt(i);
        const QString property = parameter->property();
        const QString where = QStringLiteral("\"%1\": ").arg(property);
        // The other messages are labelled with the property name. Without one, the position is the
        // only way to point at the parameter, and the remaining checks are skipped.
        if (property.isEmpty()) {
            problems << QStringLiteral("parameter %1 sets no property").arg(i);
            continue;
        }
        if (properties.contains(property))
            problems << where + "declared twice";
        properties.insert(property);
        if (!known.contains(property))
            problems << where + "not a property of " + service;
        if (parameter->name().isEmpty())
            problems << where + "no name";
        if (parameter->explanation().isEmpty())
            problems << where + "no explanation";
        // Control names must be present and unique within the document. Two parameters without a
        // name are both reported for being empty.
        if (parameter->objectName().isEmpty() || controls.contains(parameter->objectName()))
            problems << where + "no control name of its own";
        controls.insert(parameter->objectName());
        if (!kControlTypes.contains(parameter->controlType()))
            problems << where + "unknown control \"" + parameter->controlType() + '"';
        if (!kParameterTypes.contains(parameter->paraType())) {
            problems << where + "unknown type \"" + parameter->paraType() + '"';
            // The default cannot be judged against an unknown type, so the flag and default checks
            // are passed over for this parameter.
            continue;
        }
        const QString flag = parameter->supportAnimationFlag();
        // The comparison goes one way: a document may leave a property unanimated that MLT can
        // animate, but not the reverse. A property MLT does not know has already been reported and
        // gets no second message here.
        if (flag != QLatin1String("0") && flag != QLatin1String("1"))
            problems << where + "animation flag \"" + flag + "\" is not 0 or 1";
        else if (flag == QLatin1String("1") && known.contains(property)
                 && !known.value(property).animated)
            problems << where + "marked animated, which MLT does not animate";
        const QString problem = defaultProblem(*parameter);
        if (!problem.isEmpty())
            problems << where + "default \"" + parameter->defaultValue() + "\" " + problem;
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
}

void TestFilterDocuments::catalogue()
{
    const QList<Document> documents = loadAll();
    // loadAll() drops what it cannot load, so equal sizes prove that nothing is missing from the
    // checks below.
    QCOMPARE(documents.size(), documentPaths().size());

    QHash<QString, QString> pathById;
    QSet<QString> videoNames;
    QSet<QString> audioNames;
    for (const Document& document : documents) {
        const QmlMetadata* meta = document.metadata();
        const QString id = meta->objectName();
        // The identifier is the key and the path the value, so the message can name both files
        // that claim it.
        QVERIFY2(!pathById.contains(id),
                 qPrintable(id + " in " + document.path + " and " + pathById.value(id)));
        pathById.insert(id, document.path);
        // The program finds thumbnails by name, so a name is one filter's.
        QSet<QString>& names = meta->isAudio() ? audioNames : videoNames;
        // Names are kept apart by list: one name may occur once among the video filters and once
        // among the audio filters.
        QVERIFY2(!names.contains(meta->name()), qPrintable("two filters named " + meta->name()));
        names.insert(meta->name());
    }

    // A minimum and not the full list: further filters may exist, but removing or renaming one of
    // these fails the test. The audio list below works the same way.
    const QStringList video = {
        "Size and Position", "Rotate", "Mirror", "Wave", "Text", "Sepia Tone", "Blur", "Crop",
        "Brightness", "Vignette", "Contrast", "White Balance", "Color Grading", "Saturation",
        "Invert Colors", "Glow", "Old Film-Grain", "Fade In Video", "Fade Out Video", "Opacity",
        "Sharpen", "Reduce Noise", "Grayscale", "Chroma Key", "Stabilize", "Stabilize (two-pass)"};
    for (const QString& name : video)
        QVERIFY2(videoNames.contains(name), qPrintable("no video filter named " + name));
    const QStringList audio = {"Gain / Volume", "Fade In Audio", "Fade Out Audio",
                               "Normalize (loudness)", "Compressor", "Limiter", "Equalizer",
                               "Noise Gate", "High Pass", "Low Pass", "Mute",
                               "Loudness (two-pass)"};
    for (const QString& name : audio)
        QVERIFY2(audioNames.contains(name), qPrintable("no audio filter named " + name));
}

// Each row's tag is the document's identifier, which quickAddFilters() reads back, so a tag cannot
// be changed freely to describe the row better.
void TestFilterDocuments::quickAddFilters_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("service");
    QTest::addColumn<bool>("isAudio");
    QTest::addColumn<bool>("allowMultiple");
    // Properties the document must declare, and those of them it must
    // declare animated: the timeline's own video fades keyframe "level"
    // and "alpha" of the brightness filter.
    QTest::addColumn<QStringList>("declared");
    QTest::addColumn<QStringList>("animated");

    QTest::newRow("affineSizePosition") << "Size and Position" << "affine" << false << false
                                        << QStringList{"transition.rect"}
                                        << QStringList{"transition.rect"};
    QTest::newRow("affineRotate") << "Rotate" << "affine" << false << false
                                  << QStringList{"transition.fix_rotate_x"}
                                  << QStringList{"transition.fix_rotate_x"};
    // An empty last column asks nothing about animation; it does not demand that the listed
    // properties be unanimated.
    QTest::newRow("crop") << "Crop" << "crop" << false << false
                          << QStringList{"top", "bottom", "left", "right", "center"}
                          << QStringList();
    QTest::newRow("fadeInBrightness") << "Fade In Video" << "brightness" << false << false
                                      << QStringList{"level", "alpha"}
                                      << QStringList{"level", "alpha"};
    QTest::newRow("fadeOutBrightness") << "Fade Out Video" << "brightness" << false << false
                                       << QStringList{"level", "alpha"}
                                       << QStringList{"level", "alpha"};
    // The timeline's audio fades ramp the volume from "gain" to "end" over
    // the filter's frames, and find this same filter by its id.
    QTest::newRow("fadeInVolume") << "Fade In Audio" << "volume" << true << false
                                  << QStringList{"gain", "end"} << QStringList();
    QTest::newRow("fadeOutVolume") << "Fade Out Audio" << "volume" << true << false
                                   << QStringList{"gain", "end"} << QStringList();
    // Has the same service as the two audio fades but drives "level" where they use "gain" and
    // "end", and it may be added more than once.
    QTest::newRow("audioGainVolume") << "Gain / Volume" << "volume" << true << true
                                     << QStringList{"level"} << QStringList{"level"};
    QTest::newRow("dynamicText")
        << "Text" << "dynamictext" << false << true
        << QStringList{"argument", "geometry", "family",  "size",    "weight", "style", "fgcolour",
                       "bgcolour", "olcolour", "outline", "pad",     "halign", "valign"}
        << QStringList();
}

void TestFilterDocuments::quickAddFilters()
{
    QFETCH(QString, name);
    QFETCH(QString, service);
    QFETCH(bool, isAudio);
    QFETCH(bool, allowMultiple);
    QFETCH(QStringList, declared);
    QFETCH(QStringList, animated);

    // The timeline's menus attach these by their identifier.
    const QString id = QString::fromLatin1(QTest::currentDataTag());
    // Must stay in scope as long as meta is used, since meta points into an object that the list
    // owns.
    const QList<Document> documents = loadAll();
    const QmlMetadata* meta = nullptr;
    for (const Document& document : documents) {
        if (document.metadata()->objectName() == id)
            meta = document.metadata();
    }
    QVERIFY2(meta, qPrintable("no document with the identifier " + id));
    QCOMPARE(meta->name(), name);
    QCOMPARE(meta->mlt_service(), service);
    QCOMPARE(meta->isAudio(), isAudio);
    QCOMPARE(meta->allowMultiple(), allowMultiple);

    // Indexed by MLT property name, so the order of parameters in the document does not matter
    // here.
    QHash<QString, const QmlKeyframesParameter*> parameters;
    for (int i = 0; i < meta->keyframes()->paramCount(); ++i) {
        const QmlKeyframesParameter* parameter = meta->keyframes()->paramAt(i);
        parameters.insert(parameter->property(), parameter);
    }
    for (const QString& property : declared)
        QVERIFY2(parameters.contains(property), qPrintable(property + " is not declared"));
    // The lookup gives a null pointer for an absent property. The loop above has already ended the
    // test in that case, provided each animated name also stands in the declared column, as it
    // does in the rows here.
    for (const QString& property : animated)
        QCOMPARE(parameters.value(property)->supportAnimationFlag(), QString("1"));
}

void TestFilterDocuments::frei0rTemplate()
{
    const QString path = kTemplateFolder + "/meta_frei0r.qml";
    // Passing true brings the template folder back in, and this confirms that the file is found by
    // the same pattern as the other documents.
    QVERIFY(documentPaths(true).contains(path));
    QString errors;
    const Document document = load(path, &errors);
    QVERIFY2(document.root, qPrintable(errors));
    const QmlMetadata* meta = document.metadata();
    QVERIFY(meta);
    // The catalogue fills in the rest for each plug-in.
    QCOMPARE(meta->type(), QmlMetadata::Filter);
    QCOMPARE(meta->qml(), QString("ui.qml"));
    QCOMPARE(meta->filterType(), QString("C Other"));
    QVERIFY(!meta->isAudio());
    // The identifier, the service and the parameters must be empty in the template, while the
    // type, the interface file and the category above are fixed values.
    QVERIFY(meta->objectName().isEmpty());
    QVERIFY(meta->mlt_service().isEmpty());
    QCOMPARE(meta->keyframes()->paramCount(), 0);
}

void TestFilterDocuments::frei0rCategories()
{
    QFile file(OrvantaTest::inSourceTree(ORVANTA_FREI0R_CATEGORIES_FILE));
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file.fileName()));
    QHash<QString, QString> categories;
    int lineNumber = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        ++lineNumber;
        const QString where = QStringLiteral("line %1: ").arg(lineNumber);
        const int colon = line.indexOf(QLatin1Char(':'));
        // Refuses a line without a colon (position -1), which includes a blank line, and one that
        // starts with a colon (position 0) and so has no plug-in name.
        QVERIFY2(colon > 0, qPrintable(where + "not \"<plug-in>:<category>\""));
        const QString plugin = line.left(colon);
        // Only the ends of the whole line were trimmed, so a space after the colon stays: "name: 8
        // Art" gives " 8 Art", which is no known category.
        const QString category = line.mid(colon + 1);
        QVERIFY2(kCategories.contains(category),
                 qPrintable(where + "unknown category " + category));
        QVERIFY2(!categories.contains(plugin), qPrintable(where + plugin + " named twice"));
        categories.insert(plugin, category);
    }

    // Where MLT looks for frei0r plug-ins.
    QStringList folders = qEnvironmentVariable("FREI0R_PATH").split(':', Qt::SkipEmptyParts);
    if (folders.isEmpty())
        folders = QStringList{"/usr/lib/frei0r-1", "/usr/local/lib/frei0r-1",
                              "/usr/lib64/frei0r-1"};
    QSet<QString> installed;
    for (const QString& folder : folders) {
        // A folder that does not exist yields no entries. The base name drops only the last
        // suffix, so "a.b.so" becomes "a.b", and a plug-in present in two folders counts once.
        for (const QFileInfo& info : QDir(folder).entryInfoList({"*.so"}, QDir::Files))
            installed.insert(info.completeBaseName());
    }
    // Comes after the file has been parsed, so its format and categories are checked even on a
    // machine without plug-ins.
    if (installed.isEmpty())
        QSKIP("No frei0r plug-ins are installed");

    // The two sets must match in both directions. Names are gathered first so that one run lists
    // them together, though a failure on the unknown ones ends the test before the missing ones
    // are reported.
    QStringList unknown;
    for (auto it = categories.cbegin(); it != categories.cend(); ++it) {
        if (!installed.contains(it.key()))
            unknown << it.key();
    }
    QStringList missing;
    for (const QString& plugin : installed) {
        if (!categories.contains(plugin))
            missing << plugin;
    }
    QVERIFY2(unknown.isEmpty(), qPrintable("not installed: " + unknown.join(' ')));
    QVERIFY2(missing.isEmpty(), qPrintable("without a category: " + missing.join(' ')));
}

void TestFilterDocuments::installedCopies()
{
    // The program reads the copies in its application tree.
    const QDir installed(OrvantaTest::inBuildTree(ORVANTA_INSTALLED_DOCUMENTS_DIR));
    // Compares byte for byte and gives false when either file cannot be opened, so a missing copy
    // fails just as a stale one does.
    auto sameContent = [](const QString& a, const QString& b) {
        QFile first(a);
        QFile second(b);
        return first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly)
            && first.readAll() == second.readAll();
    };
    // The same relative path is resolved under both roots. The list comes from the source side and
    // includes the template, so the check covers sources without a matching copy, not extra files
    // in the build tree.
    for (const QString& path : documentPaths(true)) {
        QVERIFY2(sameContent(m_sources.filePath(path), installed.filePath(path)),
                 qPrintable(installed.filePath(path) + " is not a copy of the source"));
    }
    QVERIFY2(sameContent(OrvantaTest::inSourceTree(ORVANTA_FREI0R_CATEGORIES_FILE),
                         OrvantaTest::inBuildTree(ORVANTA_INSTALLED_FREI0R_CATEGORIES_FILE)),
             qPrintable(OrvantaTest::inBuildTree(ORVANTA_INSTALLED_FREI0R_CATEGORIES_FILE)));
}

ORVANTA_TEST_GUI_MAIN(TestFilterDocuments)
#include "tst_filterdocuments.moc"
