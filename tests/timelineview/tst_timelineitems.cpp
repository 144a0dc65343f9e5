/*
 * Checks a timeline's small painted items in three ways: as QML types, as property holders that
 * emit signals, and as painters whose pixels are read back. Painting tests call paint() directly
 * on a transparent image and probe single pixels; the notification and visibility tests put an
 * item in a real window and let the scene graph drive it. The waveform tests also depend on the
 * frame rate in the shared MLT profile, which is reset before each test run. Expected pixels are
 * worked out from image size, levels and in and out points.
 */
#include "testsupport.h"

#include "timelineitems.h"
#include "timelineplayhead.h"
#include "timelinetransition.h"
#include "timelinetriangle.h"
#include "timelinewaveform.h"
#include "trackentrywindow.h"

#include <mltcontroller.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QPalette>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QtTest>

#include <clocale>
#include <memory>

namespace {

// With an image this high, one unit of level is one pixel of height: a level of 20 should reach
// row 256 - 20 = 236, and 256 the top row.
const int kLevelsHeight = 256;
// Opaque, so a filled pixel has alpha 255 and can't be mistaken for the transparent background.
const QColor kFill(200, 40, 40);

// Paints the item as the scene graph would, into a transparent image.
QImage paintItem(QQuickPaintedItem& item, const QSize& size)
{
    // The size goes in first because paint() takes no size argument; the item has to know its own
    // before it draws.
    item.setSize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    item.paint(&painter);
    painter.end();
    // Premultiplied suits the painter, but QImage comparison also compares formats. The result is
    // therefore converted to the plain ARGB32 that waveformPaintsNothing() uses for its reference
    // image.
    return image.convertToFormat(QImage::Format_ARGB32);
}

// What a shown window has on screen. grabWindow() renders the scene even
// when nothing changed; the software backend then hands the picture to the
// screen and not to the caller.
QImage shot(QQuickWindow& window)
{
    window.grabWindow();
    return window.screen()->grabWindow(window.winId()).toImage();
}

// Changes the one profile shared by the whole process, so a rate set by one test stays in force
// until init() puts it back.
void setProjectRate(int numerator, int denominator)
{
    Mlt::Controller::singleton()->profile().set_frame_rate(numerator, denominator);
}

// Counts the paints the scene graph asks for.
template<class Item>
class Counting : public Item
{
public:
    int paints = 0;
    void paint(QPainter* painter) override
    {
        ++paints;
        Item::paint(painter);
    }
};

// A name that matches none of the first three yields a waveform, so a misspelt type in a data row
// doesn't fail here.
std::unique_ptr<QQuickPaintedItem> makeItem(const QString& type)
{
    if (type == "TimelineTransition")
        return std::make_unique<Counting<TimelineTransition>>();
    if (type == "TimelineTriangle")
        return std::make_unique<Counting<TimelineTriangle>>();
    if (type == "TimelinePlayhead")
        return std::make_unique<Counting<TimelinePlayhead>>();
    return std::make_unique<Counting<TimelineWaveform>>();
}

// Knows just the two types whose notifications are tested. Others give -1, so a wait for "more
// than 0 paints" would time out on them; a new type in notifiesOnlyChanges_data() needs a branch
// here too.
int paintsOf(QQuickPaintedItem* item)
{
    if (auto* i = dynamic_cast<Counting<TimelineTransition>*>(item))
        return i->paints;
    if (auto* i = dynamic_cast<Counting<TimelineWaveform>*>(item))
        return i->paints;
    return -1;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once for each row.
class TestTimelineItems : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void registeredInQml_data();
    void registeredInQml();
    void initialState();
    void notifiesOnlyChanges_data();
    void notifiesOnlyChanges();
    void qmlVisibleSwitchesTheDrawingOnly();

    void shapes_data();
    void shapes();
    void transitionGradient();
    void playheadFollowsThePalette();

    void waveformPaintsNothing_data();
    void waveformPaintsNothing();
    void waveformColumnsReadTheirEntries_data();
    void waveformColumnsReadTheirEntries();
    void waveformLevelRange();
    void waveformShortList();
};

void TestTimelineItems::initTestCase()
{
    // Number parsing and printing in the C library follow LC_NUMERIC; "C" fixes the decimal point
    // whatever the user's locale.
    setlocale(LC_NUMERIC, "C");
    // Renders without OpenGL, also on the offscreen platform.
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    // Creates the controller up front, since setProjectRate() reaches the profile through it.
    // Registration must likewise come before a QML test imports the types.
    Mlt::Controller::singleton();
    registerTimelineItems();
}

// Runs before each test function and also before each data row, so a row that sets 50 fps can't
// affect the next one. At 25 fps one frame matches one level entry, which keeps the numbers in the
// other tests simple.
void TestTimelineItems::init()
{
    setProjectRate(25, 1);
}

void TestTimelineItems::registeredInQml_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("TimelineTransition") << "TimelineTransition";
    QTest::newRow("TimelinePlayhead") << "TimelinePlayhead";
    QTest::newRow("TimelineTriangle") << "TimelineTriangle";
    QTest::newRow("TimelineWaveform") << "TimelineWaveform";
    QTest::newRow("TrackEntryWindow") << "TrackEntryWindow";
}

