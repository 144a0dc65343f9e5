/*
 * Shows a media clip's file, points and speed, and rebuilds the clip on request. setProducer()
 * keeps a handle to the clip in m_producer and a separate working copy in m_tempProducer, which
 * refill() shows in the controls. Finishing a speed edit sets m_speedEdited and starts the
 * flashing; apply() builds a new producer from the working copy. A timeline clip leaves through
 * producerChanged, while reopen() gives a player clip to the engine and loads it back through
 * setProducer(). The advanced panel's result joins the same path in on_advanced_exited().
 */
#include "avformatproducersimplewidget.h"
#include "ui_avformatproducersimplewidget.h"

#include "avformatproducerwidget.h"
#include "mediaclipproducer.h"
#include "mltcontroller.h"
#include "producerhelpers.h"
#include "sharedframe.h"

#include <logger.h>

#include <QDockWidget>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QScrollArea>

namespace {

const char* const kButtonStyle =
    "QPushButton{border-radius:3px;border:1px solid;border-color:black;"
    "background-color:rgb(82,82,82);color:rgb(185,185,185);}";
const char* const kFlashStyle =
    "QPushButton{border-radius:3px;border:1px solid;border-color:black;"
    "background-color:rgb(192,72,44);color:rgb(225,225,225);}";
const char* const kStoppedStyle =
    "QPushButton{border-radius:3px;border:1px solid;border-color:black;"
    "background-color:rgb(100,100,100);color:rgb(225,225,225);}";

} // namespace

AvformatProducerSimpleWidget::AvformatProducerSimpleWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::AvformatProducerSimpleWidget)
{
    // setupUi() connects the slots of the form's controls by name: renaming such a slot breaks its
    // link without a compile error.
    ui->setupUi(this);
    setObjectName(QStringLiteral("AvformatProducerSimpleWidget"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#AvformatProducerSimpleWidget{background-color:rgb(26, 30, 34);}"
                                 "QLabel{color:rgb(185,185,185);}"));
    for (QPushButton* button : {ui->advanced, ui->resetButton, ui->okButton})
        button->setStyleSheet(QString::fromLatin1(kButtonStyle));
    QFont font = ui->filenameLabel->font();
    font.setPointSize(14);
    ui->filenameLabel->setFont(font);
    for (QAbstractSpinBox* box : {static_cast<QAbstractSpinBox*>(ui->startPointSpinBox),
                                  static_cast<QAbstractSpinBox*>(ui->endPointSpinBox)}) {
        box->setButtonSymbols(QAbstractSpinBox::NoButtons);
        box->setFrame(false);
        box->setStyleSheet(QStringLiteral("background:transparent;border:none;color:rgb(185,185,185);"));
    }
    ui->speedSpinBox->setStyleSheet(QStringLiteral("color:rgb(225,225,225);background-color:rgb(40,44,48);"));
    connectToDisplay();
    m_flashTimer.setInterval(150);
    connect(&m_flashTimer, &QTimer::timeout, this, &AvformatProducerSimpleWidget::okButtonFlash);
    // setGraphicsEffect() hands the effect to the button, which deletes it; the member only
    // borrows it.
    m_opacityEffect = new QGraphicsOpacityEffect(ui->okButton);
    m_opacityEffect->setOpacity(1.0);
    ui->okButton->setGraphicsEffect(m_opacityEffect);
}

AvformatProducerSimpleWidget::~AvformatProducerSimpleWidget()
{
    m_flashTimer.stop();
    // The dock has no parent of its own: its advanced panel must not outlive
    // this panel and go on reopening clips in the player.
    delete m_advancedDock.data();
}

Mlt::Producer* AvformatProducerSimpleWidget::producer(Mlt::Profile&)
{
    return nullptr;
}

void AvformatProducerSimpleWidget::setProducer(Mlt::Producer* producer)
{
    m_tempProducer.reset();
    m_producer.reset();
    if (!producer)
        return;
    loadPreset(*producer);
    const double speed = GetSpeedFromProducer(producer);
    // A second handle on the same MLT producer, not a copy: refresh() recognises the clip by
    // comparing the underlying pointers.
    m_producer.reset(new Mlt::Producer(producer->get_producer()));
    m_tempProducer.reset(createProducer(Mlt::Controller::singleton()->profile(), producer, speed));
    // Filled at once rather than only at the next frame the display shows:
    // a player standing still shows none, and the panel would stay blank.
    refill();
    // refill() has just disconnected the display, so connecting must come after it; the next frame
    // refills once more and disconnects again.
    connectToDisplay();
}

bool AvformatProducerSimpleWidget::refresh(Mlt::Producer* producer)
{
    if (!producer || !m_producer || !m_tempProducer
        || producer->get_producer() != m_producer->get_producer())
        return false;
    // Clips of one file share their producer: another clip of it brings its
    // own points, and what was typed for the clip before is let go with it.
    // The clip shown already keeps what is being typed for it.
    if (producer->get_in() != m_tempProducer->get_in()
        || producer->get_out() != m_tempProducer->get_out()) {
        MediaClipProducer::carry(*producer, *m_tempProducer, false);
        refill();
        stopTimer();
    }
    return true;
}

