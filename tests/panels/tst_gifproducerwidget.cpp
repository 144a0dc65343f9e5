// The animated GIF clip panel on a GIF ffmpeg makes at test time: what it
// shows, a longer duration with the animation repeated applied to the clip
// in the player, and Reset.

#include "gifproducerwidget.h"
#include "testsupport.h"

#include <mltcontroller.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(Mlt::Producer*)

class TestGifProducerWidget : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    QString m_gif;

    Mlt::Controller& engine() { return *Mlt::Controller::singleton(); }

    template<typename T> static T* child(QObject& parent, const char* name)
    {
        return parent.findChild<T*>(QString::fromLatin1(name));
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<Mlt::Producer*>();
        QVERIFY(m_folder.isValid());
        engine().setProfile(QStringLiteral("atsc_720p_25"));
        m_gif = m_folder.filePath("spin.gif");
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                "testsrc=size=64x48:rate=10:duration=2", m_gif});
        QVERIFY(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
    }

    // The consumer's threads must be gone before MLT's modules unload at
    // the end of the process.
    void cleanupTestCase() { Mlt::Controller::destroy(); }

    // Two passes, repeated, applied to the clip in the player: the player
    // shows the GIF rebuilt at that length, playing the animation again;
    // Reset shows one pass, not repeated, again.
    void applyInThePlayer()
    {
        QCOMPARE(engine().setProducer(
                     new Mlt::Producer(engine().profile(), nullptr, m_gif.toUtf8().constData()),
                     false),
                 0);
        Mlt::Producer* shown = engine().producer();
        QCOMPARE(QString::fromUtf8(shown->get("mlt_service")), QString("gifdec"));
        const int pass = shown->get_length();
        QCOMPARE(pass, 50);

        GifProducerWidget panel;
        panel.setProducer(shown);
        QCOMPARE(child<QLabel>(panel, "filenameLabel")->text(), QString("spin.gif"));
        QCOMPARE(child<QLineEdit>(panel, "widthLineEdit")->text(), QString("64"));
        QCOMPARE(child<QLineEdit>(panel, "heightLineEdit")->text(), QString("48"));
        QCOMPARE(child<QLabel>(panel, "passLabel")->text(), QString("00:00:02:00"));
        QCOMPARE(child<QSpinBox>(panel, "durationSpinBox")->value(), pass);

        QSignalSpy changed(&panel, SIGNAL(producerChanged(Mlt::Producer*)));
        child<QSpinBox>(panel, "durationSpinBox")->setValue(2 * pass);
        child<QCheckBox>(panel, "loopCheckBox")->setChecked(true);
        child<QSpinBox>(panel, "aspectNumSpinBox")->setValue(4);
        child<QSpinBox>(panel, "aspectDenSpinBox")->setValue(3);
        child<QPushButton>(panel, "okButton")->click();
        QCOMPARE(changed.count(), 1);
        shown = engine().producer();
        QCOMPARE(QString::fromUtf8(shown->get("mlt_service")), QString("gifdec"));
        QCOMPARE(shown->get_length(), 2 * pass);
        QCOMPARE(shown->get_out(), 2 * pass - 1);
        QCOMPARE(shown->get_int("loop"), 1);
        QCOMPARE(QString::fromUtf8(shown->get("force_aspect_ratio")), QString("1.33333"));
        QCOMPARE(child<QSpinBox>(panel, "durationSpinBox")->value(), 2 * pass);
        QVERIFY(child<QCheckBox>(panel, "loopCheckBox")->isChecked());

        child<QPushButton>(panel, "resetButton")->click();
        QCOMPARE(child<QSpinBox>(panel, "durationSpinBox")->value(), pass);
        QVERIFY(!child<QCheckBox>(panel, "loopCheckBox")->isChecked());
        QCOMPARE(child<QSpinBox>(panel, "aspectNumSpinBox")->value(), 1);
        child<QPushButton>(panel, "okButton")->click();
        shown = engine().producer();
        QCOMPARE(shown->get_length(), pass);
        QCOMPARE(shown->get_int("loop"), 0);
    }

    // A panel whose GIF is gone says so and leaves the player as it was.
    void goneFileChangesNothing()
    {
        const QString copy = m_folder.filePath("gone.gif");
        QVERIFY(QFile::copy(m_gif, copy));
        QCOMPARE(engine().setProducer(
                     new Mlt::Producer(engine().profile(), nullptr, copy.toUtf8().constData()),
                     false),
                 0);
        Mlt::Producer* shown = engine().producer();
        GifProducerWidget panel;
        panel.setProducer(shown);
        QVERIFY(QFile::remove(copy));
        QSignalSpy message(&panel, &GifProducerWidget::showStatusMessage);
        child<QPushButton>(panel, "okButton")->click();
        QCOMPARE(message.count(), 1);
        QCOMPARE(engine().producer(), shown);
    }
};

ORVANTA_TEST_MAIN(TestGifProducerWidget)

#include "tst_gifproducerwidget.moc"