void TestTimelineItems::registeredInQml()
{
    QFETCH(QString, type);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The source is one line of import and one empty object, so creation fails if either the
    // module version or the type name isn't registered.
    component.setData(QStringLiteral("import Orvanta.Controls 1.0\n%1 {}").arg(type).toUtf8(),
                      QUrl());
    QScopedPointer<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));

    // Creation proves only that the name exists. The cast proves that it stands for the right C++
    // class and would catch two names registered the wrong way round.
    bool isType = false;
    if (type == "TimelineTransition")
        isType = dynamic_cast<TimelineTransition*>(object.data());
    else if (type == "TimelinePlayhead")
        isType = dynamic_cast<TimelinePlayhead*>(object.data());
    else if (type == "TimelineTriangle")
        isType = dynamic_cast<TimelineTriangle*>(object.data());
    else if (type == "TrackEntryWindow")
        isType = dynamic_cast<TrackEntryWindow*>(object.data());
    else
        isType = dynamic_cast<TimelineWaveform*>(object.data());
    QVERIFY(isType);
}

// Invalid colours and levels mean "not set yet", which differs from black or from an empty list.
// The items are built without a window or engine, so these values come from the constructors
// alone.
void TestTimelineItems::initialState()
{
    TimelineTransition transition;
    QVERIFY(!transition.colorA().isValid());
    QVERIFY(!transition.colorB().isValid());
    QVERIFY(transition.antialiasing());

    TimelineTriangle triangle;
    QVERIFY(triangle.antialiasing());
    TimelinePlayhead playhead;
    QVERIFY(!playhead.antialiasing());

    TimelineWaveform waveform;
    QVERIFY(!waveform.levels().isValid());
    QVERIFY(!waveform.fillColor().isValid());
    QVERIFY(waveform.mipmap());
    QVERIFY(waveform.antialiasing());
    QCOMPARE(waveform.renderTarget(), QQuickPaintedItem::FramebufferObject);
}

// The first value must differ from the item's initial one, or the first assignment would rightly
// emit nothing; hence "visible" starts with false. Signal names must match the declared signatures
// letter for letter, "visableChanged()" included.
void TestTimelineItems::notifiesOnlyChanges_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("otherValue");

    const QVariantList levels {1.0, 2.0, 3.0};
    // Same length as the first list and different only in the last entry, so a comparison by
    // length or by first entry would miss the change.
    const QVariantList otherLevels {1.0, 2.0, 4.0};
    QTest::newRow("colorA") << "TimelineTransition" << QByteArray("colorA")
                            << QByteArray("propertyChanged()") << QVariant(QColor(Qt::red))
                            << QVariant(QColor(Qt::blue));
    QTest::newRow("colorB") << "TimelineTransition" << QByteArray("colorB")
                            << QByteArray("propertyChanged()") << QVariant(QColor(Qt::red))
                            << QVariant(QColor(Qt::blue));
    QTest::newRow("levels") << "TimelineWaveform" << QByteArray("levels")
                            << QByteArray("propertyChanged()") << QVariant(levels)
                            << QVariant(otherLevels);
    QTest::newRow("fillColor") << "TimelineWaveform" << QByteArray("fillColor")
                               << QByteArray("propertyChanged()") << QVariant(QColor(Qt::red))
                               << QVariant(QColor(Qt::blue));
    QTest::newRow("inPoint") << "TimelineWaveform" << QByteArray("inPoint")
                             << QByteArray("inPointChanged()") << QVariant(10) << QVariant(20);
    QTest::newRow("outPoint") << "TimelineWaveform" << QByteArray("outPoint")
                              << QByteArray("outPointChanged()") << QVariant(10) << QVariant(20);
    QTest::newRow("visible") << "TimelineWaveform" << QByteArray("visible")
                             << QByteArray("visableChanged()") << QVariant(false)
                             << QVariant(true);
}

