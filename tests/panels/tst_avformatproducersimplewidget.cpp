// The media clip panel: its caption and points, the speed it applies to a
// clip in the player (rebuilt through timewarp and reopened with rescaled
// points) or to a clip of the timeline (handed over with its filters), the
// Apply button's flash, and the advanced panel's floating dock.

#include "avformatproducersimplewidget.h"
#include "avformatproducerwidget.h"
#include "mediaclipproducer.h"
#include "producerhelpers.h"
#include "testsupport.h"

#include <mltcontroller.h>

#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <clocale>
#include <memory>

namespace {

template<typename T> T* child(QObject& parent, const char* name)
{
    return parent.findChild<T*>(QString::fromLatin1(name));
}

// Types a speed into the panel's box as a person does: the value, then the
// end of the edit.
void typeSpeed(AvformatProducerSimpleWidget& panel, double speed)
{
    QDoubleSpinBox* box = child<QDoubleSpinBox>(panel, "speedSpinBox");
    box->setValue(speed);
    emit box->editingFinished();
}

} // namespace

class TestAvformatProducerSimpleWidget : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    QString m_clip;

    Mlt::Controller& engine() { return *Mlt::Controller::singleton(); }

    // The clip opened in the player as the window opens a file: the
    // engine's producer, which the panel is given.
    Mlt::Producer* openInPlayer(const QString& resource, int in, int out)
    {
        auto producer = new Mlt::Producer(engine().profile(), resource.toUtf8().constData());
        if (!producer->is_valid())
            return nullptr;
        producer->set_in_and_out(in, out);
        if (engine().setProducer(producer, false) != 0)
            return nullptr;
        return engine().producer();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        engine().setProfile(QStringLiteral("atsc_720p_25"));
        m_clip = OrvantaTest::Media::colourBarsVideo(m_folder.path(), "clip.mov", 4.0, 25, 320, 240);
        QVERIFY(!m_clip.isEmpty());
    }

    // The consumer's threads must be gone before MLT's modules unload at
    // the end of the process.
    void cleanupTestCase() { Mlt::Controller::destroy(); }

    void caption_data()
    {
        QTest::addColumn<double>("speed");
        QTest::addColumn<QString>("caption");
        QTest::newRow("normal") << 1.0 << "clip.mov";
        QTest::newRow("double") << 2.0 << "clip.mov (2x)";
        QTest::newRow("half") << 0.5 << "clip.mov (0.5x)";
    }

    void caption()
    {
        QFETCH(double, speed);
        QFETCH(QString, caption);
        std::unique_ptr<Mlt::Producer> clip(
            MediaClipProducer::create(engine().profile(), m_clip, speed));
        AvformatProducerSimpleWidget panel;
        panel.resize(400, 300);
        panel.setProducer(clip.get());
        QLabel* label = child<QLabel>(panel, "filenameLabel");
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->toolTip(), m_clip);
        QCOMPARE(child<QDoubleSpinBox>(panel, "speedSpinBox")->value(), speed);
        // Showing a clip writes nothing to it.
        QVERIFY(!clip->get("orvanta:caption"));
    }

    // A clip in the player is rebuilt at the typed speed and reopened with
    // its points rescaled; at 1 it is the plain file again.
    void applyInThePlayer_data()
    {
        QTest::addColumn<double>("speed");
        QTest::addColumn<QString>("resourcePrefix");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        QTest::newRow("double") << 2.0 << "0" << 50 << 0 << 49;
        // All 100 frames at half speed: 200, none lost at the end.
        QTest::newRow("half") << 0.5 << "0" << 200 << 0 << 198;
        QTest::newRow("normal") << 1.0 << "" << 100 << 0 << 99;
    }

    void applyInThePlayer()
    {
        QFETCH(double, speed);
        QFETCH(int, length);
        QFETCH(int, in);
        QFETCH(int, out);
        Mlt::Producer* clip = openInPlayer(m_clip, 0, 99);
        QVERIFY(clip);
        AvformatProducerSimpleWidget panel;
        panel.setProducer(clip);
        QSignalSpy reopened(&panel, &AvformatProducerSimpleWidget::producerReopened);
        QSignalSpy changed(&panel, &AvformatProducerSimpleWidget::producerChanged);
        if (speed != 1.0)
            typeSpeed(panel, speed);
        child<QPushButton>(panel, "okButton")->click();
        QCOMPARE(reopened.count(), 1);
        QCOMPARE(changed.count(), 1);
        Mlt::Producer* shown = engine().producer();
        QVERIFY(shown && shown->is_valid());
        QCOMPARE(shown->get_length(), length);
        QCOMPARE(shown->get_in(), in);
        QCOMPARE(shown->get_out(), out);
        if (speed == 1.0) {
            QCOMPARE(QString::fromUtf8(shown->get("resource")), m_clip);
            QVERIFY(!shown->get("orvanta:producer"));
        } else {
            QCOMPARE(QString::fromUtf8(shown->get("mlt_service")), QString("timewarp"));
            QCOMPARE(GetSpeedFromProducer(shown), speed);
            QCOMPARE(QString::fromUtf8(shown->get("orvanta:producer")), QString("avformat"));
        }
        // The panel now edits the reopened clip.
        QCOMPARE(panel.heldProducer()->get_producer(), shown->get_producer());
        QCOMPARE(child<QDoubleSpinBox>(panel, "speedSpinBox")->value(), speed);
    }

    // A project made under a decimal-comma locale plays at its speed
    // anywhere: the resource holds a decimal point.
    void speedUnderADecimalComma()
    {
        const QLocale before;
        const std::string numeric = std::setlocale(LC_NUMERIC, nullptr);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        Mlt::Producer* clip = openInPlayer(m_clip, 0, 99);
        QVERIFY(clip);
        AvformatProducerSimpleWidget panel;
        panel.setProducer(clip);
        typeSpeed(panel, 0.5);
        child<QPushButton>(panel, "okButton")->click();
        const QString resource = QString::fromUtf8(engine().producer()->get("resource"));
        QLocale::setDefault(before);
        std::setlocale(LC_NUMERIC, numeric.c_str());
        QVERIFY2(resource.startsWith("0.5:"), qPrintable(resource));
        Mlt::Producer reread(engine().profile(), ("timewarp:" + resource).toUtf8().constData());
        QVERIFY(reread.is_valid());
        QCOMPARE(reread.get_double("warp_speed"), 0.5);
    }

    // A clip of the timeline goes back to the timeline once, with its
    // filters; the player keeps what it shows.
    void applyOnTheTimeline()
    {
        Mlt::Producer* shownBefore = openInPlayer(m_clip, 0, 99);
        QVERIFY(shownBefore);
        const mlt_producer shown = shownBefore->get_producer();
        Mlt::Producer clip(engine().profile(), m_clip.toUtf8().constData());
        clip.set_in_and_out(10, 59);
        clip.set(MediaClipProducer::kTimelineMark, 1);
        Mlt::Filter brightness(engine().profile(), "brightness");
        Mlt::Filter loader(engine().profile(), "brightness");
        loader.set("_loader", 1);
        clip.attach(brightness);
        clip.attach(loader);
        const int filtersBefore = clip.filter_count();

        AvformatProducerSimpleWidget panel;
        panel.setProducer(&clip);
        QList<QString> services;
        QStringList userFilters;
        connect(&panel, &AvformatProducerSimpleWidget::producerChanged, this,
                [&](Mlt::Producer* producer) {
                    services << QString::fromUtf8(producer->get("mlt_service"));
                    for (int i = 0; i < producer->filter_count(); ++i) {
                        std::unique_ptr<Mlt::Filter> filter(producer->filter(i));
                        if (!filter->get_int("_loader"))
                            userFilters << QString::fromUtf8(filter->get("mlt_service"));
                    }
                });
        QSignalSpy reopened(&panel, &AvformatProducerSimpleWidget::producerReopened);
        typeSpeed(panel, 2.0);
        child<QPushButton>(panel, "okButton")->click();
        QCOMPARE(services, QList<QString> {"timewarp"});
        // The user's filter came along; the one marked as the loader's did
        // not.
        QCOMPARE(userFilters, QStringList {"brightness"});
        QCOMPARE(reopened.count(), 0);
        QCOMPARE(engine().producer()->get_producer(), shown);
        // The clip itself is the timeline's to change.
        QCOMPARE(clip.get_in(), 10);
        QCOMPARE(clip.filter_count(), filtersBefore);
    }

    // A file gone since the clip was opened: nothing is handed on, and the
    // user is told.
    void vanishedMedia()
    {
        const QString path = m_folder.filePath("going.mov");
        QVERIFY(QFile::copy(m_clip, path));
        Mlt::Producer* clip = openInPlayer(path, 0, 49);
        QVERIFY(clip);
        const mlt_producer shown = clip->get_producer();
        AvformatProducerSimpleWidget panel;
        panel.setProducer(clip);
        // The engine's avformat module reopens a file in two steps and does
        // not check the second: a file removed between them crashes it. The
        // player is stopped first so that no reopen is under way as the file
        // goes; every later reopen finds it gone from the first step.
        engine().stop();
        QVERIFY(QFile::remove(path));
        QSignalSpy changed(&panel, &AvformatProducerSimpleWidget::producerChanged);
        QSignalSpy message(&panel, &AvformatProducerSimpleWidget::showStatusMessage);
        typeSpeed(panel, 2.0);
        child<QPushButton>(panel, "okButton")->click();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(message.count(), 1);
        QCOMPARE(message.first().first().toString(), "Failed to open " + path);
        QCOMPARE(engine().producer()->get_producer(), shown);
    }

    // A finished speed edit makes Apply flash; Reset puts the clip's speed
    // back and stops it grey and opaque.
    void flashAndReset()
    {
        Mlt::Producer* clip = openInPlayer(m_clip, 0, 99);
        QVERIFY(clip);
        AvformatProducerSimpleWidget panel;
        panel.setProducer(clip);
        QVERIFY(!panel.isFlashing());
        typeSpeed(panel, 3.0);
        QVERIFY(panel.isFlashing());
        QList<double> opacities;
        for (int i = 0; i < 9; ++i) {
            QMetaObject::invokeMethod(&panel, "okButtonFlash");
            opacities << qRound(panel.flashOpacity() * 10) / 10.0;
        }
        QCOMPARE(opacities, (QList<double> {1.2, 1.0, 0.8, 0.6, 0.4, 0.6, 0.8, 1.0, 0.8}));
        QPushButton* apply = child<QPushButton>(panel, "okButton");
        QVERIFY(apply->styleSheet().contains("rgb(192,72,44)"));

        child<QPushButton>(panel, "resetButton")->click();
        QVERIFY(!panel.isFlashing());
        QCOMPARE(panel.flashOpacity(), 1.0);
        QVERIFY(apply->styleSheet().contains("rgb(100,100,100)"));
        QCOMPARE(child<QDoubleSpinBox>(panel, "speedSpinBox")->value(), 1.0);
        // Nothing was applied.
        QCOMPARE(engine().producer()->get_producer(), clip->get_producer());
    }

    // Return ends the speed edit and goes no further.
    void returnInTheSpeedBox()
    {
        Mlt::Producer* clip = openInPlayer(m_clip, 0, 99);
        QVERIFY(clip);
        const mlt_producer shown = clip->get_producer();
        AvformatProducerSimpleWidget panel;
        panel.setProducer(clip);
        panel.show();
        panel.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        QDoubleSpinBox* box = child<QDoubleSpinBox>(panel, "speedSpinBox");
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        box->selectAll();
        QTest::keyClicks(box, "2");
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!box->hasFocus());
        QCOMPARE(box->value(), 2.0);
        QVERIFY(panel.isFlashing());
        QCOMPARE(engine().producer()->get_producer(), shown);
    }

    // Advanced twice leaves one dock, and the dock goes with the panel.
    void advancedDock()
    {
        Mlt::Producer* clip = openInPlayer(m_clip, 0, 99);
        QVERIFY(clip);
        QPointer<QDockWidget> first;
        {
            AvformatProducerSimpleWidget panel;
            panel.setProducer(clip);
            child<QPushButton>(panel, "advanced")->click();
            first = panel.advancedDock();
            QVERIFY(first);
            QVERIFY(first->findChild<AvformatProducerWidget*>());
            child<QPushButton>(panel, "advanced")->click();
            QVERIFY(!first);
            QPointer<QDockWidget> second = panel.advancedDock();
            QVERIFY(second);
            QCOMPARE(second->objectName(), QString("propertiesDock"));
            QCOMPARE(second->windowModality(), Qt::WindowModal);
            QCOMPARE(second->minimumWidth(), 410);
            first = second;
        }
        QVERIFY(!first);
    }

    // An empty panel (the engine refused its clip) does nothing on Apply or
    // Reset.
    void emptyPanel()
    {
        AvformatProducerSimpleWidget panel;
        QSignalSpy changed(&panel, &AvformatProducerSimpleWidget::producerChanged);
        typeSpeed(panel, 2.0);
        QVERIFY(!panel.isFlashing());
        child<QPushButton>(panel, "okButton")->click();
        child<QPushButton>(panel, "resetButton")->click();
        QCOMPARE(changed.count(), 0);
        QVERIFY(!panel.producer(engine().profile()));
    }
};

ORVANTA_TEST_MAIN(TestAvformatProducerSimpleWidget)

#include "tst_avformatproducersimplewidget.moc"
