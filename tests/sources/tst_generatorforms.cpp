// The forms of the picture generators: the producers they make untouched,
// the dial and spin box pairs (every dial position reachable, typed values
// reaching the producer), what showing a producer does and does not write,
// presets in the dialog and in the properties page, the test pattern's
// aspect types and choices, and the noise form that has nothing to set.

#include "layoutcheck.h"
#include "generatorforms.h"
#include "testsupport.h"

#include "colorbarswidget.h"
#include "colorproducerwidget.h"
#include "frei0rgeneratorwidget.h"
#include "isingwidget.h"
#include "lissajouswidget.h"
#include "networkproducerwidget.h"
#include "noisewidget.h"
#include "plasmawidget.h"
#include "toneproducerwidget.h"
#include "webvfxproducer.h"

#include <Mlt.h>

#include <QComboBox>
#include <QDial>
#include <QDir>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

// Needed in both directions: QSignalSpy puts the signal's pointer into a QVariant, and
// typedValueReachesProducer takes it out again with value().
Q_DECLARE_METATYPE(Mlt::Producer*)

namespace {

using FormFactory = std::function<QWidget*()>;

// A dynamic_cast can reach a base that lies beside QWidget in the object, which a static_cast from
// QWidget could not. Null, or a widget that is no producer form, gives null; the callers
// dereference the result at once, so they must pass a form of the right kind.
AbstractProducerWidget* formOf(QWidget* widget)
{
    return dynamic_cast<AbstractProducerWidget*>(widget);
}

// A set of properties as sorted "name=value" lines, leaving out MLT's own.
QStringList lines(Mlt::Properties& properties)
{
    QStringList result;
    for (int i = 0; i < properties.count(); ++i) {
        const QString name = QString::fromUtf8(properties.get_name(i));
        if (name.startsWith(QLatin1String("mlt_")) || name.startsWith(QLatin1Char('_')))
            continue;
        result << name + QLatin1Char('=') + QString::fromUtf8(properties.get(i));
    }
    // MLT lists properties in the order they were set, so sorting makes the comparison independent
    // of it. Expected lists must follow the same order, with digits before letters: "0=1.00" comes
    // before "orvanta:caption=Plasma".
    result.sort();
    return result;
}

// Asks for the names 0 to count - 1 directly. Unlike lines(), it keeps a parameter that is
// missing, as a name with nothing after the equals sign, and leaves out caption and detail.
QStringList parameterLines(Mlt::Properties& properties, int count)
{
    QStringList result;
    for (int i = 0; i < count; ++i) {
        const QByteArray name = QByteArray::number(i);
        result << QString::fromLatin1(name) + QLatin1Char('=')
                      + QString::fromUtf8(properties.get(name.constData()));
    }
    return result;
}

// Only builds the path, below the first data location; whether the file exists is for the caller
// to find out.
QString presetFile(const QString& form, const QString& name)
{
    return QDir(QStandardPaths::standardLocations(QStandardPaths::DataLocation).value(0))
        .filePath(QStringLiteral("presets/%1/%2").arg(form, name));
}

} // namespace