// Sets a value, sets it again, then sets another, and after each step compares the emission counts
// of all the item's own signals. Paint counts are checked alongside, which shows whether a change
// also leads to a repaint.
void TestTimelineItems::notifiesOnlyChanges()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, property);
    QFETCH(QByteArray, signal);
    QFETCH(QVariant, value);
    QFETCH(QVariant, otherValue);

    // In a window, so that a notification shows as a new paint.
    QQuickWindow window;
    window.resize(40, 20);
    std::unique_ptr<QQuickPaintedItem> item = makeItem(type);
    item->setSize(QSizeF(40, 20));
    // This sets the visual parent only. The unique_ptr keeps ownership, and as it is declared
    // after the window, the item is destroyed first.
    item->setParentItem(window.contentItem());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The first paint comes from showing the window, not from a property. It has to be over before
    // the baseline is taken, or it would be counted as the effect of the first change.
    QTRY_VERIFY(paintsOf(item.get()) > 0);
    const int paints = paintsOf(item.get());

    // Every notify signal of the item, to see that only the one that
    // belongs to the property is emitted.
    QList<QSharedPointer<QSignalSpy>> spies;
    QStringList names;
    const QMetaObject* meta = item->metaObject();
    // Starting at methodOffset() leaves out signals inherited from QQuickItem and its bases, such
    // as those for size or position.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Signal)
            continue;
        // The "2" is the prefix that the SIGNAL() macro puts before a signature; QSignalSpy needs
        // it when the name is built at run time.
        spies << QSharedPointer<QSignalSpy>::create(item.get(), "2" + method.methodSignature());
        names << QString::fromLatin1(method.methodSignature());
    }
    // Gives the whole map and not one number, so a stray emission of another signal fails the
    // comparison as well.
    const auto counts = [&] {
        QMap<QString, int> result;
        for (int i = 0; i < spies.size(); ++i)
            result[names[i]] = spies[i]->count();
        return result;
    };
    QMap<QString, int> expected;
    for (const QString& name : names)
        expected[name] = 0;
    // Guards against a misspelt signal in the data: the assignment further down would otherwise
    // add a new key to the map and fail with a less clear message.
    QVERIFY(expected.contains(QString::fromLatin1(signal)));

    QVERIFY(item->setProperty(property, value));
    expected[QString::fromLatin1(signal)] = 1;
    QCOMPARE(counts(), expected);
    // Signals are emitted during setProperty(), but painting waits for the next frame, so this
    // count has to be polled.
    QTRY_COMPARE(paintsOf(item.get()), paints + 1);

    // The same value again: no notification and nothing to repaint.
    QVERIFY(item->setProperty(property, value));
    QCOMPARE(counts(), expected);
    // A whole new rendering repaints only items that asked for it.
    window.grabWindow();
    QCoreApplication::processEvents();
    QCOMPARE(paintsOf(item.get()), paints + 1);

    QVERIFY(item->setProperty(property, otherValue));
    expected[QString::fromLatin1(signal)] = 2;
    QCOMPARE(counts(), expected);
    QCOMPARE(item->property(property), otherValue);
    QTRY_COMPARE(paintsOf(item.get()), paints + 2);
}

