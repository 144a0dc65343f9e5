#include "commandtestutil.h"
#include "containerdock.h"
#include "encodedock.h"
#include "enginecriticalsection.h"
#include "filtersdock.h"
#include "mainwindow.h"
#include "mltcontroller.h"
#include "multitrackmodel.h"
#include "player.h"
#include "scripteddialogservice.h"
#include "shownmainwindow.h"
#include "testsupport.h"
#include "timelinedock.h"
#include "timespinbox.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLineEdit>
#include <QQuickItem>
#include <QQuickWidget>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QToolButton>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest/QtTest>

#include <cmath>

// What a person meets in the shown main window with the real timeline view:
// the keys that reach the player whatever has the focus, the position
// field, the timeline's ruler, and the in and out points of what the player
// shows.
class TestShownWindow : public QObject
{
    Q_OBJECT

private:
    // Milliseconds a frame asked for may take to be shown on a loaded
    // two-core machine; it takes a fraction of a second there.
    static constexpr int kShowLimit = 10000;

    QTemporaryDir m_dir;
    ScriptedDialogService* m_dialogs = nullptr;
    MainWindow* m_window = nullptr;
    QString m_clip;
    QPair<int, int> m_rate;
    QSize m_size;

    Player* player() { return m_window->player(); }
    TimelineDock& dock() { return *m_window->timelineDock(); }
    MultitrackModel& model() { return dock().model(); }
    Mlt::Controller* engine() { return Mlt::Controller::singleton(); }

    // The clip in the player's source tab, paused at its first frame.
    void openSource()
    {
        auto source = new Mlt::Producer(engine()->profile(), m_clip.toUtf8().constData());
        QVERIFY(source->is_valid());
        // Opened by file name, a clip starts playing after a moment; asked
        // to pause, the player goes to the clip's frame a moment later.
        QSignalSpy seeks(player(), &Player::seeked);
        m_window->setPauseAfterOpen(true);
        m_window->open(source);
        QVERIFY(engine()->isClip());
        QCOMPARE(player()->tabIndex(), Player::SourceTab);
        QVERIFY2(!seeks.isEmpty() || seeks.wait(kShowLimit),
                 "the opened clip was not paused at its frame");
        seekPlayer(0);
    }

    // Waits until the player and, with the timeline shown, the timeline are
    // at the frame; fails saying where they are when they do not get there.
    void waitForShownFrame(int frame, const char* after)
    {
        const bool timeline = engine()->isMultitrack();
        auto shown = [&] {
            return player()->position() == frame && (!timeline || dock().position() == frame);
        };
        if (QTest::qWaitFor(shown, kShowLimit))
            return;
        QString where = QStringLiteral("the player shows frame %1").arg(player()->position());
        if (timeline)
            where += QStringLiteral(", the timeline frame %1").arg(dock().position());
        QFAIL(qPrintable(QStringLiteral("%1 s after %2 frame %3, %4")
                             .arg(kShowLimit / 1000)
                             .arg(QLatin1String(after))
                             .arg(frame)
                             .arg(where)));
    }

    // The player paused at the frame of what it shows.
    void seekPlayer(int frame)
    {
        player()->seek(frame);
        waitForShownFrame(frame, "a seek to");
    }

    // The timeline in the player, paused at the frame. The timeline learns
    // of the shown frame a moment after the player.
    void showTimelineAt(int frame)
    {
        m_window->seekTimeline(frame);
        QTRY_VERIFY_WITH_TIMEOUT(engine()->isMultitrack(), kShowLimit);
        waitForShownFrame(frame, "showing the timeline at");
        QCOMPARE(player()->tabIndex(), Player::ProjectTab);
    }

    // No clips on the timeline, no undo steps, nothing modified.
    void emptyTimeline()
    {
        player()->pause();
        QUndoStack* stack = m_window->undoStack();
        while (stack->canUndo())
            stack->undo();
        stack->clear();
        m_window->setWindowModified(false);
    }

    // The clip twice on the main video track.
    void twoClipsOnTheTimeline()
    {
        emptyTimeline();
        openSource();
        dock().setCurrentTrack(0);
        dock().append(-1);
        dock().append(-1);
        QCOMPARE(dock().clipCount(0), 2);
    }

