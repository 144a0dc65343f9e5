#include "logcapture.h"
#include "testsupport.h"

#include "framerenderer.h"
#include "glwidget.h"
#include "mltcontroller.h"

#include <tamselsettings.h>

#include <QApplication>
#include <QColor>
#include <QDrag>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

const QSize kGridFrame(1920, 1080);
const QSize kGridCell(480, 270);

Mlt::GLWidget* display()
{
    return static_cast<Mlt::GLWidget*>(Mlt::Controller::singleton());
}

bool near(QRgb pixel, const QColor& expected, int tolerance)
{
    return qAbs(qRed(pixel) - expected.red()) <= tolerance
        && qAbs(qGreen(pixel) - expected.green()) <= tolerance
        && qAbs(qBlue(pixel) - expected.blue()) <= tolerance;
}

bool isBlack(QRgb pixel)
{
    return near(pixel, Qt::black, 10);
}

QString describe(QRgb pixel)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
}

// Grabs what the display shows until the picture passes the check, for at
// most timeoutMs; the last grab is left in *last. Between grabs it waits
// for the display to draw again: a new frame, a zoom or a move.
bool waitForPicture(Mlt::GLWidget* widget, const std::function<bool(const QImage&)>& check,
                    QImage* last = nullptr, int timeoutMs = 15000)
{
    QSignalSpy drawn(widget->quickWindow(), &QQuickWindow::afterRendering);
    const QDeadlineTimer deadline(timeoutMs);
    QCoreApplication::processEvents();
    QImage image = widget->grabFramebuffer();
    bool passed = check(image);
    while (!passed && !deadline.hasExpired()) {
        // Drawn during the grab, if at all: what the grab holds.
        drawn.clear();
        if (!drawn.wait(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        image = widget->grabFramebuffer();
        passed = check(image);
    }
    if (last)
        *last = image;
    return passed;
}

// Shows the widget and waits for its OpenGL set-up; false when either
// does not happen.
bool showAndInitialise(Mlt::GLWidget* widget)
{
    QWidget* window = widget->window();
    widget->show();
    window->show();
    return QTest::qWaitForWindowExposed(window)
        && QTest::qWaitFor([widget] { return widget->isInitialized(); }, 10000);
}

// The colours of a 4 x 4 grid of 480 x 270 cells over a 1920 x 1080
// frame, far enough apart to tell each from its neighbours after YUV 4:2:0.
QColor gridColour(int column, int row)
{
    static const QColor palette[16] = {
        QColor(255, 0, 0),     QColor(0, 255, 0),   QColor(0, 0, 255),     QColor(255, 255, 0),
        QColor(255, 0, 255),   QColor(0, 255, 255), QColor(255, 255, 255), QColor(128, 0, 0),
        QColor(0, 128, 0),     QColor(0, 0, 128),   QColor(255, 128, 0),   QColor(128, 0, 255),
        QColor(0, 128, 255),   QColor(128, 255, 0), QColor(255, 0, 128),   QColor(128, 128, 128)};
    return palette[row * 4 + column];
}

QString makeGridImage(const QString& folder)
{
    QImage image(kGridFrame, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            painter.fillRect(QRect(QPoint(column * kGridCell.width(), row * kGridCell.height()), kGridCell),
                             gridColour(column, row));
        }
    }
    painter.end();
    const QString path = folder + QStringLiteral("/grid.png");
    return image.save(path, "PNG") ? path : QString();
}

// What a point of the grid frame should look like: its cell's colour,
// black outside the frame, or nothing to check (false) near a cell edge,
// where scaling and chroma subsampling blend neighbours.
bool expectedGridColour(const QPointF& framePoint, QColor* colour)
{
    const double x = framePoint.x();
    const double y = framePoint.y();
    const double margin = 12.0;
    if (x < -margin || y < -margin || x > kGridFrame.width() + margin || y > kGridFrame.height() + margin) {
        *colour = Qt::black;
        return true;
    }
    if (x < margin || y < margin || x > kGridFrame.width() - margin || y > kGridFrame.height() - margin)
        return false;
    const double cellX = std::fmod(x, kGridCell.width());
    const double cellY = std::fmod(y, kGridCell.height());
    if (cellX < margin || cellX > kGridCell.width() - margin || cellY < margin
        || cellY > kGridCell.height() - margin)
        return false;
    *colour = gridColour(int(x) / kGridCell.width(), int(y) / kGridCell.height());
    return true;
}

// Compares a grab of the grid frame with where each of its points should
// be; devicePoint -> framePoint is the placement expected. Empty when it
// matches, else the first mismatches.
QStringList gridMismatches(const QImage& image, const std::function<QPointF(QPointF)>& frameAt)
{
    QStringList mismatches;
    for (int j = 1; j < 16; ++j) {
        for (int i = 1; i < 16; ++i) {
            const QPoint device(image.width() * i / 16, image.height() * j / 16);
            QColor expected;
            if (!expectedGridColour(frameAt(QPointF(device) + QPointF(0.5, 0.5)), &expected))
                continue;
            const QRgb pixel = image.pixel(device);
            if (!near(pixel, expected, 24) && mismatches.size() < 5) {
                mismatches << QStringLiteral("at (%1, %2): %3, expected %4")
                                  .arg(device.x())
                                  .arg(device.y())
                                  .arg(describe(pixel), describe(expected.rgb()));
            }
        }
    }
    return mismatches;
}

// A colour expected where the display shows a point of the picture, given
// as fractions of the picture's rectangle. A thin line may fall between
// two rows of the display; the point then passes when a row within spread
// of it shows the colour.
struct Probe
{
    QPointF at;
    QColor colour;
    int spread = 0;
};
using Probes = QVector<Probe>;

// What differs from the probes in a picture drawn in the given rectangle of
// the display: the colour found at each probe's place (or within its spread
// of rows) against the one expected.
QStringList probeProblems(const QImage& image, const QRect& picture, const Probes& probes)
{
    QStringList problems;
    for (const Probe& probe : probes) {
        const int x = picture.x() + int(picture.width() * probe.at.x());
        const int y = picture.y() + int(picture.height() * probe.at.y());
        bool found = false;
        for (int row = y - probe.spread; row <= y + probe.spread && !found; ++row)
            found = near(image.pixel(x, row), probe.colour, 40);
        if (!found) {
            problems << QStringLiteral("at (%1, %2): %3, expected %4")
                            .arg(x).arg(y).arg(describe(image.pixel(x, y)), describe(probe.colour.rgb()));
        }
    }
    return problems;
}

// A display whose OpenGL uploads happen on the GUI thread and whose drags
// are recorded instead of run.
class TestDisplay : public Mlt::GLWidget
{
public:
    using GLWidget::GLWidget;

    static bool threaded;
    int drags = 0;

    // Gives the display a consumer of the service before it configures one.
    void useConsumer(const char* service)
    {
        m_consumer.reset(new Mlt::FilteredConsumer(profile(), service));
    }
    QByteArray dragXml;
    QString dragText;
    QSize dragPixmapSize;

protected:
    bool useThreadedOpenGL() const override { return threaded && GLWidget::useThreadedOpenGL(); }
    void execDrag(QDrag* drag) override
    {
        ++drags;
        dragXml = drag->mimeData()->data(Mlt::Controller::MltXMLMimeType());
        dragText = drag->mimeData()->text();
        dragPixmapSize = drag->pixmap().size();
        drag->deleteLater();
    }
};

bool TestDisplay::threaded = true;

TestDisplay* installTestDisplay(bool threaded)
{
    TestDisplay::threaded = threaded;
    Mlt::Controller::destroy();
    Mlt::Controller::setFactory([](QObject* parent) { return new TestDisplay(parent); });
    return static_cast<TestDisplay*>(Mlt::Controller::singleton());
}

// The file shown by itself in a 1080p player at half size, from its first
// frame, as the window opens a source; null when it does not open.
TestDisplay* showSource(const QString& path, bool threaded)
{
    TestDisplay* display = installTestDisplay(threaded);
    display->setProfile(QStringLiteral("atsc_1080p_25"));
    display->resize(960, 540);
    if (!showAndInitialise(display) || display->open(path) != 0
        || display->setProducer(new Mlt::Producer(*display->producer())) != 0)
        return nullptr;
    display->seek(0);
    return display;
}

void sendMouseMove(QWidget* widget, const QPoint& position, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(QEvent::MouseMove, position, widget->mapToGlobal(position), Qt::NoButton,
                      buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

// On a display with twice as many device pixels as logical ones: the
// viewport and the picture are in device pixels, and a pan of one logical
// pixel moves the picture by two. Started by the test with
// QT_SCALE_FACTOR=2; the exit code says what failed.
int devicePixelRatioChild(int, char**)
{
    std::setlocale(LC_NUMERIC, "C");
    TamselSettings::singleton().setPlayerGPU(false);
    Mlt::Controller::setFactory(&Mlt::GLWidget::create);
    Mlt::GLWidget* widget = display();
    widget->setProfile(QStringLiteral("atsc_1080p_25"));
    widget->resize(320, 240);
    if (!showAndInitialise(widget))
        return 2;
    if (!qFuzzyCompare(widget->devicePixelRatioF(), 2.0)) {
        std::fprintf(stderr, "device pixel ratio %f\n", widget->devicePixelRatioF());
        return 3;
    }
    const QString grid = makeGridImage(OrvantaTest::homePath());
    if (widget->open(grid) != 0 || widget->setProducer(new Mlt::Producer(*widget->producer())) != 0)
        return 4;
    widget->seek(0);
    if (widget->rect() != QRect(0, 30, 320, 180)) {
        std::fprintf(stderr, "rect %d %d %d %d\n", widget->rect().x(), widget->rect().y(),
                     widget->rect().width(), widget->rect().height());
        return 5;
    }

    // Fitted: the 640 x 360 device-pixel picture 60 device pixels down.
    auto fitted = [](QPointF p) { return QPointF(p.x() * 3.0, (p.y() - 60.0) * 3.0); };
    QImage image;
    const bool shown = waitForPicture(widget, [&](const QImage& i) {
        return i.size() == QSize(640, 480) && gridMismatches(i, fitted).isEmpty();
    }, &image);
    if (!shown) {
        std::fprintf(stderr, "fitted: size %dx%d %s\n", image.width(), image.height(),
                     qPrintable(gridMismatches(image, fitted).join("; ")));
        return 6;
    }

    // The zoom at which one frame pixel covers one logical pixel of the
    // display rectangle, the picture centred vertically, then panned 10
    // logical pixels: 20 device pixels to the left.
    widget->setZoom(1.0f / 6.0f);
    widget->setOffsetY(-30);
    widget->setOffsetX(10);
    auto panned = [](QPointF p) { return QPointF((p.x() + 20.0) * 3.0, (p.y() - 60.0) * 3.0); };
    if (!waitForPicture(widget, [&](const QImage& i) { return gridMismatches(i, panned).isEmpty(); }, &image)) {
        std::fprintf(stderr, "panned: %s\n", qPrintable(gridMismatches(image, panned).join("; ")));
        return 7;
    }
    Mlt::Controller::destroy();
    return 0;
}

const bool s_dprChild = OrvantaTest::registerChild("dpr2", devicePixelRatioChild);

// With GPU processing on and an OpenGL ES context the display reports that
// GPU processing is not supported, once, and carries on with YUV frames.
int gpuFallbackChild(int, char**)
{
    std::setlocale(LC_NUMERIC, "C");
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setRenderableType(QSurfaceFormat::OpenGLES);
    format.setVersion(2, 0);
    QSurfaceFormat::setDefaultFormat(format);

    TamselSettings::singleton().setPlayerGPU(true);
    Mlt::Controller::setFactory(&Mlt::GLWidget::create);
    Mlt::GLWidget* widget = display();
    if (!widget->isGpuMode()) {
        std::fprintf(stderr, "MLT's glsl.manager could not be made\n");
        return 10;
    }
    QSignalSpy notSupported(widget, &Mlt::GLWidget::gpuNotSupported);
    widget->setProfile(QStringLiteral("quarter_pal"));
    widget->resize(320, 240);
    if (!showAndInitialise(widget))
        return 2;
    if (!widget->quickWindow()->openglContext()->isOpenGLES()) {
        std::fprintf(stderr, "no OpenGL ES context\n");
        return 11;
    }
    if (notSupported.count() != 1 || widget->isGpuMode())
        return 3;

    if (widget->open(QStringLiteral("color:#00ff00")) != 0
        || widget->setProducer(new Mlt::Producer(*widget->producer())) != 0)
        return 4;
    if (QByteArray(widget->consumer()->get("mlt_image_format")) != "yuv422")
        return 5;
    widget->seek(0);
    QImage image;
    const bool shown = waitForPicture(widget, [](const QImage& i) {
        return near(i.pixel(i.width() / 2, i.height() / 2), QColor(0, 255, 0), 8);
    }, &image);
    if (!shown) {
        std::fprintf(stderr, "centre %s\n", qPrintable(describe(image.pixel(160, 120))));
        return 6;
    }
    if (notSupported.count() != 1)
        return 7;
    Mlt::Controller::destroy();
    return 0;
}

const bool s_gpuChild = OrvantaTest::registerChild("gpu-fallback", gpuFallbackChild);

// GPU processing where the platform can do it: frames arrive as textures
// of MLT's GPU filters and are drawn with the RGB shader.
int gpuProcessingChild(int, char**)
{
    std::setlocale(LC_NUMERIC, "C");
    TamselSettings::singleton().setPlayerGPU(true);
    TamselSettings::singleton().setPlayerRealtime(false);
    Mlt::Controller::setFactory(&Mlt::GLWidget::create);
    Mlt::GLWidget* widget = display();
    if (!widget->isGpuMode())
        return 10;
    QSignalSpy notSupported(widget, &Mlt::GLWidget::gpuNotSupported);
    QSignalSpy started(widget, &Mlt::GLWidget::started);
    widget->setProfile(QStringLiteral("quarter_pal"));
    widget->resize(320, 240);
    if (!showAndInitialise(widget))
        return 2;
    if (notSupported.count())
        return 11;
    if (widget->open(QStringLiteral("color:#ff0000")) != 0
        || widget->setProducer(new Mlt::Producer(*widget->producer())) != 0)
        return 4;
    if (QByteArray(widget->consumer()->get("mlt_image_format")) != "glsl")
        return 5;
    widget->seek(0);
    QImage image;
    const bool shown = waitForPicture(widget, [&](const QImage& i) {
        return notSupported.count() || near(i.pixel(i.width() / 2, i.height() / 2), Qt::red, 8);
    }, &image);
    if (notSupported.count())
        return 11;
    if (!shown) {
        std::fprintf(stderr, "centre %s\n", qPrintable(describe(image.pixel(160, 120))));
        return 6;
    }
    // Drawing began once the GPU had said yes.
    if (started.count() < 1)
        return 7;
    Mlt::Controller::destroy();
    return 0;
}

const bool s_gpuProcessingChild = OrvantaTest::registerChild("gpu", gpuProcessingChild);

// A small MLT document of one colour clip on a tractor marked as the
// program's timeline.
QByteArray timelineDocument()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<mlt LC_NUMERIC=\"C\">\n"
           "  <producer id=\"clip\" in=\"0\" out=\"49\">\n"
           "    <property name=\"length\">50</property>\n"
           "    <property name=\"mlt_service\">color</property>\n"
           "    <property name=\"resource\">#ff0000</property>\n"
           "  </producer>\n"
           "  <tractor id=\"timeline\" in=\"0\" out=\"49\">\n"
           "    <property name=\"orvanta\">1</property>\n"
           "    <track producer=\"clip\"/>\n"
           "  </tractor>\n"
           "</mlt>\n";
}

} // namespace

Q_DECLARE_METATYPE(Probes)

class TestGLWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void displayRect_data();
    void displayRect();
    void rectFollowsWidget();
    void zoomAndOffsetProperties();
    void framesPainted();
    void shaderMadeByFirstFrame_data();
    void shaderMadeByFirstFrame();
    void colour_data();
    void colour();
    void placement_data();
    void placement();
    void devicePixelRatio2();
    void letterboxedBars_data();
    void letterboxedBars();
    void sourceOnBlack_data();
    void sourceOnBlack();
    void extremePictureKeepsItsShape_data();
    void extremePictureKeepsItsShape();
    void shiftDragSeeks_data();
    void shiftDragSeeks();
    void dragOfCurrentClip();
    void noDragOfTimeline();
    void reconfigureSettings_data();
    void reconfigureSettings();
    void decklinkKeepsYuv422();
    void noConsumerClosesProducer();
    void gpuNotSupportedOnOpenGLES();
    void gpuProcessing();

private:
    QTemporaryDir m_dir;
    QString m_grid;
};

