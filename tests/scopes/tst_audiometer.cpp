// The level meter and the dB scale strip: the scale mapping, the meter's
// layout, peaks and tooltip texts, and the strip's label places.

#include "audiometerwidget.h"
#include "audioscale.h"

#include <testsupport.h>

#include <QApplication>
#include <QFontMetrics>
#include <QtTest>

#include <cmath>

// Drives an AudioMeterWidget and an AudioScale through their public calls and compares what they
// report with values worked out by hand or from the font. The two scale functions come first,
// because the gradient stops and the strip's label places are expected in terms of them. Most
// meter tests build a shown meter with makeMeter, feed levels through showAudio, and then read
// graphRect, barSize, peaks or levelTextAt. Those results depend on the calls before them: labels
// and levels decide the channel count, the channel count decides the bar size, and peaks carry
// over from one showAudio to the next. Each slot ending in _data supplies the rows for the slot of
// the same name.
class TestAudioMeter : public QObject
{
    Q_OBJECT

private:
    // A meter laid out at a known size, shown so that it paints.
    static AudioMeterWidget* makeMeter(QWidget* parent, Qt::Orientation orientation,
                                       const QVector<int>& dbLabels,
                                       const QStringList& channelLabels, const QSize& size)
    {
        // The meter becomes a child of the caller's window, and no test deletes it. The window
        // must therefore outlive every use of the returned pointer.
        auto meter = new AudioMeterWidget(parent);
        meter->setDbLabels(dbLabels);
        meter->setChannelLabels(channelLabels);
        meter->setOrientation(orientation);
        meter->resize(size);
        // The layout follows resize events, which a hidden widget receives
        // only when it is shown.
        parent->resize(size);
        // Showing the parent shows the meter too, because the child was created before this call.
        // Labels, orientation and size are set by then, so the first layout already sees them.
        parent->show();
        return meter;
    }

private slots:
    void scalePosition_data()
    {
        // The expected curve is a chain of straight pieces. Between -70 and -60 it rises 0.0025
        // per dB, so -65 gives 5 x 0.0025 = 0.0125. From -20 upwards it rises 0.025 per dB, so -12
        // gives 0.5 + 8 x 0.025 = 0.7.
        QTest::addColumn<double>("dB");
        QTest::addColumn<double>("position");
        // Levels under -70 stay at 0 instead of continuing the line into negative positions.
        QTest::newRow("below the scale") << -80.0 << 0.0;
        QTest::newRow("-70") << -70.0 << 0.0;
        QTest::newRow("-65") << -65.0 << 0.0125;
        QTest::newRow("-60") << -60.0 << 0.025;
        QTest::newRow("-50") << -50.0 << 0.075;
        QTest::newRow("-40") << -40.0 << 0.15;
        QTest::newRow("-30") << -30.0 << 0.3;
        QTest::newRow("-20") << -20.0 << 0.5;
        QTest::newRow("-12") << -12.0 << 0.7;
        QTest::newRow("-6") << -6.0 << 0.85;
        QTest::newRow("just below 0 is the line") << -0.01 << 0.99975;
        // On the straight line -0.0009 dB would give 0.9999775. That misses 1 by about 0.00002,
        // far more than the tolerance of 1e-9, so this row passes only if values this close to 0
        // are snapped to 1.
        QTest::newRow("within a thousandth of 0 is exactly 1") << -0.0009 << 1.0;
        QTest::newRow("0") << 0.0 << 1.0;
        // Positions go on past 1 above 0 dB at the same slope. A meter with a positive maximum
        // needs this, since its full length is the position of that maximum.
        QTest::newRow("+3") << 3.0 << 1.075;
        QTest::newRow("+6") << 6.0 << 1.15;
    }
    void scalePosition()
    {
        QFETCH(double, dB);
        QFETCH(double, position);
        // The tolerance is absolute because several expected positions are 0, where a relative
        // comparison would accept nothing but an exact match. The message prints 12 digits so that
        // a small deviation can be seen.
        QVERIFY2(std::fabs(IEC_ScalePosition(dB) - position) < 1e-9,
                 qPrintable(QString::number(IEC_ScalePosition(dB), 'g', 12)));
    }

