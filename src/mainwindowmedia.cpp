// The main window's media: the producer the player shows, the Open File and
// Open Other dialogs, audio recording, drops on the window, and the
// properties panel of the producer shown.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "alsawidget.h"
#include "autosavefile.h"
#include "avformatproducersimplewidget.h"
#include "avfoundationproducerwidget.h"
#include "colorbarswidget.h"
#include "colorproducerwidget.h"
#include "containerdock.h"
#include "decklinkproducerwidget.h"
#include "dialogservice.h"
#include "filtercontroller.h"
#include "directshowvideowidget.h"
#include "gdigrabwidget.h"
#include "gifproducerwidget.h"
#include "imageproducerwidget.h"
#include "isingwidget.h"
#include "jackproducerwidget.h"
#include "lissajouswidget.h"
#include "logger.h"
#include "lumamixtransition.h"
#include "mltcontroller.h"
#include "multitrackmodel.h"
#include "noisewidget.h"
#include "openotherdialog.h"
#include "plasmawidget.h"
#include "player.h"
#include "producerpanelchoice.h"
#include "producersummarywidget.h"
#include "pulseaudiowidget.h"
#include "recorddialog.h"
#include "tamselsettings.h"
#include "timelinedock.h"
#include "timelinepropertieswidget.h"
#include "toneproducerwidget.h"
#include "trackpropertieswidget.h"
#include "util.h"
#include "video4linuxwidget.h"
#include "webvfxproducer.h"
#include "x11grabwidget.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QProgressDialog>
#include <QScreen>
#include <QScrollArea>
#include <QUrl>
#include <QWindow>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// Marks the clip panel that an empty selection let go: it is deleted
// later, and no clip is to be shown in it meanwhile.
const char* const kLeavingPanel = "_orvanta:leavingPanel";

// The extensions the Open File dialog offers, projects first.
const char* const kSupportedExtensions[] = {
    "ovp",  "png",  "bmp",   "tiff",   "jpeg",   "gif",  "jpg",  "3gp",  "3gp2", "3g2",
    "3gpp", "a52",  "avi",   "asf",    "ac3",    "aac",  "au",   "aiff", "aif",  "ape",
    "amr",  "caf",  "cda",   "dat",    "divx",   "dsm",  "dv",   "dts",  "dvr-ms", "flac",
    "fli",  "flc",  "flv",   "f4v",    "ifo",    "m4r",  "mp2",  "mp3",  "mmf",  "mp4",
    "mov",  "mpg",  "mpeg",  "m1v",    "mpeg1",  "mpeg2", "m2a", "mp1",  "m2p",  "m2v",
    "mpv",  "mpa",  "mpeg4", "mod",    "m2ts",   "mts",  "m4v",  "m4a",  "mxf",  "mkv",
    "mka",  "ogg",  "ogv",   "ogm",    "oga",    "qt",   "rmvb", "rm",   "ra",   "ram",
    "tod",  "ts",   "vob",   "wma",    "wav",    "wmv",  "webm", "wtv"};

// The MLT XML of a service without any filter element. The document is
// parsed, never cut as text, so that a path or a title that spells part of
// an element survives.
QString withoutFilters(const QString& xml)
{
    QString result;
    QXmlStreamReader reader(xml);
    QXmlStreamWriter writer(&result);
    // The number of open elements inside the filter being dropped; 0 means tokens are copied. A
    // filter holding one property runs through 1, 2, 1, 0.
    int skipped = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (skipped > 0) {
            if (token == QXmlStreamReader::StartElement)
                ++skipped;
            else if (token == QXmlStreamReader::EndElement)
                --skipped;
            // This also drops the end element that brings the count back to 0, which is the
            // filter's own.
            continue;
        }
        if (token == QXmlStreamReader::StartElement && reader.name() == QLatin1String("filter")) {
            skipped = 1;
            continue;
        }
        // An Invalid token marks a parse error and cannot be written. It also ends the loop, and
        // the error is dealt with after it.
        if (token != QXmlStreamReader::Invalid)
            writer.writeCurrentToken(reader);
    }
    // What was written before the error is thrown away, so a caller gets a whole document or an
    // empty string. openSelectedProducer takes the empty one as nothing to open.
    if (reader.hasError()) {
        LOG_WARNING() << "not a document:" << reader.errorString();
        return QString();
    }
    return result;
}

} // namespace