void TestGLWidget::initTestCase()
{
    std::setlocale(LC_NUMERIC, "C");
    LogCapture::instance();
    QVERIFY(m_dir.isValid());
    m_grid = makeGridImage(m_dir.path());
    QVERIFY(!m_grid.isEmpty());
}

void TestGLWidget::init()
{
    TamselSettings& settings = TamselSettings::singleton();
    settings.setPlayerGPU(false);
    settings.setPlayerRealtime(true);
    Mlt::Controller::destroy();
    Mlt::Controller::setFactory(&Mlt::GLWidget::create);
}

void TestGLWidget::cleanup()
{
    Mlt::Controller::destroy();
    Mlt::Controller::setFactory({});
}

void TestGLWidget::displayRect_data()
{
    QTest::addColumn<QSize>("widget");
    QTest::addColumn<double>("dar");
    QTest::addColumn<QRect>("expected");

    const double wide = 16.0 / 9.0;
    const double standard = 4.0 / 3.0;
    QTest::newRow("letterbox 16:9 in 800x600") << QSize(800, 600) << wide << QRect(0, 75, 800, 450);
    QTest::newRow("pillarbox 16:9 in 1000x400") << QSize(1000, 400) << wide << QRect(144, 0, 711, 400);
    QTest::newRow("16:9 fills 1280x720") << QSize(1280, 720) << wide << QRect(0, 0, 1280, 720);
    QTest::newRow("4:3 fills 800x600") << QSize(800, 600) << standard << QRect(0, 0, 800, 600);
    QTest::newRow("2:1 fills 1000x500 by its whole ratio") << QSize(1000, 500) << 2.0
                                                            << QRect(0, 0, 1000, 500);
    QTest::newRow("4:3 pillarboxed in 480x270") << QSize(480, 270) << standard << QRect(60, 0, 360, 270);
    QTest::newRow("zero height") << QSize(400, 0) << wide << QRect(200, 0, 0, 0);
    QTest::newRow("zero width") << QSize(0, 300) << wide << QRect(0, 150, 0, 0);
    QTest::newRow("no aspect ratio fills") << QSize(300, 200) << 0.0 << QRect(0, 0, 300, 200);
}