    void scaleMax_data()
    {
        QTest::addColumn<double>("dB");
        QTest::addColumn<double>("maxDb");
        QTest::addColumn<double>("position");
        // The expected value is the level's position divided by the maximum's position. With a +3
        // dB maximum, 0 dB lies at 1 / 1.075, about 0.93 of the meter's length.
        QTest::newRow("0 dB on a +3 dB meter") << 0.0 << 3.0 << 1.0 / 1.075;
        QTest::newRow("the maximum itself") << 3.0 << 3.0 << 1.0;
        QTest::newRow("0 dB on a 0 dB meter") << 0.0 << 0.0 << 1.0;
        QTest::newRow("-20 on a -20 meter") << -20.0 << -20.0 << 1.0;
        QTest::newRow("silence") << -100.0 << 3.0 << 0.0;
        // A full scale with no extent would place every value at infinity.
        QTest::newRow("maximum at -70") << -10.0 << -70.0 << 0.0;
        // A maximum of -80 also has position 0, so the division must be avoided here just as at
        // -70, and the answer is 0 even for a loud level.
        QTest::newRow("maximum below -70") << 0.0 << -80.0 << 0.0;
    }
    void scaleMax()
    {
        QFETCH(double, dB);
        QFETCH(double, maxDb);
        QFETCH(double, position);
        const double result = IEC_ScaleMax(dB, maxDb);
        QVERIFY(std::isfinite(result));
        QVERIFY2(std::fabs(result - position) < 1e-9, qPrintable(QString::number(result)));
    }

    void dbLabelsSortAndSetTheMaximum()
    {
        QWidget window;
        AudioMeterWidget meter(&window);
        // Before any labels are set the maximum is 0 dB, so a meter without labels still has a
        // usable scale.
        QCOMPARE(meter.maximum(), 0.0);
        QCOMPARE(meter.orientation(), Qt::Vertical);
        // The list is out of order on purpose: the getter must return it ascending, and the
        // maximum must be the highest value, 3, not the last one given.
        meter.setDbLabels({0, -50, 3, -10});
        QCOMPARE(meter.dbLabels(), QVector<int>({-50, -10, 0, 3}));
        QCOMPARE(meter.maximum(), 3.0);
        // An empty list keeps the maximum.
        meter.setDbLabels({});
        QCOMPARE(meter.maximum(), 3.0);
    }

    void gradientStops_data()
    {
        // Stops are expected at the bottom and at -12, -6 and 0 dB, each divided by the position
        // of the maximum. For a maximum of -10 dB that position is 0.75: -12 dB lands at 0.7 /
        // 0.75 = 0.93 and stays, while -6 dB would land at 0.85 / 0.75 = 1.13 and is dropped.
        QTest::addColumn<QVector<int>>("labels");
        QTest::addColumn<QVector<double>>("positions");
        QTest::addColumn<bool>("darkRedTop");
        // Only a maximum above 0 dB leaves room for a fifth stop. The 0 dB stop then sits at 0.93
        // and dark red takes the end of the scale.
        QTest::newRow("peak meter, +3 dB")
            << QVector<int>({-50, -40, -35, -30, -25, -20, -15, -10, -5, 0, 3})
            << QVector<double>({0.0, 0.7 / 1.075, 0.85 / 1.075, 1.0 / 1.075, 1.0}) << true;
        QTest::newRow("spectrum, 0 dB")
            << QVector<int>({-50, -40, -35, -30, -25, -20, -15, -10, -5, 0})
            << QVector<double>({0.0, 0.7, 0.85, 1.0}) << false;
        // Stops beyond the scale are left out rather than handed over.
        QTest::newRow("maximum -10 dB") << QVector<int>({-50, -10})
                                        << QVector<double>({0.0, 0.7 / 0.75}) << false;
        // The maximum has position 0 here, so no other stop can be placed and the one at the
        // bottom remains.
        QTest::newRow("maximum below -70 dB") << QVector<int>({-90, -80})
                                              << QVector<double>({0.0}) << false;
    }
    void gradientStops()
    {
        QFETCH(QVector<int>, labels);
        QFETCH(QVector<double>, positions);
        QFETCH(bool, darkRedTop);
        QWidget window;
        auto meter = makeMeter(&window, Qt::Vertical, labels, {}, QSize(60, 200));
        const QGradientStops stops = meter->gradientStops();
        // The counts are compared first because the loop indexes the expected positions by the
        // actual stops. A mismatch ends the test here instead of reading past the shorter list.
        QCOMPARE(stops.size(), positions.size());
        // qFuzzyCompare works relative to its operands and is of no use near 0, where the first
        // stop lies. Adding 1 to both sides turns it into a check with a steady tolerance.
        for (int i = 0; i < stops.size(); ++i)
            QVERIFY2(qFuzzyCompare(1.0 + stops.at(i).first, 1.0 + positions.at(i)),
                     qPrintable(QString::number(stops.at(i).first)));
        QCOMPARE(stops.last().second == QColor(Qt::darkRed), darkRedTop);
    }

