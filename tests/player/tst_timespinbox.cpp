/*
 * Checks how a TimeSpinBox turns frame numbers into time codes and back, which text it accepts,
 * and how it handles the Return key and mouse clicks. The conversion needs a frame rate, which
 * comes from the clip held by the engine, so tests that need one call openAt() before they make
 * the box. cleanup() destroys the engine's controller after each test function run, so no clip is
 * carried over. Tests of focus also need an active window, which showActive() provides.
 */
#include "testsupport.h"

#include "timespinbox.h"

#include <mltcontroller.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <climits>
#include <clocale>

namespace {

// QAbstractSpinBox keeps lineEdit() protected, so the field is found as a child widget.
QLineEdit* edit(TimeSpinBox& box)
{
    return box.findChild<QLineEdit*>();
}

// Shows a window and makes it the active one; the X server of the tests
// has no window manager to do that.
void showActive(QWidget* window)
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    // This makes Qt itself treat the window as active, whether or not the request above had an
    // effect. Without an active window, setFocus() would not give a widget the focus.
    QApplication::setActiveWindow(window);
    QTRY_VERIFY(window->isActiveWindow());
}

} // namespace

class TestTimeSpinBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void noProducer();
    void validator_data();
    void validator();
    void textAtFrameRate_data();
    void textAtFrameRate();
    void returnEndsTheEditOnly();
    void firstClickSelectsAll();
    void rangeIsNonNegative();

private:
    // Makes the engine hold a colour clip at the given frame rate.
    void openAt(int numerator, int denominator);
};

void TestTimeSpinBox::initTestCase()
{
    // QApplication takes up the user's locale on Unix. The numeric part is set back to C here,
    // after the application exists, so that numbers use a decimal point.
    std::setlocale(LC_NUMERIC, "C");
}

void TestTimeSpinBox::cleanup()
{
    Mlt::Controller::destroy();
}

void TestTimeSpinBox::openAt(int numerator, int denominator)
{
    Mlt::Controller* controller = Mlt::Controller::singleton();
    Mlt::Profile& profile = controller->profile();
    // Marks the profile as chosen explicitly, so that the rate set next is not meant to be adapted
    // to the clip.
    profile.set_explicit(1);
    profile.set_frame_rate(numerator, denominator);
    auto* producer = new Mlt::Producer(profile, "color:#ff0000");
    // The clip must be longer than the largest frame tested, 90000. The out point is the last
    // frame, one less than the length.
    producer->set("length", 1000000);
    producer->set("out", 999999);
    QCOMPARE(controller->setProducer(producer), 0);
}

void TestTimeSpinBox::noProducer()
{
    TimeSpinBox box;
    QCOMPARE(box.value(), 0);
    QCOMPARE(box.text(), QString());
    box.setValue(250);
    QCOMPARE(box.text(), QString());
    // Any text reads as frame 0.
    edit(box)->setText(QStringLiteral("00:00:10:00"));
    box.interpretText();
    QCOMPARE(box.value(), 0);
}

void TestTimeSpinBox::validator_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("smpte") << "00:01:02:03" << true;
    QTest::newRow("drop frame") << "00:01:02;03" << true;
    QTest::newRow("clock") << "00:01:02.500" << true;
    QTest::newRow("frames") << "125" << true;
    QTest::newRow("empty") << "" << true;
    // Incomplete groups count as acceptable and not as intermediate, so a short entry can be
    // committed.
    QTest::newRow("partial") << "1:2" << true;
    QTest::newRow("white space") << "  00:00:01:00 " << true;
    QTest::newRow("five groups") << "1:2:3:4:5" << false;
    QTest::newRow("letter") << "1a" << false;
    QTest::newRow("sign") << "-5" << false;
    QTest::newRow("two drop separators") << "00:01;02;03" << false;
}

void TestTimeSpinBox::validator()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);

    TimeSpinBox box;
    // validate() takes the cursor position by reference and may change it, so it needs a variable.
    int position = text.size();
    // Through the base, where validate() is public.
    const QValidator::State state = static_cast<QAbstractSpinBox&>(box).validate(text, position);
    QCOMPARE(state == QValidator::Acceptable, accepted);
    // Invalid is demanded because a line edit lets intermediate text in and blocks only invalid
    // text.
    if (!accepted)
        QCOMPARE(state, QValidator::Invalid);

    // Typed into the field, rejected text does not get in.
    edit(box)->clear();
    // Keys arrive one at a time, so each prefix is validated. For "1a" the "1" stays and the "a"
    // is dropped, and the field differs from the row's text.
    QTest::keyClicks(edit(box), text);
    QCOMPARE(edit(box)->text() == text, accepted);
}

