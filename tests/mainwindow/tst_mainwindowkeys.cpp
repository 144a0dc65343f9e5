#include "commandtestutil.h"
#include "enginecriticalsection.h"
#include "filtercontroller.h"
#include "glwidget.h"
#include "mainwindow.h"
#include "mltcontroller.h"
#include "multitrackmodel.h"
#include "player.h"
#include "qmlmetadata.h"
#include "scripteddialogservice.h"
#include "testsupport.h"
#include "timelinedock.h"
#include "timelinefixture.h"
#include "timelineinvariant.h"
#include "windowfixture.h"

#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest/QtTest>

#include <memory>

namespace {

// The project every key case starts from (rows V2, V1, A1, A2); A1 is long
// enough for the stepping keys to stay inside the timeline.
const char* const kRows[] = {"_50 D:0-99 G:100-139", "A:0-99 B:0-49 C:0-79", "E:0-999", "_1"};

// The length of the player's source clip "Z" that A and B put on the
// timeline.
const int kSourceLength = 25;

struct Modifiers
{
    Qt::KeyboardModifiers value;
    const char* name;
};

} // namespace

Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class TestMainWindowKeys : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_fixture;
    QString m_sourceFile;

    MainWindow& window() { return m_fixture->window(); }
    TimelineDock& dock() { return *window().timelineDock(); }
    MultitrackModel& model() { return m_fixture->model(); }

    // The fixture project shown in the player at the playhead (inside B),
    // the source clip remembered by the engine, V1 current, nothing
    // selected, no undo step.
    void reset(int playhead = 120)
    {
        QUndoStack* stack = window().undoStack();
        while (stack->canUndo())
            stack->undo();
        stack->clear();
        window().setWindowModified(false);
        // Straight in MLT, so inside the section that keeps the player's
        // rendering out of the timeline.
        Mlt::EngineCriticalSection::enter();
        bool built = true;
        for (int row = 0; row < 4; ++row)
            built = TimelineFixture::setEntries(model(), row, QString::fromLatin1(kRows[row])) && built;
        model().adjustBackgroundDuration();
        Mlt::EngineCriticalSection::leave();
        QVERIFY(built);
        QCOMPARE(model().rowCount(), 4);
        showSource();
        dock().setSelection(QList<int>(), 1);
        dock().setCurrentTrack(1);
        // The source clip goes to the engine's memory.
        showTimelineAt(playhead);
        QVERIFY(Mlt::Controller::singleton()->savedProducer());
        QCOMPARE(dock().position(), playhead);
        QCOMPARE(dock().currentTrack(), 1);
    }

    // The project by rows, unaffected by the order of tracks in the tractor.
    QString rowsXml()
    {
        m_fixture->settleBackground();
        return CommandTest::projectRowsXml(model());
    }

    // The timeline in the player, paused at the frame.
    void showTimelineAt(int frame)
    {
        // A seek asked for while the display still draws the frame before
        // may be passed over; ask again until the frame is shown. The
        // timeline learns of the shown frame a moment after the player.
        auto shown = [&] {
            return window().player()->position() == frame && dock().position() == frame;
        };
        window().seekTimeline(frame);
        QVERIFY(Mlt::Controller::singleton()->isMultitrack());
        for (int attempt = 0; attempt < 4 && !QTest::qWaitFor(shown, 3000); ++attempt)
            window().seekTimeline(frame);
        QCOMPARE(window().player()->position(), frame);
    }

    // The source clip in the player, paused: media frames 0 to 24,
    // labelled "Z" for the entry texts.
    void showSource()
    {
        auto source = new Mlt::Producer(Mlt::Controller::singleton()->profile(),
                                        m_sourceFile.toUtf8().constData());
        QVERIFY(source->is_valid());
        source->set(TimelineFixture::kLabelProperty, "Z");
        source->set_in_and_out(0, kSourceLength - 1);
        // Opened, a clip plays after a moment unless asked not to, whatever
        // the player shows by then.
        window().setPauseAfterOpen(true);
        window().open(source);
        QVERIFY(Mlt::Controller::singleton()->isClip());
    }