void TestGLWidget::displayRect()
{
    QFETCH(QSize, widget);
    QFETCH(double, dar);
    QFETCH(QRect, expected);
    QCOMPARE(Mlt::GLWidget::displayRect(widget.width(), widget.height(), dar), expected);
}

// A frame counts once, when the display paints it: drawing the scene again
// does not count it again, and a frame replaced before the display painted
// it never counts.
void TestGLWidget::framesPainted()
{
    // Frames come to the GUI thread, which uploads them as it paints.
    TestDisplay* widget = installTestDisplay(false);
    widget->setProfile(QStringLiteral("atsc_720p_25"));
    widget->resize(320, 180);
    QVERIFY(showAndInitialise(widget));
    Mlt::Producer colour(widget->profile(), "color:#ff0000");
    auto frame = [&colour] {
        std::unique_ptr<Mlt::Frame> made(colour.get_frame());
        mlt_image_format format = mlt_image_yuv420p;
        int width = 64;
        int height = 36;
        made->get_image(format, width, height);
        return SharedFrame(*made);
    };

    widget->grabFramebuffer();
    QCOMPARE(widget->framesPainted(), quint64(0));

    widget->onFrameDisplayed(frame());
    widget->grabFramebuffer();
    QCOMPARE(widget->framesPainted(), quint64(1));
    widget->quickWindow()->update();
    widget->grabFramebuffer();
    QCOMPARE(widget->framesPainted(), quint64(1));

    widget->onFrameDisplayed(frame());
    widget->onFrameDisplayed(frame());
    const QImage shown = widget->grabFramebuffer();
    QCOMPARE(widget->framesPainted(), quint64(2));
    QVERIFY(near(shown.pixel(shown.width() / 2, shown.height() / 2), Qt::red, 24));
}

