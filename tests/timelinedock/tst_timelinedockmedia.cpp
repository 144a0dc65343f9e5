// Media that reaches the timeline from outside it: MLT XML dragged onto the
// dock, files and resource-dock items appended, what the main window hands
// over whole, the cross-fade after an append, and clip templates.
#include "commandtestutil.h"
#include "dockfixture.h"
#include "maincontroller.h"
#include "multitrackmodel.h"
#include "scripteddialogservice.h"
#include "tamselsettings.h"
#include "testsupport.h"
#include "timelinedock.h"
#include "timelineinvariant.h"

#include <mltcontroller.h>

#include <QFile>
#include <QMimeData>
#include <QQuickItem>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <Mlt.h>

using namespace CommandTest;

namespace {

// Row numbers for the layouts given to f->reset: the second string fills V1 and the third fills
// A1. In a layout, "_10 C:20-69" is a gap of ten frames followed by frames 20 to 69 of clip C, so
// C is entry 1 of its row and the gap is entry 0.
const int V2 = DockFixture::V2;
const int V1 = DockFixture::V1;
const int A1 = DockFixture::A1;

// The drag encoding of a resource dock's item with the given roles.
QByteArray itemDrag(const QMap<int, QVariant>& roles)
{
    // A throwaway model does the encoding, so the bytes are the ones Qt itself makes for a dragged
    // item: row, column and a map of roles. An empty roles map still gives one encoded item, just
    // without data.
    QStandardItemModel items;
    auto item = new QStandardItem;
    for (auto it = roles.cbegin(); it != roles.cend(); ++it)
        item->setData(it.value(), it.key());
    // The model owns the item from here on, so nothing else may delete it.
    items.appendRow(item);
    // mimeData() hands a new object to its caller, hence the scoped pointer. The returned byte
    // array is a copy and outlives both.
    QScopedPointer<QMimeData> data(items.mimeData({items.index(0, 0)}));
    return data->data(QStringLiteral("application/x-qabstractitemmodeldatalist"));
}

} // namespace

// One fixture serves the whole run, and a test that edits the timeline starts with f->reset to get
// a known layout and an empty undo stack. Whatever a test sets beyond that, such as locks, the
// frame rate or the current track, it has to put back itself.
class TestTimelineDockMedia : public QObject
{
    Q_OBJECT

private:
    QScopedPointer<DockFixture> f;
    QScopedPointer<ScriptedDialogService> dialogs;
    QTemporaryDir media;
    // Path of a real media file inside the temporary folder, made once in initTestCase and shared
    // by the tests that append files. It vanishes with the folder when the class is destroyed.
    QString video;

    // These accessors go through the fixture pointer, so they work only between initTestCase and
    // cleanupTestCase.
    TimelineDock& dock() { return f->dock(); }
    MultitrackModel& model() { return f->model(); }
    QUndoStack& stack() { return f->host().stack; }
    // Counts playlist entries, and a gap is an entry too: a row of one gap and one clip gives 2.
    int count(int row) { return model().trackPlaylist(row)->count(); }

    // What the dock told the document about a drag, in order.
    QStringList dragEvents(const std::function<void()>& gesture)
    {
        // The three signals write into one list, so the result shows their order as well as their
        // number. The slots run during the gesture, as the dock and this object share a thread.
        QStringList events;
        QMetaObject::Connection a = connect(&dock(), &TimelineDock::dragging, this,
                                            [&](const QPointF&, int duration) {
                                                events << QStringLiteral("dragging %1").arg(duration);
                                            });
        QMetaObject::Connection b = connect(&dock(), &TimelineDock::dropAccepted, this,
                                            [&](const QString& xml) {
                                                events << QStringLiteral("dropAccepted %1").arg(xml);
                                            });
        QMetaObject::Connection c = connect(&dock(), &TimelineDock::dropped, this,
                                            [&] { events << QStringLiteral("dropped"); });
        gesture();
        // The slots hold a reference to the local list, so they have to be gone before it is. It
        // also keeps one call from recording the drags of the next.
        disconnect(a);
        disconnect(b);
        disconnect(c);
        return events;
    }

private slots:
    void initTestCase()
    {
        f.reset(new DockFixture);
        QVERIFY(f->root());
        dialogs.reset(new ScriptedDialogService);
        QVERIFY(media.isValid());
        video = OrvantaTest::Media::colourBarsVideo(media.path(), "bars.mkv", 1.0);
        QVERIFY(!video.isEmpty());
    }