// The waveform has its own "visible" property, which hides the one of QQuickItem in QML. Turning
// it off must stop the drawing without taking the item out of the scene.
void TestTimelineItems::qmlVisibleSwitchesTheDrawingOnly()
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick 2.0\n"
                      "import Orvanta.Controls 1.0\n"
                      "Item {\n"
                      "  width: 50; height: 40\n"
                      "  TimelineWaveform {\n"
                      "    objectName: 'wave'; anchors.fill: parent; visible: false\n"
                      "    fillColor: '#00ff00'; inPoint: 0; outPoint: 100\n"
                      "    levels: { var l = []; for (var i = 0; i < 100; ++i) l.push(256); return l }\n"
                      "  }\n"
                      "}",
                      QUrl());
    QScopedPointer<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    auto* wave = root->findChild<TimelineWaveform*>("wave");
    QVERIFY(wave);
    QQuickWindow window;
    window.setColor(Qt::white);
    window.resize(50, 40);
    qobject_cast<QQuickItem*>(root.data())->setParentItem(window.contentItem());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The waveform's own switch is off; the item stays in the scene.
    QCOMPARE(wave->property("visible").toBool(), false);
    QVERIFY(!wave->isWaveformVisible());
    QVERIFY(wave->isVisible());
    // The centre of the 50 by 40 window. All levels are 256, so the wave covers this pixel when
    // drawn, and white shows that it was not.
    QCOMPARE(QColor(shot(window).pixel(25, 20)), QColor(Qt::white));

    // Assigned through a QML expression, so the name is looked up as it would be in a real QML
    // file and not through the C++ setter.
    QQmlExpression(engine.contextForObject(wave), wave, "visible = true").evaluate();
    QVERIFY(wave->isWaveformVisible());
    QCOMPARE(QColor(shot(window).pixel(25, 20)), QColor(0, 255, 0));
}

void TestTimelineItems::shapes_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<bool>("inside");

    // 100 by 100. The transition and the triangle have their right angle at
    // the top-left corner; the play-head points down from the top edge.
    for (const char* type : {"TimelineTransition", "TimelineTriangle"}) {
        QTest::addRow("%s top-left", type) << type << QPoint(3, 3) << true;
        QTest::addRow("%s near the top-right corner", type) << type << QPoint(90, 4) << true;
        QTest::addRow("%s near the bottom-left corner", type) << type << QPoint(4, 90) << true;
        QTest::addRow("%s left of the diagonal", type) << type << QPoint(45, 45) << true;
        QTest::addRow("%s right of the diagonal", type) << type << QPoint(55, 55) << false;
        QTest::addRow("%s bottom-right", type) << type << QPoint(96, 96) << false;
    }
    // For straight sides from the top corners to a tip at (50, 100), row 80 spans x 40 to 60, so
    // 20 and 80 are outside; row 50 spans 25 to 75, so 10 is outside.
    QTest::newRow("playhead top middle") << "TimelinePlayhead" << QPoint(50, 3) << true;
    QTest::newRow("playhead top-left") << "TimelinePlayhead" << QPoint(4, 3) << true;
    QTest::newRow("playhead top-right") << "TimelinePlayhead" << QPoint(95, 3) << true;
    QTest::newRow("playhead near the tip") << "TimelinePlayhead" << QPoint(49, 95) << true;
    QTest::newRow("playhead left of the tip") << "TimelinePlayhead" << QPoint(20, 80) << false;
    QTest::newRow("playhead right of the tip") << "TimelinePlayhead" << QPoint(80, 80) << false;
    QTest::newRow("playhead halfway, left edge") << "TimelinePlayhead" << QPoint(10, 50) << false;
}

void TestTimelineItems::shapes()
{
    QFETCH(QString, type);
    QFETCH(QPoint, pixel);
    QFETCH(bool, inside);

    std::unique_ptr<QQuickPaintedItem> item = makeItem(type);
    // Only the transition has these colours. On the other types setProperty() merely adds a
    // dynamic property and returns false, so the result isn't checked.
    item->setProperty("colorA", QColor(Qt::red));
    item->setProperty("colorB", QColor(Qt::blue));
    const QImage image = paintItem(*item, QSize(100, 100));
    QCOMPARE(qAlpha(image.pixel(pixel)), inside ? 255 : 0);
    if (inside && type == "TimelineTriangle")
        QCOMPARE(QColor(image.pixel(pixel)), QColor(Qt::black));
}

// Looks at single rows of a 100 pixel high gradient. Row 1 has its centre at 1.5%, which gives red
// of about 251 and blue of about 4, inside the limits of 240 and 15.
void TestTimelineItems::transitionGradient()
{
    TimelineTransition transition;
    transition.setColorA(Qt::red);
    transition.setColorB(Qt::blue);
    const QImage image = paintItem(transition, QSize(100, 100));

    // colorA at the top, colorB at the bottom, whatever the column.
    for (const QPoint& top : {QPoint(2, 1), QPoint(80, 1)}) {
        const QColor colour(image.pixel(top));
        QVERIFY2(colour.red() > 240 && colour.blue() < 15, qPrintable(colour.name()));
    }
    // The column must be tiny here: at row 97 the triangle is only about two pixels wide.
    const QColor bottom(image.pixel(1, 97));
    QVERIFY2(bottom.blue() > 240 && bottom.red() < 15, qPrintable(bottom.name()));
    // Row 49 has its centre at 49.5%, so red is about 129 and blue about 126. The margin of 12
    // allows for rounding in the gradient.
    const QColor middle(image.pixel(10, 49));
    QVERIFY2(qAbs(middle.red() - 128) < 12 && qAbs(middle.blue() - 128) < 12,
             qPrintable(middle.name()));
}

