/*
 * Sends synthetic mouse events to a ScrubBar and checks which frame it seeks to, which control it
 * grabs, which signals it emits and which pixels it paints. Most tests start with makeBar(), which
 * gives a scale of 5 pixels per frame, so frame f lies at x = 14 + 5 * f and the expected numbers
 * follow from that. The press(), drag() and release() helpers make up a gesture in that order,
 * while signal spies collect what the bar reports. The spies are connected after the setup a test
 * does not want to count.
 */
#include "testsupport.h"

#include "scrubbar.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QtTest>

namespace {

// 528 pixels less the two 14-pixel margins leave 5 pixels per frame over
// 100 frames.
const int kWidth = 528;
const int kFrames = 100;

void press(ScrubBar& bar, int x)
{
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(x, 10));
}

// The event is built by hand so that it reports the left button as held while no button changes.
// That held button is what separates a drag from the hover move in dragIsBoundedByTheOtherPoint().
// sendEvent() delivers it directly, so the bar has handled it on return.
void drag(ScrubBar& bar, int x)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(x, 10), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &move);
}

void release(ScrubBar& bar, int x)
{
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(x, 10));
}

// Takes the first argument of each recorded emission, in order. Comparing the resulting list
// checks the number of emissions as well as their values.
QList<int> ints(const QSignalSpy& spy)
{
    QList<int> values;
    for (const QList<QVariant>& arguments : spy)
        values << arguments.at(0).toInt();
    return values;
}

} // namespace

class TestScrubBar : public QObject
{
    Q_OBJECT

private slots:
    void frameFromClick_data();
    void frameFromClick();
    void noFramesHasNoScale_data();
    void noFramesHasNoScale();
    void headHiddenUntilSeek();
    void pointsAreClampedButReportedAsGiven();
    void handleHits_data();
    void handleHits();
    void dragIsBoundedByTheOtherPoint();
    void oneActionTrimOnlyOnChange_data();
    void oneActionTrimOnlyOnChange();
    void disabledShowsOnlyBackground();
    void enabledDrawsGrooveBandAndMarkers();

private:
    void makeBar(ScrubBar& bar, int maximum = kFrames);
};

void TestScrubBar::makeBar(ScrubBar& bar, int maximum)
{
    // Shown (off screen), so the resize is delivered now and not at the
    // first grab, where it would rescale and hide the head.
    bar.setAttribute(Qt::WA_DontShowOnScreen);
    bar.resize(kWidth, 20);
    bar.show();
    // The scale comes from the width, (528 - 28) / 100 = 5.0, so the bar must have its final size
    // by now.
    bar.setScale(maximum);
}

void TestScrubBar::frameFromClick_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("frame");

    QTest::newRow("middle") << 264 << 50;
    QTest::newRow("left edge of frames") << 14 << 0;
    // Here (5 - 14) is negative, so the frame is held at 0 instead of becoming -1.
    QTest::newRow("inside the left margin") << 5 << 0;
    QTest::newRow("left of the widget") << -30 << 0;
    QTest::newRow("one frame in") << 19 << 1;
    QTest::newRow("just short of a frame truncates") << 18 << 0;
    QTest::newRow("last frame") << 14 + 99 * 5 << 99;
    // (514 - 14) / 5 = 100, the frame count itself, so a click can land one past the last frame,
    // 99. Further right the result stays there: x 527 would give 102.
    QTest::newRow("end of the groove") << 514 << 100;
    QTest::newRow("right margin clamps") << 527 << 100;
    QTest::newRow("beyond the widget clamps") << 900 << 100;
}

void TestScrubBar::frameFromClick()
{
    QFETCH(int, x);
    QFETCH(int, frame);

    ScrubBar bar;
    makeBar(bar);
    // The x and frame columns hold only at exactly 5 pixels per frame, so the scale is checked
    // before the click.
    QCOMPARE(bar.scale(), 5.0);
    QSignalSpy seeked(&bar, &ScrubBar::seeked);
    press(bar, x);
    QCOMPARE(ints(seeked), QList<int>({frame}));
    release(bar, x);
}

void TestScrubBar::noFramesHasNoScale_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("width");

    QTest::newRow("no frames") << 0 << kWidth;
    QTest::newRow("negative frames") << -5 << kWidth;
    // The two margins take 2 * 14 = 28 pixels, so this width leaves nothing for frames. The next
    // row leaves 20 - 28 = -8 pixels for 100 frames.
    QTest::newRow("no frames, width of the margins") << 0 << 28;
    QTest::newRow("frames, narrower than the margins") << 100 << 20;
}

