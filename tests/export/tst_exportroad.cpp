// The export road end to end: a timeline in the main window, exported
// through the Export window with the program's stock presets, queued and
// rendered by the job queue, and watched in the jobs window.

#include "abstractjob.h"
#include "advanceddock.h"
#include "dialogservice.h"
#include "encodedock.h"
#include "glwidget.h"
#include "jobqueue.h"
#include "jobsdock.h"
#include "layoutcheck.h"
#include "mainwindow.h"
#include "meltjob.h"
#include "mltcontroller.h"
#include "multitrackmodel.h"
#include "scripteddialogservice.h"
#include "tamselsettings.h"
#include "testsupport.h"
#include "timelinedock.h"

#include <Mlt.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDir>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeView>
#include <QDomDocument>
#include <QtTest/QtTest>

#include <clocale>

namespace {

// A small video mode at 25 frames per second keeps the renders short.
const char* const kProfile = "quarter_pal";
// Renders run under nice; on a busy machine they take a while.
const int kRenderTimeoutMs = 300000;

struct Stream
{
    QString type;
    QString codec;
    QString rate;
    QString frames;
    QSize size;
    qint64 bitRate = 0;
};

// The streams of a media file as ffprobe reports them.
QList<Stream> probe(const QString& path)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
                  {"-v", "error", "-show_entries",
                   "stream=codec_type,codec_name,r_frame_rate,nb_frames,width,height,bit_rate", "-of", "json", path});
    QList<Stream> streams;
    if (!ffprobe.waitForFinished(60000) || ffprobe.exitCode() != 0)
        return streams;
    const QJsonArray array =
        QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object().value("streams").toArray();
    for (const QJsonValue& value : array) {
        const QJsonObject object = value.toObject();
        streams.append({object.value("codec_type").toString(), object.value("codec_name").toString(),
                        object.value("r_frame_rate").toString(),
                        object.value("nb_frames").toString(),
                        QSize(object.value("width").toInt(), object.value("height").toInt()),
                        object.value("bit_rate").toString().toLongLong()});
    }
    return streams;
}

Stream videoOf(const QList<Stream>& streams)
{
    for (const Stream& stream : streams) {
        if (stream.type == QLatin1String("video"))
            return stream;
    }
    return Stream();
}

// A moving test pattern (lossless, no sound): a picture an encoder at a
// quality needs well under 1 Mbit/s for, and a bitrate fills.
QString movingPattern(const QString& folder, double seconds)
{
    const QString path = QDir(folder).filePath("pattern.avi");
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                            QString("testsrc2=size=384x288:rate=25:duration=%1").arg(seconds),
                            "-c:v", "ffv1", path});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        qWarning() << "ffmpeg:" << ffmpeg.readAllStandardError();
        return QString();
    }
    return path;
}

bool ended(const QString& status)
{
    return status == QLatin1String("done") || status == QLatin1String("failed")
           || status == QLatin1String("stopped");
}

} // namespace

class TestExportRoad : public QObject
{
    Q_OBJECT

private:
    ScriptedDialogService* m_dialogs = nullptr;
    MainWindow* m_window = nullptr;
    QTemporaryDir m_folder;

    MultitrackModel& model() { return m_window->timelineDock()->model(); }
    Mlt::Profile& profile() { return Mlt::Controller::singleton()->profile(); }
    JobQueue& queue() { return JobQueue::singleton(); }
    QString status(int row) { return queue().index(row, 1).data().toString(); }
    QString path(const QString& name) { return QDir(m_folder.path()).filePath(name); }

    // A new empty timeline in the small video mode, the engine's producer.
    void newTimeline()
    {
        if (model().tractor())
            model().close();
        Mlt::Controller::singleton()->setProfile(QString::fromLatin1(kProfile));
        emit m_window->profileChanged();
        m_window->createMultitrackModelIfNeeded();
        QVERIFY(model().tractor());
        QVERIFY(Mlt::Controller::singleton()->isMultitrack());
    }

