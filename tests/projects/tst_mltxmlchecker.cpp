/*
 * Writes small project files into a temporary folder, runs MltXmlChecker over them and compares
 * its verdict, its list of missing files and its corrected copy with what is expected. A project
 * usually goes through writeProject() and check(), after which readCopy() parses the copy and
 * verifyExpectations() tests it against short text rules. init() makes a new folder with a few
 * media files for each data row. useLocale() changes process-wide settings, which cleanup() puts
 * back. Expected error lines depend on the two header lines that writeProject() puts before a bare
 * body.
 */
#include "mltxmlchecker.h"
#include "testsupport.h"

#include <Mlt.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QXmlStreamReader>
#include <QtTest>

#include <clocale>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

// One element of the checker's copy: its attributes and properties.
struct Element
{
    QMap<QString, QString> attributes;
    // Each name holds one value, so a property repeated within an element keeps its last value.
    QMap<QString, QString> properties;
};

// The copy's elements by their "id" attribute; the root is "mlt".
QMap<QString, Element> readCopy(const QString& fileName)
{
    QMap<QString, Element> elements;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return elements;
    QXmlStreamReader reader(&file);
    // The ids of the elements now open, outermost first. The last one owns the next property that
    // is read.
    QStringList open;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == QLatin1String("property")) {
                const QString name = reader.attributes().value(QLatin1String("name")).toString();
                // readElementText() also consumes the end tag of the property. Nothing is pushed
                // for it, so the loop continues at once and the stack stays paired with the end
                // tags still to come.
                const QString text = reader.readElementText();
                if (!open.isEmpty())
                    elements[open.last()].properties.insert(name, text);
                continue;
            }
            QString id = reader.attributes().value(QLatin1String("id")).toString();
            if (reader.name() == QLatin1String("mlt"))
                id = QStringLiteral("mlt");
            // Elements without an id are filed under their tag name, so several of them share one
            // entry. Expectations are therefore written against elements that have an id.
            if (id.isEmpty())
                id = reader.name().toString();
            // Indexing creates the entry even for an element without attributes or properties, so
            // a later "no element" failure means that the copy really lacks it.
            Element& element = elements[id];
            for (const QXmlStreamAttribute& a : reader.attributes())
                element.attributes.insert(a.qualifiedName().toString(), a.value().toString());
            open.append(id);
        } else if (reader.isEndElement()) {
            if (!open.isEmpty())
                open.removeLast();
        }
    }
    // A malformed copy is only logged here. What was read up to the error is returned, and the
    // missing elements or properties then fail the expectations.
    if (reader.hasError())
        qWarning() << "copy is not well-formed:" << reader.errorString();
    return elements;
}

// "id/name=value": the property has the value; "id/name!": there is no such
// property; "id@name=value" and "id@name!" likewise for attributes.
void verifyExpectations(const QMap<QString, Element>& elements, const QStringList& expectations)
{
    for (const QString& expectation : expectations) {
        // Only the first separator counts, since values may hold slashes.
        // "f2/geometry=0/0:1920x1080:100" gives the id "f2", the name "geometry" and everything
        // after the first equals sign as the value.
        const int at = expectation.indexOf(QRegularExpression(QStringLiteral("[/@]")));
        QVERIFY2(at > 0, qPrintable(expectation));
        const QString id = expectation.left(at);
        const bool isAttribute = expectation.at(at) == QLatin1Char('@');
        QString rest = expectation.mid(at + 1);
        const int equals = rest.indexOf(QLatin1Char('='));
        // An expectation with an equals sign is a value test even if the value ends in an
        // exclamation mark.
        const bool absent = equals < 0 && rest.endsWith(QLatin1Char('!'));
        const QString name = absent ? rest.chopped(1) : rest.left(equals);
        // The element must exist even when a property is expected to be absent. Otherwise a lost
        // element would pass as a missing property.
        QVERIFY2(elements.contains(id), qPrintable(QStringLiteral("no element ") + id));
        const QMap<QString, QString>& values =
            isAttribute ? elements[id].attributes : elements[id].properties;
        if (absent) {
            QVERIFY2(!values.contains(name),
                     qPrintable(expectation + QStringLiteral(" but is ") + values.value(name)));
        } else {
            QVERIFY2(values.contains(name), qPrintable(expectation + QStringLiteral(" is missing")));
            QCOMPARE(values.value(name), rest.mid(equals + 1));
        }
    }
}

// Elements nested in one another, each on its own line, as a project
// indented by hand would have them.
QString nested(const QString& name, int depth, const QString& inside = QString())
{
    // One tag per line ties depth to line number: the n-th opening tag stands on the n-th line of
    // this text, which the "nested too deep" row uses to work out its error line.
    QString text;
    for (int i = 0; i < depth; ++i)
        text += QStringLiteral("<%1>\n").arg(name);
    text += inside;
    for (int i = 0; i < depth; ++i)
        text += QStringLiteral("</%1>\n").arg(name);
    return text;
}

// A tractor of the given number of tracks, each the colour clip "c".
QString tractorOfTracks(int tracks)
{
    QString text = QStringLiteral("<producer id=\"c\"><property name=\"mlt_service\">color"
                                  "</property></producer>\n<tractor id=\"t\">\n");
    // The producer and the tractor's opening tag take the first two lines of the text and the file
    // header two more, so the n-th track is on line n + 4 of the project.
    for (int i = 0; i < tracks; ++i)
        text += QStringLiteral("<track producer=\"c\"/>\n");
    return text + QStringLiteral("</tractor>");
}

QStringList missingFiles(QStandardItemModel& model)
{
    QStringList paths;
    // Column 0 holds the missing path, column 1 the chosen replacement. The paths come in row
    // order, so comparisons also check the order in which the checker lists them.
    for (int row = 0; row < model.rowCount(); ++row)
        paths.append(model.index(row, 0).data().toString());
    return paths;
}

} // namespace

class TestMltXmlChecker : public QObject
{
    Q_OBJECT

private:
    // The values 0 and 1 also index the array of copies in copyIndependentOfLocale(). Data columns
    // store them as int.
    enum Numeric { PointLocale, CommaLocale };

    // Fills in paths that are known only at run time. QTest runs the data functions before init()
    // makes the row's folder, so rows must write $DIR and leave the replacement to the test body.
    QString substitute(QString text) const
    {
        text.replace(QLatin1String("$APP"), QCoreApplication::applicationDirPath());
        return text.replace(QLatin1String("$DIR"), m_dir->path());
    }

    QStringList substitute(const QStringList& list) const
    {
        QStringList result;
        for (const QString& text : list)
            result.append(substitute(text));
        return result;
    }

    // Writes the project; a body without its own root gets the root MLT 7
    // writes.
    QString writeProject(const QString& body, const QString& name = QStringLiteral("project.ovp"))
    {
        QString text = substitute(body);
        if (!text.startsWith(QLatin1String("<?xml")) && !text.startsWith(QLatin1String("<mlt")))
            text = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                  "<mlt LC_NUMERIC=\"C\" version=\"7.12.0\" title=\"test\">\n")
                   + text + QStringLiteral("\n</mlt>\n");
        const QString path = m_dir->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        file.write(text.toUtf8());
        // The QFile is destroyed on return, which flushes and closes it before the caller hands
        // the path to the checker. An empty path, returned above, means that the file could not be
        // opened.
        return path;
    }

    // Runs the checker's work in the given locale: the process's C locale
    // and Qt's default locale both follow it.
    void useLocale(Numeric numeric)
    {
        if (numeric == CommaLocale) {
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
            // If no comma locale was found, the C locale stays as it is and the row still runs
            // with Qt's default locale set to German.
            if (!m_commaLocale.isEmpty())
                QVERIFY(setlocale(LC_NUMERIC, m_commaLocale.constData()));
        } else {
            QLocale::setDefault(QLocale::c());
            QVERIFY(setlocale(LC_NUMERIC, "C"));
        }
    }

    // Adds one case twice, for example as "mixed separators [.]" and "mixed separators [,]". The
    // locale goes in first and fill() appends the other cells, so "numeric" must be the first
    // column of a table that uses this helper.
    static void addLocaleRows(const char* name, const std::function<void(QTestData&)>& fill)
    {
        QTestData& point = QTest::newRow((QByteArray(name) + " [.]").constData()) << int(PointLocale);
        fill(point);
        QTestData& comma = QTest::newRow((QByteArray(name) + " [,]").constData()) << int(CommaLocale);
        fill(comma);
    }

    // Resetting the pointer deletes the previous folder together with its files.
    QScopedPointer<QTemporaryDir> m_dir;
    // Belongs to the test object because LOCPATH points into it for as long as the tests switch
    // locales.
    QTemporaryDir m_localeDir;
    // Empty when no C locale with a decimal comma could be found or built.
    QByteArray m_commaLocale;