// Takes over the producer: after this call the caller must not delete it or rely on it. Null is
// ignored. A producer that is invalid or reports an error gets a status message but still goes to
// the engine, which decides what becomes of it.
void MainWindow::open(Mlt::Producer* producer)
{
    if (!producer)
        return;
    if (!producer->is_valid())
        showStatusMessage(tr("Failed to open "));
    else if (producer->get_int("error"))
        showStatusMessage(tr("Failed to open ") + QString::fromUtf8(producer->get("resource")));

    bool isScreen = false;
    // The setting may hold something other than a number. isScreen is then false and the video
    // stays where it is.
    const int screen = TamselSettings::singleton().playerExternal().toInt(&isScreen);
    if (isScreen) {
        // windowHandle is null until the native window has been created, so the primary screen
        // stands in. The video moves only if the chosen screen is not the one the window is on.
        QScreen* shown = windowHandle() ? windowHandle()->screen() : QGuiApplication::primaryScreen();
        if (screen != QGuiApplication::screens().indexOf(shown))
            m_player->moveVideoToScreen(screen);
    }

    // The engine owns the producer from here on, and frees an invalid one.
    Mlt::Controller* engine = Mlt::Controller::singleton();
    // Zero means success, and the signals go out only then and only afterwards, so that listeners
    // asking the engine find the new producer. The one case that sends no profileChanged is an
    // explicit profile with something that is neither multitrack nor playlist.
    if (engine->setProducer(producer, false) == 0) {
        emit producerOpened();
        if (!engine->profile().is_explicit() || engine->isMultitrack() || engine->isPlaylist())
            emit profileChanged();
    }
    activateWindow();
}

// Null before the timeline dock is made and while its model has no tractor, so callers use this as
// the test for an existing timeline. The tractor stays with the model; do not delete it.
Mlt::Tractor* MainWindow::multitrack()
{
    return m_timelineDock ? m_timelineDock->model().tractor() : nullptr;
}

Mlt::Playlist* MainWindow::playlist()
{
    return nullptr;
}

void MainWindow::addPlayer()
{
    ui->centralWidget->layout()->addWidget(m_player);
}

void MainWindow::setMultitrackAsCurrentProducer()
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    Mlt::Tractor* tractor = multitrack();
    // The wrappers are different objects even when they stand for the same MLT producer, so the
    // handles beneath them are compared. If the timeline is already shown, nothing is reset.
    if (!tractor || !engine->producer()
        || engine->producer()->get_producer() == tractor->get_producer())
        return;
    // The new wrapper holds its own reference to the same tractor. The engine can own and free it
    // without taking the tractor away from the model.
    engine->setProducer(new Mlt::Producer(*tractor), false);
    m_player->setIn(-1);
    m_player->setOut(-1);
    m_player->onProducerOpened(false);
    m_player->setFocus(Qt::OtherFocusReason);
    // The tab is enabled before it is switched to.
    m_player->enableTab(Player::ProjectTab, true);
    m_player->switchToTab(Player::ProjectTab);
    m_timelineDock->emitSelectedFromSelection();
}

void MainWindow::seekTimeline(int position)
{
    LOG_DEBUG() << "begin";
    if (!multitrack())
        return;
    // The project has to be in the player first, or the seek would move the source clip shown
    // there instead of the timeline.
    setMultitrackAsCurrentProducer();
    // Tested again because setMultitrackAsCurrentProducer returns without doing anything when the
    // engine has no producer.
    if (Mlt::Controller::singleton()->producer())
        m_player->seek(position);
}