// The display shows its first, empty picture without compiling the shader
// that draws frames (a cost of the window's first picture); the first frame
// drawn compiles it and shows, whichever way it comes.
void TestGLWidget::shaderMadeByFirstFrame_data()
{
    QTest::addColumn<bool>("threaded");
    QTest::newRow("frames uploaded by the display") << false;
    QTest::newRow("frames uploaded by the renderer") << true;
}

void TestGLWidget::shaderMadeByFirstFrame()
{
    QFETCH(bool, threaded);
    TestDisplay* widget = installTestDisplay(threaded);
    widget->setProfile(QStringLiteral("quarter_pal"));
    widget->resize(320, 240);
    QVERIFY(showAndInitialise(widget));

    const QImage empty = widget->grabFramebuffer();
    QVERIFY2(isBlack(empty.pixel(empty.width() / 2, empty.height() / 2)),
             qPrintable(describe(empty.pixel(empty.width() / 2, empty.height() / 2))));
    QVERIFY(!widget->hasFrameShader());

    QCOMPARE(widget->open(QStringLiteral("color:#ff0000")), 0);
    QCOMPARE(widget->setProducer(new Mlt::Producer(*widget->producer())), 0);
    widget->seek(0);
    QImage image;
    const bool shown = waitForPicture(widget, [](const QImage& i) {
        return near(i.pixel(i.width() / 2, i.height() / 2), Qt::red, 8);
    }, &image);
    QVERIFY2(shown, qPrintable(describe(image.pixel(image.width() / 2, image.height() / 2))));
    QVERIFY(widget->hasFrameShader());
}

void TestGLWidget::rectFollowsWidget()
{
    // Embedded as the player embeds it, where a layout may squeeze it flat.
    QWidget host;
    host.resize(1000, 600);
    Mlt::Controller::destroy();
    // The display goes before its parent does.
    const auto destroyFirst = qScopeGuard([] { Mlt::Controller::destroy(); });
    auto* widget = static_cast<Mlt::GLWidget*>(Mlt::Controller::singleton(&host));
    QCOMPARE(widget->parentWidget(), &host);
    widget->setProfile(QStringLiteral("atsc_720p_25"));
    widget->setGeometry(0, 0, 800, 600);
    QVERIFY(showAndInitialise(widget));
    QSignalSpy rectChanged(widget, &Mlt::GLWidget::rectChanged);

    widget->setGeometry(0, 0, 1000, 400);
    QTRY_COMPARE(widget->rect(), QRect(144, 0, 711, 400));
    QVERIFY(rectChanged.count() >= 1);
    QCOMPARE(widget->displayWidth(), 711);
    QCOMPARE(widget->displayHeight(), 400);
    QCOMPARE(widget->property("rect").toRect(), QRect(144, 0, 711, 400));

    widget->setGeometry(0, 0, 1000, 0);
    QTRY_COMPARE(widget->rect(), QRect(500, 0, 0, 0));
    QCOMPARE(widget->zoom(), 0.0f);
    // Drawing a widget without area is no harm either.
    widget->grabFramebuffer();

    // A new mode takes effect with the next producer.
    widget->setGeometry(0, 0, 800, 600);
    QTRY_COMPARE(widget->rect(), QRect(0, 75, 800, 450));
    widget->setProfile(QStringLiteral("quarter_pal"));
    QCOMPARE(widget->rect(), QRect(0, 75, 800, 450));
    rectChanged.clear();
    QCOMPARE(widget->setProducer(new Mlt::Producer(widget->profile(), "color:#000000")), 0);
    QCOMPARE(widget->rect(), QRect(0, 0, 800, 600));
    QCOMPARE(rectChanged.count(), 1);
}

void TestGLWidget::zoomAndOffsetProperties()
{
    Mlt::GLWidget* widget = display();
    widget->setProfile(QStringLiteral("atsc_1080p_25"));
    widget->resize(960, 540);
    QVERIFY(showAndInitialise(widget));
    QTRY_COMPARE(widget->rect(), QRect(0, 0, 960, 540));

    QSignalSpy zoomChanged(widget, &Mlt::GLWidget::zoomChanged);
    QSignalSpy offsetChanged(widget, &Mlt::GLWidget::offsetChanged);
    QCOMPARE(widget->zoom(), 0.0f);
    widget->setZoom(1.0f);
    QCOMPARE(zoomChanged.count(), 1);
    QCOMPARE(widget->property("zoom").toFloat(), 2.0f);
    QCOMPARE(widget->property("offset").toPoint(), QPoint(-480, -270));
    widget->setOffsetX(480);
    widget->setOffsetY(270);
    QCOMPARE(offsetChanged.count(), 2);
    QCOMPARE(widget->offset(), QPoint(0, 0));
}

