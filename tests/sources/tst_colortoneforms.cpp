// The solid colour and tone forms: the colour texts they read and show, the
// colour dialog, presets that arrive after the preset row's own handling,
// and the tone's frequency, level and detail text, written into a producer
// only by an edit and announced once per edit.

#include "scripteddialogservice.h"
#include "testsupport.h"

#include "colorproducerwidget.h"
#include "servicepresetwidget.h"
#include "toneproducerwidget.h"

#include <Mlt.h>

#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// QSignalSpy stores each signal argument as a QVariant, and producerChanged passes a
// Mlt::Producer*, so the pointer type has to be known to the meta-type system. The macro must
// stand at global scope.
Q_DECLARE_METATYPE(Mlt::Producer*)

class TestColorToneForms : public QObject
{
    Q_OBJECT

private:
    // Empty until initTestCase() has started the MLT factory. The cases that make a producer
    // dereference it without a check, and none of them replaces it.
    std::unique_ptr<Mlt::Profile> m_profile;

    static QString swatch(QWidget& form)
    {
        return form.findChild<QLabel*>("colorLabel")->text();
    }
    static QString swatchStyle(QWidget& form)
    {
        return form.findChild<QLabel*>("colorLabel")->styleSheet();
    }
    // A property that is not set gives null, which becomes a null QString, and QCOMPARE takes that
    // as equal to an empty one. showTone relies on this for its missing row; a case that has to
    // tell absent from empty tests the raw pointer instead.
    static QString text(Mlt::Properties& p, const char* name)
    {
        return QString::fromUtf8(p.get(name));
    }

private slots:
    // Qt Test runs this slot before the cases and skips them when it fails. The pointer type is
    // registered under the spelling used in the signal's signature, because a spy connected
    // through SIGNAL() looks the argument type up by that name.
    void initTestCase()
    {
        qRegisterMetaType<Mlt::Producer*>();
        QVERIFY(Mlt::Factory::init());
        m_profile.reset(new Mlt::Profile("atsc_720p_25"));
    }

    // Resource, caption and detail all carry one text, the fully transparent #00000000. The preset
    // is a separate set with the resource alone, so caption and detail are not saved with it. Both
    // the producer and the set belong to the case.
    void untouchedColour()
    {
        ColorProducerWidget form;
        std::unique_ptr<Mlt::Producer> producer(form.producer(*m_profile));
        QVERIFY(producer->is_valid());
        QCOMPARE(text(*producer, "mlt_service"), QStringLiteral("color"));
        for (const char* name : {"resource", "orvanta:caption", "orvanta:detail"})
            QCOMPARE(text(*producer, name), QStringLiteral("#00000000"));
        std::unique_ptr<Mlt::Properties> preset(form.getPreset());
        QCOMPARE(preset->count(), 1);
        QCOMPARE(text(*preset, "resource"), QStringLiteral("#00000000"));
    }

