// The media clip panels in the program's window: a media file opened shows
// its panel, whose advanced panel lists the file's streams and metadata,
// and a speed applied to a clip of the timeline is one undo step; a picture
// shows the image clip panel, whose duration applied to a clip of the
// timeline is one undo step too; an animated GIF shows its own panel, whose
// duration and repeat applied to a clip of the timeline are one undo step.

#include "avformatproducersimplewidget.h"
#include "avformatproducerwidget.h"
#include "commandtestutil.h"
#include "containerdock.h"
#include "gifproducerwidget.h"
#include "imageproducerwidget.h"
#include "layoutcheck.h"
#include "mainwindow.h"
#include "mltcontroller.h"
#include "multitrackmodel.h"
#include "testsupport.h"
#include "timelinedock.h"
#include "timelineinvariant.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QUndoStack>
#include <QtTest/QtTest>

#include <memory>

namespace {

// A 4 s MOV of 25 frames a second with a mono AAC sound and a title, made
// by ffmpeg.
QString titledMov(const QString& folder)
{
    const QString path = QDir(folder).filePath("holiday.mov");
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                            "testsrc=size=320x240:rate=25:duration=4", "-f", "lavfi", "-i",
                            "sine=frequency=440:sample_rate=48000:duration=4", "-ac", "1",
                            "-c:v", "mpeg4", "-q:v", "5", "-pix_fmt", "yuv420p", "-c:a", "aac",
                            "-metadata", "title=Holiday", "-shortest", path});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return QString();
    return path;
}

QStringList items(QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

} // namespace

class TestMediaPanelWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_fixture;
    QString m_mov;

    MainWindow& window() { return m_fixture->window(); }

    AvformatProducerSimpleWidget* mediaPanel()
    {
        return qobject_cast<AvformatProducerSimpleWidget*>(window().producerWidget());
    }

    void savePicture(QWidget* widget, const QString& name)
    {
        const QString folder = qEnvironmentVariable("ORVANTA_PANEL_SCREENSHOTS");
        if (folder.isEmpty() || !widget)
            return;
        QDir().mkpath(folder);
        widget->grab().save(QDir(folder).filePath(name + ".png"));
    }

