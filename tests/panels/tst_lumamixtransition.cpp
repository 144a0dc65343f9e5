// The transition panel: what it shows of a stored transition (and that
// showing it writes nothing), what each control writes and how the writes
// group into undo steps, the length of the transition on its track, a
// luma file of the user's own, and a rendered frame of the chosen wipe.

#include "commandtestutil.h"
#include "dockfixture.h"
#include "filtertestutil.h"
#include "testsupport.h"
#include "timelineinvariant.h"

#include "lumamixtransition.h"
#include "maincontroller.h"
#include "multitrackmodel.h"
#include "tamselsettings.h"
#include "timespinbox.h"

#include <Mlt.h>
#include <mltcontroller.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMovie>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopedPointer>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace CommandTest;

namespace {

const int V1 = DockFixture::V1;

// V1 holds two transitions, entries 1 and 3, of 10 frames each.
const QStringList kRows = {"", "X:0-99 ~10 Y:0-99 ~10 Z:0-99", "", ""};

} // namespace

// A typical case writes a starting state with store(), reads the project XML, opens a panel() on
// the entry, works its widgets through child(), then checks the result with property() and the
// undo stack. It ends in verifyUndoRedo(), which compares the whole project and so also catches
// writes the case did not look for.
class TestLumaMixTransition : public QObject
{
    Q_OBJECT

private:
    // Built once in initTestCase() and released in cleanupTestCase(). Mind the two resets:
    // f->reset(rows) rebuilds the timeline inside the fixture, f.reset() replaces or deletes the
    // fixture itself.
    QScopedPointer<DockFixture> f;

    MultitrackModel& model() { return f->model(); }
    QUndoStack& stack() { return f->host().stack; }

    // A panel on the transition entry as the timeline holds it now.
    std::unique_ptr<LumaMixTransition> panel(int clip = 1)
    {
        // The wrapper is deleted when this helper returns, while the panel lives on in the caller,
        // so the panel must not depend on this particular wrapper object.
        QScopedPointer<Mlt::Producer> producer(model().getClipProducer(V1, clip));
        if (!producer)
            return nullptr;
        return std::make_unique<LumaMixTransition>(*producer, V1, clip);
    }

    // The names are the object names of the panel's widgets. A widget renamed in the panel has to
    // be renamed here too, because findChild() gives null for an unknown name and the cases use
    // the result directly.
    template<typename T>
    static T* child(LumaMixTransition& panel, const char* name)
    {
        return panel.findChild<T*>(QLatin1String(name));
    }

    QString property(const char* service, const char* name, int clip = 1)
    {
        QScopedPointer<Mlt::Transition> transition(
            model().getClipTransition(V1, clip, QLatin1String(service)));
        return transition ? QString::fromUtf8(transition->get(name)) : QStringLiteral("<none>");
    }

    // Stores a state in the transition straight in MLT, as a loaded
    // project would have it; a null value clears the property.
    void store(const char* service, const char* name, const QString& value, int clip = 1)
    {
        // This goes past the undo stack, so undoing does not take it back. Call it before reading
        // the XML that verifyUndoRedo() is to compare with.
        QScopedPointer<Mlt::Transition> transition(
            model().getClipTransition(V1, clip, QLatin1String(service)));
        // A failed check here leaves this helper alone; the calling case is marked as failed but
        // runs on.
        QVERIFY(transition);
        // Null and empty differ here: QString() removes the property, while "" stores an empty
        // one. The data rows use both, "" for the resource of a dissolve and QString() for a
        // softness that was not stored.
        if (value.isNull())
            transition->clear(name);
        else
            transition->set(name, value.toUtf8().constData());
    }

    // Counts the frames the entry plays on the track, which may be fewer than the tractor inside
    // it has. It gives -1 without clip info, so a comparison fails instead of crashing.
    int entryLength(int clip = 1)
    {
        QScopedPointer<Mlt::ClipInfo> info(
            MainController::sharedInstance().getClipInfo(V1, clip));
        return info ? info->frame_count : -1;
    }

