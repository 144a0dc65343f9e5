// Pictures of the text, music and filter docks as they sit in the
// program's dark left dock container, with the program's palette and style
// sheet, over a few items with thumbnails
// drawn by the test and the program's own pictures (the filter thumbnails,
// the audio picture and the add button). The pictures show what a person
// sees: the thumbnails in their cells, and the add button over the item
// under the mouse. ORVANTA_PANEL_SCREENSHOTS=<folder> saves them.

#include "dockfixture.h"
#include "fakemaininterface.h"
#include "filterthumbnails.h"
#include "testsupport.h"

#include "audiodockwidget.h"
#include "baseitemdelegate.h"
#include "baselistview.h"
#include "filterdockwidget.h"
#include "tamselsettings.h"
#include "textdockwidget.h"

#include <QApplication>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace DockFixture;

namespace {

// The left dock container's content colour.
const QColor kContainer(26, 30, 34);
// A hovered cell's colour.
const QColor kHighlight(165, 65, 47);
// The add button's colour.
const QColor kAddButton(0x4a, 0xa3, 0xf0);

bool near(const QColor& a, const QColor& b, int tolerance = 40)
{
    return qAbs(a.red() - b.red()) < tolerance && qAbs(a.green() - b.green()) < tolerance
        && qAbs(a.blue() - b.blue()) < tolerance;
}

// A thumbnail as the template would show: the template's name over a
// gradient of its colour.
bool drawTemplateThumbnail(const QString& path, const QColor& colour, const QString& name)
{
    QImage image(120, 80, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, 80);
    gradient.setColorAt(0, colour.lighter(130));
    gradient.setColorAt(1, colour.darker(160));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(16);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect().adjusted(4, 30, -4, -4), Qt::AlignHCenter | Qt::AlignTop, name);
    painter.end();
    return QDir().mkpath(QFileInfo(path).absolutePath()) && image.save(path, "JPG", 92);
}

FilterInfo filter(const QString& name, const QString& category, const QString& thumbnail, int index)
{
    FilterInfo info;
    info.name = name;
    info.category = category;
    info.thumbnail = thumbnail;
    info.index = index;
    return info;
}

} // namespace

class TestDockPictures : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    FakeMainInterface m_fake;
    std::unique_ptr<QWidget> m_container;

    // Puts the dock into a container like the program's, shows it and
    // waits until its first list has laid out its items.
    BaseListView* show(BaseDockWidget* dock)
    {
        m_container.reset(new QWidget);
        m_container->setStyleSheet(QStringLiteral(".QWidget{background-color:rgb(26, 30, 34)}"));
        auto layout = new QVBoxLayout(m_container.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(dock);
        dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
        dock->setTitleBarWidget(new QWidget);
        dock->setMinimumSize(300, 272);
        m_container->resize(330, 560);
        m_container->show();
        if (!QTest::qWaitForWindowExposed(m_container.get()))
            return nullptr;
        BaseListView* view = listViews(dock).value(0);
        if (!view || !QTest::qWaitFor([view] {
                return view->visualRect(view->model()->index(0, 0)).isValid();
            }))
            return nullptr;
        return view;
    }

    // The picture of the container with the mouse over the view's first
    // item; checks that the item's icon (of the colour, when valid) and the
    // add button show.
    void check(BaseListView* view, const QString& fileName, const QColor& thumbnail)
    {
        const QRect rect = view->visualRect(view->model()->index(0, 0));
        QTest::mouseMove(view->viewport(), rect.center());
        QTRY_VERIFY(view->viewport()->underMouse());
        // Inside the add button's disc, clear of its cross.
        const QPoint add = view->viewport()->mapTo(
            m_container.get(), BaseItemDelegate::addButtonRect(rect).center() + QPoint(7, -7));
        QImage picture;
        QTRY_VERIFY(
            (picture = m_container->grab().toImage(), near(picture.pixelColor(add), kAddButton)));
        const QString folder = qEnvironmentVariable("ORVANTA_PANEL_SCREENSHOTS");
        if (!folder.isEmpty()) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(picture.save(QDir(folder).filePath(fileName)));
        }
        // The icon shows in the hovered cell: at a point in its left half,
        // clear of the add button and of the name below it, the picture is
        // neither the cell's highlight nor the container.
        const QPoint icon =
            view->viewport()->mapTo(m_container.get(), rect.topLeft() + QPoint(30, 30));
        const QColor shown = picture.pixelColor(icon);
        QVERIFY2(!near(shown, kHighlight, 12) && !near(shown, kContainer, 12),
                 qPrintable(shown.name()));
        if (thumbnail.isValid())
            QVERIFY2(near(shown, thumbnail, 60), qPrintable(shown.name()));
    }