    void cleanupTestCase()
    {
        // Released in the reverse order of creation: the dialogs were set up after the fixture and
        // go before it.
        dialogs.reset();
        f.reset();
    }

    void init()
    {
        // Runs before each data row too, so calls, captions and messages are counted from zero in
        // every row.
        dialogs->clear();
        f->host().calls.clear();
        // A hook set by a test may refer to that test's local variables, which are dead by the
        // time another test opens a file.
        f->host().fileOpenedHook = nullptr;
    }

    // The dock only relays drags of MLT XML; the drag's text is the
    // clip's length.
    void dragAndDrop_data()
    {
        // "withXml" also decides whether the drag's entry is accepted; "accepted" is about the
        // drop alone. The number in a "dragging" event is the length the dock worked out from the
        // text.
        QTest::addColumn<bool>("withXml");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("currentTrack");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("clip of 125 frames")
            << true << "125" << V1 << QStringList({"dragging 125", "dropAccepted <mlt/>", "dropped"})
            << true;
        QTest::newRow("no length")
            << true << "" << V1 << QStringList({"dragging 0", "dropAccepted <mlt/>", "dropped"})
            << true;
        // The text counts as a whole or not at all: "12a" gives 0, not 12.
        QTest::newRow("length not a number")
            << true << "12a" << V1
            << QStringList({"dragging 0", "dropAccepted <mlt/>", "dropped"}) << true;
        // Qt sends no more of a drag whose entry the dock refused.
        QTest::newRow("no MLT XML") << false << "125" << V1 << QStringList() << false;
        // The drag is let in and shown, but the drop has no track to go to: no dropAccepted and
        // the event stays refused. "dropped" is still sent, so the document can take its indicator
        // away.
        QTest::newRow("no current track")
            << true << "125" << -1 << QStringList({"dragging 125", "dropped"}) << false;
    }

