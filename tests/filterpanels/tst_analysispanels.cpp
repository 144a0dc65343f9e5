// The filters that measure a whole clip before they work, as a person uses
// them in the program's window: the filter added from the dock's catalogue,
// Analyze clicked in its panel, the tasks window showing the analysis, and
// the saved project rendered with melt. The media are made with ffmpeg with
// a known loudness and a known shake.
//
// The test runs from a folder beside the application tree's own, so the
// window finds the program's QML documents and filter catalogue as the
// program does.

#include "commandtestutil.h"
#include "filtertestutil.h"
#include "quickitems.h"
#include "testsupport.h"
#include "timelinefixture.h"
#include "timelineinvariant.h"
#include "windowfixture.h"

#include "abstracttask.h"
#include "encodetaskdock.h"
#include "encodetaskqueue.h"
#include "filtercontroller.h"
#include "filtersdock.h"
#include "mainwindow.h"
#include "multitrackmodel.h"
#include "qmlfilter.h"
#include "timelinedock.h"

#include <enginecriticalsection.h>
#include <mltcontroller.h>
#include <qmlmetadata.h>

#include <Mlt.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QQuickItem>
#include <QRegularExpression>
#include <QScopedPointer>
#include <QStandardPaths>
#include <QTreeView>
#include <QUndoStack>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace FilterTest;
using namespace PanelTest;

namespace {

const int kV1 = 1;
const int kA1 = 2;
// An analysis renders the whole clip; beside other tests on two cores that
// may take a while.
const int kAnalysisMs = 240 * 1000;

// The integrated loudness of a media file by ffmpeg's EBU R128 meter, in
// LUFS; NaN (with the meter's output in log) when it gives none.
double integratedLoudness(const QString& media, QByteArray* log)
{
    if (!PanelTest::runTool(QStringLiteral("ffmpeg"),
             {"-hide_banner", "-nostats", "-i", media, "-af", "ebur128", "-f", "null", "-"}, log))
        return std::nan("");
    // The summary at the end gives the loudness of the whole file.
    const QRegularExpression summary(QStringLiteral("Integrated loudness:\\s*I:\\s*(-?[0-9.]+) LUFS"));
    const QRegularExpressionMatch match = summary.match(QString::fromUtf8(*log));
    return match.hasMatch() ? match.captured(1).toDouble() : std::nan("");
}

// A 1 kHz tone at -30 LUFS, stereo PCM.
QString quietTone(const QString& folder, const QString& name, double seconds, int sampleRate = 48000)
{
    const QString path = QDir(folder).filePath(name);
    QByteArray log;
    // ffmpeg's sine is 1/8 of full scale, which a 1 kHz tone makes
    // -21.1 LUFS in stereo; 8.9 dB less is -30.
    const QString graph = QStringLiteral("sine=frequency=1000:sample_rate=%1:duration=%2,volume=-8.9dB")
                              .arg(sampleRate)
                              .arg(seconds);
    if (!PanelTest::runTool(QStringLiteral("ffmpeg"),
             {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", graph, "-ac", "2",
              "-c:a", "pcm_s16le", path},
             &log)) {
        qWarning("%s", log.constData());
        return QString();
    }
    return path;
}

// The picture the shaky clip is cut from: a grey test card with a red
// square in the middle, which the measurement follows.
const int kSceneWidth = 480;
const int kSceneHeight = 360;
// A hand-held camera: the 320 x 240 window moves on a known path around the
// middle of the scene, by up to 24 pixels sideways and 18 up and down, and
// jumps from frame to frame.
const char* const kShake = "crop=320:240:x='80+24*sin(n*1.1)':y='60+18*sin(n*0.7+1)'";

QString shakyClip(const QString& folder, const QString& name, double seconds)
{
    const QString scene = QDir(folder).filePath(QStringLiteral("scene.png"));
    const QString path = QDir(folder).filePath(name);
    QByteArray log;
    const QString card = QStringLiteral("testsrc2=s=%1x%2:d=1,hue=s=0,"
                                        "drawbox=x=%3:y=%4:w=20:h=20:color=red:t=fill")
                             .arg(kSceneWidth)
                             .arg(kSceneHeight)
                             .arg(kSceneWidth / 2 - 10)
                             .arg(kSceneHeight / 2 - 10);
    if (!PanelTest::runTool(QStringLiteral("ffmpeg"),
             {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", card, "-frames:v",
              "1", scene},
             &log)
        || !PanelTest::runTool(QStringLiteral("ffmpeg"),
                {"-hide_banner", "-loglevel", "error", "-y", "-loop", "1", "-framerate", "25",
                 "-i", scene, "-t", QString::number(seconds), "-vf",
                 QString::fromLatin1(kShake) + ",format=yuv420p", "-c:v", "mpeg4", "-q:v", "2",
                 path},
                &log)) {
        qWarning("%s", log.constData());
        return QString();
    }
    return path;
}

// The mean distance, in pixels, that the red square moves from one frame to
// the next in raw RGB frames of that size; negative when a frame does not
// show it.
double markerMotion(const QString& rawFrames, int width, int height, QString* why)
{
    QFile file(rawFrames);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = rawFrames + QStringLiteral(" cannot be read");
        return -1;
    }
    const QByteArray data = file.readAll();
    const int frameBytes = width * height * 3;
    const int frames = data.size() / frameBytes;
    if (frames < 2) {
        *why = QStringLiteral("%1 frames in %2").arg(frames).arg(rawFrames);
        return -1;
    }
    QList<QPointF> centres;
    for (int f = 0; f < frames; ++f) {
        const auto* pixels = reinterpret_cast<const uchar*>(data.constData()) + f * frameBytes;
        double sumX = 0, sumY = 0;
        int count = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uchar* p = pixels + (y * width + x) * 3;
                if (p[0] > 150 && p[1] < 100 && p[2] < 100) {
                    sumX += x;
                    sumY += y;
                    ++count;
                }
            }
        }
        if (count < 10) {
            *why = QStringLiteral("frame %1 of %2 shows no red square").arg(f).arg(rawFrames);
            return -1;
        }
        centres << QPointF(sumX / count, sumY / count);
    }
    double sum = 0;
    for (int i = 1; i < centres.size(); ++i) {
        const QPointF step = centres.at(i) - centres.at(i - 1);
        sum += std::hypot(step.x(), step.y());
    }
    return sum / (centres.size() - 1);
}

