#include "securitybookmark.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <qplatformdefs.h>
#include <QtTest>

namespace {

// The paths the list holds, read from the file itself.
QStringList storedPaths()
{
    QStringList keys;
    QFile file(SecurityBookmark::bookmarkDataPlist());
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    QXmlStreamReader reader(&file);
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("plist") || reader.name() == QLatin1String("dict"))
            continue;
        if (reader.name() == QLatin1String("key"))
            keys.append(reader.readElementText());
        else
            reader.skipCurrentElement();
    }
    return keys;
}

} // namespace

class TestSecurityBookmark : public QObject
{
    Q_OBJECT

private:
    QString makeFile(const QString& name)
    {
        const QString path = m_dir->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write("x");
        return path;
    }

    QScopedPointer<QTemporaryDir> m_dir;

private slots:
    void init()
    {
        m_dir.reset(new QTemporaryDir);
        QFile::remove(SecurityBookmark::bookmarkDataPlist());
    }

    void listLocation()
    {
        const QString expected =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/quorlane/bookmarks.plist");
        QCOMPARE(SecurityBookmark::bookmarkDataPlist(), expected);
        // Asking for the path leaves a readable, empty list.
        QVERIFY(QFile::exists(expected));
        QCOMPARE(storedPaths(), QStringList());
    }

    // The list survives from one start to the next: each call reads and
    // writes the file whole.
    void roundTrip()
    {
        const QString a = makeFile(QStringLiteral("a.mov"));
        const QString b = makeFile(QString::fromUtf8("caf\u00e9 & <b>.mov"));
        QCOMPARE(create_security_bookmark(a.toUtf8().constData()), 0);
        QCOMPARE(create_security_bookmark(b.toUtf8().constData()), 0);
        // The same file again leaves one entry.
        QCOMPARE(create_security_bookmark(a.toUtf8().constData()), 0);

        QStringList stored = storedPaths();
        stored.sort();
        QStringList expected = {a, b};
        expected.sort();
        QCOMPARE(stored, expected);
        QVERIFY(has_access_permission(a.toUtf8().constData()));
        QVERIFY(has_access_permission(b.toUtf8().constData()));

        QCOMPARE(resolve_security_bookmark(), 0);
        stored = storedPaths();
        stored.sort();
        QCOMPARE(stored, expected);
    }

    void pathsCompareExactly()
    {
        const QString a = makeFile(QStringLiteral("a.mov"));
        QCOMPARE(SecurityBookmark::createBookmark(a), 0);
        QVERIFY(SecurityBookmark::hasAccessPermission(a));
        const QString other = m_dir->path() + QStringLiteral("/./a.mov");
        QVERIFY(QFileInfo(other).exists());
        QVERIFY(!SecurityBookmark::hasAccessPermission(other));
        QVERIFY(!has_access_permission(nullptr));
    }

    // Only a file that exists gets a bookmark.
    void noBookmarkForMissingFile()
    {
        QCOMPARE(SecurityBookmark::createBookmark(m_dir->filePath(QStringLiteral("none.mov"))), 1);
        QCOMPARE(SecurityBookmark::createBookmark(QString()), 1);
        QCOMPARE(storedPaths(), QStringList());
    }

    // A file deleted between runs loses its entry at the next start.
    void deletedFileDroppedAtResolve()
    {
        const QString a = makeFile(QStringLiteral("a.mov"));
        const QString b = makeFile(QStringLiteral("b.mov"));
        QCOMPARE(SecurityBookmark::createBookmark(a), 0);
        QCOMPARE(SecurityBookmark::createBookmark(b), 0);
        QVERIFY(QFile::remove(a));
        QCOMPARE(SecurityBookmark::resolveBookmarks(), 0);
        QCOMPARE(storedPaths(), QStringList{b});
        QVERIFY(!SecurityBookmark::hasAccessPermission(a));
        QVERIFY(SecurityBookmark::hasAccessPermission(b));
    }

    // The list is written, and synced, only when it changes: every open and
    // append of a file asks for its bookmark again, and a start resolves
    // the list.
    void listWrittenOnlyWhenChanged_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("written");
        QTest::newRow("the same file again") << "same" << false;
        QTest::newRow("another file") << "other" << true;
        QTest::newRow("a start with every file there") << "resolve" << false;
        QTest::newRow("a start with a file gone") << "resolve gone" << true;
    }

    void listWrittenOnlyWhenChanged()
    {
        QFETCH(QString, step);
        QFETCH(bool, written);
        const QString a = makeFile(QStringLiteral("a.mov"));
        const QString b = makeFile(QStringLiteral("b.mov"));
        QCOMPARE(SecurityBookmark::createBookmark(a), 0);
        QCOMPARE(SecurityBookmark::createBookmark(b), 0);
        // A write replaces the file by a new one (written beside it, then
        // renamed over it): a new inode.
        auto inode = [] {
            QT_STATBUF status;
            return QT_STAT(QFile::encodeName(SecurityBookmark::bookmarkDataPlist()).constData(),
                           &status) == 0 ? qint64(status.st_ino) : qint64(-1);
        };
        const qint64 before = inode();
        QVERIFY(before >= 0);
        if (step == QLatin1String("same")) {
            QCOMPARE(SecurityBookmark::createBookmark(a), 0);
        } else if (step == QLatin1String("other")) {
            QCOMPARE(SecurityBookmark::createBookmark(makeFile(QStringLiteral("c.mov"))), 0);
        } else {
            if (step == QLatin1String("resolve gone"))
                QVERIFY(QFile::remove(b));
            QCOMPARE(SecurityBookmark::resolveBookmarks(), 0);
        }
        QCOMPARE(inode() != before, written);
        QVERIFY(SecurityBookmark::hasAccessPermission(a));
        QCOMPARE(storedPaths().contains(b), step != QLatin1String("resolve gone"));
    }

    // A list that cannot be read is replaced by an empty one, which then
    // takes new bookmarks.
    void unreadableListReplaced()
    {
        const QString list = SecurityBookmark::bookmarkDataPlist();
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("this is no property list");
        file.close();
        QCOMPARE(SecurityBookmark::bookmarkDataPlist(), list);
        QCOMPARE(storedPaths(), QStringList());
        const QString a = makeFile(QStringLiteral("a.mov"));
        QCOMPARE(SecurityBookmark::createBookmark(a), 0);
        QCOMPARE(storedPaths(), QStringList{a});
    }
};

ORVANTA_TEST_CORE_MAIN(TestSecurityBookmark)
#include "tst_securitybookmark.moc"
