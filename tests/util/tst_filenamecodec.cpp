#include "filenamecodec.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDecoder>
#include <QtTest/QtTest>

#include <fcntl.h>
#include <unistd.h>

// File names are bytes: whatever bytes a name holds come back from the
// text the program keeps of it, and text that is UTF-8 reads as with Qt's
// own codec.
class TestFileNameCodec : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FileNameCodec::install()); }

    void bytesRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("ascii") << QByteArray("/home/ann/clip 1.mp4") << true;
        QTest::newRow("accents and CJK") << QByteArray("caf\xc3\xa9 \xe6\x98\xa0\xe7\x94\xbb.ovp") << true;
        QTest::newRow("four-byte character") << QByteArray("\xf0\x9f\x8e\xac.mp4") << true;
        QTest::newRow("latin-1 name") << QByteArray("caf\xe9 project.ovp") << false;
        QTest::newRow("cut sequence at the end") << QByteArray("name\xe6\x98") << false;
        QTest::newRow("cut sequence before ascii") << QByteArray("a\xe6\x98z") << false;
        QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf b") << false;
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80x") << false;
        QTest::newRow("beyond unicode") << QByteArray("\xf4\x90\x80\x80") << false;
        QTest::newRow("lone continuation bytes") << QByteArray("\x80\xbf\xff\xfe") << false;
    }

    void bytesRoundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        const QString name = QFile::decodeName(bytes);
        QCOMPARE(QFile::encodeName(name), bytes);
        if (utf8)
            QCOMPARE(name, QString::fromUtf8(bytes));
        else
            QVERIFY(!name.contains(QChar::ReplacementCharacter));

        // A stream fed one byte at a time reads the same text.
        QTextDecoder decoder(QTextCodec::codecForLocale());
        QString streamed;
        for (char byte : bytes)
            streamed += decoder.toUnicode(&byte, 1);
        if (!utf8 && bytes.endsWith("\xe6\x98"))
            QCOMPARE(streamed, name.left(name.size() - 2)); // still waiting for the rest
        else
            QCOMPARE(streamed, name);
    }

    // Text that is no file name: the byte order mark of a UTF-8 stream is
    // dropped, and a character that is no text is written as "?".
    void streamsAndStrayText()
    {
        QTextDecoder decoder(QTextCodec::codecForLocale());
        QCOMPARE(decoder.toUnicode(QByteArray("\xef\xbb\xbfok")), QString("ok"));
        QCOMPARE(QString(QChar(0xD800)).toLocal8Bit(), QByteArray("?"));
        QCOMPARE(QString(QChar(0xDC41)).toLocal8Bit(), QByteArray("?"));
    }

    // A file whose name is no UTF-8 is listed, found and opened by the name
    // the program holds.
    void fileWithNameOutsideUtf8()
    {
        QTemporaryDir dir;
        const QByteArray native = QFile::encodeName(dir.path()) + "/caf\xe9.ovp";
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "<mlt/>", 6), ssize_t(6));
        ::close(fd);

        const QStringList listed = QDir(dir.path()).entryList(QDir::Files);
        QCOMPARE(listed.size(), 1);
        QFile file(dir.filePath(listed.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("<mlt/>"));
        QCOMPARE(QFile::encodeName(file.fileName()), native);
    }
};

ORVANTA_TEST_CORE_MAIN(TestFileNameCodec)

#include "tst_filenamecodec.moc"