    void dragAndDrop()
    {
        QFETCH(bool, withXml);
        QFETCH(QString, text);
        QFETCH(int, currentTrack);
        QFETCH(QStringList, events);
        QFETCH(bool, accepted);
        QVERIFY(f->reset({"", "B:0-9", "", ""}));
        // Set straight on the QML root, as the case without a current track needs the value -1.
        f->root()->setProperty("currentTrack", currentTrack);

        QMimeData data;
        if (withXml)
            data.setData(Mlt::Controller::MltXMLMimeType(), "<mlt/>");
        data.setText(text);
        const QPoint at(20, 30);
        bool enterAccepted = false;
        bool dropAccepted = false;
        const QStringList seen = dragEvents([&] {
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            // Starts out refused, so that a true value read afterwards comes from the event's
            // handling and not from its initial state. The drop below does the same.
            enter.setAccepted(false);
            QCoreApplication::sendEvent(&dock(), &enter);
            enterAccepted = enter.isAccepted();
            QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&dock(), &move);
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            drop.setAccepted(false);
            QCoreApplication::sendEvent(&dock(), &drop);
            dropAccepted = drop.isAccepted();
        });
        QCOMPARE(seen, events);
        // Entry depends on the MLT XML alone. With no current track it is still accepted, and the
        // refusal comes with the drop.
        QCOMPARE(enterAccepted, withXml);
        QCOMPARE(dropAccepted, accepted);
        // The fixture is shared, so the -1 of the last row must not be left for the tests that
        // follow.
        f->root()->setProperty("currentTrack", V1);
    }

    void dragLeaveEndsTheIndicator()
    {
        // No move event is sent, so no "dragging" is expected: entering alone announces nothing,
        // while leaving sends the same "dropped" that ends a completed drag.
        QMimeData data;
        data.setData(Mlt::Controller::MltXMLMimeType(), "<mlt/>");
        const QStringList seen = dragEvents([&] {
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton,
                                  Qt::NoModifier);
            QCoreApplication::sendEvent(&dock(), &enter);
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(&dock(), &leave);
        });
        QCOMPARE(seen, QStringList({"dropped"}));
    }

    // A file dropped on a track: one undo step, stored so that it is not
    // probed again and keeps its sound when paused.
    void appendFromUrls()
    {
        QVERIFY(f->reset({"", "B:0-9", "D:0-9", ""}));
        // Taken before the edit, as the state that undo is compared with further down.
        const QString before = projectXml(model());
        dock().appendFromUrls(A1, {QUrl::fromLocalFile(video)});
        QCOMPARE(stack().count(), 1);
        QCOMPARE(stack().text(0), QString("Append to track"));
        QCOMPARE(count(A1), 2);
        // The caller owns the clip info. Entry 0 is the clip that was there before, so the
        // appended file is entry 1.
        QScopedPointer<Mlt::ClipInfo> info(dock().getClipInfo(A1, 1));
        QVERIFY(info);
        QCOMPARE(QString(info->producer->get("mlt_service")), QString("avformat-novalidate"));
        // get_int gives 0 for a property that is missing, so the next check would pass without
        // this one.
        QVERIFY(info->producer->property_exists("mute_on_pause"));
        QCOMPARE(info->producer->get_int("mute_on_pause"), 0);
        QVERIFY(f->host().calls.contains("onFileOpened " + video));
        VERIFY_TIMELINE(model());
        f->showTimeline();
        VERIFY_UNDO_REDO(model(), stack(), before);
    }

    // Files dropped together come and go together; those that give no
    // clip are left out.
    void severalFilesAreOneStep()
    {
        QVERIFY(f->reset({"", "B:0-9", "", ""}));
        const QString before = projectXml(model());
        // The missing file stands between two good ones, so the test also shows that a failure
        // does not stop the files after it. The same file named twice gives two clips, hence the
        // count of 2.
        dock().appendFromUrls(A1, {QUrl::fromLocalFile(video),
                                   QUrl::fromLocalFile(media.filePath("missing.mkv")),
                                   QUrl::fromLocalFile(video)});
        QCOMPARE(stack().count(), 1);
        QCOMPARE(stack().text(0), QString("Append to track"));
        QCOMPARE(count(A1), 2);
        VERIFY_TIMELINE(model());
        f->showTimeline();
        VERIFY_UNDO_REDO(model(), stack(), before);
    }

    // A project is opened, not appended, and not inside the drop that
    // named it: opening shows dialogs and replaces the timeline.
    void projectOpensAfterTheDrop_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("capitals") << "/x/P.OVP";
        QTest::newRow("lower case") << "/x/p.ovp";
    }

    void projectOpensAfterTheDrop()
    {
        QFETCH(QString, path);
        QVERIFY(f->reset({"", "B:0-9", "", ""}));
        // The project comes first in the list, yet the video after it is still appended: that is
        // the one undo step checked below. The project need not exist, as the host just records
        // the request to open it.
        dock().appendFromUrls(A1, {QUrl::fromLocalFile(path), QUrl::fromLocalFile(video)});
        QCOMPARE(f->host().calls.filter("open "), QStringList());
        QCOMPARE(stack().count(), 1);
        // This waits in the event loop, where the postponed opening gets its turn. The check
        // before it, made without returning to the loop, had to find no such call.
        QTRY_COMPARE(f->host().calls.filter("open "), QStringList({"open " + path}));
        QCOMPARE(stack().count(), 1);
    }

    void lockedTrackTakesNothing()
    {
        QVERIFY(f->reset({"", "B:0-9", "", ""}));
        f->lockTrack(A1);
        // Taken after locking, so that the lock itself cannot show up as a difference.
        const QString before = projectXml(model());
        const int pulses = f->pulseCount();
        dock().appendFromUrls(A1, {QUrl::fromLocalFile(video)});
        dock().appendFromPath(A1, video);
        dock().appendFromAbstractModelItemDataList(A1, itemDrag({{Qt::ToolTipRole, video}}));
        QCOMPARE(stack().count(), 0);
        QCOMPARE(projectXml(model()), before);
        // Three ways of appending were tried and each has to pulse the locked track once. The
        // count is relative because the fixture's counter may already have run in earlier tests.
        QCOMPARE(f->pulseCount(), pulses + 3);
        QCOMPARE(f->pulsedTrack(), A1);
        f->lockTrack(A1, false);
    }

    // Whatever the window does while a file is being made ready (here: a
    // second drop coming in), it cannot start a second append inside the
    // first.
    void appendInsideAnAppendIsRefused()
    {
        QVERIFY(f->reset({"", "B:0-9", "", ""}));
        int nested = 0;
        f->host().fileOpenedHook = [&](const QString&) {
            // Only the first call tries a nested append. If that append were let through it would
            // open a file and come back here, and without the counter it would go on nesting.
            if (nested++ == 0)
                dock().appendFromPath(A1, video);
        };
        dock().appendFromPath(A1, video);
        // One call of the hook means that the nested append was turned away before it reached the
        // opening of a file. The single step and single clip are the outer append's.
        QCOMPARE(nested, 1);
        QCOMPARE(stack().count(), 1);
        QCOMPARE(count(A1), 1);
        VERIFY_TIMELINE(model());
    }

    void resourceItems_data()
    {
        // The keys are item data roles written as text, since a QVariantMap has string keys: 3 is
        // Qt::ToolTipRole and 4 is Qt::StatusTipRole. The value "VIDEO" is replaced by the path of
        // the test video.
        QTest::addColumn<QVariantMap>("roles");
        QTest::addColumn<int>("appended");
        QTest::addColumn<QString>("call");
        // Both roles are present and the file wins: it is appended, and the template number 7 is
        // not used.
        QTest::newRow("file") << QVariantMap({{"3", "VIDEO"}, {"4", "7"}}) << 1 << "";
        QTest::newRow("text template")
            << QVariantMap({{"4", "7"}}) << 0 << "appendTextToTimeline 7";
        QTest::newRow("template not a number")
            << QVariantMap({{"4", "x"}}) << 0 << "appendTextToTimeline 0";
        // An item without either role is handled like a template whose number cannot be read: the
        // window is called with 0 and the track stays as it was.
        QTest::newRow("nothing") << QVariantMap() << 0 << "appendTextToTimeline 0";
    }

    void resourceItems()
    {
        QFETCH(QVariantMap, roles);
        QFETCH(int, appended);
        QFETCH(QString, call);
        QVERIFY(f->reset({"", "B:0-9", "", ""}));
        const QString before = projectXml(model());
        QMap<int, QVariant> data;
        for (auto it = roles.cbegin(); it != roles.cend(); ++it)
            data.insert(it.key().toInt(), it.value() == "VIDEO" ? QVariant(video) : it.value());
        dock().appendFromAbstractModelItemDataList(A1, itemDrag(data));
        QCOMPARE(stack().count(), appended);
        if (appended)
            QVERIFY(model().trackPlaylist(A1)->get_playtime() > 1);
        else
            QCOMPARE(projectXml(model()), before);
        // Filtered, because appending a file records other calls with the host, such as
        // onFileOpened.
        QCOMPARE(f->host().calls.filter("appendTextToTimeline"),
                 call.isEmpty() ? QStringList() : QStringList({call}));
    }

    // What the main window hands over whole is one undo step each.
    void handedOver_data()
    {
        // Selects which of the three dock methods is called, first on an open track and then on a
        // locked one.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("playlist") << 0 << "Append to track";
        QTest::newRow("filter clip") << 1 << "Add filter clip";
        QTest::newRow("text clip") << 2 << "Add text clip";
    }

    void handedOver()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QVERIFY(f->reset({"", "B:0-9", "", ""}));
        if (kind == 1) {
            // A filter clip needs a filter track.
            dock().addFilterTrack();
            // Adding the filter track is an undo step of its own and would spoil the count of 1
            // below.
            stack().clear();
        }
        // The filter track may have come above: the video track is the one
        // with the clip.
        int video = -1;
        for (int r = 0; r < model().trackList().size(); ++r) {
            const Track& track = model().trackList().at(r);
            if (track.type == TrackTypeVideo && track.number == 0)
                video = r;
        }
        QVERIFY(video >= 0);
        // A filter clip does not land on the video track but on the filter row belonging to it, so
        // that row is the one measured and later locked. The current track is the video track in
        // all three cases.
        const int row = kind == 1 ? model().filterClipRow(video) : video;
        QVERIFY(row >= 0);
        dock().setCurrentTrack(video);
        const int before = model().trackPlaylist(row)->get_playtime();
        const QString beforeXml = projectXml(model());
        Mlt::Profile& profile = Mlt::Controller::singleton()->profile();
        Mlt::Producer red(profile, "color", "red");
        red.set("length", 200);
        if (kind == 0) {
            // Two cuts with a gap between them. blank() takes the last frame, not the length, so 4
            // means five frames and the playlist lasts 10 + 5 + 10 = 25.
            Mlt::Playlist playlist(profile);
            playlist.append(red, 0, 9);
            playlist.blank(4);
            playlist.append(red, 10, 19);
            dock().appendFromPlaylist(&playlist);
        } else if (kind == 1) {
            dock().addFilterToTimeline(&red);
        } else {
            dock().addTextToTimeline(&red);
        }
        QCOMPARE(stack().count(), 1);
        QCOMPARE(stack().text(0), text);
        QVERIFY(model().trackPlaylist(row)->get_playtime() > before);
        VERIFY_TIMELINE(model());
        VERIFY_UNDO_REDO(model(), stack(), beforeXml);

        // A locked track takes none of them.
        stack().undo();
        // undo() leaves the step on the stack for redo, so the count would stay at 1. Clearing
        // makes 0 mean that the locked track took nothing.
        stack().clear();
        f->lockTrack(row);
        const int pulses = f->pulseCount();
        if (kind == 0) {
            Mlt::Playlist playlist(profile);
            playlist.append(red, 0, 9);
            dock().appendFromPlaylist(&playlist);
        } else if (kind == 1) {
            dock().addFilterToTimeline(&red);
        } else {
            dock().addTextToTimeline(&red);
        }
        QCOMPARE(stack().count(), 0);
        QCOMPARE(f->pulseCount(), pulses + 1);
        // Unlocked first, so that the null arguments below are what stops the calls, and not the
        // lock.
        f->lockTrack(row, false);
        // Nothing to add: nothing happens.
        dock().addFilterToTimeline(nullptr);
        dock().addTextToTimeline(nullptr);
        dock().appendFromPlaylist(nullptr);
        QCOMPARE(stack().count(), 0);
    }

    // One second, in whole frames, before the last clip of the first video
    // track.
    void transitionAfterAppend_data()
    {
        // "length" is the expected transition in frames, and 0 means that nothing may change.
        // 30000/1001 is about 29.97 frames a second, which is cut down to 29 and not rounded to
        // 30.
        QTest::addColumn<int>("track");
        QTest::addColumn<int>("fpsNum");
        QTest::addColumn<int>("fpsDen");
        QTest::addColumn<int>("length");
        QTest::newRow("25 fps") << V1 << 25 << 1 << 25;
        QTest::newRow("29.97 fps") << V1 << 30000 << 1001 << 29;
        QTest::newRow("second video track") << V2 << 25 << 1 << 0;
        QTest::newRow("audio track") << A1 << 25 << 1 << 0;
    }

    void transitionAfterAppend()
    {
        QFETCH(int, track);
        QFETCH(int, fpsNum);
        QFETCH(int, fpsDen);
        QFETCH(int, length);
        Mlt::Profile& profile = Mlt::Controller::singleton()->profile();
        const int num = profile.frame_rate_num();
        const int den = profile.frame_rate_den();
        profile.set_frame_rate(fpsNum, fpsDen);
        // The profile belongs to the whole process. The guard restores it on every way out,
        // including the early return of a failed check.
        const auto restore = qScopeGuard([&] { profile.set_frame_rate(num, den); });
        // Three tracks hold the same two clips of 100 frames, so the rows without a transition
        // differ from the first in the chosen track and not in what is on it.
        QVERIFY(f->reset({"A:0-99 B:0-99", "A:0-99 B:0-99", "A:0-99 B:0-99", ""}));
        dock().setCurrentTrack(track);
        const QString before = projectXml(model());
        dock().addTransitionOnClipAfterAppend();
        if (length == 0) {
            QCOMPARE(stack().count(), 0);
            QCOMPARE(projectXml(model()), before);
            return;
        }
        QCOMPARE(stack().count(), 1);
        QCOMPARE(stack().text(0), QString("Add transition"));
        // The transition sits between what remains of the two clips, which makes it entry 1.
        QVERIFY(model().isTransition(*model().trackPlaylist(track), 1));
        QCOMPARE(model().trackPlaylist(track)->clip_length(1), length);
        VERIFY_TIMELINE(model());
        VERIFY_UNDO_REDO(model(), stack(), before);
    }

    // A clip saved as a template: the producer with its filters and its
    // points on the timeline, without the document around it.
    void templateExport_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        // The suffix is added unless the name already ends in ".xml", and the comparison minds
        // case: "c.XML" becomes "c.XML.xml". Another suffix is kept and extended, not replaced.
        QTest::newRow("no suffix") << "a" << "a.xml";
        QTest::newRow("xml") << "b.xml" << "b.xml";
        QTest::newRow("XML in capitals") << "c.XML" << "c.XML.xml";
        QTest::newRow("another suffix") << "d.tpl" << "d.tpl.xml";
    }

    void templateExport()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QVERIFY(f->reset({"", "_10 C:20-69", "", ""}));
        QScopedPointer<Mlt::ClipInfo> info(dock().getClipInfo(V1, 1));
        // The filter goes on the parent producer, which cuts on the timeline refer to, so finding
        // it in the file shows that the producer's own filters are saved.
        Mlt::Producer parent = info->producer->parent();
        Mlt::Filter brightness(Mlt::Controller::singleton()->profile(), "brightness");
        parent.attach(brightness);
        QTemporaryDir folder;
        // The file goes into a subfolder of the save path, so that the change of the remembered
        // folder can be seen afterwards.
        QVERIFY(QDir(folder.path()).mkpath("sub"));
        const QString target = folder.filePath("sub/" + chosen);
        const QString file = folder.filePath("sub/" + written);
        TamselSettings::singleton().setSavePath(folder.path());

        // Queued beforehand, because the export asks for the name and finishes within the one call
        // below.
        dialogs->answerNextFileDialog({target});
        QVERIFY(dock().exportAsTemplate(V1, 1));
        QCOMPARE(dialogs->fileDialogCaptions(), QStringList({"Save Template"}));
        QCOMPARE(dialogs->fileDialogFolders(), QStringList({folder.filePath("template.xml")}));
        // The next dialog opens where this one saved.
        QCOMPARE(TamselSettings::singleton().savePath(), folder.filePath("sub"));
        // Exporting reads the clip and is not an edit, so there is nothing to undo.
        QCOMPARE(stack().count(), 0);

        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(saved.readAll());
        QVERIFY2(text.startsWith("<producer "), qPrintable(text.left(80)));
        QVERIFY(!text.contains("<profile"));
        QVERIFY(!text.contains("<mlt"));
        QVERIFY(text.contains("brightness"));
        QVERIFY(!text.contains("_orvanta:"));
        // The clip's points in the project's time code.
        Mlt::Producer& clip = *info->producer;
        // 20 and 69 are frames within the clip's source, not its place on the timeline, where it
        // starts at frame 10.
        QVERIFY(text.contains(QStringLiteral("in=\"%1\"").arg(clip.frames_to_time(20, mlt_time_clock))));
        QVERIFY(text.contains(QStringLiteral("out=\"%1\"").arg(clip.frames_to_time(69, mlt_time_clock))));

        // MLT opens the fragment as the clip, with its points.
        Mlt::Producer reopened(Mlt::Controller::singleton()->profile(), "xml",
                               file.toUtf8().constData());
        QVERIFY(reopened.is_valid());
        QCOMPARE(reopened.get_in(), 20);
        QCOMPARE(reopened.get_out(), 69);
        // Both points belong to the clip: 69 - 20 + 1 = 50 frames.
        QCOMPARE(reopened.get_playtime(), 50);
    }

    void templateExportRefused_data()
    {
        // "dialog" tells how far the export gets: a clip that cannot be exported is refused before
        // a name is asked for.
        QTest::addColumn<int>("track");
        QTest::addColumn<int>("clip");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("negative clip") << V1 << -1 << false;
        QTest::newRow("no such clip") << V1 << 9 << false;
        QTest::newRow("no such track") << 9 << 0 << false;
        // Entry 0 of V1 is the gap of ten frames. In the next row, entry 1 of A1 is the transition
        // between X and Y.
        QTest::newRow("a blank") << V1 << 0 << false;
        QTest::newRow("a transition") << A1 << 1 << false;
        // This clip can be exported, but no answer is queued for the dialog, which therefore ends
        // without a file name.
        QTest::newRow("cancelled") << V1 << 1 << true;
    }

    void templateExportRefused()
    {
        QFETCH(int, track);
        QFETCH(int, clip);
        QFETCH(bool, dialog);
        QVERIFY(f->reset({"", "_10 C:20-69", "X:0-99 ~10 Y:0-99", ""}));
        QTemporaryDir folder;
        TamselSettings::singleton().setSavePath(folder.path());
        QVERIFY(!dock().exportAsTemplate(track, clip));
        QCOMPARE(dialogs->fileDialogCaptions().size(), dialog ? 1 : 0);
        // The remembered folder follows a completed save, not a mere attempt.
        QCOMPARE(TamselSettings::singleton().savePath(), folder.path());
        QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());
    }

    void exportSelectedClip()
    {
        QVERIFY(f->reset({"", "_10 C:20-69", "", ""}));
        QTemporaryDir folder;
        // Nothing selected: no dialog.
        dock().exportSelectedClipAsTemplate();
        QCOMPARE(dialogs->fileDialogCaptions().size(), 0);
        // Entry 1, as entry 0 is the gap. The method returns nothing, so the dialog count and the
        // file on disk are what the test can check.
        dock().setSelection({1}, V1);
        dialogs->answerNextFileDialog({folder.filePath("t")});
        dock().exportSelectedClipAsTemplate();
        QCOMPARE(dialogs->fileDialogCaptions().size(), 1);
        QVERIFY(QFile::exists(folder.filePath("t.xml")));
        // The selection is dropped so that it does not reach into the next test.
        dock().setSelection();
    }

    // A template that cannot be written is reported, and what was at the
    // name stays.
    void templateWriteFailure()
    {
        QVERIFY(f->reset({"", "_10 C:20-69", "", ""}));
        QTemporaryDir folder;
        // A folder where the file would go: no file can replace it.
        QVERIFY(QDir(folder.path()).mkpath("taken.xml"));
        // Opening for writing creates an empty file, and the temporary object closes it at the end
        // of the statement. With a file inside, the folder cannot be removed as an empty one
        // could.
        QVERIFY(QFile(folder.filePath("taken.xml/keep")).open(QIODevice::WriteOnly));
        dialogs->answerNextFileDialog({folder.filePath("taken.xml")});
        QVERIFY(!dock().exportAsTemplate(V1, 1));
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(dialogs->messages().first().icon, QMessageBox::Warning);
        // The message has to name the file, so that the user knows which save failed.
        QVERIFY(dialogs->messages().first().text.contains("taken.xml"));
        QVERIFY(QFileInfo(folder.filePath("taken.xml")).isDir());
        QVERIFY(QFile::exists(folder.filePath("taken.xml/keep")));

        // Nor in a folder that is not there.
        dialogs->answerNextFileDialog({folder.filePath("none/t.xml")});
        QVERIFY(!dock().exportAsTemplate(V1, 1));
        // Messages add up within a test, so 2 means one for each of the two failures.
        QCOMPARE(dialogs->messages().size(), 2);
    }
};

ORVANTA_TEST_MAIN(TestTimelineDockMedia)
#include "tst_timelinedockmedia.moc"
