#include "colorpickeritem.h"
#include "screenselector.h"
#include "testsupport.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest/QtTest>

namespace {

const QColor kLeft(0x33, 0x66, 0xcc);
const QColor kRight(0xcc, 0x66, 0x33);
// Where the window stands for every test but the one that moves it.
const QPoint kHome(150, 120);

// Two solid halves, left and right, 100 pixels each.
class Swatches : public QWidget
{
public:
    Swatches()
    {
        setFixedSize(200, 100);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(0, 0, 100, 100, kLeft);
        painter.fillRect(100, 0, 100, 100, kRight);
    }
};

} // namespace

// Picking a colour from the screen: the events of the whole application go
// to the pick while it is armed, the colour is read from what the screen
// shows, and every way a pick ends gives the application its events back.
class TestScreenSelector : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_window.reset(new QMainWindow);
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        layout->setContentsMargins(0, 0, 0, 0);
        m_swatches = new Swatches;
        m_edit = new QLineEdit;
        layout->addWidget(m_swatches);
        layout->addWidget(m_edit);
        m_window->setCentralWidget(central);
        m_window->move(kHome);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.data()));
    }

    void cleanupTestCase() { m_window.reset(); }

    void init()
    {
        if (m_window->pos() != kHome) {
            m_window->move(kHome);
            QTRY_COMPARE(m_window->pos(), kHome);
        }
        m_edit->clear();
        QVERIFY(!QWidget::mouseGrabber());
        QVERIFY(!QWidget::keyboardGrabber());
    }

    void picks_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("one pixel") << QPoint(50, 50) << QPoint(50, 50) << kLeft;
        QTest::newRow("band on one colour") << QPoint(20, 20) << QPoint(60, 70) << kLeft;
        QTest::newRow("band dragged up and left") << QPoint(190, 90) << QPoint(130, 10) << kRight;
        // Columns 80 to 119: twenty of each colour; the mean of 0x33 and
        // 0xcc rounds down.
        QTest::newRow("band over both colours") << QPoint(80, 20) << QPoint(120, 30)
                                                << QColor(127, 0x66, 127);
    }

    void picks()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QColor, expected);
        ColorPickerItem picker;
        QSignalSpy picked(&picker, &ColorPickerItem::colorPicked);
        QSignalSpy cancelled(&picker, &ColorPickerItem::cancelled);
        emit picker.pickColor();
        QVERIFY(picker.selector()->isArmed());
        QCOMPARE(m_window->cursor().shape(), Qt::CrossCursor);

        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        QVERIFY(picker.selector()->isSelecting());
        QVERIFY(picker.selector()->isVisible());
        if (to != from)
            mouse(QEvent::MouseMove, to, Qt::NoButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton);
        QVERIFY(!picker.selector()->isVisible());
        QVERIFY(picked.wait());
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked.first().first().value<QColor>(), expected);
        QCOMPARE(cancelled.count(), 0);
        assertReleased();
    }

    // Only the left button makes a band; other buttons are swallowed and
    // leave the pick armed.
    void otherButtonsDoNotPick()
    {
        ColorPickerItem picker;
        QSignalSpy picked(&picker, &ColorPickerItem::colorPicked);
        emit picker.pickColor();
        mouse(QEvent::MouseButtonPress, QPoint(150, 50), Qt::RightButton);
        QVERIFY(!picker.selector()->isSelecting());
        QVERIFY(!picker.selector()->isVisible());
        mouse(QEvent::MouseButtonRelease, QPoint(150, 50), Qt::RightButton);
        QVERIFY(picker.selector()->isArmed());
        QCOMPARE(picked.count(), 0);

        mouse(QEvent::MouseButtonPress, QPoint(150, 50), Qt::LeftButton);
        // A right release in the middle of the band ends nothing.
        mouse(QEvent::MouseButtonRelease, QPoint(150, 50), Qt::RightButton);
        QVERIFY(picker.selector()->isSelecting());
        mouse(QEvent::MouseButtonRelease, QPoint(150, 50), Qt::LeftButton);
        QVERIFY(picked.wait());
        QCOMPARE(picked.first().first().value<QColor>(), kRight);
    }

    void escape_data()
    {
        QTest::addColumn<bool>("dragging");
        QTest::newRow("armed") << false;
        QTest::newRow("dragging") << true;
    }

    // Escape ends the pick without a colour, and keys reach their widgets
    // again; while armed they do not.
    void escape()
    {
        QFETCH(bool, dragging);
        ColorPickerItem picker;
        QSignalSpy picked(&picker, &ColorPickerItem::colorPicked);
        QSignalSpy cancelled(&picker, &ColorPickerItem::cancelled);
        emit picker.pickColor();
        QTest::keyClick(m_edit, Qt::Key_X);
        QVERIFY(m_edit->text().isEmpty());
        if (dragging) {
            mouse(QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
            mouse(QEvent::MouseMove, QPoint(40, 40), Qt::NoButton);
        }

        QTest::keyClick(m_edit, Qt::Key_Escape);
        QCOMPARE(cancelled.count(), 1);
        QVERIFY(!picker.selector()->isArmed());
        QVERIFY(!picker.selector()->isVisible());
        assertReleased();
        // Ending twice is harmless and says nothing more.
        picker.selector()->release();
        QCOMPARE(cancelled.count(), 1);

        // The release of a drag that Escape ended picks nothing: a pick
        // started afterwards is the only one to answer.
        mouse(QEvent::MouseButtonRelease, QPoint(40, 40), Qt::LeftButton);
        emit picker.pickColor();
        mouse(QEvent::MouseButtonPress, QPoint(150, 50), Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, QPoint(150, 50), Qt::LeftButton);
        QVERIFY(picked.wait());
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked.first().first().value<QColor>(), kRight);
    }

    void bandOffTheScreens_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        const QRect screens = QGuiApplication::primaryScreen()->virtualGeometry();
        QTest::newRow("beyond the bottom right") << screens.bottomRight() + QPoint(50, 50)
                                                 << screens.bottomRight() + QPoint(90, 70);
        QTest::newRow("above the top left") << QPoint(-400, -300) << QPoint(-380, -250);
        QTest::newRow("one pixel off") << screens.bottomRight() + QPoint(1, 1)
                                       << screens.bottomRight() + QPoint(1, 1);
    }

    // Nothing on any screen under the band: no colour, no division by an
    // empty count, and the pick ends.
    void bandOffTheScreens()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        ColorPickerItem picker;
        QSignalSpy picked(&picker, &ColorPickerItem::colorPicked);
        QSignalSpy cancelled(&picker, &ColorPickerItem::cancelled);
        emit picker.pickColor();
        globalMouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        globalMouse(QEvent::MouseMove, to, Qt::NoButton);
        globalMouse(QEvent::MouseButtonRelease, to, Qt::LeftButton);
        QVERIFY(cancelled.wait());
        QCOMPARE(picked.count(), 0);
        assertReleased();
    }

    // A band partly off the screen is read where it lies on the screen.
    void bandPartlyOffTheScreen()
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QPoint corner = m_swatches->mapToGlobal(QPoint(10, 10));
        m_window->move(m_window->pos() - corner + screen.topLeft());
        QTRY_COMPARE(m_swatches->mapToGlobal(QPoint(10, 10)), screen.topLeft());
        QVERIFY(QTest::qWaitForWindowExposed(m_window.data()));
        ColorPickerItem picker;
        QSignalSpy picked(&picker, &ColorPickerItem::colorPicked);
        emit picker.pickColor();
        mouse(QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton);
        mouse(QEvent::MouseMove, QPoint(-20, -20), Qt::NoButton);
        mouse(QEvent::MouseButtonRelease, QPoint(-20, -20), Qt::LeftButton);
        QVERIFY(picked.wait());
        QCOMPARE(picked.first().first().value<QColor>(), kLeft);
    }

    void destroyedDuringPick_data()
    {
        QTest::addColumn<int>("stage");
        QTest::newRow("armed") << 0;
        QTest::newRow("dragging") << 1;
        QTest::newRow("released, screen not yet read") << 2;
    }

    // The item (and its selector) goes in the middle of a pick: the
    // application-wide filter must not reach the deleted selector, and the
    // application gets its events back.
    void destroyedDuringPick()
    {
        QFETCH(int, stage);
        auto* doomed = new ColorPickerItem;
        emit doomed->pickColor();
        if (stage >= 1) {
            mouse(QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
            mouse(QEvent::MouseMove, QPoint(40, 40), Qt::NoButton);
        }
        if (stage >= 2)
            mouse(QEvent::MouseButtonRelease, QPoint(40, 40), Qt::LeftButton);
        delete doomed;

        mouse(QEvent::MouseButtonPress, QPoint(60, 60), Qt::LeftButton);
        mouse(QEvent::MouseMove, QPoint(70, 70), Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, QPoint(70, 70), Qt::LeftButton);
        QTest::keyClick(m_edit, Qt::Key_Y);
        QCOMPARE(m_edit->text(), QStringLiteral("y"));
        assertReleased();

        // A later pick works, and its screen read comes after the moment the
        // deleted one would have read the screen.
        ColorPickerItem picker;
        QSignalSpy picked(&picker, &ColorPickerItem::colorPicked);
        emit picker.pickColor();
        mouse(QEvent::MouseButtonPress, QPoint(150, 50), Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, QPoint(150, 50), Qt::LeftButton);
        QVERIFY(picked.wait());
        QCOMPARE(picked.first().first().value<QColor>(), kRight);
    }

    // Something hiding the band mid-drag ends the pick rather than leaving
    // the application's events taken with no release to come.
    void bandHiddenFromOutside()
    {
        ColorPickerItem picker;
        QSignalSpy cancelled(&picker, &ColorPickerItem::cancelled);
        emit picker.pickColor();
        mouse(QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
        QVERIFY(picker.selector()->isVisible());
        picker.selector()->close();
        QCOMPARE(cancelled.count(), 1);
        QVERIFY(!picker.selector()->isArmed());
        assertReleased();
        QTest::keyClick(m_edit, Qt::Key_Z);
        QCOMPARE(m_edit->text(), QStringLiteral("z"));
    }

private:
    // A mouse event at a point of the swatches, delivered to their window
    // as the window system would.
    void mouse(QEvent::Type type, const QPoint& point, Qt::MouseButton button)
    {
        globalMouse(type, m_swatches->mapToGlobal(point), button);
    }

    void globalMouse(QEvent::Type type, const QPoint& global, Qt::MouseButton button)
    {
        QWindow* window = m_window->windowHandle();
        const QPointF local = window->mapFromGlobal(global);
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, local, local, QPointF(global), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &event);
    }

    void assertReleased()
    {
        QVERIFY(!QWidget::mouseGrabber());
        QVERIFY(!QWidget::keyboardGrabber());
        QCOMPARE(m_window->cursor().shape(), Qt::ArrowCursor);
    }

    QScopedPointer<QMainWindow> m_window;
    Swatches* m_swatches = nullptr;
    QLineEdit* m_edit = nullptr;
};

ORVANTA_TEST_MAIN(TestScreenSelector)

#include "tst_screenselector.moc"
