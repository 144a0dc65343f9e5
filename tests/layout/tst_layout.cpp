// The main window as a person sees it on a small screen and at the size it
// opens with, in English and in Chinese: every dock and every panel of the
// properties container (each filter panel of the catalogue, each source
// form, the transition, track and timeline panels) shows its texts whole
// and lets every control be reached.
//
// The test runs from a folder beside the application tree's own, so the
// window finds the program's QML documents, filter catalogue, resource
// library and translations as the program does. Setting
// ORVANTA_PANEL_SCREENSHOTS to a folder saves a picture of the window for
// each row there (scripts/screenshots).

#include "layoutcheck.h"
#include "layoutfindings.h"
#include "scripteddialogservice.h"
#include "testsupport.h"
#include "timelinefixture.h"
#include "windowfixture.h"

#include "containerdock.h"
#include "filtercontroller.h"
#include "filtersdock.h"
#include "mainwindow.h"
#include "multitrackmodel.h"
#include "tamselsettings.h"
#include "timelinedock.h"

#include <glwidget.h>
#include <mltcontroller.h>
#include <qmlmetadata.h>

#include <Mlt.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QLibraryInfo>
#include <QQuickItem>
#include <QQuickWidget>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// The smallest screen the window is made for, and what its minimum may
// take of it so that a task bar fits beside it.
const QSize kSmallScreen(1280, 720);
const QSize kLargestMinimum(1200, 650);

// The language of this run: one window per process, since the program
// builds its window once. CTest runs the test once per language.
QString language()
{
    const QString chosen = qEnvironmentVariable("ORVANTA_LAYOUT_LANGUAGE");
    return chosen.isEmpty() ? QStringLiteral("en") : chosen;
}

QString sizeName(const QSize& size)
{
    return size.isValid() ? QStringLiteral("%1x%2").arg(size.width()).arg(size.height())
                          : QStringLiteral("default");
}

// The producers of the source forms, each as the form's kind makes it;
// a capture whose device is absent is the colour producer the forms put in
// its place, named after the capture.
struct SourceForm
{
    const char* panel;
    const char* service;
    const char* capture;
};

const SourceForm kSourceForms[] = {
    {"ColorProducerWidget", "color:#ff336699", nullptr},
    {"NoiseWidget", "noise:", nullptr},
    {"IsingWidget", "frei0r.ising0r", nullptr},
    {"LissajousWidget", "frei0r.lissajous0r", nullptr},
    {"PlasmaWidget", "frei0r.plasma", nullptr},
    {"ColorBarsWidget", "frei0r.test_pat_B", nullptr},
    {"ToneProducerWidget", "tone:", nullptr},
    {"AlsaWidget", "color:black", "alsa:default"},
    {"PulseAudioWidget", "color:black", "pulse:default"},
    {"JackProducerWidget", "color:black", "jack:system"},
    {"Video4LinuxWidget", "color:black", "video4linux2:/dev/video0"},
    {"X11grabWidget", "color:black", "x11grab::0.0+0,0"},
    {"DirectShowVideoWidget", "color:black", "dshow:video=Camera"},
    {"AvfoundationProducerWidget", "color:black", "avfoundation:0"},
    {"GDIgrabWidget", "color:black", "gdigrab:desktop"},
};

} // namespace

