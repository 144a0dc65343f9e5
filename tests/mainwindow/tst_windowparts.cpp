/*
 * Checks three parts of the main window: the sizes that give the player a 16:9 area, the
 * properties panel chosen for an MLT producer, and the container dock that shows one of several
 * pages. The first two are table-driven: a _data slot fills rows, and the slot of the same name
 * runs once per row and compares the answer with the expected columns. Panel checks build their
 * MLT objects on one shared profile, which initTestCase creates before the other slots run.
 * Container checks build a fresh window each time and read its state back as strings of 0 and 1,
 * one digit per page or button.
 */
#include "containerdock.h"
#include "playerfit.h"
#include "producerpanelchoice.h"
#include "testsupport.h"

#include <Mlt.h>

#include <QBoxLayout>
#include <QDockWidget>
#include <QGridLayout>
#include <QMainWindow>
#include <QScrollArea>
#include <QToolButton>
#include <QtTest/QtTest>

#include <memory>

// Lets the two structs travel as table columns through QTest::addColumn and QFETCH. The macro has
// to stand outside any namespace, hence its place above the helpers.
Q_DECLARE_METATYPE(PlayerFit::Input)
Q_DECLARE_METATYPE(PlayerFit::Result)

namespace {

// Eight integers in a row, so the compiler cannot catch a swap: video width and height first, then
// each dock's current size followed by its minimum.
PlayerFit::Input area(int width, int height, int timeline, int timelineMin, int resource,
                      int resourceMin, int properties, int propertiesMin)
{
    PlayerFit::Input input;
    input.videoWidth = width;
    input.videoHeight = height;
    input.timelineHeight = timeline;
    input.timelineMinimumHeight = timelineMin;
    input.resourceWidth = resource;
    input.resourceMinimumWidth = resourceMin;
    input.propertiesWidth = properties;
    input.propertiesMinimumWidth = propertiesMin;
    return input;
}

// Takes timeline height, resource width and properties width, in that order. In the expected
// results -1 stands for a size that gets no new value.
PlayerFit::Result sizes(int timeline, int resource, int properties)
{
    PlayerFit::Result result;
    result.timelineHeight = timeline;
    result.resourceWidth = resource;
    result.propertiesWidth = properties;
    return result;
}

// How a producer of the table is made up: a generator whose properties are
// then set to what the row needs, so every row has a valid producer.
struct ProducerSpec
{
    // The default already names a service that make() can build, so a spec left untouched
    // describes a plain colour producer.
    QByteArray service = "color";
    QByteArray resource;
    QByteArray kind;
    bool imageName = false;
};

} // namespace

class TestWindowParts : public QObject
{
    Q_OBJECT

private:
    // Shared by all the MLT objects of the tests. It is empty until initTestCase has run, and
    // make() dereferences it without a check.
    std::unique_ptr<Mlt::Profile> m_profile;

    // Starts from a real colour producer and overwrites its properties afterwards. A row for
    // "decklink" or "frei0r.plasma" therefore works on a machine without that device or plugin,
    // because the service is never loaded, just named.
    std::unique_ptr<Mlt::Producer> make(const ProducerSpec& spec)
    {
        std::unique_ptr<Mlt::Producer> producer(new Mlt::Producer(*m_profile, "color", "red"));
        producer->set("mlt_service", spec.service.constData());
        // An empty field leaves the property as the constructor set it, so a row without a
        // resource still carries that of the red colour producer.
        if (!spec.resource.isEmpty())
            producer->set("resource", spec.resource.constData());
        if (!spec.kind.isEmpty())
            producer->set("orvanta:producer", spec.kind.constData());
        if (spec.imageName)
            producer->set("orvanta:imageName", "title.png");
        return producer;
    }

    // A container of the given kind with its docks, inside a shown window.
    struct Fixture
    {
        // Declared first and parent of the container, so the container is deleted together with
        // the window.
        QMainWindow window;
        ContainerDock* container = nullptr;
        // Kept in the order of addition, because shown() writes one digit per entry. A test that
        // adds a dock to the container itself must append it here too, or the digits no longer
        // line up with those of highlighted().
        QList<QDockWidget*> docks;