// One play-head is painted under two palettes in turn, so a colour read once in the constructor
// would fail.
void TestTimelineItems::playheadFollowsThePalette()
{
    const QPalette saved = QGuiApplication::palette();
    TimelinePlayhead playhead;
    for (const QColor& colour : {QColor(Qt::green), QColor(Qt::magenta)}) {
        QPalette palette = saved;
        palette.setColor(QPalette::Active, QPalette::Highlight, colour);
        // Black in the inactive group makes the test fail if the colour is taken from there. No
        // window is active here, so the group has to be chosen explicitly by the item.
        palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::black);
        QGuiApplication::setPalette(palette);
        const QImage image = paintItem(playhead, QSize(20, 10));
        QCOMPARE(QColor(image.pixel(10, 2)), colour);
    }
    QGuiApplication::setPalette(saved);
}

void TestTimelineItems::waveformPaintsNothing_data()
{
    QTest::addColumn<QVariant>("levels");
    QTest::addColumn<bool>("visible");

    // Enough for 50 columns of two entries at full height, so in the "not visible" row the switch
    // alone keeps the image empty.
    QVariantList full;
    for (int i = 0; i < 100; ++i)
        full << 256.0;
    QTest::newRow("not visible") << QVariant(full) << false;
    QTest::newRow("empty list") << QVariant(QVariantList()) << true;
    QTest::newRow("no levels yet") << QVariant() << true;
    // The text and the number hold plausible levels but aren't lists; neither may be turned into a
    // one-entry waveform.
    QTest::newRow("a text") << QVariant(QString("256 256 256")) << true;
    QTest::newRow("a number") << QVariant(256) << true;
}

void TestTimelineItems::waveformPaintsNothing()
{
    QFETCH(QVariant, levels);
    QFETCH(bool, visible);

    TimelineWaveform waveform;
    waveform.setFillColor(kFill);
    waveform.setInPoint(0);
    waveform.setOutPoint(100);
    waveform.setLevels(levels);
    waveform.setWaveformVisible(visible);
    // Same size and format as the result of paintItem(), as the comparison covers the whole image
    // and not just sample pixels.
    QImage empty(50, 40, QImage::Format_ARGB32);
    empty.fill(Qt::transparent);
    QCOMPARE(paintItem(waveform, QSize(50, 40)), empty);
}

// In and out points are frames; times 25 / fps they become entries. At 50 fps, 0 to 200 becomes 0
// to 100, and 100 entries over 50 columns make a step of 2, or one pair per column. The first pair
// is the first entry halved: in point 20 at 25 fps gives pair 10.
void TestTimelineItems::waveformColumnsReadTheirEntries_data()
{
    QTest::addColumn<int>("fps");
    QTest::addColumn<int>("inPoint");
    QTest::addColumn<int>("outPoint");
    QTest::addColumn<int>("firstPair");
    QTest::addColumn<int>("pairsPerColumn");

    // Width 50; the list holds 25 pairs of entries a second.
    QTest::newRow("25 fps, 0 to 100: step 2") << 25 << 0 << 100 << 0 << 1;
    QTest::newRow("50 fps, 0 to 200: step 2") << 50 << 0 << 200 << 0 << 1;
    QTest::newRow("30 fps, 0 to 120: step 2") << 30 << 0 << 120 << 0 << 1;
    QTest::newRow("in point 20 starts at entry 20") << 25 << 20 << 120 << 10 << 1;
    QTest::newRow("0 to 200: step 4") << 25 << 0 << 200 << 0 << 2;
    // 37.5 and 137.5 (exact in binary) round up to 38 and 138.
    QTest::newRow("half positions round up") << 2 << 3 << 11 << 19 << 1;
}