void TestGLWidget::colour_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<int>("colorspace");
    QTest::addColumn<bool>("threaded");
    QTest::addColumn<QString>("colour");

    // quarter_pal is a BT.601 mode, atsc_720p_25 a BT.709 one; 240 (SMPTE
    // 240M) is drawn with the BT.709 matrix.
    for (const char* profile : {"quarter_pal", "atsc_720p_25"}) {
        for (const char* colour : {"#ff0000", "#00ff00", "#0000ff", "#ffff00", "#808080"})
            QTest::addRow("%s %s", profile, colour) << profile << 0 << true << colour;
    }
    QTest::newRow("colorspace 240 #00ff00") << "atsc_720p_25" << 240 << true << "#00ff00";
    // Without threaded OpenGL the display uploads the frames itself.
    QTest::newRow("unthreaded quarter_pal #ff0000") << "quarter_pal" << 0 << false << "#ff0000";
    QTest::newRow("unthreaded atsc_720p_25 #0000ff") << "atsc_720p_25" << 0 << false << "#0000ff";
}

void TestGLWidget::colour()
{
    QFETCH(QString, profile);
    QFETCH(int, colorspace);
    QFETCH(bool, threaded);
    QFETCH(QString, colour);

    TestDisplay* widget = installTestDisplay(threaded);
    widget->setProfile(profile);
    if (colorspace)
        widget->profile().set_colorspace(colorspace);
    widget->resize(320, 240);
    QVERIFY(showAndInitialise(widget));
    QSignalSpy frames(widget, &Mlt::GLWidget::frameDisplayed);
    QCOMPARE(widget->open(QStringLiteral("color:") + colour), 0);
    QCOMPARE(widget->setProducer(new Mlt::Producer(*widget->producer())), 0);
    widget->seek(0);

    const QColor expected(colour);
    QImage image;
    const bool shown = waitForPicture(widget, [&](const QImage& i) {
        return near(i.pixel(i.width() / 2, i.height() / 2), expected, 6);
    }, &image);
    QVERIFY2(shown, qPrintable(describe(image.pixel(image.width() / 2, image.height() / 2))));
    if (!threaded) {
        // Every frame comes through the GUI thread's copy.
        QVERIFY(frames.count() >= 1);
    }
}

void TestGLWidget::placement_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QPoint>("offset");
    // Where the frame point shown at a widget point comes from.
    QTest::addColumn<QPointF>("scale");
    QTest::addColumn<QPointF>("shift");

    // A 1920 x 1080 frame in a 960 x 540 widget: frame = widget * scale + shift.
    QTest::newRow("zoom 0 fits") << 0.0f << QPoint(0, 0) << QPointF(2, 2) << QPointF(0, 0);
    QTest::newRow("zoom 1 top-left at top-left") << 1.0f << QPoint(0, 0) << QPointF(1, 1) << QPointF(0, 0);
    QTest::newRow("zoom 1 centred") << 1.0f << QPoint(480, 270) << QPointF(1, 1) << QPointF(480, 270);
    QTest::newRow("zoom 0.5 panned") << 0.5f << QPoint(100, 50) << QPointF(2, 2) << QPointF(200, 100);
}

void TestGLWidget::placement()
{
    QFETCH(float, zoom);
    QFETCH(QPoint, offset);
    QFETCH(QPointF, scale);
    QFETCH(QPointF, shift);

    Mlt::GLWidget* widget = display();
    widget->setProfile(QStringLiteral("atsc_1080p_25"));
    widget->resize(960, 540);
    QVERIFY(showAndInitialise(widget));
    QCOMPARE(widget->open(m_grid), 0);
    QCOMPARE(widget->setProducer(new Mlt::Producer(*widget->producer())), 0);
    widget->setZoom(zoom);
    widget->setOffsetX(offset.x());
    widget->setOffsetY(offset.y());
    widget->seek(0);

    auto frameAt = [&](QPointF p) {
        return QPointF(p.x() * scale.x() + shift.x(), p.y() * scale.y() + shift.y());
    };
    QImage image;
    const bool placed = waitForPicture(widget, [&](const QImage& i) {
        return gridMismatches(i, frameAt).isEmpty();
    }, &image);
    QVERIFY2(placed, qPrintable(gridMismatches(image, frameAt).join(QStringLiteral("; "))));
}

void TestGLWidget::devicePixelRatio2()
{
    qputenv("QT_SCALE_FACTOR", "2");
    const OrvantaTest::ChildResult result = OrvantaTest::runChild("dpr2", {}, 60000);
    qunsetenv("QT_SCALE_FACTOR");
    QVERIFY(result.finished);
    QVERIFY2(result.exitStatus == QProcess::NormalExit && result.exitCode == 0,
             qPrintable(QStringLiteral("exit %1: %2").arg(result.exitCode).arg(QString::fromLocal8Bit(result.standardError.right(2000)))));
}

void TestGLWidget::letterboxedBars_data()
{
    QTest::addColumn<QSize>("clip");
    QTest::addColumn<QSize>("widget");
    QTest::addColumn<QRect>("picture");

    QTest::newRow("16:9 letterboxed in 4:3") << QSize(320, 180) << QSize(400, 300) << QRect(0, 37, 400, 225);
    QTest::newRow("4:3 pillarboxed in 16:9") << QSize(320, 240) << QSize(480, 270) << QRect(60, 0, 360, 270);
}