        Fixture(int position, int count)
        {
            container = new ContainerDock(position, &window);
            window.addDockWidget(Qt::LeftDockWidgetArea, container);
            for (int i = 0; i < count; ++i) {
                auto dock = new QDockWidget(QStringLiteral("page %1").arg(i));
                docks << dock;
                // Grey and white give the normal and the active icon different pictures without
                // needing image files.
                QPixmap normal(8, 8);
                normal.fill(Qt::gray);
                QPixmap active(8, 8);
                active.fill(Qt::white);
                container->addDock(dock, QStringLiteral("Page %1").arg(i),
                                   QStringLiteral("Tip %1").arg(i), QIcon(normal), QIcon(active));
            }
            // Comes after the docks are added. QWidget::isVisible() is false while an ancestor is
            // hidden, so without this call shown() would give zeros for all pages.
            window.show();
        }

        // Which page is shown and which button is highlighted, as "10" for
        // the first of two ("" when the container has no page).
        QString shown() const
        {
            QString result;
            for (QDockWidget* dock : docks)
                result += dock->isVisible() ? QLatin1Char('1') : QLatin1Char('0');
            return result;
        }
        // Reads the highlight from the button's style sheet, which must equal the container's
        // selected style exactly. The digits follow the container's own button list, not the docks
        // list.
        QString highlighted() const
        {
            QString result;
            for (const button_info& info : container->buttons())
                result += info.button->styleSheet()
                                  == QLatin1String(ContainerDock::buttonSytleSheetSelected)
                              ? QLatin1Char('1')
                              : QLatin1Char('0');
            return result;
        }
    };

private slots:
    void initTestCase()
    {
        // The factory has to be initialised before any other MLT object is made. If this check
        // fails, Qt Test skips the remaining test functions, so none of them meets the empty
        // profile.
        QVERIFY(Mlt::Factory::init());
        m_profile.reset(new Mlt::Profile("atsc_720p_25"));
    }

    void playerFit_data()
    {
        QTest::addColumn<PlayerFit::Input>("input");
        QTest::addColumn<PlayerFit::Result>("expected");
        // video width, height; timeline height, minimum; resource width,
        // minimum; properties width, minimum
        QTest::newRow("16:9 exactly") << area(1280, 720, 300, 100, 500, 360, 500, 410)
                                      << sizes(-1, -1, -1);
        // At 1280 wide, 16:9 needs a height of 720; 705 is 15 short and is still left alone.
        QTest::newRow("close enough") << area(1280, 705, 300, 100, 500, 360, 500, 410)
                                      << sizes(-1, -1, -1);
        // Here 20 pixels of height are missing, which is past the tolerance, so the timeline gives
        // exactly those: 300 - 20 = 280.
        QTest::newRow("just too wide") << area(1280, 700, 300, 100, 500, 360, 500, 410)
                                       << sizes(280, -1, -1);
        QTest::newRow("too wide: timeline shrinks")
            << area(1280, 680, 300, 100, 500, 360, 500, 410) << sizes(260, -1, -1);
        // The timeline has nothing left to give, so width is taken from the video instead. A
        // height of 680 needs 680 * 16 / 9 = 1208 whole pixels, and the surplus 1280 - 1208 = 72
        // goes to the properties: 500 + 72 = 572.
        QTest::newRow("too wide: timeline at its minimum, properties grow")
            << area(1280, 680, 100, 100, 500, 360, 500, 410) << sizes(-1, -1, 572);
        // A height of 720 needs a width of 1280, so 280 are missing. The resource dock is asked
        // first and can give them all: 700 - 280 = 420, still above its minimum of 360.
        QTest::newRow("too narrow: resource gives all")
            << area(1000, 720, 300, 100, 700, 360, 500, 410) << sizes(-1, 420, -1);
        // The boundary of the row above: 640 - 280 = 360 lands on the minimum itself, which is
        // allowed, so the properties stay untouched.
        QTest::newRow("too narrow: resource gives exactly its slack")
            << area(1000, 720, 300, 100, 640, 360, 500, 410) << sizes(-1, 360, -1);
        // The resource dock gives 140 down to its minimum of 360, and the properties give the
        // other 140: 600 - 140 = 460, above their 410.
        QTest::newRow("too narrow: both containers give")
            << area(1000, 720, 300, 100, 500, 360, 600, 410) << sizes(-1, 360, 460);
        // The slack is 40 + 90 = 130, less than the 280 needed, so neither dock moves, not even
        // part of the way. The height shrinks instead: 1000 * 9 / 16 = 562 whole pixels, and the
        // timeline takes 720 - 562 = 158, giving 458.
        QTest::newRow("too narrow: containers cannot, timeline grows")
            << area(1000, 720, 300, 100, 400, 360, 500, 410) << sizes(458, -1, -1);
        // Before a layout exists there is no ratio to work with, so nothing may be resized. The
        // next row covers a width that is known while the height is still zero.
        QTest::newRow("no area yet") << area(0, 0, 300, 100, 500, 360, 500, 410)
                                     << sizes(-1, -1, -1);
        QTest::newRow("no height") << area(640, 0, 300, 100, 500, 360, 500, 410)
                                   << sizes(-1, -1, -1);
    }

