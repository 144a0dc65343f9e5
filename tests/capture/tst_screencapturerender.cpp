// A screen capture end to end on the test's own X display: a window painted
// one colour is captured through the screen form's producer, the capture is
// put on the timeline for two seconds, the timeline is exported by MLT's
// renderer, and the exported picture shows the window's colour.

#include "faketimelinehost.h"
#include "testsupport.h"
#include "timelinefixture.h"

#include "multitrackmodel.h"
#include "x11grabwidget.h"

#include <Mlt.h>
#include <mltcontroller.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const int kV1 = 1;
const QColor kColour(200, 40, 120);
const int kWidth = 320;
const int kHeight = 240;
const int kFrames = 50; // two seconds at the capture's 25 frames per second

// Returns true only when the program starts, ends within two minutes and exits normally with code
// 0. If it cannot start, output keeps its old value. Merged channels put error messages into
// output too, which suits logs but would corrupt binary data.
bool run(const QString& program, const QStringList& arguments, QByteArray* output,
         QProcess::ProcessChannelMode channels = QProcess::MergedChannels)
{
    QProcess process;
    process.setProcessChannelMode(channels);
    // An empty input gives a program that reads its standard input an end of file instead of
    // letting it wait.
    process.setStandardInputFile(QProcess::nullDevice());
    // An empty MLT_PROFILE (as tests have it) would make the renderer
    // ignore the project's video mode.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("MLT_PROFILE"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return false;
    // The output is read even after a timeout, so a failed check can still show what was printed.
    // A process still running is killed when the QProcess is destroyed.
    const bool finished = process.waitForFinished(120000);
    *output = process.readAllStandardOutput();
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The export is lossy, so the channels cannot be compared exactly. The bounds are inclusive: for a
// red of 200, values from 188 to 212 pass.
bool near(int a, int b)
{
    return qAbs(a - b) <= 12;
}

// A window of one colour at the screen's top left corner.
class ColourWindow : public QWidget
{
public:
    // With no frame the painted area starts at the window's corner, and bypassing the window
    // manager keeps it from being moved or resized.
    ColourWindow()
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint)
    {
        QPalette palette;
        palette.setColor(QPalette::Window, kColour);
        setPalette(palette);
        setAutoFillBackground(true);
        setGeometry(0, 0, kWidth, kHeight);
    }
};

} // namespace