class TestGeneratorForms : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Mlt::Profile> m_profile;

    // A producer the form makes, as the properties page then shows it in a
    // fresh form of the same kind.
    struct Shown
    {
        // Members are destroyed in reverse order, the producer before the widget, so a form must
        // not reach for this producer object in its destructor.
        std::unique_ptr<QWidget> widget;
        std::unique_ptr<Mlt::Producer> producer;
    };
    // The form that makes the producer is gone when this returns, and a second one takes the
    // producer in, so nothing a case sees can come from state left in the maker. The name must be
    // known to makeGeneratorForm(), since its result is used unchecked.
    Shown shown(const QString& formName)
    {
        Shown result;
        std::unique_ptr<QWidget> maker(makeGeneratorForm(formName));
        result.producer.reset(formOf(maker.get())->producer(*m_profile));
        result.widget.reset(makeGeneratorForm(formName));
        // The form gets a bare pointer while the result stays the owner. Returning the struct
        // moves only the smart pointers, so the producer's address remains valid.
        formOf(result.widget.get())->setProducer(result.producer.get());
        return result;
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<Mlt::Producer*>();
        QVERIFY(Mlt::Factory::init());
        m_profile.reset(new Mlt::Profile("atsc_720p_25"));
    }

    // What each form makes before anything is touched; every one of them is
    // a producer the engine can play.
    void untouchedProducer_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("service");
        QTest::addColumn<QStringList>("properties");
        // The numbered names are the plugin's parameter indexes. Values are compared as text, so 1
        // in place of 1.00 would fail.
        QTest::newRow("plasma") << "PlasmaWidget" << "frei0r.plasma"
                                << QStringList{"0=1.00", "1=1.00", "2=1.00", "3=1.00", "4=1.00",
                                               "5=1.00", "orvanta:caption=Plasma",
                                               "orvanta:detail=Plasma"};
        QTest::newRow("lissajous") << "LissajousWidget" << "frei0r.lissajous0r"
                                   << QStringList{"0=0.00", "1=0.00", "orvanta:caption=Lissajous",
                                                  "orvanta:detail=Lissajous"};
        QTest::newRow("ising") << "IsingWidget" << "frei0r.ising0r"
                               << QStringList{"0=0.00", "1=1.00", "2=1.00",
                                              "orvanta:caption=Ising Model",
                                              "orvanta:detail=Ising Model"};
        QTest::newRow("noise") << "NoiseWidget" << "noise"
                               << QStringList{"orvanta:caption=Noise", "orvanta:detail=Noise"};
        // Square pixels: no aspect type.
        QTest::newRow("colour bars") << "ColorBarsWidget" << "frei0r.test_pat_B"
                                     << QStringList{"0=4", "orvanta:caption=SMPTE color bars",
                                                    "orvanta:detail=SMPTE color bars"};
    }
    void untouchedProducer()
    {
        QFETCH(QString, form);
        QFETCH(QString, service);
        QFETCH(QStringList, properties);
        std::unique_ptr<QWidget> widget(makeGeneratorForm(form));
        std::unique_ptr<Mlt::Producer> producer(formOf(widget.get())->producer(*m_profile));
        QVERIFY(producer->is_valid());
        QCOMPARE(QString::fromUtf8(producer->get("mlt_service")), service);
        // The engine adds properties such as the clip's length, which would upset the comparison.
        // The pattern below keeps names made of digits alone and those that start with orvanta:
        // and drops the rest.
        QStringList made = lines(*producer);
        // The engine's own bookkeeping of a generator's clip.
        made = made.filter(QRegularExpression(QStringLiteral("^(\\d+|orvanta:.*)=")));
        QCOMPARE(made, properties);
        // Making a producer keeps nothing.
        QVERIFY(!formOf(widget.get())->heldProducer());
    }

    // The form's folder keeps the parameters of a fresh form as its
    // defaults, in the names its producers carry.
    void defaultPreset_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("defaults");
        QTest::newRow("plasma") << "PlasmaWidget"
                                << QStringList{"0=1.00", "1=1.00", "2=1.00", "3=1.00", "4=1.00",
                                               "5=1.00"};
        QTest::newRow("lissajous") << "LissajousWidget" << QStringList{"0=0.00", "1=0.00"};
        QTest::newRow("ising") << "IsingWidget" << QStringList{"0=0.00", "1=1.00", "2=1.00"};
    }
    void defaultPreset()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, defaults);
        // A host renaming the form keeps its folder.
        std::unique_ptr<QWidget> widget(makeGeneratorForm(form));
        widget->setObjectName(QStringLiteral("renamed"));
        Mlt::Properties saved;
        // No file is written by this case; the form is expected to have its defaults on disk once
        // it has been built, so loading comes after construction. If the file is missing, the set
        // stays empty and the comparison fails.
        saved.load(presetFile(form, QStringLiteral("(defaults)")).toUtf8().constData());
        QCOMPARE(lines(saved), defaults);
        std::unique_ptr<Mlt::Properties> preset(formOf(widget.get())->getPreset());
        QCOMPARE(lines(*preset), defaults);
    }

    // Every dial position survives the trip to its spin box and back: on a
    // form that holds a producer, moving the dial there writes exactly that
    // value once, and typing the value into the spin box does the same.
    void everyDialPositionReachable_data()
    {
        // The pair is the stem of two object names: speed1 gives speed1Dial and speed1Spinner. The
        // index names the producer property both of them write, so it has to match the pair.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("pair");
        QTest::addColumn<int>("index");
        QTest::newRow("plasma speed 1") << "PlasmaWidget" << "speed1" << 0;
        QTest::newRow("plasma move 2") << "PlasmaWidget" << "move2" << 5;
        QTest::newRow("lissajous y") << "LissajousWidget" << "yratio" << 1;
        QTest::newRow("ising temperature") << "IsingWidget" << "temp" << 0;
        QTest::newRow("ising spontaneous") << "IsingWidget" << "spontGrowth" << 2;
    }
    void everyDialPositionReachable()
    {
        QFETCH(QString, form);
        QFETCH(QString, pair);
        QFETCH(int, index);
        Shown s = shown(form);
        auto dial = s.widget->findChild<QDial*>(pair + QStringLiteral("Dial"));
        auto spinner = s.widget->findChild<QDoubleSpinBox*>(pair + QStringLiteral("Spinner"));
        QVERIFY(dial && spinner);
        const QByteArray property = QByteArray::number(index);
        QSignalSpy changed(s.widget.get(), SIGNAL(producerChanged(Mlt::Producer*)));
        // Misses are collected instead of failing at the first one, so that a rounding error shows
        // all the positions it hits in one message.
        QStringList unreachable;
        for (int n = 0; n <= 100; ++n) {
            // From the other end of the range, so every step is a change.
            dial->setValue(n < 50 ? 100 : 0);
            // Drops the signal from moving the dial away. The starting point is never n itself: 29
            // is approached from 100 and 71 from 0. Without a change the controls would emit
            // nothing and the count would be 0.
            changed.clear();
            dial->setValue(n);
            // Exact equality of doubles can be asked for here, as 29 / 100.0 and the text 0.29
            // read back give the same nearest double. A count of exactly one also rules out an
            // echo, where the dial moves the spin box, which moves the dial back, and both
            // announce.
            if (dial->value() != n || changed.count() != 1
                || s.producer->get_double(property.constData()) != n / 100.0
                || spinner->value() != n / 100.0)
                unreachable << QStringLiteral("dial %1").arg(n);

            dial->setValue(n < 50 ? 100 : 0);
            changed.clear();
            // The same trip from the other control: the dial now has to follow the spin box, again
            // with a single signal.
            spinner->setValue(n / 100.0);
            if (dial->value() != n || changed.count() != 1
                || s.producer->get_double(property.constData()) != n / 100.0)
                unreachable << QStringLiteral("typed %1").arg(n / 100.0);
        }
        QCOMPARE(unreachable, QStringList());
    }

    // A typed value just below a hundredth in binary (0.29, 0.57, 0.58)
    // reaches the producer as typed.
    void typedValueReachesProducer_data()
    {
        QTest::addColumn<double>("typed");
        QTest::addColumn<int>("dial");
        // In doubles 0.29 * 100 is 28.999999999999996, so cutting off the fraction instead of
        // rounding would put the dial at 28.
        QTest::newRow("0.29") << 0.29 << 29;
        QTest::newRow("0.57") << 0.57 << 57;
        QTest::newRow("0.58") << 0.58 << 58;
        QTest::newRow("0.5") << 0.5 << 50;
    }
    void typedValueReachesProducer()
    {
        QFETCH(double, typed);
        QFETCH(int, dial);
        Shown s = shown(QStringLiteral("PlasmaWidget"));
        auto speed = s.widget->findChild<QDial*>("speed1Dial");
        auto spinner = s.widget->findChild<QDoubleSpinBox*>("speed1Spinner");
        // The dial must start away from the target, or typing would change nothing and send no
        // signal. The first three rows start at 50, the row for 0.5 at 20.
        if (dial == 50)
            speed->setValue(20);
        else
            speed->setValue(50);
        QSignalSpy changed(s.widget.get(), SIGNAL(producerChanged(Mlt::Producer*)));
        spinner->setValue(typed);
        QCOMPARE(speed->value(), dial);
        QCOMPARE(spinner->value(), typed);
        QCOMPARE(s.producer->get_double("0"), typed);
        QCOMPARE(changed.count(), 1);
        // Compared by address: the signal has to hand out the very object that heldProducer()
        // returns.
        QCOMPARE(changed.at(0).at(0).value<Mlt::Producer*>(),
                 formOf(s.widget.get())->heldProducer());
    }

    // Showing a producer loads its values and writes nothing into it.
    void showingWritesNothing_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<double>("shownValue");
        QTest::addColumn<int>("dial");
        QTest::newRow("0.29") << "0.29" << 0.29 << 29;
        // Both controls stop at their upper end, yet the producer must still say 1.5 afterwards.
        QTest::newRow("out of range") << "1.5" << 1.0 << 100;
        // Halfway between two hundredths and exact in binary. It is shown rounded up to 0.13, and
        // the dial has to agree with 13 instead of being cut down to 12.
        QTest::newRow("three decimals") << "0.125" << 0.13 << 13;
        // A parameter that is not there shows as 0, not as the 1.00 a fresh form starts with.
        QTest::newRow("missing") << "" << 0.0 << 0;
    }
    void showingWritesNothing()
    {
        QFETCH(QString, stored);
        QFETCH(double, shownValue);
        QFETCH(int, dial);
        Mlt::Producer producer(*m_profile, "frei0r.plasma");
        QVERIFY(producer.is_valid());
        if (!stored.isEmpty())
            producer.set("0", stored.toLatin1().constData());
        PlasmaWidget form;
        // Connected before the form is given the clip, because loading moves dials and spin boxes,
        // and each move could send a signal.
        QSignalSpy changed(&form, SIGNAL(producerChanged(Mlt::Producer*)));
        form.setProducer(&producer);
        QCOMPARE(form.findChild<QDoubleSpinBox*>("speed1Spinner")->value(), shownValue);
        QCOMPARE(form.findChild<QDial*>("speed1Dial")->value(), dial);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(QString::fromLatin1(producer.get("0")), stored);
        QVERIFY(form.heldProducer());
        // The held object may be another wrapper around the same clip, so the services underneath
        // are compared.
        QCOMPARE(form.heldProducer()->get_service(), producer.get_service());
    }

    // A preset chosen in the dialog of new sources changes the controls
    // only; in the properties page it writes the changed parameters into
    // the producer and announces the whole set once.
    void presetLoading_data()
    {
        QTest::addColumn<bool>("holdsProducer");
        QTest::addColumn<QStringList>("preset");
        QTest::addColumn<QStringList>("controls");
        QTest::addColumn<int>("announcements");
        const QStringList untouched{"0=1.00", "1=1.00", "2=1.00", "3=1.00", "4=1.00", "5=1.00"};
        QTest::newRow("dialog") << false
                                << QStringList{"0=0.2", "1=0.3", "2=1", "3=1", "4=1", "5=1"}
                                << QStringList{"0=0.20", "1=0.30", "2=1.00", "3=1.00", "4=1.00",
                                               "5=1.00"}
                                << 0;
        QTest::newRow("page, two changed")
            << true << QStringList{"0=0.2", "1=0.3", "2=1", "3=1", "4=1", "5=1"}
            << QStringList{"0=0.20", "1=0.30", "2=1.00", "3=1.00", "4=1.00", "5=1.00"} << 1;
        // The form already stands at these values, so the preset is no change and stays
        // unannounced.
        QTest::newRow("page, nothing changed") << true << untouched << untouched << 0;
        // 1.5 becomes 1.00 and -2 becomes 0.00. Parameter 0 was at 1.00 before, so the fall of
        // parameter 5 from 1.00 to 0.00 is the change behind the one announcement.
        QTest::newRow("page, clamped") << true
                                       << QStringList{"0=1.5", "1=1", "2=1", "3=1", "4=1", "5=-2"}
                                       << QStringList{"0=1.00", "1=1.00", "2=1.00", "3=1.00",
                                                      "4=1.00", "5=0.00"}
                                       << 1;
    }
    void presetLoading()
    {
        QFETCH(bool, holdsProducer);
        QFETCH(QStringList, preset);
        QFETCH(QStringList, controls);
        QFETCH(int, announcements);
        std::unique_ptr<Shown> s(new Shown);
        if (holdsProducer) {
            *s = shown(QStringLiteral("PlasmaWidget"));
        } else {
            // The producer stays null in this branch, so the checks that read it below are guarded
            // by holdsProducer.
            s->widget.reset(new PlasmaWidget);
        }
        auto form = static_cast<PlasmaWidget*>(s->widget.get());
        // The controls' values as the producer sees them at each
        // announcement: never a mix of two sets.
        QList<QStringList> seen;
        connect(form, &Frei0rGeneratorWidget::producerChanged, this,
                [&seen](Mlt::Producer* producer) { seen << parameterLines(*producer, 6); });
        // Allocated with new, because the slot takes over the set passed to it as void*; the case
        // must not delete it.
        auto p = new Mlt::Properties;
        for (const QString& line : preset) {
            const QStringList parts = line.split(QLatin1Char('='));
            p->set(parts.at(0).toLatin1().constData(), parts.at(1).toLatin1().constData());
        }
        QMetaObject::invokeMethod(form, "on_preset_selected", Q_ARG(void*, p));
        // getPreset() reports what the controls hold, not the producer, so this check works for
        // the row without a producer as well.
        std::unique_ptr<Mlt::Properties> now(form->getPreset());
        QCOMPARE(lines(*now), controls);
        QCOMPARE(seen.count(), announcements);
        if (holdsProducer) {
            // The producer's text need not have two decimals. Each value is read as a number and
            // formatted by the form's own parameterText(), so that 0.2 and 0.20 both compare as
            // 0.20.
            QStringList written = parameterLines(*s->producer, 6);
            for (QString& line : written) {
                const int at = line.indexOf(QLatin1Char('='));
                line = line.left(at + 1)
                       + Frei0rGeneratorWidget::parameterText(line.mid(at + 1).toDouble());
            }
            QCOMPARE(written, controls);
            // What was seen at the last signal must equal the final state, so nothing may be
            // written after the announcement.
            if (announcements)
                QCOMPARE(seen.last(), parameterLines(*s->producer, 6));
        }
    }

    // The test pattern's aspect type follows the profile's pixels.
    void colorBarsAspect_data()
    {
        QTest::addColumn<int>("num");
        QTest::addColumn<int>("den");
        QTest::addColumn<double>("type"); // < 0: none
        // Each known pixel ratio has a fraction of its own, from 1 / 6.9999, about 0.1429, up to 5
        // / 6.9999, about 0.7143.
        QTest::newRow("16/15") << 16 << 15 << 1 / 6.9999;
        QTest::newRow("64/45") << 64 << 45 << 2 / 6.9999;
        QTest::newRow("8/9") << 8 << 9 << 3 / 6.9999;
        QTest::newRow("32/27") << 32 << 27 << 4 / 6.9999;
        QTest::newRow("4/3") << 4 << 3 << 5 / 6.9999;
        QTest::newRow("square") << 1 << 1 << -1.0;
        QTest::newRow("10/11 unknown") << 10 << 11 << -1.0;
        // Equal in value to 16/15, but still without a type: numerator and denominator are matched
        // as given, not as a quotient.
        QTest::newRow("32/30 not reduced") << 32 << 30 << -1.0;
    }
    void colorBarsAspect()
    {
        QFETCH(int, num);
        QFETCH(int, den);
        QFETCH(double, type);
        // A profile of its own, because the pixel aspect is changed and m_profile is shared with
        // the other cases.
        Mlt::Profile profile("atsc_720p_25");
        profile.set_sample_aspect(num, den);
        ColorBarsWidget form;
        std::unique_ptr<Mlt::Producer> producer(form.producer(profile));
        QVERIFY(producer->is_valid());
        // Without a type the property must not exist at all. get_double() could not show that,
        // since it gives 0 for a missing property as well.
        if (type < 0) {
            QVERIFY(!producer->get("1"));
        } else {
            QVERIFY(producer->get("1"));
            QCOMPARE(producer->get_double("1"), type);
        }
    }

    // A pattern chosen by the user is written into a held producer with its
    // name; loading one only selects it.
    void colorBarsChoice()
    {
        Shown s = shown(QStringLiteral("ColorBarsWidget"));
        auto combo = s.widget->findChild<QComboBox*>("comboBox");
        QCOMPARE(combo->count(), 8);
        QCOMPARE(combo->currentIndex(), 4);
        // A mark to find again after the choice: picking a pattern must leave the aspect parameter
        // of the held producer alone.
        s.producer->set("1", 0.5);
        QSignalSpy changed(s.widget.get(), SIGNAL(producerChanged(Mlt::Producer*)));
        // Changing the index from code does not emit activated(), so the slot is called by name as
        // a user's pick would trigger it. The index is set first, so that the list and the slot's
        // argument agree.
        combo->setCurrentIndex(5);
        QMetaObject::invokeMethod(s.widget.get(), "on_comboBox_activated", Q_ARG(int, 5));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(s.producer->get_int("0"), 5);
        QCOMPARE(QString::fromUtf8(s.producer->get("orvanta:caption")),
                 QStringLiteral("Philips PM5544"));
        QCOMPARE(QString::fromUtf8(s.producer->get("orvanta:detail")),
                 QStringLiteral("Philips PM5544"));
        QCOMPARE(s.producer->get_double("1"), 0.5);

        Mlt::Properties preset;
        preset.set("0", 2);
        // Afterwards the list and the producer differ: entry 2 is selected while property 0 is
        // still 5, and no second signal has been sent.
        formOf(s.widget.get())->loadPreset(preset);
        QCOMPARE(combo->currentIndex(), 2);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(s.producer->get_int("0"), 5);

        // Without a producer a choice changes the list only.
        ColorBarsWidget dialogPage;
        QSignalSpy quiet(&dialogPage, SIGNAL(producerChanged(Mlt::Producer*)));
        QMetaObject::invokeMethod(&dialogPage, "on_comboBox_activated", Q_ARG(int, 1));
        QCOMPARE(quiet.count(), 0);
    }

    // The noise form has nothing to set, to save or to announce.
    void noiseHasNothing()
    {
        NoiseWidget form;
        // Asked of the meta-object, since a QSignalSpy on a missing signal would only print a
        // warning. A result of -1 means that neither the class nor a base of it declares the
        // signal.
        QCOMPARE(form.metaObject()->indexOfSignal("producerChanged(Mlt::Producer*)"), -1);
        QVERIFY(!form.findChild<QWidget*>("preset"));
        // The form returns an empty set and not null, so the count can be read and the set freed
        // as for the other forms.
        std::unique_ptr<Mlt::Properties> preset(form.getPreset());
        QCOMPARE(preset->count(), 0);
        QCOMPARE(form.findChild<QLabel*>("nameLabel")->text(), QStringLiteral("Noise"));
    }

    // The properties page finds each form's change signal by name.
    void changeSignals_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("announces");
        QTest::newRow("plasma") << "PlasmaWidget" << true;
        QTest::newRow("lissajous") << "LissajousWidget" << true;
        QTest::newRow("ising") << "IsingWidget" << true;
        QTest::newRow("colour bars") << "ColorBarsWidget" << true;
        QTest::newRow("noise") << "NoiseWidget" << false;
    }
    void changeSignals()
    {
        QFETCH(QString, form);
        QFETCH(bool, announces);
        std::unique_ptr<QWidget> widget(makeGeneratorForm(form));
        // A fresh form is named after its class. pictures() passes this name on in lower case to
        // the picture check.
        QCOMPARE(widget->objectName(), form);
        QCOMPARE(widget->metaObject()->indexOfSignal("producerChanged(Mlt::Producer*)") >= 0,
                 announces);
    }

    // Every source form as a person sees it on the properties page: its
    // title, each control's name and what it shows, whole and nothing cut
    // off. The pictures go into the folder ORVANTA_PANEL_SCREENSHOTS=<folder>
    // when it is set.
    void pictures_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("plasma") << "PlasmaWidget"
                                << QStringList {"Plasma", "Speed 1", "Speed 2", "Speed 3",
                                                "Speed 4", "Move 1", "Move 2"};
        QTest::newRow("lissajous") << "LissajousWidget"
                                   << QStringList {"Lissajous", "X Ratio", "Y Ratio"};
        QTest::newRow("ising") << "IsingWidget"
                               << QStringList {"Ising Model", "Noise Temperature",
                                               "Border Growth", "Spontaneous Growth"};
        QTest::newRow("noise") << "NoiseWidget" << QStringList {"Noise"};
        QTest::newRow("colour bars") << "ColorBarsWidget" << QStringList {"Color Bars", "Type"};
        QTest::newRow("colour") << "ColorProducerWidget"
                                << QStringList {"Color", "Color...", "#80FF8000"};
        QTest::newRow("tone") << "ToneProducerWidget"
                              << QStringList {"Audio Tone", "Frequency", "Level"};
        QTest::newRow("network") << "NetworkProducerWidget"
                                 << QStringList {"Network Stream", "URL"};
        // The path is expected without the plain: prefix that the clip's resource carries in
        // pictures().
        QTest::newRow("web page") << "WebvfxProducer"
                                  << QStringList {"/home/user/titles/intro.html",
                                                  "Make background transparent",
                                                  "Use WebVfx JavaScript extension", "Reload"};
    }
    void pictures()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, texts);
        // Only carries the properties that the web page form shows. It is declared before the
        // widget and so destroyed after it, which matters because that form is given its address.
        Mlt::Producer page(*m_profile, "color:black");
        page.set("resource", "plain:/home/user/titles/intro.html");
        page.set("transparent", 1);
        // Null for the network and web page rows, whose names makeGeneratorForm() does not know;
        // the chain below fills those in and replaces the colour and tone forms. A name unknown to
        // both is caught by the QVERIFY after it.
        std::unique_ptr<QWidget> widget(makeGeneratorForm(form));
        if (form == QLatin1String("ColorProducerWidget")) {
            widget.reset(new ColorProducerWidget);
            Mlt::Properties colour;
            colour.set("resource", "#80FF8000");
            formOf(widget.get())->loadPreset(colour);
        } else if (form == QLatin1String("ToneProducerWidget")) {
            widget.reset(new ToneProducerWidget);
        } else if (form == QLatin1String("NetworkProducerWidget")) {
            widget.reset(new NetworkProducerWidget);
        } else if (form == QLatin1String("WebvfxProducer")) {
            widget.reset(new WebvfxProducer);
            formOf(widget.get())->setProducer(&page);
        }
        QVERIFY(widget);
        // The fixed width gives the texts of every row the same room. The height follows the size
        // hint but not below 120: a hint of 80 gives 120, one of 300 stays 300.
        widget->resize(520, std::max(widget->sizeHint().height(), 120));
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        const QStringList problems = LayoutCheck::problems(widget.get(), texts)
                                     + LayoutCheck::pictureProblems(widget.get(), widget->objectName().toLower());
        // Both checks have run by now, so a failing row names the problems of the layout and of
        // the picture in one message.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }
};

ORVANTA_TEST_MAIN(TestGeneratorForms)

#include "tst_generatorforms.moc"
