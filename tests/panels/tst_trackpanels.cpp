// The properties panels of a track and of the timeline: what they show of
// the tractor and the engine's video mode, the blend mode a track panel
// writes as one undo step, and what cairoblend renders with it.

#include "commandtestutil.h"
#include "dockfixture.h"
#include "testsupport.h"

#include "maincontroller.h"
#include "multitrackmodel.h"
#include "timelinepropertieswidget.h"
#include "trackpropertieswidget.h"

#include <mltcontroller.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QUndoStack>
#include <QtTest>

using namespace CommandTest;

namespace {

// These are rows in model().trackList(), not MLT track indexes. The helpers track() and
// composite() translate a row through mlt_index before they touch the tractor.
const int V2 = DockFixture::V2;
const int V1 = DockFixture::V1;
const int A1 = DockFixture::A1;

// Components run from 0 to 255 when read from a picture. renderedColour() returns -1 in each of
// them when nothing could be rendered, which lies outside the tolerance of any expected colour
// here: even the smallest, 20, is missed by 21 where 4 is allowed.
struct Rgb
{
    int red;
    int green;
    int blue;
};

// Puts the engine's video mode back however a test ends.
class ProfileGuard
{
public:
    // The values are copied out before the test changes anything, so the guard has to be
    // constructed ahead of the first setter. The locale is saved as well because the timeline test
    // switches the default one.
    explicit ProfileGuard(Mlt::Profile& profile)
        : m_profile(profile)
        , m_width(profile.width())
        , m_height(profile.height())
        , m_sampleNum(profile.sample_aspect_num())
        , m_sampleDen(profile.sample_aspect_den())
        , m_displayNum(profile.display_aspect_num())
        , m_displayDen(profile.display_aspect_den())
        , m_fpsNum(profile.frame_rate_num())
        , m_fpsDen(profile.frame_rate_den())
        , m_progressive(profile.progressive())
        , m_colorspace(profile.colorspace())
        , m_locale(QLocale())
    {}
    // QVERIFY and QCOMPARE leave a test function by returning from it, so lines at the end of a
    // test would be skipped after a failure. A destructor still runs then.
    ~ProfileGuard()
    {
        m_profile.set_width(m_width);
        m_profile.set_height(m_height);
        m_profile.set_sample_aspect(m_sampleNum, m_sampleDen);
        m_profile.set_display_aspect(m_displayNum, m_displayDen);
        // The rate is kept as numerator and denominator: 30000/1001 comes back exactly, which a
        // rounded 29.97 would not.
        m_profile.set_frame_rate(m_fpsNum, m_fpsDen);
        m_profile.set_progressive(m_progressive);
        m_profile.set_colorspace(m_colorspace);
        // The default locale belongs to the whole process. Left at German, it would give later
        // tests numbers with a decimal comma.
        QLocale::setDefault(m_locale);
    }

private:
    // A reference, since the restored values must reach the engine's own profile and not a copy.
    // The profile has to outlive the guard.
    Mlt::Profile& m_profile;
    int m_width, m_height, m_sampleNum, m_sampleDen, m_displayNum, m_displayDen;
    int m_fpsNum, m_fpsDen, m_progressive, m_colorspace;
    QLocale m_locale;
};

} // namespace

// Both panels are driven against one fixture that lives for the whole run and is reset before each
// data row. A blend mode test writes the starting mode straight to the transition, takes
// projectXml() as a snapshot, builds the panel, acts through its combo box, and then compares the
// transition, the undo stack and the XML. Undo steps are counted from zero, so setup must go round
// the stack.
class TestTrackPanels : public QObject
{
    Q_OBJECT

private:
    // Built in initTestCase() and released in cleanupTestCase(), so that it goes while the test
    // object and the application are still whole.
    QScopedPointer<DockFixture> f;

    MultitrackModel& model() { return f->model(); }
    QUndoStack& stack() { return f->host().stack; }
    Mlt::Profile& profile() { return Mlt::Controller::singleton()->profile(); }