Mlt::Producer* AvformatProducerSimpleWidget::createProducer(Mlt::Profile& profile,
                                                            Mlt::Producer* source, double speed)
{
    Mlt::Producer* producer = MediaClipProducer::create(profile, ProducerFileName(source), speed);
    MediaClipProducer::carry(*source, *producer, false);
    return producer;
}

void AvformatProducerSimpleWidget::connectToDisplay()
{
    if (QObject* display = Mlt::Controller::singleton()->videoWidget()) {
        // indexOfSignal() needs the normalized signature, without const and reference. The unique
        // connection lets setProducer() and reopen() both call this without a frame arriving
        // twice.
        if (display->metaObject()->indexOfSignal("frameDisplayed(SharedFrame)") >= 0)
            connect(display, SIGNAL(frameDisplayed(const SharedFrame&)), this,
                    SLOT(onFrameDisplayed(const SharedFrame&)), Qt::UniqueConnection);
    }
}

void AvformatProducerSimpleWidget::disconnectFromDisplay()
{
    if (QObject* display = Mlt::Controller::singleton()->videoWidget())
        disconnect(display, SIGNAL(frameDisplayed(const SharedFrame&)), this,
                   SLOT(onFrameDisplayed(const SharedFrame&)));
}

void AvformatProducerSimpleWidget::onFrameDisplayed(const SharedFrame&)
{
    refill();
}

void AvformatProducerSimpleWidget::refill()
{
    // One frame is enough: staying connected would overwrite what the user types at every
    // displayed frame.
    disconnectFromDisplay();
    if (!m_tempProducer)
        return;
    // Everything shown is read from the producer as opened: decoding a
    // picture of it would only start a decoder that nothing shows.
    const double speed = GetSpeedFromProducer(m_tempProducer.data());
    const QString file = ProducerFileName(m_tempProducer.data());
    const QString caption = MediaClipProducer::caption(file, speed);
    ui->filenameLabel->setText(ui->filenameLabel->fontMetrics().elidedText(
        caption, Qt::ElideLeft, qMax(0, width() - 30)));
    ui->filenameLabel->setToolTip(file);
    ui->startPointSpinBox->setValue(m_tempProducer->get_in());
    ui->endPointSpinBox->setValue(m_tempProducer->get_out());
    // The controls are about to match the working copy, so reopen() has no speed change to
    // convert. setValue() does not emit editingFinished, so the flag stays false.
    m_speedEdited = false;
    ui->speedSpinBox->setValue(speed);
}

void AvformatProducerSimpleWidget::on_speedSpinBox_editingFinished()
{
    if (!m_tempProducer)
        return;
    // The box also finishes editing when it merely loses focus, so the flag does not prove that
    // the value differs.
    m_speedEdited = true;
    m_flashTimer.start();
}

void AvformatProducerSimpleWidget::okButtonFlash()
{
    ui->okButton->setStyleSheet(QString::fromLatin1(kFlashStyle));
    // Starting at 1.0 and rising, the ticks give 1.2, 1.0, 0.8, 0.6, 0.4, then 0.6 on the way up
    // again. The effect caps opacity at 1, so 1.2 shows as fully opaque.
    m_flashOpacity += m_flashFalling ? -0.2 : 0.2;
    if (m_flashOpacity > 0.9)
        m_flashFalling = true;
    else if (m_flashOpacity < 0.5)
        m_flashFalling = false;
    m_opacityEffect->setOpacity(m_flashOpacity);
}

void AvformatProducerSimpleWidget::stopTimer()
{
    // The button keeps this look until the next flash; kButtonStyle is set on it in the
    // constructor only.
    ui->okButton->setStyleSheet(QString::fromLatin1(kStoppedStyle));
    m_flashTimer.stop();
    m_flashOpacity = 1.0;
    m_opacityEffect->setOpacity(1.0);
}

void AvformatProducerSimpleWidget::on_resetButton_clicked()
{
    refill();
    stopTimer();
}

void AvformatProducerSimpleWidget::on_okButton_clicked()
{
    apply(ui->speedSpinBox->value());
}

void AvformatProducerSimpleWidget::apply(double speed)
{
    // A panel whose clip the engine refused holds nothing to build from.
    if (!m_tempProducer || !m_producer)
        return;
    QScopedPointer<Mlt::Producer> rebuilt(
        createProducer(Mlt::Controller::singleton()->profile(), m_tempProducer.data(), speed));
    // A failure returns before stopTimer(), so a flashing button goes on flashing and the typed
    // speed stays in the box for another try.
    if (!rebuilt->is_valid()) {
        // Offered to the engine or the timeline, a producer of a file that no
        // longer opens would take the clip's place with nothing.
        LOG_WARNING() << "the clip's media could not be opened" << ProducerFileName(m_tempProducer.data());
        emit showStatusMessage(tr("Failed to open %1").arg(ProducerFileName(m_tempProducer.data())));
        return;
    }
    stopTimer();
    if (MediaClipProducer::isTimelineClip(*rebuilt)) {
        Mlt::Controller::copyFilters(*m_producer, *rebuilt);
        // rebuilt is deleted when this function returns, so receivers must be connected directly
        // and take their own reference during the signal.
        emit producerChanged(rebuilt.data());
        return;
    }
    reopen(rebuilt.take());
}

