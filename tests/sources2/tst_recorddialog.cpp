// The audio recording dialog: the render document it builds, its countdown
// and clock, stopping at each stage, and a real recording from ALSA's
// "null" input into a WAV file that ffprobe reads.
//
// The countdown and clock are driven by calling their timer slots, so the
// test does not depend on how fast the machine is; the real recording waits
// for the renderer's file.
//
// Setting ORVANTA_PANEL_SCREENSHOTS to a folder saves pictures of the
// dialog idle and counting down.

#include "testsupport.h"

#include "abstractjob.h"
#include "mainwindow.h"
#include "meltjob.h"
#include "recorddialog.h"
#include "scripteddialogservice.h"

#include <mltcontroller.h>

#include <Mlt.h>

#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>

namespace {

QLabel* mask(RecordDialog& dialog)
{
    return dialog.findChild<QLabel*>("maskLabel");
}

QString clock(RecordDialog& dialog)
{
    return dialog.findChild<QLabel*>("durationLabel")->text();
}

void tick(RecordDialog& dialog, const char* slot, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QMetaObject::invokeMethod(&dialog, slot);
}

void press(RecordDialog& dialog, const char* button)
{
    dialog.findChild<QPushButton*>(button)->click();
}

// Makes ALSA's null input the current entry: it reads silence on any
// machine.
void chooseNullInput(RecordDialog& dialog)
{
    auto combo = dialog.findChild<QComboBox*>("audioInputComboBox");
    combo->addItem(QStringLiteral("null"), QStringLiteral("null"));
    combo->setCurrentIndex(combo->count() - 1);
}

// The duration ffprobe reads from a file, or -1 when it cannot read it.
double probedDuration(const QString& path)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
                  {"-v", "error", "-show_entries", "format=duration", "-of",
                   "default=noprint_wrappers=1:nokey=1", path});
    if (!ffprobe.waitForFinished(30000) || ffprobe.exitCode() != 0)
        return -1;
    bool ok = false;
    const double seconds = QString::fromUtf8(ffprobe.readAllStandardOutput()).trimmed().toDouble(&ok);
    return ok ? seconds : -1;
}

