#include "imageproducerwidget.h"
#include "ui_imageproducerwidget.h"

#include "imagesequence.h"
#include "mediaclipproducer.h"
#include "mltcontroller.h"

#include <logger.h>
#include <tamselsettings.h>

#include <QFileInfo>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const char* const kPanelStyle =
    "#ImageProducerWidget{background-color:rgb(26, 30, 34);}"
    "QLabel,QCheckBox{color:rgb(185,185,185);}"
    "QSpinBox{color:rgb(225,225,225);background-color:rgb(40,44,48);}";
const char* const kButtonStyle =
    "QPushButton{border-radius:3px;border:1px solid;border-color:black;"
    "background-color:rgb(82,82,82);color:rgb(185,185,185);}";
const char* const kLineEditStyle =
    "QLineEdit{border:1px;border-radius:3px;background-color:rgb(82,82,82);"
    "color:rgb(185,185,185);padding-left:4px;}";

// A producer's picture (or the first picture of its sequence): the file the
// user chose, which a sequence keeps while its resource is the pattern.
QString pictureOf(Mlt::Producer& producer)
{
    if (producer.get("orvanta_resource"))
        return QString::fromUtf8(producer.get("orvanta_resource"));
    return QString::fromUtf8(producer.get("resource"));
}

// Equal within a relative precision of 10^-12.
bool sameRatio(double a, double b)
{
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

} // namespace

const char* const ImageProducerWidget::kTemporaryList =
    "force_aspect_ratio,orvanta_aspect_num,orvanta_aspect_den,orvanta_resource, resource, ttl, "
    "length,orvanta_sequence, in, out";
const char* const ImageProducerWidget::kApplyList =
    "force_aspect_ratio,orvanta_aspect_num,orvanta_aspect_den,orvanta_resource, resource, ttl, "
    "length,orvanta_sequence";

ImageProducerWidget::ImageProducerWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::ImageProducerWidget)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("ImageProducerWidget"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QString::fromLatin1(kPanelStyle));
    for (QPushButton* button :
         {ui->defaultDurationButton, ui->resetButton, ui->cancelButton, ui->okButton})
        button->setStyleSheet(QString::fromLatin1(kButtonStyle));
    for (QLineEdit* edit : {ui->widthLineEdit, ui->heightLineEdit})
        edit->setStyleSheet(QString::fromLatin1(kLineEditStyle));
    ui->cancelButton->hide();
}

ImageProducerWidget::~ImageProducerWidget() = default;

double ImageProducerWidget::fps() const
{
    return Mlt::Controller::singleton()->profile().fps();
}

Mlt::Producer* ImageProducerWidget::producer(Mlt::Profile& profile)
{
    if (!m_producer)
        return new Mlt::Producer();
    return new Mlt::Producer(profile, nullptr, m_producer->get("resource"));
}

Mlt::Producer* ImageProducerWidget::createTempProducer(Mlt::Profile& profile)
{
    Mlt::Producer* temp = producer(profile);
    if (temp->is_valid() && m_producer)
        temp->pass_list(*m_producer, kTemporaryList);
    return temp;
}

