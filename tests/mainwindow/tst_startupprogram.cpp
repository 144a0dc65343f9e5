// What the built program does at every start before its window shows, seen
// from outside over runs in one home: the list of files opened before is
// pruned of the files gone since, and the text filter's ready-made presets
// are copied into the user's presets, under Chinese names on a Chinese
// system.
#include "programhome.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest/QtTest>

namespace {

// The paths the bookmark list of the home holds, in its order.
QStringList bookmarkedPaths(const ProgramHome& home)
{
    QStringList paths;
    QFile file(home.path() + QStringLiteral("/.local/share/quorlane/bookmarks.plist"));
    if (!file.open(QIODevice::ReadOnly))
        return paths;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("key"))
            paths << reader.readElementText();
    }
    return paths;
}

QString picture(const QString& folder, const QString& name, Qt::GlobalColor colour)
{
    QImage image(64, 36, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = QDir(folder).filePath(name);
    return image.save(path) ? path : QString();
}

// The names of the text filter's presets in the home's data folder.
QStringList textPresets(const ProgramHome& home)
{
    return QDir(home.dataFolder() + QStringLiteral("/presets/dynamicText"))
        .entryList(QDir::Files, QDir::Name);
}

QMap<QString, QString> locale(const QString& name)
{
    return {{QStringLiteral("LC_ALL"), name}, {QStringLiteral("LANG"), name}};
}

} // namespace

class TestStartupProgram : public QObject
{
    Q_OBJECT

private slots:
    // A file opened in one run is in the list; once deleted, the next
    // start drops it, and the file opened then takes its place.
    void goneFilesLeaveTheBookmarks()
    {
        ProgramHome home;
        QTemporaryDir media;
        const QString first = picture(media.path(), QStringLiteral("first.png"), Qt::red);
        const QString second = picture(media.path(), QStringLiteral("second.png"), Qt::blue);
        QVERIFY(!first.isEmpty() && !second.isEmpty());

        QJsonObject shown = home.run({first});
        QVERIFY2(!shown.isEmpty(), qPrintable(home.failure()));
        QCOMPARE(shown.value("resource").toString(), first);
        QCOMPARE(bookmarkedPaths(home), QStringList {first});

        QVERIFY(QFile::remove(first));
        shown = home.run({second});
        QVERIFY2(!shown.isEmpty(), qPrintable(home.failure()));
        QCOMPARE(shown.value("resource").toString(), second);
        QCOMPARE(bookmarkedPaths(home), QStringList {second});
    }

    // The presets the build lays into the application tree reach the
    // user's presets at start: under their Chinese names on a Chinese
    // system, under their own elsewhere, each run replacing the other's.
    void textPresetsAreCopiedAtStart()
    {
        ProgramHome home;
        const QStringList chinese = {QString::fromUtf8("右上"), QString::fromUtf8("右下"),
                                     QString::fromUtf8("左上"), QString::fromUtf8("左下"),
                                     QString::fromUtf8("底部字幕")};
        const QStringList english = {QStringLiteral("Bottom Left"), QStringLiteral("Bottom Right"),
                                     QStringLiteral("Lower Third"), QStringLiteral("Top Left"),
                                     QStringLiteral("Top Right")};

        QJsonObject shown = home.run({}, locale(QStringLiteral("zh_CN.UTF-8")));
        QVERIFY2(!shown.isEmpty(), qPrintable(home.failure()));
        QStringList copied = textPresets(home);
        std::sort(copied.begin(), copied.end());
        QStringList expected = chinese;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(copied, expected);

        shown = home.run({}, locale(QStringLiteral("en_US.UTF-8")));
        QVERIFY2(!shown.isEmpty(), qPrintable(home.failure()));
        QCOMPARE(textPresets(home), english);
        QFile lowerThird(home.dataFolder() + QStringLiteral("/presets/dynamicText/Lower Third"));
        QVERIFY(lowerThird.open(QIODevice::ReadOnly));
        QVERIFY(lowerThird.readAll().contains("geometry="));
    }
};

ORVANTA_TEST_MAIN(TestStartupProgram)

#include "tst_startupprogram.moc"
