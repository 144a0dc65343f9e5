#include "colorwheelitem.h"
#include "testsupport.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest/QtTest>

#include <cmath>

namespace {

// The item with its mouse handlers reachable, as a window would call them.
class Wheel : public ColorWheelItem
{
public:
    Wheel(qreal width, qreal height)
    {
        setSize(QSizeF(width, height));
    }

    void press(const QPoint& point) { send(QEvent::MouseButtonPress, point, Qt::LeftButton); }
    void move(const QPoint& point) { send(QEvent::MouseMove, point, Qt::NoButton); }
    void release(const QPoint& point) { send(QEvent::MouseButtonRelease, point, Qt::LeftButton); }
    void click(const QPoint& point)
    {
        press(point);
        release(point);
    }

    QImage painted()
    {
        QImage image(int(width()), int(height()), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(&painter);
        return image;
    }

    // What the wheel's square measures, derived from the item's size.
    int wheelSize() const { return int(qMin(width() / 1.1, height())); }

private:
    void send(QEvent::Type type, const QPoint& point, Qt::MouseButton button)
    {
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, QPointF(point), QPointF(point), QPointF(point), button, buttons,
                          Qt::NoModifier);
        if (type == QEvent::MouseButtonPress)
            mousePressEvent(&event);
        else if (type == QEvent::MouseMove)
            mouseMoveEvent(&event);
        else
            mouseReleaseEvent(&event);
    }
};

const int kMargin = 5;

// The point at angle degrees counter-clockwise from the right, at the given
// share of the wheel's radius, for a wheel of size s.
QPoint onWheel(int s, double degrees, double share)
{
    const int r = s / 2;
    const double radians = qDegreesToRadians(degrees);
    const double distance = share * (r - kMargin);
    return QPoint(qRound(r + distance * std::cos(radians)),
                  qRound(r - distance * std::sin(radians)));
}

QPoint sliderPoint(int s, int y)
{
    return QPoint(s + s / 20, y);
}

// Hue distance in degrees around the circle.
int hueDistance(int a, int b)
{
    const int d = qAbs(a - b) % 360;
    return qMin(d, 360 - d);
}

} // namespace

// The wheel and slider: what a point means, what a drag may change and what
// is drawn where.
class TestColorWheelItem : public QObject
{
    Q_OBJECT

private slots:
    void freshWheelIsTransparentBlack()
    {
        Wheel wheel(230, 200);
        QCOMPARE(wheel.color(), QColor(0, 0, 0, 0));
        QCOMPARE(wheel.property("red").toInt(), 0);
    }