void ImageProducerWidget::setProducer(Mlt::Producer* producer)
{
    AbstractProducerWidget::setProducer(producer);
    m_tempProducer.reset();
    // A panel whose clip the engine refused holds nothing; its controls keep
    // what they showed and Apply does nothing.
    if (!producer || !m_producer)
        return;
    m_tempProducer.reset(createTempProducer(Mlt::Controller::singleton()->profile()));
    Mlt::Producer& temp = *m_tempProducer;

    QString name = QString::fromUtf8(temp.get("orvanta_resource"));
    if (!temp.get("orvanta_resource")) {
        name = QString::fromUtf8(temp.get("resource"));
        temp.set("ttl", 1);
    }
    // The whole path where it fits, else the file's name (the path in the
    // tool tip): a path cut at its left showed neither the folder nor,
    // in a narrow panel, the whole name.
    const int room = qMax(0, width() - 40);
    const QFontMetrics metrics = ui->filenameLabel->fontMetrics();
    const QString shown =
        metrics.horizontalAdvance(name) <= room ? name : QFileInfo(name).fileName();
    ui->filenameLabel->setText(metrics.elidedText(shown, Qt::ElideLeft, room));
    ui->filenameLabel->setToolTip(name);
    ui->durationSpinBox->setValue(temp.get_out() + 1);
    ui->widthLineEdit->setText(QString::fromUtf8(producer->get("meta.media.width")));
    ui->heightLineEdit->setText(QString::fromUtf8(producer->get("meta.media.height")));

    {
        // Showing the ratio writes nothing: a ratio read back as 1066:1000
        // is not the clip's 16:15, and Apply would change the clip's shape
        // though the user changed nothing.
        const QSignalBlocker numerator(ui->aspectNumSpinBox);
        const QSignalBlocker denominator(ui->aspectDenSpinBox);
        if (producer->get("orvanta_aspect_num") && producer->get("orvanta_aspect_den")) {
            ui->aspectNumSpinBox->setValue(producer->get_int("orvanta_aspect_num"));
            ui->aspectDenSpinBox->setValue(producer->get_int("orvanta_aspect_den"));
        } else {
            const double ratio = temp.get("force_aspect_ratio") ? temp.get_double("force_aspect_ratio")
                                                                : temp.get_double("aspect_ratio");
            if (ratio == 1.0) {
                ui->aspectNumSpinBox->setValue(1);
                ui->aspectDenSpinBox->setValue(1);
            } else {
                ui->aspectNumSpinBox->setValue(int(ratio * 1000));
                ui->aspectDenSpinBox->setValue(1000);
            }
        }
    }

    if (temp.get_int("ttl") != 0)
        ui->repeatSpinBox->setValue(temp.get_int("ttl"));
    const bool sequence = temp.get_int("orvanta_sequence") != 0;
    ui->sequenceCheckBox->setChecked(sequence);
    ui->repeatSpinBox->setEnabled(sequence);
}

void ImageProducerWidget::setOutPoint(int duration)
{
    ui->durationSpinBox->setValue(duration + 1);
}

void ImageProducerWidget::on_aspectNumSpinBox_valueChanged(int)
{
    applyAspect();
}

void ImageProducerWidget::on_aspectDenSpinBox_valueChanged(int)
{
    applyAspect();
}

void ImageProducerWidget::applyAspect()
{
    if (!m_tempProducer)
        return;
    const double ratio = double(ui->aspectNumSpinBox->value()) / ui->aspectDenSpinBox->value();
    if (!m_tempProducer->get("force_aspect_ratio")
        && sameRatio(ratio, m_tempProducer->get_double("aspect_ratio")))
        return;
    m_tempProducer->set("force_aspect_ratio", QString::number(ratio, 'g', 6).toLatin1().constData());
    m_tempProducer->set("orvanta_aspect_num", ui->aspectNumSpinBox->text().toUtf8().constData());
    m_tempProducer->set("orvanta_aspect_den", ui->aspectDenSpinBox->text().toUtf8().constData());
}

void ImageProducerWidget::on_durationSpinBox_editingFinished()
{
    // The duration is read when the clip is rebuilt.
}

void ImageProducerWidget::on_repeatSpinBox_editingFinished()
{
    if (!m_tempProducer)
        return;
    const int before = qMax(1, m_tempProducer->get_int("ttl"));
    const int pictures = m_tempProducer->get_int("length") / before;
    m_tempProducer->set("ttl", ui->repeatSpinBox->value());
    if (m_tempProducer->get_int("orvanta_sequence"))
        fitSequenceLength(pictures);
}

void ImageProducerWidget::fitSequenceLength(int pictures)
{
    // Held for several frames each, the pictures need that many times the
    // frames; the clip would otherwise end part way through the sequence.
    const qint64 frames = qint64(pictures) * qMax(1, m_tempProducer->get_int("ttl"));
    const int length = int(qMin<qint64>(frames, std::numeric_limits<int>::max()));
    m_tempProducer->set("length", length);
    ui->durationSpinBox->setValue(length);
}

void ImageProducerWidget::on_sequenceCheckBox_clicked(bool checked)
{
    if (!m_tempProducer)
        return;
    Mlt::Producer& temp = *m_tempProducer;
    const QString resource = QString::fromUtf8(temp.get("resource"));
    ui->repeatSpinBox->setEnabled(checked);
    if (checked && !temp.get("orvanta_resource"))
        temp.set("orvanta_resource", resource.toUtf8().constData());
    temp.set("orvanta_sequence", checked ? 1 : 0);
    temp.set("ttl", ui->repeatSpinBox->value());
    if (checked) {
        const ImageSequence sequence(resource);
        if (!sequence.isValid())
            return;
        temp.set("begin", sequence.digits().toUtf8().constData());
        temp.set("resource", sequence.pattern().toUtf8().constData());
        emit showStatusMessage(tr("Getting length of image sequence..."), 5);
        const int pictures = sequence.countFiles();
        fitSequenceLength(pictures);
        emit showStatusMessage(tr("Reloading image sequence..."), 5);
    } else {
        temp.set("resource", temp.get("orvanta_resource"));
        temp.set("length", MediaClipProducer::roundHalfUp(fps() * 600));
        ui->durationSpinBox->setValue(
            MediaClipProducer::roundHalfUp(fps() * TamselSettings::singleton().imageDuration()));
    }
}