void MainWindow::seekPlaylist(int)
{
    LOG_DEBUG() << "begin";
}

void MainWindow::setPauseAfterOpen(bool pause)
{
    m_player->setPauseAfterOpen(pause);
}

void MainWindow::showLoadProgress()
{
    // The range 0 to 0 makes the bar a busy indicator without a percentage. exec blocks this
    // method in an event loop of its own until hideProgressDialog is emitted, so the connection
    // has to be made before it.
    QProgressDialog dialog(QStringLiteral("Loading file..."), QString(), 0, 0, this, Qt::Sheet);
    dialog.setCancelButton(nullptr);
    dialog.resize(dialog.width() + 200, dialog.height() + 20);
    connect(this, &MainWindow::hideProgressDialog, &dialog, &QProgressDialog::cancel);
    dialog.exec();
}

// Gives one entry of the form "All supported files(*.ovp *.png ...)". Qt takes the patterns from
// between the brackets, separated by spaces, so the added text must keep both.
QString MainWindow::openFileFilter()
{
    QStringList patterns;
    for (const char* extension : kSupportedExtensions)
        patterns << QStringLiteral("*.") + QLatin1String(extension);
    return tr("All supported files(") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

void MainWindow::openVideo()
{
    TamselSettings& settings = TamselSettings::singleton();
    const QStringList files = DialogService::instance().getOpenFileNames(
        this, tr("Open File"), settings.openPath() + QStringLiteral("/*"), openFileFilter());
    if (files.isEmpty()) {
        Mlt::Controller::singleton()->onWindowResize();
        activateWindow();
        return;
    }
    // The folder of the first file becomes the starting folder of the next Open File dialog.
    settings.setOpenPath(QFileInfo(files.first()).path());
    activateWindow();
    openFiles(files);
}

void MainWindow::openFiles(const QStringList& list)
{
    if (list.isEmpty())
        return;
    // The whole list is kept, the first file included, because processMultipleFiles removes the
    // front entry itself. isSharedWith skips the assignment when the list already shares its data
    // with multipleFiles.
    if (list.size() > 1 && !list.isSharedWith(multipleFiles))
        multipleFiles = list;
    // Only the first file is opened for showing; the rest wait in multipleFiles.
    open(list.first());
}

void MainWindow::on_actionOpenOther_triggered()
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    OpenOtherDialog dialog(this);
    // The dialog starts from what is open now, if anything is.
    if (engine->producer())
        dialog.load(engine->producer());
    // The dialog builds the producer and open takes it over; a null one is ignored there.
    if (DialogService::instance().exec(dialog) == QDialog::Accepted)
        open(dialog.producer(engine->profile()));
}

void MainWindow::recordAudio()
{
    RecordDialog dialog(this);
    DialogService::instance().exec(dialog);
    // The last recording is what the user came for: it is shown at once.
    if (!dialog.recordedFile().isEmpty())
        open(dialog.recordedFile());
}

void MainWindow::processMultipleFiles()
{
    // The first was opened; the others count as opened files, no more.
    if (multipleFiles.size() > 1) {
        // The front entry is the file that openFiles or dropEvent has already opened. With a, b
        // and c queued, onFileOpened is told of b and c.
        multipleFiles.removeFirst();
        // qAsConst keeps the loop from detaching the shared list, which would copy it.
        for (const QString& path : qAsConst(multipleFiles))
            onFileOpened(path);
        multipleFiles.clear();
    }
    if (isPlaylistLoaded && TamselSettings::singleton().playerGPU())
        isPlaylistLoaded = false;
}