private slots:
    void initTestCase()
    {
        // A C locale whose decimal separator is the comma: an installed one,
        // else one compiled at test time into a private folder.
        const QList<QByteArray> names = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"};
        for (const QByteArray& name : names) {
            // setlocale() returns null for a locale that is not installed and leaves the current
            // one in place, so trying the names one after another does no harm.
            if (setlocale(LC_NUMERIC, name.constData())) {
                m_commaLocale = name;
                break;
            }
        }
        if (m_commaLocale.isEmpty() && !QStandardPaths::findExecutable("localedef").isEmpty()) {
            QProcess localedef;
            localedef.start(QStringLiteral("localedef"),
                            {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                             QStringLiteral("UTF-8"), m_localeDir.filePath("de_DE.UTF-8")});
            localedef.waitForFinished(60000);
            // glibc looks for locales in LOCPATH, so the variable must be set before the call
            // below. Whether localedef succeeded is decided by that call, not by its exit code.
            qputenv("LOCPATH", QFile::encodeName(m_localeDir.path()));
            if (setlocale(LC_NUMERIC, "de_DE.UTF-8"))
                m_commaLocale = "de_DE.UTF-8";
        }
        if (!m_commaLocale.isEmpty()) {
            // A locale that loads but uses a point would make the comma rows repeat the point rows
            // without anyone noticing.
            QCOMPARE(*localeconv()->decimal_point, ',');
            qInfo("comma locale: %s", m_commaLocale.constData());
        } else {
            qInfo("no comma C locale here: only Qt's default locale is German");
        }
        // The search above may have left the comma locale active.
        setlocale(LC_NUMERIC, "C");
    }

    void init()
    {
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        // The third name has a colon after a digit, for the row that checks that it is not
        // mistaken for a speed prefix. The content does not matter to tests that look only for the
        // file's presence.
        for (const char* name : {"present.mov", "present.png", "take 1:2.mov"}) {
            QFile file(m_dir->filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not empty");
        }
        // An empty folder, used as a project root that lacks present.mov and as a path that is no
        // file in errors().
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("elsewhere")));
    }

    void cleanup()
    {
        // QTest also calls cleanup() after a failed row, so a failure under the comma locale does
        // not reach the next row.
        QLocale::setDefault(QLocale::c());
        setlocale(LC_NUMERIC, "C");
    }

    // Each project is checked under a "." and a "," locale, with the same
    // expected copy: projects are C-locale documents whatever the user's
    // locale is.
    void check_data()
    {
        QTest::addColumn<int>("numeric");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QStringList>("expected");
        // True when the copy holds a repair that counts as one. A document written with commas
        // throughout is converted without setting it, as the "length with a comma" row shows.
        QTest::addColumn<bool>("corrected");
        QTest::addColumn<bool>("needsGpu");
        // The paths expected in the model, in order and once each, even if several elements name
        // the same file.
        QTest::addColumn<QStringList>("missing");

        const QString color = QStringLiteral("<property name=\"mlt_service\">color</property>");
        auto row = [](const char* name, const QString& project, const QStringList& expected,
                      bool corrected, bool gpu, const QStringList& missing) {
            addLocaleRows(name, [&](QTestData& data) {
                data << project << expected << corrected << gpu << missing;
            });
        };

        // Numbers.
        row("length with a point",
            "<producer id=\"p\"><property name=\"length\">1.5</property>" + color + "</producer>",
            {"p/length=1.5"}, false, false, {});
        // The comma is the only separator in this document, so 1,5 becomes 1.5 in the copy but is
        // not reported as a correction. The "mixed separators" row has both kinds and is reported.
        row("length with a comma",
            "<producer id=\"p\"><property name=\"length\">1,5</property>" + color + "</producer>",
            {"p/length=1.5"}, false, false, {});
        // Whole numbers and frame-based times have no decimal separator. Even the semicolon of the
        // drop-frame time must come through unchanged.
        row("whole numbers and SMPTE times",
            "<producer id=\"p\" in=\"00:00:01:05\" out=\"00:00:02;05\">"
            "<property name=\"length\">1500</property>" + color + "</producer>",
            {"p@in=00:00:01:05", "p@out=00:00:02;05", "p/length=1500"}, false, false, {});
        row("mixed separators",
            "<producer id=\"a\"><property name=\"length\">0.5</property>" + color + "</producer>"
            "<producer id=\"b\"><property name=\"length\">0,5</property>" + color + "</producer>",
            {"a/length=0.5", "b/length=0.5"}, true, false, {});
        row("clock times with points",
            "<playlist id=\"pl\"><entry id=\"e\" producer=\"p\" in=\"00:00:01.000\" "
            "out=\"00:00:04.000\"/></playlist>",
            {"e@in=00:00:01.000", "e@out=00:00:04.000", "e@producer=p"}, false, false, {});
        // The times in points settle how the document writes decimals, so 00:00:01,000 is a fault
        // to mend. Attributes of entries and blanks are covered as well as properties.
        row("clock times with a comma among points",
            "<playlist id=\"pl\"><entry id=\"e\" producer=\"p\" in=\"00:00:01,000\" "
            "out=\"00:00:04.000\"/><blank id=\"b\" length=\"00:00:01,500\"/></playlist>",
            {"e@in=00:00:01.000", "e@out=00:00:04.000", "b@length=00:00:01.500"}, true, false, {});
        // In an animation both the key times and the values are mended, while the semicolon
        // between key frames and the "~=" marker stay. 00:00:00,000=0,5 becomes 00:00:00.000=0.5.
        row("key frames with decimal commas",
            "<filter id=\"f\"><property name=\"mlt_service\">affine</property>"
            "<property name=\"rect\">00:00:00,000=0,5 0,5 100 100 1;00:00:01.000~=0 0 50,5 50 1"
            "</property></filter>",
            {"f/rect=00:00:00.000=0.5 0.5 100 100 1;00:00:01.000~=0 0 50.5 50 1"}, true, false, {});
        // In 0,0,100,100 the commas separate the four fields, so turning them into points would
        // destroy the rectangle. The clock time in the producer's in attribute makes this a
        // document with points, and nothing here may change.
        row("rectangles keep their separators",
            "<producer id=\"p\" in=\"00:00:00.500\"><property name=\"length\">25</property>" + color
                + "</producer>"
                  "<filter id=\"f1\"><property name=\"rect\">0,0,100,100</property></filter>"
                  "<filter id=\"f2\"><property name=\"geometry\">0/0:1920x1080:100</property></filter>"
                  "<filter id=\"f3\"><property name=\"rect\">10%/10%:80%x80%:100</property></filter>"
                  "<filter id=\"f4\"><property name=\"rect\">0 0 1920 1080 1</property></filter>"
                  "<filter id=\"f5\"><property name=\"rect\">0=0.5,0.5,10,10;25|=1,1,9,9</property></filter>",
            {"p@in=00:00:00.500", "f1/rect=0,0,100,100", "f2/geometry=0/0:1920x1080:100",
             "f3/rect=10%/10%:80%x80%:100", "f4/rect=0 0 1920 1080 1",
             "f5/rect=0=0.5,0.5,10,10;25|=1,1,9,9"},
            false, false, {});
        // Here slash, colon and "x" separate the fields, so each comma must be a decimal one:
        // 0,5/0,5:99,5x99,5 becomes 0.5/0.5:99.5x99.5.
        row("rectangle with commas beside clock times with points",
            "<filter id=\"f\" in=\"00:00:01.000\" out=\"00:00:02.000\">"
            "<property name=\"mlt_service\">affine</property>"
            "<property name=\"rect\">0=0,5/0,5:99,5x99,5</property></filter>",
            {"f/rect=0=0.5/0.5:99.5x99.5", "f@in=00:00:01.000"}, true, false, {});
        // A text property may hold 1,5 as plain words. It stays, although the length in the same
        // producer uses a point.
        row("other properties are not numbers to mend",
            "<producer id=\"p\"><property name=\"length\">0.5</property>"
            "<property name=\"text\">1,5</property>" + color + "</producer>",
            {"p/length=0.5", "p/text=1,5"}, false, false, {});
        // The attribute is matched without regard to case and replaced by one spelled LC_NUMERIC
        // with the value C. The other attributes of the root survive, and the change does not
        // count as a correction.
        row("numeric locale of the root in any case",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
            "<mlt lc_numeric=\"de_DE.UTF-8\" version=\"7.12.0\" title=\"x\"></mlt>",
            {"mlt@LC_NUMERIC=C", "mlt@lc_numeric!", "mlt@version=7.12.0", "mlt@title=x"}, false,
            false, {});
        row("root without numeric locale",
            "<mlt title=\"y\"><producer id=\"p\">" + color + "</producer></mlt>",
            {"mlt@LC_NUMERIC=C", "mlt@title=y", "p/mlt_service=color"}, false, false, {});

        // GPU services.
        row("GPU filter of a producer",
            "<producer id=\"p\">" + color
                + "<filter id=\"f\"><property name=\"mlt_service\">movit.blur</property></filter>"
                  "</producer>",
            {"f/mlt_service=movit.blur"}, false, true, {});
        // The expected list is empty because this row is about the GPU flag alone.
        row("GPU transition",
            "<tractor id=\"t\"><transition id=\"x\"><property name=\"mlt_service\">glsl.manager"
            "</property></transition></tractor>",
            {}, false, true, {});
        row("GPU link of a chain",
            "<chain id=\"c\"><property name=\"resource\">present.mov</property>"
            "<property name=\"mlt_service\">avformat</property>"
            "<link id=\"l\"><property name=\"mlt_service\">movit.convert</property></link></chain>",
            {"c/resource=present.mov", "l/mlt_service=movit.convert"}, false, true, {});
        // A service name on a playlist does not ask for the GPU, and neither does a name that has
        // "movit." in the middle instead of at its start.
        row("GPU names outside services",
            "<playlist id=\"pl\"><property name=\"mlt_service\">movit.blur</property></playlist>"
            "<filter id=\"f\"><property name=\"mlt_service\">frei0r.movit.blur</property></filter>",
            {}, false, false, {});

        // Missing files.
        row("missing and present media",
            "<producer id=\"a\"><property name=\"resource\">missing.mov</property>"
            "<property name=\"mlt_service\">avformat</property></producer>"
            "<producer id=\"b\"><property name=\"resource\">present.mov</property>"
            "<property name=\"mlt_service\">avformat</property></producer>"
            "<producer id=\"c\"><property name=\"resource\">/nonexistent/folder/a.mov</property>"
            "<property name=\"mlt_service\">avformat</property></producer>"
            "<producer id=\"d\"><property name=\"resource\">missing.mov</property>"
            "<property name=\"mlt_service\">avformat</property></producer>",
            {"a/resource=missing.mov", "c/resource=/nonexistent/folder/a.mov"}, false, false,
            {"$DIR/missing.mov", "/nonexistent/folder/a.mov"});
        // None of these may be listed as missing: colours, tones and noise, a producer without a
        // service, a wipe whose name starts with a percent sign, and a resource property on a
        // playlist.
        row("services that read no file",
            "<producer id=\"a\"><property name=\"resource\">nofile</property>" + color + "</producer>"
                "<producer id=\"b\"><property name=\"resource\">nofile</property>"
                "<property name=\"mlt_service\">colour</property></producer>"
                "<producer id=\"c\"><property name=\"resource\">&lt;producer&gt;</property>"
                "<property name=\"mlt_service\">tone</property></producer>"
                "<producer id=\"d\"><property name=\"resource\">&lt;producer&gt;</property>"
                "<property name=\"mlt_service\">noise</property></producer>"
                "<producer id=\"e\"><property name=\"resource\">noservice.mov</property></producer>"
                "<tractor id=\"t\"><transition id=\"x\"><property name=\"resource\">%luma01.pgm"
                "</property><property name=\"mlt_service\">luma</property></transition></tractor>"
                "<playlist id=\"pl\"><property name=\"resource\">missing.mov</property></playlist>",
            {"c/resource=<producer>", "x/resource=%luma01.pgm"}, false, false, {});
        // A wipe file can be named by "resource" on a luma transition or by "luma" on a composite
        // one, and both are looked up.
        row("wipe files",
            "<tractor id=\"t\"><transition id=\"x\"><property name=\"resource\">/nonexistent/wipe.pgm"
            "</property><property name=\"mlt_service\">luma</property></transition>"
            "<transition id=\"y\"><property name=\"luma\">missingwipe.pgm</property>"
            "<property name=\"mlt_service\">composite</property></transition></tractor>",
            {}, false, false, {"/nonexistent/wipe.pgm", "$DIR/missingwipe.pgm"});
        // Addresses with http and rtsp are not looked up on disk. A single letter before the colon
        // is not taken as a scheme, so the third name is treated as a relative path and listed as
        // missing.
        row("network resources and drive letters",
            "<producer id=\"a\"><property name=\"resource\">http://example.com/a.mp4</property>"
            "<property name=\"mlt_service\">avformat</property></producer>"
            "<producer id=\"b\"><property name=\"resource\">rtsp://host/stream</property>"
            "<property name=\"mlt_service\">avformat</property></producer>"
            "<producer id=\"c\"><property name=\"resource\">C:/media/a.mp4</property>"
            "<property name=\"mlt_service\">avformat</property></producer>",
            {"a/resource=http://example.com/a.mp4"}, false, false, {"$DIR/C:/media/a.mp4"});
        // The number before the colon is a playback speed and is left out when the file is looked
        // up, so 0.5:speedmissing.mov is listed as speedmissing.mov. "take 1" is no number, so
        // that name is looked up whole and found.
        row("speed prefixes",
            "<producer id=\"a\"><property name=\"resource\">0.5:speedmissing.mov</property>"
            "<property name=\"mlt_service\">timewarp</property></producer>"
            "<producer id=\"b\"><property name=\"resource\">-2:present.mov</property>"
            "<property name=\"mlt_service\">timewarp</property></producer>"
            "<producer id=\"c\"><property name=\"resource\">take 1:2.mov</property>"
            "<property name=\"mlt_service\">avformat</property></producer>",
            {"a/resource=0.5:speedmissing.mov"}, false, false, {"$DIR/speedmissing.mov"});
        row("chain and filter files",
            "<chain id=\"c\"><property name=\"resource\">chainmissing.mov</property>"
            "<property name=\"mlt_service\">avformat</property>"
            "<link id=\"l\"><property name=\"mlt_service\">timeremap</property></link></chain>"
            "<filter id=\"f\"><property name=\"resource\">/nonexistent/logo.png</property>"
            "<property name=\"mlt_service\">watermark</property></filter>",
            {"c/resource=chainmissing.mov"}, false, false,
            {"$DIR/chainmissing.mov", "/nonexistent/logo.png"});
        // After the nested filter closes, the next properties belong to the producer again. Its
        // service must still be avformat and not the filter's brightness, or nested.mov would not
        // be listed.
        row("properties after a nested element",
            "<producer id=\"p\"><property name=\"mlt_service\">avformat</property>"
            "<filter id=\"f\"><property name=\"mlt_service\">brightness</property></filter>"
            "<property name=\"resource\">nested.mov</property>"
            "<property name=\"empty\"></property></producer>",
            {"p/resource=nested.mov", "p/empty=", "f/mlt_service=brightness"}, false, false,
            {"$DIR/nested.mov"});
        // present.mov exists in the project's folder but not in "elsewhere". It is listed as
        // missing because the root attribute, not the folder of the project file, is the base for
        // relative names.
        row("resources relative to the project's root",
            "<?xml version=\"1.0\"?><mlt LC_NUMERIC=\"C\" root=\"$DIR/elsewhere\">"
            "<producer id=\"p\"><property name=\"resource\">present.mov</property>"
            "<property name=\"mlt_service\">avformat</property></producer></mlt>",
            {"mlt@root=$DIR/elsewhere"}, false, false, {"$DIR/elsewhere/present.mov"});
        // The "plain:" in front is left out for the lookup, which finds present.png, but it stays
        // in the copy.
        row("resources relative to the project's folder",
            "<?xml version=\"1.0\"?><mlt LC_NUMERIC=\"C\" root=\"$DIR\">"
            "<producer id=\"p\"><property name=\"resource\">present.mov</property>"
            "<property name=\"mlt_service\">avformat</property></producer>"
            "<producer id=\"q\"><property name=\"resource\">plain:present.png</property>"
            "<property name=\"mlt_service\">qimage</property></producer></mlt>",
            {"q/resource=plain:present.png"}, false, false, {});

        // Values kept as they are.
        row("empty values",
            "<producer id=\"p\"><property name=\"text\"></property><property name=\"empty\"/>"
                + color
                + "</producer><filter id=\"f\"><property name=\"argument\"></property>"
                  "<property name=\"mlt_service\">dynamictext</property></filter>"
                  "<chain id=\"c\"><property name=\"resource\">present.mov</property>"
                  "<property name=\"meta.note\"></property></chain>"
                  "<tractor id=\"t\"><transition id=\"x\"><property name=\"mlt_service\">luma</property>"
                  "<property name=\"resource\"></property></transition></tractor>"
                  "<playlist id=\"pl\"><property name=\"title\"></property></playlist>",
            {"p/text=", "p/empty=", "f/argument=", "c/meta.note=", "x/resource=", "pl/title="},
            false, false, {});
        // The expected text is unescaped because readCopy() returns parsed values. A correct copy
        // has therefore escaped the markup again when writing.
        row("text with markup and other scripts",
            "<producer id=\"p\"><property name=\"text\">a &lt; b &amp; \"c\" \u00dcn\u00efc\u00f8d\u00e9"
            "</property><property name=\"resource\">caf\u00e9 &amp; bar.mov</property>"
            "<property name=\"mlt_service\">avformat</property></producer>",
            {QString::fromUtf8("p/text=a < b & \"c\" \u00dcn\u00efc\u00f8d\u00e9")}, false, false,
            {QString::fromUtf8("$DIR/caf\u00e9 & bar.mov")});

        // Web pages of another installation.
        row("web page from another installation",
            "<producer id=\"p\"><property name=\"resource\">/other/place/share/Orvanta/html/a.html"
            "</property><property name=\"mlt_service\">webvfx</property></producer>",
            {"p/resource=$APP/share/Orvanta/html/a.html"}, true, false,
            {"/other/place/share/Orvanta/html/a.html"});
        // A relative page and one already under this program's folder keep their paths. Both are
        // listed as missing because neither file exists.
        row("web pages left alone",
            "<producer id=\"p\"><property name=\"resource\">html/a.html</property>"
            "<property name=\"mlt_service\">webvfx</property></producer>"
            "<producer id=\"q\"><property name=\"resource\">$APP/share/Orvanta/b.html</property>"
            "<property name=\"mlt_service\">webvfx</property></producer>",
            {"p/resource=html/a.html", "q/resource=$APP/share/Orvanta/b.html"}, false, false,
            {"$DIR/html/a.html", "$APP/share/Orvanta/b.html"});
    }

    void check()
    {
        QFETCH(int, numeric);
        QFETCH(QString, project);
        QFETCH(QStringList, expected);
        QFETCH(bool, corrected);
        QFETCH(bool, needsGpu);
        QFETCH(QStringList, missing);

        const QString fileName = writeProject(project);
        QVERIFY(!fileName.isEmpty());
        useLocale(Numeric(numeric));
        // setlocale() returns a pointer to storage that later calls may overwrite, so the name is
        // copied into a QByteArray before the checker runs.
        const QByteArray processLocale = setlocale(LC_NUMERIC, nullptr);

        MltXmlChecker checker;
        QVERIFY2(checker.check(fileName), qPrintable(checker.errorString()));
        // The checker leaves the process's numeric locale alone.
        QCOMPARE(QByteArray(setlocale(LC_NUMERIC, nullptr)), processLocale);
        QCOMPARE(checker.isCorrected(), corrected);
        QCOMPARE(checker.needsGpu(), needsGpu);
        QCOMPARE(missingFiles(checker.unlinkedFilesModel()), substitute(missing));
        // The replacement column must exist even when nothing is missing.
        QCOMPARE(checker.unlinkedFilesModel().columnCount(), 2);

        const QMap<QString, Element> copy = readCopy(checker.tempFileName());
        QVERIFY(copy.contains(QStringLiteral("mlt")));
        QCOMPARE(copy[QStringLiteral("mlt")].attributes.value(QStringLiteral("LC_NUMERIC")),
                 QStringLiteral("C"));
        verifyExpectations(copy, substitute(expected));
    }

    // Whether a clip's resource counts as present: image sequences are there
    // when one of their numbered files is; colours are no files.
    void resourcePresence_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("resource");
        QTest::addColumn<bool>("missing");
        // The folder holds img00001.png and img00002.png, which match five digits.
        // resourcePresence() creates these files and later/img00042.png for each row.
        QTest::newRow("sequence from 1") << "qimage" << "$DIR/seq/img%05d.png" << false;
        QTest::newRow("sequence, relative") << "pixbuf" << "seq/img%05d.png" << false;
        QTest::newRow("sequence from 42") << "qimage" << "$DIR/later/img%05d.png" << false;
        // The query after the question mark is no part of the file name and is left out of the
        // search.
        QTest::newRow("sequence with its first number")
            << "qimage" << "$DIR/seq/img%05d.png?begin=2" << false;
        QTest::newRow("sequence without width") << "qimage" << "$DIR/seq/img%d.png" << false;
        QTest::newRow("sequence of other files") << "qimage" << "$DIR/seq/other%05d.png" << true;
        // Seven digits do not match names with five, so a sequence of another width counts as
        // missing.
        QTest::newRow("sequence of wider numbers") << "qimage" << "$DIR/seq/img%07d.png" << true;
        QTest::newRow("sequence in no folder") << "qimage" << "/nonexistent/img%05d.png" << true;
        // The digits between "%" and "d" as the first number and its width.
        QTest::newRow("named by its first picture") << "qimage" << "$DIR/seq/img%00001d.png" << false;
        QTest::newRow("named by a later first picture")
            << "qimage" << "$DIR/later/img%00042d.png" << false;
        QTest::newRow("first picture past the files") << "qimage" << "$DIR/seq/img%00500d.png" << true;
        // "0042" stands for four digits, so img0042.png is wanted, and img00042.png does not
        // satisfy it.
        QTest::newRow("first picture of another width")
            << "qimage" << "$DIR/later/img%0042d.png" << true;
        QTest::newRow("colour") << "color" << "#ff000000" << false;
        QTest::newRow("colour name") << "color" << "black" << false;
        QTest::newRow("file") << "qimage" << "$DIR/present.png" << false;
        QTest::newRow("missing file") << "qimage" << "$DIR/absent.png" << true;
    }

    void resourcePresence()
    {
        QFETCH(QString, service);
        QFETCH(QString, resource);
        QFETCH(bool, missing);
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("seq")));
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("later")));
        for (const char* name : {"seq/img00001.png", "seq/img00002.png", "later/img00042.png"}) {
            QFile file(m_dir->filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("frame");
        }
        const QString fileName = writeProject(
            "<producer id=\"p\"><property name=\"resource\">" + resource.toHtmlEscaped()
            + "</property><property name=\"mlt_service\">" + service + "</property></producer>");
        MltXmlChecker checker;
        QVERIFY(checker.check(fileName));
        // writeProject() has already filled in $DIR for the file. The same is done here for the
        // comparisons that follow.
        resource = substitute(resource);
        // Without a root attribute, relative names count from the project's folder.
        const QString path = QDir::isAbsolutePath(resource) ? resource : m_dir->filePath(resource);
        QCOMPARE(missingFiles(checker.unlinkedFilesModel()),
                 missing ? QStringList{path} : QStringList());
        // The copy keeps the resource as the project wrote it.
        verifyExpectations(readCopy(checker.tempFileName()),
                           {QStringLiteral("p/resource=") + resource});
        QVERIFY(!checker.isCorrected());
    }

    // The row of a missing file: its path, the recorded hash, the reject
    // icon, and an empty replacement cell.
    void missingFileRow()
    {
        // Only the first of the two missing files has a recorded hash, so the second row shows
        // that the hash role is then empty.
        const QString fileName = writeProject(
            "<producer id=\"p\"><property name=\"resource\">missing.mov</property>"
            "<property name=\"orvanta:hash\">0123456789abcdef0123456789abcdef</property>"
            "<property name=\"mlt_service\">avformat</property></producer>"
            "<producer id=\"q\"><property name=\"resource\">/nonexistent/b.mov</property>"
            "<property name=\"mlt_service\">avformat</property></producer>");
        MltXmlChecker checker;
        QVERIFY(checker.check(fileName));
        QStandardItemModel& model = checker.unlinkedFilesModel();
        QCOMPARE(model.rowCount(), 2);
        const QString path = m_dir->filePath(QStringLiteral("missing.mov"));
        QCOMPARE(model.index(0, 0).data().toString(), path);
        QCOMPARE(model.index(0, 0).data(Qt::ToolTipRole).toString(), path);
        QCOMPARE(model.index(0, 0).data(MltXmlChecker::HashRole).toString(),
                 QStringLiteral("0123456789abcdef0123456789abcdef"));
        QCOMPARE(model.index(1, 0).data(MltXmlChecker::HashRole).toString(), QString());
        const QIcon icon = model.index(0, 0).data(Qt::DecorationRole).value<QIcon>();
        QVERIFY(!icon.isNull());
        // QIcon has no equality operator, so both icons are rendered at the same size and their
        // pixels compared.
        QCOMPARE(icon.pixmap(32, 32).toImage(),
                 QIcon(QStringLiteral(":/icons/oxygen/32x32/status/task-reject.png"))
                     .pixmap(32, 32)
                     .toImage());
        // The replacement cell must be there from the start, since a chosen file is written into
        // it.
        QVERIFY(model.index(0, 1).isValid());
        QCOMPARE(model.index(0, 1).data().toString(), QString());

        // A second run finds the same files and adds no rows.
        QVERIFY(checker.check(fileName));
        QCOMPARE(model.rowCount(), 2);
    }

    // The replacements chosen in the model go into the copy at the second
    // run; stream indexes go when the replacement is another file.
    void replacement_data()
    {
        QTest::addColumn<int>("numeric");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("replacementHash");
        QTest::addColumn<QStringList>("expected");

        auto media = [](const QString& tag, const QString& service, const QString& resource,
                        const QString& hash) {
            QString text = "<" + tag + " id=\"p\"><property name=\"resource\">" + resource
                           + "</property>";
            if (!hash.isEmpty())
                text += "<property name=\"orvanta:hash\">" + hash + "</property>";
            // The caption and the detail name the old file, so the rows can check that both follow
            // the replacement. The two stream indexes describe the old file's streams and may not
            // fit another one.
            return text
                   + "<property name=\"orvanta:caption\">missing.mov</property>"
                     "<property name=\"orvanta:detail\">$DIR/missing.mov</property>"
                     "<property name=\"audio_index\">1</property>"
                     "<property name=\"video_index\">0</property>"
                     "<property name=\"mlt_service\">"
                   + service + "</property></" + tag + ">";
        };
        auto row = [](const char* name, const QString& project, const QString& hash,
                      const QStringList& expected) {
            addLocaleRows(name, [&](QTestData& data) { data << project << hash << expected; });
        };

        const QStringList replaced = {"p/resource=$DIR/present.mov", "p/orvanta:caption=present.mov",
                                      "p/orvanta:detail=$DIR/present.mov"};
        // Recorded hash and replacement hash differ, so this is another file: the new hash is
        // stored and the stream indexes are removed.
        row("another file", media("producer", "avformat", "missing.mov", "aaa"), "bbb",
            replaced + QStringList{"p/orvanta:hash=bbb", "p/audio_index!", "p/video_index!"});
        // Equal hashes mean that the same file was found elsewhere, so its stream indexes still
        // hold.
        row("the same file", media("producer", "avformat", "missing.mov", "aaa"), "aaa",
            replaced + QStringList{"p/orvanta:hash=aaa", "p/audio_index=1", "p/video_index=0"});
        // With nothing to compare against, the replacement cannot be told to be another file. The
        // indexes stay and no hash is added.
        row("no recorded hash", media("producer", "avformat", "missing.mov", ""), "bbb",
            replaced + QStringList{"p/orvanta:hash!", "p/audio_index=1", "p/video_index=0"});
        // An empty replacement hash proves nothing either, so the recorded hash and the indexes
        // stay.
        row("unreadable replacement", media("producer", "avformat", "missing.mov", "aaa"), "",
            replaced + QStringList{"p/orvanta:hash=aaa", "p/audio_index=1", "p/video_index=0"});
        // The speed goes back in front of the new path. The expected list is written out because
        // the shared one has the path without a prefix.
        row("speed prefix kept", media("producer", "timewarp", "0.5:missing.mov", "aaa"), "bbb",
            {"p/resource=0.5:$DIR/present.mov", "p/orvanta:hash=bbb", "p/audio_index!"});
        row("chain", media("chain", "avformat", "missing.mov", "aaa"), "bbb",
            replaced + QStringList{"p/orvanta:hash=bbb", "p/audio_index!", "p/video_index!"});
    }

    void replacement()
    {
        QFETCH(int, numeric);
        QFETCH(QString, project);
        QFETCH(QString, replacementHash);
        QFETCH(QStringList, expected);

        const QString fileName = writeProject(project);
        useLocale(Numeric(numeric));
        MltXmlChecker checker;
        QVERIFY(checker.check(fileName));
        QVERIFY(!checker.isCorrected());
        QStandardItemModel& model = checker.unlinkedFilesModel();
        QCOMPARE(model.rowCount(), 1);

        // What the missing files dialog does with a chosen file.
        const QString replacement = m_dir->filePath(QStringLiteral("present.mov"));
        QVERIFY(model.setData(model.index(0, 1), replacement));
        // The path is the cell's text and the hash sits in the same cell under its own role. The
        // checker takes both from there at the next run.
        QVERIFY(model.setData(model.index(0, 1), replacementHash, MltXmlChecker::HashRole));

        // The second run reads the original project again with the same checker, whose model now
        // holds the choice. The row stays, so the count is still 1.
        QVERIFY(checker.check(fileName));
        QVERIFY(checker.isCorrected());
        QCOMPARE(model.rowCount(), 1);
        verifyExpectations(readCopy(checker.tempFileName()), substitute(expected));
    }

    // Rows without a replacement leave their file as it was.
    void replacementNotChosen()
    {
        const QString fileName = writeProject(
            "<producer id=\"p\"><property name=\"resource\">missing.mov</property>"
            "<property name=\"audio_index\">1</property>"
            "<property name=\"mlt_service\">avformat</property></producer>");
        MltXmlChecker checker;
        QVERIFY(checker.check(fileName));
        // The first run fills the model. The second finds the row with an empty replacement cell
        // and must leave the resource and the stream index alone.
        QVERIFY(checker.check(fileName));
        QVERIFY(!checker.isCorrected());
        verifyExpectations(readCopy(checker.tempFileName()),
                           {"p/resource=missing.mov", "p/audio_index=1"});
    }

    // What the engine must never be given: each is refused with its reason
    // and line, and leaves no copy and nothing corrected.
    void refused_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("error");
        // The line reported; 0 for a failure before any reading.
        QTest::addColumn<int>("line");

        const QString color = QStringLiteral("<producer id=\"c\"><property name=\"mlt_service\">"
                                             "color</property></producer>\n");
        const QString head = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                            "<mlt LC_NUMERIC=\"C\" version=\"7.12.0\">\n");

        // A read cut short, after a correction made on the way.
        QTest::newRow("cut short after a web page from another installation")
            << head + "<producer id=\"p\">\n<property name=\"resource\">"
                      "/other/place/share/Orvanta/html/a.html</property>\n"
                      "<property name=\"mlt_service\">webvfx</property>\n</producer>\n"
                      "<tractor id=\"t\">\n<track producer=\"p\"/>\n"
            << "Premature end of document." << 9;

        // Sizes far beyond any project.
        QTest::newRow("nested too deep")
            << head + nested("tractor", 2 * MltXmlChecker::MaxDepth) + "</mlt>\n"
            << QString("The project nests its elements more than %1 levels deep.")
                   .arg(MltXmlChecker::MaxDepth)
            << MltXmlChecker::MaxDepth + 2;
        QTest::newRow("too many tracks")
            << tractorOfTracks(MltXmlChecker::MaxTracks + 1)
            << QString("A tractor holds more than %1 tracks, far more than any project.")
                   .arg(MltXmlChecker::MaxTracks)
            << MltXmlChecker::MaxTracks + 5;
        QTest::newRow("too large a property")
            << "<producer id=\"p\">\n<property name=\"text\">"
                   + QString(MltXmlChecker::MaxPropertySize + 1, QLatin1Char('a'))
                   + "</property>\n</producer>"
            << QString("The property \"text\" is larger than 512 KB, more than the engine can "
                       "load in time.")
            << 4;
        // Measured in bytes, as the engine holds it.
        QTest::newRow("too large a property in bytes")
            << "<producer id=\"p\">\n<property name=\"text\">"
                   + QString(MltXmlChecker::MaxPropertySize / 2 + 1, QChar(0x00e9))
                   + "</property>\n</producer>"
            << QString("The property \"text\" is larger than 512 KB, more than the engine can "
                       "load in time.")
            << 4;
        // MLT's loader takes more than ten seconds over a value of 2 MiB.
        QTest::newRow("property the engine loads for long")
            << "<producer id=\"p\">\n<property name=\"text\">"
                   + QString(2 * 1024 * 1024, QLatin1Char('a')) + "</property>\n</producer>"
            << QString("The property \"text\" is larger than 512 KB, more than the engine can "
                       "load in time.")
            << 4;
        QTest::newRow("too large a file") << "<large>"
                                          << "The file $DIR/project.ovp is larger than 256 MB, "
                                             "far more than any project."
                                          << 0;

        // Video modes the engine cannot play.
        auto mode = [&](const char* name, const char* attributes, const char* fault) {
            QTest::newRow(name) << head + "<profile description=\"x\" " + attributes + "/>\n</mlt>\n"
                                << QString("The video mode of the project is not valid: ") + fault
                                << 3;
        };
        const char* size = "width=\"640\" height=\"360\" ";
        const char* rate = "frame_rate_num=\"25\" frame_rate_den=\"1\" ";
        mode("no frame rate", "width=\"640\" height=\"360\" frame_rate_num=\"0\" frame_rate_den=\"0\"",
             "frame rate 0/0");
        mode("negative frame rate",
             "width=\"640\" height=\"360\" frame_rate_num=\"-25\" frame_rate_den=\"1\"",
             "frame rate -25/1");
        // The numerator is absent here, so the message shows nothing before the slash.
        mode("frame rate without denominator", "frame_rate_den=\"0\"", "frame rate /0");
        // 1000000/1 is refused, while accepted_data() has 1000/1 as a rate that passes.
        mode("frame rate beyond a thousand",
             "width=\"640\" height=\"360\" frame_rate_num=\"1000000\" frame_rate_den=\"1\"",
             "frame rate 1000000/1");
        mode("frame rate of text",
             "width=\"640\" height=\"360\" frame_rate_num=\"abc\" frame_rate_den=\"1\"",
             "frame rate abc/1");
        // The joined QByteArray is a temporary that lives until mode() returns, and by then its
        // text has been copied into the row.
        mode("no size", (QByteArray(rate) + "width=\"0\" height=\"0\"").constData(), "size 0x0");
        mode("negative width", (QByteArray(rate) + "width=\"-640\" height=\"360\"").constData(),
             "size -640x360");
        // 100000 is refused, while accepted_data() has 16384 as a size that passes.
        mode("size beyond 16K", (QByteArray(rate) + "width=\"100000\" height=\"360\"").constData(),
             "size 100000x360");
        mode("sample aspect without denominator",
             (QByteArray(size) + rate + "sample_aspect_num=\"1\" sample_aspect_den=\"0\"").constData(),
             "sample aspect 1/0");
        mode("display aspect without denominator",
             (QByteArray(size) + rate + "display_aspect_num=\"16\" display_aspect_den=\"0\"")
                 .constData(),
             "display aspect 16/0");

        // Producers that contain themselves or that MLT cannot place.
        QTest::newRow("playlist that names itself")
            << color + "<playlist id=\"pl\">\n<entry producer=\"c\" in=\"0\" out=\"9\"/>\n"
                       "<entry producer=\"pl\" in=\"0\" out=\"9\"/>\n</playlist>"
            << "The playlist \"pl\" contains itself: a playlist entry inside it names it." << 6;
        // The loop is indirect: the tractor holds a multitrack, that holds a playlist, and the
        // playlist's entry names the tractor again. The error is reported at the entry that closes
        // the loop.
        QTest::newRow("tractor named by a playlist of its own")
            << color + "<tractor id=\"t\">\n<multitrack>\n<playlist id=\"pl\">\n"
                       "<entry producer=\"t\" in=\"0\" out=\"9\"/>\n</playlist>\n</multitrack>\n"
                       "</tractor>"
            << "The tractor \"t\" contains itself: a playlist entry inside it names it." << 7;
        QTest::newRow("tractor that is its own track")
            << color + "<tractor id=\"t\">\n<track producer=\"c\"/>\n<track producer=\"t\"/>\n"
                       "</tractor>"
            << "The tractor \"t\" contains itself: a track inside it names it." << 6;
        // An earlier producer is also called "c", but inside the playlist that takes the id the
        // name counts as the playlist itself.
        QTest::newRow("id taken again by the playlist that uses it")
            << color + "<playlist id=\"c\">\n<entry producer=\"c\" in=\"0\" out=\"9\"/>\n</playlist>"
            << "The playlist \"c\" contains itself: a playlist entry inside it names it." << 5;
        QTest::newRow("track naming no producer")
            << color + "<tractor id=\"t\">\n<track/>\n</tractor>"
            << "A track must name the producer it plays." << 5;
        // A track must name something already defined. A playlist entry is treated differently:
        // accepted_data() has one that names a producer defined after it.
        QTest::newRow("track naming a later playlist")
            << color + "<tractor id=\"t\">\n<track producer=\"pl\"/>\n</tractor>\n"
                       "<playlist id=\"pl\"><entry producer=\"t\"/></playlist>"
            << "The track names \"pl\", which is no producer defined before it." << 5;
        // The filter is defined before the track, but an id of something that is no producer does
        // not count.
        QTest::newRow("track naming a filter")
            << color + "<filter id=\"f\"><property name=\"mlt_service\">brightness</property>"
                       "</filter>\n<tractor id=\"t\">\n<track producer=\"f\"/>\n</tractor>"
            << "The track names \"f\", which is no producer defined before it." << 6;
        QTest::newRow("track outside a tractor")
            << color + "<playlist id=\"pl\">\n<track producer=\"c\"/>\n</playlist>"
            << "The element <track> cannot stand inside <playlist>." << 5;
        QTest::newRow("producer inside a track")
            << color + "<tractor id=\"t\">\n<track producer=\"c\">\n<producer id=\"d\"/>\n"
                       "</track>\n</tractor>"
            << "The element <producer> cannot stand inside <track>." << 6;
        QTest::newRow("producer inside a producer")
            << "<producer id=\"e\">\n<producer id=\"g\"/>\n</producer>"
            << "The element <producer> cannot stand inside <producer>." << 4;
        QTest::newRow("tractor inside a transition")
            << color + "<tractor id=\"t\">\n<track producer=\"c\"/>\n<transition>\n"
                       "<tractor id=\"u\"/>\n</transition>\n</tractor>"
            << "The element <tractor> cannot stand inside <transition>." << 7;
        QTest::newRow("blank inside a transition")
            << color + "<tractor id=\"t\">\n<track producer=\"c\"/>\n<transition>\n"
                       "<blank length=\"3\"/>\n</transition>\n</tractor>"
            << "The element <blank> cannot stand inside <transition>." << 7;
        QTest::newRow("transition inside an entry")
            << color + "<playlist id=\"pl\">\n<entry producer=\"c\">\n<transition/>\n"
                       "</entry>\n</playlist>"
            << "The element <transition> cannot stand inside <entry>." << 6;
        // An element unknown to MLT gets the same message as a known one in the wrong place.
        QTest::newRow("element MLT does not know")
            << "<producer id=\"p\">\n<frame/>\n</producer>"
            << "The element <frame> cannot stand inside <producer>." << 4;
        QTest::newRow("property of a track")
            << color + "<tractor id=\"t\">\n<track producer=\"c\">\n"
                       "<property name=\"a\">1</property>\n</track>\n</tractor>"
            << "The element <property> cannot stand inside <track>." << 6;
        QTest::newRow("transition beyond the tracks")
            << color + "<tractor id=\"t\">\n<track producer=\"c\"/>\n<transition id=\"x\">\n"
                       "<property name=\"a_track\">0</property>\n"
                       "<property name=\"b_track\">2147483647</property>\n"
                       "<property name=\"mlt_service\">mix</property>\n</transition>\n</tractor>"
            << "The transition names track 2147483647, which no tractor has." << 10;
        // The tractor has tracks 0 and 1, so a_track 1 is in range. A track number written as a
        // time code is refused and repeated in the message as written.
        QTest::newRow("transition of a track not there")
            << color + "<tractor id=\"t\">\n<multitrack>\n<track producer=\"c\"/>\n"
                       "<track producer=\"c\"/>\n</multitrack>\n<transition id=\"x\">\n"
                       "<property name=\"a_track\">1</property>\n"
                       "<property name=\"b_track\">99:99:99:99</property>\n"
                       "<property name=\"mlt_service\">luma</property>\n</transition>\n</tractor>"
            << "The transition names track 99:99:99:99, which no tractor has." << 13;
        QTest::newRow("filter of a negative track")
            << color + "<tractor id=\"t\">\n<track producer=\"c\"/>\n<filter id=\"f\">\n"
                       "<property name=\"track\">-1</property>\n</filter>\n</tractor>"
            << "The filter names track -1, which no tractor has." << 8;
        QTest::newRow("playlist inside a filter")
            << "<filter id=\"f\">\n<playlist id=\"pl\"/>\n</filter>"
            << "The element <playlist> cannot stand inside <filter>." << 4;
    }

    void refused()
    {
        QFETCH(QString, project);
        QFETCH(QString, error);
        QFETCH(int, line);

        QString fileName;
        if (project == QLatin1String("<large>")) {
            // Sparse: its size is all that counts.
            fileName = writeProject(QString());
            QFile file(fileName);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Growing the file with resize() sets its length without writing the content, so the
            // row needs neither the time nor, on most file systems, the disk space. One byte over
            // the limit is enough.
            QVERIFY(file.resize(MltXmlChecker::MaxFileSize + 1));
        } else if (project.startsWith(QLatin1String("<?xml"))) {
            // Written as given, cut short or not.
            fileName = m_dir->filePath(QStringLiteral("project.ovp"));
            QFile file(fileName);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(substitute(project).toUtf8());
        } else {
            fileName = writeProject(project);
        }
        QVERIFY(!fileName.isEmpty());
        MltXmlChecker checker;
        QVERIFY(!checker.check(fileName));
        QCOMPARE(checker.errorString(), substitute(error));
        QCOMPARE(checker.errorLine(), qint64(line));
        QVERIFY(!checker.isCorrected());
        // QFileInfo gives size 0 for an empty file and also for one that does not exist, so either
        // counts as no copy.
        QCOMPARE(QFileInfo(checker.tempFileName()).size(), qint64(0));
    }

    // Real projects stay inside every limit; so do these, at the limits.
    void accepted_data()
    {
        QTest::addColumn<QString>("project");
        const QString color = QStringLiteral("<producer id=\"c\"><property name=\"mlt_service\">"
                                             "color</property></producer>\n");
        // The root and a tractor around the filters.
        QTest::newRow("nested at the limit")
            << color + "<tractor id=\"t\">\n<track producer=\"c\"/>\n"
                   + nested("tractor", MltXmlChecker::MaxDepth - 2) + "</tractor>";
        // With the "too many tracks" row of refused_data() this fixes the boundary: MaxTracks
        // passes and one more is refused.
        QTest::newRow("tracks at the limit") << tractorOfTracks(MltXmlChecker::MaxTracks);
        QTest::newRow("property at the limit")
            << "<producer id=\"p\"><property name=\"text\">"
                   + QString(MltXmlChecker::MaxPropertySize, QLatin1Char('a'))
                   + "</property></producer>";
        // The second profile has the largest size and rate expected to pass. The third has just a
        // name and the fourth just a rate, so values a profile leaves out must not be taken for
        // zero.
        QTest::newRow("video modes")
            << "<profile width=\"1920\" height=\"1080\" frame_rate_num=\"24000\" "
               "frame_rate_den=\"1001\" sample_aspect_num=\"1\" sample_aspect_den=\"1\" "
               "display_aspect_num=\"16\" display_aspect_den=\"9\"/>"
               "<profile width=\"16384\" height=\"16384\" frame_rate_num=\"1000\" "
               "frame_rate_den=\"1\"/><profile name=\"atsc_1080p_25\"/>"
               "<profile frame_rate_num=\"60000\" frame_rate_den=\"1001\"/>";
        // Sharing a producer is no loop, and neither is taking an id again. "old" names the first
        // "pl", and the second "pl" holds "old", so each name refers to a definition already
        // finished.
        QTest::newRow("shared producers and ids used again")
            << color + "<playlist id=\"pl\"><entry producer=\"c\" in=\"0\" out=\"9\"/>"
                       "<entry producer=\"c\" in=\"0\" out=\"9\"/><blank length=\"5\"/></playlist>"
                       "<tractor id=\"t\"><track producer=\"c\"/><track producer=\"pl\"/>"
                       "<track producer=\"pl\"/></tractor>"
                       "<tractor id=\"u\"><multitrack><playlist id=\"in\">"
                       "<entry producer=\"t\"/></playlist><track producer=\"t\"/></multitrack>"
                       "</tractor><playlist id=\"old\"><entry producer=\"pl\"/></playlist>"
                       "<playlist id=\"pl\"><entry producer=\"old\"/></playlist>";
        QTest::newRow("entry naming what comes later")
            << "<playlist id=\"pl\"><entry producer=\"c\" in=\"0\" out=\"9\"/></playlist>" + color;
        // These are places where the refused rows might suggest a ban: a producer in a playlist,
        // in an entry or in a multitrack, and a tractor directly inside a tractor.
        QTest::newRow("producers where MLT takes them")
            << color + "<playlist id=\"pl\"><producer id=\"d\"/><entry producer=\"c\">"
                       "<producer id=\"e\"/></entry></playlist><tractor id=\"t\">"
                       "<multitrack><playlist id=\"q\"/><producer id=\"f\"/></multitrack>"
                       "<tractor id=\"u\"><track producer=\"c\"/></tractor></tractor>";
    }

    void accepted()
    {
        QFETCH(QString, project);
        const QString fileName = writeProject(project);
        MltXmlChecker checker;
        QVERIFY2(checker.check(fileName), qPrintable(checker.errorString()));
        // The copy grows with the project, not with the square of its
        // nesting.
        const qint64 size = QFileInfo(fileName).size();
        // Twice the project's size leaves room for rewriting, and the extra 1024 bytes cover what
        // a very small project gains. Indenting each level of the deeply nested row would break
        // this bound.
        QVERIFY2(QFileInfo(checker.tempFileName()).size() < 2 * size + 1024,
                 qPrintable(QString::number(QFileInfo(checker.tempFileName()).size())));
    }

    // A project whose path is no UTF-8, under a locale whose file names
    // round-trip it (Latin-1 here): the checker reads it by that name.
    void pathOutsideUtf8()
    {
        QTextCodec* const codec = QTextCodec::codecForLocale();
        // The codec decides how QFile turns names into bytes, so it must be in place before
        // encodeName(), decodeName() and the check. In Latin-1 the byte e9 is a letter, while
        // alone it is not valid UTF-8.
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
        const QByteArray raw = QFile::encodeName(m_dir->path()) + "/caf\xe9.ovp";
        const QByteArray content = "<?xml version=\"1.0\"?>\n<mlt><producer id=\"p\">"
                                   "<property name=\"mlt_service\">color</property>"
                                   "</producer></mlt>\n";
        // The system call takes the raw bytes of the name, so the file gets exactly this name
        // whatever Qt would make of it.
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool written = fd >= 0 && ::write(fd, content.constData(), content.size())
                                            == content.size();
        if (fd >= 0)
            ::close(fd);
        const QString fileName = QFile::decodeName(raw);
        MltXmlChecker checker;
        const bool checked = checker.check(fileName);
        // The results are kept in variables and compared only after the codec is restored and the
        // file removed. A failing QVERIFY returns at once and would skip both.
        QTextCodec::setCodecForLocale(codec);
        // The temporary folder cannot name the file to remove it under UTF-8.
        ::unlink(raw.constData());
        QVERIFY(written);
        QCOMPARE(fileName, m_dir->path() + QString::fromUtf8("/caf\u00e9.ovp"));
        QVERIFY2(checked, qPrintable(checker.errorString()));
        verifyExpectations(readCopy(checker.tempFileName()), {"p/mlt_service=color"});
    }

    void errors_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("error");

        QTest::newRow("not MLT XML") << "<html><body/></html>"
                                     << "The file is not a MLT XML file.";
        // An empty error column means that some message must be given but its wording, which comes
        // from elsewhere, is not fixed.
        QTest::newRow("malformed") << "<mlt><producer></mlt>" << "";
        QTest::newRow("element inside a property")
            << "<mlt><producer><property name=\"a\"><b/></property></producer></mlt>" << "";
        QTest::newRow("empty file") << "" << "";
        QTest::newRow("plain text") << "hello" << "";
        QTest::newRow("no such file") << "<missing>" << "";
        QTest::newRow("a folder") << "<folder>" << "";
    }

    void errors()
    {
        QFETCH(QString, content);
        QFETCH(QString, error);

        QString fileName = m_dir->filePath(QStringLiteral("project.ovp"));
        // "<missing>" and "<folder>" are markers for a path that does not exist and for the folder
        // made by init().
        if (content == QLatin1String("<missing>")) {
            fileName = m_dir->filePath(QStringLiteral("nothing.ovp"));
        } else if (content == QLatin1String("<folder>")) {
            fileName = m_dir->filePath(QStringLiteral("elsewhere"));
        } else {
            QFile file(fileName);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Written directly and not through writeProject(), which would put a valid root around
            // the faulty content.
            file.write(content.toUtf8());
        }
        MltXmlChecker checker;
        QVERIFY(!checker.check(fileName));
        QVERIFY(!checker.errorString().isEmpty());
        if (!error.isEmpty())
            QCOMPARE(checker.errorString(), error);
        QVERIFY(!checker.isCorrected());
        // A project that fails must not leave rows in the list of missing files.
        QCOMPARE(checker.unlinkedFilesModel().rowCount(), 0);
    }

    // The same project gives the same copy, byte for byte, in both locales.
    void copyIndependentOfLocale()
    {
        // The project mixes commas and points in attributes, properties and nested elements, so
        // the checker has repairs to make in both runs. It is written once, and both runs read the
        // same bytes.
        const QString fileName = writeProject(
            "<!-- made by hand -->"
            "<profile description=\"x\" width=\"640\" height=\"360\" frame_rate_num=\"30000\" "
            "frame_rate_den=\"1001\"/>"
            "<producer id=\"p\" in=\"00:00:00,000\" out=\"00:00:03.500\">"
            "<property name=\"length\">1,5</property><property name=\"resource\">present.mov"
            "</property><property name=\"mlt_service\">avformat</property>"
            "<filter id=\"f\"><property name=\"rect\">0=0,5 0,5 10 10 1;00:00:01.000=1 1 9 9 1"
            "</property><property name=\"mlt_service\">affine</property></filter></producer>"
            "<playlist id=\"pl\"><entry producer=\"p\" in=\"00:00:00.040\" out=\"00:00:01,000\"/>"
            "<blank length=\"00:00:01.000\"/></playlist>"
            "<tractor id=\"t\"><track producer=\"pl\"/></tractor>");
        QByteArray copies[2];
        for (int numeric : {int(PointLocale), int(CommaLocale)}) {
            useLocale(Numeric(numeric));
            MltXmlChecker checker;
            QVERIFY(checker.check(fileName));
            QVERIFY(checker.isCorrected());
            QFile copy(checker.tempFileName());
            QVERIFY(copy.open(QIODevice::ReadOnly));
            copies[numeric] = copy.readAll();
        }
        // Two empty copies would also be equal, so the first one is checked before the comparison.
        QVERIFY(!copies[0].isEmpty());
        QCOMPARE(copies[1], copies[0]);
        QVERIFY(copies[0].contains("<!-- made by hand -->"));
        QVERIFY(copies[0].contains("frame_rate_den=\"1001\""));
        QVERIFY(copies[0].contains("<blank length=\"00:00:01.000\"/>"));
        // Covers the whole document, including the animated rectangle in the nested filter, where
        // 0,5 appears twice.
        QVERIFY(!copies[0].contains("0,5"));
    }

    // MLT 7 reads the repaired numbers as meant, also in a process whose
    // numeric locale has the decimal comma.
    void copyReadByMlt_data()
    {
        QTest::addColumn<int>("numeric");
        QTest::newRow("[.]") << int(PointLocale);
        QTest::newRow("[,]") << int(CommaLocale);
    }

    void copyReadByMlt()
    {
        QFETCH(int, numeric);
        // The filter's in time has a comma and its out time a point, which makes this a document
        // to repair. The rectangle's fields are separated by spaces, so its commas can only be
        // decimal ones.
        const QString fileName = writeProject(
            "<producer id=\"p\" in=\"0\" out=\"49\"><property name=\"length\">50</property>"
            "<property name=\"resource\">red</property>"
            "<property name=\"mlt_service\">color</property>"
            "<filter id=\"f\" in=\"00:00:00,000\" out=\"00:00:01.000\">"
            "<property name=\"mlt_service\">brightness</property>"
            "<property name=\"rect\">0=0,5 0,25 100,5 50 1</property></filter></producer>");
        useLocale(Numeric(numeric));
        MltXmlChecker checker;
        QVERIFY(checker.check(fileName));
        QVERIFY(checker.isCorrected());

        QVERIFY(Mlt::Factory::init());
        Mlt::Profile profile;
        // The "xml" service loads the copy the way MLT reads a project. The locale set by
        // useLocale() is still active, so a comma locale would show up in wrongly read numbers.
        Mlt::Producer producer(profile, "xml", QFile::encodeName(checker.tempFileName()).constData());
        QVERIFY(producer.is_valid());
        // The loader puts its own filters before the project's.
        QScopedPointer<Mlt::Filter> filter;
        for (int i = 0; i < producer.filter_count() && !filter; ++i) {
            filter.reset(producer.filter(i));
            // qstrcmp() returns nonzero for different names. Such a filter is dropped, and the
            // emptied pointer lets the loop go on to the next one until brightness is found.
            if (qstrcmp(filter->get("mlt_service"), "brightness"))
                filter.reset();
        }
        QVERIFY(filter && filter->is_valid());
        const mlt_rect rect = filter->anim_get_rect("rect", 0);
        // 0.5, 0.25 and 100.5 have exact binary forms, so they can be compared directly. Reading
        // that stopped at a separator would give 0 here.
        QCOMPARE(rect.x, 0.5);
        QCOMPARE(rect.y, 0.25);
        QCOMPARE(rect.w, 100.5);
        // The out time of one second is frame 25 at 25 frames per second.
        QCOMPARE(filter->get_out(), 25);
    }
};

ORVANTA_TEST_GUI_MAIN(TestMltXmlChecker)
#include "tst_mltxmlchecker.moc"