    // Undoes every step on the stack and redoes them, twice: the project
    // must read before, then as it read when this began.
    void verifyUndoRedo(const QString& before)
    {
        // The state at the call is what redo must reach again, so a case that has undone something
        // has to redo it before calling.
        const QString after = projectXml(model());
        // The second round shows that commands which have been redone can be undone again. The
        // stack is left fully redone, and some cases go on working from there.
        for (int round = 0; round < 2; ++round) {
            while (stack().canUndo())
                stack().undo();
            VERIFY_TIMELINE(model());
            QString difference = xmlDifference(projectXml(model()), before);
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
            while (stack().canRedo())
                stack().redo();
            VERIFY_TIMELINE(model());
            difference = xmlDifference(projectXml(model()), after);
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        }
    }

private slots:
    void initTestCase()
    {
        f.reset(new DockFixture);
        TamselSettings::singleton().setPlayerGPU(false);
    }

    void cleanupTestCase() { f.reset(); }

    void init()
    {
        // The cases compare the number of undo steps with fixed values, so they count on the stack
        // being empty after this.
        QVERIFY(f->reset(kRows));
        // Every case states the wipe it starts from.
        store("luma", "resource", QString());
        store("luma", "invert", QStringLiteral("0"));
        // With no softness stored the panel shows its default of 20, which is why a case that
        // picks a luma without touching the slider expects 0.2 to be written.
        store("luma", "softness", QString());
        // A start of -1 means the crossfade; from 0 upwards it is a fixed mix level.
        store("mix", "start", QStringLiteral("-1"));
    }

    void showsStoredState_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<int>("invert");
        QTest::addColumn<QString>("softness");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("wipe");
        QTest::addColumn<QString>("wipeText");
        QTest::addColumn<QString>("softnessLabel");
        QTest::addColumn<int>("softnessValue");
        QTest::addColumn<bool>("invertEnabled");
        QTest::addColumn<bool>("softnessEnabled");
        QTest::addColumn<bool>("crossfade");
        QTest::addColumn<int>("mixValue");
        QTest::addColumn<QString>("customLabel");