void TestTimelineItems::waveformColumnsReadTheirEntries()
{
    QFETCH(int, fps);
    QFETCH(int, inPoint);
    QFETCH(int, outPoint);
    QFETCH(int, firstPair);
    QFETCH(int, pairsPerColumn);
    setProjectRate(fps, 1);

    // Pair p has the level 2p, in its first entry for odd p and in its
    // second for even p: a column shows 2p only when it reads both entries
    // of pair p and takes the louder one.
    QVariantList levels;
    // 120 pairs cover the widest row, where the last column, 49, starts at pair 2 * 49 = 98. The
    // highest level, 238, still fits the image.
    for (int pair = 0; pair < 120; ++pair) {
        levels << (pair % 2 ? 2.0 * pair : 0.0);
        levels << (pair % 2 ? 0.0 : 2.0 * pair);
    }
    TimelineWaveform waveform;
    waveform.setFillColor(kFill);
    waveform.setLevels(levels);
    waveform.setInPoint(inPoint);
    waveform.setOutPoint(outPoint);
    const QImage image = paintItem(waveform, QSize(50, kLevelsHeight));

    // Starts at 2 because the lowest levels leave no room for the check: with one pair per column
    // from pair 0, column 1 gives y = 253, and y + 3 = 256 is below the last row.
    for (int x = 2; x < 48; ++x) {
        const int level = 2 * (firstPair + pairsPerColumn * x);
        // The outline crosses the middle of column x half-way to the level
        // of the next column.
        const int y = kLevelsHeight - level - pairsPerColumn;
        QVERIFY2(QColor(image.pixel(x, y + 3)) == kFill,
                 qPrintable(QString("column %1 not filled below %2").arg(x).arg(y)));
        QVERIFY2(qAlpha(image.pixel(x, y - 4)) == 0,
                 qPrintable(QString("column %1 filled above %2").arg(x).arg(y)));
    }
}

void TestTimelineItems::waveformLevelRange()
{
    TimelineWaveform waveform;
    waveform.setFillColor(kFill);
    waveform.setInPoint(0);
    waveform.setOutPoint(100);

    QVariantList loud;
    QVariantList silent;
    for (int i = 0; i < 100; ++i) {
        loud << 256.0;
        silent << 0.0;
    }
    waveform.setLevels(loud);
    QImage image = paintItem(waveform, QSize(50, kLevelsHeight));
    // The top row is checked for opacity only, since the outline itself runs along it; from row 1
    // down the exact fill colour is expected.
    QCOMPARE(qAlpha(image.pixel(25, 0)), 255);
    QCOMPARE(QColor(image.pixel(25, 1)), kFill);
    QCOMPARE(QColor(image.pixel(25, kLevelsHeight - 1)), kFill);

    waveform.setLevels(silent);
    image = paintItem(waveform, QSize(50, kLevelsHeight));
    // Leaves out the last row, where an outline at level 0 runs along the bottom edge and may
    // leave a trace.
    for (int y = 0; y < kLevelsHeight - 1; ++y)
        QCOMPARE(qAlpha(image.pixel(25, y)), 0);
}

// The points ask for 100 entries while the list has 60, so reading must stop at the end of the
// list instead of running past it.
void TestTimelineItems::waveformShortList()
{
    // 30 pairs for 50 columns: the outline ends after column 29 and the
    // fill drops to the bottom there.
    QVariantList levels;
    for (int i = 0; i < 60; ++i)
        levels << 128.0;
    TimelineWaveform waveform;
    waveform.setFillColor(kFill);
    waveform.setLevels(levels);
    waveform.setInPoint(0);
    waveform.setOutPoint(100);
    const QImage image = paintItem(waveform, QSize(50, kLevelsHeight));

    // Level 128 puts the outline at row 256 - 128 = 128, with row 140 below it and row 120 above.
    QCOMPARE(QColor(image.pixel(15, 140)), kFill);
    QCOMPARE(qAlpha(image.pixel(15, 120)), 0);
    QCOMPARE(QColor(image.pixel(28, 250)), kFill);
    // Between the last entry and the bottom the outline falls steeply.
    QCOMPARE(qAlpha(image.pixel(29, 200)), 255);
    for (int x = 30; x < 50; ++x) {
        // Samples every fifth row down to 245. The rows at the very bottom are left out because
        // the closing edge of the shape may touch them.
        for (int y = 0; y < kLevelsHeight - 6; y += 5)
            QCOMPARE(qAlpha(image.pixel(x, y)), 0);
    }
}

ORVANTA_TEST_GUI_MAIN(TestTimelineItems)

#include "tst_timelineitems.moc"