    // Hands out a new wrapper that the caller owns, hence the QScopedPointer at each call. The
    // wrapper refers to the tractor's own track, so a property set through it is what the panel
    // reads.
    Mlt::Producer* track(int row)
    {
        return model().tractor()->track(model().trackList().at(row).mlt_index);
    }
    // The caller keeps the result in a QScopedPointer. It refers to the same MLT transition the
    // panel writes to, which is how a test sees the panel's change without fetching it again.
    Mlt::Transition* composite(int row)
    {
        return model().getCompositeTransition(model().trackList().at(row).mlt_index);
    }
    // Looks the box up by its object name in the form; the result is null if the panel has no such
    // child.
    static QComboBox* combo(QWidget& panel)
    {
        return panel.findChild<QComboBox*>(QStringLiteral("blendModeCombo"));
    }
    static QString nameText(QWidget& panel)
    {
        auto* label = panel.findChild<QLabel*>(QStringLiteral("nameLabel"));
        return label ? label->text() : QStringLiteral("<no nameLabel>");
    }
    static bool showsBlendMode(QWidget& panel)
    {
        auto* label = panel.findChild<QLabel*>(QStringLiteral("blendModeLabel"));
        // isHidden() is asked rather than isVisible(): the panels are never shown in these tests,
        // so isVisible() would be false for every child. isHidden() tells only whether the child
        // itself was hidden.
        return label && combo(panel) && !label->isHidden() && !combo(panel)->isHidden();
    }
    // Sets or (for a null string) unsets the blend mode without an undo step.
    static void setMode(Mlt::Transition& transition, const QString& mode)
    {
        // Clearing removes the property, so that property_exists() turns false. Setting an empty
        // string would leave it in place.
        if (mode.isNull())
            transition.Mlt::Properties::clear("1");
        else
            transition.set("1", mode.toUtf8().constData());
    }
    // A null string stands for an unset property, matching what setMode() accepts. QCOMPARE treats
    // a null and an empty QString as equal, so a test that must tell them apart also asks
    // property_exists().
    static QString mode(Mlt::Transition& transition)
    {
        return transition.property_exists("1") ? QString::fromUtf8(transition.get("1"))
                                               : QString();
    }

    // The colour at the centre of the timeline's frame at position.
    Rgb renderedColour(int position)
    {
        // This second wrapper shares the underlying tractor, so the seek moves the timeline
        // itself. Nothing else should be pulling frames from it at the same time.
        Mlt::Producer tractor(*model().tractor());
        tractor.seek(position);
        // get_frame() returns an object the caller must delete. The image buffer belongs to the
        // frame, so the frame has to live until the pixel has been read.
        QScopedPointer<Mlt::Frame> frame(tractor.get_frame());
        if (!frame || !frame->is_valid())
            return {-1, -1, -1};
        // Format and size are passed by reference, and the engine may answer with other values
        // than those asked for. That is why the format is checked afterwards and the pixel is
        // found with the returned width and height.
        mlt_image_format format = mlt_image_rgb;
        int width = 64;
        int height = 36;
        const uint8_t* image = frame->get_image(format, width, height);
        if (!image || format != mlt_image_rgb)
            return {-1, -1, -1};
        // Rows are packed with three bytes per pixel. At 64 x 36 the centre is pixel 18 * 64 + 32
        // = 1184, which begins at byte 3552.
        const uint8_t* pixel = image + ((height / 2) * width + width / 2) * 3;
        return {pixel[0], pixel[1], pixel[2]};
    }

private slots:
    void initTestCase()
    {
        f.reset(new DockFixture);
        QVERIFY(f->root());
    }

    void cleanupTestCase() { f.reset(); }

    // QtTest calls this before every data row, not once per function. The tests leave replaced
    // transitions, appended clips and undo steps behind and count on this reset.
    void init() { QVERIFY(f->reset({"", "", "", ""})); }