    void writes_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QColor>("expected");
        QTest::addColumn<bool>("changes");
        const QColor start(10, 20, 30, 255);
        QTest::newRow("same colour") << "color" << QVariant(start) << start << false;
        QTest::newRow("same red") << "red" << QVariant(10) << start << false;
        QTest::newRow("same green") << "green" << QVariant(20) << start << false;
        QTest::newRow("same blue") << "blue" << QVariant(30) << start << false;
        QTest::newRow("other colour")
            << "color" << QVariant(QColor(Qt::cyan)) << QColor(Qt::cyan) << true;
        QTest::newRow("other red") << "red" << QVariant(200) << QColor(200, 20, 30) << true;
        QTest::newRow("other green") << "green" << QVariant(0) << QColor(10, 0, 30) << true;
        QTest::newRow("other blue") << "blue" << QVariant(255) << QColor(10, 20, 255) << true;
    }

    // Writing what is already there is no change: a binding that writes the
    // wheel's own colour back must not loop.
    void writes()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QFETCH(QColor, expected);
        QFETCH(bool, changes);
        Wheel wheel(230, 200);
        wheel.setColor(QColor(10, 20, 30, 255));
        QSignalSpy spy(&wheel, &ColorWheelItem::colorChanged);
        QVERIFY(wheel.setProperty(property.toLatin1().constData(), value));
        QCOMPARE(wheel.color(), expected);
        QCOMPARE(spy.count(), changes ? 1 : 0);
        if (changes)
            QCOMPARE(spy.first().first().value<QColor>(), expected);
    }

    void wheelPoints_data()
    {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<double>("share");
        QTest::addColumn<int>("hue");
        QTest::addColumn<double>("saturation");
        // Hue 0 lies at 105 degrees and grows counter-clockwise. The wheel's
        // radius is r - margin while saturation counts to r.
        const double rim = 0.95 * (100 - kMargin) / 100;
        QTest::newRow("red, up-left") << 105.0 << 0.95 << 0 << rim;
        QTest::newRow("yellow") << 165.0 << 0.95 << 60 << rim;
        QTest::newRow("green") << 225.0 << 0.95 << 120 << rim;
        QTest::newRow("cyan") << 285.0 << 0.95 << 180 << rim;
        QTest::newRow("blue") << 345.0 << 0.95 << 240 << rim;
        QTest::newRow("magenta") << 45.0 << 0.95 << 300 << rim;
        QTest::newRow("half way to red") << 105.0 << 0.5 << 0 << 0.5 * (100 - kMargin) / 100;
    }

    void wheelPoints()
    {
        QFETCH(double, degrees);
        QFETCH(double, share);
        QFETCH(int, hue);
        QFETCH(double, saturation);
        Wheel wheel(230, 200);
        QCOMPARE(wheel.wheelSize(), 200);
        wheel.setColor(Qt::white);
        QSignalSpy spy(&wheel, &ColorWheelItem::colorChanged);
        wheel.click(onWheel(200, degrees, share));
        QCOMPARE(spy.count(), 1);
        const QColor picked = wheel.color();
        QVERIFY2(hueDistance(picked.hsvHue(), hue) <= 1,
                 qPrintable(QString::number(picked.hsvHue())));
        QVERIFY2(qAbs(picked.hsvSaturationF() - saturation) < 0.02,
                 qPrintable(QString::number(picked.hsvSaturationF())));
        // The wheel keeps the value and makes the colour opaque.
        QCOMPARE(picked.value(), 255);
        QCOMPARE(picked.alpha(), 255);
    }

    void wheelCentreIsGrey()
    {
        Wheel wheel(230, 200);
        wheel.setColor(QColor::fromHsvF(0.3, 0.8, 0.6));
        wheel.click(QPoint(100, 100));
        QCOMPARE(wheel.color().hsvSaturation(), 0);
        QCOMPARE(wheel.color().value(), QColor::fromHsvF(0.3, 0.8, 0.6).value());
    }

    void sliderPoints_data()
    {
        QTest::addColumn<QColor>("start");
        QTest::addColumn<int>("y");
        QTest::addColumn<double>("value");
        const QColor teal = QColor::fromHsvF(0.5, 0.8, 0.3);
        const QColor grey(90, 90, 90);
        // The slider's pixels run from the margin to s - margin - 1.
        QTest::newRow("top") << teal << kMargin << 1.0;
        QTest::newRow("middle") << teal << 100 << 0.5;
        QTest::newRow("bottom") << teal << 200 - kMargin - 1 << 0.0;
        QTest::newRow("grey top") << grey << kMargin << 1.0;
        QTest::newRow("grey bottom") << grey << 200 - kMargin - 1 << 0.0;
    }

    // The slider sets the value alone; a grey stays grey rather than
    // taking hue 0.
    void sliderPoints()
    {
        QFETCH(QColor, start);
        QFETCH(int, y);
        QFETCH(double, value);
        Wheel wheel(230, 200);
        wheel.setColor(start);
        wheel.click(sliderPoint(200, y));
        const QColor picked = wheel.color();
        QVERIFY2(qAbs(picked.valueF() - value) < 0.01,
                 qPrintable(QString::number(picked.valueF())));
        QCOMPARE(picked.hsvHue(), start.hsvHue());
        QCOMPARE(picked.hsvSaturation(), start.hsvSaturation());
        QCOMPARE(picked.alpha(), 255);
    }

    void drags_data()
    {
        QTest::addColumn<QPoint>("pressAt");
        QTest::addColumn<QPoint>("otherPart");
        QTest::addColumn<QPoint>("ownPart");
        QTest::newRow("wheel into slider") << onWheel(200, 105, 0.5) << sliderPoint(200, 150)
                                           << onWheel(200, 285, 0.5);
        QTest::newRow("slider into wheel") << sliderPoint(200, 50) << onWheel(200, 285, 0.9)
                                           << sliderPoint(200, 150);
        QTest::newRow("slider off its end") << sliderPoint(200, 50) << sliderPoint(200, 200)
                                            << sliderPoint(200, 150);
    }

    // A drag acts only over the part it started on: crossing into the other
    // part (or off the slider) changes nothing until it comes back.
    void drags()
    {
        QFETCH(QPoint, pressAt);
        QFETCH(QPoint, otherPart);
        QFETCH(QPoint, ownPart);
        Wheel wheel(230, 200);
        wheel.setColor(QColor::fromHsvF(0.1, 0.5, 0.8));
        wheel.press(pressAt);
        const QColor pressed = wheel.color();
        QSignalSpy spy(&wheel, &ColorWheelItem::colorChanged);
        wheel.move(otherPart);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(wheel.color(), pressed);
        wheel.move(ownPart);
        QCOMPARE(spy.count(), 1);
        QVERIFY(wheel.color() != pressed);
        wheel.release(ownPart);
        // Once released, moving changes nothing.
        wheel.move(pressAt);
        QCOMPARE(spy.count(), 1);
    }

    void pressOutsideBothParts()
    {
        Wheel wheel(230, 200);
        wheel.setColor(QColor::fromHsvF(0.1, 0.5, 0.8));
        QSignalSpy spy(&wheel, &ColorWheelItem::colorChanged);
        // The corner beside the wheel, then a drag over both parts.
        wheel.press(QPoint(2, 2));
        wheel.move(QPoint(100, 100));
        wheel.move(sliderPoint(200, 100));
        wheel.release(sliderPoint(200, 100));
        QCOMPARE(spy.count(), 0);
    }

    void sizes_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<int>("s");
        QTest::newRow("height sets it") << QSizeF(230, 200) << 200;
        QTest::newRow("wide keeps the height") << QSizeF(500, 200) << 200;
        QTest::newRow("narrow takes the width") << QSizeF(133, 200) << 120;
        QTest::newRow("odd") << QSizeF(301.7, 151.9) << 151;
    }

    // The wheel and the slider lie where the item's size puts them, both as
    // drawn and as picked.
    void sizes()
    {
        QFETCH(QSizeF, size);
        QFETCH(int, s);
        Wheel wheel(size.width(), size.height());
        QCOMPARE(wheel.wheelSize(), s);
        wheel.setColor(QColor::fromHsvF(0.5, 0.8, 1.0));

        // The centre of the wheel is grey and the top of the slider bright.
        wheel.click(QPoint(s / 2, s / 2));
        QVERIFY2(wheel.color().hsvSaturationF() < 0.02,
                 qPrintable(QString::number(wheel.color().hsvSaturationF())));
        wheel.click(sliderPoint(s, s / 2));
        QVERIFY(qAbs(wheel.color().valueF() - 0.5) < 0.02);
        // Just below the wheel and just right of the slider are neither.
        const QColor before = wheel.color();
        wheel.click(QPoint(s / 2, s - kMargin + 1));
        wheel.click(QPoint(s + s / 10 + 1, s / 2));
        QCOMPARE(wheel.color(), before);

        wheel.setColor(Qt::white);
        const QImage image = wheel.painted();
        const QColor sliderTop = image.pixelColor(s + s / 20, kMargin + 10);
        const QColor sliderBottom = image.pixelColor(s + s / 20, s - kMargin - 2);
        QVERIFY2(sliderTop.value() > 200, qPrintable(sliderTop.name()));
        QVERIFY2(sliderBottom.value() < 40, qPrintable(sliderBottom.name()));
        if (s + s / 10 + 2 < image.width())
            QCOMPARE(image.pixelColor(s + s / 10 + 2, s / 2).alpha(), 0);
        QCOMPARE(image.pixelColor(s / 2, s - 1).alpha(), 0);
        QCOMPARE(image.pixelColor(s / 2, s - kMargin - 3).alpha(), 255);
    }

    void drawnHues_data()
    {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<int>("hue");
        // The directions where the drawn gradient has its stops on the
        // pure hues.
        QTest::newRow("red") << 105.0 << 0;
        QTest::newRow("yellow") << 165.0 << 60;
        QTest::newRow("cyan") << 285.0 << 180;
        QTest::newRow("blue") << 345.0 << 240;
    }

    // What is drawn in a direction is the hue that a click there picks.
    void drawnHues()
    {
        QFETCH(double, degrees);
        QFETCH(int, hue);
        Wheel wheel(230, 200);
        const QPoint point = onWheel(200, degrees, 0.85);
        const QColor drawn = wheel.painted().pixelColor(point);
        QVERIFY2(hueDistance(drawn.hsvHue(), hue) <= 4, qPrintable(drawn.name()));
        if (hue == 0)
            QVERIFY2(drawn.red() > drawn.green() + 60 && drawn.red() > drawn.blue() + 60,
                     qPrintable(drawn.name()));

        wheel.setColor(Qt::white);
        wheel.click(point);
        QVERIFY2(hueDistance(wheel.color().hsvHue(), drawn.hsvHue()) <= 4,
                 qPrintable(wheel.color().name() + " " + drawn.name()));
    }
};

ORVANTA_TEST_GUI_MAIN(TestColorWheelItem)

#include "tst_colorwheelitem.moc"