void TestGLWidget::letterboxedBars()
{
    QFETCH(QSize, clip);
    QFETCH(QSize, widget);
    QFETCH(QRect, picture);

    const QString name = QStringLiteral("bars-%1x%2.mkv").arg(clip.width()).arg(clip.height());
    const QString path =
        OrvantaTest::Media::colourBarsVideo(m_dir.path(), name, 10.0, 25, clip.width(), clip.height());
    QVERIFY(!path.isEmpty());

    Mlt::GLWidget* display = ::display();
    display->setProfile(QString());
    display->resize(widget);
    QVERIFY(showAndInitialise(display));
    QCOMPARE(display->open(path), 0);
    QCOMPARE(display->setProducer(new Mlt::Producer(*display->producer())), 0);
    QCOMPARE(display->rect(), picture);
    QSignalSpy playing(display, &Mlt::GLWidget::playing);
    display->play(1.0);
    QCOMPARE(playing.count(), 1);

    // The clip's colour bars: eight bars, black, red, magenta, blue,
    // yellow, green, red and white from left to right; the middle four run
    // the whole height. Everything outside the picture stays black.
    const QColor bars[4] = {QColor(255, 0, 255), QColor(0, 0, 255), QColor(255, 255, 0), QColor(0, 255, 0)};
    QStringList problems;
    auto check = [&](const QImage& image) {
        problems.clear();
        if (image.size() != widget)
            problems << QStringLiteral("size %1x%2").arg(image.width()).arg(image.height());
        for (int y = 0; y < image.height() && problems.size() < 5; y += 3) {
            for (int x = 0; x < image.width(); x += 3) {
                if (!picture.adjusted(-1, -1, 1, 1).contains(x, y) && !isBlack(image.pixel(x, y))) {
                    problems << QStringLiteral("bar not black at (%1, %2): %3").arg(x).arg(y).arg(describe(image.pixel(x, y)));
                    break;
                }
            }
        }
        for (const double row : {0.2, 0.5, 0.95}) {
            const int y = picture.y() + int(picture.height() * row);
            for (int bar = 0; bar < 4; ++bar) {
                const int x = picture.x() + picture.width() * (2 * (bar + 2) + 1) / 16;
                if (row != 0.5 && !near(image.pixel(x, y), bars[bar], 48))
                    problems << QStringLiteral("bar %1 at (%2, %3): %4").arg(bar).arg(x).arg(y).arg(describe(image.pixel(x, y)));
            }
        }
        // The picture reaches the edges of its rectangle: the bars run to
        // the top and bottom, the white bar to the right edge.
        const int yellow = picture.x() + picture.width() * 9 / 16;
        const QPoint edges[] = {{yellow, picture.top() + 2}, {yellow, picture.bottom() - 2}};
        for (const QPoint& p : edges) {
            if (!near(image.pixel(p), bars[2], 48))
                problems << QStringLiteral("edge at (%1, %2): %3").arg(p.x()).arg(p.y()).arg(describe(image.pixel(p)));
        }
        const QPoint white(picture.right() - 3, picture.y() + picture.height() / 5);
        if (qMin(qRed(image.pixel(white)), qMin(qGreen(image.pixel(white)), qBlue(image.pixel(white)))) < 170)
            problems << QStringLiteral("right edge at (%1, %2): %3").arg(white.x()).arg(white.y()).arg(describe(image.pixel(white)));
        return problems.isEmpty();
    };
    QImage image;
    QVERIFY2(waitForPicture(display, check, &image), qPrintable(problems.join(QStringLiteral("; "))));
    // Still right once it has played on a few frames.
    QSignalSpy displayed(display, &Mlt::GLWidget::frameDisplayed);
    QTRY_VERIFY(displayed.count() >= 3);
    QVERIFY2(check(display->grabFramebuffer()), qPrintable(problems.join(QStringLiteral("; "))));
}

// A source the player shows by itself looks as it will in the export, where
// it lies over the timeline's black background: black where it is
// transparent.
void TestGLWidget::sourceOnBlack_data()
{
    QTest::addColumn<QString>("source"); // an ffmpeg filter graph for a VP9 WebM with alpha
    QTest::addColumn<bool>("threaded");
    QTest::addColumn<Probes>("probes");

    const QColor green(0, 255, 0);
    const QString square = QStringLiteral(
        "color=c=red@0.0:s=320x180:d=1:r=25,format=rgba[under];"
        "color=c=lime:s=80x80:d=1:r=25,format=rgba[square];[under][square]overlay=120:50:format=rgb");
    const Probes squareProbes {{{0.5, 0.5}, green},
                               {{0.1, 0.1}, Qt::black},
                               {{0.9, 0.5}, Qt::black},
                               {{0.5, 0.9}, Qt::black}};
    QTest::newRow("transparent with an opaque square") << square << true << squareProbes;
    QTest::newRow("unthreaded transparent with an opaque square") << square << false << squareProbes;
    QTest::newRow("half transparent white")
        << QStringLiteral("color=c=white@0.5:s=320x180:d=1:r=25,format=rgba") << true
        << Probes {{{0.5, 0.5}, QColor(128, 128, 128)}, {{0.1, 0.9}, QColor(128, 128, 128)}};
}

void TestGLWidget::sourceOnBlack()
{
    QFETCH(QString, source);
    QFETCH(bool, threaded);
    QFETCH(Probes, probes);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = OrvantaTest::Media::alphaVp9Video(folder.path(), QStringLiteral("alpha.webm"), source);
    QVERIFY(!path.isEmpty());

    TestDisplay* display = showSource(path, threaded);
    QVERIFY(display);

    QStringList problems;
    auto check = [&](const QImage& image) {
        problems = probeProblems(image, display->rect(), probes);
        return problems.isEmpty();
    };
    QImage image;
    QVERIFY2(waitForPicture(display, check, &image), qPrintable(problems.join(QStringLiteral("; "))));
}

// A picture that scales to a few rows of the video mode keeps its shape in
// the player, as in the export: a thin white line across the middle, black
// above and below (MLT's scaler alone gives a blank or a whole white frame).
void TestGLWidget::extremePictureKeepsItsShape_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("threaded");

    QTest::newRow("8191x16") << QSize(8191, 16) << true;
    QTest::newRow("8191x16 unthreaded") << QSize(8191, 16) << false;
    QTest::newRow("4000x8") << QSize(4000, 8) << true;
}