    void trackName_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("blendMode");
        QTest::newRow("audio") << A1 << QByteArray("Dialogue") << "Track: Dialogue" << false;
        QTest::newRow("video") << V2 << QByteArray("Titles") << "Track: Titles" << true;
        // The name is given as raw UTF-8 bytes and expected as decoded text. A panel that read the
        // property as Latin-1 would show two or three wrong characters for each of the special
        // ones.
        QTest::newRow("UTF-8 name") << V1 << QByteArray("M\xc3\xbcsik \xe2\x99\xab")
                                    << QString::fromUtf8("Track: M\xc3\xbcsik \xe2\x99\xab") << true;
        // A default QByteArray is null, which trackName() takes as a request to remove the
        // property. The prefix then stands alone, with its trailing space.
        QTest::newRow("no name") << A1 << QByteArray() << "Track: " << false;
    }

    void trackName()
    {
        QFETCH(int, row);
        QFETCH(QByteArray, name);
        QFETCH(QString, shown);
        QFETCH(bool, blendMode);
        QScopedPointer<Mlt::Producer> playlist(track(row));
        // Set or removed before the panel is built, because the label is read straight after
        // construction with no event loop in between.
        if (name.isNull())
            playlist->Mlt::Properties::clear("orvanta:name");
        else
            playlist->set("orvanta:name", name.constData());
        TrackPropertiesWidget panel(*playlist);
        QCOMPARE(panel.objectName(), QStringLiteral("TrackPropertiesWidget"));
        QCOMPARE(nameText(panel), shown);
        QCOMPARE(showsBlendMode(panel), blendMode);
        // The 17 entries are the sixteen listed in chooseMode_data() plus "Over". On an audio
        // track the box is left empty as well as hidden.
        QCOMPARE(combo(panel)->count(), blendMode ? 17 : 0);
    }

    // Opening the panel shows the mode in force and writes nothing, also
    // for the spellings older projects saved.
    void opensWithMode_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("entry");
        QTest::newRow("multiply") << "multiply" << "Multiply";
        QTest::newRow("unset") << QString() << "Over";
        // A name the panel does not know falls back to "Over", just as an unset mode does.
        QTest::newRow("unknown") << "nosuchmode" << "Over";
        QTest::newRow("HSL Saturation") << "hslsaturation" << "HSL Saturation";
        QTest::newRow("HSL Luminosity") << "hslluminosity" << "HSL Luminosity";
        // These two misspellings are deliberate test data, the names found in older projects: an
        // extra "ta" in one, a "c" for an "s" in the other. Correcting them would empty the test
        // of its point.
        QTest::newRow("old HSL Saturation") << "hslsaturatation" << "HSL Saturation";
        QTest::newRow("old HSL Luminosity") << "hslluminocity" << "HSL Luminosity";
    }

    void opensWithMode()
    {
        QFETCH(QString, stored);
        QFETCH(QString, entry);
        QScopedPointer<Mlt::Transition> blend(composite(V2));
        QVERIFY(blend);
        setMode(*blend, stored);
        // Taken after the stored mode is set and before the panel exists, so a difference at the
        // end can only come from opening the panel.
        const QString before = projectXml(model());
        QScopedPointer<Mlt::Producer> playlist(track(V2));
        TrackPropertiesWidget panel(*playlist);
        QVERIFY(showsBlendMode(panel));
        QCOMPARE(combo(panel)->currentText(), entry);
        QCOMPARE(stack().count(), 0);
        QCOMPARE(mode(*blend), stored);
        QCOMPARE(projectXml(model()), before);
    }

    // With GPU processing a track is composited by another service, which
    // has no blend modes.
    void otherCompositingShowsNameOnly_data()
    {
        QTest::addColumn<QString>("service");
        QTest::newRow("movit.overlay") << "movit.overlay";
        QTest::newRow("composite") << "composite";
    }

    void otherCompositingShowsNameOnly()
    {
        QFETCH(QString, service);
        // plant_transition() needs the MLT index of the track, not its row in the model's list.
        const int index = model().trackList().at(V2).mlt_index;
        QScopedPointer<Mlt::Transition> blend(composite(V2));
        QVERIFY(blend);
        QScopedPointer<Mlt::Field> field(model().tractor()->field());
        // The cairoblend has to go before the other transition is planted. With both on the track,
        // the panel could still find the one that has blend modes.
        field->disconnect_service(*blend);
        QScopedPointer<Mlt::Transition> other(
            new Mlt::Transition(profile(), service.toLatin1().constData()));
        if (!other->is_valid()) {
            // Without movit another service stands in for it: what matters
            // is that cairoblend is not there.
            other.reset(new Mlt::Transition(profile(), "composite"));
            // mlt_service is the property by which a service is recognised. Overwriting it makes
            // the valid composite transition pass for the service named in the row.
            other->set("mlt_service", service.toLatin1().constData());
        }
        QVERIFY(other->is_valid());
        // Track 0 is the lower input and this track the upper one.
        model().tractor()->plant_transition(*other, 0, index);
        QScopedPointer<Mlt::Producer> playlist(track(V2));
        playlist->set("orvanta:name", "V2");
        TrackPropertiesWidget panel(*playlist);
        QCOMPARE(nameText(panel), QStringLiteral("Track: V2"));
        QVERIFY(!showsBlendMode(panel));
        QCOMPARE(combo(panel)->count(), 0);
    }

    // Choosing an entry writes its name to the cairoblend of this track
    // only, as one undo step the panel follows.
    void chooseMode_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("old");
        // The value is not always the entry in lower case: "Dodge" is stored as "colordodge" and
        // "Burn" as "colorburn". The table therefore spells out both.
        const QList<QPair<QString, QString>> entries = {
            {"Add", "add"},
            {"Saturate", "saturate"},
            {"Multiply", "multiply"},
            {"Screen", "screen"},
            {"Overlay", "overlay"},
            {"Darken", "darken"},
            {"Dodge", "colordodge"},
            {"Burn", "colorburn"},
            {"Hard Light", "hardlight"},
            {"Soft Light", "softlight"},
            {"Difference", "difference"},
            {"Exclusion", "exclusion"},
            {"HSL Hue", "hslhue"},
            {"HSL Saturation", "hslsaturation"},
            {"HSL Color", "hslcolor"},
            {"HSL Luminosity", "hslluminosity"}};
        // An unset mode shows "Over", so choosing any of these sixteen is a real change. "Over"
        // itself would change nothing from there, which is why its rows below start from another
        // mode.
        for (const auto& e : entries)
            QTest::newRow(qPrintable(e.first + ", none before")) << e.first << e.second << QString();
        QTest::newRow("Over, Screen before") << "Over" << "normal" << "screen";
        QTest::newRow("Multiply, HSL Hue before") << "Multiply" << "multiply" << "hslhue";
        // The box shows "HSL Luminosity" for the old spelling. Undo must bring back the misspelt
        // text itself, not its corrected form.
        QTest::newRow("Over, old spelling before") << "Over" << "normal" << "hslluminocity";
    }

    void chooseMode()
    {
        QFETCH(QString, entry);
        QFETCH(QString, value);
        QFETCH(QString, old);
        QScopedPointer<Mlt::Transition> blend(composite(V2));
        // The track below serves as a control: its "darken" must survive the change, the undo and
        // the redo on V2.
        QScopedPointer<Mlt::Transition> lower(composite(V1));
        QVERIFY(blend);
        QVERIFY(lower);
        setMode(*blend, old);
        setMode(*lower, QStringLiteral("darken"));
        const QString before = projectXml(model());
        QScopedPointer<Mlt::Producer> playlist(track(V2));
        TrackPropertiesWidget panel(*playlist);
        QComboBox* box = combo(panel);
        const QString oldEntry = box->currentText();
        const int index = box->findText(entry);
        QVERIFY(index >= 0);
        QCOMPARE(box->itemData(index).toString(), value);

        // A combo box reports a change of index only if the index differs, so each row needs a
        // starting mode with another entry.
        box->setCurrentIndex(index);
        QCOMPARE(stack().count(), 1);
        QCOMPARE(stack().text(0), QStringLiteral("Change track blend mode"));
        QCOMPARE(mode(*blend), value);
        QCOMPARE(mode(*lower), QStringLiteral("darken"));
        const QString after = projectXml(model());
        // If the snapshots were equal, the comparisons after undo and redo below would prove
        // nothing.
        QVERIFY(after != before);

        // The second round starts from a state reached by redo() rather than by the panel, so a
        // step that restores correctly only once is caught.
        for (int round = 0; round < 2; ++round) {
            stack().undo();
            QCOMPARE(mode(*blend), old);
            // mode() gives a null string for an unset property and QCOMPARE accepts an empty one
            // for it, so the absence of the property is checked on its own.
            QCOMPARE(blend->property_exists("1"), !old.isNull());
            // The box has to follow the undo without pushing a step of its own. A fresh step would
            // discard the one to be redone, and the checks after redo() would fail.
            QCOMPARE(box->currentText(), oldEntry);
            QString difference = xmlDifference(projectXml(model()), before);
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
            stack().redo();
            QCOMPARE(mode(*blend), value);
            QCOMPARE(box->currentText(), entry);
            difference = xmlDifference(projectXml(model()), after);
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        }
        QCOMPARE(mode(*lower), QStringLiteral("darken"));
    }

    // Choosing the mode in force (the index unchanged, or the entry picked
    // again in the list) is no undo step.
    void sameEntryPushesNothing_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("overlay") << "overlay";
        QTest::newRow("normal") << "normal";
        QTest::newRow("unset") << QString();
    }

    void sameEntryPushesNothing()
    {
        QFETCH(QString, stored);
        QScopedPointer<Mlt::Transition> blend(composite(V2));
        setMode(*blend, stored);
        const QString before = projectXml(model());
        QScopedPointer<Mlt::Producer> playlist(track(V2));
        TrackPropertiesWidget panel(*playlist);
        QComboBox* box = combo(panel);
        const int index = box->currentIndex();
        // Setting the index it already has makes the box emit nothing. The signal a user's click
        // on the same entry would send is therefore emitted by hand on the next line.
        box->setCurrentIndex(index);
        emit box->activated(index);
        // "Over" shown for no mode at all stands for no value to compare
        // with: only a set mode is asked for again directly.
        if (!stored.isNull()) {
            // The slot is called by name, so renaming it or changing its int parameter makes
            // invokeMethod() return false and fails the test.
            QVERIFY(QMetaObject::invokeMethod(&panel, "on_blendModeCombo_currentIndexChanged",
                                              Q_ARG(int, index)));
        }
        // A combo box reports -1 when it has no current entry, for instance after being cleared.
        // That must not be written as a mode.
        QVERIFY(QMetaObject::invokeMethod(&panel, "on_blendModeCombo_currentIndexChanged",
                                          Q_ARG(int, -1)));
        QCOMPARE(stack().count(), 0);
        QCOMPARE(mode(*blend), stored);
        QCOMPARE(projectXml(model()), before);
    }

    // A project from an older version spells two modes in a way cairoblend
    // does not know (and renders as "normal"): picking the entry shown
    // writes the right name, as one undo step.
    void oldSpellingRewritten_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("value");
        QTest::newRow("HSL Saturation") << "hslsaturatation" << "hslsaturation";
        QTest::newRow("HSL Luminosity") << "hslluminocity" << "hslluminosity";
    }

    void oldSpellingRewritten()
    {
        QFETCH(QString, stored);
        QFETCH(QString, value);
        QScopedPointer<Mlt::Transition> blend(composite(V2));
        setMode(*blend, stored);
        const QString before = projectXml(model());
        QScopedPointer<Mlt::Producer> playlist(track(V2));
        TrackPropertiesWidget panel(*playlist);
        QComboBox* box = combo(panel);
        const int index = box->currentIndex();
        QCOMPARE(box->itemData(index).toString(), value);
        // The box already shows the right entry, so its index does not change and
        // currentIndexChanged stays silent. Only activated tells the panel that the user picked it
        // again.
        emit box->activated(index);
        QCOMPARE(stack().count(), 1);
        QCOMPARE(mode(*blend), value);
        const QString after = projectXml(model());
        stack().undo();
        QCOMPARE(mode(*blend), stored);
        // Both spellings map to the same entry, so undo changes the stored text while the box
        // stays where it is.
        QCOMPARE(box->currentIndex(), index);
        QCOMPARE(projectXml(model()), before);
        stack().redo();
        QCOMPARE(mode(*blend), value);
        QCOMPARE(projectXml(model()), after);
    }

    // The step outlives the panel that made it.
    void undoAfterPanelDeleted()
    {
        QScopedPointer<Mlt::Transition> blend(composite(V2));
        setMode(*blend, QString());
        const QString before = projectXml(model());
        QScopedPointer<Mlt::Producer> playlist(track(V2));
        // Allocated by hand rather than on the stack, because it must be deleted in the middle of
        // the test.
        auto* panel = new TrackPropertiesWidget(*playlist);
        combo(*panel)->setCurrentIndex(combo(*panel)->findText(QStringLiteral("Multiply")));
        QCOMPARE(stack().count(), 1);
        const QString after = projectXml(model());
        delete panel;
        // A step that kept a pointer to the panel or its box would reach into a deleted widget
        // here.
        stack().undo();
        QVERIFY(!blend->property_exists("1"));
        QCOMPARE(projectXml(model()), before);
        stack().redo();
        QCOMPARE(mode(*blend), QStringLiteral("multiply"));
        QCOMPARE(projectXml(model()), after);
    }

    // What the chosen mode does to the picture: a grey track over a
    // coloured one.
    void blendRenders_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        // 128/255 of (200, 100, 40).
        QTest::newRow("Multiply") << "Multiply" << 100 << 50 << 20;
        // The upper clip is opaque, so "Over" hides the lower one and leaves 0x80, which is 128,
        // in each component.
        QTest::newRow("Over") << "Over" << 128 << 128 << 128;
    }

    void blendRenders()
    {
        QFETCH(QString, entry);
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        // #c86428 is (200, 100, 40) and #808080 is (128, 128, 128), the numbers behind the
        // expected products.
        Mlt::Producer lowerClip(profile(), "color:#c86428");
        Mlt::Producer upperClip(profile(), "color:#808080");
        QVERIFY(lowerClip.is_valid());
        QVERIFY(upperClip.is_valid());
        // Ten frames, 0 to 9, are enough: only frame 0 is rendered.
        for (Mlt::Producer* clip : {&lowerClip, &upperClip}) {
            clip->set("length", 10);
            clip->set_in_and_out(0, 9);
        }
        QCOMPARE(model().appendClip(V1, lowerClip), 0);
        QCOMPARE(model().appendClip(V2, upperClip), 0);
        QScopedPointer<Mlt::Transition> blend(composite(V2));
        // Something else first, so that the entry is a change.
        setMode(*blend, QStringLiteral("screen"));
        QScopedPointer<Mlt::Producer> playlist(track(V2));
        TrackPropertiesWidget panel(*playlist);
        const QString before = projectXml(model());
        combo(panel)->setCurrentIndex(combo(panel)->findText(entry));
        // The clips were appended through the model and "screen" was set on the transition,
        // neither of which pushes a step, so this one is the mode change alone.
        QCOMPARE(stack().count(), 1);
        const QString after = projectXml(model());

        // The player pulls no frame of the tractor meanwhile.
        f->showNothing();
        const Rgb colour = renderedColour(0);
        const QString seen =
            QStringLiteral("(%1, %2, %3)").arg(colour.red).arg(colour.green).arg(colour.blue);
        // A tolerance of 4 leaves room for rounding in the colour conversions, yet keeps the two
        // rows apart: 100, 50 and 20 are far from 128.
        QVERIFY2(qAbs(colour.red - red) <= 4, qPrintable(seen));
        QVERIFY2(qAbs(colour.green - green) <= 4, qPrintable(seen));
        QVERIFY2(qAbs(colour.blue - blue) <= 4, qPrintable(seen));
        stack().undo();
        QCOMPARE(projectXml(model()), before);
        stack().redo();
        QCOMPARE(projectXml(model()), after);
    }

    void timelineProfile_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("aspectNum");
        QTest::addColumn<int>("aspectDen");
        QTest::addColumn<int>("fpsNum");
        QTest::addColumn<int>("fpsDen");
        QTest::addColumn<bool>("progressive");
        QTest::addColumn<int>("colorspace");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("shown");
        const QLocale c(QLocale::C);
        QTest::newRow("720p50")
            << 1280 << 720 << 16 << 9 << 50 << 1 << true << 709 << c
            << QStringList{"1280 x 720", "16 : 9", "50 fps", "Progressive", "ITU-R BT.709"};
        // 240 is a colorspace the panel has no name for, so its label is expected to be empty
        // rather than to show the number.
        QTest::newRow("unknown colorspace")
            << 1280 << 720 << 16 << 9 << 50 << 1 << true << 240 << c
            << QStringList{"1280 x 720", "16 : 9", "50 fps", "Progressive", ""};
        // 30000 / 1001 is 29.97003, shown as 29.97: trailing zeros are dropped, while 24000 / 1001
        // in the last row keeps all three decimals of 23.976.
        QTest::newRow("SD NTSC interlaced")
            << 720 << 480 << 4 << 3 << 30000 << 1001 << false << 601 << c
            << QStringList{"720 x 480", "4 : 3", "29.97 fps", "Interlaced", "ITU-R BT.601"};
        QTest::newRow("decimal comma")
            << 1920 << 1080 << 16 << 9 << 30000 << 1001 << true << 709
            << QLocale(QLocale::German, QLocale::Germany)
            << QStringList{"1920 x 1080", "16 : 9", "29,97 fps", "Progressive", "ITU-R BT.709"};
        QTest::newRow("23.976") << 1920 << 1080 << 16 << 9 << 24000 << 1001 << true << 709 << c
                                << QStringList{"1920 x 1080", "16 : 9", "23.976 fps",
                                               "Progressive", "ITU-R BT.709"};
    }

    void timelineProfile()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, aspectNum);
        QFETCH(int, aspectDen);
        QFETCH(int, fpsNum);
        QFETCH(int, fpsDen);
        QFETCH(bool, progressive);
        QFETCH(int, colorspace);
        QFETCH(QLocale, locale);
        QFETCH(QStringList, shown);
        ProfileGuard guard(profile());
        profile().set_width(width);
        profile().set_height(height);
        profile().set_display_aspect(aspectNum, aspectDen);
        profile().set_frame_rate(fpsNum, fpsDen);
        profile().set_progressive(progressive);
        profile().set_colorspace(colorspace);
        // The locale and the profile are set before the panel is built, since the texts are read
        // right after its construction.
        QLocale::setDefault(locale);
        Mlt::Service timeline(*model().tractor());
        TimelinePropertiesWidget panel(timeline);
        QCOMPARE(panel.objectName(), QStringLiteral("TimelinePropertiesWidget"));
        QStringList texts;
        // The names are in the order of the "shown" column, because the texts are compared as one
        // list.
        for (const char* name : {"resolutionLabel", "aspectRatioLabel", "frameRateLabel",
                                 "scanModeLabel", "colorspaceLabel"}) {
            auto* label = panel.findChild<QLabel*>(QLatin1String(name));
            QVERIFY2(label, name);
            texts << label->text();
        }
        QCOMPARE(texts, shown);
    }

    // Without a timeline the form's placeholders stay, whatever the mode.
    void timelineInvalidService()
    {
        ProfileGuard guard(profile());
        // Width 640 and colorspace 601 differ from the placeholders 1920 and BT.709, so a panel
        // that read the profile anyway would be noticed.
        profile().set_width(640);
        profile().set_colorspace(601);
        // The cast selects the constructor that takes a raw service. Around a null one the wrapper
        // is an object whose is_valid() is false.
        Mlt::Service none(static_cast<mlt_service>(nullptr));
        TimelinePropertiesWidget panel(none);
        QCOMPARE(panel.findChild<QLabel*>("nameLabel")->text(), QStringLiteral("Timeline"));
        QCOMPARE(panel.findChild<QLabel*>("resolutionLabel")->text(), QStringLiteral("1920 x 1080"));
        QCOMPARE(panel.findChild<QLabel*>("aspectRatioLabel")->text(), QStringLiteral("16 : 9"));
        QCOMPARE(panel.findChild<QLabel*>("frameRateLabel")->text(), QStringLiteral("25 fps"));
        QCOMPARE(panel.findChild<QLabel*>("scanModeLabel")->text(), QStringLiteral("Progressive"));
        QCOMPARE(panel.findChild<QLabel*>("colorspaceLabel")->text(), QStringLiteral("ITU-R BT.709"));
    }
};

ORVANTA_TEST_MAIN(TestTrackPanels)
#include "tst_trackpanels.moc"