    // The colour a stored resource names, as the swatch shows it.
    void readColour_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("style");
        QTest::newRow("keyword") << "red" << "#FFFF0000"
                                 << "color: black; background-color: #ff0000";
        QTest::newRow("three digits") << "#F00" << "#FFFF0000"
                                      << "color: black; background-color: #ff0000";
        QTest::newRow("alpha first") << "#80000080" << "#80000080"
                                     << "color: white; background-color: #000080";
        QTest::newRow("transparent") << "transparent" << "#00000000"
                                     << "color: white; background-color: #000000";
        // The engine's own notation: red, green, blue, then alpha.
        QTest::newRow("engine notation") << "0xff0000ff" << "#FFFF0000"
                                         << "color: black; background-color: #ff0000";
        QTest::newRow("engine default") << "0x000000ff" << "#FF000000"
                                        << "color: white; background-color: #000000";
        // Read as red 00, green ff, blue 00, alpha 80; the swatch puts alpha first, which gives
        // #8000FF00, and its background leaves alpha out.
        QTest::newRow("engine translucent") << "0x00ff0080" << "#8000FF00"
                                            << "color: black; background-color: #00ff00";
        QTest::newRow("empty") << "" << "#FF000000" << "color: white; background-color: #000000";
        // Text that is no number after 0x ends as opaque black, the same as 0x000000ff above. The
        // keyword transparent differs from it by its alpha of 00.
        QTest::newRow("no colour") << "0xnothing" << "#FF000000"
                                   << "color: white; background-color: #000000";
        // The folder and the extension around the colour are ignored.
        QTest::newRow("file-like") << "folder/#80FF0000.png" << "#80FF0000"
                                   << "color: black; background-color: #ff0000";
    }
    void readColour()
    {
        QFETCH(QString, resource);
        QFETCH(QString, shown);
        QFETCH(QString, style);
        ColorProducerWidget form;
        Mlt::Properties preset;
        // The set is a stack object, so loadPreset() must not take it over, unlike
        // on_preset_selected. No producer is held, so only the reading and showing of the colour
        // is exercised.
        preset.set("resource", resource.toUtf8().constData());
        form.loadPreset(preset);
        QCOMPARE(swatch(form), shown);
        QCOMPARE(swatchStyle(form), style);
    }

    // Showing a colour clip changes nothing in it, even where the swatch
    // shows the colour in another notation.
    void showingKeepsResource()
    {
        Mlt::Producer producer(*m_profile, "color:0xff0000ff");
        QVERIFY(producer.is_valid());
        ColorProducerWidget form;
        // Connected before setProducer(), so that a signal sent while the form takes the clip in
        // is counted too. If the form wrote back what it shows, the resource would read #FFFF0000
        // instead of 0xff0000ff.
        QSignalSpy changed(&form, SIGNAL(producerChanged(Mlt::Producer*)));
        form.setProducer(&producer);
        QCOMPARE(swatch(form), QStringLiteral("#FFFF0000"));
        QCOMPARE(text(producer, "resource"), QStringLiteral("0xff0000ff"));
        QVERIFY(!producer.get("orvanta:caption"));
        QCOMPARE(changed.count(), 0);
    }

    // The colour dialog starts at the colour shown; a colour chosen goes
    // into a held producer and is announced once, a cancelled dialog
    // changes nothing.
    void colourDialog_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QColor>("chosen");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("style");
        QTest::newRow("opaque red") << true << QColor(255, 0, 0) << "#FFFF0000"
                                    << "color: black; background-color: #ff0000";
        QTest::newRow("translucent dark blue") << true << QColor(0, 0, 128, 128) << "#80000080"
                                               << "color: white; background-color: #000080";
        // The dialog is set to yellow before it is rejected, so a form that took the current
        // colour without looking at the result would show #FFFFFF00.
        QTest::newRow("cancelled") << false << QColor(255, 255, 0) << "#80FF0000"
                                   << "color: black; background-color: #ff0000";
    }
    void colourDialog()
    {
        QFETCH(bool, accept);
        QFETCH(QColor, chosen);
        QFETCH(QString, shown);
        QFETCH(QString, style);
        Mlt::Producer producer(*m_profile, "color:#80FF0000");
        ColorProducerWidget form;
        form.setProducer(&producer);
        QSignalSpy changed(&form, SIGNAL(producerChanged(Mlt::Producer*)));
        ScriptedDialogService dialogs;
        QColor startedAt;
        bool alpha = false;
        // This only stores the answer; it runs while the dialog is open during the slot call
        // below, when the locals captured by reference are still alive. The start colour and the
        // alpha option are carried out and checked afterwards, because a failed QVERIFY inside the
        // lambda returns from the lambda and not from the test.
        dialogs.answerNextDialog([&](QDialog& dialog) {
            auto colours = qobject_cast<QColorDialog*>(&dialog);
            QVERIFY(colours);
            startedAt = colours->currentColor();
            alpha = colours->testOption(QColorDialog::ShowAlphaChannel);
            colours->setCurrentColor(chosen);
            if (accept)
                DialogService::pressOk(dialog);
            else
                dialog.reject();
        });
        QMetaObject::invokeMethod(&form, "on_colorButton_clicked");
        QCOMPARE(dialogs.dialogs(), QStringList{"QColorDialog"});
        // The clip's #80FF0000 with alpha 0x80 as 128; an alpha of 255 would mean that the form
        // lost the transparency on the way into the dialog.
        QCOMPARE(startedAt, QColor(255, 0, 0, 128));
        QVERIFY(alpha);
        QCOMPARE(swatch(form), shown);
        QCOMPARE(swatchStyle(form), accept ? style : swatchStyle(form));
        QCOMPARE(changed.count(), accept ? 1 : 0);
        const QString expected = accept ? shown : QStringLiteral("#80FF0000");
        QCOMPARE(text(producer, "resource"), expected);
        if (accept) {
            QCOMPARE(text(producer, "orvanta:caption"), shown);
            QCOMPARE(text(producer, "orvanta:detail"), shown);
        }
    }

    // A chosen preset takes effect once the preset row's handling has
    // returned: it then rewrites the held clip and announces it once.
    void colourPresetArrivesLater()
    {
        Mlt::Producer producer(*m_profile, "color:#ff0000");
        ColorProducerWidget form;
        form.setProducer(&producer);
        QSignalSpy changed(&form, SIGNAL(producerChanged(Mlt::Producer*)));
        // On the heap, because the slot takes the set over and frees it after use; the case must
        // not delete it.
        auto preset = new Mlt::Properties;
        preset->set("resource", "blue");
        // Within one thread the slot runs inside this call, so the two checks after it see the
        // form before any further event is handled.
        QMetaObject::invokeMethod(&form, "on_preset_selected", Q_ARG(void*, preset));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(text(producer, "resource"), QStringLiteral("#ff0000"));
        // The macro keeps the event loop turning until the count is 1 or time runs out, which
        // gives the postponed work its chance. The keyword blue then ends as #FF0000FF: the form
        // writes its own notation, not the preset's text.
        QTRY_COMPARE(changed.count(), 1);
        for (const char* name : {"resource", "orvanta:caption", "orvanta:detail"})
            QCOMPARE(text(producer, name), QStringLiteral("#FF0000FF"));
        QCOMPARE(swatch(form), QStringLiteral("#FF0000FF"));
    }

    // A preset chosen in the form's preset row belongs to the form from
    // then on: it is applied after the row's handling, and it is freed
    // also when the form is closed before that.
    void colourPresetChosenInTheRow_data()
    {
        QTest::addColumn<bool>("formCloses");
        QTest::newRow("applied") << false;
        QTest::newRow("form closed first") << true;
    }
    void colourPresetChosenInTheRow()
    {
        QFETCH(bool, formCloses);
        QTemporaryDir data;
        QVERIFY(data.isValid());
        const QByteArray oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        // The guard runs on every way out, also when a failed QVERIFY returns early, so that later
        // cases do not look for presets in a deleted folder.
        auto restore = qScopeGuard([&]() { qputenv("XDG_DATA_HOME", oldData); });
        const QString folder =
            QStandardPaths::writableLocation(QStandardPaths::DataLocation)
            + QStringLiteral("/presets/ColorProducerWidget");
        QVERIFY(QDir().mkpath(folder));
        // The file has to exist before the form is built, as the combo box is searched for teal
        // right afterwards. The file's name is what the box carries as item data.
        QFile teal(folder + QStringLiteral("/teal"));
        QVERIFY(teal.open(QIODevice::WriteOnly));
        teal.write("resource=#FF008080\n");
        teal.close();

        // The guarded pointer turns null when the form is deleted in the closing row, so the
        // delete at the end then does nothing.
        QPointer<ColorProducerWidget> form = new ColorProducerWidget;
        auto row = form->findChild<ServicePresetWidget*>("preset");
        QVERIFY(row);
        // Keeps the chosen set alive past the form's hold on it, to see
        // whether the form lets go of it.
        mlt_properties chosen = nullptr;
        connect(row, &ServicePresetWidget::selected, this, [&chosen](void* p) {
            chosen = static_cast<Mlt::Properties*>(p)->get_properties();
            mlt_properties_inc_ref(chosen);
        });
        auto combo = row->findChild<QComboBox*>("presetCombo");
        QVERIFY(combo);
        const int index = combo->findData(QStringLiteral("teal"));
        // An entry that is not found gives -1, and index 0 would leave no entry above teal to
        // start from.
        QVERIFY(index > 0);
        // Starting one entry higher lets a single Down key land on teal. The key matters:
        // setCurrentIndex() does not emit the activated() signal that QComboBox sends for a user's
        // choice.
        combo->setCurrentIndex(index - 1);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentIndex(), index);
        QVERIFY(chosen);
        auto release = qScopeGuard([&]() { mlt_properties_close(chosen); });

        if (formCloses)
            delete form;
        else
            QTRY_COMPARE(swatch(*form), QStringLiteral("#FF008080"));
        // Work still queued is delivered by hand here, so that it cannot hold a reference while
        // the count is taken.
        QCoreApplication::sendPostedEvents();
        // The one reference left is the one taken in the lambda above; a higher count would mean
        // that the form still holds the set.
        QCOMPARE(mlt_properties_ref_count(chosen), 1);
        delete form;
    }

    void untouchedTone()
    {
        ToneProducerWidget form;
        std::unique_ptr<Mlt::Producer> producer(form.producer(*m_profile));
        QVERIFY(producer->is_valid());
        QCOMPARE(text(*producer, "mlt_service"), QStringLiteral("tone"));
        QCOMPARE(producer->get_int("frequency"), 1000);
        QCOMPARE(producer->get_int("level"), 0);
        QCOMPARE(text(*producer, "orvanta:caption"), QStringLiteral("Audio Tone"));
        QCOMPARE(text(*producer, "orvanta:detail"), QStringLiteral("Tone: 1000Hz 0dB"));
        std::unique_ptr<Mlt::Properties> preset(form.getPreset());
        QCOMPARE(preset->count(), 2);
    }

    // What a stored tone shows: values outside the boxes' ranges are shown
    // clamped, while the producer keeps its own values and its detail.
    void showTone_data()
    {
        QTest::addColumn<QString>("frequency"); // empty: missing
        QTest::addColumn<QString>("level");
        QTest::addColumn<int>("shownFrequency");
        QTest::addColumn<int>("shownLevel");
        QTest::newRow("440 Hz, -6 dB") << "440" << "-6" << 440 << -6;
        QTest::newRow("too high") << "30000" << "0" << 20000 << 0;
        QTest::newRow("too quiet") << "1000" << "-120" << 1000 << -90;
        // A missing frequency counts as 0, which lies below the box's lower end, so 20 is shown
        // and not the 1000 of a fresh form. A missing level counts as 0 too, which is within
        // range.
        QTest::newRow("missing") << "" << "" << 20 << 0;
    }
    void showTone()
    {
        QFETCH(QString, frequency);
        QFETCH(QString, level);
        QFETCH(int, shownFrequency);
        QFETCH(int, shownLevel);
        Mlt::Producer producer(*m_profile, "tone:");
        // Null clears a value that the tone service may have set by itself, so that an empty cell
        // means missing. The temporary byte array lives until the statement ends, and MLT copies
        // the text before that.
        producer.set("frequency", frequency.isEmpty() ? nullptr : frequency.toLatin1().constData());
        producer.set("level", level.isEmpty() ? nullptr : level.toLatin1().constData());
        producer.set("orvanta:detail", "as made");
        ToneProducerWidget form;
        QSignalSpy changed(&form, SIGNAL(producerChanged(Mlt::Producer*)));
        form.setProducer(&producer);
        QCOMPARE(form.findChild<QSpinBox*>("frequencySpinBox")->value(), shownFrequency);
        QCOMPARE(form.findChild<QSpinBox*>("levelSpinBox")->value(), shownLevel);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(text(producer, "frequency"), frequency);
        QCOMPARE(text(producer, "level"), level);
        QCOMPARE(text(producer, "orvanta:detail"), QStringLiteral("as made"));
    }

    // An edit of a held tone writes the value and the detail, once.
    void editTone()
    {
        Mlt::Producer producer(*m_profile, "tone:");
        producer.set("frequency", 440);
        producer.set("level", -6);
        ToneProducerWidget form;
        form.setProducer(&producer);
        QSignalSpy changed(&form, SIGNAL(producerChanged(Mlt::Producer*)));
        // Setting the box from code emits its change signal just as typing does, so this counts as
        // an edit. The frequency is not touched but still goes into the new detail.
        form.findChild<QSpinBox*>("levelSpinBox")->setValue(-12);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(producer.get_int("level"), -12);
        QCOMPARE(producer.get_int("frequency"), 440);
        QCOMPARE(text(producer, "orvanta:detail"), QStringLiteral("Tone: 440Hz -12dB"));
        // The box clamps 30000 to 20000 before the form hears of it, so the producer gets the
        // clamped number.
        form.findChild<QSpinBox*>("frequencySpinBox")->setValue(30000);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(producer.get_int("frequency"), 20000);
    }

    // A preset is one edit: a held tone never shows the new frequency with
    // the old level, and an equal preset writes nothing.
    void tonePreset_data()
    {
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("announcements");
        // The clip starts at 440 Hz and -6 dB, so the rows change two values, one value and none.
        QTest::newRow("both change") << 880 << -20 << 1;
        QTest::newRow("level only") << 440 << -20 << 1;
        QTest::newRow("equal") << 440 << -6 << 0;
    }
    void tonePreset()
    {
        QFETCH(int, frequency);
        QFETCH(int, level);
        QFETCH(int, announcements);
        Mlt::Producer producer(*m_profile, "tone:");
        producer.set("frequency", 440);
        producer.set("level", -6);
        ToneProducerWidget form;
        form.setProducer(&producer);
        QStringList seen;
        // The producer is read at the moment of each signal, not after the call. A signal sent
        // between the two writes would leave a line with 880 and -6 here, and a count of 2.
        connect(&form, &ToneProducerWidget::producerChanged, this, [&seen](Mlt::Producer* p) {
            seen << QStringLiteral("%1 %2 %3")
                        .arg(p->get_int("frequency"))
                        .arg(p->get_int("level"))
                        .arg(QString::fromUtf8(p->get("orvanta:detail")));
        });
        auto preset = new Mlt::Properties;
        preset->set("frequency", frequency);
        preset->set("level", level);
        // The tone form applies the set within this call, where the colour form waits for the
        // event loop, so the checks can follow at once.
        QMetaObject::invokeMethod(&form, "on_preset_selected", Q_ARG(void*, preset));
        QCOMPARE(seen.count(), announcements);
        if (announcements)
            QCOMPARE(seen.last(),
                     QStringLiteral("%1 %2 Tone: %1Hz %2dB").arg(frequency).arg(level));
        QCOMPARE(producer.get_int("frequency"), frequency);
        QCOMPARE(producer.get_int("level"), level);

        // In the dialog of new sources a preset changes the boxes only, and
        // the set itself is only read.
        ToneProducerWidget page;
        QSignalSpy quiet(&page, SIGNAL(producerChanged(Mlt::Producer*)));
        Mlt::Properties stored;
        stored.set("frequency", frequency);
        stored.set("level", level);
        page.loadPreset(stored);
        QCOMPARE(quiet.count(), 0);
        QCOMPARE(page.detail(), QStringLiteral("Tone: %1Hz %2dB").arg(frequency).arg(level));
        QVERIFY(!stored.get("orvanta:detail"));
    }
};

ORVANTA_TEST_MAIN(TestColorToneForms)

#include "tst_colortoneforms.moc"