QString statusOf(int row)
{
    return EncodeTaskQueue::singleton().index(row, 1).data().toString();
}

bool ended(const QString& status)
{
    return status == QLatin1String("done") || status == QLatin1String("failed")
           || status == QLatin1String("stopped");
}

} // namespace

class TestAnalysisPanels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_fixture.reset(new WindowFixture);
        QTRY_VERIFY_WITH_TIMEOUT(window().filterController()->isLoaded(), 30000);
        // A small video mode keeps the renders quick.
        window().setProfile(QStringLiteral("quarter_pal"));
        QVERIFY(Mlt::Controller::singleton()->profile().width() < 400);
    }

    void cleanupTestCase() { m_fixture.reset(); }

    // The tone measured by Analyze in the loudness panel: the tasks window
    // comes up with the analysis and its progress, the panel says it is
    // done, and the saved project renders at the target loudness.
    void loudnessReachesTheTarget()
    {
        const QString tone = quietTone(m_fixture->folder(), QStringLiteral("quiet.wav"), 4.0);
        QVERIFY(!tone.isEmpty());
        QByteArray log;
        const double before = integratedLoudness(tone, &log);
        QVERIFY2(std::abs(before + 30.0) < 0.5, log.right(2000).constData());

        QmlFilter* filter = addToClip(tone, kA1, "audioLoudnessTwoPass");
        QVERIFY(filter);
        QCOMPARE(filter->analysisState(), QString("none"));
        const QString saved = m_fixture->folder() + QStringLiteral("/loudness.ovp");
        QVERIFY(analyzeInPanel(*window().audioFiltersDock(), "loudness", QString("done")));
        QPointer<QmlFilter> current = window().filterController()->currentFilter();
        QVERIFY(current);
        QVERIFY2(QString::fromUtf8(current->filter()->get("results")).startsWith("L:"),
                 current->filter()->get("results"));

        window().saveXML(saved);
        const QString rendered = m_fixture->folder() + QStringLiteral("/loudness.wav");
        QVERIFY2(PanelTest::runTool(QStringLiteral("melt"),
                     {saved, "-consumer", "avformat:" + rendered, "vn=1", "acodec=pcm_s16le",
                      "real_time=-1"},
                     &log),
                 log.right(2000).constData());
        const double after = integratedLoudness(rendered, &log);
        QVERIFY2(std::abs(after + 23.0) <= 1.0,
                 qPrintable(QStringLiteral("rendered at %1 LUFS\n").arg(after)
                            + QString::fromUtf8(log.right(1000))));
        VERIFY_TIMELINE_CHECKS(model(), TimelineInvariant::BasicChecks);
    }

    // The shaky clip analysed by the stabiliser's panel renders with the
    // red square moving much less than in the clip.
    void stabiliserSteadiesTheShot()
    {
        const QString shaky = shakyClip(m_fixture->folder(), QStringLiteral("shaky.mp4"), 2.0);
        QVERIFY(!shaky.isEmpty());
        QmlFilter* filter = addToClip(shaky, kV1, "stabilizeTwoPass");
        QVERIFY(filter);
        // Before its analysis the filter passes the clip through and
        // measures nothing while it plays.
        const QString plain = m_fixture->folder() + QStringLiteral("/plain.ovp");
        window().saveXML(plain);

        QVERIFY(analyzeInPanel(*window().videoFiltersDock(), "stabilizer", QString("done")));
        QPointer<QmlFilter> current = window().filterController()->currentFilter();
        QVERIFY(current);
        const QString motionData = QString::fromUtf8(current->filter()->get("results"));
        QVERIFY2(QFileInfo(motionData).isAbsolute() && QFileInfo(motionData).size() > 0,
                 qPrintable(motionData));
        const QString steadied = m_fixture->folder() + QStringLiteral("/steadied.ovp");
        window().saveXML(steadied);

        const Mlt::Profile& profile = Mlt::Controller::singleton()->profile();
        double motion[2] = {0, 0};
        const QString projects[2] = {plain, steadied};
        for (int i = 0; i < 2; ++i) {
            const QString frames = projects[i] + QStringLiteral(".rgb");
            QByteArray log;
            QVERIFY2(PanelTest::runTool(QStringLiteral("melt"),
                         {projects[i], "-consumer", "avformat:" + frames, "f=rawvideo",
                          "pix_fmt=rgb24", "an=1", "real_time=-1"},
                         &log),
                     log.right(2000).constData());
            QString why;
            motion[i] = markerMotion(frames, profile.width(), profile.height(), &why);
            QVERIFY2(motion[i] >= 0, qPrintable(why));
        }
        // The clip's square jumps by tens of pixels a frame.
        QVERIFY2(motion[0] > 20, qPrintable(QString::number(motion[0])));
        QVERIFY2(motion[1] < 0.25 * motion[0],
                 qPrintable(QStringLiteral("moves %1 px a frame steadied, %2 px in the clip")
                                .arg(motion[1])
                                .arg(motion[0])));
        // No motion data is written where melt runs.
        QVERIFY(!QFileInfo::exists(QDir::current().filePath(QStringLiteral("vidstab.trf"))));
        VERIFY_TIMELINE_CHECKS(model(), TimelineInvariant::BasicChecks);
    }

    // An analysis stopped with the tasks window's Stop leaves the filter as
    // it was: results measured before stay and render as before, and the
    // panel says the analysis did not finish.
    void stoppedAnalysisKeepsTheResults()
    {
        // Ten minutes of sound: the analysis is still going when Stop
        // comes.
        const QString tone = quietTone(m_fixture->folder(), QStringLiteral("long.wav"), 600.0, 8000);
        QVERIFY(!tone.isEmpty());
        QmlFilter* filter = addToClip(tone, kA1, "audioLoudnessTwoPass");
        QVERIFY(filter);
        const QByteArray earlier = "L: -30.000000\tR: 0.000000\tP 0.031708";
        filter->filter()->set("results", earlier.constData());
        const QString project = m_fixture->project();
        QCOMPARE(filter->analysisState(), QString("done"));
        const QStringList dataBefore = analysisData();

        FiltersDock& filters = *window().audioFiltersDock();
        QVERIFY(QMetaObject::invokeMethod(&window(), "onShowPropertiesAudioFilterDock"));
        QTRY_VERIFY(panelOf(filters) && findItem(panelOf(filters), "analyzeButton"));
        EncodeTaskQueue& queue = EncodeTaskQueue::singleton();
        const int row = queue.rowCount();
        clickItem(filters.quickView(), findItem(panelOf(filters), "analyzeButton"));
        QTRY_COMPARE(queue.rowCount(), row + 1);
        EncodeTaskDock& tasks = *window().encodeTaskDock();
        QTRY_VERIFY(tasks.isVisible());
        QVERIFY2(QTest::qWaitFor([&] { return statusOf(row).endsWith('%'); }, kAnalysisMs),
                 qPrintable("the analysis reported no progress: " + statusOf(row)));
        QCOMPARE(window().filterController()->currentFilter()->analysisState(), QString("running"));

        tasks.setCurrentRow(row);
        auto stop = tasks.findChild<QPushButton*>(QStringLiteral("stopButton"));
        QVERIFY(stop);
        QTest::mouseClick(stop, Qt::LeftButton);
        QVERIFY2(QTest::qWaitFor([&] { return ended(statusOf(row)); }, kAnalysisMs),
                 qPrintable("the stopped analysis did not end: " + statusOf(row)));
        QCOMPARE(statusOf(row), QString("stopped"));
        QPointer<QmlFilter> current = window().filterController()->currentFilter();
        QVERIFY(current);
        QTRY_COMPARE(current->analysisState(), QString("failed"));
        QCOMPARE(QByteArray(current->filter()->get("results")), earlier);
        QTRY_COMPARE(findItem(panelOf(filters), "analyzeButton")->isEnabled(), true);
        // The project is as before the analysis.
        VERIFY_SAME_PROJECT(m_fixture->project(), project);
        QCOMPARE(analysisData(), dataBefore);
        VERIFY_TIMELINE_CHECKS(model(), TimelineInvariant::BasicChecks);
    }

