/*
 * Checks the Util helpers from outside, by their return values and by what they do to files,
 * folders and a widget. Where a test has a partner ending in _data, Qt Test runs that partner
 * first and then calls the test once for each row it added. The hash tests work on generated files
 * in one temporary directory shared by the whole object. The folder tests share the real data
 * folder on disk, so each deletes it before starting and neither depends on what ran earlier.
 */
#include "testsupport.h"
#include "util.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <QtTest/QtTest>

#include <sys/stat.h>
#include <sys/types.h>

namespace {

// The digest is lower-case hex, and the comparison in fileHash is case-sensitive, so Util has to
// return lower case too.
QByteArray md5Hex(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex();
}

// A file that can't be opened gives the same empty result as an empty file, so callers must check
// the size as well.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Overwrites one byte in place, keeping the size.
bool flipByte(const QString& path, qint64 offset)
{
    // Reading the byte moves the position on by one, hence the second seek before writing.
    // Inverting all bits guarantees a different value, and a second flip at the same offset would
    // restore the first. The file closes on return, which flushes the byte before the next hash is
    // taken.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(offset))
        return false;
    char byte = 0;
    if (!file.getChar(&byte) || !file.seek(offset))
        return false;
    return file.putChar(char(~byte));
}

// Written out by hand rather than asked of QStandardPaths, so the tests compare Util with an
// independent value.
QString dataFolder()
{
    return OrvantaTest::homePath() + "/.local/share/quorlane/Orvanta Pro";
}

// The expected suffixes, in lower case because isAudioFile_data derives the upper-case rows from
// them. A suffix newly accepted by Util gets no coverage until it is added here.
const QStringList kAudioSuffixes = {
    "a52", "asf", "ac3", "aac", "au",  "aiff", "aif", "ape", "amr", "caf",
    "cda", "dts", "dvr-ms", "flac", "m4r", "mp2", "mp3", "mmf", "m2a", "mp1",
    "mpa", "mod", "m4a", "mka", "ogg", "ra",  "wma", "wav"};

} // namespace

class TestUtil : public QObject
{
    Q_OBJECT

private slots:
    void fileHash_data();
    void fileHash();
    void fileHashOfLargeFileSkipsTheMiddle();
    void fileHashOfUnreadablePathIsNull_data();
    void fileHashOfUnreadablePathIsNull();

    void isAudioFile_data();
    void isAudioFile();
    void removeFileScheme_data();
    void removeFileScheme();
    void baseName_data();
    void baseName();

    void setColorsToHighlight_data();
    void setColorsToHighlight();

    void dataFolders();
    void logFolderFallsBackToDataFolder();
    void resourcesPath();

private:
    // Lives as long as the test object, so files from earlier rows and tests are still there. File
    // names must therefore differ, which is why fileHash puts the size into them.
    QTemporaryDir m_dir;
};

void TestUtil::fileHash_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("whole");

    // Sizes sit on both sides of the limit: up to 2000000 bytes the whole file counts, above that
    // only the two ends.
    QTest::newRow("empty") << qint64(0) << true;
    QTest::newRow("one byte") << qint64(1) << true;
    QTest::newRow("exactly 2000000") << qint64(2000000) << true;
    QTest::newRow("2000001") << qint64(2000001) << false;
    QTest::newRow("3500000") << qint64(3500000) << false;
}

void TestUtil::fileHash()
{
    QFETCH(qint64, size);
    QFETCH(bool, whole);
    QVERIFY(m_dir.isValid());
    const QString path = OrvantaTest::Media::patternFile(
        m_dir.path(), QString("hash-%1.bin").arg(size), size, 7);
    QVERIFY(!path.isEmpty());

    const QByteArray content = readAll(path);
    QCOMPARE(qint64(content.size()), size);
    // The first and last million bytes. With 2000001 bytes the head is 0 to 999999 and the tail
    // 1000001 to 2000000, leaving out one byte; with 3500000 the tail starts at 2500000 and
    // 1500000 bytes are left out. For a one-byte file this sum would contain the byte twice, so
    // short files need the other branch.
    const QByteArray covered = whole ? content : content.left(1000000) + content.right(1000000);
    const QString hash = Util::getFileHash(path);
    QCOMPARE(hash, QString::fromLatin1(md5Hex(covered)));
    // A fixed literal checks this case without relying on md5Hex. An empty file has a real digest,
    // unlike the unreadable paths below, which give a null string.
    if (size == 0)
        QCOMPARE(hash, QString("d41d8cd98f00b204e9800998ecf8427e"));
}