private slots:
    void initTestCase()
    {
        m_fixture.reset(new WindowFixture);
        TimelineFixture::prepareEngine();
        m_sourceFile = WindowFixture::mp4Clip(m_fixture->folder(), "source.mp4");
        QVERIFY(!m_sourceFile.isEmpty());
    }

    void cleanupTestCase() { m_fixture.reset(); }

    void edits_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        // The current track, whose entries the edit changes.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("entries");

        const Qt::KeyboardModifiers none = Qt::NoModifier;
        const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        const Qt::KeyboardModifiers meta = Qt::MetaModifier;
        const QString v1 = QStringLiteral("A:0-99 B:0-49 C:0-79");
        const QString appended = v1 + QStringLiteral(" Z:0-24");

        QTest::newRow("A appends") << int(Qt::Key_A) << none << 1 << appended;
        QTest::newRow("Ctrl+A appends") << int(Qt::Key_A) << ctrl << 1 << appended;
        QTest::newRow("Meta+A appends") << int(Qt::Key_A) << meta << 1 << appended;
        QTest::newRow("Ctrl+Shift+A appends") << int(Qt::Key_A) << (ctrl | shift) << 1
                                              << appended;
        QTest::newRow("Shift+A does nothing") << int(Qt::Key_A) << shift << 1 << v1;
        QTest::newRow("B overwrites at the playhead")
            << int(Qt::Key_B) << none << 1 << "A:0-99 B:0-19 Z:0-24 B:45-49 C:0-79";
        QTest::newRow("Shift+B does nothing") << int(Qt::Key_B) << shift << 1 << v1;
        QTest::newRow("S splits under the playhead")
            << int(Qt::Key_S) << none << 1 << "A:0-99 B:0-19 B:20-49 C:0-79";
        QTest::newRow("Shift+S splits too") << int(Qt::Key_S) << shift << 1
                                            << "A:0-99 B:0-19 B:20-49 C:0-79";
        const QString v2 = QStringLiteral("_50 D:0-99 G:100-139");
        const QString rippled = QStringLiteral("_50 G:100-139");
        const QString lifted = QStringLiteral("_150 G:100-139");
        QTest::newRow("X removes with ripple") << int(Qt::Key_X) << none << 0 << rippled;
        QTest::newRow("Meta+X removes with ripple") << int(Qt::Key_X) << meta << 0 << rippled;
        QTest::newRow("Shift+X does nothing") << int(Qt::Key_X) << shift << 0 << v2;
        QTest::newRow("Z lifts") << int(Qt::Key_Z) << none << 0 << lifted;
        QTest::newRow("Shift+Z does nothing") << int(Qt::Key_Z) << shift << 0 << v2;
        QTest::newRow("Meta+Z does nothing") << int(Qt::Key_Z) << meta << 0 << v2;
        QTest::newRow("Shift+Delete removes with ripple") << int(Qt::Key_Delete) << shift << 0
                                                          << rippled;
        QTest::newRow("Delete lifts") << int(Qt::Key_Delete) << none << 0 << lifted;
        QTest::newRow("Backspace lifts") << int(Qt::Key_Backspace) << none << 0 << lifted;
        QTest::newRow("Shift+Backspace removes with ripple")
            << int(Qt::Key_Backspace) << shift << 0 << rippled;
        QTest::newRow("Ctrl+Delete lifts") << int(Qt::Key_Delete) << ctrl << 0 << lifted;
        // The main video track keeps no gap: there a lift closes it.
        QTest::newRow("Z on the main video track") << int(Qt::Key_Z) << none << 1
                                                   << "A:0-99 C:0-79";
        QTest::newRow("X on the main video track") << int(Qt::Key_X) << none << 1
                                                   << "A:0-99 C:0-79";
        QTest::newRow("an unlisted key does nothing") << int(Qt::Key_Q) << none << 1 << v1;
    }

    // Each edit key changes the model as its operation does, as one undo
    // step, and undo and redo give the project back exactly.
    void edits()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, row);
        QFETCH(QString, entries);
        reset();
        dock().setCurrentTrack(row);
        const QString before = m_fixture->project();
        const bool changes = TimelineFixture::entries(model(), row) != entries;

        m_fixture->press(key, modifiers);
        QCOMPARE(TimelineFixture::entries(model(), row), entries);
        QCOMPARE(window().undoStack()->count(), changes ? 1 : 0);
        VERIFY_TIMELINE(model());
        if (!changes) {
            QCOMPARE(m_fixture->project(), before);
            return;
        }
        const QString after = m_fixture->project();
        window().undoStack()->undo();
        VERIFY_SAME_PROJECT(m_fixture->project(), before);
        VERIFY_TIMELINE(model());
        window().undoStack()->redo();
        VERIFY_SAME_PROJECT(m_fixture->project(), after);
        VERIFY_TIMELINE(model());
    }

    void quickFilterKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QByteArray>("request");
        const Qt::KeyboardModifiers alt = Qt::AltModifier;
        const Qt::KeyboardModifiers altShift = Qt::AltModifier | Qt::ShiftModifier;
        QTest::newRow("Alt+P size and position") << int(Qt::Key_P) << alt << QByteArray("addPositionAndSize");
        QTest::newRow("Alt+R rotate") << int(Qt::Key_R) << alt << QByteArray("addRotate");
        QTest::newRow("Alt+C crop") << int(Qt::Key_C) << alt << QByteArray("addCrop");
        QTest::newRow("Alt+I video fade in") << int(Qt::Key_I) << alt << QByteArray("addFadeInVideo");
        QTest::newRow("Alt+O video fade out") << int(Qt::Key_O) << alt << QByteArray("addFadeOutVideo");
        QTest::newRow("Alt+Shift+I audio fade in") << int(Qt::Key_I) << altShift
                                                   << QByteArray("addFadeInAudio");
        QTest::newRow("Alt+Shift+O audio fade out") << int(Qt::Key_O) << altShift
                                                    << QByteArray("addFadeOutAudio");
        QTest::newRow("Alt+V volume") << int(Qt::Key_V) << alt << QByteArray("addVolume");
        QTest::newRow("Alt+T text") << int(Qt::Key_T) << alt << QByteArray("addText");
        QTest::newRow("Alt+Ctrl+C is no quick filter")
            << int(Qt::Key_C) << (alt | Qt::ControlModifier) << QByteArray();
        QTest::newRow("Alt+Q is no quick filter") << int(Qt::Key_Q) << alt << QByteArray();
    }

    // Each quick-filter key asks the filters for its filter, once, for the
    // clip selected on a video track; nothing else is asked.
    void quickFilterKeys()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QByteArray, request);
        reset();
        dock().setSelection(QList<int>() << 1, 1);
        const QByteArray requests[] = {"addPositionAndSize", "addRotate", "addCrop",
                                       "addFadeInVideo", "addFadeOutVideo", "addFadeInAudio",
                                       "addFadeOutAudio", "addVolume", "addText"};
        QList<QSharedPointer<QSignalSpy>> spies;
        for (const QByteArray& name : requests)
            spies << QSharedPointer<QSignalSpy>::create(&dock(), ("2" + name + "()").constData());
        QSignalSpy added(&dock(), &TimelineDock::filterAdded);
        m_fixture->press(key, modifiers);
        for (int i = 0; i < spies.size(); ++i)
            QCOMPARE(spies.at(i)->count(), requests[i] == request ? 1 : 0);
        QCOMPARE(added.count(), request.isEmpty() ? 0 : 1);
    }

    // Attaching a filter and changing it from its panel are undo steps of
    // the window, each undone and redone to the same project.
    void filterEditsAreUndoSteps()
    {
        reset();
        dock().setSelection(QList<int>() << 1, 1);
        FilterController* filters = window().filterController();
        auto* crop = new QmlMetadata;
        crop->setObjectName(QStringLiteral("crop"));
        crop->set_mlt_service(QStringLiteral("crop"));
        filters->addMetadata(crop);
        const QString before = m_fixture->project();
        filters->addFilter(QStringLiteral("crop"));
        QCOMPARE(filters->attachedModel()->rowCount(), 1);
        QCOMPARE(window().undoStack()->count(), 1);
        QTRY_VERIFY(filters->currentFilter());
        // (An unset number comes back as 0: give it a value of its own.)
        filters->currentFilter()->filter()->set("top", 4);
        const QString attached = m_fixture->project();
        filters->currentFilter()->set(QStringLiteral("top"), 12);
        QCOMPARE(window().undoStack()->count(), 2);
        const QString after = m_fixture->project();

        window().undoStack()->undo();
        VERIFY_SAME_PROJECT(m_fixture->project(), attached);
        window().undoStack()->undo();
        VERIFY_SAME_PROJECT(m_fixture->project(), before);
        window().undoStack()->redo();
        window().undoStack()->redo();
        VERIFY_SAME_PROJECT(m_fixture->project(), after);
        VERIFY_TIMELINE(model());
    }

    // A filter asked for with no clip selected (from a resource dock) is
    // refused with a notice that says what to do.
    void filterWithoutClipTellsWhy()
    {
        reset();
        dock().setSelection(QList<int>(), -1);
        FilterController* filters = window().filterController();
        auto* crop = new QmlMetadata;
        crop->setObjectName(QStringLiteral("crop"));
        crop->set_mlt_service(QStringLiteral("crop"));
        filters->addMetadata(crop);
        m_fixture->dialogs().clear();
        filters->addFilter(QStringLiteral("crop"));
        QCOMPARE(filters->attachedModel()->rowCount(), 0);
        QCOMPARE(window().undoStack()->count(), 0);
        QTRY_COMPARE(m_fixture->dialogs().messages().size(), 1);
        const MessageBoxRequest request = m_fixture->dialogs().messages().first();
        QCOMPARE(request.title, QStringLiteral("Tips"));
        QVERIFY(request.text.contains(QStringLiteral("select the clip")));
    }

    // A clip template opens on its size and position filter: the filters
    // page shows and the timeline selects that filter.
    void templateOpensOnItsSizeAndPosition()
    {
        reset();
        std::unique_ptr<Mlt::Producer> clip(model().trackPlaylist(1)->get_clip(1));
        Mlt::Producer media(clip->parent());
        media.set("orvanta:template", "template");
        Mlt::Filter brightness(Mlt::Controller::singleton()->profile(), "brightness");
        media.attach(brightness);
        Mlt::Filter affine(Mlt::Controller::singleton()->profile(), "affine");
        affine.set("orvanta:filter", "affineSizePosition");
        media.attach(affine);
        QSignalSpy selected(&dock(), &TimelineDock::sizeAndPositionFilterSelected);
        dock().setSelection(QList<int>() << 1, 1);
        QTRY_COMPARE(selected.count(), 1);
        QCOMPARE(selected.first().first().toInt(), 1);
        media.detach(affine);
        media.detach(brightness);
        media.set("orvanta:template", "");
    }

    void tracks_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QStringList>("names");
        const QStringList unchanged {"V2", "V1", "A1", "A2"};
        QTest::newRow("Ctrl+U adds an audio track")
            << int(Qt::Key_U) << Qt::KeyboardModifiers(Qt::ControlModifier)
            << QStringList {"V2", "V1", "A1", "A2", "A3"};
        QTest::newRow("Ctrl+Y adds a video track")
            << int(Qt::Key_Y) << Qt::KeyboardModifiers(Qt::ControlModifier)
            << QStringList {"V3", "V2", "V1", "A1", "A2"};
        QTest::newRow("U alone does nothing") << int(Qt::Key_U)
                                              << Qt::KeyboardModifiers(Qt::NoModifier) << unchanged;
        QTest::newRow("Ctrl+Shift+Y does nothing")
            << int(Qt::Key_Y) << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)
            << unchanged;
    }

    void tracks()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QStringList, names);
        reset();
        const QString before = rowsXml();
        m_fixture->press(key, modifiers);
        QStringList shown;
        for (int row = 0; row < model().rowCount(); ++row)
            shown << model().index(row, 0).data(MultitrackModel::NameRole).toString();
        QCOMPARE(shown, names);
        // The check takes row 1 for the main video track, which a new top
        // track moves down; the fixture's V2 has gaps.
        const TimelineInvariant::Checks checks = names.first() == QLatin1String("V3")
                                                     ? TimelineInvariant::BasicChecks
                                                     : TimelineInvariant::DefaultChecks;
        VERIFY_TIMELINE_CHECKS(model(), checks);
        const bool changes = names.size() != 4;
        QCOMPARE(window().undoStack()->count(), changes ? 1 : 0);
        if (changes) {
            const QString after = rowsXml();
            window().undoStack()->undo();
            VERIFY_SAME_PROJECT(rowsXml(), before);
            VERIFY_TIMELINE(model());
            window().undoStack()->redo();
            VERIFY_SAME_PROJECT(rowsXml(), after);
            window().undoStack()->undo();
        }
        VERIFY_TIMELINE(model());
    }

    // The Meta toggles of the current track, each one undo step.
    void trackToggles()
    {
        reset();
        const QString before = m_fixture->project();
        const QModelIndex v1 = model().index(1, 0);
        m_fixture->press(Qt::Key_M, Qt::MetaModifier);
        QVERIFY(v1.data(MultitrackModel::MuteRole).toBool());
        m_fixture->press(Qt::Key_H, Qt::MetaModifier);
        QVERIFY(v1.data(MultitrackModel::HiddenRole).toBool());
        m_fixture->press(Qt::Key_L, Qt::MetaModifier);
        QVERIFY(dock().isTrackLocked(1));
        QCOMPARE(window().undoStack()->count(), 3);
        VERIFY_TIMELINE(model());
        // A locked track refuses the edit keys.
        m_fixture->press(Qt::Key_X);
        QCOMPARE(window().undoStack()->count(), 3);
        m_fixture->press(Qt::Key_L, Qt::MetaModifier);
        QVERIFY(!dock().isTrackLocked(1));
        // Without Meta, M is no toggle.
        m_fixture->press(Qt::Key_M);
        QCOMPARE(window().undoStack()->count(), 4);
        const QString after = m_fixture->project();
        while (window().undoStack()->canUndo())
            window().undoStack()->undo();
        VERIFY_SAME_PROJECT(m_fixture->project(), before);
        VERIFY_TIMELINE(model());
        while (window().undoStack()->canRedo())
            window().undoStack()->redo();
        VERIFY_SAME_PROJECT(m_fixture->project(), after);
        VERIFY_TIMELINE(model());
    }

    // Copy and paste by key: C takes the selected clip, V puts it in at
    // the playhead.
    void copyAndPaste()
    {
        reset(100);
        dock().setSelection(QList<int>() << 2, 1);
        Mlt::Producer* copied = model().copiedProducer();
        m_fixture->press(Qt::Key_C, Qt::ShiftModifier);
        QCOMPARE(model().copiedProducer(), copied);
        m_fixture->press(Qt::Key_C);
        QVERIFY(model().copiedProducer());
        QVERIFY(model().copiedProducer() != copied);
        QCOMPARE(window().undoStack()->count(), 0);
        m_fixture->press(Qt::Key_V);
        QCOMPARE(TimelineFixture::entries(model(), 1), QString("A:0-99 C:0-79 B:0-49 C:0-79"));
        QCOMPARE(window().undoStack()->count(), 1);
        VERIFY_TIMELINE(model());
        const QString after = m_fixture->project();
        window().undoStack()->undo();
        QCOMPARE(TimelineFixture::entries(model(), 1), QString("A:0-99 B:0-49 C:0-79"));
        VERIFY_TIMELINE(model());
        window().undoStack()->redo();
        VERIFY_SAME_PROJECT(m_fixture->project(), after);
        VERIFY_TIMELINE(model());
    }

    // Moving the current track and the selection.
    void selectionKeys()
    {
        reset();
        m_fixture->press(Qt::Key_Up);
        QCOMPARE(dock().currentTrack(), 0);
        m_fixture->press(Qt::Key_Up);
        QCOMPARE(dock().currentTrack(), 0);
        // Down without Ctrl moves the track only.
        dock().setSelection(QList<int>() << 2, 0);
        m_fixture->press(Qt::Key_Down);
        QCOMPARE(dock().currentTrack(), 1);
        QCOMPARE(dock().selection(), QList<int>() << 2);
        // With Ctrl the clip at the remembered centre (frame 0) is selected
        // on the new track.
        dock().setCurrentTrack(0);
        dock().setSelection(QList<int>() << 2, 0);
        m_fixture->press(Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(dock().currentTrack(), 1);
        QCOMPARE(dock().selection(), QList<int>() << 0);
        QCOMPARE(model().selection().selectedTrack, 1);

        // Ctrl+Right and Ctrl+Left step through the clips of the track.
        m_fixture->press(Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(dock().selection(), QList<int>() << 1);
        m_fixture->press(Qt::Key_Right, Qt::ControlModifier);
        m_fixture->press(Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(dock().selection(), QList<int>() << 2);
        m_fixture->press(Qt::Key_Left, Qt::ControlModifier);
        m_fixture->press(Qt::Key_Left, Qt::ControlModifier);
        m_fixture->press(Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(dock().selection(), QList<int>() << 0);
        QCOMPARE(window().clipCentre(), 0);

        // Without a selection Ctrl+Left selects the clip under the playhead.
        m_fixture->press(Qt::Key_D, Qt::ControlModifier);
        QVERIFY(dock().selection().isEmpty());
        m_fixture->press(Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(dock().selection(), QList<int>() << 1);
        m_fixture->press(Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(dock().selection(), QList<int>() << 1);

        // Zoom keys reach the document while the dock is shown.
        const int zoomIns = m_fixture->documentCount("zoomInCount");
        m_fixture->press(Qt::Key_Plus);
        m_fixture->press(Qt::Key_Equal);
        m_fixture->press(Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(m_fixture->documentCount("zoomInCount"), zoomIns + 2);
        m_fixture->press(Qt::Key_Minus);
        QCOMPARE(m_fixture->documentCount("zoomOutCount"), 1);
        m_fixture->press(Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(m_fixture->documentCount("resetZoomCount"), 1);
        dock().setSelection(QList<int>(), 1);
        QCOMPARE(window().undoStack()->count(), 0);
        VERIFY_TIMELINE(model());
    }

    void stepping_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("fpsNumerator");
        QTest::addColumn<int>("fpsDenominator");
        QTest::addColumn<int>("target");
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
        QTest::newRow("Home") << int(Qt::Key_Home) << none << 25 << 1 << 0;
        QTest::newRow("End") << int(Qt::Key_End) << none << 25 << 1 << 999;
        QTest::newRow("Left") << int(Qt::Key_Left) << none << 25 << 1 << 99;
        QTest::newRow("Right") << int(Qt::Key_Right) << none << 25 << 1 << 101;
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << none << 25 << 1 << 75;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << none << 25 << 1 << 125;
        QTest::newRow("Shift+Page Down") << int(Qt::Key_PageDown) << shift << 25 << 1 << 150;
        QTest::newRow("Ctrl+Page Down") << int(Qt::Key_PageDown) << ctrl << 25 << 1 << 225;
        QTest::newRow("Ctrl+Shift+Page Down at 25")
            << int(Qt::Key_PageDown) << (ctrl | shift) << 25 << 1 << 350;
        QTest::newRow("Ctrl+Shift+Page Down at 29.97")
            << int(Qt::Key_PageDown) << (ctrl | shift) << 30000 << 1001 << 400;
        QTest::newRow("Ctrl+Shift+Page Up before the start")
            << int(Qt::Key_PageUp) << (ctrl | shift) << 25 << 1 << -1;
    }

    // Transport keys seek the player from its position (frame 100); a seek
    // before the start is not asked for.
    void stepping()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, fpsNumerator);
        QFETCH(int, fpsDenominator);
        QFETCH(int, target);
        reset();
        showTimelineAt(100);
        Mlt::Profile& profile = Mlt::Controller::singleton()->profile();
        const int numerator = profile.frame_rate_num();
        const int denominator = profile.frame_rate_den();
        profile.set_frame_rate(fpsNumerator, fpsDenominator);
        QSignalSpy seeks(window().player(), &Player::seeked);
        m_fixture->press(key, modifiers);
        profile.set_frame_rate(numerator, denominator);
        if (target < 0) {
            QCOMPARE(seeks.count(), 0);
        } else {
            QCOMPARE(seeks.count(), 1);
            QCOMPARE(seeks.first().first().toInt(), target);
        }
    }

    // J, K and L: K held turns J and L into single frame steps.
    void shuttleKeys()
    {
        reset();
        showTimelineAt(100);
        Player* player = window().player();
        QSignalSpy seeks(player, &Player::seeked);
        QSignalSpy rewinds(player, &Player::rewound);
        QSignalSpy forwards(player, &Player::fastForwarded);
        QSignalSpy pauses(player, &Player::paused);

        m_fixture->keyDown(Qt::Key_K);
        QVERIFY(window().isKKeyHeld());
        QCOMPARE(pauses.count(), 1);
        m_fixture->press(Qt::Key_J);
        m_fixture->press(Qt::Key_L);
        QCOMPARE(seeks.count(), 2);
        QCOMPARE(seeks.at(0).first().toInt(), 99);
        QCOMPARE(seeks.at(1).first().toInt(), 101);
        QCOMPARE(rewinds.count(), 0);
        m_fixture->keyUp(Qt::Key_K);
        QVERIFY(!window().isKKeyHeld());
        m_fixture->press(Qt::Key_J);
        QCOMPARE(rewinds.count(), 1);
        m_fixture->press(Qt::Key_L);
        QCOMPARE(forwards.count(), 1);
        m_fixture->press(Qt::Key_K);
        window().player()->pause();

        QSignalSpy plays(player, &Player::played);
        window().onShuttle(0.5f);
        window().onShuttle(-0.5f);
        QCOMPARE(plays.count(), 2);
        QCOMPARE(plays.at(0).first().toDouble(), 5.0);
        QCOMPARE(plays.at(1).first().toDouble(), -10.0);
        const int paused = pauses.count();
        window().onShuttle(0.000001f);
        QCOMPARE(pauses.count(), paused + 1);
        QCOMPARE(plays.count(), 2);
    }

    // I and O: the source clip's points in the player, or a trim of the
    // clip under the playhead while the project tab is current.
    void inAndOutPoints()
    {
        reset();
        showSource();
        QSignalSpy ins(window().player(), &Player::inChanged);
        window().player()->seek(10);
        QTRY_COMPARE_WITH_TIMEOUT(window().player()->position(), 10, 10000);
        QVERIFY(window().player()->tabIndex() != Player::ProjectTab);
        m_fixture->press(Qt::Key_I);
        QCOMPARE(ins.count(), 1);
        QCOMPARE(ins.first().first().toInt(), 10);
        QCOMPARE(Mlt::Controller::singleton()->producer()->get_in(), 10);
        QCOMPARE(window().undoStack()->count(), 0);
        // A cut point of the source clip marks the window modified only
        // without a timeline; there is one.
        QVERIFY(!window().isWindowModified());

        showTimelineAt(120);
        QCOMPARE(window().player()->tabIndex(), Player::ProjectTab);
        dock().setCurrentTrack(0);
        const QString before = m_fixture->project();
        // I trims the clip under the playhead to it, leaving the gap; with
        // Shift the rest of the track follows.
        m_fixture->press(Qt::Key_I);
        QCOMPARE(TimelineFixture::entries(model(), 0), QString("_120 D:70-99 G:100-139"));
        QCOMPARE(window().undoStack()->count(), 1);
        VERIFY_TIMELINE(model());
        window().undoStack()->undo();
        VERIFY_SAME_PROJECT(m_fixture->project(), before);
        m_fixture->press(Qt::Key_I, Qt::ShiftModifier);
        QCOMPARE(TimelineFixture::entries(model(), 0), QString("_50 D:70-99 G:100-139"));
        VERIFY_TIMELINE(model());
        const QString rippled = m_fixture->project();
        window().undoStack()->undo();
        VERIFY_SAME_PROJECT(m_fixture->project(), before);
        window().undoStack()->redo();
        VERIFY_SAME_PROJECT(m_fixture->project(), rippled);
        // O trims the out point the same way. The ripple trim moved the
        // playhead to the clip's start.
        window().undoStack()->undo();
        showTimelineAt(120);
        QCOMPARE(dock().position(), 120);
        m_fixture->press(Qt::Key_O);
        QCOMPARE(TimelineFixture::entries(model(), 0), QString("_50 D:0-69 _30 G:100-139"));
        VERIFY_TIMELINE(model());
        window().undoStack()->undo();
        VERIFY_SAME_PROJECT(m_fixture->project(), before);
        VERIFY_TIMELINE(model());
    }

    // Escape: from the timeline to the remembered source clip and back.
    void escapeSwitchesSourceAndProject()
    {
        reset();
        Mlt::Controller* engine = Mlt::Controller::singleton();
        QVERIFY(engine->isMultitrack());
        m_fixture->press(Qt::Key_Escape);
        QVERIFY(engine->isClip());
        QCOMPARE(QString::fromUtf8(engine->producer()->get(TimelineFixture::kLabelProperty)),
                 QString("Z"));
        m_fixture->press(Qt::Key_Escape);
        QVERIFY(engine->isMultitrack());
        QCOMPARE(window().player()->tabIndex(), Player::ProjectTab);
    }
};

ORVANTA_TEST_MAIN(TestMainWindowKeys)

#include "tst_mainwindowkeys.moc"
