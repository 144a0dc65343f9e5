#ifndef FILTERCONTROLLER_H
#define FILTERCONTROLLER_H

#include "attachedfiltersmodel.h"
#include "key_frame_item.h"
#include "metadatamodel.h"
// Complete, so that callers can hand the current filter on as a QObject.
#include "qmlfilter.h"

#include <QDir>
#include <QList>
#include <QMap>
#include <QSet>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <deque>
#include <functional>

struct FilterInfo;
class MultitrackModel;
class QmlMetadata;
class QQmlComponent;

namespace Mlt {
class Filter;
class Producer;
class Properties;
class Service;
} // namespace Mlt

// The items of a list written as "['a', 'b']": the quotes and brackets go,
// the rest is split at every comma (items keep their blanks, and an empty
// text gives one empty item).
QStringList strToList(const QString& text);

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
    // The catalogue loads on the first pass of the event loop, not here, so
    // that making the main window is not slowed by it (the window puts it
    // off further, until its first picture: deferLoading()).
    explicit FilterController(QObject* parent = nullptr);
    ~FilterController() override;

    // The catalogue, sorted by category and name; never null.
    MetadataModel* metadataModel() { return &m_metadataModel; }
    // The filters of the producer the panels show; never null.
    AttachedFiltersModel* attachedModel() { return &m_attached; }
    // The timeline whose selection the attached list follows. Not owned.
    void setTimelineModel(MultitrackModel* model);

    // Where the catalogue is read from; the defaults are the application's
    // QML folder, its resources folder and the folders frei0r plug-ins are
    // installed in. Set before the catalogue loads.
    QDir qmlDir() const { return m_qmlDir; }
    void setQmlDir(const QDir& dir) { m_qmlDir = dir; }
    QString resourcesPath() const { return m_resourcesPath; }
    void setResourcesPath(const QString& path) { m_resourcesPath = path; }
    QStringList frei0rDirs() const { return m_frei0rDirs; }
    void setFrei0rDirs(const QStringList& dirs) { m_frei0rDirs = dirs; }
    // The plug-in folder beside the program, the folders of FREI0R_PATH and
    // the system's frei0r folders, in that order.
    static QStringList defaultFrei0rDirs();
    // The file that keeps what MLT said of each frei0r plug-in between runs
    // (in the application's data folder); empty: always ask MLT.
    QString frei0rCacheFile() const { return m_frei0rCacheFile; }
    void setFrei0rCacheFile(const QString& fileName) { m_frei0rCacheFile = fileName; }

    // Registers an entry made elsewhere (tests, plug-ins of the program) as
    // loading registers one; the catalogue takes it over.
    void addMetadata(QmlMetadata* metadata);
    bool isLoaded() const { return m_loaded; }
    // Whether a load is still to come or under way (not for a catalogue
    // whose load was never scheduled).
    bool isLoadPending() const { return !m_loaded && (m_loadTimer || m_deferred || m_loadPlanned); }
    // Reads the metadata folders and the frei0r plug-ins into the catalogue
    // and announces filtersInfoLoaded. Runs once, by itself, shortly after
    // construction.
    void loadFilterMetadata();
    // For the main window: the load waits for startLoading() instead of the
    // first pass of the event loop. A lookup of the catalogue meanwhile
    // loads it at once.
    void deferLoading();
    // Loads a deferred catalogue one document or frei0r plug-in per pass of
    // the event loop, so that the shown window stays responsive; a lookup
    // of the catalogue meanwhile (an entry by its id or service, a row
    // added, the docks' lists) finishes the load first.
    void startLoading();
    // Appends the parameters MLT describes for the entry's service to its
    // own.
    void loadFilterParameter(QmlMetadata* meta);
    // One catalogue entry per installed frei0r plug-in, made from the
    // template documents of the "frei0r" metadata folder; a plug-in titled
    // as an entry already listed is named apart from it.
    void loadFrei0rFilterMetadata();
    // Reads "name:category" lines; the first line of a name wins.
    static void readFilterTypeFromFile(const QString& path, QMap<QString, QString>& map);

    // The entry describing an MLT filter: by its "orvanta:filter" id, else
    // by its MLT service; null when the catalogue has none.
    QmlMetadata* metadataForService(Mlt::Service* service) const;
    QmlMetadata* metadataForUniqueId(const char* id) const;
    QmlMetadata* getQmlMetadata(int row) const
    {
        completeLoadInProgress();
        return m_metadataModel.get(row);
    }

    // The thumbnail of a filter as a "qrc:" URL.
    QString getFilterThumbnailPath(const QString& name, bool isAudio) const;
    // The name of a category code in the user's language, without the
    // character that orders the categories; an unknown code as it is.
    QString getFilterClassNameZH(const QString& code) const;
    // The catalogue as the resource docks list it: kind 0 the video filters
    // (entries with a category), 1 the audio filters (entries without).
    QList<FilterInfo> getFiltersInfo(int kind) const;
    QList<FilterInfo> getVideoFiltersInfo() const;
    QList<FilterInfo> getAudioFiltersInfo() const;

    // The filter the panel shows, or null; and its attached row (-1 for
    // none).
    QmlFilter* currentFilter() const { return m_currentFilter; }
    int currentRow() const { return m_currentRow; }

    // Where the panels' edits go to become undo steps: the window installs
    // a recorder that builds the matching command and pushes it. Without
    // one, edits are made but not recorded.
    using EditRecorder = std::function<void(const QmlFilter::Edit&)>;
    void setEditRecorder(EditRecorder recorder) { m_editRecorder = std::move(recorder); }
    void recordEdit(const QmlFilter::Edit& edit);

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
    // Attaches the catalogue entry at row (-1: the first) and shows the
    // panel of its kind.
    void addFilter(int row = -1);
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
    // The panels of the video or the audio filters should be shown.
    void showVideoFilterPanel();
    void showAudioFilterPanel();
    void currentFilterAboutToChange(int row);
    void currentFilterChanged(QObject* filter, QmlMetadata* meta, int row);
    // A reorder moved the current filter to that row; the filter and its
    // panel object stay the same.
    void currentRowMoved(int row);
    void statusChanged(QString message);
    void filtersInfoLoaded();
    void filterPropertyValueChanged();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    // The parameter import from the given MLT metadata of the entry's
    // service.
    void loadFilterParameter(QmlMetadata* meta, Mlt::Properties& metadata);
    // The load's steps: one per metadata document, then one that plans a
    // step per frei0r plug-in (into steps) once the documents are in.
    void planLoad();
    void planFrei0rLoad(std::deque<std::function<void()>>& steps);
    void runLoadStep();
    void finishLoad();
    void completeLoadInProgress() const;
    // Completes an entry and adds it to the catalogue.
    void registerMetadata(QmlMetadata* meta, const QDir& folder, bool importParameters);
    // The object a metadata document makes, or null (with a Warning).
    QmlMetadata* createMetadata(QQmlComponent& component) const;
    // Names of the filter services of the engine, read once: the engine's
    // services do not change while it runs.
    const QSet<QString>& filterServices() const;
    void onRowsRemoved(int first);
    void onRowsMoved(int first, int destination);
    void onRowInserted(const QPersistentModelIndex& index);
    void onDuplicateAddFailed(int row);
    // A panel object for the attached row, or null when the catalogue does
    // not describe its filter (it then has no panel).
    QmlFilter* makePanelFilter(int row);
    // Replaces the panel's filter; the previous one is deleted.
    void replaceCurrentFilter(QmlFilter* filter);
    void addById(const char* id);
    // Attaches a filter to the current clip and shows its page.
    void add(QmlMetadata* metadata);
    // The current panel's filter when it is filter; null otherwise.
    QmlFilter* currentFilterFor(Mlt::Filter* filter) const;
    // Runs the change on the panel object of the filter: the one shown, or
    // one of its own when another is.
    void changeKeyFrames(Mlt::Filter* filter, const std::function<void(QmlFilter&)>& change);

    MetadataModel m_metadataModel;
    AttachedFiltersModel m_attached;
    QmlFilter* m_currentFilter = nullptr;
    int m_currentRow = -1;
    int m_loadTimer = 0;
    int m_sliceTimer = 0;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_deferred = false;
    bool m_loadPlanned = false;
    std::deque<std::function<void()>> m_loadSteps;
    QDir m_qmlDir;
    QString m_resourcesPath;
    QStringList m_frei0rDirs;
    QString m_frei0rCacheFile;
    mutable QSet<QString> m_filterServices;
    EditRecorder m_editRecorder;
};

#endif // FILTERCONTROLLER_H