        // Entries 0 and 1 are Dissolve and Cut, so a built-in luma sits one place after its
        // number: %luma05.pgm is entry 6. The stored softness is a fraction and the widgets show
        // percent, 0.4 as 40.
        QTest::newRow("built-in luma") << "%luma05.pgm" << 1 << "0.4" << "-1" << 6
                                       << "Barn Door Diagonal SW-NE" << "Softness" << 40 << true
                                       << true << true << 0 << "";
        // A cut is stored as a grey whose level is the position: 0x80 is 128 of 255, shown as 50.
        // The stored softness of 0 is not what the slider shows here.
        QTest::newRow("cut") << "color:#808080" << 0 << "0" << "-1" << 1 << "Cut" << "Position"
                             << 50 << false << true << true << 0 << "";
        QTest::newRow("dissolve") << "" << 0 << QString() << "-1" << 0 << "Dissolve"
                                  << "Softness" << 20 << false << false << true << 0 << "";
        // The same dissolve with a level of its own: 0.35 selects the mix button and shows as 35.
        QTest::newRow("fixed mix") << "" << 0 << QString() << "0.35" << 0 << "Dissolve"
                                   << "Softness" << 20 << false << false << false << 35 << "";
        // The name has the built-in form, but the list has no entry for it, so nothing is selected
        // and no custom entry is made either. A start of 0 is the lowest fixed level and must not
        // be taken for the crossfade.
        QTest::newRow("luma beyond the list") << "%luma40.pgm" << 0 << "0.1" << "0" << -1 << ""
                                              << "Softness" << 10 << true << true << false << 0
                                              << "";
        // A file outside the built-in set gets an extra entry behind the list, at index
        // kWipeCount. The label shows the bare file name and its tool tip the full path.
        QTest::newRow("luma file") << "/some/path/wipe.pgm" << 1 << "0.3" << "-1"
                                   << LumaMixTransition::kWipeCount << "Custom: wipe.pgm"
                                   << "Softness" << 30 << true << true << true << 0
                                   << "wipe.pgm";
    }

    void showsStoredState()
    {
        QFETCH(QString, resource);
        QFETCH(int, invert);
        QFETCH(QString, softness);
        QFETCH(QString, start);
        QFETCH(int, wipe);
        QFETCH(QString, wipeText);
        QFETCH(QString, softnessLabel);
        QFETCH(int, softnessValue);
        QFETCH(bool, invertEnabled);
        QFETCH(bool, softnessEnabled);
        QFETCH(bool, crossfade);
        QFETCH(int, mixValue);
        QFETCH(QString, customLabel);
        store("luma", "resource", resource);
        store("luma", "invert", QString::number(invert));
        store("luma", "softness", softness);
        store("mix", "start", start);
        // Read after the store() calls and before the panel exists, so a difference later on can
        // come only from opening the panel.
        const QString before = projectXml(model());

        std::unique_ptr<LumaMixTransition> p = panel();
        QVERIFY(p);
        // Filling the widgets changes their values, and those changes must not reach the handlers
        // that push commands.
        QCOMPARE(stack().count(), 0);
        QCOMPARE(projectXml(model()), before);

        auto combo = child<QComboBox>(*p, "lumaCombo");
        QCOMPARE(combo->currentIndex(), wipe);
        QCOMPARE(combo->currentText(), wipeText);
        QCOMPARE(child<QLabel>(*p, "softnessLabel")->text(), softnessLabel);
        QCOMPARE(child<QSlider>(*p, "softnessSlider")->value(), softnessValue);
        QCOMPARE(child<QSpinBox>(*p, "softnessSpinner")->value(), softnessValue);
        QCOMPARE(child<QCheckBox>(*p, "invertCheckBox")->isEnabled(), invertEnabled);
        QCOMPARE(child<QCheckBox>(*p, "invertCheckBox")->isChecked(), invert != 0);
        QCOMPARE(child<QSlider>(*p, "softnessSlider")->isEnabled(), softnessEnabled);
        QCOMPARE(child<QSpinBox>(*p, "softnessSpinner")->isEnabled(), softnessEnabled);
        QCOMPARE(child<QRadioButton>(*p, "crossfadeRadioButton")->isChecked(), crossfade);
        QCOMPARE(child<QRadioButton>(*p, "mixRadioButton")->isChecked(), !crossfade);
        QCOMPARE(child<QSlider>(*p, "mixSlider")->value(), mixValue);
        QCOMPARE(child<QSpinBox>(*p, "mixSpinner")->value(), mixValue);
        QCOMPARE(child<QSlider>(*p, "mixSlider")->isEnabled(), !crossfade);
        QCOMPARE(child<QSpinBox>(*p, "mixSpinner")->isEnabled(), !crossfade);
        auto custom = child<QLabel>(*p, "customLumaLabel");
        QCOMPARE(custom->isVisibleTo(p.get()), !customLabel.isEmpty());
        if (!customLabel.isEmpty()) {
            QCOMPARE(custom->text(), customLabel);
            QCOMPARE(custom->toolTip(), resource);
        }
        // A preview plays for every wipe of the list, none for the others.
        auto preview = child<QLabel>(*p, "label_preview");
        // Both -1 and the extra entry of a luma file, kWipeCount, fall outside this range and have
        // no animation.
        const bool listed = wipe >= 0 && wipe < LumaMixTransition::kWipeCount;
        QCOMPARE(preview->movie() != nullptr, listed);
        if (listed) {
            QVERIFY(preview->movie()->isValid());
            // The animations are numbered by list index, not by luma number: %luma05.pgm plays
            // 6.gif.
            QCOMPARE(preview->movie()->fileName(), QStringLiteral(":/transitions/%1.gif").arg(wipe));
            QCOMPARE(preview->movie()->state(), QMovie::Running);
        }
    }

    void everyPreviewIsAnAnimation()
    {
        std::unique_ptr<LumaMixTransition> p = panel();
        for (int index = 0; index < LumaMixTransition::kWipeCount; ++index) {
            QMovie movie(QStringLiteral(":/transitions/%1.gif").arg(index));
            QVERIFY2(movie.isValid(), qPrintable(movie.fileName()));
            // A still picture would load as a valid movie too; the frame count tells it from an
            // animation.
            QVERIFY2(movie.frameCount() > 10, qPrintable(movie.fileName()));
            // The movie has no current image until a frame is read, so the size can be checked
            // only after this.
            QVERIFY(movie.jumpToFrame(0));
            QCOMPARE(movie.currentImage().size(), QSize(160, 120));
        }
    }

    // A softness of -1 means the slider is left alone. The last column counts undo steps: one for
    // the wipe and one more for each further control the row touches.
    void wipeWrites_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<int>("wipe");
        QTest::addColumn<bool>("clickInvert");
        QTest::addColumn<int>("softness");
        QTest::addColumn<QString>("expectedResource");
        QTest::addColumn<QString>("expectedInvert");
        QTest::addColumn<QString>("expectedSoftness");
        QTest::addColumn<int>("steps");
        // Starts from a luma because init() leaves a dissolve, and choosing what is already there
        // would prove nothing. The dissolve empties the resource and sets the softness to 0.
        QTest::newRow("dissolve") << "%luma03.pgm" << 0 << false << -1 << "" << "0" << "0" << 1;
        // Entry 23 is luma 22, one less for the two entries in front of a list that counts lumas
        // from 1. Wipe, invert and softness touch different controls and stay three steps.
        QTest::newRow("clock top, inverted, 30")
            << "" << 23 << true << 30 << "%luma22.pgm" << "1" << "0.3" << 3;
        QTest::newRow("first luma") << "" << 2 << false << -1 << "%luma01.pgm" << "0" << "0.2"
                                    << 1;
        QTest::newRow("cut") << "%luma03.pgm" << 1 << false << -1 << "color:#808080" << "0"
                             << "0" << 1;
    }

    void wipeWrites()
    {
        QFETCH(QString, resource);
        QFETCH(int, wipe);
        QFETCH(bool, clickInvert);
        QFETCH(int, softness);
        QFETCH(QString, expectedResource);
        QFETCH(QString, expectedInvert);
        QFETCH(QString, expectedSoftness);
        QFETCH(int, steps);
        store("luma", "resource", resource);
        store("luma", "softness", QString());
        const QString before = projectXml(model());
        std::unique_ptr<LumaMixTransition> p = panel();

        auto combo = child<QComboBox>(*p, "lumaCombo");
        // Setting the index from code does not emit activated(), which Qt keeps for a choice by
        // the user, so it is emitted by hand. The index comes first, so that the combo box already
        // shows the new entry when the panel handles the signal.
        combo->setCurrentIndex(wipe);
        emit combo->activated(wipe);
        if (clickInvert)
            child<QCheckBox>(*p, "invertCheckBox")->click();
        if (softness >= 0)
            child<QSlider>(*p, "softnessSlider")->setValue(softness);

        QCOMPARE(stack().count(), steps);
        QCOMPARE(property("luma", "resource"), expectedResource);
        QCOMPARE(property("luma", "progressive"), QStringLiteral("1"));
        QCOMPARE(property("luma", "invert"), expectedInvert);
        QCOMPARE(property("luma", "softness"), expectedSoftness);
        QCOMPARE(p->findChild<QLabel*>("label_preview")->movie()->fileName(),
                 QStringLiteral(":/transitions/%1.gif").arg(wipe));
        // Runs while the panel is still open, so undo and redo must work with a panel present and
        // must not make it push anything new.
        verifyUndoRedo(before);
    }

    // Dragging the cut's position writes a new grey each time; the whole
    // drag, and the choice of the cut before it, is one undo step.
    void cutDragIsOneStep()
    {
        const QString before = projectXml(model());
        std::unique_ptr<LumaMixTransition> p = panel();
        auto combo = child<QComboBox>(*p, "lumaCombo");
        combo->setCurrentIndex(LumaMixTransition::Cut);
        emit combo->activated(LumaMixTransition::Cut);
        auto slider = child<QSlider>(*p, "softnessSlider");
        // Choosing the cut puts the position in the middle, whatever softness was shown before.
        QCOMPARE(slider->value(), 50);
        QCOMPARE(child<QSpinBox>(*p, "softnessSpinner")->value(), 50);
        // The last value decides the colour: 25 percent of 255 is 63.75, rounded to 64, which is
        // 0x40 and gives #404040.
        for (int value : {55, 70, 90, 25})
            slider->setValue(value);
        QCOMPARE(stack().count(), 1);
        QCOMPARE(property("luma", "resource"), QStringLiteral("color:#404040"));
        // For a cut the slider moves the grey in the resource; the softness stays at 0 throughout.
        QCOMPARE(property("luma", "softness"), QStringLiteral("0"));
        verifyUndoRedo(before);
    }

    void mixThenCrossfadeIsOneStep()
    {
        // A fixed level to begin with, so that the mix slider is enabled and undo has to bring
        // back 0.2 and not the usual -1.
        store("mix", "start", QStringLiteral("0.2"));
        const QString before = projectXml(model());
        std::unique_ptr<LumaMixTransition> p = panel();
        auto slider = child<QSlider>(*p, "mixSlider");
        QVERIFY(slider->isEnabled());
        slider->setValue(40);
        // The spin box and the slider follow each other, yet one edit must not be written twice.
        child<QSpinBox>(*p, "mixSpinner")->setValue(65);
        QCOMPARE(slider->value(), 65);
        QCOMPARE(property("mix", "start"), QStringLiteral("0.65"));
        child<QRadioButton>(*p, "crossfadeRadioButton")->click();
        // The writes 0.4, 0.65 and -1 go to the same property of the same transition and merge,
        // even though they come from three different widgets.
        QCOMPARE(stack().count(), 1);
        QCOMPARE(property("mix", "start"), QStringLiteral("-1"));
        QVERIFY(!slider->isEnabled());
        QVERIFY(!child<QSpinBox>(*p, "mixSpinner")->isEnabled());
        verifyUndoRedo(before);

        // And back to a fixed level, the one the slider shows.
        child<QRadioButton>(*p, "mixRadioButton")->click();
        QVERIFY(slider->isEnabled());
        // The slider kept 65 while the crossfade was on, so switching back writes 65 / 100.
        QCOMPARE(property("mix", "start"), QStringLiteral("0.65"));
    }

    void undoneEditShowsInANewPanel()
    {
        store("luma", "resource", QStringLiteral("%luma05.pgm"));
        const QString before = projectXml(model());
        {
            // This panel is gone before the undo. The next one can therefore learn the wipe only
            // from the timeline.
            std::unique_ptr<LumaMixTransition> p = panel();
            auto combo = child<QComboBox>(*p, "lumaCombo");
            combo->setCurrentIndex(17);
            emit combo->activated(17);
            QCOMPARE(property("luma", "resource"), QStringLiteral("%luma16.pgm"));
        }
        stack().undo();
        std::unique_ptr<LumaMixTransition> p = panel();
        QCOMPARE(child<QComboBox>(*p, "lumaCombo")->currentIndex(), 6);
        QCOMPARE(child<QComboBox>(*p, "lumaCombo")->currentText(),
                 QStringLiteral("Barn Door Diagonal SW-NE"));
        // Needed before the check below, which would otherwise take the undone state as the one
        // redo has to reach.
        stack().redo();
        verifyUndoRedo(before);
    }

    void duration_data()
    {
        QTest::addColumn<int>("tractorExtra");
        QTest::newRow("as the timeline makes it") << 0;
        // The tractor inside the clip is longer than the entry that plays it.
        QTest::newRow("tractor longer than its entry") << 25;
    }

    void duration()
    {
        QFETCH(int, tractorExtra);
        if (tractorExtra) {
            QScopedPointer<Mlt::Producer> tractor(model().getClipProducer(V1, 1));
            // Only the tractor grows by 25 frames. The entry still plays 10, and the panel must
            // show those 10 and not the tractor's length.
            tractor->set("out", tractor->get_out() + tractorExtra);
            tractor->set("length", tractor->get_length() + tractorExtra);
        }
        QCOMPARE(entryLength(), 10);
        const QString before = projectXml(model());
        std::unique_ptr<LumaMixTransition> p = panel();
        auto field = p->findChild<TimeSpinBox*>();
        QVERIFY(field);
        QCOMPARE(field->value(), 10);
        // With keyboard tracking on, each digit typed would report a new value, and so resize the
        // transition on the way to the number that was meant.
        QVERIFY(!field->keyboardTracking());

        // The shown value again changes nothing.
        p->setTransitionDuration(field->value());
        QCOMPARE(stack().count(), 0);
        QCOMPARE(projectXml(model()), before);

        field->setValue(15);
        QCOMPARE(stack().count(), 1);
        QCOMPARE(entryLength(), 15);
        QCOMPARE(field->value(), 15);
        // Typed the same as it shows: still one step.
        p->setTransitionDuration(15);
        // The field and the direct call lead to the same handler, so a value that arrives twice
        // must not leave a second, empty step.
        QCOMPARE(stack().count(), 1);
        // The command restores the entries of the track, not the length of
        // a tractor that was longer than its entry to begin with.
        if (!tractorExtra)
            verifyUndoRedo(before);
        // Works for both rows: the check above leaves the stack redone, and the row that skips it
        // still has its one step. The length of the entry must come back even where the tractor
        // was longer.
        stack().undo();
        QCOMPARE(entryLength(), 10);
        stack().redo();
        QCOMPARE(entryLength(), 15);
    }

    void durationTypedInTheField()
    {
        const QString before = projectXml(model());
        std::unique_ptr<LumaMixTransition> p = panel();
        // Focus and key events need a window that is shown and active, unlike the other cases,
        // which work the widgets from code.
        p->show();
        p->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p.get()));
        auto field = p->findChild<TimeSpinBox*>();
        const QString shown = field->text();
        // Return ends the edit by taking the focus away, so it needs it.
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        // The typed text replaces the whole time code instead of being inserted into it.
        field->selectAll();
        // The field reads the time code it shows: seven frames more than now.
        const int split = shown.lastIndexOf(QRegularExpression(QStringLiteral("[:;]"))) + 1;
        // Without a separator lastIndexOf() gives -1 and the split is 0. The pattern takes both
        // the colon and the semicolon that drop-frame time codes use.
        QVERIFY(split > 0);
        // Only the last group changes, padded to two digits: 10 frames become 17. The sum is not
        // carried into the seconds, so it has to stay below the frame rate.
        const QString typed = shown.left(split)
            + QStringLiteral("%1").arg(shown.mid(split).toInt() + 7, 2, 10, QLatin1Char('0'));
        QTest::keyClicks(field, typed);
        // Typing alone must push nothing; the edit counts once Return ends it.
        QCOMPARE(stack().count(), 0);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(stack().count(), 1);
        QCOMPARE(entryLength(), 17);
        verifyUndoRedo(before);
    }

    void twoPanelsAreTwoSteps()
    {
        const QString before = projectXml(model());
        std::unique_ptr<LumaMixTransition> first = panel(1);
        std::unique_ptr<LumaMixTransition> second = panel(3);
        // The edits alternate between the panels so that two neighbouring steps concern different
        // transitions. None of them may merge, which makes four steps for four edits.
        child<QSlider>(*first, "softnessSlider")->setValue(30);
        child<QSlider>(*second, "softnessSlider")->setValue(40);
        child<QSlider>(*first, "mixSlider")->setValue(10);
        child<QSlider>(*second, "mixSlider")->setValue(20);
        QCOMPARE(stack().count(), 4);
        QCOMPARE(property("luma", "softness", 1), QStringLiteral("0.3"));
        QCOMPARE(property("luma", "softness", 3), QStringLiteral("0.4"));
        QCOMPARE(property("mix", "start", 1), QStringLiteral("0.1"));
        QCOMPARE(property("mix", "start", 3), QStringLiteral("0.2"));
        // Takes back the last edit alone: entry 3 returns to the crossfade while entry 1 keeps its
        // 0.1.
        stack().undo();
        QCOMPARE(property("mix", "start", 3), QStringLiteral("-1"));
        QCOMPARE(property("mix", "start", 1), QStringLiteral("0.1"));
        stack().redo();
        verifyUndoRedo(before);
    }

    void lumaFileIsKept()
    {
        // The path need not exist, since this case compares the stored text and renders nothing.
        const QString file = QStringLiteral("/some/path/wipe.pgm");
        store("luma", "resource", file);
        store("luma", "invert", QStringLiteral("1"));
        store("luma", "softness", QStringLiteral("0.3"));
        const QString before = projectXml(model());
        std::unique_ptr<LumaMixTransition> p = panel();
        QCOMPARE(projectXml(model()), before);
        auto combo = child<QComboBox>(*p, "lumaCombo");
        // One entry more than the built-in list, for the file itself.
        QCOMPARE(combo->count(), LumaMixTransition::kWipeCount + 1);

        // Softness alone.
        child<QSlider>(*p, "softnessSlider")->setValue(50);
        QCOMPARE(stack().count(), 1);
        QCOMPARE(property("luma", "resource"), file);
        QCOMPARE(property("luma", "softness"), QStringLiteral("0.5"));
        QCOMPARE(property("luma", "invert"), QStringLiteral("1"));

        // Away to a built-in wipe and back to the file.
        combo->setCurrentIndex(4);
        emit combo->activated(4);
        QCOMPARE(property("luma", "resource"), QStringLiteral("%luma03.pgm"));
        // By now the timeline holds %luma03.pgm, so the panel must have remembered the path from
        // when it was opened.
        combo->setCurrentIndex(LumaMixTransition::kWipeCount);
        emit combo->activated(LumaMixTransition::kWipeCount);
        QCOMPARE(property("luma", "resource"), file);
        QCOMPARE(property("luma", "invert"), QStringLiteral("1"));
        QCOMPARE(property("luma", "softness"), QStringLiteral("0.5"));
        QVERIFY(child<QCheckBox>(*p, "invertCheckBox")->isEnabled());
        QVERIFY(!child<QLabel>(*p, "label_preview")->movie());

        // An entry that is not in the list does nothing.
        const int steps = stack().count();
        // One index past the file's own entry, and the index of no selection. Neither names a
        // wipe, so neither may push a step or change the resource.
        p->on_lumaCombo_activated(LumaMixTransition::kWipeCount + 1);
        p->on_lumaCombo_activated(-1);
        QCOMPARE(stack().count(), steps);
        QCOMPARE(property("luma", "resource"), file);
        verifyUndoRedo(before);
    }

    // Without the transitions inside, the panel shows its defaults and
    // pushes nothing, whatever is touched.
    void missingTransitionsPushNothing()
    {
        QScopedPointer<Mlt::Producer> tractor(model().getClipProducer(V1, 1));
        // A plain colour has no luma or mix transition inside. The tractor is fetched only for its
        // profile.
        Mlt::Producer plain(tractor->get_profile(), "color:black");
        std::unique_ptr<LumaMixTransition> p = std::make_unique<LumaMixTransition>(plain, V1, 1);
        QCOMPARE(child<QComboBox>(*p, "lumaCombo")->currentIndex(), 0);
        QCOMPARE(child<QSlider>(*p, "softnessSlider")->value(), 20);
        // There is no mix to read, so the panel selects neither of the two buttons.
        QVERIFY(!child<QRadioButton>(*p, "crossfadeRadioButton")->isChecked());
        QVERIFY(!child<QRadioButton>(*p, "mixRadioButton")->isChecked());
        emit child<QComboBox>(*p, "lumaCombo")->activated(5);
        child<QCheckBox>(*p, "invertCheckBox")->click();
        child<QSlider>(*p, "softnessSlider")->setValue(70);
        // The buttons still enable and disable the mix controls, although there is no transition
        // to write to.
        child<QRadioButton>(*p, "crossfadeRadioButton")->click();
        QVERIFY(!child<QSlider>(*p, "mixSlider")->isEnabled());
        child<QRadioButton>(*p, "mixRadioButton")->click();
        QVERIFY(child<QSlider>(*p, "mixSlider")->isEnabled());
        child<QSlider>(*p, "mixSlider")->setValue(70);
        QCOMPARE(stack().count(), 0);
    }

    // The wipe chosen in the panel is the one the engine renders: half-way
    // through a diagonal barn door from red to blue, parts of the picture
    // are still red and parts already blue, where a dissolve would give one
    // purple everywhere.
    void renderShowsTheWipe()
    {
        // Replaces the timeline that init() prepared, together with the state stored in it, so the
        // wipe is chosen again below. The entries are now red at 0, the transition at 1 and blue
        // at 2.
        QVERIFY(f->reset({"", "R:0-99 ~10 B:0-99", "", ""}));
        for (int clip : {0, 2}) {
            QScopedPointer<Mlt::Producer> media(model().getClipProducer(V1, clip));
            media->set("resource", clip == 0 ? "#ff0000" : "#0000ff");
        }
        std::unique_ptr<LumaMixTransition> p = panel();
        auto combo = child<QComboBox>(*p, "lumaCombo");
        // Found by its name and then compared with its index, so a reordered list fails here and
        // not later as an odd picture.
        const int wipe = combo->findText(QStringLiteral("Barn Door Diagonal SW-NE"));
        QCOMPARE(wipe, 6);
        combo->setCurrentIndex(wipe);
        emit combo->activated(wipe);
        // A hard edge keeps the blended band between the two colours small, so that most samples
        // are plainly red or blue.
        child<QSlider>(*p, "softnessSlider")->setValue(0);
        QCOMPARE(property("luma", "resource"), QStringLiteral("%luma05.pgm"));

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString project = folder.filePath(QStringLiteral("wipe.mlt"));
        const QString picture = folder.filePath(QStringLiteral("middle.png"));
        {
            // The consumer lives in a block of its own, and run() returns when the writing is
            // done, so the project file is complete before the renderer reads it.
            Mlt::Consumer xml(Mlt::Controller::singleton()->profile(), "xml",
                              project.toUtf8().constData());
            xml.set("no_meta", 1);
            xml.connect(*model().tractor());
            xml.run();
        }
        QScopedPointer<Mlt::ClipInfo> info(MainController::sharedInstance().getClipInfo(V1, 1));
        // A position on the timeline, not within the entry: with 10 frames it is the sixth frame
        // of the transition.
        const int middle = info->start + info->frame_count / 2;
        QByteArray log;
        const QImage image = FilterTest::renderFrame(project, picture, middle, &log);
        QVERIFY2(!image.isNull(), log.constData());

        int red = 0;
        int blue = 0;
        int total = 0;
        // Every fourth pixel both ways, one in sixteen, is enough to judge the areas.
        for (int y = 0; y < image.height(); y += 4) {
            for (int x = 0; x < image.width(); x += 4) {
                const QColor c = image.pixelColor(x, y);
                // Half-way through a dissolve both channels stand near 128, which is under 180 and
                // over 80, so purple counts as neither colour.
                red += c.red() > 180 && c.blue() < 80;
                blue += c.blue() > 180 && c.red() < 80;
                ++total;
            }
        }
        // A fifth for each colour leaves room for the shape of the wipe and a blended edge, but
        // not for a picture that is nearly all one colour.
        QVERIFY2(red > total / 5, qPrintable(QStringLiteral("red %1 of %2").arg(red).arg(total)));
        QVERIFY2(blue > total / 5,
                 qPrintable(QStringLiteral("blue %1 of %2").arg(blue).arg(total)));
    }
};

ORVANTA_TEST_MAIN(TestLumaMixTransition)
#include "tst_lumamixtransition.moc"