void TestUtil::fileHashOfLargeFileSkipsTheMiddle()
{
    // The cached thumbnails and audio levels on disk are keyed by this hash,
    // so which bytes it covers must not change.
    const QString small = OrvantaTest::Media::patternFile(m_dir.path(), "small.bin", 2000000);
    const QString large = OrvantaTest::Media::patternFile(m_dir.path(), "large.bin", 2000001);
    QVERIFY(!small.isEmpty() && !large.isEmpty());
    const QString smallBefore = Util::getFileHash(small);
    const QString largeBefore = Util::getFileHash(large);

    // The one byte between head and tail of the larger file is not hashed...
    QVERIFY(flipByte(large, 1000000));
    QCOMPARE(Util::getFileHash(large), largeBefore);
    // ...its last head byte and first tail byte are.
    QVERIFY(flipByte(large, 999999));
    const QString headChanged = Util::getFileHash(large);
    QVERIFY(headChanged != largeBefore);
    // The earlier flips stay in the file, so the comparison is with headChanged: only the tail
    // byte differs between those two hashes.
    QVERIFY(flipByte(large, 1000001));
    QVERIFY(Util::getFileHash(large) != headChanged);

    // A file of exactly two million bytes is hashed whole.
    QVERIFY(flipByte(small, 1000000));
    QVERIFY(Util::getFileHash(small) != smallBefore);
}

void TestUtil::fileHashOfUnreadablePathIsNull_data()
{
    QTest::addColumn<QString>("path");

    // The data function runs once before all rows, so the pipe is created once; mkfifo would fail
    // if the name already existed.
    const QString fifo = m_dir.path() + "/fifo";
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);

    QTest::newRow("missing") << m_dir.path() + "/missing.mp4";
    QTest::newRow("empty path") << QString();
    QTest::newRow("directory") << m_dir.path();
    // Opening a pipe would wait for a writer, reading a device never ends.
    QTest::newRow("fifo") << fifo;
    QTest::newRow("device") << "/dev/zero";
    // Opens, but every read fails: a digest of nothing would be a lie.
    QTest::newRow("read error") << "/proc/self/mem";
}

void TestUtil::fileHashOfUnreadablePathIsNull()
{
    QFETCH(QString, path);
    const QString hash = Util::getFileHash(path);
    // isNull is stricter than isEmpty: an empty but non-null string fails here. The message shows
    // the unexpected hash.
    QVERIFY2(hash.isNull(), qPrintable(hash));
}

void TestUtil::isAudioFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("audio");

    // Two rows per suffix, such as "mp3" and "mp3 upper", one with a folder and one without.
    for (const QString& suffix : kAudioSuffixes) {
        QTest::addRow("%s", qPrintable(suffix)) << "/music/track." + suffix << true;
        QTest::addRow("%s upper", qPrintable(suffix)) << "track." + suffix.toUpper() << true;
    }
    QTest::newRow("mixed case") << "b.FlAc" << true;
    QTest::newRow("missing file is fine") << "/no/such/folder/song.Mp3" << true;
    QTest::newRow("partial download") << "x.mp3.part" << false;
    QTest::newRow("no dot") << "mp3" << false;
    QTest::newRow("underscore for hyphen") << "x.dvr_ms" << false;
    QTest::newRow("video") << "clip.mp4" << false;
    QTest::newRow("suffix in folder only") << "/a.mp3/clip" << false;
    QTest::newRow("empty") << "" << false;
}

void TestUtil::isAudioFile()
{
    QFETCH(QString, path);
    QFETCH(bool, audio);
    QCOMPARE(Util::isAudioFile(path), audio);
}