// Every drag is welcomed here, whatever it carries; dropEvent looks at the content. Drags over the
// video display arrive through eventFilter.
void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QMimeData* mime = event->mimeData();
    if (!mime)
        return;
    const QString itemList = QStringLiteral("application/x-qabstractitemmodeldatalist");
    // Tested before the URLs, and this branch always returns, so a drag of list items that also
    // carries URLs is not taken as a drop of files.
    if (mime->hasFormat(itemList)) {
        const QMap<int, QVariant> roles = Util::itemDragRoles(mime->data(itemList));
        // The item's full path is its tool tip.
        if (roles.contains(Qt::ToolTipRole)) {
            open(roles.value(Qt::ToolTipRole).toString());
            event->acceptProposedAction();
        }
        return;
    }
    if (mime->hasUrls()) {
        const QList<QUrl> urls = mime->urls();
        if (urls.isEmpty())
            return;
        // The first URL is queued with the others, although it is opened below, because
        // processMultipleFiles discards the front entry. A single file needs no queue.
        if (urls.size() > 1) {
            for (const QUrl& url : urls)
                multipleFiles.append(Util::removeFileScheme(url));
        }
        open(Util::removeFileScheme(urls.first()));
        event->acceptProposedAction();
    }
}

void MainWindow::openCut(Mlt::Producer* producer)
{
    if (!producer)
        return;
    // Read first: the engine frees a producer it cannot show.
    const int in = producer->is_valid() ? producer->get_in() : 0;
    open(producer);
    // The seek follows open so that it acts on the new producer: a cut starting at frame 40 is
    // shown at 40, not at the beginning.
    Mlt::Controller::singleton()->seek(in);
}

// Opens a copy of the clip selected on the timeline, without its filters. The clip is written out
// as MLT XML, the filters are taken out, and a new producer is built from the rest, so the player
// does not hold the timeline's own object. The copy is given the clip's points and a mark that
// leads later trims back to the timeline.
void MainWindow::openSelectedProducer()
{
    Mlt::Producer* service = m_timelineDock->selectedProducer();
    if (!service || !service->is_valid())
        return;
    Mlt::Controller* engine = Mlt::Controller::singleton();
    QString xml = engine->XML(service);
    LOG_DEBUG() << "Xml is" << xml;
    xml = withoutFilters(xml);
    LOG_DEBUG() << "Xml is" << xml;
    if (xml.isEmpty())
        return;
    // The clip's in and out on the timeline. Nothing in the program writes
    // "sharein" and "shareout"; the timeline marks the selected clip's
    // points on its producer instead.
    auto point = [service](const char* name, const char* mark, int fallback) {
        // The first that exists wins: the named property, then the timeline's mark, then the
        // clip's own point. With neither property on a clip whose in is 30, the result is "30". It
        // reads from service, so both calls come before open replaces what the player shows.
        if (service->property_exists(name))
            return QString::fromUtf8(service->get(name));
        if (service->property_exists(mark))
            return QString::fromUtf8(service->get(mark));
        return QString::number(fallback);
    };
    const QString sharein = point("sharein", "_orvanta:filter_in", service->get_in());
    const QString shareout = point("shareout", "_orvanta:filter_out", service->get_out());

    const QByteArray document = xml.toUtf8();
    // Made on the heap because open passes it on to the engine. The invalid case below never gets
    // that far and has to delete it here.
    auto producer = new Mlt::Producer(engine->profile(), "xml-string", document.constData());
    if (!producer->is_valid()) {
        delete producer;
        return;
    }
    producer->set("_orvanta:filter_in", sharein.toUtf8().constData());
    producer->set("_orvanta:filter_out", shareout.toUtf8().constData());
    if (engine->isImageProducer(producer))
        producer->set("out", shareout.toUtf8().constData());
    // setSelectedClipInToPos and setSelectedClipOutToPos look for this mark before they trim the
    // selected timeline clip.
    producer->set("_orvanta:clone-multitrack-item", 1);
    producer->set_in_and_out(sharein.toInt(), shareout.toInt());
    open(producer);
}

// Null if the dock holds something other than a scroll area. The panel itself is the widget inside
// the area.
QScrollArea* MainWindow::propertiesArea() const
{
    return qobject_cast<QScrollArea*>(m_simplePropertiesDock->widget());
}

QScrollArea* MainWindow::floatingPropertiesArea() const
{
    return qobject_cast<QScrollArea*>(m_propertiesDock->widget());
}