void TestGLWidget::extremePictureKeepsItsShape()
{
    QFETCH(QSize, size);
    QFETCH(bool, threaded);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = OrvantaTest::Media::solidPng(folder.path(), QStringLiteral("line.png"),
                                                      size.width(), size.height(), "white");
    QVERIFY(!path.isEmpty());

    TestDisplay* display = showSource(path, threaded);
    QVERIFY(display);

    const Probes black {{{0.5, 0.1}, Qt::black},
                        {{0.5, 0.25}, Qt::black},
                        {{0.5, 0.46}, Qt::black},
                        {{0.5, 0.54}, Qt::black},
                        {{0.5, 0.9}, Qt::black}};
    QStringList problems;
    auto check = [&](const QImage& image) {
        const QRect picture = display->rect();
        problems = probeProblems(image, picture, black);
        // The line is two rows of the display or less, so scaling may leave
        // it grey: it must stand out from the black around it.
        const int middle = picture.y() + picture.height() / 2;
        for (const double across : {0.25, 0.5, 0.75}) {
            const int x = picture.x() + int(picture.width() * across);
            int brightest = 0;
            for (int row = middle - 3; row <= middle + 3; ++row)
                brightest = qMax(brightest, qGray(image.pixel(x, row)));
            if (brightest < 100)
                problems << QStringLiteral("no line at x %1: brightest grey %2").arg(x).arg(brightest);
        }
        return problems.isEmpty();
    };
    QImage image;
    QVERIFY2(waitForPicture(display, check, &image), qPrintable(problems.join(QStringLiteral("; "))));

    // The fitting filter is the player's own: nothing a person sees in the
    // filter list, nothing that is saved.
    QScopedPointer<Mlt::Producer> shown(new Mlt::Producer(*display->producer()));
    bool hidden = false;
    for (int i = 0; i < shown->filter_count(); ++i) {
        QScopedPointer<Mlt::Filter> filter(shown->filter(i));
        if (QByteArray(filter->get("mlt_service")) == "affine")
            hidden = filter->get_int("_loader") == 1;
    }
    QVERIFY(hidden);
    QVERIFY(!display->XML(shown.data()).contains(QLatin1String("affine")));
}

void TestGLWidget::shiftDragSeeks_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("expected"); // -1: no seek

    const int shift = Qt::ShiftModifier;
    QTest::newRow("middle of 1000 frames") << 320 << 1000 << shift << 500;
    QTest::newRow("left edge") << 0 << 1000 << shift << 0;
    // 320 x 10 000 000 does not fit in 32 bits.
    QTest::newRow("middle of 10 million frames") << 320 << 10000000 << shift << 5000000;
    QTest::newRow("beyond the right edge") << 700 << 1000 << shift << 1000;
    QTest::newRow("shift and control") << 320 << 1000 << int(Qt::ShiftModifier | Qt::ControlModifier) << -1;
    QTest::newRow("no modifier") << 320 << 1000 << int(Qt::NoModifier) << -1;
}

void TestGLWidget::shiftDragSeeks()
{
    QFETCH(int, x);
    QFETCH(int, length);
    QFETCH(int, modifiers);
    QFETCH(int, expected);

    TestDisplay* widget = installTestDisplay(true);
    widget->setProfile(QStringLiteral("atsc_720p_25"));
    widget->resize(640, 360);
    auto* producer = new Mlt::Producer(widget->profile(), "color:#ff0000");
    producer->set("length", length);
    producer->set_in_and_out(0, length - 1);
    QCOMPARE(widget->setProducer(producer), 0);
    QCOMPARE(widget->producer()->get_length(), length);

    QSignalSpy seekTo(widget, &Mlt::GLWidget::seekTo);
    sendMouseMove(widget, QPoint(x, 100), Qt::NoButton, Qt::KeyboardModifiers(modifiers));
    if (expected < 0) {
        QCOMPARE(seekTo.count(), 0);
    } else {
        QCOMPARE(seekTo.count(), 1);
        QCOMPARE(seekTo.at(0).at(0).toInt(), expected);
    }
    QCOMPARE(widget->drags, 0);
}

void TestGLWidget::dragOfCurrentClip()
{
    TestDisplay* widget = installTestDisplay(true);
    widget->setProfile(QStringLiteral("quarter_pal"));
    widget->resize(320, 240);
    QVERIFY(showAndInitialise(widget));
    QCOMPARE(widget->open(QStringLiteral("color:#0000ff")), 0);
    widget->producer()->set("length", 50);
    widget->producer()->set_in_and_out(0, 49);
    QCOMPARE(widget->setProducer(new Mlt::Producer(*widget->producer())), 0);
    widget->seek(0);
    QVERIFY(QTest::qWaitFor([widget] { return widget->frameRenderer()->getDisplayFrame().is_valid(); }, 15000));

    QSignalSpy dragStarted(widget, &Mlt::GLWidget::dragStarted);
    const QPoint start(100, 100);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, start);
    QCOMPARE(dragStarted.count(), 1);
    // Below the drag distance nothing happens.
    sendMouseMove(widget, start + QPoint(1, 1), Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(widget->drags, 0);
    // Without the left button neither.
    sendMouseMove(widget, start + QPoint(60, 0), Qt::RightButton, Qt::NoModifier);
    QCOMPARE(widget->drags, 0);

    sendMouseMove(widget, start + QPoint(QApplication::startDragDistance() + 5, 0), Qt::LeftButton,
                  Qt::NoModifier);
    QCOMPARE(widget->drags, 1);
    QVERIFY(widget->dragXml.contains("<mlt"));
    QVERIFY(widget->dragXml.contains("#0000ff"));
    QCOMPARE(widget->dragText, QStringLiteral("50"));
    // A picture of the frame on screen, 45 pixels high.
    QCOMPARE(widget->dragPixmapSize.height(), 45);
    QVERIFY(widget->dragPixmapSize.width() > 0);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, start);
}

