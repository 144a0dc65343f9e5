#include "avformatproducerwidget.h"
#include "ui_avformatproducerwidget.h"

#include "ffmpegjob.h"
#include "ffprobejob.h"
#include "jobhost.h"
#include "jobqueue.h"
#include "mediaclipproducer.h"
#include "producerhelpers.h"

#include <mltcontroller.h>
#include <sharedframe.h>
#include <util.h>

#include <Mlt.h>

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QUrl>
#include <QLocale>
#include <QScopedPointer>
#include <QSignalBlocker>
#include <QTableWidget>

// The form's style sheet draws the arrows of the spin boxes and combos from
// the shell's images; a static library registers them by hand, outside any
// namespace.
static void initShellResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Q_INIT_RESOURCE(shell);
}

namespace {

enum Tab { VideoTab = 0, AudioTab = 1, MetadataTab = 2 };

// A property of stream i, "meta.media.<i>.<name>", as text.
QString streamText(Mlt::Producer& producer, int stream, const char* name)
{
    const QByteArray key =
        QStringLiteral("meta.media.%1.%2").arg(stream).arg(QLatin1String(name)).toLatin1();
    return QString::fromUtf8(producer.get(key.constData()));
}

// Writes the value column of a row of a stream table.
void setValue(QTableWidget* table, int row, const QString& text)
{
    QTableWidgetItem* item = table->item(row, 1);
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, 1, item);
    }
    item->setText(text);
}

} // namespace

AvformatProducerWidget::AvformatProducerWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::AvformatProducerWidget)
{
    initShellResources();
    // Made before the form, so that its slots connect by name too.
    m_actionOpenFolder = new QAction(tr("Show in Folder"), this);
    m_actionOpenFolder->setObjectName(QStringLiteral("actionOpenFolder"));
    m_actionCopyFullFilePath = new QAction(tr("Copy Full File Path"), this);
    m_actionCopyFullFilePath->setObjectName(QStringLiteral("actionCopyFullFilePath"));
    m_actionFFmpegInfo = new QAction(tr("More Information..."), this);
    m_actionFFmpegInfo->setObjectName(QStringLiteral("actionFFmpegInfo"));
    m_actionFFmpegIntegrityCheck = new QAction(tr("Start Integrity Check Job"), this);
    m_actionFFmpegIntegrityCheck->setObjectName(QStringLiteral("actionFFmpegIntegrityCheck"));
    ui->setupUi(this);
    // A child widget paints its style sheet background only when asked to.
    setAttribute(Qt::WA_StyledBackground);
    Util::setColorsToHighlight(ui->filenameLabel, QPalette::Window);
    setConnectedToDisplay(true);
    // The comment, the speed and the actions are not offered here; the
    // hidden comment editor and speed box still carry what the refresh puts
    // in them.
    ui->label->hide();
    ui->notesTextEdit->hide();
    ui->menuButton->hide();
    ui->speedLabel->hide();
    ui->speedSpinBox->hide();

    connect(ui->syncSlider, &QSlider::valueChanged, ui->spinBox, &QSpinBox::setValue);
    connect(ui->spinBox, QOverload<int>::of(&QSpinBox::valueChanged), ui->syncSlider,
            &QSlider::setValue);
    for (QTableWidget* table : {ui->videoTableWidget, ui->audioTableWidget})
        table->resizeColumnToContents(0);
}

AvformatProducerWidget::~AvformatProducerWidget()
{
    delete m_tempProducer;
    delete ui;
}

Mlt::Producer* AvformatProducerWidget::producer(Mlt::Profile& profile)
{
    return MediaClipProducer::create(profile, ProducerFileName(m_producer.data()),
                                     ui->speedSpinBox->value());
}

void AvformatProducerWidget::setProducer(Mlt::Producer* clip)
{
    delete m_tempProducer;
    m_tempProducer = nullptr;
    AbstractProducerWidget::setProducer(clip);
    if (!m_producer)
        return;
    m_tempProducer = createTempProducer(Mlt::Controller::singleton()->profile());
    onFrameDisplayed(SharedFrame());
}