private slots:
    void initTestCase()
    {
        initFilterThumbnails();
        QVERIFY(QFile::exists(QStringLiteral(":/icons/filters/Audio.png")));
        QVERIFY(!QPixmap(QStringLiteral(":/icons/light/32x32/filter_add.png")).isNull());
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(50, 50, 50));
        palette.setColor(QPalette::WindowText, QColor(220, 220, 220));
        palette.setColor(QPalette::Base, QColor(30, 30, 30));
        palette.setColor(QPalette::Text, QColor(220, 220, 220));
        palette.setColor(QPalette::Button, QColor(60, 60, 60));
        palette.setColor(QPalette::ButtonText, QColor(220, 220, 220));
        QApplication::setPalette(palette);
        // The program's own style sheet (combo boxes, scroll bars).
        QFile styleSheet(QStringLiteral(":/src/qss/mainstylesheet.qss"));
        QVERIFY(styleSheet.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromLatin1(styleSheet.readAll()));

        QVERIFY(m_root.isValid());
        BaseDockWidget::setResourcesPath(m_root.path());
        TamselSettings::singleton().setLanguage(QStringLiteral("en"));
        const QString text = m_root.filePath(QStringLiteral("template/text"));
        QVERIFY(writeTranslations(text + "/textclass_name_translation_info.json",
                                  {{"1_titles", "标题", "Titles"},
                                   {"2_lower", "下三分之一", "Lower Thirds"},
                                   {"3_captions", "字幕", "Captions"}}));
        QVERIFY(writeTranslations(text + "/textfile_name_translation_info.json",
                                  {{"headline", "大标题", "Headline"},
                                   {"neon", "霓虹", "Neon Glow"},
                                   {"cinema", "电影", "Cinema Title With A Long Name"},
                                   {"namebar", "名牌", "Name Bar"},
                                   {"tag", "标签", "Tag"},
                                   {"caption", "说明", "Caption"}}));
        const struct
        {
            const char* folder;
            const char* file;
            QColor colour;
        } templates[] = {
            {"1_titles", "headline", QColor(200, 60, 40)},
            {"1_titles", "neon", QColor(150, 40, 190)},
            {"1_titles", "cinema", QColor(30, 110, 170)},
            {"2_lower", "namebar", QColor(40, 150, 90)},
            {"2_lower", "tag", QColor(200, 150, 30)},
            {"3_captions", "caption", QColor(90, 90, 90)},
        };
        for (const auto& t : templates) {
            const QString name = QString::fromLatin1(t.file);
            QVERIFY(writeFile(text + "/template_en/" + t.folder + "/" + name + ".mlt"));
            QVERIFY(drawTemplateThumbnail(text + "/thumbnail_en/" + t.folder + "/" + name + ".jpg",
                                          t.colour, name));
        }

        const QString audio = m_root.filePath(QStringLiteral("template/audio"));
        QVERIFY(
            writeTranslations(audio + "/audioclass_name_translation_info.json",
                              {{"music", "音乐", "Music"}, {"sounds", "音效", "Sound Effects"}}));
        QVERIFY(writeTranslations(audio + "/audiofile_name_translation_info.json",
                                  {{"calm", "平静", "Calm Tone"},
                                   {"sweep", "扫频", "Rising Sweep"},
                                   {"pulse", "脉冲", "Pulse"},
                                   {"hit", "敲击", "Noise Hit"}}));
        for (const char* file :
             {"music/calm.wav", "music/sweep.wav", "music/pulse.wav", "sounds/hit.wav"})
            QVERIFY(writeFile(audio + "/resource/" + file));
    }

    void cleanupTestCase()
    {
        m_container.reset();
        BaseDockWidget::setResourcesPath(QString());
    }

    void textDock()
    {
        auto dock = new TextDockWidget(&m_fake);
        dock->setupUi();
        BaseListView* view = show(dock);
        QVERIFY(view);
        QCOMPARE(shape(dock),
                 (QStringList {"label:Titles", "view:3", "label:Lower Thirds", "view:2",
                               "label:Captions", "view:1", "spacer"}));
        // The first title is "cinema" (names ignore case), with its blue.
        check(view, QStringLiteral("textdock.png"), QColor(30, 110, 170));
    }

    void musicDock()
    {
        auto dock = new AudioDockWidget(&m_fake);
        dock->setupUi();
        BaseListView* view = show(dock);
        QVERIFY(view);
        check(view, QStringLiteral("musicdock.png"), QColor());
    }

    void videoFilterDock()
    {
        auto dock = new FilterDockWidget(FilterDockWidget::VideoFilter, &m_fake);
        QList<FilterInfo> list;
        int index = 0;
        for (const char* name : {"Blur", "Sharpen", "Reduce Noise"})
            list << filter(name, "Blur & Sharpen",
                           QStringLiteral(":///icons/filters/%1.jpg").arg(name), index++);
        for (const char* name : {"Brightness", "Contrast", "Saturation", "Sepia Tone"})
            list << filter(name, "Color", QStringLiteral(":///icons/filters/%1.jpg").arg(name),
                           index++);
        for (const char* name : {"Glow", "Vignette"})
            list << filter(name, "Light", QStringLiteral(":///icons/filters/%1.jpg").arg(name),
                           index++);
        dock->setFiltersInfo(list);
        dock->setupUi();
        BaseListView* view = show(dock);
        QVERIFY(view);
        check(view, QStringLiteral("videofilterdock.png"), QColor());
    }

    void audioFilterDock()
    {
        auto dock = new FilterDockWidget(FilterDockWidget::AudioFilter, &m_fake);
        QList<FilterInfo> list;
        int index = 0;
        for (const char* name : {"Gain", "Balance", "Fade In Audio", "Fade Out Audio", "Mute"})
            list << filter(name, QString(), QStringLiteral(":///icons/filters/Audio.png"), index++);
        dock->setFiltersInfo(list);
        dock->setupUi();
        BaseListView* view = show(dock);
        QVERIFY(view);
        QCOMPARE(shape(dock), (QStringList {"view:5", "spacer"}));
        check(view, QStringLiteral("audiofilterdock.png"), QColor());
    }
};

ORVANTA_TEST_MAIN(TestDockPictures)

#include "tst_dockpictures.moc"
