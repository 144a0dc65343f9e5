#include "autosavefile.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtTest/QtTest>

// The autosave copy of one project: its name, its life on disk, and the
// lookup of a copy a crash left behind.
namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace

class TestAutoSaveFile : public QObject
{
    Q_OBJECT

private slots:
    void init() { QDir(AutoSaveFile::path()).removeRecursively(); }

    void folder()
    {
        QCOMPARE(AutoSaveFile::path(),
                 QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                     + "/autosave");
        QVERIFY(AutoSaveFile::path().startsWith(OrvantaTest::homePath()));
    }

    void hashName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("digest");
        // Digests made by md5sum over the UTF-8 bytes.
        QTest::newRow("ascii") << "abc" << "900150983cd24fb0d6963f7d28e17f72";
        QTest::newRow("utf-8 path") << QString::fromUtf8("/tmp/ünïcode project.ovp")
                                    << "bf6aa05fd301bacf92f3c687f075ceca";
    }

    void hashName()
    {
        QFETCH(QString, name);
        QFETCH(QString, digest);
        QCOMPARE(AutoSaveFile::hashName(name), digest);
    }

    // Made at the first open, written in one piece, gone with its object.
    void lifeOfACopy()
    {
        const QString project = "/projects/one.ovp";
        const QString copy = AutoSaveFile::path() + "/" + AutoSaveFile::hashName(project) + ".ovp";
        {
            AutoSaveFile file(project);
            QCOMPARE(file.managedFileName(), project);
            QVERIFY(file.fileName().isEmpty());
            QVERIFY(!file.saveDocument("<mlt/>"));
            QVERIFY(!QFile::exists(copy));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QCOMPARE(file.fileName(), copy);
            QVERIFY(file.saveDocument("<mlt>first</mlt>"));
            QVERIFY(file.saveDocument("<mlt>second</mlt>"));
            QCOMPARE(readAll(copy), QByteArray("<mlt>second</mlt>"));

            // The copy is found again by the project's path only.
            QScopedPointer<AutoSaveFile> found(AutoSaveFile::getFile(project));
            QVERIFY(found);
            QCOMPARE(found->fileName(), copy);
            QCOMPARE(found->managedFileName(), project);
            QVERIFY(!AutoSaveFile::getFile("/projects/two.ovp"));
            // Opening what was found opens that same copy.
            QVERIFY(found->open(QIODevice::ReadOnly));
            QCOMPARE(found->readAll(), QByteArray("<mlt>second</mlt>"));
            found->close();
            found->setFileName(QString()); // keep the copy for the window's object
        }
        QVERIFY(!QFile::exists(copy));
    }

    // Re-pointing removes the old copy; the next open makes the new one.
    void changeManagedFile()
    {
        AutoSaveFile file("/projects/old.ovp");
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.saveDocument("<mlt/>"));
        const QString old = file.fileName();
        file.changeManagedFile("/projects/new.ovp");
        QVERIFY(!QFile::exists(old));
        QCOMPARE(file.managedFileName(), QString("/projects/new.ovp"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QCOMPARE(QFileInfo(file.fileName()).fileName(),
                 AutoSaveFile::hashName("/projects/new.ovp") + ".ovp");
        // The same project again: the copy goes and comes back by the same
        // name, as after a save.
        const QString current = file.fileName();
        QVERIFY(file.saveDocument("<mlt/>"));
        file.changeManagedFile(file.managedFileName());
        QVERIFY(!QFile::exists(current));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QCOMPARE(file.fileName(), current);
    }

    // A copy that was made but never written is nothing to recover.
    void emptyCopyIsNoCopy()
    {
        const QString project = "/projects/empty.ovp";
        QVERIFY(QDir().mkpath(AutoSaveFile::path()));
        const QString copy = AutoSaveFile::path() + "/" + AutoSaveFile::hashName(project) + ".ovp";
        QVERIFY(writeAll(copy, QByteArray()));
        QVERIFY(!AutoSaveFile::getFile(project));
        QVERIFY(!QFile::exists(copy));
    }

    // No folder, no copy; the next try works once the folder can be made.
    void folderCannotBeMade()
    {
        const QString folder = AutoSaveFile::path();
        QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
        QVERIFY(writeAll(folder, "a file where the folder goes"));
        AutoSaveFile file("/projects/blocked.ovp");
        QVERIFY(!file.open(QIODevice::ReadWrite));
        QVERIFY(QFile::remove(folder));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(QFile::exists(file.fileName()));
    }
};

ORVANTA_TEST_CORE_MAIN(TestAutoSaveFile)

#include "tst_autosavefile.moc"