void AvformatProducerWidget::onFrameDisplayed(const SharedFrame&)
{
    if (!m_tempProducer || !m_tempProducer->is_valid())
        return;
    Mlt::Producer& producer = *m_tempProducer;
    probePicture();
    // Disabling the current tab makes the tab bar move on to another; the
    // user's page comes back below when it is enabled again.
    const int currentTab = ui->tabWidget->currentIndex();
    for (int tab : {VideoTab, AudioTab, MetadataTab})
        ui->tabWidget->setTabEnabled(tab, false);

    const double speed = GetSpeedFromProducer(&producer);
    const QString file = ProducerFileName(&producer);
    const QString caption = MediaClipProducer::caption(file, speed);
    producer.set("orvanta:caption", caption.toUtf8().constData());
    producer.set("orvanta:detail", file.toUtf8().constData());
    ui->filenameLabel->setText(
        ui->filenameLabel->fontMetrics().elidedText(caption, Qt::ElideLeft, width() - 30));
    ui->filenameLabel->setToolTip(file);

    // Showing what the producer holds must not write it back: the comment
    // and the delay would come back changed (the delay rounded to whole
    // milliseconds).
    {
        const QSignalBlocker blocker(ui->notesTextEdit);
        ui->notesTextEdit->setPlainText(QString::fromUtf8(producer.get("orvanta:comment")));
    }
    ui->durationSpinBox->setValue(producer.get_length());
    m_speedEdited = false;
    ui->speedSpinBox->setValue(speed);

    // The lists are built once; later refreshes only move their current
    // items.
    const bool fill = ui->videoTrackComboBox->count() == 0 && ui->audioTrackComboBox->count() == 0;
    const int streams = producer.get_int("meta.media.nb_streams");
    const int videoIndex = producer.get_int("video_index");
    const int audioIndex = producer.get_int("audio_index");
    int videoNumber = 1;
    int audioNumber = 1;
    for (int i = 0; i < streams; ++i) {
        const QString type = streamText(producer, i, "stream.type");
        const QString name = streamText(producer, i, "codec.name");
        if (type == QLatin1String("video")) {
            const QString label =
                QStringLiteral("%1: %2x%3 %4")
                    .arg(QString::number(videoNumber), streamText(producer, i, "codec.width"),
                         streamText(producer, i, "codec.height"), name);
            if (fill) {
                if (ui->videoTrackComboBox->count() == 0)
                    ui->videoTrackComboBox->addItem(tr("None"), -1);
                ui->videoTrackComboBox->addItem(label, i);
            }
            if (i == videoIndex) {
                setValue(ui->videoTableWidget, 0, streamText(producer, i, "codec.long_name"));
                setValue(ui->videoTableWidget, 3, streamText(producer, i, "codec.pix_fmt"));
                ui->videoTrackComboBox->setCurrentIndex(videoNumber);
            }
            ui->tabWidget->setTabEnabled(VideoTab, true);
            ++videoNumber;
        } else if (type == QLatin1String("audio")) {
            const QString channels = streamText(producer, i, "codec.channels");
            const QString rate = streamText(producer, i, "codec.sample_rate");
            const QString kiloHertz = QLocale::c().toString(rate.toDouble() / 1000.0, 'g', 6);
            const QString label = tr("%1: %2 ch %3 KHz %4")
                                      .arg(QString::number(audioNumber), channels, kiloHertz, name);
            if (fill) {
                if (ui->audioTrackComboBox->count() == 0)
                    ui->audioTrackComboBox->addItem(tr("None"), -1);
                ui->audioTrackComboBox->addItem(label, i);
            }
            if (i == audioIndex) {
                setValue(ui->audioTableWidget, 0, streamText(producer, i, "codec.long_name"));
                setValue(ui->audioTableWidget, 1, channels);
                setValue(ui->audioTableWidget, 2, rate);
                setValue(ui->audioTableWidget, 3, streamText(producer, i, "codec.sample_fmt"));
                ui->audioTrackComboBox->setCurrentIndex(audioNumber);
            }
            ui->tabWidget->setTabEnabled(AudioTab, true);
            ++audioNumber;
        }
    }
    const int pictureWidth = producer.get_int("meta.media.width");
    const int pictureHeight = producer.get_int("meta.media.height");
    setValue(ui->videoTableWidget, 1, QStringLiteral("%1x%2").arg(pictureWidth).arg(pictureHeight));
    // Some files know their picture size only once a picture was shown:
    // only those keep listening to the display, and at no other time does
    // the panel refresh at every frame of playback.
    if (videoNumber == 1 || pictureWidth != 0 || pictureHeight != 0)
        setConnectedToDisplay(false);

    // The display aspect ratio, in its usual name when it has one.
    double sampleAspect = producer.get_double("meta.media.sample_aspect_num");
    if (producer.get_double("meta.media.sample_aspect_den") > 0)
        sampleAspect /= producer.get_double("meta.media.sample_aspect_den");
    if (producer.property_exists("force_aspect_ratio"))
        sampleAspect = producer.get_double("force_aspect_ratio");
    const double displayWidth = pictureWidth * sampleAspect;
    int aspectNum = int(displayWidth);
    int aspectDen = pictureHeight;
    if (pictureHeight > 0) {
        switch (int(displayWidth / pictureHeight * 100)) {
        case 56:
            aspectNum = 9;
            aspectDen = 16;
            break;
        case 177:
            aspectNum = 16;
            aspectDen = 9;
            break;
        case 133:
            aspectNum = 4;
            aspectDen = 3;
            break;
        }
    }
    if (producer.property_exists("orvanta_aspect_num"))
        aspectNum = producer.get_int("orvanta_aspect_num");
    if (producer.property_exists("orvanta_aspect_den"))
        aspectDen = producer.get_int("orvanta_aspect_den");
    {
        const QSignalBlocker numBlocker(ui->aspectNumSpinBox);
        const QSignalBlocker denBlocker(ui->aspectDenSpinBox);
        ui->aspectNumSpinBox->setValue(aspectNum);
        ui->aspectDenSpinBox->setValue(aspectDen);
    }

    double frameRate = producer.get_double("meta.media.frame_rate_num");
    if (producer.get_double("meta.media.frame_rate_den") > 0)
        frameRate /= producer.get_double("meta.media.frame_rate_den");
    if (producer.property_exists("force_fps"))
        frameRate = producer.get_double("fps");
    // A number the user reads, in the user's locale.
    setValue(ui->videoTableWidget, 2, QStringLiteral("%L1").arg(frameRate, 0, 'g', 6));

    const int progressive = producer.property_exists("force_progressive")
                                ? producer.get_int("force_progressive")
                                : producer.get_int("meta.media.progressive");
    const int topFieldFirst = producer.property_exists("force_tff")
                                  ? producer.get_int("force_tff")
                                  : producer.get_int("meta.media.top_field_first");
    ui->scanComboBox->setCurrentIndex(progressive ? 1 : 0);
    ui->fieldOrderComboBox->setCurrentIndex(topFieldFirst ? 1 : 0);
    ui->fieldOrderComboBox->setEnabled(progressive == 0);

    if (fill) {
        ui->metadataTable->setRowCount(0);
        for (int i = 0; i < producer.count(); ++i) {
            const QString name = QString::fromUtf8(producer.get_name(i));
            if (!name.startsWith(QLatin1String("meta.attr."))
                || !name.endsWith(QLatin1String(".markup")))
                continue;
            const QStringList parts = name.split(QLatin1Char('.'));
            const int row = ui->metadataTable->rowCount();
            ui->metadataTable->insertRow(row);
            ui->metadataTable->setItem(row, 0, new QTableWidgetItem(parts.at(parts.size() - 2)));
            ui->metadataTable->setItem(row, 1,
                                       new QTableWidgetItem(QString::fromUtf8(producer.get(i))));
            ui->tabWidget->setTabEnabled(MetadataTab, true);
        }
        ui->metadataTable->resizeColumnToContents(0);
    }

    if (!ui->tabWidget->isTabEnabled(VideoTab))
        ui->tabWidget->setCurrentIndex(AudioTab);
    else if (ui->tabWidget->isTabEnabled(currentTab))
        ui->tabWidget->setCurrentIndex(currentTab);
    else
        ui->tabWidget->setCurrentIndex(VideoTab);

    {
        const QSignalBlocker sliderBlocker(ui->syncSlider);
        const QSignalBlocker spinBlocker(ui->spinBox);
        const int delay =
            MediaClipProducer::roundHalfUp(producer.get_double("video_delay") * 1000.0);
        ui->syncSlider->setValue(delay);
        ui->spinBox->setValue(delay);
    }
}