private slots:
    void initTestCase()
    {
        m_fixture.reset(new WindowFixture);
        m_mov = titledMov(m_fixture->folder());
        QVERIFY(!m_mov.isEmpty());
    }

    void cleanupTestCase() { m_fixture.reset(); }

    void openedFileShowsItsStreams()
    {
        window().open(m_mov);
        AvformatProducerSimpleWidget* panel = mediaPanel();
        QVERIFY(panel);
        QTRY_COMPARE(panel->findChild<QLabel*>("filenameLabel")->text(), QString("holiday.mov"));
        QCOMPARE(panel->findChild<QDoubleSpinBox*>("speedSpinBox")->value(), 1.0);
        savePicture(window().propertiesContainer(), "mediapanel");

        panel->findChild<QPushButton*>("advanced")->click();
        QDockWidget* dock = panel->advancedDock();
        QVERIFY(dock);
        QVERIFY(QTest::qWaitForWindowExposed(dock));
        auto advanced = dock->findChild<AvformatProducerWidget*>();
        QVERIFY(advanced);
        QCOMPARE(items(advanced->findChild<QComboBox*>("videoTrackComboBox")),
                 (QStringList {"None", "1: 320x240 mpeg4"}));
        QCOMPARE(items(advanced->findChild<QComboBox*>("audioTrackComboBox")),
                 (QStringList {"None", "1: 1 ch 48 KHz aac"}));
        QTableWidget* metadata = advanced->findChild<QTableWidget*>("metadataTable");
        QStringList rows;
        for (int row = 0; row < metadata->rowCount(); ++row)
            rows << metadata->item(row, 0)->text() + " | " + metadata->item(row, 1)->text();
        QVERIFY2(rows.contains("title | Holiday"), qPrintable(rows.join(", ")));
        QCOMPARE(advanced->findChild<QComboBox*>("scanComboBox")->currentText(),
                 QString("Progressive"));
        savePicture(dock, "advancedpanel");
        advanced->findChild<QPushButton*>("cancelButton")->click();
        QTRY_VERIFY(!dock->isVisible());
    }

    // Speed 2 on a clip of the timeline halves its length as one undo step.
    void speedOnATimelineClip()
    {
        MultitrackModel& model = m_fixture->model();
        QUndoStack* stack = window().undoStack();
        window().open(m_mov);
        window().timelineDock()->setCurrentTrack(1);
        const int steps = stack->count();
        m_fixture->press(Qt::Key_A);
        QCOMPARE(stack->count(), steps + 1);
        std::unique_ptr<Mlt::Playlist> track = model.trackPlaylist(1);
        const int clip = track->count() - 1;
        QCOMPARE(track->clip_length(clip), 100);
        const QString before = m_fixture->project();

        window().timelineDock()->setSelection({clip}, 1);
        AvformatProducerSimpleWidget* panel = mediaPanel();
        QVERIFY(panel);
        QDoubleSpinBox* speed = panel->findChild<QDoubleSpinBox*>("speedSpinBox");
        speed->setValue(2.0);
        emit speed->editingFinished();
        panel->findChild<QPushButton*>("okButton")->click();
        QCOMPARE(stack->count(), steps + 2);
        track = model.trackPlaylist(1);
        QCOMPARE(track->clip_length(clip), 50);
        VERIFY_TIMELINE(model);
        const QString after = m_fixture->project();

        stack->undo();
        VERIFY_SAME_PROJECT(m_fixture->project(), before);
        stack->redo();
        VERIFY_SAME_PROJECT(m_fixture->project(), after);
        QCOMPARE(model.trackPlaylist(1)->clip_length(clip), 50);
    }

    // Two clips of one file share its producer. Selecting a clip again
    // keeps its panel and what is typed in it; selecting the other clip
    // shows that clip's points in the same panel; a speed applied there
    // reaches that clip alone.
    void panelOfSharedClips()
    {
        MultitrackModel& model = m_fixture->model();
        QUndoStack* stack = window().undoStack();
        TimelineDock& dock = *window().timelineDock();
        window().open(m_mov);
        dock.setCurrentTrack(1);
        m_fixture->press(Qt::Key_A);
        window().open(m_mov);
        Mlt::Controller::singleton()->producer()->set_in_and_out(10, 59);
        m_fixture->press(Qt::Key_A);
        std::unique_ptr<Mlt::Playlist> track = model.trackPlaylist(1);
        const int second = track->count() - 1;
        const int first = second - 1;
        QCOMPARE(model.clipsSharingParent(1, first), 2);
        QCOMPARE(track->clip_length(second), 50);
        const QString before = m_fixture->project();

        dock.setSelection({first}, 1);
        QPointer<AvformatProducerSimpleWidget> panel = mediaPanel();
        QVERIFY(panel);
        QDoubleSpinBox* speed = panel->findChild<QDoubleSpinBox*>("speedSpinBox");
        speed->setValue(2.0);
        emit speed->editingFinished();
        QVERIFY(panel->isFlashing());
        // Told of the selection again, as a seek or an edit around it does.
        dock.emitSelectedFromSelection();
        window().seekTimeline(0);
        QVERIFY2(panel && mediaPanel() == panel, "the panel of the clip was made again");
        QCOMPARE(speed->value(), 2.0);
        QVERIFY(panel->isFlashing());

        dock.setSelection({second}, 1);
        QVERIFY2(panel && mediaPanel() == panel, "the panel of the file was made again");
        QCOMPARE(panel->findChild<QSpinBox*>("startPointSpinBox")->value(), 10);
        QCOMPARE(panel->findChild<QSpinBox*>("endPointSpinBox")->value(), 59);
        QCOMPARE(speed->value(), 1.0);
        QVERIFY(!panel->isFlashing());

        speed->setValue(2.0);
        emit speed->editingFinished();
        const int steps = stack->count();
        panel->findChild<QPushButton*>("okButton")->click();
        QCOMPARE(stack->count(), steps + 1);
        track = model.trackPlaylist(1);
        // Half of 50 frames, give or take the frame the new speed rounds.
        QVERIFY(qAbs(track->clip_length(second) - 25) <= 1);
        QCOMPARE(track->clip_length(first), 100);
        std::unique_ptr<Mlt::Producer> clip(track->get_clip(first));
        QCOMPARE(QString::fromUtf8(clip->parent().get("mlt_service")),
                 QString("avformat-novalidate"));
        QCOMPARE(model.clipsSharingParent(1, first), 1);
        VERIFY_TIMELINE(model);
        VERIFY_UNDO_REDO(model, *stack, before, [this](MultitrackModel&) {
            return m_fixture->project();
        });
        stack->undo();
        QCOMPARE(model.clipsSharingParent(1, first), 2);
        stack->clear();
    }

    // A picture gets the image clip panel; a new duration applied to its
    // clip on the timeline is one undo step, and the player keeps showing
    // the timeline.
    void durationOfATimelinePicture()
    {
        MultitrackModel& model = m_fixture->model();
        QUndoStack* stack = window().undoStack();
        const QString picture =
            OrvantaTest::Media::solidPng(m_fixture->folder(), "card.png", 320, 240, "#2060c0");
        QVERIFY(!picture.isEmpty());
        window().open(picture);
        auto panel = qobject_cast<ImageProducerWidget*>(window().producerWidget());
        QVERIFY(panel);
        QCOMPARE(panel->findChild<QLineEdit*>("widthLineEdit")->text(), QString("320"));
        savePicture(window().propertiesContainer(), "imagepanel");

        window().timelineDock()->setCurrentTrack(1);
        const int steps = stack->count();
        m_fixture->press(Qt::Key_A);
        QCOMPARE(stack->count(), steps + 1);
        std::unique_ptr<Mlt::Playlist> track = model.trackPlaylist(1);
        const int clip = track->count() - 1;
        QCOMPARE(track->clip_length(clip), 100);
        const QString before = m_fixture->project();

        window().timelineDock()->setSelection({clip}, 1);
        panel = qobject_cast<ImageProducerWidget*>(window().producerWidget());
        QVERIFY(panel);
        panel->findChild<QSpinBox*>("durationSpinBox")->setValue(60);
        panel->findChild<QPushButton*>("okButton")->click();
        QCOMPARE(stack->count(), steps + 2);
        track = model.trackPlaylist(1);
        QCOMPARE(track->clip_length(clip), 60);
        Mlt::Producer* shown = Mlt::Controller::singleton()->producer();
        QCOMPARE(QString::fromUtf8(shown->get("mlt_service")), QString("tractor"));
        VERIFY_TIMELINE(model);
        const QString after = m_fixture->project();

        stack->undo();
        VERIFY_SAME_PROJECT(m_fixture->project(), before);
        stack->redo();
        VERIFY_SAME_PROJECT(m_fixture->project(), after);
        QCOMPARE(model.trackPlaylist(1)->clip_length(clip), 60);
    }

    // An animated GIF, opened and then selected on the timeline, shows the
    // GIF panel with its size and duration; a longer duration with the
    // animation repeated, applied to the timeline's clip, is one undo step
    // and the clip keeps the repeat.
    void gifOnATimelineClip()
    {
        MultitrackModel& model = m_fixture->model();
        QUndoStack* stack = window().undoStack();
        const QString path = OrvantaTest::Media::animatedGif(m_fixture->folder(), "spin.gif");
        QVERIFY2(!path.isEmpty(), "ffmpeg made no GIF");
        window().open(path);
        Mlt::Producer* shown = Mlt::Controller::singleton()->producer();
        QVERIFY(shown && shown->is_valid());
        QCOMPARE(QString::fromUtf8(shown->get("mlt_service")), QString("gifdec"));
        const int pass = shown->get_length();
        auto panel = qobject_cast<GifProducerWidget*>(window().producerWidget());
        QVERIFY2(panel, window().producerWidget()
                            ? window().producerWidget()->metaObject()->className()
                            : "no panel");
        QCOMPARE(panel->findChild<QLabel*>("filenameLabel")->text(), QString("spin.gif"));
        QCOMPARE(panel->findChild<QLineEdit*>("widthLineEdit")->text(), QString("64"));
        QCOMPARE(panel->findChild<QSpinBox*>("durationSpinBox")->value(), pass);
        // Whole on the page at the window's size.
        QTRY_VERIFY(panel->isVisible());
        const QStringList faults = LayoutCheck::faults(panel);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        savePicture(window().propertiesContainer(), "gifpanel");

        window().timelineDock()->setCurrentTrack(1);
        const int steps = stack->count();
        m_fixture->press(Qt::Key_A);
        QCOMPARE(stack->count(), steps + 1);
        std::unique_ptr<Mlt::Playlist> track = model.trackPlaylist(1);
        const int clip = track->count() - 1;
        QCOMPARE(track->clip_length(clip), pass);
        const QString before = m_fixture->project();

        window().timelineDock()->setSelection({clip}, 1);
        panel = qobject_cast<GifProducerWidget*>(window().producerWidget());
        QVERIFY(panel);
        QCOMPARE(panel->findChild<QSpinBox*>("durationSpinBox")->value(), pass);
        QVERIFY(!panel->findChild<QCheckBox*>("loopCheckBox")->isChecked());
        panel->findChild<QSpinBox*>("durationSpinBox")->setValue(3 * pass);
        panel->findChild<QCheckBox*>("loopCheckBox")->setChecked(true);
        panel->findChild<QPushButton*>("okButton")->click();
        QCOMPARE(stack->count(), steps + 2);
        track = model.trackPlaylist(1);
        QCOMPARE(track->clip_length(clip), 3 * pass);
        std::unique_ptr<Mlt::Producer> entry(track->get_clip(clip));
        QCOMPARE(entry->parent().get_int("loop"), 1);
        shown = Mlt::Controller::singleton()->producer();
        QCOMPARE(QString::fromUtf8(shown->get("mlt_service")), QString("tractor"));
        VERIFY_TIMELINE(model);
        const QString after = m_fixture->project();

        // Selected again, the panel shows what was applied.
        window().timelineDock()->setSelection({}, 1);
        window().timelineDock()->setSelection({clip}, 1);
        panel = qobject_cast<GifProducerWidget*>(window().producerWidget());
        QVERIFY(panel);
        QCOMPARE(panel->findChild<QSpinBox*>("durationSpinBox")->value(), 3 * pass);
        QVERIFY(panel->findChild<QCheckBox*>("loopCheckBox")->isChecked());

        stack->undo();
        VERIFY_SAME_PROJECT(m_fixture->project(), before);
        QCOMPARE(model.trackPlaylist(1)->clip_length(clip), pass);
        stack->redo();
        VERIFY_SAME_PROJECT(m_fixture->project(), after);
        QCOMPARE(model.trackPlaylist(1)->clip_length(clip), 3 * pass);
    }
};

ORVANTA_TEST_MAIN(TestMediaPanelWindow)

#include "tst_mediapanelwindow.moc"