void screenshot(QWidget& dialog, const QString& name)
{
    const QString folder = qEnvironmentVariable("ORVANTA_PANEL_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

} // namespace

class TestRecordDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        std::setlocale(LC_NUMERIC, "C");
        QVERIFY(m_dir.isValid());
        MainWindow::changeTheme(QStringLiteral("dark"));
        QVERIFY(Mlt::Controller::singleton());
    }

    void cleanupTestCase() { Mlt::Controller::destroy(); }

    void resource_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("resource");
        QTest::newRow("default") << "default" << "alsa:default";
        QTest::newRow("card") << "hw:1,0" << "alsa:hw:1,0";
        QTest::newRow("null") << "null" << "alsa:null";
    }

    void resource()
    {
        QFETCH(QString, device);
        QFETCH(QString, resource);
        QCOMPARE(RecordDialog::audioResource(device), resource);
    }

    void inputsStartWithDefault()
    {
        const auto inputs = RecordDialog::audioInputs();
        QVERIFY(!inputs.isEmpty());
        QCOMPARE(inputs.first().second, QStringLiteral("default"));
        for (const auto& input : inputs.mid(1))
            QVERIFY2(input.second.startsWith(QLatin1String("hw:")), qPrintable(input.second));
    }

    // One consumer right after the profile, writing the file, never in
    // real time, without what the preset must not decide.
    void documentHasOneConsumer()
    {
        Mlt::Profile profile("atsc_720p_24");
        Mlt::Producer tone(profile, "tone:");
        QVERIFY(tone.is_valid());
        const QString target = m_dir.filePath("take.wav");
        const QString xml = RecordDialog::recordingXml(&tone, target);
        QDomDocument document;
        QVERIFY(document.setContent(xml));
        const QDomElement root = document.documentElement();
        const QDomNodeList consumers = root.elementsByTagName("consumer");
        QCOMPARE(consumers.size(), 1);
        const QDomElement consumer = consumers.at(0).toElement();
        QCOMPARE(consumer.parentNode(), QDomNode(root));
        QCOMPARE(consumer.previousSiblingElement().tagName(), QStringLiteral("profile"));
        QCOMPARE(consumer.attribute("mlt_service"), QStringLiteral("avformat"));
        QCOMPARE(consumer.attribute("target"), target);
        QCOMPARE(consumer.attribute("real_time"), QStringLiteral("-1"));
        QCOMPARE(consumer.attribute("f"), QStringLiteral("wav"));
        QVERIFY(!consumer.hasAttribute("fastfirstpass"));
        QVERIFY(xml.contains(QLatin1String("tone")));
    }

    // Without a capture producer the engine would write whatever the
    // player shows, and that would be "recorded".
    void noDocumentWithoutCapture()
    {
        Mlt::Controller::singleton()->setProducer(
            new Mlt::Producer(Mlt::Controller::singleton()->profile(), "color:red"));
        Mlt::Producer invalid;
        QVERIFY(RecordDialog::recordingXml(nullptr, m_dir.filePath("a.wav")).isEmpty());
        QVERIFY(RecordDialog::recordingXml(&invalid, m_dir.filePath("a.wav")).isEmpty());
    }

    // The input is read at 24 frames a second, and the document says so:
    // the input's times are written against the profile it was opened
    // with, which lives as long as the input (a profile freed under it gave
    // the time writer garbage, and the process died of a buffer overflow).
    void documentTimesUseTheInputsRate()
    {
        ScriptedDialogService dialogs;
        RecordDialog dialog;
        chooseNullInput(dialog);
        dialogs.answerNextFileDialog({m_dir.filePath("clock.wav")});
        press(dialog, "startRecordButton");
        auto* job = qobject_cast<MeltJob*>(dialog.job());
        QVERIFY(job);
        QFile file(job->xmlPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDomDocument document;
        QVERIFY(document.setContent(&file));
        const QDomElement producer =
            document.documentElement().firstChildElement(QStringLiteral("producer"));
        QVERIFY(!producer.isNull());
        int length = 0;
        for (QDomElement property = producer.firstChildElement(QStringLiteral("property"));
             !property.isNull(); property = property.nextSiblingElement(QStringLiteral("property"))) {
            if (property.attribute(QStringLiteral("name")) == QLatin1String("length"))
                length = property.text().toInt();
        }
        QVERIFY(length > 0);
        // "hours:minutes:seconds.milliseconds"
        const QStringList parts = producer.attribute(QStringLiteral("out")).split(QLatin1Char(':'));
        QCOMPARE(parts.size(), 3);
        const double out = parts.at(0).toDouble() * 3600 + parts.at(1).toDouble() * 60 + parts.at(2).toDouble();
        QVERIFY2(qAbs(out - (length - 1) / 24.0) < 0.05,
                 qPrintable(producer.attribute(QStringLiteral("out"))));
        press(dialog, "stopRecordButton");
    }

    void countdownThenRecording()
    {
        ScriptedDialogService dialogs;
        RecordDialog dialog;
        screenshot(dialog, QStringLiteral("recorddialog-idle"));
        chooseNullInput(dialog);
        QVERIFY(mask(dialog)->isHidden());
        QCOMPARE(clock(dialog), QStringLiteral("00:00:00:000"));
        const QString target = m_dir.filePath("countdown.wav");
        dialogs.answerNextFileDialog({target});
        press(dialog, "startRecordButton");
        QCOMPARE(dialogs.fileDialogCaptions(), QStringList {"Save File"});
        QVERIFY(!mask(dialog)->isHidden());
        QCOMPARE(mask(dialog)->text(), QStringLiteral("3"));
        screenshot(dialog, QStringLiteral("recorddialog-countdown"));
        QVERIFY(dialog.job());
        QVERIFY(!dialog.job()->isRunning());

        QStringList shown;
        for (int i = 0; i < 3; ++i) {
            tick(dialog, "countdown_callback");
            shown << mask(dialog)->text();
            QVERIFY(!dialog.job()->isRunning());
        }
        QCOMPARE(shown, QStringList({"2", "1", "0"}));
        // The fourth tick starts the recording.
        tick(dialog, "countdown_callback");
        QVERIFY(mask(dialog)->isHidden());
        QVERIFY(dialog.job()->isRunning());
        QVERIFY(!dialog.findChild<QPushButton*>("startRecordButton")->isEnabled());
        QVERIFY(!dialog.findChild<QComboBox*>("audioInputComboBox")->isEnabled());

        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(target).size() > 4096, 30000);
        QSignalSpy recorded(&dialog, &RecordDialog::recorded);
        press(dialog, "stopRecordButton");
        QVERIFY(recorded.wait(30000));
        QVERIFY(!dialog.job());
        QVERIFY(dialog.findChild<QPushButton*>("startRecordButton")->isEnabled());
        QVERIFY(dialog.findChild<QComboBox*>("audioInputComboBox")->isEnabled());
    }

    void stopDuringCountdownCancels()
    {
        ScriptedDialogService dialogs;
        RecordDialog dialog;
        chooseNullInput(dialog);
        const QString target = m_dir.filePath("cancelled.wav");
        dialogs.answerNextFileDialog({target});
        press(dialog, "startRecordButton");
        tick(dialog, "countdown_callback");
        press(dialog, "stopRecordButton");
        QVERIFY(mask(dialog)->isHidden());
        QVERIFY(!dialog.job());
        // The countdown's end no longer starts anything.
        tick(dialog, "countdown_callback", 4);
        QVERIFY(!dialog.job());
        QVERIFY(dialog.findChild<QPushButton*>("startRecordButton")->isEnabled());
        QVERIFY(!QFile::exists(target));
    }

    void stopWhileIdleDoesNothing()
    {
        RecordDialog dialog;
        press(dialog, "stopRecordButton");
        QVERIFY(!dialog.job());
        QVERIFY(mask(dialog)->isHidden());
        QCOMPARE(clock(dialog), QStringLiteral("00:00:00:000"));
    }

    void cancelledFileDialogStartsNothing()
    {
        ScriptedDialogService dialogs;
        RecordDialog dialog;
        press(dialog, "startRecordButton");
        QCOMPARE(dialogs.fileDialogCaptions().size(), 1);
        QVERIFY(!dialog.job());
        QVERIFY(mask(dialog)->isHidden());
    }

    void startAgainReplacesPendingJob()
    {
        ScriptedDialogService dialogs;
        RecordDialog dialog;
        chooseNullInput(dialog);
        dialogs.answerNextFileDialog({m_dir.filePath("first.wav")});
        press(dialog, "startRecordButton");
        tick(dialog, "countdown_callback", 2);
        QCOMPARE(mask(dialog)->text(), QStringLiteral("1"));
        QPointer<AbstractJob> first = dialog.job();
        dialogs.answerNextFileDialog({m_dir.filePath("second.wav")});
        press(dialog, "startRecordButton");
        QCOMPARE(mask(dialog)->text(), QStringLiteral("3"));
        QVERIFY(dialog.job());
        QVERIFY(dialog.job() != first.data());
        QTRY_VERIFY(first.isNull());
    }

    void unopenableDeviceSaysSo()
    {
        ScriptedDialogService dialogs;
        RecordDialog dialog;
        auto combo = dialog.findChild<QComboBox*>("audioInputComboBox");
        combo->addItem(QStringLiteral("nothing"), QStringLiteral("no-such-device"));
        combo->setCurrentIndex(combo->count() - 1);
        dialogs.answerNextFileDialog({m_dir.filePath("never.wav")});
        press(dialog, "startRecordButton");
        QVERIFY(!dialog.job());
        QVERIFY(mask(dialog)->isHidden());
        QVERIFY(!dialog.findChild<QLabel*>("errorLabel")->isHidden());
    }

    // The clock counts its 10 ms ticks and shows the time before each.
    void clockTicks()
    {
        RecordDialog dialog;
        tick(dialog, "updateDuration_callback");
        QCOMPARE(clock(dialog), QStringLiteral("00:00:00:000"));
        tick(dialog, "updateDuration_callback", 100);
        QCOMPARE(clock(dialog), QStringLiteral("00:00:01:000"));
    }

    // Two seconds of the null input end up in a WAV file that ffprobe
    // reads.
    void recordsWavFile()
    {
        ScriptedDialogService dialogs;
        RecordDialog dialog;
        chooseNullInput(dialog);
        // Chosen without an extension: used as it is.
        const QString target = m_dir.filePath("take");
        dialogs.answerNextFileDialog({target});
        press(dialog, "startRecordButton");
        tick(dialog, "countdown_callback", 4);
        QVERIFY(dialog.job() && dialog.job()->isRunning());
        // 2 s of 16-bit stereo at 48 kHz and more.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(target).size() > 2 * 48000 * 4, 30000);
        QSignalSpy recorded(&dialog, &RecordDialog::recorded);
        press(dialog, "stopRecordButton");
        QVERIFY(recorded.wait(30000));
        QCOMPARE(recorded.at(0).at(0).toString(), target);
        QCOMPARE(dialog.recordedFile(), target);
        QVERIFY(probedDuration(target) >= 2.0);
    }

    // Closing the dialog while it records ends the recording and keeps
    // the file.
    void closingEndsRecording()
    {
        ScriptedDialogService dialogs;
        const QString target = m_dir.filePath("closed.wav");
        {
            RecordDialog dialog;
            chooseNullInput(dialog);
            dialogs.answerNextFileDialog({target});
            press(dialog, "startRecordButton");
            tick(dialog, "countdown_callback", 4);
            QVERIFY(dialog.job() && dialog.job()->isRunning());
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(target).size() > 48000 * 4, 30000);
        }
        QVERIFY(probedDuration(target) > 0);
    }
};

ORVANTA_TEST_MAIN(TestRecordDialog)
#include "tst_recorddialog.moc"
