#include "filtercontroller.h"

#include "qmlfilter.h"

#include <mltcontroller.h>
#include <qmlmetadata.h>

#include <Mlt.h>

FilterController::FilterController(QObject* parent)
    : QObject(parent)
{
    m_attached.setMetadataLookup(
        [this](Mlt::Service& filter) { return metadataForService(&filter); });
    connect(&m_attached, &AttachedFiltersModel::changed, this, []() {
        if (Mlt::Controller* engine = Mlt::Controller::singleton())
            engine->refreshConsumer(false);
    });
    connect(&m_attached, &QAbstractItemModel::modelAboutToBeReset, this,
            [this]() { setCurrentFilter(-1); });
    connect(&m_attached, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int) { onRowsRemoved(first); });
    // A new filter becomes current once the attaching call (and the undo
    // step it records) has finished. The row is followed until then: an
    // undo, a reset or another insert may move or drop it meanwhile.
    connect(&m_attached, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int) {
                const QPersistentModelIndex index(m_attached.index(first, 0));
                QMetaObject::invokeMethod(
                    this, [this, index]() { onRowInserted(index); }, Qt::QueuedConnection);
            });
    connect(&m_attached, &AttachedFiltersModel::duplicateAddFailed, this,
            &FilterController::onDuplicateAddFailed);
}

FilterController::~FilterController()
{
    delete m_currentFilter;
}

void FilterController::setTimelineModel(MultitrackModel* model)
{
    m_attached.setTimelineModel(model);
}

void FilterController::addMetadata(QmlMetadata* metadata)
{
    if (metadata && !m_catalogue.contains(metadata))
        m_catalogue.append(metadata);
}

QmlMetadata* FilterController::metadataForService(Mlt::Service* service) const
{
    if (!service || !service->is_valid())
        return nullptr;
    QString id = QString::fromUtf8(service->get("orvanta:filter"));
    if (id.isEmpty())
        id = QString::fromUtf8(service->get("mlt_service"));
    for (QmlMetadata* metadata : m_catalogue) {
        if (metadata->uniqueId() == id)
            return metadata;
    }
    return nullptr;
}

QmlMetadata* FilterController::metadataForUniqueId(const char* id) const
{
    const QString text = QString::fromUtf8(id);
    for (QmlMetadata* metadata : m_catalogue) {
        if (metadata->uniqueId() == text)
            return metadata;
    }
    return nullptr;
}

void FilterController::setProducer(Mlt::Producer* producer)
{
    // Only timeline items carry filters the panels edit; a clip opened in
    // the source player does not.
    if (!producer || !producer->get_int("_orvanta:multitrack-item")
        || producer->get_int("meta.fx_cut"))
        return;
    m_attached.setProducer(producer);
}

void FilterController::setCurrentFilter(int row)
{
    if (row < -1)
        row = -1;
    if (row >= m_attached.rowCount() || row == m_currentRow)
        return;
    m_currentRow = row;
    QmlMetadata* metadata = row >= 0 ? m_attached.getMetadata(row) : nullptr;
    // A filter the catalogue does not describe has no panel.
    QmlFilter* filter = metadata ? new QmlFilter(m_attached.getFilter(row), metadata) : nullptr;
    emit currentFilterAboutToChange(row);
    emit currentFilterChanged(filter, metadata, row);
    replaceCurrentFilter(filter);
}

void FilterController::refreshCurrentFilter(int)
{
    if (m_currentRow == -1)
        return;
    emit currentFilterChanged(m_currentFilter, m_attached.getMetadata(m_currentRow), m_currentRow);
}

void FilterController::replaceCurrentFilter(QmlFilter* filter)
{
    QmlFilter* previous = m_currentFilter;
    m_currentFilter = filter;
    delete previous;
    if (filter) {
        connect(filter, &QmlFilter::filterPropertyValueChanged, this,
                &FilterController::filterPropertyValueChanged);
    }
}

void FilterController::onRowsRemoved(int first)
{
    // The row that took the removed one's place, or the new last row.
    int row = first;
    if (row >= m_attached.rowCount())
        row = m_attached.rowCount() - 1;
    m_currentRow = -2;
    setCurrentFilter(row);
}

