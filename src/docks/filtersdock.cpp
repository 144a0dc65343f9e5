#include "filtersdock.h"

#include "qmlmetadata.h"

#include <QLabel>

FiltersDock::FiltersDock(MetadataModel* metadataModel, AttachedFiltersModel* attachedModel,
                         bool video, QWidget* parent)
    : QDockWidget(parent)
    , m_metadataModel(metadataModel)
    , m_attachedModel(attachedModel)
    , m_video(video)
{
    setObjectName(video ? QStringLiteral("videoFiltersDock") : QStringLiteral("audioFiltersDock"));
    setWindowTitle(video ? tr("Video Filter") : tr("Audio Filter"));
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setStyleSheet(QStringLiteral("color: rgb(225,225,225)"));
    setWidget(m_label);
    clearCurrentFilter(-1);
}

FiltersDock::~FiltersDock() = default;

void FiltersDock::setExtraQmlContextProperty(const QString& name, QObject* object)
{
    m_contextProperties.insert(name, object);
}

QObject* FiltersDock::extraQmlContextProperty(const QString& name) const
{
    return m_contextProperties.value(name).data();
}

void FiltersDock::setCurrentFilter(QObject* filter, QmlMetadata* meta, int)
{
    m_currentFilter = filter;
    m_label->setText(meta ? meta->name() : QString());
}

void FiltersDock::clearCurrentFilter(int)
{
    m_currentFilter = nullptr;
    m_label->setText(m_video ? tr("No video filter selected") : tr("No audio filter selected"));
}

void FiltersDock::setFadeInDuration(int duration)
{
    m_fadeInDuration = duration;
}

void FiltersDock::setFadeOutDuration(int duration)
{
    m_fadeOutDuration = duration;
}

void FiltersDock::setCurrentClipFrameFromTimeline(int position)
{
    if (position == m_position)
        return;
    m_position = position;
    emit changePosition(position);
}

void FiltersDock::onChangePosition()
{
    // Only the shown filter's panel follows the playhead. Asking the
    // timeline to seek from here would answer every playhead move with
    // another one.
    if (m_currentFilter)
        emit positionChanged();
}