void TestGLWidget::noDragOfTimeline()
{
    const QString path = m_dir.filePath(QStringLiteral("timeline.mlt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(timelineDocument());
    file.close();

    TestDisplay* widget = installTestDisplay(true);
    widget->setProfile(QStringLiteral("quarter_pal"));
    widget->resize(320, 240);
    QCOMPARE(widget->open(path), 0);
    QCOMPARE(widget->setProducer(new Mlt::Producer(*widget->producer())), 0);
    QVERIFY(widget->isMultitrack());

    QSignalSpy dragStarted(widget, &Mlt::GLWidget::dragStarted);
    const QPoint start(100, 100);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, start);
    QCOMPARE(dragStarted.count(), 0);
    sendMouseMove(widget, start + QPoint(80, 0), Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(widget->drags, 0);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, start);
}

void TestGLWidget::reconfigureSettings_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<bool>("isMulti");
    QTest::addColumn<bool>("gpu");
    QTest::addColumn<QVariantMap>("expected");
    QTest::addColumn<bool>("startedNow");

    QVariantMap audio {{"mlt_service", "sdl2_audio"}, {"mlt_image_format", "yuv422"},
                       {"audio_buffer", "512"}, {"buffer", "25"}, {"prefill", "1"},
                       {"real_time", "1"}, {"progressive", "1"}, {"rescale", "bilinear"},
                       {"deinterlace_method", "yadif"}, {"deinterlacer", "yadif"}, {"keyer", "2"}};
    QTest::newRow("built-in audio output") << QString() << false << false << audio << true;

    QVariantMap multi {{"mlt_service", "multi"}, {"0", "sdl2_audio"}, {"terminate_on_pause", "0"},
                       {"0.buffer", "25"}, {"0.prefill", "1"}, {"0.audio_buffer", "512"},
                       {"0.progressive", "1"}, {"0.rescale", "bilinear"},
                       {"0.deinterlacer", "yadif"}, {"0.keyer", "2"}, {"mlt_image_format", "yuv422"}};
    QTest::newRow("external monitor through multi") << "sdl2_audio" << true << false << multi << true;
    // GPU frames are for the display; what goes out through "multi" is YUV.
    // Under GPU processing started() waits for the GPU's answer.
    QTest::newRow("multi with GPU stays yuv422") << "sdl2_audio" << true << true << multi << false;
    QVariantMap glsl {{"mlt_service", "sdl2_audio"}, {"mlt_image_format", "glsl"}};
    QTest::newRow("GPU frames for the display") << QString() << false << true << glsl << false;
}

void TestGLWidget::reconfigureSettings()
{
    QFETCH(QString, service);
    QFETCH(bool, isMulti);
    QFETCH(bool, gpu);
    QFETCH(QVariantMap, expected);
    QFETCH(bool, startedNow);

    TamselSettings::singleton().setPlayerGPU(gpu);
    Mlt::GLWidget* widget = display();
    if (gpu && !widget->isGpuMode())
        QSKIP("MLT's GPU processing (glsl.manager) is not available");
    // An interlaced mode: the progressive setting applies.
    widget->setProfile(QStringLiteral("dv_pal"));
    if (!service.isEmpty())
        widget->setProperty("mlt_service", service);
    widget->setProperty("progressive", true);
    widget->setProperty("rescale", "bilinear");
    widget->setProperty("deinterlace_method", "yadif");
    widget->setProperty("keyer", 2);

    QSignalSpy started(widget, &Mlt::GLWidget::started);
    QCOMPARE(widget->setProducer(new Mlt::Producer(widget->profile(), "color:#ff0000"), isMulti), 0);
    QVERIFY(widget->consumer() && widget->consumer()->is_valid());
    QCOMPARE(started.count(), startedNow ? 1 : 0);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        QCOMPARE(QString::fromLatin1(widget->consumer()->get(it.key().toLatin1().constData())),
                 it.value().toString());
    }
    // A consumer that stays valid is kept and set up again.
    Mlt::Consumer* consumer = widget->consumer();
    QCOMPARE(widget->reconfigure(isMulti), 0);
    QCOMPARE(widget->consumer(), consumer);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        QCOMPARE(QString::fromLatin1(widget->consumer()->get(it.key().toLatin1().constData())),
                 it.value().toString());
    }
}

void TestGLWidget::decklinkKeepsYuv422()
{
    // A DeckLink card takes its frames in YUV, never as GPU textures; it
    // stands in here for a card the machine does not have.
    TamselSettings::singleton().setPlayerGPU(true);
    TestDisplay* widget = installTestDisplay(true);
    if (!widget->isGpuMode())
        QSKIP("MLT's GPU processing (glsl.manager) is not available");
    widget->setProfile(QStringLiteral("quarter_pal"));
    widget->useConsumer("sdl2_audio");
    QVERIFY(widget->consumer()->is_valid());
    widget->setProperty("mlt_service", "decklink:0");
    QCOMPARE(widget->setProducer(new Mlt::Producer(widget->profile(), "color:#ff0000")), 0);
    QCOMPARE(QByteArray(widget->consumer()->get("mlt_image_format")), QByteArray("yuv422"));
    QCOMPARE(QByteArray(widget->consumer()->get("buffer")), QByteArray("25"));

    widget->setProperty("mlt_service", QVariant());
    QCOMPARE(widget->reconfigure(false), 0);
    QCOMPARE(QByteArray(widget->consumer()->get("mlt_image_format")), QByteArray("glsl"));
}

void TestGLWidget::noConsumerClosesProducer()
{
    Mlt::GLWidget* widget = display();
    widget->setProfile(QStringLiteral("quarter_pal"));
    widget->setProperty("mlt_service", "no_such_consumer");
    QCOMPARE(widget->setProducer(new Mlt::Producer(widget->profile(), "color:#ff0000")), 2);
    QVERIFY(!widget->consumer());
    QVERIFY(!widget->producer());
}

void TestGLWidget::gpuNotSupportedOnOpenGLES()
{
    const OrvantaTest::ChildResult result = OrvantaTest::runChild("gpu-fallback", {}, 60000);
    QVERIFY(result.finished);
    if (result.exitCode == 10)
        QSKIP("MLT's GPU processing (glsl.manager) is not available");
    if (result.exitCode == 11)
        QSKIP("no OpenGL ES context on this platform");
    QVERIFY2(result.exitStatus == QProcess::NormalExit && result.exitCode == 0,
             qPrintable(QStringLiteral("exit %1: %2").arg(result.exitCode).arg(QString::fromLocal8Bit(result.standardError.right(2000)))));
}

void TestGLWidget::gpuProcessing()
{
    const OrvantaTest::ChildResult result = OrvantaTest::runChild("gpu", {}, 60000);
    QVERIFY(result.finished);
    if (result.exitCode == 10)
        QSKIP("MLT's GPU processing (glsl.manager) is not available");
    if (result.exitCode == 11)
        QSKIP("the platform cannot do GPU processing");
    QVERIFY2(result.exitStatus == QProcess::NormalExit && result.exitCode == 0,
             qPrintable(QStringLiteral("exit %1: %2").arg(result.exitCode).arg(QString::fromLocal8Bit(result.standardError.right(2000)))));
}

ORVANTA_TEST_MAIN(TestGLWidget)
#include "tst_glwidget.moc"