    void playerFit()
    {
        QFETCH(PlayerFit::Input, input);
        QFETCH(PlayerFit::Result, expected);
        const PlayerFit::Result result = PlayerFit::compute(input);
        // Compared field by field, so a failure names the dimension that is off. QCOMPARE leaves
        // the function at the first mismatch.
        QCOMPARE(result.timelineHeight, expected.timelineHeight);
        QCOMPARE(result.resourceWidth, expected.resourceWidth);
        QCOMPARE(result.propertiesWidth, expected.propertiesWidth);
    }

    void panelChoice_data()
    {
        // The byte array columns need an explicit QByteArray in each row, since Qt Test stores a
        // bare string literal as a QString. The panel column relies on that conversion.
        QTest::addColumn<QByteArray>("service");
        QTest::addColumn<QByteArray>("resource");
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<bool>("imageName");
        QTest::addColumn<QString>("panel");

        const QByteArray none;
        QTest::newRow("v4l") << QByteArray("avformat") << QByteArray("video4linux2:/dev/video0")
                             << none << false << "Video4LinuxWidget";
        QTest::newRow("pulse") << QByteArray("avformat") << QByteArray("pulse:default") << none
                               << false << "PulseAudioWidget";
        QTest::newRow("jack") << QByteArray("avformat") << QByteArray("jack:orvanta") << none
                              << false << "JackProducerWidget";
        QTest::newRow("alsa") << QByteArray("avformat") << QByteArray("alsa:default") << none
                              << false << "AlsaWidget";
        QTest::newRow("dshow") << QByteArray("avformat") << QByteArray("dshow:video=cam") << none
                               << false << "DirectShowVideoWidget";
        // The device prefix of the resource must be looked at before the service: "avformat" alone
        // would lead to the media panel, as it does for a plain file path.
        QTest::newRow("avfoundation before the media service")
            << QByteArray("avformat") << QByteArray("avfoundation:0") << none << false
            << "AvfoundationProducerWidget";
        QTest::newRow("x11grab") << QByteArray("avformat") << QByteArray("x11grab::0.0") << none
                                 << false << "X11grabWidget";
        QTest::newRow("gdigrab") << QByteArray("avformat") << QByteArray("gdigrab:desktop")
                                 << none << false << "GDIgrabWidget";
        // The service "count" has no panel of its own, so an empty result shows that the
        // upper-case prefix was not recognised.
        QTest::newRow("prefix is case-sensitive")
            << QByteArray("count") << QByteArray("X11GRAB::0.0") << none << false << "";
        QTest::newRow("media") << QByteArray("avformat") << QByteArray("/m/clip.mp4") << none
                               << false << "AvformatProducerSimpleWidget";
        QTest::newRow("media, no validation") << QByteArray("avformat-novalidate")
                                              << QByteArray("/m/clip.mp4") << none << false
                                              << "AvformatProducerSimpleWidget";
        // The service is "timewarp", so the panel comes from the kind property that names the
        // underlying service. The next row drops that property and gets no panel.
        QTest::newRow("media at another speed")
            << QByteArray("timewarp") << QByteArray("2:/m/clip.mp4") << QByteArray("avformat")
            << false << "AvformatProducerSimpleWidget";
        QTest::newRow("timewarp alone") << QByteArray("timewarp") << QByteArray("2:/m/clip.mp4")
                                        << none << false << "";
        QTest::newRow("qimage") << QByteArray("qimage") << QByteArray("/m/a.png") << none << false
                                << "ImageProducerWidget";
        QTest::newRow("pixbuf") << QByteArray("pixbuf") << QByteArray("/m/a.png") << none << false
                                << "ImageProducerWidget";
        QTest::newRow("animated GIF") << QByteArray("gifdec") << QByteArray("/m/a.gif") << none
                                      << false << "GifProducerWidget";
        // Same service and resource as the "qimage" row; the image name property alone takes the
        // panel away.
        QTest::newRow("image of a template") << QByteArray("qimage") << QByteArray("/m/a.png")
                                             << none << true << "";
        QTest::newRow("decklink") << QByteArray("decklink") << QByteArray("0") << none << false
                                  << "DecklinkProducerWidget";
        // The service would match the colour panel, so this row fixes that the resource prefix
        // wins over it.
        QTest::newRow("decklink in the resource")
            << QByteArray("color") << QByteArray("decklink:1") << none << false
            << "DecklinkProducerWidget";
        QTest::newRow("color") << QByteArray("color") << QByteArray("red") << none << false
                               << "ColorProducerWidget";
        QTest::newRow("noise") << QByteArray("noise") << none << none << false << "NoiseWidget";
        QTest::newRow("ising") << QByteArray("frei0r.ising0r") << none << none << false
                               << "IsingWidget";
        QTest::newRow("lissajous") << QByteArray("frei0r.lissajous0r") << none << none << false
                                   << "LissajousWidget";
        QTest::newRow("plasma") << QByteArray("frei0r.plasma") << none << none << false
                                << "PlasmaWidget";
        QTest::newRow("colour bars") << QByteArray("frei0r.test_pat_B") << none << none << false
                                     << "ColorBarsWidget";
        QTest::newRow("web page") << QByteArray("webvfx") << QByteArray("plain:/m/a.html")
                                  << none << false << "WebvfxProducer";
        QTest::newRow("tone") << QByteArray("tone") << none << none << false
                              << "ToneProducerWidget";
        QTest::newRow("unknown service") << QByteArray("count") << none << none << false << "";
    }

