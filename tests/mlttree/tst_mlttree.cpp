/*
 * Checks the MLT folders named by the environment in two ways: by looking at their entries and
 * loader rules, and by running melt on a small project with and without them. The set-up slot runs
 * first, and Qt Test skips the other tests if it fails, so they can take both folders as present.
 * Files that the tests write go to one temporary folder.
 */
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest/QtTest>

// The application tree carries MLT's data and module folders: the system's
// entries linked in, with our loader rules in front of the system's.
class TestMltTree : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // An unset variable gives an empty string, which initTestCase() rejects because it names no
    // folder.
    static QString dataFolder() { return QString::fromLocal8Bit(qgetenv("MLT_DATA")); }
    static QString moduleFolder() { return QString::fromLocal8Bit(qgetenv("MLT_REPOSITORY")); }

    // Writes a project of one red clip, frames 0 to 24, so 25 frames. The content is the same for
    // any name; only the extension decides which loader rule applies. The file is closed on
    // return, so melt finds it complete. An empty path means it could not be opened.
    QString writeProject(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                   "<mlt LC_NUMERIC=\"C\">\n"
                   "  <producer id=\"red\" in=\"0\" out=\"24\">\n"
                   "    <property name=\"resource\">#ff0000</property>\n"
                   "    <property name=\"mlt_service\">color</property>\n"
                   "  </producer>\n"
                   "</mlt>\n");
        return path;
    }

    // Runs melt with the given MLT folders; returns its exit code and output.
    static int runMelt(const QStringList& arguments, const QString& data, const QString& modules,
                       QByteArray* output)
    {
        QProcess melt;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // An empty argument removes the variable. Otherwise melt would inherit the value from the
        // test's own environment, and the run without our folders would still use them.
        if (data.isEmpty())
            env.remove("MLT_DATA");
        else
            env.insert("MLT_DATA", data);
        if (modules.isEmpty())
            env.remove("MLT_REPOSITORY");
        else
            env.insert("MLT_REPOSITORY", modules);
        melt.setProcessEnvironment(env);
        // Standard error is merged in so that the callers can search one text for load failures.
        melt.setProcessChannelMode(QProcess::MergedChannels);
        melt.setStandardInputFile(QProcess::nullDevice());
        melt.start("melt", arguments);
        // Allows 10 seconds to start and 60 to finish. The second wait lets the killed process end
        // before its QProcess is destroyed. The output is left untouched on this path.
        if (!melt.waitForStarted(10000) || !melt.waitForFinished(60000)) {
            melt.kill();
            melt.waitForFinished();
            return -1;
        }
        *output = melt.readAll();
        // A crash gives -1 as well, so a result of 0 proves a normal exit.
        return melt.exitStatus() == QProcess::NormalExit ? melt.exitCode() : -1;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(QFileInfo(dataFolder()).isDir(), qPrintable(dataFolder()));
        QVERIFY2(QFileInfo(moduleFolder()).isDir(), qPrintable(moduleFolder()));
    }

    void foldersSitInTheApplicationTree()
    {
        // <root>/Resources/share/mlt and <root>/lib/mlt share one root.
        const QDir data(dataFolder());
        const QDir modules(moduleFolder());
        // Going up three levels from /r/Resources/share/mlt and two from /r/lib/mlt gives /r both
        // times. cleanPath() resolves the dots in the text alone, without following links.
        QCOMPARE(QDir::cleanPath(data.absoluteFilePath("../../..")),
                 QDir::cleanPath(modules.absoluteFilePath("../..")));
    }

    void systemDataIsLinkedIn_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("profile") << "profiles/atsc_720p_24";
        QTest::newRow("export presets") << "presets/consumer/avformat";
        QTest::newRow("core metadata") << "core/producer_colour.yml";
        QTest::newRow("avformat metadata") << "avformat";
        QTest::newRow("xml metadata") << "xml";
    }
    void systemDataIsLinkedIn()
    {
        QFETCH(QString, entry);
        // exists() follows links, so an entry linked to a missing target fails too.
        QVERIFY2(QFileInfo::exists(QDir(dataFolder()).filePath(entry)), qPrintable(entry));
    }

    void loaderRulesPutOursFirst()
    {
        QFile dict(QDir(dataFolder()).filePath("core/loader.dict"));
        QVERIFY(dict.open(QIODevice::ReadOnly));
        QVERIFY2(!QFileInfo(dict.fileName()).isSymLink(), "the rules are ours, not a link");
        const QList<QByteArray> lines = dict.readAll().split('\n');
        int ovp = -1, firstGif = -1, xml = -1;
        // For the project and MLT rules the last matching line counts, for GIF the first. Matches
        // on the first two are exact, so a trailing space would hide a rule.
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i] == "*.ovp=xml")
                ovp = i;
            if (firstGif < 0 && lines[i].startsWith("*.gif="))
                firstGif = i;
            if (lines[i] == "*.mlt=xml")
                xml = i;
        }
        QVERIFY(ovp >= 0);
        QVERIFY2(xml > ovp, "the system's rules follow ours");
        // value() gives an empty array for index -1, so a missing GIF rule fails the comparison
        // instead of reading outside the list.
        QCOMPARE(lines.value(firstGif), QByteArray("*.gif=gifdec,qimage,pixbuf"));
    }

    void modulesAreLinkedIn()
    {
        // Only names are compared here; whether modules load is shown by the melt run in the next
        // test.
        const QStringList modules = QDir(moduleFolder()).entryList({"libmlt*.so"});
        for (const char* name : {"libmltcore.so", "libmltavformat.so", "libmltxml.so"})
            QVERIFY2(modules.contains(name), name);
    }

    void projectFilesOpenThroughTheLoader()
    {
        // The system's loader has no rule for our project extension; with our
        // data folder, melt opens a project by its plain file name.
        const QString project = writeProject("red.ovp");
        const QString written = m_dir.filePath("written.mlt");
        QByteArray output;
        const int rc = runMelt({project, "-consumer", "xml:" + written}, dataFolder(), moduleFolder(),
                               &output);
        QCOMPARE(rc, 0);
        QVERIFY2(!output.contains("Failed to load"), output.constData());
        QFile result(written);
        QVERIFY(result.open(QIODevice::ReadOnly));
        // The XML consumer writes out what melt loaded, so finding the colour service here shows
        // that the clip was read from the project.
        QVERIFY(result.readAll().contains("<property name=\"mlt_service\">color</property>"));

        // Without our folders, the same file does not load (and melt still
        // exits 0, so callers must read its output).
        QByteArray plainOutput;
        // The two empty strings take both variables out of melt's environment.
        QCOMPARE(runMelt({project, "-consumer", "xml:" + m_dir.filePath("plain.mlt")}, QString(),
                         QString(), &plainOutput),
                 0);
        QVERIFY2(plainOutput.contains("Failed to load"), plainOutput.constData());
    }
};

ORVANTA_TEST_CORE_MAIN(TestMltTree)
#include "tst_mlttree.moc"