QWidget* MainWindow::producerWidget() const
{
    return propertiesArea() ? propertiesArea()->widget() : nullptr;
}

// Puts the panel that suits the producer into the properties dock and returns it, or null when
// none is to be shown. It either empties the dock, makes a panel for one of the timeline's own
// items, refreshes the media panel already there, or builds a new form. The scroll area owns what
// it shows, so callers must not delete the result.
QWidget* MainWindow::loadProducerWidget(Mlt::Producer* producer)
{
    QScrollArea* area = propertiesArea();
    QScrollArea* oldArea = floatingPropertiesArea();
    const ProducerPanelChoice::Panel choice = ProducerPanelChoice::choose(producer);
    const QString panelClass = ProducerPanelChoice::className(choice);

    if (choice == ProducerPanelChoice::None) {
        // A panel on its way out is not one to show a clip again.
        if (area->widget()) {
            // deleteLater works only once control is back in the event loop. Until then
            // area->widget() still returns this panel, and the mark lets the reuse test further
            // down pass it over.
            area->widget()->setProperty(kLeavingPanel, true);
            area->widget()->deleteLater();
        }
        if (oldArea->widget())
            oldArea->widget()->deleteLater();
        return nullptr;
    }

    if (!ProducerPanelChoice::isProducerForm(choice)) {
        // The timeline's own items: their panels edit through the timeline's
        // undo commands, and the player keeps what it shows.
        if (choice == ProducerPanelChoice::Transition) {
            const QList<int> selection = m_timelineDock->selection();
            // The panel names the transition by its place in the selection.
            if (selection.isEmpty())
                return nullptr;
            // A cut is only a view of another producer; parent() reaches the one behind it, which
            // the transition's panel works on.
            Mlt::Producer parent = producer->parent();
            auto panel = new LumaMixTransition(
                parent, m_timelineDock->model().selection().selectedTrack, selection.first(), this);
            // setWidget deletes the panel shown before, so pointers to the old one are dead from
            // here on.
            area->setWidget(panel);
            m_propertiesContainer->showDock(m_simplePropertiesDock);
            return panel;
        }
        QWidget* panel = nullptr;
        if (choice == ProducerPanelChoice::Track)
            panel = new TrackPropertiesWidget(*producer, this);
        else
            panel = new TimelinePropertiesWidget(*producer, this);
        area->setWidget(panel);
        return panel;
    }

    // The selection tells of its clip again at each change around it (an
    // append, a seek, the model's selection): the panel that shows the
    // clip stays, with what is being typed in it, instead of being made
    // again, which would open the file once more each time.
    if (choice == ProducerPanelChoice::AvformatSimple) {
        auto shown = qobject_cast<AvformatProducerSimpleWidget*>(area->widget());
        // The order counts: the cast gives null for a panel of another kind, a leaving panel is
        // passed over, and only then is refresh asked. If it returns false, a new panel is built
        // below.
        if (shown && !shown->property(kLeavingPanel).toBool() && shown->refresh(producer)) {
            Mlt::Controller::singleton()->refreshConsumer(false);
            m_player->onProducerOpened(false);
            if (oldArea->widget())
                oldArea->widget()->deleteLater();
            return shown;
        }
    }

    QWidget* panel = nullptr;
    if (choice == ProducerPanelChoice::AvformatSimple) {
        auto media = new AvformatProducerSimpleWidget(this);
        // showStatusMessage has overloads for text and for an action, so a lambda picks the right
        // one.
        connect(media, &AvformatProducerSimpleWidget::showStatusMessage, this,
                [this](const QString& message) { showStatusMessage(message); });
        panel = media;
    } else if (choice == ProducerPanelChoice::Image) {
        auto image = new ImageProducerWidget(this);
        connect(image, &ImageProducerWidget::showStatusMessage, this,
                [this](const QString& message, int seconds) { showStatusMessage(message, seconds); });
        panel = image;
    } else if (choice == ProducerPanelChoice::Gif) {
        auto gif = new GifProducerWidget(this);
        connect(gif, &GifProducerWidget::showStatusMessage, this,
                [this](const QString& message, int seconds) { showStatusMessage(message, seconds); });
        panel = gif;
    } else if (choice == ProducerPanelChoice::Avfoundation) {
        panel = new AvfoundationProducerWidget(this);
    } else if (choice == ProducerPanelChoice::Decklink) {
        panel = new DecklinkProducerWidget(this);
    } else if (choice == ProducerPanelChoice::DirectShowVideo) {
        panel = new DirectShowVideoWidget(this);
    } else if (choice == ProducerPanelChoice::GDIgrab) {
        panel = new GDIgrabWidget(this);
    } else if (choice == ProducerPanelChoice::Color) {
        panel = new ColorProducerWidget(this);
    } else if (choice == ProducerPanelChoice::Noise) {
        panel = new NoiseWidget(this);
    } else if (choice == ProducerPanelChoice::Ising) {
        panel = new IsingWidget(this);
    } else if (choice == ProducerPanelChoice::Lissajous) {
        panel = new LissajousWidget(this);
    } else if (choice == ProducerPanelChoice::Plasma) {
        panel = new PlasmaWidget(this);
    } else if (choice == ProducerPanelChoice::ColorBars) {
        panel = new ColorBarsWidget(this);
    } else if (choice == ProducerPanelChoice::Webvfx) {
        panel = new WebvfxProducer(this);
    } else if (choice == ProducerPanelChoice::Tone) {
        panel = new ToneProducerWidget(this);
    } else if (choice == ProducerPanelChoice::Video4Linux) {
        auto capture = new Video4LinuxWidget(this);
        connect(capture, &Video4LinuxWidget::showStatusMessage, this,
                [this](const QString& message) { showStatusMessage(message); });
        panel = capture;
    } else if (choice == ProducerPanelChoice::PulseAudio) {
        panel = new PulseAudioWidget(this);
    } else if (choice == ProducerPanelChoice::Jack) {
        panel = new JackProducerWidget(this);
    } else if (choice == ProducerPanelChoice::Alsa) {
        panel = new AlsaWidget(this);
    } else if (choice == ProducerPanelChoice::X11grab) {
        auto capture = new X11grabWidget(this);
        connect(capture, &X11grabWidget::showStatusMessage, this,
                [this](const QString& message) { showStatusMessage(message); });
        panel = capture;
    } else {
        // A choice without a form of its own gets a summary that is given the class name.
        panel = new ProducerSummaryWidget(panelClass, this);
    }
    // These connections go by signature text because panel is known here only as a QWidget. Both
    // classes need a slot spelled exactly setOutPoint(int); a mismatch shows up only as a warning
    // at run time.
    if (choice == ProducerPanelChoice::Image || choice == ProducerPanelChoice::Gif)
        connect(m_player, SIGNAL(outChanged(int)), panel, SLOT(setOutPoint(int)));
    // Filled before producerChanged is connected, so a signal the form sends while it takes over
    // its values does not come back as an edit.
    if (auto form = dynamic_cast<AbstractProducerWidget*>(static_cast<QWidget*>(panel)))
        form->setProducer(producer);
    // Not every panel has this signal, so the meta-object is asked first. The text must match the
    // declared signature, type included.
    if (panel->metaObject()->indexOfSignal("producerChanged(Mlt::Producer*)") >= 0) {
        connect(panel, SIGNAL(producerChanged(Mlt::Producer*)), this, SLOT(onProducerChanged()));
        connect(panel, SIGNAL(producerChanged(Mlt::Producer*)), m_filterController,
                SLOT(setProducer(Mlt::Producer*)));
        // A clip that lies on the timeline must be updated there too, so the timeline dock also
        // hears of each change.
        if (producer->get_int("_orvanta:multitrack-item"))
            connect(panel, SIGNAL(producerChanged(Mlt::Producer*)), m_timelineDock,
                    SLOT(onProducerChanged(Mlt::Producer*)));
    }
    area->setWidget(panel);
    Mlt::Controller::singleton()->refreshConsumer(false);
    m_player->onProducerOpened(false);
    // The floating dock's old panel goes, so that the clip is not shown in two places.
    if (oldArea->widget())
        oldArea->widget()->deleteLater();
    return panel;
}