void TestTimeSpinBox::textAtFrameRate_data()
{
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QString>("text");

    QTest::newRow("25: zero") << 25 << 1 << 0 << "00:00:00:00";
    QTest::newRow("25: one second") << 25 << 1 << 25 << "00:00:01:00";
    QTest::newRow("25: four seconds") << 25 << 1 << 100 << "00:00:04:00";
    // 99 = 3 * 25 + 24, so the frame field runs from 0 to 24 and the next frame starts second 4.
    QTest::newRow("25: last frame of a second") << 25 << 1 << 99 << "00:00:03:24";
    QTest::newRow("25: one hour") << 25 << 1 << 90000 << "01:00:00:00";
    QTest::newRow("30: one second") << 30 << 1 << 30 << "00:00:01:00";
    QTest::newRow("30: one minute") << 30 << 1 << 1800 << "00:01:00:00";
    // Drop-frame notation at 29.97: frames 0 and 1 of every minute but each
    // tenth are skipped in the count.
    QTest::newRow("29.97: last of the first second") << 30000 << 1001 << 29 << "00:00:00;29";
    QTest::newRow("29.97: one second") << 30000 << 1001 << 30 << "00:00:01;00";
    QTest::newRow("29.97: first frame of minute one") << 30000 << 1001 << 1800 << "00:01:00;02";
    // Ten minutes of 30 labels per second are 18000 labels. Two are skipped in nine of the ten
    // minutes, which leaves 18000 - 18 = 17982 frames.
    QTest::newRow("29.97: ten minutes") << 30000 << 1001 << 17982 << "00:10:00;00";
}

void TestTimeSpinBox::textAtFrameRate()
{
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(int, frames);
    QFETCH(QString, text);

    openAt(numerator, denominator);
    TimeSpinBox box;
    box.setValue(frames);
    QCOMPARE(box.text(), text);

    // And back: the typed time code gives the frame.
    box.setValue(7);
    edit(box)->setText(text);
    box.interpretText();
    QCOMPARE(box.value(), frames);
}

void TestTimeSpinBox::returnEndsTheEditOnly()
{
    openAt(25, 1);
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* box = new TimeSpinBox(&dialog);
    // Without keyboard tracking valueChanged waits for the end of the edit, so typing yields no
    // signal and Return yields one.
    box->setKeyboardTracking(false);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    // A dialog passes Return on to its default button. This button would close the dialog if the
    // box let the key through.
    ok->setDefault(true);
    layout->addWidget(box);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QSignalSpy clicked(ok, &QPushButton::clicked);
    QSignalSpy valueChanged(box, QOverload<int>::of(&QSpinBox::valueChanged));
    QSignalSpy finished(box, &QAbstractSpinBox::editingFinished);

    showActive(&dialog);
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    edit(*box)->selectAll();
    QTest::keyClicks(edit(*box), QStringLiteral("00:00:02:00"));
    QCOMPARE(valueChanged.count(), 0);
    QTest::keyClick(edit(*box), Qt::Key_Return);

    QVERIFY(!box->hasFocus());
    QCOMPARE(clicked.count(), 0);
    QVERIFY(dialog.isVisible());
    // Two seconds at 25 frames per second are frame 50.
    QCOMPARE(box->value(), 50);
    QCOMPARE(valueChanged.count(), 1);
    // Both Return and the loss of focus can emit editingFinished, so the exact count is left open.
    QVERIFY(finished.count() >= 1);
}

void TestTimeSpinBox::firstClickSelectsAll()
{
    openAt(25, 1);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new TimeSpinBox(&window);
    auto* other = new QPushButton(QStringLiteral("other"), &window);
    layout->addWidget(box);
    layout->addWidget(other);
    box->setValue(125);
    showActive(&window);
    // The box must start without the focus, since what is tested is the click that gives it the
    // focus.
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());

    QLineEdit* line = edit(*box);
    const QPoint inside(line->width() / 3, line->height() / 2);
    // The second round shows that selecting everything belongs to each gain of focus and not just
    // to the first click in the box's life.
    for (int round = 0; round < 2; ++round) {
        QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, inside);
        QTRY_VERIFY(box->hasFocus());
        QCOMPARE(line->selectedText(), QStringLiteral("00:00:05:00"));
        // The next click places the cursor.
        QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, inside);
        QCOMPARE(line->selectedText(), QString());
        // Away and back: the first click selects again.
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
    }
}

void TestTimeSpinBox::rangeIsNonNegative()
{
    TimeSpinBox box;
    QCOMPARE(box.minimum(), 0);
    QCOMPARE(box.maximum(), INT_MAX);
    box.setValue(-5);
    QCOMPARE(box.value(), 0);
    box.setValue(INT_MAX);
    QCOMPARE(box.value(), INT_MAX);
}

ORVANTA_TEST_MAIN(TestTimeSpinBox)

#include "tst_timespinbox.moc"