    void panelChoice()
    {
        QFETCH(QByteArray, service);
        QFETCH(QByteArray, resource);
        QFETCH(QByteArray, kind);
        QFETCH(bool, imageName);
        QFETCH(QString, panel);
        ProducerSpec spec;
        spec.service = service;
        spec.resource = resource;
        spec.kind = kind;
        spec.imageName = imageName;
        // The owner stays in scope to the end of the function, as choose() is handed just the raw
        // pointer.
        auto producer = make(spec);
        QVERIFY(producer->is_valid());
        const ProducerPanelChoice::Panel choice = ProducerPanelChoice::choose(producer.get());
        QCOMPARE(ProducerPanelChoice::className(choice), panel);
        // For the rows of this table, having a class name and being a producer form go together.
        // That is no general rule: the timeline items below have panels that are not producer
        // forms.
        QCOMPARE(ProducerPanelChoice::isProducerForm(choice), !panel.isEmpty());
    }

    // The timeline's own items: a transition entry, a track, the timeline.
    void panelChoiceOfTimelineItems()
    {
        QCOMPARE(ProducerPanelChoice::choose(nullptr), ProducerPanelChoice::None);
        // A default-constructed producer wraps nothing and is invalid, which is a different case
        // from the null pointer above; both must give None.
        Mlt::Producer invalid;
        QCOMPARE(ProducerPanelChoice::choose(&invalid), ProducerPanelChoice::None);

        Mlt::Playlist track(*m_profile);
        Mlt::Producer colour(*m_profile, "color", "blue");
        // Frames 0 to 9 inclusive, so the track holds a ten-frame clip.
        track.append(colour, 0, 9);
        QCOMPARE(ProducerPanelChoice::choose(&track), ProducerPanelChoice::Track);
        QCOMPARE(ProducerPanelChoice::className(ProducerPanelChoice::Track),
                 QString("TrackPropertiesWidget"));

        Mlt::Tractor timeline(*m_profile);
        timeline.set_track(track, 0);
        QCOMPARE(ProducerPanelChoice::choose(&timeline), ProducerPanelChoice::Timeline);

        // A transition is a tractor marked as one, placed by a cut.
        Mlt::Tractor mix(*m_profile);
        mix.set_track(colour, 0);
        // This property is what separates the tractor from the timeline above, which is of the
        // same MLT class.
        mix.set("orvanta:transition", "lumaMix");
        // cut() returns a new object that the caller owns. The mark sits on the tractor and not on
        // the cut, so choose() has to recognise the transition through the cut's parent.
        std::unique_ptr<Mlt::Producer> entry(mix.cut(0, 4));
        QCOMPARE(ProducerPanelChoice::choose(entry.get()), ProducerPanelChoice::Transition);
        QCOMPARE(ProducerPanelChoice::className(ProducerPanelChoice::Transition),
                 QString("LumaMixTransition"));
        QVERIFY(!ProducerPanelChoice::isProducerForm(ProducerPanelChoice::Transition));
        QVERIFY(!ProducerPanelChoice::isProducerForm(ProducerPanelChoice::Timeline));
    }

