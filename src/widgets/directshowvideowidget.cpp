/*
 * Builds a capture producer from two device lists, whose first entry, "None", stands for no
 * device. The device names become "dshow:" resources; producer() opens them, joins the two when
 * both work, and falls back to a producer marked with "error". setProducer() goes the other way
 * and selects the entries that a producer's resources name. A choice by the user in one of the
 * lists runs onDeviceChanged(), which emits producerChanged when replaceShownProducer() returns a
 * producer.
 */
#include "directshowvideowidget.h"

#include "capturedevices.h"

#include <mltcontroller.h>
#include <util.h>

#include <Mlt.h>

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QScopedPointer>
#include <QVBoxLayout>

namespace {

const QString kVideoPrefix = QStringLiteral("dshow:video=");
const QString kAudioPrefix = QStringLiteral("dshow:audio=");

// Starts at 1 to skip "None". Text that matches no entry leaves the selection unchanged.
void selectEntry(QComboBox* combo, const QString& text)
{
    for (int i = 1; i < combo->count(); ++i) {
        if (combo->itemText(i) == text) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

} // namespace

DirectShowVideoWidget::DirectShowVideoWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DirectShowVideoWidget"));
    auto layout = new QVBoxLayout(this);
    auto title = AbstractProducerWidget::titleLabel(tr("DirectShow"), QStringLiteral("label"), this);
    Util::setColorsToHighlight(title, QPalette::Window);
    layout->addWidget(title);

    auto grid = new QGridLayout;
    auto videoLabel = new QLabel(tr("Video Input"), this);
    videoLabel->setObjectName(QStringLiteral("label_3"));
    m_videoCombo = new QComboBox(this);
    m_videoCombo->setObjectName(QStringLiteral("videoCombo"));
    m_videoCombo->addItem(tr("None"));
    auto audioLabel = new QLabel(tr("Audio Input"), this);
    audioLabel->setObjectName(QStringLiteral("label_2"));
    m_audioCombo = new QComboBox(this);
    m_audioCombo->setObjectName(QStringLiteral("audioCombo"));
    m_audioCombo->addItem(tr("None"));
    videoLabel->setBuddy(m_videoCombo);
    audioLabel->setBuddy(m_audioCombo);
    grid->addWidget(videoLabel, 0, 0);
    grid->addWidget(m_videoCombo, 0, 1);
    grid->addWidget(audioLabel, 1, 0);
    grid->addWidget(m_audioCombo, 1, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    auto note = new QLabel(tr("This system has no DirectShow capture input: "
                              "a source chosen here cannot be opened."),
                           this);
    note->setObjectName(QStringLiteral("noteLabel"));
    note->setWordWrap(true);
    note->setVisible(!CaptureDevices::current().platformInputs.contains(QLatin1String("dshow")));
    layout->addWidget(note);
    layout->addStretch();

    // Needs the object names "videoCombo" and "audioCombo" to be set, because the slots are found
    // through them.
    QMetaObject::connectSlotsByName(this);
}

// The caller owns the result, which has "force_seekable" set to 0 on every return path. With both
// devices chosen, a video that fails to open leaves the audio alone as the result, while an audio
// that fails leads to the error producer.
Mlt::Producer* DirectShowVideoWidget::producer(Mlt::Profile& profile)
{
    // Index 0 is "None" and -1 an empty selection, so a device needs an index above 0. The two
    // resource texts below are used only when the matching flag is true.
    const bool hasVideo = m_videoCombo->currentIndex() > 0;
    const bool hasAudio = m_audioCombo->currentIndex() > 0;
    const QString videoResource = kVideoPrefix + m_videoCombo->currentText();
    const QString audioResource = kAudioPrefix + m_audioCombo->currentText();

    QScopedPointer<Mlt::Producer> video;
    if (hasVideo)
        video.reset(new Mlt::Producer(profile, videoResource.toLatin1().constData()));
    if (hasAudio) {
        QScopedPointer<Mlt::Producer> audio(
            new Mlt::Producer(profile, audioResource.toLatin1().constData()));
        QScopedPointer<Mlt::Producer> result;
        if (video && video->is_valid() && audio->is_valid()) {
            Mlt::Tractor tractor(profile);
            // The tractor is given both resources under its own properties, where setProducer()
            // looks for them.
            tractor.set("resource", video->get("resource"));
            tractor.set("resource2", audio->get("resource"));
            tractor.set_track(*video, 0);
            tractor.set_track(*audio, 1);
            // The new wrapper refers to the same tractor and holds its own reference, so the
            // tractor and its tracks outlive the local objects.
            result.reset(new Mlt::Producer(tractor));
        } else {
            // Ownership moves from audio to result, which keeps the producer from being deleted at
            // the end of the block.
            result.reset(audio.take());
        }
        if (result->is_valid()) {
            result->set("force_seekable", 0);
            return result.take();
        }
    } else if (video && video->is_valid()) {
        video->set("force_seekable", 0);
        return video.take();
    }

    // Reached when nothing was chosen or the opening failed. The names asked for are kept: with
    // both devices, video is in "resource" and audio in "resource2"; with audio alone it is in
    // "resource", so setProducer() can select them again.
    auto p = new Mlt::Producer(profile, "color:");
    if (hasVideo)
        p->set("resource", videoResource.toLatin1().constData());
    if (hasAudio)
        p->set(hasVideo ? "resource2" : "resource", audioResource.toLatin1().constData());
    p->set("error", 1);
    p->set("force_seekable", 0);
    return p;
}

void DirectShowVideoWidget::setProducer(Mlt::Producer* producer)
{
    if (producer) {
        const QString resource = QString::fromLatin1(producer->get("resource"));
        // "dshow:video=Cam" selects the entry "Cam". A resource with neither prefix, or a missing
        // one, which reads as an empty string, changes no list.
        if (resource.startsWith(kVideoPrefix))
            selectEntry(m_videoCombo, resource.mid(kVideoPrefix.size()));
        else if (resource.startsWith(kAudioPrefix))
            selectEntry(m_audioCombo, resource.mid(kAudioPrefix.size()));
        // The second resource is tested for audio only, as producer() never puts a video device
        // there.
        const QString resource2 = QString::fromLatin1(producer->get("resource2"));
        if (resource2.startsWith(kAudioPrefix))
            selectEntry(m_audioCombo, resource2.mid(kAudioPrefix.size()));
    }
    AbstractProducerWidget::setProducer(producer);
}

void DirectShowVideoWidget::on_videoCombo_activated(int)
{
    onDeviceChanged();
}

void DirectShowVideoWidget::on_audioCombo_activated(int)
{
    onDeviceChanged();
}

// Serves both lists; the index passed to the slots is not needed because producer() reads the
// current entries itself.
void DirectShowVideoWidget::onDeviceChanged()
{
    if (Mlt::Producer* replaced = replaceShownProducer())
        emit producerChanged(replaced);
}
