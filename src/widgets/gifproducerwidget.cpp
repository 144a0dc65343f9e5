/*
 * Shows the details of an animated GIF clip and applies edits by building a replacement instead of
 * altering the clip held. setProducer() fills the controls and measures one pass; setOutPoint()
 * and reset() touch the controls alone. apply() opens the GIF again, carries over settings and
 * filters, and gives the result either to the timeline through producerChanged() or to reopen().
 * The latter puts it in the player and calls setProducer() with it, so that the panel follows the
 * new clip.
 */
#include "gifproducerwidget.h"

#include "mediaclipproducer.h"
#include "mltcontroller.h"
#include "timespinbox.h"

#include <logger.h>

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

// The still-image panel's look, so that the two read as one kind of page.
const char* const kGifPanelStyle =
    "#GifProducerWidget{background-color:rgb(26, 30, 34);}"
    "QLabel,QCheckBox{color:rgb(185,185,185);}"
    "QSpinBox{color:rgb(225,225,225);background-color:rgb(40,44,48);}";
const char* const kGifButtonStyle =
    "QPushButton{border-radius:3px;border:1px solid;border-color:black;"
    "background-color:rgb(82,82,82);color:rgb(185,185,185);padding:2px 10px;}";
const char* const kGifLineEditStyle =
    "QLineEdit{border:1px;border-radius:3px;background-color:rgb(82,82,82);"
    "color:rgb(185,185,185);padding-left:4px;}";

QSpinBox* gifAspectBox(const char* name, QWidget* parent)
{
    auto box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    // Starting at 1 keeps the second number from being zero where apply() divides by it.
    box->setRange(1, 9999);
    box->setValue(1);
    return box;
}

} // namespace