void ImageProducerWidget::on_defaultDurationButton_clicked()
{
    TamselSettings::singleton().setImageDuration(ui->durationSpinBox->value() / fps());
}

void ImageProducerWidget::on_resetButton_clicked()
{
    if (!m_tempProducer || !m_producer)
        return;
    Mlt::Controller* engine = Mlt::Controller::singleton();
    const QByteArray file = pictureOf(*m_tempProducer).toUtf8();
    QScopedPointer<Mlt::Producer> fresh(new Mlt::Producer(engine->profile(), nullptr, file.constData()));
    if (!fresh->is_valid()) {
        emit showStatusMessage(tr("Failed to open %1").arg(QString::fromUtf8(file)), 5);
        return;
    }
    // The clip's own filters and its place on the timeline stay: a reset
    // goes back on what this panel changes, not on the rest of the clip.
    Mlt::Controller::copyFilters(*m_producer, *fresh);
    if (const char* mark = m_producer->get(MediaClipProducer::kTimelineMark))
        fresh->set(MediaClipProducer::kTimelineMark, mark);
    fresh->set("out",
               MediaClipProducer::roundHalfUp(fps() * TamselSettings::singleton().imageDuration()) - 1);
    setProducer(fresh.data());
}

void ImageProducerWidget::on_okButton_clicked()
{
    if (!m_tempProducer || !m_producer)
        return;
    Mlt::Controller* engine = Mlt::Controller::singleton();
    // Built on what the panel shows (the sequence's pattern or the single
    // picture), so the player plays what was chosen: MLT's image producers
    // read their pictures when they are made.
    const QByteArray resource = m_tempProducer->get("resource");
    QScopedPointer<Mlt::Producer> rebuilt(
        new Mlt::Producer(engine->profile(), nullptr, resource.constData()));
    if (!rebuilt->is_valid()) {
        // Offered to the engine, a producer that does not open would close
        // the clip the player shows and leave it empty.
        LOG_WARNING() << "the clip's picture could not be opened" << resource;
        emit showStatusMessage(tr("Failed to open %1").arg(QString::fromUtf8(resource)), 5);
        return;
    }
    rebuilt->pass_list(*m_tempProducer, kApplyList);
    Mlt::Controller::copyFilters(*m_producer, *rebuilt);
    if (MediaClipProducer::isTimelineClip(*m_producer)) {
        // The timeline takes the rebuilt clip into the selected entry as one
        // undo step; the player keeps showing the timeline.
        rebuilt->set(MediaClipProducer::kTimelineMark, m_producer->get(MediaClipProducer::kTimelineMark));
        const int duration = ui->durationSpinBox->value();
        if (duration > rebuilt->get_length())
            rebuilt->set("length", duration);
        rebuilt->set_in_and_out(m_tempProducer->get_in(), duration - 1);
        emit producerChanged(rebuilt.data());
        return;
    }
    reopen(rebuilt.take());
}

void ImageProducerWidget::reopen(Mlt::Producer* producer)
{
    QScopedPointer<Mlt::Producer> owned(producer);
    Mlt::Controller* engine = Mlt::Controller::singleton();
    const int duration = ui->durationSpinBox->value();
    // Where the clip in the player stands and how it plays: the temporary
    // producer never plays.
    int position = m_producer ? m_producer->position() : 0;
    const double speed = m_producer ? m_producer->get_speed() : 0.0;
    if (duration > producer->get_length())
        producer->set("length", duration);
    producer->set("out", duration - 1);
    if (position > producer->get_out())
        position = producer->get_out();
    producer->set("in", m_tempProducer ? m_tempProducer->get_in() : 0);
    if (!producer->is_valid() || engine->setProducer(owned.take(), false) != 0) {
        setProducer(nullptr);
        return;
    }
    engine->stop();
    setProducer(producer);
    emit producerReopened();
    emit producerChanged(producer);
    engine->seek(position);
    engine->play(speed);
}

void ImageProducerWidget::on_cancelButton_clicked() {}