    // Appends a clip of the service (frames long) to the row's track.
    void append(int row, const char* resource, int frames)
    {
        Mlt::Producer clip(profile(), resource);
        QVERIFY(clip.is_valid());
        clip.set("length", frames);
        clip.set_in_and_out(0, frames - 1);
        QVERIFY(model().appendClip(row, clip) >= 0);
    }

    // The two-clip timeline: one second of red and one of blue on V1, two
    // seconds of tone on A1.
    void twoClipTimeline()
    {
        newTimeline();
        append(1, "color:red", 25);
        append(1, "color:blue", 25);
        append(2, "tone", 50);
        QCOMPARE(model().tractor()->get_playtime(), 50);
    }

    // Chooses target in the Export window's save dialog and presses Export
    // File; returns the row of the new job, -1 when none was queued.
    int exportThroughWindow(const QString& target)
    {
        EncodeDock* dock = m_window->encodeDock();
        dock->show();
        if (!QTest::qWaitFor([dock] { return dock->currentPreset() != nullptr; }, 5000))
            return -1;
        const int rows = queue().rowCount();
        m_dialogs->answerNextFileDialog({target});
        dock->findChild<QPushButton*>("encodeButton")->click();
        if (queue().rowCount() != rows + 1)
            return -1;
        return rows;
    }

    bool waitForEnd(int row)
    {
        return QTest::qWaitFor([this, row] { return ended(status(row)); }, kRenderTimeoutMs);
    }

    // The Export Settings window over the first video preset (H.264 High
    // Profile), shown from the Export window.
    AdvancedDock* settingsOfTheFirstVideoPreset()
    {
        EncodeDock* dock = m_window->encodeDock();
        dock->show();
        dock->findChild<QPushButton*>("videoFormat")->click();
        if (!dock->currentPreset()
            || QString(dock->currentPreset()->get("meta.preset.name")) != "H.264 High Profile")
            return nullptr;
        dock->findChild<QPushButton*>("advancedButton")->click();
        AdvancedDock* settings = dock->advancedDock();
        return QTest::qWaitForWindowExposed(settings) ? settings : nullptr;
    }

    void chooseRateControl(AdvancedDock* settings, int mode)
    {
        QComboBox* rateControl = settings->findChild<QComboBox*>("videoRateControlCombo");
        rateControl->setCurrentIndex(mode);
        emit rateControl->activated(mode);
    }

    // Saves the settings as the user's preset name and chooses it in the
    // Export window's Custom list, as a person does.
    bool saveAndChoose(AdvancedDock* settings, const QString& name)
    {
        m_dialogs->answerNextDialog([name](QDialog& dialog) {
            dialog.findChild<QLineEdit*>("nameEdit")->setText(name);
            DialogService::pressOk(dialog);
        });
        settings->findChild<QPushButton*>("addPresetButton")->click();
        settings->findChild<QPushButton*>("cancelButton")->click();
        return chooseCustom(name);
    }

    bool chooseCustom(const QString& name)
    {
        EncodeDock* dock = m_window->encodeDock();
        dock->findChild<QPushButton*>("customFormat")->click();
        QStandardItemModel* custom = dock->presetList(EncodeDock::CustomCategory);
        QListView* list = dock->findChild<QListView*>("presetsList");
        for (int row = 0; row < custom->rowCount(); ++row) {
            const QModelIndex index = custom->index(row, 0);
            if (index.data().toString() == name) {
                list->setCurrentIndex(index);
                emit list->clicked(index);
                return dock->currentPreset()
                       && QString(dock->currentPreset()->get("meta.preset.name")) == name;
            }
        }
        return false;
    }

