#include "filterthumbnails.h"
#include "testsupport.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QtTest/QtTest>

#include <cmath>

namespace {

const QString Folder = QStringLiteral(":/icons/filters/");
const QSize ThumbnailSize(192, 108);

// The effects the filter list shows a picture of, by English filter name.
const QStringList Effects = {
    "Size and Position", "Rotate", "Mirror", "Wave", "3D Text", "Text", "Sepia Tone", "Blur",
    "Crop", "Stabilize", "Brightness", "Vignette", "Contrast", "White Balance", "Color Grading",
    "Saturation", "Invert Colors", "Glow", "Overlay", "Circular Frame", "Old Film-Grain",
    "Fade In Video", "Fade Out Video", "Opacity", "Sharpen", "Reduce Noise", "Grayscale",
    "Chroma Key"};

QImage load(const QString& fileName)
{
    return QImage(Folder + fileName).convertToFormat(QImage::Format_RGB32);
}

// The mean over pixels and channels of |a - b|, on 0..255; a and b have one size.
double meanDifference(const QImage& a, const QImage& b, bool invertB = false)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const QRgb cb = invertB ? (~pb[x] & 0xffffff) : pb[x];
            sum += std::abs(qRed(pa[x]) - qRed(cb)) + std::abs(qGreen(pa[x]) - qGreen(cb))
                + std::abs(qBlue(pa[x]) - qBlue(cb));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

// The standard deviation of the grey level.
double greySpread(const QImage& image)
{
    double sum = 0, squares = 0;
    const int count = image.width() * image.height();
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* p = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(p[x]);
            sum += grey;
            squares += double(grey) * grey;
        }
    }
    const double mean = sum / count;
    return std::sqrt(std::max(0.0, squares / count - mean * mean));
}

// The mean HSV saturation, on 0..255.
double meanSaturation(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* p = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            sum += QColor(p[x]).hsvSaturation();
    }
    return sum / (image.width() * image.height());
}

} // namespace

class TestFilterThumbnails : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void thumbnail_data();
    void thumbnail();
    void folderHoldsExactlyTheThumbnails();
    void effectShows_data();
    void effectShows();
    void invertColorsInvertsTheScene();
    void grayscaleHasNoColour();

private:
    QImage m_common;
};

void TestFilterThumbnails::initTestCase()
{
    initFilterThumbnails();
    initFilterThumbnails();
    m_common = load("Common.jpg");
    QCOMPARE(m_common.size(), ThumbnailSize);
}

void TestFilterThumbnails::thumbnail_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("Common") << "Common.jpg";
    for (const QString& effect : Effects)
        QTest::newRow(qPrintable(effect)) << effect + ".jpg";
    QTest::newRow("Audio") << "Audio.png";
}

// Each picture is where the filter list looks, also through the form the
// list's QML paths take once "qrc" is cut off ("qrc:///icons/...").
void TestFilterThumbnails::thumbnail()
{
    QFETCH(QString, fileName);
    const QString path = Folder + fileName;
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const QString qmlForm = ":///icons/filters/" + fileName;
    QVERIFY2(QFile::exists(qmlForm), qPrintable(qmlForm));

    const QImage image(qmlForm);
    QVERIFY2(!image.isNull(), qPrintable(fileName));
    QCOMPARE(image.size(), ThumbnailSize);
    QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32),
             image.convertToFormat(QImage::Format_RGB32));
    // A picture, not a flat patch of colour.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QVERIFY2(greySpread(rgb) > 15, qPrintable(QString::number(greySpread(rgb))));
    QSet<QRgb> colours;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            colours.insert(rgb.pixel(x, y));
    QVERIFY2(colours.size() > 200, qPrintable(QString::number(colours.size())));
}

void TestFilterThumbnails::folderHoldsExactlyTheThumbnails()
{
    QStringList expected = {"Common.jpg", "Audio.png"};
    for (const QString& effect : Effects)
        expected << effect + ".jpg";
    expected.sort();
    QStringList listed = QDir(Folder).entryList(QDir::Files);
    listed.sort();
    QCOMPARE(listed, expected);
}

void TestFilterThumbnails::effectShows_data()
{
    QTest::addColumn<QString>("effect");
    for (const QString& effect : Effects)
        QTest::newRow(qPrintable(effect)) << effect;
}

// Every effect changes the scene clearly: the mean difference from the plain
// scene is well above what JPEG coding and the plain picture's corner mark
// account for (about 3; a blur of a few pixels, the mildest change, makes 7).
void TestFilterThumbnails::effectShows()
{
    QFETCH(QString, effect);
    const QImage image = load(effect + ".jpg");
    QCOMPARE(image.size(), ThumbnailSize);
    const double difference = meanDifference(image, m_common);
    QVERIFY2(difference > 5, qPrintable(QString::number(difference)));
}

void TestFilterThumbnails::invertColorsInvertsTheScene()
{
    const QImage inverted = load("Invert Colors.jpg");
    const double fromInverse = meanDifference(inverted, m_common, true);
    QVERIFY2(fromInverse < 10, qPrintable(QString::number(fromInverse)));
    QVERIFY(meanDifference(inverted, m_common) > 4 * fromInverse);
}

void TestFilterThumbnails::grayscaleHasNoColour()
{
    const double saturation = meanSaturation(load("Grayscale.jpg"));
    QVERIFY2(saturation < 4, qPrintable(QString::number(saturation)));
    QVERIFY(meanSaturation(m_common) > 60);
}

ORVANTA_TEST_GUI_MAIN(TestFilterThumbnails)

#include "tst_filterthumbnails.moc"
