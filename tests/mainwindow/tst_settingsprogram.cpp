// The Settings menu's choices in the built program, over the restart each
// one needs: a stock video mode and an export in it, a video mode of the
// user's own, and the language there and back.

#include "programhome.h"
#include "testsupport.h"
#include "windowfixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest/QtTest>

namespace {

QStringList texts(const QJsonValue& array)
{
    QStringList list;
    for (const QJsonValue& value : array.toArray())
        list << value.toString();
    return list;
}

// The frame rate and size of the first video stream, as ffprobe gives them.
QString probe(const QString& path)
{
    QProcess ffprobe;
    ffprobe.start("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                              "stream=width,height,r_frame_rate", "-of", "csv=p=0", path});
    if (!ffprobe.waitForFinished(30000))
        return QString();
    return QString::fromLatin1(ffprobe.readAllStandardOutput()).trimmed();
}

} // namespace

class TestSettingsProgram : public QObject
{
    Q_OBJECT

private slots:
    // Settings > Video Mode, "HD 1080p 30 fps", Yes: the program restarts
    // in that mode, shows it checked, and exports at 30 frames a second.
    void stockVideoModeOverRestart()
    {
        ProgramHome home;
        // The restarted run exports as well.
        home.setRunLimit(2 * ProgramHome::kRunLimit);
        QTemporaryDir media;
        const QString clip = WindowFixture::mp4Clip(media.path(), "clip.mp4", 2.0);
        QVERIFY(!clip.isEmpty());
        const QString exported = media.filePath("exported.mp4");
        const QJsonObject shown = home.runRestarting(
            {}, {{"ORVANTA_TEST_ACTIONS", "trigger:actionVideoMode"},
                 {"ORVANTA_TEST_DIALOGS", "VideoModeSettingsDialog:videoModeComboBox=HD 1080p 30 fps"},
                 {"ORVANTA_TEST_ANSWERS", "Yes"},
                 {"ORVANTA_TEST_ACTIONS_AFTER_RESTART",
                  QStringLiteral("append:%1;trigger:actionEncode;click:encodeButton").arg(clip)},
                 {"ORVANTA_TEST_FILES_AFTER_RESTART", exported},
                 // The appended clip is not to be saved when the run ends.
                 {"ORVANTA_TEST_ANSWERS_AFTER_RESTART", "Discard"}});
        QVERIFY2(!shown.isEmpty(), qPrintable(home.failure()));
        QCOMPARE(shown.value("videoMode").toString(), QString("HD 1080p 30 fps"));
        QCOMPARE(shown.value("profileWidth").toInt(), 1920);
        QCOMPARE(shown.value("profileHeight").toInt(), 1080);
        QCOMPARE(shown.value("frameRateNum").toInt(), 30);
        QCOMPARE(shown.value("frameRateDen").toInt(), 1);
        QCOMPARE(probe(exported), QString("1920,1080,30/1"));
    }

    // A mode made in the Video Mode dialog is written to the data folder,
    // offered in the menu after the restart and worked in.
    void customVideoModeOverRestart()
    {
        ProgramHome home;
        const QJsonObject shown = home.runRestarting(
            {}, {{"ORVANTA_TEST_ACTIONS", "trigger:actionVideoMode"},
                 {"ORVANTA_TEST_DIALOGS",
                  "VideoModeSettingsDialog:videoModeComboBox=Custom|"
                  "CustomProfileDialog:nameEdit=Wide PAL&widthSpinner=720&heightSpinner=576"
                  "&aspectNumSpinner=16&aspectDenSpinner=9&fpsSpinner=23.976"
                  "&scanModeCombo=Progressive&colorspaceCombo=ITU-R BT.601"},
                 {"ORVANTA_TEST_ANSWERS", "Yes"}});
        QVERIFY2(!shown.isEmpty(), qPrintable(home.failure()));
        QFile file(home.dataFolder() + "/profiles/Wide PAL");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()),
                 QString("width=720\nheight=576\nsample_aspect_num=1024\nsample_aspect_den=720\n"
                         "display_aspect_num=16\ndisplay_aspect_den=9\nprogressive=1\n"
                         "colorspace=601\nframe_rate_num=24000\nframe_rate_den=1001\n"));
        QCOMPARE(texts(shown.value("customModes")), (QStringList {"Add...", "Wide PAL"}));
        QCOMPARE(shown.value("videoMode").toString(), QString("Wide PAL"));
        QCOMPARE(shown.value("profileWidth").toInt(), 720);
        QCOMPARE(shown.value("frameRateNum").toInt(), 24000);
        QCOMPARE(shown.value("frameRateDen").toInt(), 1001);
    }

    // Chinese and back: two restarts, and the menus end in English.
    void languageThereAndBack()
    {
        ProgramHome home;
        const QStringList english {"&File", "&Edit", "Settings", "&Help"};
        const QJsonObject first = home.run({});
        QVERIFY2(!first.isEmpty(), qPrintable(home.failure()));
        QCOMPARE(texts(first.value("menus")), english);

        const QJsonObject chinese = home.runRestarting(
            {}, {{"ORVANTA_TEST_ACTIONS", "language:zh_CN"}, {"ORVANTA_TEST_ANSWERS", "Yes"}});
        QVERIFY2(!chinese.isEmpty(), qPrintable(home.failure()));
        QCOMPARE(chinese.value("language").toString(), QString("zh_CN"));
        QCOMPARE(texts(chinese.value("menus")),
                 QStringList({"文件(&F)", "编辑(&E)", "设置", "帮助(&H)"}));

        const QJsonObject back = home.runRestarting(
            {}, {{"ORVANTA_TEST_ACTIONS", "language:en"}, {"ORVANTA_TEST_ANSWERS", "Yes"}});
        QVERIFY2(!back.isEmpty(), qPrintable(home.failure()));
        QCOMPARE(back.value("language").toString(), QString("en"));
        QCOMPARE(texts(back.value("menus")), english);
    }
};

ORVANTA_TEST_MAIN(TestSettingsProgram)

#include "tst_settingsprogram.moc"