    void containerLayout_data()
    {
        QTest::addColumn<int>("position");
        // Both cells use QPoint as a (row, column) pair, so x() is the row. For "below", the strip
        // at (1, 0) is therefore in the row under the page at (0, 0).
        QTest::addColumn<QPoint>("stripCell");
        QTest::addColumn<QPoint>("pageCell");
        QTest::addColumn<QSize>("buttonSize");
        // Stored as int, so that the Qt enum needs no metatype registration to serve as a column.
        QTest::addColumn<int>("buttonStyle");
        QTest::addColumn<int>("fontPixels");
        QTest::newRow("left") << 0 << QPoint(0, 0) << QPoint(0, 1) << QSize(70, 60)
                              << int(Qt::ToolButtonIconOnly) << 11;
        QTest::newRow("below") << 1 << QPoint(1, 0) << QPoint(0, 0) << QSize(90, 35)
                               << int(Qt::ToolButtonTextBesideIcon) << 11;
        QTest::newRow("above") << 3 << QPoint(0, 1) << QPoint(1, 1) << QSize(110, 45)
                               << int(Qt::ToolButtonIconOnly) << 14;
    }

    // Where strip, pages and buttons go for each kind of container.
    void containerLayout()
    {
        QFETCH(int, position);
        QFETCH(QPoint, stripCell);
        QFETCH(QPoint, pageCell);
        QFETCH(QSize, buttonSize);
        QFETCH(int, buttonStyle);
        QFETCH(int, fontPixels);
        Fixture fixture(position, 3);
        ContainerDock* container = fixture.container;
        QCOMPARE(container->features(), QDockWidget::NoDockWidgetFeatures);
        // A title bar widget of its own replaces the one Qt would draw.
        QVERIFY(container->titleBarWidget());

        auto grid = qobject_cast<QGridLayout*>(container->widget()->layout());
        QVERIFY(grid);
        QCOMPARE(grid->itemAtPosition(stripCell.x(), stripCell.y())->widget(),
                 container->tabStripArea());
        QCOMPARE(container->tabStripArea()->widget(), container->tabStrip());
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        // The pages sit directly in the container's grid. The last one added is looked up, so the
        // cell is checked for a page beyond the first.
        grid->getItemPosition(grid->indexOf(fixture.docks.last()), &row, &column, &rowSpan,
                              &columnSpan);
        QCOMPARE(QPoint(row, column), pageCell);

        // Buttons in the order of addition, the stretch last.
        auto strip = qobject_cast<QBoxLayout*>(container->tabStrip()->layout());
        QVERIFY(strip);
        // Three buttons plus the stretch, which has to stay behind the buttons however many are
        // added.
        QCOMPARE(strip->count(), 4);
        QVERIFY(strip->itemAt(3)->spacerItem());
        for (int i = 0; i < 3; ++i) {
            auto button = qobject_cast<QToolButton*>(strip->itemAt(i)->widget());
            QCOMPARE(button, container->buttons().at(i).button);
            QCOMPARE(button->text(), QString("Page %1").arg(i));
            QCOMPARE(button->toolTip(), QString("Tip %1").arg(i));
            QCOMPARE(button->size(), buttonSize);
            QCOMPARE(int(button->toolButtonStyle()), buttonStyle);
            QCOMPARE(button->font().pixelSize(), fontPixels);
        }
        QCOMPARE(container->dockPosition(), container->geometry());
    }