private:
    MainWindow& window() { return m_fixture->window(); }
    MultitrackModel& model() { return m_fixture->model(); }
    TimelineDock& dock() { return *window().timelineDock(); }

    // The files analyses left in the data folder.
    static QStringList analysisData()
    {
        const QString data = QStandardPaths::standardLocations(QStandardPaths::AppDataLocation).value(0);
        return QDir(data + QStringLiteral("/analysis")).entryList(QDir::Files, QDir::Name);
    }

    // A timeline of the media alone on the row's track, its clip selected
    // and the catalogue entry added from its filters dock; the panel's
    // filter, or null.
    static QmlFilter* failed(const char* why)
    {
        qWarning("%s", why);
        return nullptr;
    }

    QmlFilter* addToClip(const QString& media, int row, const char* id)
    {
        QUndoStack* stack = window().undoStack();
        while (stack->canUndo())
            stack->undo();
        stack->clear();
        Mlt::EngineCriticalSection::enter();
        bool built = true;
        for (int track = 0; track < 4; ++track)
            built = TimelineFixture::setEntries(model(), track, QStringLiteral("_1")) && built;
        model().adjustBackgroundDuration();
        Mlt::EngineCriticalSection::leave();
        if (!built)
            return failed("the timeline could not be emptied");
        dock().appendFromPath(row, media);
        std::unique_ptr<Mlt::Playlist> playlist = model().trackPlaylist(row);
        // The track's blank may go with the append.
        if (!QTest::qWaitFor([&] {
                return playlist->count() > 0 && !playlist->is_blank(playlist->count() - 1);
            }))
            return failed("the media was not appended to its track");
        dock().setSelection(QList<int>(), row);
        dock().setSelection({playlist->count() - 1}, row);
        AttachedFiltersModel& attached = *window().filterController()->attachedModel();
        if (!QTest::qWaitFor([&] { return attached.isProducerSelected(); }))
            return failed("the clip was not selected");
        QmlMetadata* entry = window().filterController()->metadataForUniqueId(id);
        if (!entry)
            return failed("the catalogue has no such entry");
        FiltersDock& filters = entry->isAudio() ? *window().audioFiltersDock()
                                                : *window().videoFiltersDock();
        QMetaObject::invokeMethod(&window(), entry->isAudio() ? "onShowPropertiesAudioFilterDock"
                                                              : "onShowPropertiesVideoFilterDock");
        MetadataModel& catalogue = *window().filterController()->metadataModel();
        if (!QTest::qWaitFor([&] { return filters.isVisible(); })
            || !addFromCatalogue(filters, catalogue, id))
            return failed("the catalogue's tile could not be clicked");
        if (!QTest::qWaitFor([&] {
                QmlFilter* current = window().filterController()->currentFilter();
                return current && current->metadata()
                       && current->metadata()->uniqueId() == QLatin1String(id) && panelOf(filters)
                       && findItem(panelOf(filters), "analyzeButton");
            }))
            return failed("the filter's panel with its Analyze button did not show");
        return window().filterController()->currentFilter();
    }

    // Clicks Analyze in the panel the dock shows: the tasks window comes
    // up with a row for the analysis that shows its progress, and the
    // panel shows the analysis running until it ends in state.
    bool analyzeInPanel(FiltersDock& filters, const QString& name, const QString& state)
    {
        bool ok = false;
        [&] {
            EncodeTaskQueue& queue = EncodeTaskQueue::singleton();
            const int row = queue.rowCount();
            EncodeTaskDock& tasks = *window().encodeTaskDock();
            // Every status the analysis' row shows, and the window as it
            // showed the first progress.
            QStringList statuses;
            QImage shown;
            QMetaObject::Connection watch = connect(
                &queue, &QAbstractItemModel::dataChanged, this, [&](const QModelIndex& topLeft) {
                    if (topLeft.row() != row || topLeft.column() != 1)
                        return;
                    const QString status = topLeft.data().toString();
                    statuses << status;
                    if (status.endsWith('%') && shown.isNull() && tasks.isVisible())
                        shown = tasks.grab().toImage();
                });
            QQuickItem* button = findItem(panelOf(filters), QStringLiteral("analyzeButton"));
            QVERIFY(button && button->isEnabled());
            clickItem(filters.quickView(), button);
            QTRY_COMPARE(queue.rowCount(), row + 1);
            QTRY_VERIFY(tasks.isVisible());
            QVERIFY(queue.index(row, 0).data().toString().startsWith("Analyze "));
            QVERIFY2(QTest::qWaitFor([&] { return ended(statusOf(row)); }, kAnalysisMs),
                     qPrintable("the analysis did not end; its row shows " + statusOf(row)));
            disconnect(watch);
            QCOMPARE(statusOf(row), QString("done"));
            QVERIFY2(std::any_of(statuses.cbegin(), statuses.cend(),
                                 [](const QString& status) { return status.endsWith('%'); }),
                     qPrintable(statuses.join(", ")));
            QVERIFY(!shown.isNull());
            const QString folder = qEnvironmentVariable("ORVANTA_PANEL_SCREENSHOTS");
            if (!folder.isEmpty()) {
                QDir().mkpath(folder);
                shown.save(QDir(folder).filePath("tasks-" + name + ".png"));
                filters.grab().save(QDir(folder).filePath("panel-" + name + ".png"));
            }
            QTRY_COMPARE(window().filterController()->currentFilter()->analysisState(), state);
            QQuickItem* stateText = findItem(panelOf(filters), QStringLiteral("analysisState"));
            QVERIFY(stateText);
            QTRY_VERIFY(stateText->property("text").toString().startsWith("Analyzed"));
            ok = true;
        }();
        return ok;
    }

    QScopedPointer<WindowFixture> m_fixture;
};

ORVANTA_TEST_MAIN(TestAnalysisPanels)

#include "tst_analysispanels.moc"
