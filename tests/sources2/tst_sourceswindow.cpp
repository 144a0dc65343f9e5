// The sources of other kinds in the program's window: the toolbar's
// microphone records ALSA's null input into a WAV file that lands in the
// player, and "Open Other..." opens what its dialog's form builds.

#include "testsupport.h"
#include "windowfixture.h"

#include "abstractjob.h"
#include "capturedevices.h"
#include "mainwindow.h"
#include "player.h"
#include "recorddialog.h"
#include "scripteddialogservice.h"

#include <mltcontroller.h>

#include <Mlt.h>

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Gives an empty string when the engine holds no producer, so that a comparison fails instead of a
// null pointer being followed.
QString engineResource()
{
    Mlt::Producer* producer = Mlt::Controller::singleton()->producer();
    return producer ? QString::fromUtf8(producer->get("resource")) : QString();
}

// Has ffprobe print the bare duration in seconds. A run that cannot start, takes over 30 seconds
// or exits with an error gives -1, and output that is not a number gives 0, so either fails a test
// for a minimum length.
double probedDuration(const QString& path)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
                  {"-v", "error", "-show_entries", "format=duration", "-of",
                   "default=noprint_wrappers=1:nokey=1", path});
    if (!ffprobe.waitForFinished(30000) || ffprobe.exitCode() != 0)
        return -1;
    return QString::fromUtf8(ffprobe.readAllStandardOutput()).trimmed().toDouble();
}

} // namespace

// The tests share one window, made before the first and destroyed after the last, so the second
// starts with the first one's recording still in the player.
class TestSourcesWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowFixture> m_fixture;

    MainWindow& window() { return m_fixture->window(); }

    // Tool buttons are told apart by their tooltip; null when none matches, which the test checks
    // before it clicks.
    QToolButton* recordButton()
    {
        for (QToolButton* button : window().toolButtons()) {
            if (button->toolTip() == QLatin1String("Record Audio"))
                return button;
        }
        return nullptr;
    }

private slots:
    void initTestCase() { m_fixture.reset(new WindowFixture); }

    void cleanupTestCase() { m_fixture.reset(); }

    void microphoneRecordsIntoPlayer()
    {
        const QString target = QDir(m_fixture->folder()).filePath("voice.wav");
        ScriptedDialogService& dialogs = m_fixture->dialogs();
        // A failed check inside the answer leaves only that lambda, not the test. This flag is set
        // after the last check there, so the test can tell that the answer ran through.
        bool recorded = false;
        dialogs.answerNextDialog([&](QDialog& dialog) {
            auto record = qobject_cast<RecordDialog*>(&dialog);
            QVERIFY(record);
            auto combo = record->findChild<QComboBox*>("audioInputComboBox");
            // The entry is appended whatever devices the machine lists, which makes its index
            // count() - 1.
            combo->addItem(QStringLiteral("null"), QStringLiteral("null"));
            combo->setCurrentIndex(combo->count() - 1);
            // The file dialog's answer has to be waiting before the click that leads to it.
            dialogs.answerNextFileDialog({target});
            record->findChild<QPushButton*>("startRecordButton")->click();
            // The countdown runs on its own timer: 3, 2, 1, 0, then the
            // recording.
            QTRY_VERIFY_WITH_TIMEOUT(record->job() && record->job()->isRunning(), 15000);
            // More than two seconds of 16-bit stereo at 48 kHz.
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(target).size() > 2 * 48000 * 4, 30000);
            QSignalSpy finished(record, &RecordDialog::recorded);
            record->findChild<QPushButton*>("stopRecordButton")->click();
            // Waits in the event loop for the dialog to report the finished file, so its length is
            // probed only after that.
            QVERIFY(finished.wait(30000));
            recorded = true;
            record->reject();
        });
        QVERIFY(recordButton());
        // Connected before the click, so that an opening during the dialog is counted too; a
        // second opening would fail the count of 1 below.
        QSignalSpy opened(&window(), &MainWindow::producerOpened);
        recordButton()->click();
        QVERIFY(recorded);
        // The size waited for, 2 * 48000 * 4 = 384000 bytes, is two seconds of sound, hence this
        // limit.
        QVERIFY(probedDuration(target) >= 2.0);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(engineResource(), target);
    }

    // With an input of another platform imagined, its form is offered and
    // what it builds is opened; its capture cannot open here, which the
    // player says.
    void openOtherOpensForm()
    {
        CaptureDevices devices;
        devices.platformInputs << QStringLiteral("avfoundation");
        devices.audioInputs << QStringLiteral("Desk Microphone");
        CaptureDevices::setOverride(&devices);
        QAction* action = window().findChild<QAction*>("actionOpenOther");
        QVERIFY(action->isVisible() && action->isEnabled());
        m_fixture->dialogs().answerNextDialog([](QDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Open Other"));
            auto tree = dialog.findChild<QTreeWidget*>("treeWidget");
            const auto items = tree->findItems("OS X A/V Device", Qt::MatchExactly | Qt::MatchRecursive);
            QCOMPARE(items.size(), 1);
            tree->setCurrentItem(items.first());
            DialogService::pressOk(dialog);
        });
        action->trigger();
        // The override points to a local variable, so it is taken back before that goes out of
        // scope.
        CaptureDevices::setOverride(nullptr);
        QCOMPARE(m_fixture->dialogs().dialogs().last(), QStringLiteral("OpenOtherDialog"));
        QCOMPARE(engineResource(), QStringLiteral("avfoundation:None:Desk Microphone"));
        // The resource was compared first: without a producer it would have been empty and the
        // test would have ended there, so the pointer can be followed here.
        QCOMPARE(Mlt::Controller::singleton()->producer()->get_int("error"), 1);
        QCOMPARE(window().player()->statusButton()->toolTip(),
                 QStringLiteral("Failed to open avfoundation:None:Desk Microphone"));
        // The properties page shows the capture form for it.
        QCOMPARE(window().producerWidget()->metaObject()->className(),
                 "AvfoundationProducerWidget");
    }
};

ORVANTA_TEST_MAIN(TestSourcesWindow)
#include "tst_sourceswindow.moc"