void AvformatProducerWidget::keyPressEvent(QKeyEvent* event)
{
    // Return in the speed box finishes its editing and nothing more: it
    // must not reach a default button of the window that holds the panel.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && ui->speedSpinBox->hasFocus()) {
        ui->speedSpinBox->clearFocus();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AvformatProducerWidget::on_resetButton_clicked()
{
    ui->speedSpinBox->setValue(1.0);
    if (!m_producer)
        return;
    Mlt::Producer* fresh = producer(Mlt::Controller::singleton()->profile());
    // The file may have gone: then the panel keeps what it has.
    if (!fresh->is_valid()) {
        delete fresh;
        return;
    }
    delete m_tempProducer;
    m_tempProducer = fresh;
    onFrameDisplayed(SharedFrame());
}

void AvformatProducerWidget::on_okButton_clicked()
{
    if (!m_producer || !m_tempProducer) {
        emit advancedExited(true, nullptr);
        return;
    }
    if (MediaClipProducer::isTimelineClip(*m_producer)) {
        // The timeline puts the result in place of its clip itself; the
        // clip's filters go with it.
        recreateTempProducer();
        if (m_tempProducer->is_valid())
            Mlt::Controller::copyFilters(*m_producer, *m_tempProducer);
    } else {
        reopen(new Mlt::Producer(m_tempProducer));
    }
    emit advancedExited(true, m_tempProducer);
}

void AvformatProducerWidget::on_cancelButton_clicked()
{
    emit advancedExited(false, nullptr);
}

void AvformatProducerWidget::on_videoTrackComboBox_activated(int index)
{
    if (!m_tempProducer)
        return;
    m_tempProducer->set("video_index", ui->videoTrackComboBox->itemData(index).toInt());
    recreateTempProducer();
}

void AvformatProducerWidget::on_audioTrackComboBox_activated(int index)
{
    if (!m_tempProducer)
        return;
    m_tempProducer->set("audio_index", ui->audioTrackComboBox->itemData(index).toInt());
    recreateTempProducer();
}

void AvformatProducerWidget::on_scanComboBox_activated(int index)
{
    if (!m_tempProducer)
        return;
    // A rebuilt producer has decoded no picture yet.
    if (!m_tempProducer->property_exists("meta.media.progressive"))
        probePicture();
    const int progressive = m_tempProducer->get_int("meta.media.progressive");
    ui->fieldOrderComboBox->setEnabled(progressive == 0);
    // The file's own mode is no override; once one is set, every choice is.
    if (index != progressive || m_tempProducer->property_exists("force_progressive"))
        m_tempProducer->set("force_progressive", QByteArray::number(index).constData());
}

void AvformatProducerWidget::on_fieldOrderComboBox_activated(int index)
{
    if (!m_tempProducer)
        return;
    if (!m_tempProducer->property_exists("meta.media.top_field_first"))
        probePicture();
    const int topFieldFirst = m_tempProducer->get_int("meta.media.top_field_first");
    if (index != topFieldFirst || m_tempProducer->property_exists("force_tff"))
        m_tempProducer->set("force_tff", QByteArray::number(index).constData());
}

void AvformatProducerWidget::on_aspectNumSpinBox_editingFinished()
{
    onAspectEdited();
}

void AvformatProducerWidget::on_aspectDenSpinBox_editingFinished()
{
    onAspectEdited();
}

void AvformatProducerWidget::onAspectEdited()
{
    if (!m_tempProducer)
        return;
    const int pictureWidth = m_tempProducer->get_int("meta.media.width");
    const int pictureHeight = m_tempProducer->get_int("meta.media.height");
    const int num = ui->aspectNumSpinBox->value();
    const int den = ui->aspectDenSpinBox->value();
    // Without a picture width there is no pixel shape that gives the ratio.
    if (pictureWidth == 0 || den == 0)
        return;
    // The pixel shape that shows the picture at the typed ratio.
    const double ratio = double(num * pictureHeight) / double(den * pictureWidth);
    double sampleAspect = m_tempProducer->get_double("meta.media.sample_aspect_num");
    if (m_tempProducer->get_double("meta.media.sample_aspect_den") > 0)
        sampleAspect /= m_tempProducer->get_double("meta.media.sample_aspect_den");
    // The file's own shape is no override.
    if (!m_tempProducer->property_exists("force_aspect_ratio")
        && qFuzzyCompare(ratio, sampleAspect))
        return;
    m_tempProducer->set("force_aspect_ratio", QByteArray::number(ratio, 'g', 6).constData());
    m_tempProducer->set("orvanta_aspect_num", QByteArray::number(num).constData());
    m_tempProducer->set("orvanta_aspect_den", QByteArray::number(den).constData());
}

void AvformatProducerWidget::on_durationSpinBox_editingFinished()
{
    if (!m_tempProducer)
        return;
    if (ui->durationSpinBox->value() != m_tempProducer->get_length())
        recreateTempProducer();
}

void AvformatProducerWidget::on_speedSpinBox_editingFinished()
{
    if (!m_tempProducer)
        return;
    m_speedEdited = true;
    recreateTempProducer();
}

void AvformatProducerWidget::on_syncSlider_valueChanged(int value)
{
    if (!m_tempProducer)
        return;
    m_tempProducer->set("video_delay", value / 1000.0);
}

void AvformatProducerWidget::on_notesTextEdit_textChanged()
{
    if (!m_tempProducer)
        return;
    m_tempProducer->set("orvanta:comment", ui->notesTextEdit->toPlainText().toUtf8().constData());
}

Mlt::Producer* AvformatProducerWidget::createTempProducer(Mlt::Profile& profile)
{
    Mlt::Producer* producer = MediaClipProducer::create(profile, ProducerFileName(m_producer.data()),
                                                        GetSpeedFromProducer(m_producer.data()));
    if (producer->is_valid())
        MediaClipProducer::carry(*m_producer, *producer, true);
    return producer;
}

Mlt::Producer* AvformatProducerWidget::recreateTempProducer()
{
    Mlt::Producer* producer = this->producer(Mlt::Controller::singleton()->profile());
    if (m_tempProducer && m_tempProducer->is_valid() && producer->is_valid())
        MediaClipProducer::carry(*m_tempProducer, *producer, true);
    delete m_tempProducer;
    m_tempProducer = producer;
    return producer;
}

void AvformatProducerWidget::reopen(Mlt::Producer* p)
{
    // Offered an invalid producer, the engine would close what it shows
    // first and be left with nothing.
    if (!p->is_valid()) {
        delete p;
        setProducer(nullptr);
        return;
    }
    const int duration = ui->durationSpinBox->value();
    const int out = m_producer->get_out();
    int position = m_producer->position();
    const double playSpeed = m_producer->get_speed();
    if (m_speedEdited) {
        const double ratio = GetSpeedFromProducer(m_producer.data()) / ui->speedSpinBox->value();
        const MediaClipProducer::Points points =
            MediaClipProducer::rescale(duration, m_producer->get_in(), out, position, ratio);
        p->set("length", points.length);
        p->set_in_and_out(points.in, points.out);
        position = points.position;
    } else {
        p->set("length", duration);
        if (out + 1 >= m_producer->get_length() || out >= duration)
            p->set("out", duration - 1);
        else
            p->set("out", out);
        if (position > p->get_out())
            position = p->get_out();
        p->set("in", m_producer->get_in());
    }

    Mlt::Controller* controller = Mlt::Controller::singleton();
    if (controller->setProducer(p, false)) {
        setProducer(nullptr);
        return;
    }
    controller->stop();
    emit producerReopened();
    emit producerChanged(p);
    controller->seek(position);
    controller->play(playSpeed);
}

void AvformatProducerWidget::probePicture()
{
    if (!m_tempProducer || !m_tempProducer->is_valid())
        return;
    QScopedPointer<Mlt::Frame> frame(m_tempProducer->get_frame());
    if (!frame || !frame->is_valid())
        return;
    mlt_image_format format = mlt_image_yuv422;
    // 0 asks for the picture's own size, so nothing is scaled.
    int width = 0;
    int height = 0;
    frame->get_image(format, width, height);
}

void AvformatProducerWidget::setConnectedToDisplay(bool connected)
{
    QObject* display = Mlt::Controller::singleton()->videoWidget();
    if (!display)
        return;
    if (connected) {
        // A display that draws no pictures announces none; the panel then
        // relies on the refreshes of setProducer and Reset alone.
        if (display->metaObject()->indexOfSignal("frameDisplayed(SharedFrame)") < 0)
            return;
        m_connectedToDisplay = connect(display, SIGNAL(frameDisplayed(SharedFrame)), this,
                                       SLOT(onFrameDisplayed(SharedFrame)));
    } else if (m_connectedToDisplay) {
        disconnect(display, SIGNAL(frameDisplayed(SharedFrame)), this,
                   SLOT(onFrameDisplayed(SharedFrame)));
        m_connectedToDisplay = false;
    }
}

QString AvformatProducerWidget::mediaFile() const
{
    return ProducerFileName(m_producer.data());
}

QList<QAction*> AvformatProducerWidget::menuActions() const
{
    QList<QAction*> actions;
    // The clip's own file decides, not whatever the player shows: a clip of
    // the timeline may be a file while the player plays a stream.
    if (!mediaFile().contains(QLatin1String("://")))
        actions << m_actionOpenFolder;
    actions << m_actionCopyFullFilePath << m_actionFFmpegInfo << m_actionFFmpegIntegrityCheck;
    return actions;
}

QStringList AvformatProducerWidget::probeArguments(const QString& file)
{
    // ffprobe takes its input as a bare argument: a relative name that
    // begins with "-" would be read as an option.
    const QString input = file.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + file : file;
    return {QStringLiteral("-v"),           QStringLiteral("quiet"),
            QStringLiteral("-print_format"), QStringLiteral("ini"),
            QStringLiteral("-pretty"),       QStringLiteral("-show_format"),
            QStringLiteral("-show_programs"), QStringLiteral("-show_streams"),
            input};
}

QStringList AvformatProducerWidget::checkArguments(const QString& file)
{
    return {QStringLiteral("-xerror"), QStringLiteral("-err_detect"), QStringLiteral("+explode"),
            QStringLiteral("-v"),      QStringLiteral("info"),        QStringLiteral("-i"),
            file,                      QStringLiteral("-f"),          QStringLiteral("null"),
            QStringLiteral("pipe:")};
}

void AvformatProducerWidget::on_menuButton_clicked()
{
    QMenu menu(this);
    menu.addActions(menuActions());
    menu.exec(ui->menuButton->mapToGlobal(QPoint(0, 0)));
}

void AvformatProducerWidget::on_actionOpenFolder_triggered()
{
    JobHost::instance().openUrl(QUrl::fromLocalFile(QFileInfo(mediaFile()).path()));
}

void AvformatProducerWidget::on_actionCopyFullFilePath_triggered()
{
    QGuiApplication::clipboard()->setText(mediaFile());
}

void AvformatProducerWidget::on_actionFFmpegInfo_triggered()
{
    const QString file = mediaFile();
    // Not queued: someone waits for it. It deletes itself when it ends.
    auto job = new FfprobeJob(file, probeArguments(file));
    job->start();
}

void AvformatProducerWidget::on_actionFFmpegIntegrityCheck_triggered()
{
    const QString file = mediaFile();
    JobQueue::singleton().add(new FfmpegJob(file, checkArguments(file)));
}