class TestLayout : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_clip;
    QString m_picture;
    ScriptedDialogService* m_dialogs = nullptr;
    MainWindow* m_window = nullptr;
    QString m_language;
    QSize m_defaultSize;
    std::unique_ptr<QTranslator> m_qtTranslator;
    std::unique_ptr<QTranslator> m_qtBaseTranslator;
    std::unique_ptr<QTranslator> m_appTranslator;
    std::unique_ptr<Mlt::Producer> m_producer;
    int m_videoRow = -1;
    // The filter attached for the panel rows.
    QmlMetadata* m_attached = nullptr;

    TimelineDock& dock() { return *m_window->timelineDock(); }
    MultitrackModel& model() { return dock().model(); }
    Mlt::Profile& profile() { return Mlt::Controller::singleton()->profile(); }

    // The translators the program installs at start for the language.
    void installTranslators(const QString& language)
    {
        TamselSettings::singleton().setLanguage(language);
        if (language == QLatin1String("en"))
            return;
        const QString folder = QCoreApplication::applicationDirPath() + "/../Resources/translations";
        const QString qtFolder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
        auto load = [&](std::unique_ptr<QTranslator>* translator, const QString& name,
                        const QStringList& folders) {
            translator->reset(new QTranslator);
            for (const QString& place : folders) {
                if ((*translator)->load(name, place)) {
                    QCoreApplication::installTranslator(translator->get());
                    return true;
                }
            }
            translator->reset();
            return false;
        };
        load(&m_qtTranslator, "qt_" + language, {qtFolder, folder});
        load(&m_qtBaseTranslator, "qtbase_" + language, {qtFolder, folder});
        QVERIFY2(load(&m_appTranslator, "ov_" + language, {folder}),
                 qPrintable("no translation ov_" + language + " in " + folder));
    }

    // The window as start-up leaves it, in the language: the translators
    // go in before it is built, as at the program's start.
    void startWindow(const QString& language)
    {
        installTranslators(language);
        m_window = &MainWindow::singleton();
        m_window->setAutosaveInterval(3600 * 1000);
        dock().setQmlSource(QUrl::fromLocalFile(QCoreApplication::applicationDirPath()
                                                + "/../Resources/share/orvanta/qml/timeline/timeline.qml"));
        dock().load(true);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_defaultSize = m_window->size();
        m_window->createMultitrackModelIfNeeded();
        m_window->open(MainWindow::untitledFileName());
        QTRY_VERIFY(dock().rootObject());
        QTRY_VERIFY_WITH_TIMEOUT(m_window->filterController()->isLoaded(), 30000);
        m_language = language;

        // A clip and a transition into a second clip on the main video
        // track, for the filter and transition panels.
        m_videoRow = -1;
        for (int row = 0; row < model().trackList().size(); ++row) {
            const Track& track = model().trackList().at(row);
            if (track.type == TrackTypeVideo && track.number == 0)
                m_videoRow = row;
        }
        QVERIFY(m_videoRow >= 0);
        QVERIFY(TimelineFixture::setEntries(model(), m_videoRow, QStringLiteral("A:0-99 ~10 B:0-99")));
    }

    void stopWindow()
    {
        m_producer.reset();
        delete m_window;
        m_window = nullptr;
        m_language.clear();
    }

    // Gives the window the size, as a person would drag it to; the docks
    // settle around the player as the window's resize makes them.
    void resizeWindow(const QSize& wanted)
    {
        // A size below the window's minimum is never reached; the window
        // row says so.
        const QSize size = (wanted.isValid() ? wanted : m_defaultSize)
                               .expandedTo(m_window->minimumSizeHint());
        if (m_window->size() != size) {
            m_window->resize(size);
            QTRY_COMPARE(m_window->size(), size);
        }
        settle();
    }

    // Lets the window lay itself out: a resize or a new panel sets off
    // layout requests that set off others, so the events run until the
    // docks and the player keep their places.
    void settle()
    {
        auto places = [this] {
            QList<QRect> rects;
            for (QWidget* widget : {static_cast<QWidget*>(container(true)),
                                    static_cast<QWidget*>(container(false)),
                                    m_window->centralWidget(),
                                    static_cast<QWidget*>(m_window->timelineDock())})
                rects << widget->geometry();
            for (QDockWidget* page : container(false)->docks())
                rects << page->geometry();
            return rects;
        };
        QList<QRect> before;
        for (int round = 0; round < 20; ++round) {
            before = places();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            if (places() == before)
                return;
        }
        qWarning("the window's layout still moves after 20 rounds of events");
    }

    // Shows the page of a container by its tab button, as a click does.
    void showPage(ContainerDock* container, QDockWidget* page)
    {
        const int index = container->docks().indexOf(page);
        QVERIFY(index >= 0);
        if (page->isVisible())
            return;
        QTest::mouseClick(container->buttons().at(index).button, Qt::LeftButton);
        QTRY_VERIFY(page->isVisible());
    }

    QDockWidget* propertiesPage() { return container(false)->docks().value(0); }
    ContainerDock* container(bool resources)
    {
        return resources ? m_window->resourceContainer() : m_window->propertiesContainer();
    }

    QmlMetadata* entry(const QString& id)
    {
        MetadataModel& catalogue = *m_window->filterController()->metadataModel();
        for (int row = 0; row < catalogue.rowCount(); ++row) {
            if (catalogue.get(row)->uniqueId() == id)
                return catalogue.get(row);
        }
        return nullptr;
    }

    // The source form of the kind in the properties page, as opening the
    // source shows it.
    QWidget* showSourceForm(const QString& panel)
    {
        m_producer.reset();
        if (panel == QLatin1String("AvformatProducerSimpleWidget")) {
            m_producer.reset(new Mlt::Producer(profile(), m_clip.toUtf8().constData()));
        } else if (panel == QLatin1String("ImageProducerWidget")) {
            m_producer.reset(new Mlt::Producer(profile(), m_picture.toUtf8().constData()));
        } else {
            for (const SourceForm& form : kSourceForms) {
                if (panel != QLatin1String(form.panel))
                    continue;
                m_producer.reset(new Mlt::Producer(profile(), form.service));
                if (form.capture) {
                    m_producer->set("orvanta:capture", form.capture);
                    m_producer->set("error", 1);
                }
            }
        }
        if (!m_producer || !m_producer->is_valid())
            return nullptr;
        return m_window->loadProducerWidget(m_producer.get());
    }

    // The panel of a timeline item: a transition, a track or the whole
    // timeline, as selecting it shows it.
    QWidget* showTimelinePanel(const QString& panel)
    {
        m_producer.reset();
        if (panel == QLatin1String("LumaMixTransition")) {
            dock().setSelection({1}, m_videoRow);
            return m_window->producerWidget();
        }
        if (panel == QLatin1String("TrackPropertiesWidget")) {
            m_producer.reset(model().trackPlaylist(m_videoRow).release());
            return m_window->loadProducerWidget(m_producer.get());
        }
        m_producer.reset(new Mlt::Producer(*model().tractor()));
        return m_window->loadProducerWidget(m_producer.get());
    }

    // Attaches the catalogue's filter to the selected clip as the
    // catalogue does and waits for its panel.
    bool showFilterPanel(QmlMetadata* meta, FiltersDock** shownDock)
    {
        FiltersDock* filters = meta->isAudio() ? m_window->audioFiltersDock()
                                               : m_window->videoFiltersDock();
        AttachedFiltersModel& list = *m_window->filterController()->attachedModel();
        if (m_attached != meta || list.rowCount() != 1) {
            dock().setSelection({0}, m_videoRow);
            removeFilters();
            list.add(meta);
            m_attached = meta;
        }
        *shownDock = filters;
        showPage(container(false), filters);
        return QTest::qWaitFor([&] {
            QQuickItem* root = filters->rootObject();
            auto loader = root ? root->findChild<QQuickItem*>(QStringLiteral("panelLoader")) : nullptr;
            auto panel = loader ? loader->property("item").value<QQuickItem*>() : nullptr;
            return panel && panel->height() > 0 && panel->implicitHeight() > 0;
        });
    }

    void removeFilters()
    {
        AttachedFiltersModel& list = *m_window->filterController()->attachedModel();
        while (list.rowCount() > 0)
            list.remove(list.rowCount() - 1);
        m_attached = nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The program's look: its style sheet, font and dark theme.
        QFile styleSheet(QStringLiteral(":/src/qss/mainstylesheet.qss"));
        MainWindow::initResources();
        QVERIFY(styleSheet.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromLatin1(styleSheet.readAll()));
        QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/DigifaceWide.ttf"));
        MainWindow::changeTheme(QStringLiteral("dark"));
        Mlt::Controller::setFactory(&Mlt::GLWidget::create);
        m_dialogs = new ScriptedDialogService;

        m_clip = WindowFixture::mp4Clip(m_dir.path(), QStringLiteral("clip.mp4"), 2.0);
        QVERIFY(!m_clip.isEmpty());
        m_picture = m_dir.filePath(QStringLiteral("picture.png"));
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(QColor(40, 120, 200));
        QVERIFY(picture.save(m_picture));

        startWindow(language());
    }

    void cleanupTestCase()
    {
        stopWindow();
        delete m_dialogs;
    }

    void panel_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");

        QList<QPair<QString, QString>> panels;
        panels << qMakePair(QStringLiteral("window"), QString());
        for (QDockWidget* page : container(true)->docks())
            panels << qMakePair(QStringLiteral("resources"), page->objectName());
        for (QDockWidget* page : container(false)->docks())
            panels << qMakePair(QStringLiteral("properties"), page->objectName());
        panels << qMakePair(QStringLiteral("source"), QStringLiteral("AvformatProducerSimpleWidget"))
               << qMakePair(QStringLiteral("source"), QStringLiteral("ImageProducerWidget"));
        for (const SourceForm& form : kSourceForms)
            panels << qMakePair(QStringLiteral("source"), QString::fromLatin1(form.panel));
        for (const char* panel : {"LumaMixTransition", "TrackPropertiesWidget",
                                  "TimelinePropertiesWidget"})
            panels << qMakePair(QStringLiteral("timeline"), QString::fromLatin1(panel));
        MetadataModel& catalogue = *m_window->filterController()->metadataModel();
        for (int row = 0; row < catalogue.rowCount(); ++row)
            panels << qMakePair(QStringLiteral("filter"), catalogue.get(row)->uniqueId());

        // Both sizes of a panel one after the other, so that a panel is
        // made once.
        for (const auto& panel : qAsConst(panels)) {
            for (const QSize& size : {kSmallScreen, QSize()}) {
                const QString row = QStringLiteral("%1 %2 %3 %4")
                                        .arg(language(), sizeName(size), panel.first, panel.second)
                                        .trimmed();
                QTest::newRow(qPrintable(row)) << language() << size << panel.first << panel.second;
            }
        }
    }

    // Nothing cut off, nothing out of reach.
    void panel()
    {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QVERIFY(m_window);
        QCOMPARE(language, m_language);
        resizeWindow(size);

        QStringList findings;
        QWidget* checked = m_window;
        if (kind == QLatin1String("window")) {
            const QSize minimum = m_window->minimumSizeHint().expandedTo(m_window->minimumSize());
            qInfo("the window's smallest size: %s", qPrintable(sizeName(minimum)));
            if (minimum.width() > kLargestMinimum.width() || minimum.height() > kLargestMinimum.height())
                findings << QStringLiteral("the window cannot be smaller than %1, more than %2")
                                .arg(sizeName(minimum), sizeName(kLargestMinimum));
            if (size.isValid() && m_window->size() != size)
                findings << QStringLiteral("the window is %1, it cannot be made %2")
                                .arg(sizeName(m_window->size()), sizeName(size));
            // The pages as a new window shows them.
            showPage(container(true), container(true)->docks().first());
            showPage(container(false), propertiesPage());
        } else if (kind != QLatin1String("filter")) {
            removeFilters();
        }
        if (kind == QLatin1String("window")) {
        } else if (kind == QLatin1String("resources") || kind == QLatin1String("properties")) {
            ContainerDock* shown = container(kind == QLatin1String("resources"));
            QDockWidget* page = nullptr;
            for (QDockWidget* candidate : shown->docks()) {
                if (candidate->objectName() == name)
                    page = candidate;
            }
            QVERIFY2(page, qPrintable(name));
            if (kind == QLatin1String("properties"))
                m_window->loadProducerWidget(nullptr);
            showPage(shown, page);
            checked = shown;
        } else if (kind == QLatin1String("source") || kind == QLatin1String("timeline")) {
            QWidget* panel = kind == QLatin1String("source") ? showSourceForm(name)
                                                             : showTimelinePanel(name);
            QVERIFY2(panel, qPrintable("no panel " + name));
            QCOMPARE(QString::fromLatin1(panel->metaObject()->className()), name);
            showPage(container(false), propertiesPage());
            QTRY_VERIFY(panel->isVisible());
            checked = container(false);
        } else {
            QmlMetadata* meta = entry(name);
            QVERIFY2(meta, qPrintable(name));
            FiltersDock* filters = nullptr;
            QVERIFY2(showFilterPanel(meta, &filters), qPrintable("no panel for " + name));
            checked = container(false);
        }
        settle();
        findings << LayoutFindings::widgetFindings(checked);

        if (!qEnvironmentVariableIsEmpty("ORVANTA_PANEL_SCREENSHOTS") && size == kSmallScreen) {
            const QString picture = QStringLiteral("%1-%2-%3%4")
                                        .arg(language, sizeName(size), kind,
                                             name.isEmpty() ? QString() : "-" + name);
            QVERIFY(LayoutCheck::savePicture(m_window->grab().toImage(), picture));
        }

        // One line per finding, naming what, where and at which size.
        QStringList lines;
        for (const QString& finding : qAsConst(findings))
            lines << QStringLiteral("[%1 %2 %3 %4] %5")
                         .arg(language, sizeName(m_window->size()), kind, name, finding);
        QVERIFY2(lines.isEmpty(), qPrintable(lines.join(QLatin1Char('\n'))));
    }
};

ORVANTA_TEST_MAIN(TestLayout)
#include "tst_layout.moc"