void TestScrubBar::noFramesHasNoScale()
{
    QFETCH(int, maximum);
    QFETCH(int, width);

    // No producer: the player passes a duration of 0. The ruler must not
    // divide by it, and every click means frame 0.
    ScrubBar bar;
    // makeBar() would force the usual width, so the size and the scale are set here from the row.
    bar.resize(width, 20);
    bar.setScale(maximum);
    // A negative scale is how the bar reports that it has none.
    QVERIFY(bar.scale() < 0);
    bar.onSeek(10);
    bar.setInPoint(3);
    bar.setOutPoint(maximum);
    QSignalSpy seeked(&bar, &ScrubBar::seeked);
    press(bar, width / 2);
    release(bar, width / 2);
    press(bar, width + 50);
    release(bar, width + 50);
    QCOMPARE(ints(seeked), QList<int>({0, 0}));
    // grab() renders the widget, so the painting also runs without a scale, after a seek and both
    // points have been set.
    QVERIFY(!bar.grab().isNull());
}

void TestScrubBar::headHiddenUntilSeek()
{
    ScrubBar bar;
    makeBar(bar);
    bar.onSeek(40);
    QCOMPARE(bar.position(), 40);

    // Setting the scale again drops the head even when the frame count is unchanged: the position
    // goes back to -1, which stands for no head.
    bar.setScale(kFrames);
    QCOMPARE(bar.position(), -1);
    // Without a head a press on the groove moves nothing but still seeks.
    QSignalSpy seeked(&bar, &ScrubBar::seeked);
    press(bar, 264);
    QCOMPARE(bar.activeControl(), int(ScrubBar::NoControl));
    QCOMPARE(bar.position(), -1);
    QCOMPARE(ints(seeked), QList<int>({50}));
    release(bar, 264);

    // The head's column is drawn in the marker grey only once it exists.
    const int headX = 14 + 70 * 5;
    // Neither an in nor an out point is set in this test, so grey in this column can come only
    // from the head.
    QImage image = bar.grab().toImage();
    QVERIFY(image.pixelColor(headX, 15) != QColor(180, 180, 180));
    bar.onSeek(70);
    QCOMPARE(bar.position(), 70);
    image = bar.grab().toImage();
    QCOMPARE(image.pixelColor(headX, 15), QColor(180, 180, 180));
}

void TestScrubBar::pointsAreClampedButReportedAsGiven()
{
    ScrubBar bar;
    makeBar(bar);
    QSignalSpy in(&bar, &ScrubBar::inChanged);
    QSignalSpy out(&bar, &ScrubBar::outChanged);

    // -1 is the stored value for no point, and anything below it ends there. The signal still
    // carries the requested -5, just as the out point is stored as 100 while its signal says 110.
    bar.setInPoint(-5);
    QCOMPARE(bar.inPoint(), -1);
    bar.setOutPoint(kFrames + 10);
    QCOMPARE(bar.outPoint(), kFrames);
    bar.setInPoint(20);
    QCOMPARE(bar.inPoint(), 20);
    QCOMPARE(ints(in), QList<int>({-5, 20}));
    QCOMPARE(ints(out), QList<int>({kFrames + 10}));
}

void TestScrubBar::handleHits_data()
{
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("out");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("control");
    QTest::addColumn<int>("newIn");
    QTest::addColumn<int>("newOut");

    // In handle: in x 5 + 2 ..= in x 5 + 20; out handle: out x 5 + 8 ..=
    // out x 5 + 26 (no margin in the hit test).
    QTest::newRow("in handle, first pixel") << 20 << 80 << 102 << int(ScrubBar::InControl) << 17 << 80;
    // A grabbed point jumps to the frame under the mouse at once. x 120 is the last pixel of the
    // handle of in point 20, and (120 - 14) / 5 = 21, so the press alone moves the point from 20
    // to 21.
    QTest::newRow("in handle, last pixel") << 20 << 80 << 120 << int(ScrubBar::InControl) << 21 << 80;
    QTest::newRow("left of the in handle moves the head")
        << 20 << 80 << 101 << int(ScrubBar::HeadControl) << 20 << 80;
    QTest::newRow("out handle, first pixel") << 20 << 80 << 408 << int(ScrubBar::OutControl) << 20 << 78;
    QTest::newRow("out handle, last pixel") << 20 << 80 << 426 << int(ScrubBar::OutControl) << 20 << 82;
    QTest::newRow("right of the out handle moves the head")
        << 20 << 80 << 427 << int(ScrubBar::HeadControl) << 20 << 80;
    // in = 50 covers 252..270, out = 52 covers 268..286: both at 269.
    QTest::newRow("overlap picks the in handle") << 50 << 52 << 269 << int(ScrubBar::InControl) << 51 << 52;
    QTest::newRow("overlap, out only") << 50 << 52 << 271 << int(ScrubBar::OutControl) << 50 << 51;
    // x 270 is the last pixel of the in handle at 50, but the frame there is (270 - 14) / 5 = 51,
    // past the out point 50. The handle is grabbed and the move refused.
    QTest::newRow("in handle press past the out point keeps the in point")
        << 50 << 50 << 270 << int(ScrubBar::InControl) << 50 << 50;
    // x 408 would be the first pixel of the out handle at 80. With one point unset the press goes
    // to the head instead.
    QTest::newRow("no in point: handles cannot be hit") << -1 << 80 << 408 << int(ScrubBar::HeadControl) << -1 << 80;
    QTest::newRow("no out point: handles cannot be hit") << 20 << -1 << 110 << int(ScrubBar::HeadControl) << 20 << -1;
}

