// Every generator form's untouched producer, saved as a project the way
// the program saves one, plays in the engine's own command-line player:
// one second of it renders to a file of 25 pictures (and sound, for the
// tone).

#include "generatorforms.h"
#include "testsupport.h"

#include "colorbarswidget.h"
#include "colorproducerwidget.h"
#include "isingwidget.h"
#include "lissajouswidget.h"
#include "noisewidget.h"
#include "plasmawidget.h"
#include "toneproducerwidget.h"

#include <Mlt.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The defaults describe a program that never started: not finished, exit code -1, no output. The
// exit code means something only when finished is true, so callers test finished first.
struct Run
{
    bool finished = false;
    int exitCode = -1;
    QString output;
};

// Blocks until the program ends, allowing 30 seconds to start and 120 seconds to run. A failed
// start returns the defaults at once. After a timeout finished stays false, and the local QProcess
// kills the program as it is destroyed.
Run run(const QString& program, const QStringList& arguments)
{
    Run result;
    QProcess process;
    // Error text joins normal output, so a failed check can print what the program complained
    // about.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(30000))
        return result;
    result.finished = process.waitForFinished(120000);
    result.exitCode = process.exitCode();
    result.output = QString::fromUtf8(process.readAll());
    return result;
}

} // namespace

// Each data row works on its own two files in the shared temporary folder, a project and its
// rendering, both named after the form. The profile made in initTestCase must outlive every
// producer and consumer built on it.
class TestGeneratorRender : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    std::unique_ptr<Mlt::Profile> m_profile;

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        // The factory comes first: it loads MLT's modules and sets the paths by which the profile
        // is found by name.
        QVERIFY(Mlt::Factory::init());
        // Non-square pixels, so the test pattern's aspect type is saved too.
        m_profile.reset(new Mlt::Profile("dv_pal"));
        // A skip here, in initTestCase, skips every test in the class, so machines without these
        // programs report no failure.
        if (QStandardPaths::findExecutable("melt").isEmpty()
            || QStandardPaths::findExecutable("ffprobe").isEmpty())
            QSKIP("melt or ffprobe is not installed");
    }

    void defaultProducerRenders_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("sound");
        QTest::newRow("colour") << "ColorProducerWidget" << false;
        QTest::newRow("noise") << "NoiseWidget" << false;
        QTest::newRow("plasma") << "PlasmaWidget" << false;
        QTest::newRow("lissajous") << "LissajousWidget" << false;
        QTest::newRow("ising") << "IsingWidget" << false;
        QTest::newRow("colour bars") << "ColorBarsWidget" << false;
        QTest::newRow("tone") << "ToneProducerWidget" << true;
    }
    void defaultProducerRenders()
    {
        QFETCH(QString, form);
        QFETCH(bool, sound);
        std::unique_ptr<QWidget> widget(makeGeneratorForm(form));
        auto maker = dynamic_cast<AbstractProducerWidget*>(widget.get());
        QVERIFY(maker);
        std::unique_ptr<Mlt::Producer> producer(maker->producer(*m_profile));
        QVERIFY(producer->is_valid());
        // Both ends are inclusive, so 0 to 24 is 25 frames, one second at this PAL profile's rate
        // and the count expected below.
        producer->set_in_and_out(0, 24);

        const QString project = m_folder.filePath(form + QStringLiteral(".mlt"));
        {
            // The inner block destroys the consumer before the project is read back.
            Mlt::Consumer xml(*m_profile, "xml", project.toUtf8().constData());
            QVERIFY(xml.is_valid());
            xml.set("no_meta", 1);
            xml.connect(*producer);
            xml.start();
        }
        QFile saved(project);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray document = saved.readAll();
        QVERIFY2(document.contains("orvanta:caption"), document.constData());

        const QString rendered = m_folder.filePath(form + QStringLiteral(".mkv"));
        // A negative real_time renders without dropping frames, which the exact count below
        // depends on. With terminate_on_pause, melt exits at the end of the clip instead of
        // waiting until the timeout.
        const Run melt =
            run(QStringLiteral("melt"),
                {project, QStringLiteral("-consumer"), QStringLiteral("avformat:") + rendered,
                 QStringLiteral("vcodec=mpeg4"), QStringLiteral("acodec=pcm_s16le"),
                 QStringLiteral("real_time=-1"), QStringLiteral("terminate_on_pause=1")});
        QVERIFY2(melt.finished, qPrintable(melt.output));
        QVERIFY2(melt.exitCode == 0, qPrintable(melt.output));

        // ffprobe decodes the video stream to count its frames. The csv option leaves out the
        // section name, so the output is the bare number, and "-v error" keeps banner text out of
        // the merged channels.
        const Run frames = run(QStringLiteral("ffprobe"),
                               {QStringLiteral("-v"), QStringLiteral("error"),
                                QStringLiteral("-count_frames"), QStringLiteral("-select_streams"),
                                QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                                QStringLiteral("stream=nb_read_frames"), QStringLiteral("-of"),
                                QStringLiteral("csv=p=0"), rendered});
        QVERIFY2(frames.finished && frames.exitCode == 0, qPrintable(frames.output));
        QCOMPARE(frames.output.trimmed(), QStringLiteral("25"));

        // The codec name must match the acodec given to melt; without an audio stream there would
        // be no name to compare.
        if (sound) {
            const Run audio = run(
                QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                 QStringLiteral("a:0"), QStringLiteral("-show_entries"),
                 QStringLiteral("stream=codec_name"), QStringLiteral("-of"),
                 QStringLiteral("csv=p=0"), rendered});
            QVERIFY2(audio.finished && audio.exitCode == 0, qPrintable(audio.output));
            QCOMPARE(audio.output.trimmed(), QStringLiteral("pcm_s16le"));
        }
    }
};

ORVANTA_TEST_MAIN(TestGeneratorRender)

#include "tst_generatorrender.moc"