void FilterController::onRowInserted(const QPersistentModelIndex& index)
{
    if (!index.isValid())
        return;
    const int row = index.row();
    m_currentRow = row;
    QmlMetadata* metadata = m_attached.getMetadata(row);
    QmlFilter* filter = metadata ? new QmlFilter(m_attached.getFilter(row), metadata) : nullptr;
    if (filter)
        filter->setIsNew(true);
    emit currentFilterAboutToChange(row);
    emit currentFilterChanged(filter, metadata, row);
    replaceCurrentFilter(filter);
}

void FilterController::onDuplicateAddFailed(int row)
{
    const QmlMetadata* metadata = m_attached.getMetadata(row);
    emit statusChanged(tr("Only one %1 filter is allowed.").arg(metadata ? metadata->name() : QString()));
    setCurrentFilter(row);
}

QmlFilter* FilterController::currentFilterFor(Mlt::Filter* filter) const
{
    if (m_currentRow == -1 || !m_currentFilter || !filter || !m_currentFilter->filter())
        return nullptr;
    if (m_currentFilter->filter()->get_filter() != filter->get_filter())
        return nullptr;
    return m_currentFilter;
}

void FilterController::changeKeyFrames(Mlt::Filter* filter,
                                       const std::function<void(QmlFilter&)>& change)
{
    if (QmlFilter* current = currentFilterFor(filter)) {
        change(*current);
        return;
    }
    // Not the one shown: the undo steps of a filter's keyframes still change
    // that filter, through a panel object of its own for the time of the
    // change.
    if (!filter || !filter->is_valid())
        return;
    QmlMetadata* metadata = metadataForService(filter);
    if (!metadata)
        return;
    QmlFilter transient(new Mlt::Filter(filter->get_filter()), metadata);
    change(transient);
}

void FilterController::insertKeyFrame(Mlt::Filter* filter, const QVector<key_frame_item>& keyframes)
{
    changeKeyFrames(filter, [&](QmlFilter& target) {
        for (const key_frame_item& item : keyframes) {
            for (auto it = item.values.cbegin(); it != item.values.cend(); ++it)
                target.cache_setKeyFrameParaValue(item.frame, it.key(), it.value(), true);
        }
    });
}

void FilterController::removeKeyFrame(Mlt::Filter* filter, const QVector<key_frame_item>& keyframes)
{
    changeKeyFrames(filter, [&](QmlFilter& target) {
        for (const key_frame_item& item : keyframes) {
            for (auto it = item.values.cbegin(); it != item.values.cend(); ++it)
                target.removeAnimationKeyFrame(item.frame, it.key(), true);
        }
    });
}

void FilterController::updateKeyFrame(Mlt::Filter* filter, int keyFrame, QString name,
                                      QString value)
{
    changeKeyFrames(filter, [&](QmlFilter& target) {
        target.cache_setKeyFrameParaValue(keyFrame, name, value, true);
    });
}

void FilterController::refreshNoAnimation(Mlt::Filter* filter,
                                          const QVector<key_frame_item>& values)
{
    if (values.isEmpty() || values.first().values.isEmpty())
        return;
    const QString name = values.first().values.firstKey();
    changeKeyFrames(filter, [&](QmlFilter& target) {
        if (target.cache_getKeyFrameNumber(name) < 1)
            target.refreshNoAnimation(values, true);
    });
}

void FilterController::addById(const char* id)
{
    if (QmlMetadata* metadata = metadataForUniqueId(id))
        m_attached.add(metadata);
}

void FilterController::addFilter(const QString& id)
{
    addById(id.toUtf8().constData());
}

void FilterController::removeFilter(int row)
{
    m_attached.remove(row);
}

void FilterController::addPositionAndSizeFilter()
{
    addById("affineSizePosition");
}

void FilterController::addRotateFilter()
{
    addById("affineRotate");
}

void FilterController::addCropFilter()
{
    addById("crop");
}

void FilterController::addFadeInVideoFilter()
{
    addById("fadeInBrightness");
}

void FilterController::addFadeOutVideoFilter()
{
    addById("fadeOutBrightness");
}

void FilterController::addFadeInAudioFilter()
{
    addById("fadeInVolume");
}

void FilterController::addFadeOutAudioFilter()
{
    addById("fadeOutVolume");
}

void FilterController::addVolumeFilter()
{
    addById("audioGainVolume");
}

void FilterController::addTextFilter()
{
    addById("dynamicText");
}