class TestScreenCaptureRender : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TimelineFixture::prepareEngine();
        QVERIFY(m_dir.isValid());
    }

    void capturedWindowIsExportedInItsColour()
    {
        QString display = qEnvironmentVariable("DISPLAY");
        // On another Qt platform the window would not appear on the X display that x11grab reads.
        if (display.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("no X display: the test runs on its own Xvfb server");
        if (QStandardPaths::findExecutable(QStringLiteral("melt")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            QSKIP("melt or ffmpeg is missing");
        // Adds the screen number where it is missing: ":99" becomes ":99.0", while ":99.1" stays.
        // Only the part after the colon is searched, so dots in a host name do not count.
        if (!display.section(QLatin1Char(':'), 1).contains(QLatin1Char('.')))
            display += QStringLiteral(".0");

        ColourWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The capture reads the screen: wait until the window's colour is
        // there.
        QScreen* screen = QGuiApplication::primaryScreen();
        // Window id 0 grabs the screen itself, not the widget's own content, so this sees what a
        // capture would see.
        const auto shownColour = [screen] {
            const QImage shown = screen->grabWindow(0, 0, 0, kWidth, kHeight).toImage();
            return shown.pixelColor(kWidth / 2, kHeight / 2);
        };
        QTRY_COMPARE_WITH_TIMEOUT(shownColour(), kColour, 20000);

        Mlt::Controller& engine = *Mlt::Controller::singleton();
        // The size and rate checks below expect the profile to follow the capture, so it must not
        // be fixed beforehand.
        QVERIFY(!engine.profile().is_explicit());
        X11grabWidget form;
        form.findChild<QLineEdit*>(QStringLiteral("lineEdit"))->setText(display);
        form.findChild<QSpinBox*>(QStringLiteral("widthSpinBox"))->setValue(kWidth);
        form.findChild<QSpinBox*>(QStringLiteral("heightSpinBox"))->setValue(kHeight);
        // The test owns the producer, and the skip and the failing checks return early, so the
        // smart pointer frees it on each path.
        std::unique_ptr<Mlt::Producer> capture(form.producer(engine.profile()));
        if (!capture->is_valid() || capture->get_int("error"))
            QSKIP("MLT cannot read the x11grab input here");
        QCOMPARE(engine.profile().width(), kWidth);
        QCOMPARE(engine.profile().height(), kHeight);
        QCOMPARE(engine.profile().fps(), 25.0);

        // Two seconds of the capture on the timeline.
        FakeTimelineHost host;
        // Declared after the host it points to, so it is destroyed first.
        MultitrackModel model;
        model.setHost(&host);
        TimelineFixture::makeDefaultTimeline(model);
        // The out point is inclusive: 0 to 49 makes 50 frames.
        capture->set_in_and_out(0, kFrames - 1);
        QCOMPARE(capture->get_playtime(), kFrames);
        QCOMPARE(model.appendClip(kV1, *capture), 0);
        QCOMPARE(model.tractor()->get_playtime(), kFrames);

        const QString project = m_dir.filePath(QStringLiteral("capture.ovp"));
        QVERIFY(engine.saveXML(project, model.tractor(), false));
        const QString output = m_dir.filePath(QStringLiteral("capture.mp4"));
        QByteArray log;
        // A negative real_time keeps MLT from dropping frames when rendering is slow, which the
        // frame count below relies on.
        QVERIFY2(run(QStringLiteral("melt"),
                     {project, "-consumer", "avformat:" + output, "vcodec=libx264",
                      "preset=ultrafast", "an=1", "real_time=-1"},
                     &log),
                 log.right(2000).constData());
        // A good exit code alone does not show that everything in the project loaded, so the log
        // is searched too.
        QVERIFY2(!log.contains("Failed to load"), log.right(2000).constData());

        // Decodes the stream to count its frames and prints the bare number. Text that is not a
        // number converts to 0 and fails the comparison.
        QVERIFY(run(QStringLiteral("ffprobe"),
                    {"-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
                     "stream=nb_read_frames", "-of", "default=noprint_wrappers=1:nokey=1", output},
                    &log));
        QCOMPARE(log.trimmed().toInt(), kFrames);

        // The middle picture, as 8-bit RGB.
        QByteArray picture;
        // The picture arrives on standard output, so error messages must stay on their own
        // channel. One second in is frame 25 of 50.
        QVERIFY(run(QStringLiteral("ffmpeg"),
                    {"-v", "error", "-ss", "1", "-i", output, "-frames:v", "1", "-f", "rawvideo",
                     "-pix_fmt", "rgb24", "-"},
                    &picture, QProcess::SeparateChannels));
        // 320 x 240 x 3 is 230400 bytes; this also keeps the indexes below in range.
        QCOMPARE(picture.size(), kWidth * kHeight * 3);
        for (const QPoint& point : {QPoint(kWidth / 2, kHeight / 2), QPoint(20, 20),
                                    QPoint(kWidth - 20, kHeight - 20)}) {
            // Rows are packed without padding, three bytes a pixel: the centre (160,120) starts at
            // (120 * 320 + 160) * 3 = 115680.
            const int at = (point.y() * kWidth + point.x()) * 3;
            // Where char is signed, a byte of 200 would read as -56 without the cast.
            const QColor seen{quint8(picture[at]), quint8(picture[at + 1]),
                              quint8(picture[at + 2])};
            QVERIFY2(near(seen.red(), kColour.red()) && near(seen.green(), kColour.green())
                         && near(seen.blue(), kColour.blue()),
                     qPrintable(QStringLiteral("%1 at %2,%3")
                                    .arg(seen.name())
                                    .arg(point.x())
                                    .arg(point.y())));
        }
    }

private:
    QTemporaryDir m_dir;
};

ORVANTA_TEST_MAIN(TestScreenCaptureRender)

#include "tst_screencapturerender.moc"
