/*
 * Drives the duration dialog through setDuration() and duration(), and through the child widgets
 * it looks up by object name, so renaming a child in the form breaks these tests. One producer at
 * 25 frames per second is installed in the controller before the first test and destroyed after
 * the last. Each expected time code rests on that rate. The data-driven tests build a fresh dialog
 * for each row, so no value carries over.
 */
#include "durationdialog.h"
#include "layoutcheck.h"
#include "testsupport.h"
#include "timespinbox.h"

#include <mltcontroller.h>

#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QtTest>

#include <climits>
#include <clocale>

// The dialog that asks for a duration as a time code.
class TestDurationDialog : public QObject
{
    Q_OBJECT

private slots:
    // The field writes time codes at the frame rate of the engine's clip.
    void initTestCase()
    {
        // Makes the C library read and write decimal numbers with a point, whatever the locale of
        // the machine.
        std::setlocale(LC_NUMERIC, "C");
        Mlt::Controller* controller = Mlt::Controller::singleton();
        Mlt::Profile& profile = controller->profile();
        profile.set_explicit(1);
        // The rate is a fraction, 25/1. With it 125 frames are 125 / 25 = 5 seconds.
        profile.set_frame_rate(25, 1);
        auto producer = new Mlt::Producer(profile, "color:#000000");
        producer->set("length", 1000000);
        // Frames count from 0, so the last of 1000000 frames is 999999.
        producer->set("out", 999999);
        QCOMPARE(controller->setProducer(producer), 0);
    }

    void cleanupTestCase() { Mlt::Controller::destroy(); }

    void form()
    {
        DurationDialog dialog;
        QCOMPARE(dialog.objectName(), QString("DurationDialog"));
        QCOMPARE(dialog.windowTitle(), QString("Set Duration"));
        QCOMPARE(dialog.windowModality(), Qt::WindowModal);
        // Compared before any show(), so this is the size the dialog has from its construction.
        QCOMPARE(dialog.size(), QSize(209, 101));
        auto label = dialog.findChild<QLabel*>("label");
        QVERIFY(label);
        QCOMPARE(label->text(), QString("Duration"));
        auto field = dialog.findChild<TimeSpinBox*>("spinBox");
        QVERIFY(field);
        QCOMPARE(field->minimum(), 1);
        // The upper end is the largest int, so the field itself cuts off no int from above; only
        // values below 1 are raised.
        QCOMPARE(field->maximum(), INT_MAX);
        QCOMPARE(field->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        auto buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
        QVERIFY(buttons);
        QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    }

    void durationInFrames_data()
    {
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("duration");
        QTest::addColumn<QString>("text");
        // Zero and -25 lie below the field's minimum of 1, so both come back as one frame, and the
        // text follows the raised value.
        QTest::newRow("zero shows the minimum") << 0 << 1 << "00:00:00:01";
        QTest::newRow("negative") << -25 << 1 << "00:00:00:01";
        QTest::newRow("one frame") << 1 << 1 << "00:00:00:01";
        QTest::newRow("five seconds") << 125 << 125 << "00:00:05:00";
        // One hour is 3600 * 25 = 90000 frames; the one left over shows in the last group.
        QTest::newRow("one hour and a frame") << 90001 << 90001 << "01:00:00:01";
    }

    void durationInFrames()
    {
        QFETCH(int, frames);
        QFETCH(int, duration);
        QFETCH(QString, text);
        DurationDialog dialog;
        dialog.setDuration(frames);
        QCOMPARE(dialog.duration(), duration);
        QCOMPARE(dialog.findChild<TimeSpinBox*>("spinBox")->text(), text);
    }

    // A time code typed into the field comes back as frames.
    void typedTimeCode()
    {
        DurationDialog dialog;
        auto field = dialog.findChild<TimeSpinBox*>("spinBox");
        auto edit = field->findChild<QLineEdit*>();
        // Selected first, so that the typed keys replace the time code already there instead of
        // being added to it.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("00:00:04:10"));
        // Makes the field take over its text now; otherwise that waits for Enter or the loss of
        // focus. The value is 4 * 25 + 10 = 110 frames.
        field->interpretText();
        QCOMPARE(dialog.duration(), 110);
    }

    void buttons_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << int(QDialogButtonBox::Ok) << int(QDialog::Accepted);
        QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << int(QDialog::Rejected);
    }

    void buttons()
    {
        QFETCH(int, button);
        QFETCH(int, result);
        DurationDialog dialog;
        dialog.setDuration(50);
        // Has to exist before the click, since a spy records only what is emitted after its
        // creation.
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
        // Looked up by role, so neither the button's label nor its place in the row matters.
        QTest::mouseClick(buttons->button(QDialogButtonBox::StandardButton(button)),
                          Qt::LeftButton);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toInt(), result);
        QVERIFY(dialog.isHidden());
        // Cancel keeps the number too: a caller has to go by the result code, not by the duration,
        // to know whether to apply it.
        QCOMPARE(dialog.duration(), 50);
    }

    // What a person sees of the shown dialog: its label, the whole time
    // code and both buttons, nothing cut off. The picture goes into the
    // folder ORVANTA_PANEL_SCREENSHOTS=<folder> when it is set.
    void picture()
    {
        DurationDialog dialog;
        dialog.setDuration(125);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Checked only once the window is exposed, when the layout has given the widgets their
        // final places.
        const QStringList faults = LayoutCheck::faults(&dialog);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        QVERIFY(dialog.findChild<QLabel*>("label")->isVisible());
        QCOMPARE(dialog.findChild<TimeSpinBox*>("spinBox")->findChild<QLineEdit*>()->text(),
                 QString("00:00:05:00"));
        auto buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
        QVERIFY(buttons->button(QDialogButtonBox::Ok)->isVisible());
        QVERIFY(buttons->button(QDialogButtonBox::Cancel)->isVisible());
        const QStringList pictured = LayoutCheck::pictureProblems(&dialog, "durationdialog");
        QVERIFY2(pictured.isEmpty(), qPrintable(pictured.join('\n')));
    }
};

ORVANTA_TEST_MAIN(TestDurationDialog)

#include "tst_durationdialog.moc"