GifProducerWidget::GifProducerWidget(QWidget* parent)
    : QWidget(parent)
{
    // The panel's style sheet selects it by this name; if the two differ, the background colour is
    // lost.
    setObjectName(QStringLiteral("GifProducerWidget"));
    // A QWidget subclass does not paint a style sheet background by itself without this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QString::fromLatin1(kGifPanelStyle));

    auto layout = new QVBoxLayout(this);
    m_fileLabel = new QLabel(this);
    m_fileLabel->setObjectName(QStringLiteral("filenameLabel"));
    m_fileLabel->setAlignment(Qt::AlignCenter);
    m_fileLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = m_fileLabel->font();
    bold.setBold(true);
    m_fileLabel->setFont(bold);
    layout->addWidget(m_fileLabel);

    auto grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    int row = 0;
    grid->addWidget(new QLabel(tr("Resolution"), this), row, 0);
    {
        auto size = new QHBoxLayout;
        size->setSpacing(6);
        m_width = new QLineEdit(this);
        m_width->setObjectName(QStringLiteral("widthLineEdit"));
        m_height = new QLineEdit(this);
        m_height->setObjectName(QStringLiteral("heightLineEdit"));
        for (QLineEdit* edit : {m_width, m_height}) {
            edit->setReadOnly(true);
            edit->setStyleSheet(QString::fromLatin1(kGifLineEditStyle));
            edit->setMaximumWidth(80);
        }
        size->addWidget(m_width);
        size->addWidget(new QLabel(QStringLiteral("x"), this));
        size->addWidget(m_height);
        size->addStretch();
        grid->addLayout(size, row++, 1);
    }
    grid->addWidget(new QLabel(tr("Duration"), this), row, 0);
    m_duration = new TimeSpinBox(this);
    m_duration->setObjectName(QStringLiteral("durationSpinBox"));
    // A clip lasts at least one frame. The upper end is the largest int, which is why apply()
    // works out the out point in 64 bits.
    m_duration->setRange(1, std::numeric_limits<int>::max());
    grid->addWidget(m_duration, row++, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(tr("One pass"), this), row, 0);
    m_pass = new QLabel(this);
    m_pass->setObjectName(QStringLiteral("passLabel"));
    grid->addWidget(m_pass, row++, 1);
    grid->addWidget(new QLabel(tr("Pixel aspect ratio"), this), row, 0);
    {
        auto aspect = new QHBoxLayout;
        aspect->setSpacing(6);
        m_aspectNum = gifAspectBox("aspectNumSpinBox", this);
        m_aspectDen = gifAspectBox("aspectDenSpinBox", this);
        aspect->addWidget(m_aspectNum);
        aspect->addWidget(new QLabel(QStringLiteral(":"), this));
        aspect->addWidget(m_aspectDen);
        aspect->addStretch();
        grid->addLayout(aspect, row++, 1);
    }
    m_loop = new QCheckBox(tr("Repeat the animation"), this);
    m_loop->setObjectName(QStringLiteral("loopCheckBox"));
    m_loop->setToolTip(tr("When the clip lasts longer than one pass, play the animation again "
                          "instead of holding its last frame"));
    grid->addWidget(m_loop, row++, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    auto buttons = new QHBoxLayout;
    m_reset = new QPushButton(tr("Reset"), this);
    m_reset->setObjectName(QStringLiteral("resetButton"));
    m_apply = new QPushButton(tr("Apply"), this);
    m_apply->setObjectName(QStringLiteral("okButton"));
    for (QPushButton* button : {m_reset, m_apply}) {
        button->setStyleSheet(QString::fromLatin1(kGifButtonStyle));
        buttons->addWidget(button, 1);
    }
    layout->addLayout(buttons);
    layout->addStretch();

    connect(m_apply, &QPushButton::clicked, this, &GifProducerWidget::apply);
    connect(m_reset, &QPushButton::clicked, this, &GifProducerWidget::reset);
}

GifProducerWidget::~GifProducerWidget() = default;

// Only the path comes from the held clip. Its in and out points, loop setting, aspect and filters
// stay behind, so the result suits both measuring one pass and serving as the base for apply().
Mlt::Producer* GifProducerWidget::producer(Mlt::Profile& profile)
{
    if (!m_producer)
        return new Mlt::Producer();
    return new Mlt::Producer(profile, nullptr, m_producer->get("resource"));
}

void GifProducerWidget::setProducer(Mlt::Producer* producer)
{
    // First, because the rest of the method, producer() included, reads m_producer. After a null
    // the controls keep showing the last clip.
    AbstractProducerWidget::setProducer(producer);
    if (!producer || !m_producer)
        return;
    Mlt::Producer& clip = *m_producer;
    const QString path = QString::fromUtf8(clip.get("resource"));
    m_fileLabel->setText(QFileInfo(path).fileName());
    m_fileLabel->setToolTip(path);
    m_width->setText(QString::fromUtf8(clip.get("meta.media.width")));
    m_height->setText(QString::fromUtf8(clip.get("meta.media.height")));

    // One pass is what the GIF's own timing gives at the engine's rate,
    // read from a fresh producer: the clip's length may have been stretched.
    {
        // The parameter hides the method of the same name, hence this->. If the GIF no longer
        // opens, the clip's own length stands in for one pass.
        QScopedPointer<Mlt::Producer> fresh(this->producer(Mlt::Controller::singleton()->profile()));
        m_passLength = fresh->is_valid() ? fresh->get_length() : clip.get_length();
    }
    m_pass->setText(QString::fromUtf8(clip.frames_to_time(m_passLength, mlt_time_smpte_df)));
    // The out point is inclusive: in 0 and out 49 make 50 frames.
    m_duration->setValue(clip.get_out() - clip.get_in() + 1);
    m_loop->setChecked(clip.get_int("loop") != 0);
    // The two numbers are stored beside the ratio because it cannot give them back: 16:15 is kept
    // as 1.06667. Unless both are present, the boxes show 1:1.
    if (clip.get("orvanta_aspect_num") && clip.get("orvanta_aspect_den")) {
        m_aspectNum->setValue(clip.get_int("orvanta_aspect_num"));
        m_aspectDen->setValue(clip.get_int("orvanta_aspect_den"));
    } else {
        m_aspectNum->setValue(1);
        m_aspectDen->setValue(1);
    }
}

// Updates the duration box alone; the clip keeps its length until Apply. With in 10, an out of 59
// shows 50 frames.
void GifProducerWidget::setOutPoint(int out)
{
    if (m_producer)
        m_duration->setValue(out - m_producer->get_in() + 1);
}

void GifProducerWidget::apply()
{
    if (!m_producer)
        return;
    Mlt::Controller* engine = Mlt::Controller::singleton();
    const QByteArray resource = m_producer->get("resource");
    // The scoped pointer frees the new producer on the early returns; only the path through
    // reopen() gives it up.
    QScopedPointer<Mlt::Producer> rebuilt(producer(engine->profile()));
    if (!rebuilt->is_valid()) {
        // Offered to the engine, a producer that does not open would close
        // the clip the player shows and leave it empty.
        LOG_WARNING() << "the clip's GIF could not be opened" << resource;
        emit showStatusMessage(tr("Failed to open %1").arg(QString::fromUtf8(resource)), 5);
        return;
    }
    // Properties the clip did not have and the panel leaves at their
    // defaults stay unwritten, so an Apply that changes nothing changes no
    // saved project.
    if (m_loop->isChecked() || m_producer->get("loop"))
        rebuilt->set("loop", m_loop->isChecked() ? 1 : 0);
    // Equal numbers count as square whatever they are, so 3:3 is treated like 1:1.
    const bool square = m_aspectNum->value() == m_aspectDen->value();
    if (!square || m_producer->get("force_aspect_ratio")) {
        const double ratio = double(m_aspectNum->value()) / m_aspectDen->value();
        rebuilt->set("force_aspect_ratio", QString::number(ratio, 'g', 6).toLatin1().constData());
        rebuilt->set("orvanta_aspect_num", m_aspectNum->value());
        rebuilt->set("orvanta_aspect_den", m_aspectDen->value());
    }
    // The new producer comes straight from the file, so the clip's filters have to be brought over
    // or Apply would drop them.
    Mlt::Controller::copyFilters(*m_producer, *rebuilt);

    // With in 10 and a duration of 50, out is 59. At the largest duration the sum would be
    // 2147483656, beyond an int; capping it at 2147483646 leaves room for the out + 1 below.
    const int in = m_producer->get_in();
    const int out = int(std::min<qint64>(qint64(in) + m_duration->value() - 1,
                                         std::numeric_limits<int>::max() - 1));
    // Must precede set_in_and_out(), since MLT cuts an out point back to the producer's length:
    // out 59 needs a length of 60. A shorter duration leaves the length alone and just moves the
    // out point.
    if (out + 1 > rebuilt->get_length())
        rebuilt->set("length", out + 1);
    if (MediaClipProducer::isTimelineClip(*m_producer)) {
        // The timeline takes the rebuilt clip into the selected entry as one
        // undo step; the player keeps showing the timeline.
        rebuilt->set(MediaClipProducer::kTimelineMark,
                     m_producer->get(MediaClipProducer::kTimelineMark));
        rebuilt->set_in_and_out(in, out);
        // The wrapper is still owned here and is deleted on return, so a receiver must take what
        // it needs during the signal and not keep the pointer.
        emit producerChanged(rebuilt.data());
        return;
    }
    rebuilt->set_in_and_out(in, out);
    reopen(rebuilt.take());
}

// Changes the controls only; the clip follows when Apply is pressed.
void GifProducerWidget::reset()
{
    if (!m_producer)
        return;
    // m_passLength can be below 1 when no length was obtained, and the duration box starts at 1.
    m_duration->setValue(std::max(1, m_passLength));
    m_loop->setChecked(false);
    m_aspectNum->setValue(1);
    m_aspectDen->setValue(1);
}

// Takes ownership of the producer and passes it on to the engine. The raw pointer is used again
// only after the engine has accepted it.
void GifProducerWidget::reopen(Mlt::Producer* producer)
{
    QScopedPointer<Mlt::Producer> owned(producer);
    Mlt::Controller* engine = Mlt::Controller::singleton();
    // Where the clip in the player stands and how it plays.
    int position = m_producer ? m_producer->position() : 0;
    const double speed = m_producer ? m_producer->get_speed() : 0.0;
    // The new clip may be shorter: position 80 becomes 49 when the new out point is 49.
    position = std::min(position, producer->get_out());
    // Position and speed were read before this call because it replaces what the player shows. On
    // failure the panel lets go of its clip, and neither signal is sent.
    if (engine->setProducer(owned.take(), false) != 0) {
        setProducer(nullptr);
        return;
    }
    // Playback is halted while the panel and the listeners switch over. The panel takes the new
    // clip before the signals go out, so a slot that looks at it finds the new values; position
    // and speed are restored last.
    engine->stop();
    setProducer(producer);
    emit producerReopened();
    emit producerChanged(producer);
    engine->seek(position);
    // A clip that was paused has speed 0 and so stays paused at the restored position.
    engine->play(speed);
}