    void containerBehaviour()
    {
        Fixture fixture(0, 1);
        ContainerDock* container = fixture.container;
        // One page: shown, its button highlighted with the active look.
        QCOMPARE(fixture.shown(), QString("1"));
        QCOMPARE(fixture.highlighted(), QString("1"));

        // A second page comes hidden, with a normal button.
        auto second = new QDockWidget("second");
        // Added after the window is shown, unlike the pages of the fixture, so this also checks
        // that a late page does not take over from the visible one.
        container->addDock(second, "Second", "Second page", QIcon(), QIcon());
        fixture.docks << second;
        auto third = new QDockWidget("third");
        container->addDock(third, "Third", "Third page", QIcon(), QIcon());
        fixture.docks << third;
        QCOMPARE(fixture.shown(), QString("100"));
        QCOMPARE(fixture.highlighted(), QString("100"));

        // Clicking the shown page's button keeps it.
        container->buttons().at(0).button->click();
        QCOMPARE(fixture.shown(), QString("100"));
        QCOMPARE(fixture.highlighted(), QString("100"));

        // A click shows that page alone and moves the highlight.
        container->buttons().at(2).button->click();
        QCOMPARE(fixture.shown(), QString("001"));
        QCOMPARE(fixture.highlighted(), QString("001"));

        // showDock: the shown page changes nothing, another moves the page
        // and the highlight, a dock not hosted here changes nothing.
        container->showDock(third);
        QCOMPARE(fixture.shown(), QString("001"));
        container->showDock(second);
        QCOMPARE(fixture.shown(), QString("010"));
        QCOMPARE(fixture.highlighted(), QString("010"));
        // Never added to the container. It must leave page and highlight at "010", and so must the
        // null pointer that follows.
        QDockWidget stranger("stranger");
        container->showDock(&stranger);
        container->showDock(nullptr);
        QCOMPARE(fixture.shown(), QString("010"));
        QCOMPARE(fixture.highlighted(), QString("010"));

        // Without a shown page the second half of a click highlights nothing.
        container->onTabButtonClicked();
        QCOMPARE(fixture.shown(), QString("000"));
        container->onTabButtonClicked2();
        QCOMPARE(fixture.highlighted(), QString("000"));
    }
};

ORVANTA_TEST_MAIN(TestWindowParts)

#include "tst_windowparts.moc"