    // The consumer element of the export document the Export window makes.
    QDomElement exportConsumer(QDomDocument& dom)
    {
        const QString xml = m_window->encodeDock()->exportDocument(model().tractor(), path("x.mp4"));
        if (!dom.setContent(xml))
            return QDomElement();
        return dom.documentElement().firstChildElement("consumer");
    }

private slots:
    void initTestCase()
    {
        setlocale(LC_NUMERIC, "C");
        QVERIFY(m_folder.isValid());
        TamselSettings::singleton().setPlayerProfile(QString::fromLatin1(kProfile));
        TamselSettings::singleton().setTimelineShowWaveforms(false);
        TamselSettings::singleton().setEncodePath(m_folder.path());
        Mlt::Controller::setFactory(&Mlt::GLWidget::create);
        m_dialogs = new ScriptedDialogService;
        m_window = &MainWindow::singleton();
    }

    void cleanupTestCase()
    {
        delete m_window;
        delete m_dialogs;
    }

    void cleanup()
    {
        queue().cleanup();
        // An answer a test left unused must not reach the next test's dialog.
        m_dialogs->clear();
        // Each test starts from the first video preset, as a fresh window.
        if (m_window->encodeDock()->currentPreset())
            m_window->encodeDock()->findChild<QPushButton*>("videoFormat")->click();
        m_window->encodeDock()->hide();
        m_window->jobsDock()->hide();
    }

    // The main road: the timeline exported with the H.264 preset renders a
    // file with what the Export window shows.
    void timelineExportsWithTheH264Preset()
    {
        twoClipTimeline();
        EncodeDock* dock = m_window->encodeDock();
        m_dialogs->clear();
        const int row = exportThroughWindow(path("road"));
        QCOMPARE(row, 0);

        // The first show chose the first video preset, at the project's rate.
        QCOMPARE(dock->currentCategory(), int(EncodeDock::VideoCategory));
        QListView* list = dock->findChild<QListView*>("presetsList");
        QCOMPARE(list->currentIndex().row(), 0);
        QCOMPARE(list->currentIndex().data().toString(), QString("H.264 High Profile"));
        QCOMPARE(dock->findChild<QLabel*>("fpsValue")->text(), QString("25"));
        QCOMPARE(dock->findChild<QLabel*>("resolutionValue")->text(), QString("384 x 288 "));
        QCOMPARE(dock->findChild<QLabel*>("durationValue")->text(), QString("00:00:02:00"));

        // The dialog proposed the export folder; the extension was added.
        QCOMPARE(m_dialogs->fileDialogCaptions(), QStringList {"Export the Timeline"});
        QCOMPARE(dock->outputFileName(), path("road.mp4"));
        QCOMPARE(TamselSettings::singleton().encodePath(), m_folder.path());
        QVERIFY(!dock->isVisible());
        QVERIFY(m_window->jobsDock()->isVisible());
        QCOMPARE(queue().index(row, 0).data().toString(), path("road.mp4"));

        // The job's document is its own unique file in the temporary folder.
        auto job = qobject_cast<MeltJob*>(queue().jobFromIndex(queue().index(row, 0)));
        QVERIFY(job);
        const QString document = job->xmlPath();
        QVERIFY(document.startsWith(QDir::tempPath() + "/Orvanta-"));
        QVERIFY(QFile::exists(document));

        QVERIFY2(waitForEnd(row), qPrintable(status(row)));
        QCOMPARE(status(row), QString("done"));
        const QList<Stream> streams = probe(path("road.mp4"));
        QCOMPARE(streams.size(), 2);
        const Stream video = streams.at(0).type == "video" ? streams.at(0) : streams.at(1);
        const Stream audio = streams.at(0).type == "audio" ? streams.at(0) : streams.at(1);
        QCOMPARE(video.type, QString("video"));
        QCOMPARE(video.codec, QString("h264"));
        QCOMPARE(video.rate, QString("25/1"));
        QCOMPARE(video.frames, QString("50"));
        QCOMPARE(audio.type, QString("audio"));
        QCOMPARE(audio.codec, QString("aac"));

        // A double click on the finished export opens it in the window.
        QTreeView* view = m_window->jobsDock()->findChild<QTreeView*>("treeView");
        emit view->doubleClicked(queue().index(row, 0));
        QTRY_COMPARE(Mlt::Controller::singleton()->resource(), path("road.mp4"));
        QVERIFY(!Mlt::Controller::singleton()->isMultitrack());

        // Removing the job removes its document.
        queue().remove(queue().index(row, 0));
        QVERIFY(!QFile::exists(document));
    }

