// The network stream form (the address goes to the engine's loader as
// typed; Apply opens it in the player) and the web page clip panel (the
// page and its two choices read from a clip and written back by Reload).
// No test reaches outside the machine: the "stream" is a file made here.

#include "testsupport.h"

#include "mltcontroller.h"
#include "networkproducerwidget.h"
#include "webvfxproducer.h"

#include <Mlt.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(Mlt::Producer*)

class TestStreamForms : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    QString m_video;

    Mlt::Controller& engine() { return *Mlt::Controller::singleton(); }

    static QString text(Mlt::Properties& p, const char* name)
    {
        return QString::fromUtf8(p.get(name));
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<Mlt::Producer*>();
        QVERIFY(m_folder.isValid());
        engine().setProfile(QStringLiteral("atsc_720p_25"));
        m_video = OrvantaTest::Media::colourBarsVideo(m_folder.path(), "stream.mkv", 1.0);
        QVERIFY(!m_video.isEmpty());
    }

    // The consumer's threads must be gone before MLT's modules unload.
    void cleanupTestCase() { Mlt::Controller::destroy(); }

    void networkPresets_data()
    {
        QTest::addColumn<bool>("hasResource");
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QString>("shown");
        QTest::newRow("address") << true << "udp://127.0.0.1:1234" << "udp://127.0.0.1:1234";
        QTest::newRow("not ASCII") << true << "rtsp://host/\u6d41" << "rtsp://host/\u6d41";
        QTest::newRow("no resource") << false << "" << "";
    }
    void networkPresets()
    {
        QFETCH(bool, hasResource);
        QFETCH(QString, resource);
        QFETCH(QString, shown);
        NetworkProducerWidget form;
        auto url = form.findChild<QLineEdit*>("urlLineEdit");
        url->setText(QStringLiteral("http://example.invalid/old"));
        Mlt::Properties preset;
        if (hasResource)
            preset.set("resource", resource.toUtf8().constData());
        form.loadPreset(preset);
        QCOMPARE(url->text(), shown);
        std::unique_ptr<Mlt::Properties> saved(form.getPreset());
        QCOMPARE(text(*saved, "resource"), shown);
        QCOMPARE(saved->count(), 1);
    }

    // The form passes on whatever is typed, also nothing at all; what it
    // makes carries nothing of the form's own.
    void networkProducer()
    {
        NetworkProducerWidget form;
        QCOMPARE(form.metaObject()->indexOfSignal("producerChanged(Mlt::Producer*)"), -1);
        std::unique_ptr<Mlt::Producer> empty(form.producer(engine().profile()));
        QVERIFY(empty);
        QVERIFY(!empty->is_valid());

        form.findChild<QLineEdit*>("urlLineEdit")->setText(m_video);
        std::unique_ptr<Mlt::Producer> stream(form.producer(engine().profile()));
        QVERIFY(stream->is_valid());
        QCOMPARE(text(*stream, "resource"), m_video);
        QVERIFY(!stream->get("orvanta:caption"));
        QVERIFY(!stream->get("orvanta:detail"));
    }

    // Given the playing producer, the form offers Apply and shows its
    // address; Apply opens what is typed in the player and plays it.
    void networkApply()
    {
        QVERIFY(engine().setProducer(new Mlt::Producer(engine().profile(), "color:red"), false)
                == 0);
        NetworkProducerWidget form;
        auto apply = form.findChild<QPushButton*>("applyButton");
        QVERIFY(apply->isHidden());
        form.setProducer(engine().producer());
        QVERIFY(!apply->isHidden());
        QCOMPARE(form.findChild<QLineEdit*>("urlLineEdit")->text(), QStringLiteral("red"));
        QVERIFY(!form.heldProducer());

        form.findChild<QLineEdit*>("urlLineEdit")->setText(m_video);
        apply->click();
        QCOMPARE(text(*engine().producer(), "resource"), m_video);
        QCOMPARE(engine().producer()->get_speed(), 1.0);

        // An address that cannot be opened is refused by the engine and
        // nothing is played.
        form.findChild<QLineEdit*>("urlLineEdit")->setText(m_folder.filePath("missing.mkv"));
        apply->click();
        QVERIFY(!engine().producer() || !engine().producer()->is_valid());
    }

    // What the panel reads from a web page clip and the resource it builds
    // back from it.
    void webPage_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<int>("transparent");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("extension");
        QTest::addColumn<QString>("rebuilt");
        QTest::newRow("plain page") << "plain:/p/a.html" << 0 << "/p/a.html" << false
                                    << "webvfx:plain:/p/a.html";
        QTest::newRow("extension") << "/p/b.html" << 1 << "/p/b.html" << true << "webvfx:/p/b.html";
        QTest::newRow("plain inside") << "/p/plain:c.html" << 0 << "/p/plain:c.html" << true
                                      << "webvfx:/p/plain:c.html";
    }
    void webPage()
    {
        QFETCH(QString, resource);
        QFETCH(int, transparent);
        QFETCH(QString, page);
        QFETCH(bool, extension);
        QFETCH(QString, rebuilt);
        // A stand-in clip: the engine here has no web page renderer.
        Mlt::Producer clip(engine().profile(), "color:black");
        clip.set("mlt_service", "webvfx");
        clip.set("resource", resource.toUtf8().constData());
        clip.set("transparent", transparent);
        WebvfxProducer panel;
        auto reload = panel.findChild<QPushButton*>("reloadButton");
        QVERIFY(reload->isHidden());
        panel.setProducer(&clip);
        QVERIFY(!reload->isHidden());
        QVERIFY(panel.heldProducer());
        QCOMPARE(panel.findChild<QLabel*>("urlLabel")->text(), page);
        QCOMPARE(panel.findChild<QCheckBox*>("webvfxCheckBox")->isChecked(), extension);
        QCOMPARE(panel.findChild<QCheckBox*>("transparentCheckBox")->isChecked(),
                 transparent != 0);
        QCOMPARE(WebvfxProducer::resourceFor(page, extension), rebuilt);
        // Switching the extension off puts the prefix back.
        QCOMPARE(WebvfxProducer::resourceFor(page, false),
                 QStringLiteral("webvfx:plain:") + page);
    }

    // Where the page cannot be rendered, Reload keeps the clip where it is
    // and the player on what it shows.
    void reloadRefused()
    {
        QVERIFY(engine().setProducer(new Mlt::Producer(engine().profile(), "color:blue"), false)
                == 0);
        Mlt::Producer clip(engine().profile(), "color:black");
        clip.set("mlt_service", "webvfx");
        clip.set("resource", "plain:/nonexistent/page.html");
        WebvfxProducer panel;
        panel.setProducer(&clip);
        std::unique_ptr<Mlt::Producer> made(panel.producer(engine().profile()));
        if (made->is_valid())
            QSKIP("this engine renders web pages");
        QSignalSpy changed(&panel, SIGNAL(producerChanged(Mlt::Producer*)));
        panel.findChild<QPushButton*>("reloadButton")->click();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(text(*engine().producer(), "resource"), QStringLiteral("blue"));
        engine().stop();
    }
};

ORVANTA_TEST_MAIN(TestStreamForms)

#include "tst_streamforms.moc"