void AvformatProducerSimpleWidget::reopen(Mlt::Producer* producer)
{
    QScopedPointer<Mlt::Producer> owned(producer);
    Mlt::Controller* engine = Mlt::Controller::singleton();
    // Where the clip in the player stands and how it plays: the rebuilt
    // producer has not played yet.
    int position = m_producer ? m_producer->position() : 0;
    const double playSpeed = m_producer ? m_producer->get_speed() : 0.0;
    if (m_speedEdited && m_tempProducer) {
        // Old speed over new: going from 1.0 to 2.0 gives 0.5, since twice the speed needs half
        // the frames.
        const double ratio = GetSpeedFromProducer(m_tempProducer.data()) / ui->speedSpinBox->value();
        // The shown points are frames of the clip, both included.
        const int duration = ui->endPointSpinBox->value() - ui->startPointSpinBox->value() + 1;
        // The clip's points at its old speed: the rebuilt producer's are
        // already cut to its new length.
        const MediaClipProducer::Points points = MediaClipProducer::rescale(
            duration, m_tempProducer->get_in(), m_tempProducer->get_out(), position, ratio);
        // Length goes first: MLT limits in and out to the producer's length, and slowing a clip
        // can move its points past the old end.
        producer->set("length", points.length);
        producer->set_in_and_out(points.in, points.out);
        position = points.position;
    }
    // This function is public, so a caller may not have made the check in apply(). An invalid
    // producer is freed by owned before the engine changes anything.
    if (!producer->is_valid()) {
        setProducer(nullptr);
        return;
    }
    // take() gives the pointer up before the outcome is known: on failure it must be neither used
    // nor deleted here.
    if (engine->setProducer(owned.take(), false) != 0) {
        setProducer(nullptr);
        return;
    }
    engine->stop();
    // Must follow the conversion above, which reads the old working copy. It also clears
    // m_speedEdited through refill(), so a second Apply does not rescale again.
    setProducer(producer);
    connectToDisplay();
    emit producerReopened();
    emit producerChanged(producer);
    engine->seek(position);
    engine->play(playSpeed);
}

void AvformatProducerSimpleWidget::on_advanced_clicked()
{
    // A dock from an earlier press is replaced, so the new panel starts from the current clip.
    if (m_advancedDock) {
        if (QScrollArea* area = qobject_cast<QScrollArea*>(m_advancedDock->widget())) {
            if (area->widget())
                area->widget()->deleteLater();
        }
        delete m_advancedDock.data();
    }
    auto panel = new AvformatProducerWidget(this);
    auto dock = new QDockWidget(tr("Properties"));
    dock->setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    dock->setWindowModality(Qt::WindowModal);
    dock->setObjectName(QStringLiteral("propertiesDock"));
    dock->setMinimumWidth(410);
    dock->setStyleSheet(QStringLiteral(".QWidget {background-color: rgb(53,53,53)}"));
    auto area = new QScrollArea;
    area->setWidgetResizable(true);
    dock->setWidget(area);
    m_advancedDock = dock;
    connect(panel, &AvformatProducerWidget::advancedExited, this,
            &AvformatProducerSimpleWidget::on_advanced_exited);
    panel->setProducer(m_producer.data());
    // setWidget() moves the panel from this widget to the scroll area, so deleting the dock
    // deletes the panel too.
    area->setWidget(panel);
    dock->show();
    dock->raise();
}

void AvformatProducerSimpleWidget::on_advanced_exited(bool confirmed, Mlt::Producer* changed)
{
    if (!confirmed || !changed || !m_tempProducer) {
        if (m_advancedDock)
            m_advancedDock->hide();
        return;
    }
    // The choices go into the working copy because apply() builds from it.
    m_tempProducer->pass_list(*changed, MediaClipProducer::kPassList);
    m_tempProducer->set_in_and_out(changed->get_in(), changed->get_out());
    if (const char* mark = changed->get(MediaClipProducer::kTimelineMark))
        m_tempProducer->set(MediaClipProducer::kTimelineMark, mark);
    // Hidden, not deleted: this slot runs inside a signal of the panel, which lives in the dock
    // and still owns the changed producer.
    if (m_advancedDock)
        m_advancedDock->hide();
    // The speed comes from this panel's box, so a typed speed not yet applied takes effect too.
    apply(ui->speedSpinBox->value());
}

void AvformatProducerSimpleWidget::keyPressEvent(QKeyEvent* event)
{
    if (ui->speedSpinBox->hasFocus()
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Leaving without the base call keeps the event accepted, so Return ends the edit and does
        // not travel on to the parent widgets.
        ui->speedSpinBox->clearFocus();
        return;
    }
    QWidget::keyPressEvent(event);
}