void TestScrubBar::handleHits()
{
    QFETCH(int, in);
    QFETCH(int, out);
    QFETCH(int, x);
    QFETCH(int, control);
    QFETCH(int, newIn);
    QFETCH(int, newOut);

    ScrubBar bar;
    makeBar(bar);
    bar.setInPoint(in);
    bar.setOutPoint(out);
    // The bar needs a head here, since a press that misses both handles reports HeadControl only
    // when there is one.
    bar.onSeek(0);
    QSignalSpy seeked(&bar, &ScrubBar::seeked);
    QSignalSpy inSpy(&bar, &ScrubBar::inChanged);
    QSignalSpy outSpy(&bar, &ScrubBar::outChanged);

    press(bar, x);
    QCOMPARE(bar.activeControl(), control);
    QCOMPARE(bar.inPoint(), newIn);
    QCOMPARE(bar.outPoint(), newOut);
    const int frame = (x - 14) / 5;
    // The press seeks to the frame under the mouse whatever it hit.
    QCOMPARE(ints(seeked), QList<int>({frame}));
    // A change is expected only when the point really moved. In the refused row the press seeks to
    // 51 while this list stays empty.
    QCOMPARE(ints(inSpy), newIn != in ? QList<int>({frame}) : QList<int>());
    QCOMPARE(ints(outSpy), newOut != out ? QList<int>({frame}) : QList<int>());
    if (control == ScrubBar::HeadControl)
        QCOMPARE(bar.position(), frame);
    release(bar, x);
    QCOMPARE(bar.activeControl(), int(ScrubBar::NoControl));
}

void TestScrubBar::dragIsBoundedByTheOtherPoint()
{
    ScrubBar bar;
    makeBar(bar);
    bar.setInPoint(20);
    bar.setOutPoint(40);
    QSignalSpy inSpy(&bar, &ScrubBar::inChanged);
    QSignalSpy seeked(&bar, &ScrubBar::seeked);

    // x 119 lies inside the in handle, which covers 102 to 120 for in point 20, and (119 - 14) / 5
    // = 21.
    press(bar, 14 + 20 * 5 + 5);   // in handle, frame 21
    drag(bar, 14 + 30 * 5);        // frame 30
    drag(bar, 14 + 60 * 5);        // past the out point: refused
    QCOMPARE(bar.inPoint(), 30);
    // Moves without the button are ignored.
    QMouseEvent hover(QEvent::MouseMove, QPointF(14 + 35 * 5, 10), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&bar, &hover);
    release(bar, 14 + 60 * 5);
    QCOMPARE(ints(inSpy), QList<int>({21, 30}));
    // The refused drag still seeks to 60, though the in point stays at 30. Neither the hover at
    // frame 35 nor the release adds an entry.
    QCOMPARE(ints(seeked), QList<int>({21, 30, 60}));

    // The head, dragged, ignores the engine's frame reports.
    bar.onSeek(10);
    // x 264 is clear of both handles: the in point, now 30, covers 152 to 170 and the out point 40
    // covers 208 to 226. The press therefore takes the head.
    press(bar, 14 + 50 * 5);
    QCOMPARE(bar.activeControl(), int(ScrubBar::HeadControl));
    drag(bar, 14 + 55 * 5);
    bar.onSeek(12);
    QCOMPARE(bar.position(), 55);
    release(bar, 14 + 55 * 5);
    bar.onSeek(12);
    QCOMPARE(bar.position(), 12);
}