void TestUtil::removeFileScheme_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("expected");

    QTest::newRow("file") << QUrl("file:///tmp/clip.mp4") << "/tmp/clip.mp4";
    QTest::newRow("file, encoded blank") << QUrl("file:///tmp/a%20b.mp4") << "/tmp/a b.mp4";
    QTest::newRow("file, non-ASCII") << QUrl::fromLocalFile("/tmp/Ölfarbe.mov")
                                     << "/tmp/Ölfarbe.mov";
    // fromLocalFile encodes # and ? as part of the path, so they survive here, while in the parsed
    // URLs below they start a fragment or a query.
    QTest::newRow("file, # and ? in the name") << QUrl::fromLocalFile("/tmp/a#1?.mp4")
                                               << "/tmp/a#1?.mp4";
    // A drop handler opens what it is given: a query or fragment of a file
    // URL is not part of the path.
    QTest::newRow("file with query") << QUrl("file:///tmp/a.mp4?x=1") << "/tmp/a.mp4";
    QTest::newRow("file with fragment") << QUrl("file:///tmp/a.mp4#t=3") << "/tmp/a.mp4";
    QTest::newRow("http") << QUrl("http://host/y.mp4") << "http://host/y.mp4";
    // Other URLs come back as their display text (blanks decoded).
    QTest::newRow("https with query") << QUrl("https://host/a%20b?x=1")
                                      << "https://host/a b?x=1";
    QTest::newRow("no scheme") << QUrl("/tmp/plain.mp4") << "/tmp/plain.mp4";
    QTest::newRow("empty") << QUrl() << "";
}

void TestUtil::removeFileScheme()
{
    QFETCH(QUrl, url);
    QFETCH(QString, expected);
    // Kept to show that the call leaves its argument unchanged.
    const QUrl before = url;
    QCOMPARE(Util::removeFileScheme(url), expected);
    QCOMPARE(url, before);
}

// The rows fix three cases. A leading slash cuts after the last slash and keeps backslashes. One
// drive letter, a colon and a separator cut after the last separator of either kind, so
// "d:\x/y\z.mov" gives "z.mov". Anything else comes back whole, even "rel/x.mp4".
void TestUtil::baseName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    QTest::newRow("absolute") << "/a/b.mp4" << "b.mp4";
    QTest::newRow("in root") << "/file.mov" << "file.mov";
    QTest::newRow("backslash in a POSIX name") << "/a/b\\c.mov" << "b\\c.mov";
    // Paths written by projects made on Windows.
    QTest::newRow("drive, backslashes") << "C:\\x\\y.mov" << "y.mov";
    QTest::newRow("drive, slashes") << "C:/x/y.mov" << "y.mov";
    QTest::newRow("drive, mixed") << "d:\\x/y\\z.mov" << "z.mov";
    QTest::newRow("drive root") << "C:\\" << "";
    QTest::newRow("relative") << "rel/x.mp4" << "rel/x.mp4";
    QTest::newRow("bare name") << "x.mp4" << "x.mp4";
    QTest::newRow("URL") << "https://host/a.mp4" << "https://host/a.mp4";
    QTest::newRow("colon late") << "ab:\\x.mov" << "ab:\\x.mov";
    QTest::newRow("drive alone") << "C:" << "C:";
    QTest::newRow("empty") << "" << "";
}

void TestUtil::baseName()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(Util::baseName(path), expected);
}

void TestUtil::setColorsToHighlight_data()
{
    QTest::addColumn<QPalette::ColorRole>("role");
    QTest::addColumn<QPalette::ColorRole>("textRole");
    QTest::addColumn<QPalette::ColorRole>("untouchedTextRole");

    QTest::newRow("button") << QPalette::Button << QPalette::ButtonText << QPalette::WindowText;
    QTest::newRow("window") << QPalette::Window << QPalette::WindowText << QPalette::ButtonText;
    // Base is paired with WindowText, not with QPalette::Text.
    QTest::newRow("base") << QPalette::Base << QPalette::WindowText << QPalette::ButtonText;
}