    void layout_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("withDbLabels");
        QTest::addColumn<bool>("withChannelLabels");
        QTest::addColumn<int>("levels");
        QTest::addColumn<int>("expectedChannels");
        // With neither labels nor levels the layout still assumes two channels, so there is no
        // division by a channel count of zero.
        QTest::newRow("vertical, nothing known: two channels") << int(Qt::Vertical) << false << false << 0 << 2;
        QTest::newRow("horizontal, nothing known: two channels") << int(Qt::Horizontal) << false << false << 0 << 2;
        QTest::newRow("vertical, labels count") << int(Qt::Vertical) << true << true << 0 << 3;
        // Five levels against three labels: the levels decide the channel count, and the labels
        // count only while no levels have arrived.
        QTest::newRow("horizontal, levels count") << int(Qt::Horizontal) << true << true << 5 << 5;
        QTest::newRow("horizontal, dB labels only") << int(Qt::Horizontal) << true << false << 2 << 2;
    }
    void layout()
    {
        QFETCH(int, orientation);
        QFETCH(bool, withDbLabels);
        QFETCH(bool, withChannelLabels);
        QFETCH(int, levels);
        QFETCH(int, expectedChannels);
        QWidget window;
        const QVector<int> dbLabels = withDbLabels ? QVector<int>({-40, -20, 0}) : QVector<int>();
        const QStringList channelLabels = withChannelLabels ? QStringList({"L", "R", "C"}) : QStringList();
        auto meter = makeMeter(&window, Qt::Orientation(orientation), dbLabels, channelLabels,
                               QSize(300, 200));
        // Rows with no levels skip this call, so their layout comes from the setters and the
        // resize alone.
        if (levels)
            meter->showAudio(QVector<double>(levels, -20.0));
        // The expected sizes are built from the meter's own font, so the test holds whatever font
        // the platform picks.
        const QFontMetrics metrics(meter->font());
        const int h = metrics.height();
        const QRectF graph = meter->graphRect();
        if (orientation == Qt::Horizontal) {
            // Row heights are whole pixels. With a font 15 pixels high and dB labels shown, five
            // channels get (200 - 17) / 5 = 36 pixels each, so the graph is 180 high and 3 pixels
            // are left over.
            const int rowHeight = (200 - (withDbLabels ? h + 2 : 0)) / expectedChannels;
            QCOMPARE(meter->barSize().height(), qreal(rowHeight));
            QCOMPARE(graph.height(), qreal(rowHeight * expectedChannels));
            QCOMPARE(graph.left() + graph.width(), 300.0);
            // Without dB labels nothing but the rounding may go unused, and the remainder of a
            // division by the channel count is smaller than that count.
            if (!withDbLabels)
                QVERIFY(200 - graph.height() < expectedChannels);
        } else {
            int labelWidth = 0;
            // The widest label sets the width of the strip on the left. The 2 pixel gap is added
            // only if there are labels, so an unlabelled graph starts at 0.
            for (int label : dbLabels)
                labelWidth = qMax(labelWidth, metrics.horizontalAdvance(QString::number(label)));
            if (withDbLabels)
                labelWidth += 2;
            // Columns are cut to whole pixels like rows. A 24 pixel label strip and three channels
            // give (300 - 24) / 3 = 92.
            const int columnWidth = (300 - labelWidth) / expectedChannels;
            QCOMPARE(graph.left(), qreal(labelWidth));
            QCOMPARE(meter->barSize().width(), qreal(columnWidth));
            QCOMPARE(graph.height(), qreal(200 - (withChannelLabels ? h + 2 : 0)));
        }
    }

    void peaksDecayAndReset()
    {
        QWidget window;
        auto meter = makeMeter(&window, Qt::Vertical, {-50, 0}, {}, QSize(100, 200));
        meter->showAudio({-10.0, -20.0});
        // The first levels are the peaks.
        QCOMPARE(meter->peaks(), QVector<double>({-10.0, -20.0}));
        // Channel 0 falls from -10 to -10.2 and stays there, as -30 is lower. Channel 1 falls to
        // -20.2, and the level of -19.9 replaces it.
        meter->showAudio({-30.0, -19.9});
        // Same length: each peak falls by 0.2 first, then a level at or above
        // it takes its place.
        QVERIFY(qFuzzyCompare(meter->peaks().at(0), -10.2));
        QVERIFY(qFuzzyCompare(meter->peaks().at(1), -19.9));
        // Channel 1 falls from -19.9 to -20.1 and meets a level of the same value, which is the
        // boundary case. Channel 0 just falls another 0.2 to -10.4.
        meter->showAudio({-30.0, -20.1});
        QVERIFY(qFuzzyCompare(meter->peaks().at(0), -10.4));
        QVERIFY(qFuzzyCompare(meter->peaks().at(1), -20.1));
        // A different length resets every peak to the new levels and lays the
        // meter out for them.
        const qreal twoColumns = meter->barSize().width();
        // A third channel must narrow the columns at once, without a resize event to trigger the
        // layout.
        meter->showAudio({-40.0, -41.0, -42.0});
        QCOMPARE(meter->peaks(), QVector<double>({-40.0, -41.0, -42.0}));
        QVERIFY(meter->barSize().width() < twoColumns);
    }

    void toolTipText_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("units");
        QTest::addColumn<double>("level");
        QTest::addColumn<bool>("labelled");
        QTest::addColumn<QString>("text");
        QTest::newRow("band with units") << int(Qt::Vertical) << "Hz" << -35.0 << true << "1kHz: -35.0dB";
        QTest::newRow("band without units") << int(Qt::Vertical) << "" << -35.0 << true << "1k: -35.0dB";
        QTest::newRow("one decimal") << int(Qt::Vertical) << "" << -12.34 << true << "1k: -12.3dB";
        // Silence is written as "-inf dB" with a space, unlike the numeric texts. The next row
        // shows that a level as low as -90 is still printed as a number.
        QTest::newRow("silence") << int(Qt::Vertical) << "" << -100.0 << true << "1k: -inf dB";
        QTest::newRow("-90 is still a level") << int(Qt::Vertical) << "" << -90.0 << true << "1k: -90.0dB";
        // The units belong to the channel label, so without a label neither the units nor the
        // colon appears.
        QTest::newRow("no label") << int(Qt::Vertical) << "Hz" << -6.0 << false << "-6.0dB";
        QTest::newRow("horizontal row") << int(Qt::Horizontal) << "Hz" << -35.0 << true << "1kHz: -35.0dB";
    }
    void toolTipText()
    {
        QFETCH(int, orientation);
        QFETCH(QString, units);
        QFETCH(double, level);
        QFETCH(bool, labelled);
        QFETCH(QString, text);
        QWidget window;
        auto meter = makeMeter(&window, Qt::Orientation(orientation), {-50, 0},
                               labelled ? QStringList({"500", "1k", "2k"}) : QStringList(),
                               QSize(300, 300));
        meter->setChannelLabelUnits(units);
        // Only channel 1 carries the tested level. Its neighbours are at -50 and have other
        // labels, so picking the wrong channel gives a different text.
        meter->showAudio({-50.0, level, -50.0});
        const QRectF graph = meter->graphRect();
        // The middle of channel 1: the second column, or the second row from
        // the bottom.
        QPointF middle;
        // Horizontal rows count upwards from the bottom edge, so the middle of channel 1 is one
        // and a half rows above it. Vertical columns count from the left.
        if (orientation == Qt::Horizontal)
            middle = QPointF(graph.center().x(),
                             graph.top() + graph.height() - 1.5 * meter->barSize().height());
        else
            middle = QPointF(graph.left() + 1.5 * meter->barSize().width(), graph.center().y());
        QCOMPARE(meter->levelTextAt(middle), text);
        QCOMPARE(meter->levelTextAt(QPointF(-5, -5)), QString());
    }

    void toolTipOfTooSmallMeterIsEmpty_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::newRow("horizontal") << int(Qt::Horizontal);
        QTest::newRow("vertical") << int(Qt::Vertical);
    }
    void toolTipOfTooSmallMeterIsEmpty()
    {
        QFETCH(int, orientation);
        QWidget window;
        // Thirty-one bands in a few pixels: rows or columns under a pixel.
        QStringList labels;
        for (int i = 0; i < 31; ++i)
            labels << QString::number(i);
        // In whole pixels 20 / 31 is 0, so the bars have no extent and a position cannot be turned
        // into a channel by dividing by the bar size. The answer must be an empty text.
        auto meter = makeMeter(&window, Qt::Orientation(orientation), {}, labels, QSize(20, 20));
        meter->showAudio(QVector<double>(31, -10.0));
        for (int x = 0; x < 20; ++x)
            QCOMPARE(meter->levelTextAt(QPointF(x, 0)), QString());
    }

    // Painting runs the label, bar and mark placement for every kind of
    // meter; the picture of a silent channel has no bar.
    void paintsSilenceAsNoBar()
    {
        QWidget window;
        window.resize(120, 220);
        auto meter = makeMeter(&window, Qt::Vertical, {-50, -20, 0, 3}, {"L", "R"}, QSize(120, 220));
        // A black background gives the silent column a known colour. The meter has to fill its own
        // background for that, hence setAutoFillBackground below.
        QPalette palette = meter->palette();
        palette.setColor(QPalette::Window, Qt::black);
        meter->setPalette(palette);
        meter->setAutoFillBackground(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // -100 dB lies at position 0 and must leave no bar, while 0 dB fills about 0.93 of the
        // height and serves as the contrast.
        meter->showAudio({-100.0, 0.0});
        const QImage picture = meter->grab().toImage();
        const QRectF graph = meter->graphRect();
        // Five pixels above the bottom of the graph is low enough that the loud channel's bar must
        // cover it. The x values are the middles of the two columns, away from their edges.
        const int y = int(graph.top() + graph.height() - 5);
        const int left = int(graph.left() + 0.5 * meter->barSize().width());
        const int right = int(graph.left() + 1.5 * meter->barSize().width());
        QCOMPARE(QColor(picture.pixel(left, y)), QColor(Qt::black));
        QVERIFY(QColor(picture.pixel(right, y)) != QColor(Qt::black));
    }

    // A meter squeezed below the width of its labels has a graph of
    // negative width; painting it must still end.
    void squeezedMeterPaints_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("size");
        QTest::newRow("vertical, narrower than the dB labels") << int(Qt::Vertical) << QSize(8, 40);
        QTest::newRow("horizontal, narrower than the band labels") << int(Qt::Horizontal) << QSize(8, 40);
        // At 3 pixels high the line for the channel labels alone is taller than the widget, so
        // here it is the graph's height that goes negative.
        QTest::newRow("vertical, flat") << int(Qt::Vertical) << QSize(200, 3);
        QTest::newRow("horizontal, flat") << int(Qt::Horizontal) << QSize(200, 3);
    }
    void squeezedMeterPaints()
    {
        QFETCH(int, orientation);
        QFETCH(QSize, size);
        QWidget window;
        auto meter = makeMeter(&window, Qt::Orientation(orientation), {-50, -20, 0},
                               {"100", "1k", "10k"}, size);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        meter->showAudio({-10.0, -20.0, -30.0});
        // The second, lower set of levels leaves the peaks well above the bars, for example -10.2
        // over -40, so the peak marks are placed separately in the squeezed graph too.
        meter->showAudio({-40.0, -50.0, -60.0});
        QCOMPARE(meter->grab().size(), size);
    }

    void audioScaleLabels_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("count");
        // The strip counts as upright only if it is taller than wide. It then leaves out one
        // label, the "5", which the check further down confirms.
        QTest::newRow("upright omits the top label") << QSize(30, 300) << 10;
        QTest::newRow("lying draws all") << QSize(420, 20) << 11;
        QTest::newRow("square counts as lying") << QSize(100, 100) << 11;
    }
    void audioScaleLabels()
    {
        QFETCH(QSize, size);
        QFETCH(int, count);
        QWidget window;
        AudioScale scale(&window);
        scale.resize(size);
        // The strip is never shown, so the places have to come from its current size and font and
        // not from an earlier paint.
        const auto labels = scale.labelPositions();
        QCOMPARE(labels.size(), count);
        QStringList texts;
        for (const auto& label : labels)
            texts << label.first;
        QCOMPARE(texts.contains("5"), count == 11);
        const QFontMetrics metrics(scale.font());
        for (const auto& label : labels) {
            const int dB = label.first.toInt();
            if (size.height() > size.width()) {
                // For a height of 300 the span is 262 - 2 = 260. 0 dB then sits at y = 299 - 260 =
                // 39 and -20 dB at 299 - 130 = 169. The texts are aligned to the right edge.
                const int span = int(0.875 * size.height()) - 2;
                QCOMPARE(label.second.y(), size.height() - 1 - int(IEC_ScalePosition(dB) * span));
                QCOMPARE(label.second.x(), size.width() - metrics.horizontalAdvance(label.first));
            } else {
                QCOMPARE(label.second.y(), size.height() - 2);
                // Lying strips are checked along x at 0 dB only: a width of 420 gives 420 x 40 /
                // 42 - 10 = 390, and a width of 100 gives 85 after truncation.
                if (dB == 0)
                    QCOMPARE(label.second.x(), int(size.width() * 40.0 / 42.0 - 10));
            }
        }
    }
};

ORVANTA_TEST_MAIN(TestAudioMeter)

#include "tst_audiometer.moc"
