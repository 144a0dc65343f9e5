#include "testsupport.h"
#include "treepaths.h"

#include <Mlt.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <memory>

namespace {

const QString StockPrefix = QStringLiteral("consumer/avformat/");

struct Place
{
    int category = -1;
    int index = -1;
};

// "<category> <index> <path>" a line; "#" starts a comment line.
QMap<QString, Place> readTable(const QString& path, QString* error)
{
    QMap<QString, Place> table;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = "cannot read " + path;
        return table;
    }
    const QRegularExpression row("^\\s*(\\d+)\\s+(\\d+)\\s+(.*\\S)\\s*$");
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty() || line.trimmed().startsWith('#'))
            continue;
        const QRegularExpressionMatch match = row.match(line);
        if (!match.hasMatch()) {
            *error = "unreadable line: " + line;
            return table;
        }
        if (table.contains(match.captured(3))) {
            *error = "listed twice: " + match.captured(3);
            return table;
        }
        table.insert(match.captured(3), {match.captured(1).toInt(), match.captured(2).toInt()});
    }
    return table;
}

bool runCmake(const QStringList& arguments, QByteArray* output)
{
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(ORVANTA_TEST_CMAKE), arguments);
    const bool ok = cmake.waitForFinished(60000) && cmake.exitStatus() == QProcess::NormalExit
        && cmake.exitCode() == 0;
    *output = cmake.readAll();
    return ok;
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(content) == content.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The stock export presets, as MLT lists them from the application tree's
// data folder: the system's presets carry no category or index, the build
// adds them from our table. Every preset the Export window lists must have
// a place of its own, and the build must never change the system's files.
class TestExportPresets : public QObject
{
    Q_OBJECT

private:
    QMap<QString, Place> m_table;
    std::unique_ptr<Mlt::Properties> m_presets;

private slots:
    void initTestCase()
    {
        QString error;
        m_table = readTable(OrvantaTest::inSourceTree(ORVANTA_TEST_PRESET_TABLE), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(!m_table.isEmpty());
        QVERIFY(Mlt::Factory::init());
        m_presets.reset(Mlt::Repository::presets());
        QVERIFY(m_presets && m_presets->is_valid());
    }

    void everyListedPresetHasItsPlace()
    {
        // The Export window lists every stock preset that is not hidden, in
        // the list of its category at the row of its index.
        QSet<QString> listed;
        for (int i = 0; i < m_presets->count(); ++i) {
            const QString key = QString::fromUtf8(m_presets->get_name(i));
            if (!key.startsWith(StockPrefix))
                continue;
            Mlt::Properties preset(
                static_cast<mlt_properties>(m_presets->get_data(key.toUtf8().constData())));
            QVERIFY2(preset.is_valid(), qPrintable(key));
            if (preset.get_int("meta.preset.hidden"))
                continue;
            const QString path = key.mid(StockPrefix.size());
            listed.insert(path);
            QVERIFY2(m_table.contains(path), qPrintable(key + " is listed but not in the table"));
            QVERIFY2(preset.get("meta.preset.category"), qPrintable(key));
            QVERIFY2(preset.get("meta.preset.index"), qPrintable(key));
            QCOMPARE(preset.get_int("meta.preset.category"), m_table[path].category);
            QCOMPARE(preset.get_int("meta.preset.index"), m_table[path].index);
            // The preset's own settings are still there.
            QVERIFY2(preset.get("f") || preset.get("vcodec") || preset.get("acodec"),
                     qPrintable(key));
        }
        // Every row of the table names a listed preset (a typo would leave
        // a hole in its list).
        for (auto it = m_table.cbegin(); it != m_table.cend(); ++it)
            QVERIFY2(listed.contains(it.key()), qPrintable(it.key() + " is not listed"));
    }

    void everyListHasItsRowsWithoutGaps()
    {
        // Two presets in one place would push one out; a gap would show an
        // empty row; a stock preset in list 0 would go among the custom ones.
        QMap<int, QList<int>> rows;
        for (const Place& place : qAsConst(m_table)) {
            QVERIFY2(place.category >= 1 && place.category <= 7,
                     qPrintable(QString::number(place.category)));
            rows[place.category].append(place.index);
        }
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            std::sort(it->begin(), it->end());
            for (int i = 0; i < it->size(); ++i)
                QVERIFY2(it->at(i) == i, qPrintable(QString("category %1 row %2").arg(it.key()).arg(i)));
        }
        // Every category with a button has something to offer; the window
        // chooses row 0 of Video when it first shows.
        for (int category = 1; category <= 6; ++category)
            QVERIFY2(!rows.value(category).isEmpty(), qPrintable(QString::number(category)));
    }