void TestUtil::setColorsToHighlight()
{
    QFETCH(QPalette::ColorRole, role);
    QFETCH(QPalette::ColorRole, textRole);
    QFETCH(QPalette::ColorRole, untouchedTextRole);

    const QList<QPalette::ColorGroup> groups = {QPalette::Active, QPalette::Inactive,
                                                QPalette::Disabled};
    QWidget widget;
    QPalette palette;
    for (QPalette::ColorGroup group : groups) {
        palette.setColor(group, QPalette::Button, Qt::gray);
        palette.setColor(group, QPalette::Window, Qt::gray);
        palette.setColor(group, QPalette::Base, Qt::gray);
        palette.setColor(group, QPalette::ButtonText, Qt::black);
        palette.setColor(group, QPalette::WindowText, Qt::black);
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    // Every group takes the colours of the current one.
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor("#123456"));
    palette.setColor(QPalette::Active, QPalette::HighlightedText, QColor("#fedcba"));
    palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::green);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, Qt::blue);
    widget.setPalette(palette);
    // Must be off beforehand, or the check after the call would prove nothing.
    QVERIFY(!widget.autoFillBackground());

    Util::setColorsToHighlight(&widget, role);

    const QPalette result = widget.palette();
    for (QPalette::ColorGroup group : groups) {
        QCOMPARE(result.brush(group, role).style(), Qt::SolidPattern);
        QCOMPARE(result.color(group, role), QColor("#123456"));
        QCOMPARE(result.color(group, textRole), QColor("#fedcba"));
        QCOMPARE(result.color(group, untouchedTextRole), QColor(Qt::black));
    }
    QVERIFY(widget.autoFillBackground());

    // No widget, nothing to do.
    Util::setColorsToHighlight(nullptr, role);
}

void TestUtil::dataFolders()
{
    const QString data = dataFolder();
    // removeRecursively also succeeds when the folder is missing, so a first run passes.
    QVERIFY(QDir(data).removeRecursively());

    // Named by the organisation and application, and not made by asking.
    QCOMPARE(Util::applicationUserDataPath(), data);
    QVERIFY(!QDir(data).exists());
    QCOMPARE(Util::templatePath(), data);
    QVERIFY(!QDir(data).exists());

    // The log folder is made, with the data folder above it.
    QCOMPARE(Util::logFolderPath(), data + "/log");
    QVERIFY(QFileInfo(data + "/log").isDir());
    QCOMPARE(Util::logFolderPath(), data + "/log");

    // The data folder exists by now, yet the result is unchanged: only an existing "templates"
    // folder switches it.
    QCOMPARE(Util::templatePath(), data);
    QVERIFY(QDir().mkpath(data + "/templates"));
    QCOMPARE(Util::templatePath(), data + "/templates");
}

void TestUtil::logFolderFallsBackToDataFolder()
{
    const QString data = dataFolder();
    QVERIFY(QDir(data).removeRecursively());
    QVERIFY(QDir().mkpath(data));
    // A plain file named "log" makes creating that folder fail. Its parent is made first because
    // opening a file doesn't create folders.
    QFile blocker(data + "/log");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    QCOMPARE(Util::logFolderPath(), data);
    // The fallback must leave the blocking file alone. It is removed afterwards so that the name
    // is free for a log folder again.
    QVERIFY(QFileInfo(data + "/log").isFile());
    QVERIFY(QFile::remove(data + "/log"));
}

void TestUtil::resourcesPath()
{
    QDir parent(QCoreApplication::applicationDirPath());
    QVERIFY(parent.cdUp());
    const QString resources = parent.absoluteFilePath("Resources");
    // An existing folder is only checked and never removed, since the test didn't make it. The
    // fallback to the parent can't be tested then.
    if (QFileInfo::exists(resources)) {
        QCOMPARE(Util::resourcesPath(), resources);
        return;
    }
    QCOMPARE(Util::resourcesPath(), parent.absolutePath());

    // Made for the moment only, beside the test executable's folder.
    QVERIFY(parent.mkdir("Resources"));
    // The result is stored and the folder removed before comparing, because a failed QCOMPARE
    // returns at once. A folder left behind would send the next run into the early return above.
    const QString found = Util::resourcesPath();
    QVERIFY(parent.rmdir("Resources"));
    QCOMPARE(found, resources);
}

ORVANTA_TEST_MAIN(TestUtil)
#include "tst_util.moc"
