#ifndef FILTERSDOCK_H
#define FILTERSDOCK_H

#include <QDir>
#include <QDockWidget>
#include <QPointer>
#include <QRect>

class AttachedFiltersModel;
class MetadataModel;
class QQmlContext;
class QQuickItem;
class QQuickWidget;
class QmlFilter;
class QmlMetadata;

// The panel of the filters attached to the current clip: the video filters
// (video true) or the audio filters. It hosts the filter view document
// ("views/filter/filterview.qml" in the QML folder), which lists the
// attached filters and shows the current filter's panel; the dock itself
// holds no filter logic. It passes the current filter chosen by the filter
// controller into the view, the view's choices back out, and the playhead
// and fades of the timeline in.
//
// The main window makes two of them on the one QML engine; they are told
// apart by their object names, "videoFiltersDock" and "audioFiltersDock".
// Each view gets a QML context of its own: the engine's root context is
// shared by every view of the program, and the two docks' "filterDock",
// "isVideo", "filter" and "metadata" must not overwrite one another.
//
// The view's document may provide, on its root object, the functions
// setCurrentFilter(index), clearCurrentFilter(index), setCurrentRow(index)
// and reChooseFilter(),
// the signal currentFilterRequested(int), and anywhere below the root
// objects named "fadeIn" and "fadeOut" with an int property "duration".
// Whatever it lacks is simply not called; a missing document leaves the
// dock empty.
//
// The document is made the first time the dock is shown, or asked for its
// view or root object, not when the dock is made: compiling it costs a
// good part of the program's start, and the filter pages start hidden.
// What the dock was told meanwhile (the current filter and its row, the
// fades) is handed to the document when it is made, the last of each only;
// making it asks the filter controller for nothing.
class FiltersDock : public QDockWidget
{
    Q_OBJECT
    // The dock's geometry in its parent's coordinates, for popups. Read on
    // demand: nothing emits dockPositionChanged.
    Q_PROPERTY(QRect dockPosition READ dockPosition NOTIFY dockPositionChanged)
    // The playhead's frame inside the selected clip. Writing it asks the
    // timeline to seek there.
    Q_PROPERTY(int position READ position WRITE setPosition NOTIFY clipPositionChanged)

public:
    FiltersDock(MetadataModel* metadataModel, AttachedFiltersModel* attachedModel, bool video,
                QWidget* parent = nullptr);
    // The same with the QML folder given instead of Lanvoe::qmlDir(): for
    // tests, which show a document of their own.
    FiltersDock(MetadataModel* metadataModel, AttachedFiltersModel* attachedModel, bool video,
                const QDir& qmlDir, QWidget* parent = nullptr);
    ~FiltersDock() override;

    bool isVideo() const { return m_video; }
    MetadataModel* metadataModel() const { return m_metadataModel; }
    AttachedFiltersModel* attachedModel() const { return m_attachedModel; }
    QRect dockPosition() const { return geometry(); }
    int position() const { return m_position; }
    void setPosition(int position);
    // For the fade panels: see fadeDurationRequested.
    Q_INVOKABLE void requestFadeDuration(bool fadeIn, int duration);

    // One more object the view's QML sees under the name (the main window
    // adds "mainwindow" and "propertiesContainer").
    void setExtraQmlContextProperty(const QString& name, QObject* object);
    QObject* extraQmlContextProperty(const QString& name) const;

    // The view, its document made first if it is not yet.
    QQuickWidget* quickView();
    // The view's own context, where its context properties live.
    QQmlContext* qmlContext() const { return m_context; }
    // The document's root object, made first if it is not yet; null when
    // it could not be loaded.
    QQuickItem* rootObject();
    // Whether the document has been made (or tried).
    bool isViewLoaded() const { return m_viewLoaded; }

    // The filter shown, or null; a filter object of the filter controller,
    // which owns it.
    QObject* currentFilter() const;
    int fadeInDuration() const { return m_fadeInDuration; }
    int fadeOutDuration() const { return m_fadeOutDuration; }

signals:
    // The view asks for the attached filter of that row to become current.
    void currentFilterRequested(int attachedIndex);
    // A parameter of the current filter changed.
    void filterParameterChanged();
    // A panel asks the timeline to move the playhead there.
    void changePosition(int position);
    // A fade panel asks for the selected clip's fade in (or out) to last
    // that many frames: the timeline's own fade, one undo step.
    void fadeDurationRequested(bool fadeIn, int duration);
    // The position property changed, by a panel or by the timeline.
    void clipPositionChanged();
    // The playhead moved while a filter is shown: for the filter's panel.
    // Every connection to it is dropped when the current filter goes, so a
    // panel connects again each time it is shown.
    void positionChanged();
    void dockPositionChanged();
    void currentFilterChanged();

public slots:
    // The filter controller's new current filter: filter is its QmlFilter
    // (any other object counts as none), meta its catalogue entry and index
    // its row in the attached list (-1 for none).
    void setCurrentFilter(QObject* filter, QmlMetadata* meta, int index);
    // The current filter is about to go; index is the row that comes next.
    void clearCurrentFilter(int index);
    // The current filter, still shown, now has that row in the attached
    // list (a reorder moved it).
    void setCurrentRow(int index);
    void setFadeInDuration(int duration);
    void setFadeOutDuration(int duration);
    // The playhead's position inside the selected clip, as the timeline
    // reports it.
    void setCurrentClipFrameFromTimeline(int position);
    // The timeline's playhead moved.
    void onChangePosition();
    void onSelectedTabChanged(bool visible);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Makes the document once.
    void ensureView();
    void loadView(const QDir& qmlDir);
    // The root object if the document is made; never makes it.
    QQuickItem* loadedRoot() const;
    void setFadeDuration(const QString& objectName, int duration);

    MetadataModel* m_metadataModel;
    AttachedFiltersModel* m_attachedModel;
    bool m_video;
    int m_position = 0;
    int m_fadeInDuration = 0;
    int m_fadeOutDuration = 0;
    // The attached row last announced (-1 for none) and whether its panel
    // was asked for (a current filter) or taken down, for a document made
    // later.
    int m_currentRow = -1;
    bool m_rowHasPanel = false;
    bool m_rowAnnounced = false;
    QDir m_qmlDir;
    bool m_viewLoaded = false;
    QQuickWidget* m_quickView = nullptr;
    QQmlContext* m_context = nullptr;
    QPointer<QmlFilter> m_currentFilter;
};

#endif // FILTERSDOCK_H
