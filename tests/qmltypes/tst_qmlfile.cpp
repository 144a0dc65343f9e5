#include "ovlanvoe.h"
#include "qmlfile.h"
#include "testsupport.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest/QtTest>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

} // namespace

// The file handle of the filter panels: what it keeps of a url, and
// copying onto its file without ever losing the old one.
class TestQmlFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        OvLanvoe::registerCommonTypes();
    }

    void names_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("localName");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("file url") << QUrl::fromLocalFile("/tmp/a.png") << "/tmp/a.png"
                                  << "a.png"
                                  << "/tmp"
                                  << "png";
        QTest::newRow("authority and query dropped")
            << QUrl("file://user:secret@host:8080/tmp/a%20b/c.tar.gz?x=1") << "/tmp/a b/c.tar.gz"
            << "c.tar.gz"
            << "/tmp/a b"
            << "gz";
        QTest::newRow("other scheme")
            << QUrl("http://example.com/media/clip.mp4") << "/media/clip.mp4"
            << "clip.mp4"
            << "/media"
            << "mp4";
        QTest::newRow("fragment kept") << QUrl("file:///tmp/a.txt#x") << "/tmp/a.txt#x"
                                       << "a.txt#x"
                                       << "/tmp"
                                       << "txt#x";
        QTest::newRow("no dot") << QUrl::fromLocalFile("/tmp/README") << "/tmp/README"
                                << "README"
                                << "/tmp"
                                << "";
        QTest::newRow("dot folder") << QUrl::fromLocalFile("/tmp/a.d/README") << "/tmp/a.d/README"
                                    << "README"
                                    << "/tmp/a.d"
                                    << "";
    }

    void names()
    {
        QFETCH(QUrl, url);
        QFETCH(QString, localName);
        QFETCH(QString, fileName);
        QFETCH(QString, path);
        QFETCH(QString, suffix);
        QmlFile file;
        file.setUrl(url);
        QCOMPARE(file.getUrl().toString(), localName);
        QCOMPARE(file.getFileName(), fileName);
        QCOMPARE(file.getPath(), path);
        QCOMPARE(file.suffix(), suffix);
    }

    void sameFileChangesNothing_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::newRow("same url") << QUrl("file:///tmp/a.png");
        QTest::newRow("scheme") << QUrl("http:///tmp/a.png");
        QTest::newRow("host") << QUrl("file://elsewhere/tmp/a.png");
        QTest::newRow("query") << QUrl("file:///tmp/a.png?size=2");
        QTest::newRow("bare path") << QUrl("/tmp/a.png");
    }

    void sameFileChangesNothing()
    {
        QFETCH(QUrl, url);
        QmlFile file;
        QSignalSpy changed(&file, &QmlFile::urlChanged);
        file.setUrl(QUrl("file:///tmp/a.png"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toUrl(), QUrl("/tmp/a.png"));
        file.setUrl(url);
        QCOMPARE(changed.count(), 1);
        file.setUrl(QUrl("file:///tmp/a.png#x"));
        QCOMPARE(changed.count(), 2);
    }

    void exists_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        QTest::newRow("file") << "present.txt" << true;
        QTest::newRow("folder") << "folder" << true;
        QTest::newRow("missing") << "missing.txt" << false;
        QTest::newRow("empty url") << "" << false;
    }

    void exists()
    {
        QFETCH(QString, name);
        QFETCH(bool, exists);
        QVERIFY(write(path("present.txt"), "x"));
        QVERIFY(QDir(m_dir.path()).mkpath("folder"));
        QmlFile file;
        if (!name.isEmpty())
            file.setUrl(QUrl::fromLocalFile(path(name)));
        QCOMPARE(file.exists(), exists);
    }

    void copy_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("destination");
        // Empty: the destination does not exist before the copy.
        QTest::addColumn<QByteArray>("before");
        // Empty: the copy holds the source's bytes.
        QTest::addColumn<QByteArray>("after");
        const QByteArray old("the old file, which must survive a failed copy");
        QTest::newRow("new file") << "big.bin"
                                  << "new.bin" << QByteArray() << QByteArray();
        QTest::newRow("longer file replaced") << "small.bin"
                                              << "old.bin" << old << QByteArray();
        QTest::newRow("missing source") << "missing.bin"
                                        << "old.bin" << old << old;
        QTest::newRow("folder as source") << "folder"
                                          << "old.bin" << old << old;
        QTest::newRow("onto itself") << "same.bin"
                                     << "same.bin" << old << old;
        QTest::newRow("onto itself by another name") << "folder/../same.bin"
                                                     << "same.bin" << old << old;
    }

    void copy()
    {
        QFETCH(QString, source);
        QFETCH(QString, destination);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Several read chunks and a short last one.
        QVERIFY(
            !OrvantaTest::Media::patternFile(dir.path(), "big.bin", 3 * 64 * 1024 + 123).isEmpty());
        QVERIFY(!OrvantaTest::Media::patternFile(dir.path(), "small.bin", 10, 7).isEmpty());
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        const QString to = QDir(dir.path()).filePath(destination);
        const QString from = QDir(dir.path()).filePath(source);
        if (!before.isEmpty())
            QVERIFY(write(to, before));
        const QByteArray expected = after.isEmpty() ? contents(from) : after;

        QmlFile file;
        file.setUrl(QUrl::fromLocalFile(to));
        file.copyFromFile(from);
        QCOMPARE(contents(to), expected);
        // Nothing is left beside it.
        QStringList entries = QDir(dir.path()).entryList(QDir::Files);
        entries.sort();
        QStringList expectedEntries{"big.bin", "small.bin"};
        if (!expectedEntries.contains(destination))
            expectedEntries << destination;
        expectedEntries.sort();
        QCOMPARE(entries, expectedEntries);
    }

    // A destination that cannot be written leaves nothing behind.
    void unwritableDestination()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString source = OrvantaTest::Media::patternFile(dir.path(), "a.bin", 100);
        QVERIFY(!source.isEmpty());
        QmlFile file;
        file.setUrl(QUrl::fromLocalFile(QDir(dir.path()).filePath("no-such-folder/b.bin")));
        file.copyFromFile(source);
        QVERIFY(!file.exists());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"a.bin"});
    }

    // What a panel's document writes.
    void fromQml()
    {
        const QString source = OrvantaTest::Media::patternFile(m_dir.path(), "preset.txt", 500);
        QVERIFY(!source.isEmpty());
        const QString target = path("copy.txt");
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(QString("import QtQuick 2.12\nimport com.orvanta.qml 1.0\n"
                                  "Item { property bool existed; property string suffix\n"
                                  "  File { id: file; url: '%1' }\n"
                                  "  Component.onCompleted: { existed = file.exists();\n"
                                  "    file.copyFromFile('%2'); suffix = file.suffix() } }\n")
                              .arg(QUrl::fromLocalFile(target).toString(), source)
                              .toUtf8(),
                          QUrl());
        QScopedPointer<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("existed").toBool(), false);
        QCOMPARE(object->property("suffix").toString(), QString("txt"));
        QCOMPARE(contents(target), contents(source));
    }

private:
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    QTemporaryDir m_dir;
};

ORVANTA_TEST_MAIN(TestQmlFile)

#include "tst_qmlfile.moc"
