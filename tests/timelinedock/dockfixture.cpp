/*
 * Builds the timeline dock for the tests around a recording host and brings it back to a known
 * state for each case. The constructor prepares the engine and sets the host before the dock
 * exists, then loads the view; reset() lets go of the player's producer, rebuilds the timeline and
 * clears the records last. The other methods pass on to the model, the player or the loaded
 * document.
 */
#include "dockfixture.h"

#include "maincontroller.h"
#include "ovlanvoe.h"
#include "multitrackmodel.h"
#include "timelinedock.h"
#include "timelinefixture.h"

#include <mltcontroller.h>

#include <QQuickItem>
#include <QUrl>

static void initTestResources()
{
    Q_INIT_RESOURCE(timelinedocktest);
}

DockFixture::DockFixture()
{
    initTestResources();
    TimelineFixture::prepareEngine();
    MainController::sharedInstance().setHost(&m_host);
    m_dock = new TimelineDock;
    m_dock->setHost(&m_host);
    // The host's copy, cut and paste work through this pointer.
    m_host.dock = m_dock;
    // The program's own timeline view when the test names it, so that what
    // it shows can be checked against the model; else the stand-in.
    const QString view = qEnvironmentVariable("ORVANTA_TIMELINE_VIEW");
    m_showsProgramView = !view.isEmpty();
    if (m_showsProgramView)
        OvLanvoe::registerCommonTypes();
    m_dock->setQmlSource(m_showsProgramView
                             ? QUrl::fromLocalFile(view)
                             : QUrl(QStringLiteral("qrc:/timelinedocktest/timeline.qml")));
    m_dock->load(true);
    if (m_showsProgramView) {
        // The view makes items for what it shows, so it needs a size: the
        // width of a small window.
        m_dock->resize(1000, 360);
        m_dock->show();
    }
}

DockFixture::~DockFixture()
{
    // The undo commands go first, while the dock and model they work on still exist.
    m_host.stack.clear();
    MainController::sharedInstance().setHost(nullptr);
    delete m_dock;
    // The engine's consumer threads end before the process does.
    Mlt::Controller::destroy();
}

MultitrackModel& DockFixture::model()
{
    return m_dock->model();
}

QQuickItem* DockFixture::root() const
{
    return m_dock->rootObject();
}

bool DockFixture::reset(const QStringList& rows)
{
    // The player drops the old tractor before the timeline is closed.
    showNothing();
    m_host.stack.clear();
    MultitrackModel& timeline = model();
    timeline.setSelection(TIMELINE_SELECTION());
    timeline.close();
    TimelineFixture::makeDefaultTimeline(timeline);
    for (int row = 0; row < rows.size(); ++row) {
        if (!rows.at(row).isEmpty() && !TimelineFixture::setEntries(timeline, row, rows.at(row)))
            return false;
    }
    timeline.setSelection(TIMELINE_SELECTION());
    showTimeline();
    setPlayhead(0);
    m_dock->setCurrentTrack(V1);
    // Cleared last, so that calls caused by the setup are not counted in the case.
    m_host.calls.clear();
    if (QQuickItem* item = root()) {
        item->setProperty("pulseCount", 0);
        item->setProperty("pulsedTrack", -1);
        item->setProperty("selectMultitrackCount", 0);
    }
    return true;
}

void DockFixture::showTimeline()
{
    Mlt::Controller::singleton()->setProducer(new Mlt::Producer(*model().tractor()), false);
}

void DockFixture::showClip(Mlt::Producer* clip)
{
    Mlt::Controller::singleton()->setProducer(clip, false);
}

void DockFixture::showNothing()
{
    Mlt::Controller::singleton()->setProducer(nullptr, false);
    Mlt::Controller::singleton()->setSavedProducer(nullptr);
}

void DockFixture::setPlayhead(int frame)
{
    // Calls the dock's slot directly; the player itself does not seek.
    m_dock->onSeeked(frame);
}

void DockFixture::lockTrack(int row, bool locked)
{
    model().setTrackLock(row, locked);
}

int DockFixture::pulseCount() const
{
    // -1 means that no document is loaded, which a count of 0 would hide.
    return root() ? root()->property("pulseCount").toInt() : -1;
}

int DockFixture::pulsedTrack() const
{
    return root() ? root()->property("pulsedTrack").toInt() : -1;
}