// Shows the effect of an edit made in a panel: the picture is drawn again and the player reads the
// producer's data anew.
void MainWindow::onProducerChanged()
{
    Mlt::Controller::singleton()->refreshConsumer(false);
    m_player->onProducerOpened(false);
}

// Minimizes the window when a screen capture starts, unless the producer is marked as capturing in
// the background. The end of a capture does not bring the window back.
void MainWindow::onCaptureStateChanged(bool started)
{
    if (!started)
        return;
    Mlt::Controller* engine = Mlt::Controller::singleton();
    const QString resource = engine->resource();
    const bool screenGrab = resource.startsWith("x11grab:") || resource.startsWith("gdigrab:")
                            || resource.startsWith("avfoundation");
    if (screenGrab && engine->producer() && !engine->producer()->get_int("_orvanta:bgcapture"))
        showMinimized();
}

// Brings the window in line with what the engine now holds: first the properties panel, then the
// timeline or the source tab, and last the current file's name. The engine must already have its
// producer, since everything is read from it.
void MainWindow::onProducerOpened()
{
    LOG_DEBUG() << "begin";
    Mlt::Controller* engine = Mlt::Controller::singleton();
    QWidget* panel = loadProducerWidget(engine->producer());
    Mlt::Producer* producer = engine->producer();
    const bool timelineItem = producer && producer->get_int("_orvanta:multitrack-item");

    // A multitrack project either has no panel of its own or comes with one for a timeline item.
    // Both lead to the timeline; a panel for anything else takes the branch below.
    if ((!panel || timelineItem) && engine->isMultitrack()) {
        MultitrackModel& model = m_timelineDock->model();
        model.load();
        // Asked after load, which may leave the model without a tractor; the docks and tabs then
        // stay as they were.
        if (model.tractor()) {
            m_player->setIn(-1);
            m_player->setOut(-1);
            m_timelineDock->setVisible(true);
            m_timelineDock->raise();
            m_player->enableTab(Player::ProjectTab, true);
            m_player->switchToTab(Player::ProjectTab);
            // With tracks present, clip 0 of the current track is selected; an empty project
            // selects the timeline as a whole.
            if (!model.trackList().isEmpty())
                m_timelineDock->setSelection(QList<int>() << 0, m_timelineDock->currentTrack(),
                                             false);
            else
                m_timelineDock->selectMultitrack();
        }
    } else if (panel && panel->metaObject()->indexOfSignal("producerReopened()") >= 0) {
        // Only some panels can reopen their producer, so the signal is looked up before it is
        // connected.
        connect(panel, SIGNAL(producerReopened()), m_player, SLOT(onProducerOpened()));
    }

    // Applies the menu's present JACK choice again now that the producer has changed; a missing
    // action counts as off.
    on_actionJack_triggered(ui->actionJack && ui->actionJack->isChecked());

    // A single clip belongs to the source tab, which has to be enabled before it can be switched
    // to. Paste becomes available once a clip is there.
    if (engine->producer() && engine->isClip()) {
        m_player->enableTab(Player::SourceTab, true);
        m_player->switchToTab(Player::SourceTab);
        engine->getHash(*engine->producer());
        ui->actionPaste->setEnabled(true);
    }

    // The autosave file names the project even when a recovered copy was
    // what the engine opened. Only this thread changes it.
    if (m_autosaveFile)
        setCurrentFile(m_autosaveFile->managedFileName());
    else if (!engine->URL().isEmpty())
        setCurrentFile(engine->URL());
    LOG_DEBUG() << "end";
}