    void audioPresetsHaveNoVideo()
    {
        // The Audio list shows the sound settings instead of the picture's.
        for (auto it = m_table.cbegin(); it != m_table.cend(); ++it) {
            if (it->category != 2)
                continue;
            Mlt::Properties preset(static_cast<mlt_properties>(
                m_presets->get_data((StockPrefix + it.key()).toUtf8().constData())));
            QVERIFY2(preset.get_int("vn") == 1 && !preset.get("vcodec"), qPrintable(it.key()));
        }
    }

    void hiddenPresetsStayHidden()
    {
        Mlt::Properties pass(
            static_cast<mlt_properties>(m_presets->get_data("consumer/avformat/x264-medium-pass1")));
        QVERIFY(pass.is_valid());
        QCOMPARE(pass.get_int("meta.preset.hidden"), 1);
        QVERIFY(!pass.get("meta.preset.category"));
    }

    void systemPresetsAreLeftAlone()
    {
        // The tree's tagged presets are copies; the system's files, which
        // the tree once linked to, do not change.
        const QString system = QStringLiteral(ORVANTA_TEST_SYSTEM_MLT_DATA)
            + "/presets/consumer/avformat/x264-medium";
        QVERIFY(QFileInfo::exists(system));
        QVERIFY(!readFile(system).contains("meta.preset.category"));
        const QString ours = qEnvironmentVariable("MLT_DATA") + "/presets/consumer/avformat/x264-medium";
        QVERIFY(!QFileInfo(ours).isSymLink());
        QVERIFY(readFile(ours).startsWith(readFile(system)));
    }

    void buildStepTagsHidesAndLinks()
    {
        // The build step on a small system folder of its own: tagged copies,
        // untabled presets hidden, hidden ones linked, nothing rewritten on a
        // second run, the system folder untouched.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString system = dir.filePath("system");
        const QString overlay = dir.filePath("overlay");
        const QString root = dir.filePath("root");
        const QString avformat = "/presets/consumer/avformat/";
        QVERIFY(writeFile(system + avformat + "Plain", "f=mp4\nvcodec=libx264"));
        QVERIFY(writeFile(system + avformat + "folder/Two Words", "f=wav\nacodec=pcm_s16le\n"));
        QVERIFY(writeFile(system + avformat + "Hidden", "f=mp4\nmeta.preset.hidden=1\n"));
        QVERIFY(writeFile(system + avformat + "Newer", "f=mkv\n"));
        QVERIFY(writeFile(system + "/presets/filter/x/y", "a=1\n"));
        QVERIFY(writeFile(system + "/profiles/p", "width=1\n"));
        QVERIFY(writeFile(overlay + avformat + "categories.table",
                          "# comment\n\n1 0 Plain\n2 3 folder/Two Words\n"));
        QVERIFY(QDir().mkpath(dir.filePath("modules")));
        const QStringList arguments{"-DMLT_SYSTEM_DATA=" + system,
                                    "-DMLT_SYSTEM_MODULES=" + dir.filePath("modules"),
                                    "-DOVERLAY=" + overlay, "-DROOT=" + root, "-P",
                                    OrvantaTest::inSourceTree(ORVANTA_TEST_MLT_TREE_SCRIPT)};
        QByteArray output;
        QVERIFY2(runCmake(arguments, &output), output.constData());

        const QString out = root + "/Resources/share/mlt";
        QCOMPARE(readFile(out + avformat + "Plain"),
                 QByteArray("f=mp4\nvcodec=libx264\nmeta.preset.category=1\nmeta.preset.index=0\n"));
        QCOMPARE(readFile(out + avformat + "folder/Two Words"),
                 QByteArray("f=wav\nacodec=pcm_s16le\nmeta.preset.category=2\nmeta.preset.index=3\n"));
        QCOMPARE(readFile(out + avformat + "Newer"), QByteArray("f=mkv\nmeta.preset.hidden=1\n"));
        QVERIFY(QFileInfo(out + avformat + "Hidden").isSymLink());
        QVERIFY(!QFileInfo::exists(out + avformat + "categories.table"));
        QVERIFY(QFileInfo(out + "/presets/filter").isSymLink());
        QVERIFY(QFileInfo(out + "/profiles").isSymLink());
        QCOMPARE(readFile(system + avformat + "Plain"), QByteArray("f=mp4\nvcodec=libx264"));

        // A second run leaves the copies it made alone: one given an old
        // time keeps it.
        const QDateTime old = QDateTime::fromSecsSinceEpoch(1000000000);
        {
            QFile plain(out + avformat + "Plain");
            QVERIFY(plain.open(QIODevice::ReadWrite));
            QVERIFY(plain.setFileTime(old, QFileDevice::FileModificationTime));
        }
        QVERIFY2(runCmake(arguments, &output), output.constData());
        QCOMPARE(QFileInfo(out + avformat + "Plain").lastModified(), old);
        QCOMPARE(readFile(system + avformat + "Plain"), QByteArray("f=mp4\nvcodec=libx264"));
    }
};

ORVANTA_TEST_CORE_MAIN(TestExportPresets)
#include "tst_exportpresets.moc"
