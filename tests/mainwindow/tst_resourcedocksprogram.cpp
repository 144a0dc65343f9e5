// The resource docks in the real program with the library it ships: a
// double click on the first text template puts it on the timeline, and the
// saved project renders the text with melt; each dock shows its items with
// their pictures.

#include "programhome.h"
#include "testsupport.h"

#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest/QtTest>

namespace {

// The brightest channel of the brightest pixel.
int brightest(const QImage& image)
{
    int best = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            best = qMax(best, qMax(qRed(pixel), qMax(qGreen(pixel), qBlue(pixel))));
        }
    }
    return best;
}

// Seconds melt may take for one frame: about 2 s on a loaded two-core
// machine. The test's CTest limit counts two renders at this length.
constexpr int kRenderLimit = 30;

// The frame melt renders at the position of the project, as a picture;
// a null picture with *failure saying why when there is none.
QImage renderedFrame(const QString& project, int position, const QString& folder,
                     QString* failure)
{
    const QString pattern = QDir(folder).filePath("frame%03d.png");
    QProcess melt;
    melt.setProcessChannelMode(QProcess::MergedChannels);
    melt.start("melt", {project, QStringLiteral("in=%1").arg(position),
                        QStringLiteral("out=%1").arg(position), "-consumer",
                        "avformat:" + pattern, "vcodec=png", "an=1"});
    const QString what = QStringLiteral("melt's frame %1 of %2").arg(position).arg(project);
    if (!melt.waitForFinished(kRenderLimit * 1000)) {
        melt.kill();
        melt.waitForFinished(5000);
        *failure = QStringLiteral("%1 was not rendered within %2 s: %3")
                       .arg(what)
                       .arg(kRenderLimit)
                       .arg(QString::fromLocal8Bit(melt.readAll().right(2000)));
        return QImage();
    }
    const QImage frame(QDir(folder).filePath("frame001.png"));
    if (frame.isNull())
        *failure = QStringLiteral("%1 is no picture; melt ended with %2: %3")
                       .arg(what)
                       .arg(melt.exitCode())
                       .arg(QString::fromLocal8Bit(melt.readAll().right(2000)));
    return frame;
}

// The sticker dock's tip is for a person: the programs of these tests have
// seen it already.
void withoutStickerTip(const ProgramHome& home)
{
    QSettings settings(home.settings(), QSettings::IniFormat);
    settings.setValue("stickerDcokPrompt", false);
}

QColor colourAt(const QImage& image, double x, double y)
{
    return image.pixelColor(int(x * (image.width() - 1)), int(y * (image.height() - 1)));
}

bool isRed(const QColor& colour)
{
    return colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
}

} // namespace

class TestResourceDocksProgram : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_pictures;

    QString picturePath(const QString& name) const
    {
        const QString folder = qEnvironmentVariable("ORVANTA_PANEL_SCREENSHOTS");
        return QDir(folder.isEmpty() ? m_pictures.path() : folder).filePath(name + ".png");
    }

private slots:
    void initTestCase() { QVERIFY(m_pictures.isValid()); }

    void firstTextTemplateOnTheTimeline()
    {
        ProgramHome home;
        const QString project = home.path() + "/titled.ovp";
        const QJsonObject state = home.run(
            {}, {{"ORVANTA_TEST_ACTIONS", "double-click-item:TextDockWidget:0;save"},
                 {"ORVANTA_TEST_FILES", project}});
        QVERIFY2(!state.isEmpty(), qPrintable(home.failure()));
        QFile file(project);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray xml = file.readAll();
        // The template's own services land in the project: its text filters,
        // its words in the Text filter of the catalogue, and its mark.
        QVERIFY2(xml.contains("<property name=\"mlt_service\">text</property>"), xml.constData());
        QVERIFY2(xml.contains("<property name=\"mlt_service\">dynamictext</property>")
                     && xml.contains("<property name=\"orvanta:filter\">dynamicText</property>")
                     && xml.contains("<property name=\"orvanta:producer_type\">text-template"),
                 xml.constData());

        // A second into the clip the text is on the screen.
        QTemporaryDir frames;
        QString failure;
        const QImage frame = renderedFrame(project, 25, frames.path(), &failure);
        QVERIFY2(!frame.isNull(), qPrintable(failure));
        QVERIFY2(brightest(frame) > 100, qPrintable(QString::number(brightest(frame))));
    }

    // A face sticker (a class of quarter-size stickers) double-clicked
    // onto the track above a red picture: in the project melt renders, the
    // face lies in the middle quarter of the frame, red all around it.
    void quarterStickerOverAClip()
    {
        ProgramHome home;
        withoutStickerTip(home);
        const QString red = OrvantaTest::Media::solidPng(home.path(), "red.png", 640, 360, "#ff0000");
        QVERIFY(!red.isEmpty());
        const QString project = home.path() + "/sticker.ovp";
        const QJsonObject state = home.run(
            {}, {{"ORVANTA_TEST_ACTIONS", "append:" + red + ";add-video-track;current-track:0;"
                                          "double-click-item:StickerDockWidget:0;save"},
                 {"ORVANTA_TEST_FILES", project}});
        QVERIFY2(!state.isEmpty(), qPrintable(home.failure()));
        QFile file(project);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray xml = file.readAll();
        QVERIFY2(xml.contains("1_faces/"), xml.constData());

        QTemporaryDir frames;
        QString failure;
        const QImage frame = renderedFrame(project, 25, frames.path(), &failure);
        QVERIFY2(!frame.isNull(), qPrintable(failure));
        frame.save(picturePath("sticker-frame"));
        const QColor middle = colourAt(frame, 0.5, 0.5);
        QVERIFY2(!isRed(middle), qPrintable(middle.name()));
        // Left and right of the face and above and below the quarter.
        for (const QPointF& point : {QPointF(0.2, 0.5), QPointF(0.8, 0.5), QPointF(0.5, 0.3),
                                     QPointF(0.5, 0.7), QPointF(0.02, 0.5)}) {
            const QColor colour = colourAt(frame, point.x(), point.y());
            QVERIFY2(isRed(colour), qPrintable(QStringLiteral("%1,%2: %3")
                                                   .arg(point.x())
                                                   .arg(point.y())
                                                   .arg(colour.name())));
        }
    }

    // A picture of each dock: its sections, names and thumbnails (look at
    // them with ORVANTA_PANEL_SCREENSHOTS set).
    void docksShowTheirItems_data()
    {
        QTest::addColumn<QString>("dock");
        QTest::newRow("text") << "TextDockWidget";
        QTest::newRow("video filters") << "VideoFilterDockWidget";
        QTest::newRow("audio filters") << "AudioFilterDockWidget";
        QTest::newRow("music and sound") << "AudioDockWidget";
        QTest::newRow("stickers") << "StickerDockWidget";
        QTest::newRow("recent files") << "RecentDockWidget";
    }

    void docksShowTheirItems()
    {
        QFETCH(QString, dock);
        ProgramHome home;
        withoutStickerTip(home);
        const QString picture = picturePath(dock);
        QFile::remove(picture);
        const QJsonObject state =
            home.run({}, {{"ORVANTA_TEST_ACTIONS", "grab:" + dock + ":" + picture}});
        QVERIFY2(!state.isEmpty(), qPrintable(home.failure()));
        const QImage image(picture);
        QVERIFY2(!image.isNull(), qPrintable(picture));
        // Items draw their thumbnails in colour over the dark dock.
        QVERIFY(brightest(image) > 120);
    }
};

ORVANTA_TEST_MAIN(TestResourceDocksProgram)

#include "tst_resourcedocksprogram.moc"