void TestScrubBar::oneActionTrimOnlyOnChange_data()
{
    QTest::addColumn<bool>("inHandle");
    QTest::addColumn<QList<int>>("path");
    QTest::addColumn<QList<int>>("trims");

    QTest::newRow("in dragged back to its start") << true << QList<int>({25, 30, 20}) << QList<int>();
    QTest::newRow("in dragged elsewhere") << true << QList<int>({25, 30}) << QList<int>({30});
    QTest::newRow("out dragged back to its start") << false << QList<int>({70, 60}) << QList<int>();
    QTest::newRow("out dragged elsewhere") << false << QList<int>({70, 75}) << QList<int>({75});
}

void TestScrubBar::oneActionTrimOnlyOnChange()
{
    QFETCH(bool, inHandle);
    QFETCH(QList<int>, path);
    QFETCH(QList<int>, trims);

    ScrubBar bar;
    makeBar(bar);
    bar.setInPoint(20);
    bar.setOutPoint(60);
    // One list receives all four signals, so the order between point changes and trims is checked
    // too.
    QList<QString> order;
    connect(&bar, &ScrubBar::inChanged, this, [&](int v) { order << QStringLiteral("in %1").arg(v); });
    connect(&bar, &ScrubBar::outChanged, this, [&](int v) { order << QStringLiteral("out %1").arg(v); });
    connect(&bar, &ScrubBar::oneActionTrimIn, this, [&](int v) { order << QStringLiteral("trim in %1").arg(v); });
    connect(&bar, &ScrubBar::oneActionTrimOut, this, [&](int v) { order << QStringLiteral("trim out %1").arg(v); });

    // The first pixel of each handle's hit area (the press itself may move
    // the point; what counts is where the gesture ends).
    press(bar, inHandle ? 20 * 5 + 2 : 60 * 5 + 8);
    // The press has already moved the point, in from 20 to 17 or out from 60 to 58, and that
    // signal is dropped here. The trim is still judged against the point before the press, 20 or
    // 60.
    order.clear();
    for (int frame : path)
        drag(bar, 14 + frame * 5);
    release(bar, 14 + path.last() * 5);

    QStringList expected;
    const QString kind = inHandle ? QStringLiteral("in") : QStringLiteral("out");
    for (int frame : path)
        expected << QStringLiteral("%1 %2").arg(kind).arg(frame);
    // A trim comes after the changes of the drag. For the path 70, 75 the list is "out 70", "out
    // 75", "trim out 75".
    for (int trim : trims)
        expected << QStringLiteral("trim %1 %2").arg(kind).arg(trim);
    QCOMPARE(QStringList(order), expected);
}

void TestScrubBar::disabledShowsOnlyBackground()
{
    ScrubBar bar;
    makeBar(bar);
    bar.setInPoint(10);
    bar.setOutPoint(60);
    bar.onSeek(30);
    bar.setEnabled(false);
    const QImage image = bar.grab().toImage();
    // Read after the bar is disabled, because a widget's palette answers for its current state and
    // the disabled colour may differ.
    const QColor window = bar.palette().color(QPalette::Window);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != window)
                QFAIL(qPrintable(QStringLiteral("(%1, %2) is %3, not the window colour %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(image.pixelColor(x, y).name(), window.name())));
        }
    }
}

void TestScrubBar::enabledDrawsGrooveBandAndMarkers()
{
    ScrubBar bar;
    makeBar(bar);
    bar.setInPoint(10);
    bar.setOutPoint(60);
    const QImage image = bar.grab().toImage();
    // Groove outside the band, band edge, inner band.
    QCOMPARE(image.pixelColor(14 + 80 * 5, 10), QColor(49, 53, 56));
    // The in point is at x 64, so x 65 is the edge of the band. x 189 is frame 35, well inside it,
    // and x 414 is frame 80, past the out point 60.
    QCOMPARE(image.pixelColor(14 + 10 * 5 + 1, 10), QColor(63, 151, 141));
    QCOMPARE(image.pixelColor(14 + 35 * 5, 10), QColor(13, 81, 73));
    // Left margin stays background; handles are drawn at their frames.
    QCOMPARE(image.pixelColor(3, 10), bar.palette().color(QPalette::Window));
    QCOMPARE(image.pixelColor(14 + 10 * 5, 15), QColor(180, 180, 180));
    QCOMPARE(image.pixelColor(14 + 60 * 5, 15), QColor(180, 180, 180));
}

ORVANTA_TEST_MAIN(TestScrubBar)

#include "tst_scrubbar.moc"