    // The settings chosen in the Export Settings window are those of the
    // file: 1280x720 at 30 frames per second, H.264 at 60 % quality, from a
    // timeline at 384x288 and 25.
    void settingsWindowChoicesReachTheFile()
    {
        twoClipTimeline();
        EncodeDock* dock = m_window->encodeDock();
        m_dialogs->clear();
        dock->show();
        QVERIFY(QTest::qWaitFor([dock] { return dock->currentPreset() != nullptr; }, 5000));
        dock->findChild<QPushButton*>("advancedButton")->click();
        AdvancedDock* settings = dock->advancedDock();
        QVERIFY(QTest::qWaitForWindowExposed(settings));
        settings->findChild<QComboBox*>("resolutionBox")->setCurrentText("1280x720(16:9)");
        settings->findChild<QDoubleSpinBox*>("fpsSpinner")->setValue(30);
        settings->findChild<QComboBox*>("videoCodecCombo")->setCurrentText("libx264");
        QComboBox* rateControl = settings->findChild<QComboBox*>("videoRateControlCombo");
        rateControl->setCurrentIndex(2);
        emit rateControl->activated(2);
        settings->findChild<QSpinBox*>("videoQualitySpinner")->setValue(60);
        settings->findChild<QPushButton*>("okButton")->click();
        QVERIFY(!settings->isVisible());
        Mlt::Properties* preset = dock->currentPreset();
        QCOMPARE(QString(preset->get("crf")), QString("21"));
        QCOMPARE(QString(preset->get("vcodec")), QString("libx264"));
        QCOMPARE(dock->findChild<QLabel*>("fpsValue")->text(), QString("30.000"));
        QCOMPARE(dock->findChild<QLabel*>("resolutionValue")->text(), QString("1280 x 720 "));

        const int row = exportThroughWindow(path("settings"));
        QCOMPARE(row, 0);
        QVERIFY2(waitForEnd(row), qPrintable(status(row)));
        QCOMPARE(status(row), QString("done"));
        const QList<Stream> streams = probe(path("settings.mp4"));
        QCOMPARE(streams.size(), 2);
        const Stream video = streams.at(0).type == "video" ? streams.at(0) : streams.at(1);
        QCOMPARE(video.codec, QString("h264"));
        QCOMPARE(video.size, QSize(1280, 720));
        QCOMPARE(video.rate, QString("30/1"));
        QCOMPARE(video.frames, QString("60"));
    }

