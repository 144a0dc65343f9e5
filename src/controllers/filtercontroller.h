#ifndef FILTERCONTROLLER_H
#define FILTERCONTROLLER_H

#include "attachedfiltersmodel.h"
#include "key_frame_item.h"
// Complete, so that callers can hand the current filter on as a QObject.
#include "qmlfilter.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVector>

#include <functional>

class MultitrackModel;
class QmlMetadata;

namespace Mlt {
class Filter;
class Producer;
class Service;
} // namespace Mlt

// Ties the filter catalogue, the filters attached to the selected timeline
// item and the filter panel together: it decides which attached filter is
// current, wraps it in a QmlFilter for the panel and tells the panels when
// that changes. Undo and redo of keyframe edits reach the current panel
// through its keyframe relays. The main window makes and owns the one
// instance. GUI thread only.
class FilterController : public QObject
{
    Q_OBJECT

public:
    explicit FilterController(QObject* parent = nullptr);
    ~FilterController() override;

    // The filters of the producer the panels show; never null.
    AttachedFiltersModel* attachedModel() { return &m_attached; }
    // The timeline whose selection the attached list follows. Not owned.
    void setTimelineModel(MultitrackModel* model);

    // The catalogue: the filters a user can attach. Entries are not owned;
    // whoever loads them keeps them for the controller's life.
    void addMetadata(QmlMetadata* metadata);
    const QList<QmlMetadata*>& catalogue() const { return m_catalogue; }
    // The entry describing an MLT filter: by its "orvanta:filter" id, else
    // by its MLT service; null when the catalogue has none.
    QmlMetadata* metadataForService(Mlt::Service* service) const;
    QmlMetadata* metadataForUniqueId(const char* id) const;

    // The filter the panel shows, or null; and its attached row (-1 for
    // none).
    QmlFilter* currentFilter() const { return m_currentFilter; }
    int currentRow() const { return m_currentRow; }

    // Keyframe relays for undo and redo. Each acts only while filter is the
    // MLT filter that the panel shows, and does nothing otherwise.
    void insertKeyFrame(Mlt::Filter* filter, const QVector<key_frame_item>& keyframes);
    void removeKeyFrame(Mlt::Filter* filter, const QVector<key_frame_item>& keyframes);
    void updateKeyFrame(Mlt::Filter* filter, int keyFrame, QString name, QString value);
    // Writes the values as plain values when the first listed parameter has
    // no keyframe left.
    void refreshNoAnimation(Mlt::Filter* filter, const QVector<key_frame_item>& values);

public slots:
    // The panels follow producer when it is a timeline item.
    void setProducer(Mlt::Producer* producer = nullptr);
    void setCurrentFilter(int row);
    // Announces the current filter again (its values changed).
    void refreshCurrentFilter(int);
    void addFilter(const QString& id);
    void removeFilter(int row);
    void addPositionAndSizeFilter();
    void addRotateFilter();
    void addCropFilter();
    void addFadeInVideoFilter();
    void addFadeOutVideoFilter();
    void addFadeInAudioFilter();
    void addFadeOutAudioFilter();
    void addVolumeFilter();
    void addTextFilter();

signals:
    void currentFilterAboutToChange(int row);
    void currentFilterChanged(QObject* filter, QmlMetadata* meta, int row);
    void statusChanged(QString message);
    void filtersInfoLoaded();
    void filterPropertyValueChanged();

private:
    void onRowsRemoved(int first);
    void onRowInserted(const QPersistentModelIndex& index);
    void onDuplicateAddFailed(int row);
    // Replaces the panel's filter; the previous one is deleted.
    void replaceCurrentFilter(QmlFilter* filter);
    void addById(const char* id);
    // The current panel's filter when it is filter; null otherwise.
    QmlFilter* currentFilterFor(Mlt::Filter* filter) const;
    // Runs the change on the panel object of the filter: the one shown, or
    // one of its own when another is.
    void changeKeyFrames(Mlt::Filter* filter, const std::function<void(QmlFilter&)>& change);

    AttachedFiltersModel m_attached;
    QList<QmlMetadata*> m_catalogue;
    QmlFilter* m_currentFilter = nullptr;
    int m_currentRow = -1;
};

#endif // FILTERCONTROLLER_H