    // Gives the widget the keyboard focus in the active main window.
    void focus(QWidget* widget)
    {
        m_window->activateWindow();
        QApplication::setActiveWindow(m_window);
        QTRY_VERIFY(m_window->isActiveWindow());
        widget->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), widget);
    }

    // A key as the window system hands it over: to the window, which gives
    // it to the shortcuts first and then to the focused widget.
    void type(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_window->windowHandle(), Qt::Key(key), modifiers);
    }

    double engineSpeed()
    {
        Mlt::Producer* producer = engine()->producer();
        return producer && producer->is_valid() ? producer->get_speed() : 0.0;
    }

    QWidget* focusTarget(const QString& name)
    {
        if (name == QLatin1String("timeline view"))
            return dock().quickView();
        if (name == QLatin1String("player"))
            return player();
        if (name == QLatin1String("video display"))
            return qobject_cast<QWidget*>(engine()->videoWidget());
        if (name == QLatin1String("position field"))
            return player()->findChild<TimeSpinBox*>();
        return nullptr;
    }

    // The ruler's labels as drawn, left to right: each delegate's frame
    // and text.
    QList<QPair<int, QString>> rulerLabels()
    {
        QList<QPair<int, QString>> labels;
        QQuickItem* root = dock().rootObject();
        auto ruler = root ? root->findChild<QQuickItem*>(QStringLiteral("ruler")) : nullptr;
        if (!ruler)
            return labels;
        const QList<QQuickItem*> items = ruler->childItems();
        for (QQuickItem* item : items) {
            const QVariant frame = item->property("frame");
            if (!frame.isValid())
                continue;
            for (QQuickItem* child : item->childItems()) {
                const QVariant text = child->property("text");
                if (text.isValid() && child->x() + item->x() >= 0 && item->x() < ruler->width())
                    labels << qMakePair(frame.toInt(), text.toString());
            }
        }
        std::sort(labels.begin(), labels.end());
        return labels;
    }

    // The project's video mode at the rate, announced as the window does.
    void setProjectRate(int numerator, int denominator)
    {
        Mlt::EngineCriticalSection::enter();
        Mlt::Profile& profile = engine()->profile();
        profile.set_frame_rate(numerator, denominator);
        profile.set_explicit(1);
        Mlt::EngineCriticalSection::leave();
        emit m_window->profileChanged();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_clip = OrvantaTest::Media::colourBarsVideo(m_dir.path(), QStringLiteral("bars.avi"), 4.0,
                                                     25, 320, 240);
        QVERIFY2(!m_clip.isEmpty(), "ffmpeg could not make the media");
        m_dialogs = new ScriptedDialogService;
        m_window = startShownMainWindow();
        QVERIFY(m_window);
    }

    void init()
    {
        Mlt::Profile& profile = engine()->profile();
        m_rate = qMakePair(profile.frame_rate_num(), profile.frame_rate_den());
        m_size = m_window->size();
    }

    // Each test leaves the project's rate and the window as it found them.
    void cleanup()
    {
        player()->pause();
        if (m_window->size() != m_size)
            m_window->resize(m_size);
        Mlt::Profile& profile = engine()->profile();
        if (qMakePair(profile.frame_rate_num(), profile.frame_rate_den()) != m_rate)
            setProjectRate(m_rate.first, m_rate.second);
    }

    void cleanupTestCase()
    {
        if (m_window) {
            player()->pause();
            emptyTimeline();
        }
        delete m_window;
        delete m_dialogs;
    }

    // The filter pages' documents and the Export window cost much of the
    // start and start hidden: the shown window has made none of them. A
    // page makes its document when its button shows it; the Export window
    // is made once, when first asked for.
    void hiddenPartsWaitUntilNeeded()
    {
        auto encodeDocks = [] {
            int count = 0;
            for (QWidget* widget : QApplication::topLevelWidgets())
                count += qobject_cast<EncodeDock*>(widget) ? 1 : 0;
            return count;
        };
        FiltersDock* video = m_window->videoFiltersDock();
        FiltersDock* audio = m_window->audioFiltersDock();
        QVERIFY(!video->isViewLoaded());
        QVERIFY(!audio->isViewLoaded());
        QCOMPARE(encodeDocks(), 0);

        ContainerDock* right = m_window->propertiesContainer();
        right->buttons().at(1).button->click();
        QVERIFY(video->isVisible());
        QVERIFY(video->isViewLoaded());
        QVERIFY(!audio->isViewLoaded());
        m_window->showPropertiesDock();

        EncodeDock* exportWindow = m_window->encodeDock();
        QVERIFY(exportWindow);
        QVERIFY(!exportWindow->isVisible());
        QCOMPARE(m_window->encodeDock(), exportWindow);
        QCOMPARE(encodeDocks(), 1);
    }

    void spaceTogglesPlayback_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("project");
        QTest::newRow("timeline view, project shown") << "timeline view" << true;
        QTest::newRow("timeline view, source shown") << "timeline view" << false;
        QTest::newRow("player, project shown") << "player" << true;
        QTest::newRow("player, source shown") << "player" << false;
        QTest::newRow("video display, source shown") << "video display" << false;
    }

    // Space plays what the player shows and pauses it again, wherever the
    // focus is in the window.
    void spaceTogglesPlayback()
    {
        QFETCH(QString, focused);
        QFETCH(bool, project);
        twoClipsOnTheTimeline();
        if (project)
            showTimelineAt(10);
        else
            openSource();
        QWidget* target = focusTarget(focused);
        QVERIFY(target);
        focus(target);
        QSignalSpy played(player(), &Player::played);
        QSignalSpy paused(player(), &Player::paused);
        const int start = player()->position();

        type(Qt::Key_Space);
        QCOMPARE(played.count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(player()->position() > start + 2, 10000);
        QVERIFY(engineSpeed() > 0.0);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(paused.count(), 1);
        QCOMPARE(played.count(), 1);
        QTRY_COMPARE(engineSpeed(), 0.0);
    }

    // A field being typed in keeps the space for itself.
    void spaceInATextFieldIsText()
    {
        twoClipsOnTheTimeline();
        openSource();
        QWidget* field = focusTarget(QStringLiteral("position field"));
        QVERIFY(field);
        focus(field);
        QSignalSpy played(player(), &Player::played);
        type(Qt::Key_Space);
        QCOMPARE(played.count(), 0);
        QCOMPARE(engineSpeed(), 0.0);
        // Away from the field, the same key plays.
        focus(player());
        type(Qt::Key_Space);
        QCOMPARE(played.count(), 1);
        player()->pause();
        QTRY_COMPARE(engineSpeed(), 0.0);
    }

    void positionFieldHoldsTheTimeCode_data()
    {
        QTest::addColumn<int>("numerator");
        QTest::addColumn<int>("denominator");
        QTest::addColumn<QSize>("windowSize");
        QTest::addColumn<QString>("screenshot");
        const QSize start(1200, 800);
        const QSize full(1920, 1080);
        QTest::newRow("25 fps") << 25 << 1 << start << "/tmp/wt-ui-player.png";
        QTest::newRow("29.97 fps, drop frame") << 30000 << 1001 << start << QString();
        QTest::newRow("24 fps, 1920x1080") << 24 << 1 << full << "/tmp/wt-ui-player-1920.png";
        QTest::newRow("29.97 fps, drop frame, 1920x1080") << 30000 << 1001 << full << QString();
    }

    // The player's position field shows the whole time code in its big
    // font: the text area is at least as wide as the widest time code.
    void positionFieldHoldsTheTimeCode()
    {
        QFETCH(int, numerator);
        QFETCH(int, denominator);
        QFETCH(QSize, windowSize);
        QFETCH(QString, screenshot);
        emptyTimeline();
        setProjectRate(numerator, denominator);
        m_window->resize(windowSize);
        openSource();
        seekPlayer(89);

        auto box = player()->findChild<TimeSpinBox*>();
        QVERIFY(box);
        QLineEdit* field = box->findChild<QLineEdit*>();
        QVERIFY(field);
        QTRY_VERIFY(field->isVisible());
        const QString shown = field->text();
        QCOMPARE(shown.size(), 11);
        const QChar separator = shown.at(8);
        const QFontMetrics metrics(field->font());
        const QMargins margins = field->textMargins();
        // QLineEdit keeps 2 pixels free on each side of its text.
        const int room = field->contentsRect().width() - margins.left() - margins.right() - 4;
        for (char digit = '0'; digit <= '9'; ++digit) {
            const QString pair(2, QLatin1Char(digit));
            const QString code = pair + ':' + pair + ':' + pair + separator + pair;
            QVERIFY2(metrics.horizontalAdvance(code) <= room,
                     qPrintable(QStringLiteral("%1 needs %2 pixels, the field has %3")
                                    .arg(code)
                                    .arg(metrics.horizontalAdvance(code))
                                    .arg(room)));
        }
        // The field lies inside the player, beside the transport buttons.
        const QRect inPlayer(box->mapTo(player(), QPoint(0, 0)), box->size());
        QVERIFY(player()->rect().contains(inPlayer));
        QCOMPARE(box->height(), 33);

        if (!screenshot.isEmpty())
            QVERIFY(m_window->grab().save(screenshot));
    }

    void rulerCountsInTheProjectsTime_data()
    {
        QTest::addColumn<int>("numerator");
        QTest::addColumn<int>("denominator");
        QTest::addColumn<bool>("timelineShown");
        // Pixels a frame; 0 for the zoom a new project starts with.
        QTest::addColumn<double>("pixelsPerFrame");
        const struct
        {
            int numerator;
            int denominator;
            const char* name;
        } rates[] = {{24, 1, "24"}, {25, 1, "25"}, {30000, 1001, "29.97"}, {60, 1, "60"}};
        for (const auto& rate : rates) {
            QTest::addRow("%s fps, timeline with clips", rate.name)
                << rate.numerator << rate.denominator << true << 0.0;
            QTest::addRow("%s fps, source open, timeline empty", rate.name)
                << rate.numerator << rate.denominator << false << 0.0;
            QTest::addRow("%s fps, timeline with clips, zoomed in", rate.name)
                << rate.numerator << rate.denominator << true << 40.0;
            // Minutes apart: drop-frame time code skips numbers there.
            QTest::addRow("%s fps, timeline with clips, zoomed out", rate.name)
                << rate.numerator << rate.denominator << true << 0.05;
        }
    }

    // The ruler's labels are time codes at the project's rate, whatever the
    // player shows: whole seconds, or steps that divide every second the
    // same way when zoomed in far.
    void rulerCountsInTheProjectsTime()
    {
        QFETCH(int, numerator);
        QFETCH(int, denominator);
        QFETCH(bool, timelineShown);
        QFETCH(double, pixelsPerFrame);
        if (timelineShown) {
            setProjectRate(numerator, denominator);
            twoClipsOnTheTimeline();
            showTimelineAt(0);
        } else {
            // The video mode changes while the player shows the source.
            emptyTimeline();
            openSource();
            setProjectRate(numerator, denominator);
        }
        const double oldScale = model().scaleFactor();
        if (pixelsPerFrame > 0)
            model().setScaleFactor(pixelsPerFrame);
        auto restoreScale = qScopeGuard([&] { model().setScaleFactor(oldScale); });
        // Labels within seconds only when a frame is wide.
        const bool withinSeconds = pixelsPerFrame > 10;

        QTRY_VERIFY(rulerLabels().size() >= 3);
        const QList<QPair<int, QString>> labels = rulerLabels();
        const QRegularExpression timeCode(QStringLiteral("^(\\d\\d):(\\d\\d):(\\d\\d)[:;](\\d\\d)$"));
        auto secondOf = [&](const QString& text) {
            const QRegularExpressionMatch match = timeCode.match(text);
            return match.captured(1).toInt() * 3600 + match.captured(2).toInt() * 60
                   + match.captured(3).toInt();
        };
        QList<int> startsOfSeconds;
        QString texts;
        for (const auto& label : labels)
            texts += label.second + QLatin1Char(' ');
        for (const auto& label : labels) {
            const int frame = label.first;
            const QString& text = label.second;
            QVERIFY2(timeCode.match(text).hasMatch(), qPrintable(texts));
            QCOMPARE(text, dock().timecode(frame));
            // The first frame of its second in the project's time code.
            const bool startsASecond =
                frame == 0 || secondOf(dock().timecode(frame - 1)) != secondOf(text);
            if (startsASecond)
                startsOfSeconds << secondOf(text);
            else
                QVERIFY2(withinSeconds, qPrintable(texts));
        }
        QVERIFY2(startsOfSeconds.size() >= (withinSeconds ? 1 : 3), qPrintable(texts));
        // Every step the same number of seconds, and every second labelled
        // when labels fall within seconds.
        const int step = withinSeconds ? 1 : startsOfSeconds.at(1) - startsOfSeconds.at(0);
        QVERIFY(step >= 1);
        for (int i = 1; i < startsOfSeconds.size(); ++i)
            QVERIFY2(startsOfSeconds.at(i) - startsOfSeconds.at(i - 1) == step, qPrintable(texts));
        if (withinSeconds) {
            // The labels within a second split it into equal steps.
            QVERIFY2(labels.size() > startsOfSeconds.size(), qPrintable(texts));
            QSet<int> stepsWithin;
            for (int i = 1; i < labels.size(); ++i) {
                if (secondOf(labels.at(i).second) == secondOf(labels.at(i - 1).second))
                    stepsWithin << labels.at(i).first - labels.at(i - 1).first;
            }
            QCOMPARE(stepsWithin.size(), 1);
            const int rate = qRound(double(numerator) / denominator);
            QCOMPARE(rate % *stepsWithin.begin(), 0);
        }
    }

    void inAndOutFollowTheShownTab_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("focused");
        QTest::newRow("O, timeline view focused") << int(Qt::Key_O) << "timeline view";
        QTest::newRow("O, player focused") << int(Qt::Key_O) << "player";
        QTest::newRow("I, timeline view focused") << int(Qt::Key_I) << "timeline view";
        QTest::newRow("I, player focused") << int(Qt::Key_I) << "player";
    }

    // I and O set the points of what the player shows: the source clip's
    // on the source tab, leaving a selected timeline clip alone; the
    // timeline's on the project tab.
    void inAndOutFollowTheShownTab()
    {
        QFETCH(int, key);
        QFETCH(QString, focused);
        const bool out = key == Qt::Key_O;
        twoClipsOnTheTimeline();
        showTimelineAt(30);
        dock().setCurrentTrack(0);
        openSource();
        seekPlayer(40);
        // The clip chosen in the timeline while the player shows the source.
        dock().setSelection(QList<int>() << 0, 0);
        QCOMPARE(dock().selection(), QList<int>() << 0);
        QCOMPARE(player()->tabIndex(), Player::SourceTab);
        QCOMPARE(player()->position(), 40);
        const QString before = CommandTest::projectXml(model());
        const int undoSteps = m_window->undoStack()->count();
        focus(focusTarget(focused));

        type(key);
        Mlt::Producer* source = engine()->producer();
        QVERIFY(engine()->isClip());
        QCOMPARE(out ? source->get_out() : source->get_in(), 40);
        QCOMPARE(m_window->undoStack()->count(), undoSteps);
        const QString difference = CommandTest::xmlDifference(CommandTest::projectXml(model()), before);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        // On the project tab the clip under the playhead is trimmed.
        showTimelineAt(30);
        focus(focusTarget(focused));
        type(key);
        QCOMPARE(m_window->undoStack()->count(), undoSteps + 1);
        QScopedPointer<Mlt::ClipInfo> info(dock().getClipInfo(0, out ? 0 : 1));
        QVERIFY(info);
        if (out)
            QCOMPARE(info->frame_count, 30);
        else
            QCOMPARE(info->frame_in, 30);
    }
};

ORVANTA_TEST_MAIN(TestShownWindow)

#include "tst_shownwindow.moc"