    void failedRendersEndFailed_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("clip of a deleted file") << "missing media";
        QTest::newRow("unwritable target") << "unwritable target";
    }

    // The renderer exits with 0 when a clip's file is gone; the job still
    // ends "failed", never "done".
    void failedRendersEndFailed()
    {
        QFETCH(QString, failure);
        QString target = path("failed.mp4");
        if (failure == "missing media") {
            const QString media =
                OrvantaTest::Media::colourBarsVideo(m_folder.path(), "gone.avi", 2.0, 25, 160, 120);
            QVERIFY(!media.isEmpty());
            newTimeline();
            append(1, media.toUtf8().constData(), 50);
            append(2, "tone", 50);
            // The player must not be reading the file when it goes; the
            // export takes the timeline whatever the player shows.
            Mlt::Controller::singleton()->setProducer(new Mlt::Producer(profile(), "color:black"),
                                                      false);
            QVERIFY(!Mlt::Controller::singleton()->isMultitrack());
            QVERIFY(QFile::remove(media));
        } else {
            twoClipTimeline();
            QFile file(path("plain-file"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            target = path("plain-file/out.mp4");
        }
        const int row = exportThroughWindow(target);
        QCOMPARE(row, 0);
        QVERIFY2(waitForEnd(row), qPrintable(status(row)));
        QCOMPARE(status(row), QString("failed"));
        AbstractJob* job = queue().jobFromIndex(queue().index(row, 0));
        if (failure == "missing media")
            QVERIFY2(job->log().contains("failed to load", Qt::CaseInsensitive), qPrintable(job->log()));
        // A failed export offers nothing to open; it can be run again.
        JobsDock* jobs = m_window->jobsDock();
        jobs->highlightCurrentJobs(row);
        QScopedPointer<QMenu> menu(jobs->createContextMenu());
        QVERIFY(menu);
        QStringList entries;
        for (QAction* action : menu->actions())
            entries << action->text();
        QCOMPARE(entries, (QStringList {"Run", "Remove"}));
    }


    void rateControlsWriteOnlyTheirOwnKeys_data()
    {
        QTest::addColumn<bool>("custom");
        QTest::newRow("settings of the current preset") << false;
        QTest::newRow("a custom preset saved with them") << true;
    }

    // "Constant Bitrate" at 1M over H.264 High Profile: the file gets about
    // 1 Mbit/s. A quality ("crf") left beside the bitrate would make x264
    // encode by quality, well below it for this picture.
    void rateControlsWriteOnlyTheirOwnKeys()
    {
        QFETCH(bool, custom);
        const QString media = movingPattern(m_folder.path(), 4.0);
        QVERIFY(!media.isEmpty());
        newTimeline();
        append(1, media.toUtf8().constData(), 100);
        m_dialogs->clear();
        AdvancedDock* settings = settingsOfTheFirstVideoPreset();
        QVERIFY(settings);
        chooseRateControl(settings, 1);
        settings->findChild<QComboBox*>("videoBitrateCombo")->setCurrentText("1M");
        settings->findChild<QCheckBox*>("disableAudioCheckbox")->setChecked(true);
        if (custom) {
            QVERIFY(saveAndChoose(settings, "Constant 1M"));
        } else {
            settings->findChild<QPushButton*>("okButton")->click();
        }

        QDomDocument dom;
        const QDomElement consumer = exportConsumer(dom);
        QVERIFY(!consumer.isNull());
        QCOMPARE(consumer.attribute("vb"), QString("1M"));
        QCOMPARE(consumer.attribute("vmaxrate"), QString("1M"));
        QVERIFY2(!consumer.hasAttribute("crf"), qPrintable(consumer.attribute("crf")));

        const int row = exportThroughWindow(path(custom ? "cbr-custom" : "cbr"));
        QCOMPARE(row, 0);
        QVERIFY2(waitForEnd(row), qPrintable(status(row)));
        QCOMPARE(status(row), QString("done"));
        const Stream video = videoOf(probe(path(custom ? "cbr-custom.mp4" : "cbr.mp4")));
        QCOMPARE(video.codec, QString("h264"));
        QVERIFY2(video.bitRate > 800000 && video.bitRate < 1250000,
                 qPrintable(QString::number(video.bitRate)));
    }

    // A preset made from H.264 High Profile with the codec switched to
    // x265 renders HEVC: x264's profile "high", which x265 refuses, goes
    // with the codec it belongs to.
    void switchedCodecLeavesTheOldCodecsOptions()
    {
        newTimeline();
        append(1, "color:red", 10);
        m_dialogs->clear();
        AdvancedDock* settings = settingsOfTheFirstVideoPreset();
        QVERIFY(settings);
        QCOMPARE(QString(m_window->encodeDock()->currentPreset()->get("vprofile")), QString("high"));
        settings->findChild<QComboBox*>("videoCodecCombo")->setCurrentText("libx265");
        settings->findChild<QCheckBox*>("disableAudioCheckbox")->setChecked(true);
        QVERIFY(saveAndChoose(settings, "HEVC from H.264"));

        QDomDocument dom;
        const QDomElement consumer = exportConsumer(dom);
        QCOMPARE(consumer.attribute("vcodec"), QString("libx265"));
        QVERIFY2(!consumer.hasAttribute("vprofile"), qPrintable(consumer.attribute("vprofile")));

        const int row = exportThroughWindow(path("hevc"));
        QCOMPARE(row, 0);
        QVERIFY2(waitForEnd(row), qPrintable(status(row)));
        QVERIFY2(status(row) == "done",
                 qPrintable(queue().jobFromIndex(queue().index(row, 0))->log()));
        QCOMPARE(videoOf(probe(path("hevc.mp4"))).codec, QString("hevc"));
    }

    // An export that fails says why in the jobs window, under its row and
    // without a click: how the render ended, the renderer's own last error
    // lines and the file that holds its whole log. The preset is one an
    // earlier version saved: x265 with x264's profile.
    void failedExportSaysWhy()
    {
        const QString folder = AdvancedDock::customPresetFolder();
        QVERIFY(QDir().mkpath(folder));
        QFile preset(QDir(folder).filePath("Old HEVC"));
        QVERIFY(preset.open(QIODevice::WriteOnly));
        preset.write("f=mp4\nvcodec=libx265\nvprofile=high\nan=1\naudio_off=1\n"
                     "meta.preset.extension=mp4\nmeta.preset.name=Old HEVC\n");
        preset.close();
        // Listed as a preset just saved is.
        QVERIFY(QMetaObject::invokeMethod(m_window->encodeDock(), "onAddCustomPreset",
                                          Q_ARG(QString, "Old HEVC")));
        newTimeline();
        append(1, "color:red", 10);
        m_dialogs->clear();
        m_window->encodeDock()->show();
        QVERIFY(chooseCustom("Old HEVC"));
        const int row = exportThroughWindow(path("refused"));
        QCOMPARE(row, 0);
        QVERIFY2(waitForEnd(row), qPrintable(status(row)));
        QCOMPARE(status(row), QString("failed"));

        // The lines under the job's row, as the window shows them.
        const QModelIndex job = queue().index(row, 0);
        QStringList lines;
        QList<int> kinds;
        for (int i = 0; i < queue().rowCount(job); ++i) {
            lines << queue().index(i, 0, job).data().toString();
            kinds << queue().index(i, 0, job).data(JobQueue::LineKindRole).toInt();
        }
        QVERIFY2(lines.size() >= 3, qPrintable(lines.join('\n')));
        QCOMPARE(kinds.first(), int(JobQueue::FailureLine));
        QCOMPARE(kinds.last(), int(JobQueue::LogFileLine));
        QVERIFY2(lines.join('\n').contains("profile", Qt::CaseInsensitive), qPrintable(lines.join('\n')));
        const QString logFile = lines.last().section(": ", 1);
        QVERIFY2(QFile::exists(logFile), qPrintable(lines.last()));
        QFile log(logFile);
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("high"));

        JobsDock* jobs = m_window->jobsDock();
        QVERIFY(jobs->isVisible());
        QTreeView* view = jobs->findChild<QTreeView*>("treeView");
        QVERIFY(view->isExpanded(job));
        for (int i = 0; i < lines.size(); ++i) {
            const QModelIndex line = queue().index(i, 0, job);
            QVERIFY(view->isFirstColumnSpanned(i, job));
            QVERIFY2(view->visualRect(line).isValid(), qPrintable(lines.at(i)));
        }
        jobs->resize(720, 220);
        QVERIFY(QTest::qWaitForWindowExposed(jobs));
        QCoreApplication::processEvents();
        const QStringList problems = LayoutCheck::pictureProblems(jobs, "jobs-failed-export");
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        QVERIFY(QFile::remove(preset.fileName()));
    }


    void exportWithACaptureInThePlayer_data()
    {
        QTest::addColumn<bool>("clips");
        QTest::newRow("timeline with clips") << true;
        QTest::newRow("empty timeline") << false;
    }

    // With a capture in the player, Export File still exports the
    // timeline, and says so; with nothing on the timeline it says why it
    // exports nothing rather than ask for a file in vain.
    void exportWithACaptureInThePlayer()
    {
        QFETCH(bool, clips);
        newTimeline();
        if (clips) {
            append(1, "color:red", 10);
            append(2, "tone", 10);
        }
        // What the capture forms make: a live source marked not seekable.
        auto capture = new Mlt::Producer(profile(), "color:black");
        capture->set("force_seekable", 0);
        Mlt::Controller::singleton()->setProducer(capture, false);
        QVERIFY(!Mlt::Controller::singleton()->isSeekable());
        m_dialogs->clear();
        EncodeDock* dock = m_window->encodeDock();
        dock->show();
        dock->findChild<QPushButton*>("videoFormat")->click();
        QVERIFY(dock->currentPreset());
        m_dialogs->answerNextFileDialog({path("during-capture")});
        dock->findChild<QPushButton*>("encodeButton")->click();
        if (!clips) {
            QVERIFY(m_dialogs->fileDialogCaptions().isEmpty());
            QCOMPARE(m_dialogs->messages().size(), 1);
            QVERIFY2(m_dialogs->messages().first().text.contains("timeline is empty"),
                     qPrintable(m_dialogs->messages().first().text));
            QCOMPARE(queue().rowCount(), 0);
            return;
        }
        QCOMPARE(m_dialogs->fileDialogCaptions(), QStringList {"Export the Timeline"});
        QCOMPARE(queue().rowCount(), 1);
        QVERIFY(m_dialogs->messages().isEmpty());
        QVERIFY2(waitForEnd(0), qPrintable(status(0)));
        QCOMPARE(status(0), QString("done"));
        QCOMPARE(videoOf(probe(path("during-capture.mp4"))).frames, QString("10"));
    }

    // "Stop This Job" stops the selected render only; the export queued
    // behind it then runs to its end.
    void stopEndsTheSelectedRenderOnly()
    {
        // Long enough that it cannot end by itself while the test stops it.
        newTimeline();
        append(1, "color:green", 45000);
        append(2, "tone", 45000);
        const int first = exportThroughWindow(path("long.mp4"));
        QCOMPARE(first, 0);
        twoClipTimeline();
        const int second = exportThroughWindow(path("short.mp4"));
        QCOMPARE(second, 1);
        QCOMPARE(status(second), QString("pending"));

        // Stopped during the render: once progress has been reported.
        QVERIFY2(QTest::qWaitFor(
                     [this, first] { return status(first).endsWith('%') || ended(status(first)); },
                     kRenderTimeoutMs),
                 qPrintable(status(first)));
        QVERIFY(status(first).endsWith('%'));
        JobsDock* jobs = m_window->jobsDock();
        jobs->highlightCurrentJobs(first);
        QCOMPARE(jobs->highlightedRow(), first);
        {
            QScopedPointer<QMenu> menu(jobs->createContextMenu());
            QVERIFY(menu);
            QCOMPARE(menu->actions().size(), 1);
            QCOMPARE(menu->actions().first()->text(), QString("Stop This Job"));
        }
        jobs->findChild<QAction*>("actionStopJob")->trigger();

        QVERIFY2(waitForEnd(first), qPrintable(status(first)));
        QCOMPARE(status(first), QString("stopped"));
        QVERIFY2(waitForEnd(second), qPrintable(status(second)));
        QCOMPARE(status(second), QString("done"));
        const QList<Stream> streams = probe(path("short.mp4"));
        QCOMPARE(streams.size(), 2);
        QVERIFY(!queue().jobFromIndex(queue().index(second, 0))->stopped());
    }
};

ORVANTA_TEST_MAIN(TestExportRoad)

#include "tst_exportroad.moc"
