#ifndef FILTERSDOCK_H
#define FILTERSDOCK_H

#include <QDockWidget>
#include <QMap>
#include <QPointer>

class AttachedFiltersModel;
class MetadataModel;
class QLabel;
class QmlMetadata;

// The panel of the filters attached to the current clip: the video filters
// (video true) or the audio filters. It shows the current filter's panel
// and passes the playhead to it.
//
// For now it names the current filter; the filter panels' QML view comes
// with the filters' own work.
class FiltersDock : public QDockWidget
{
    Q_OBJECT

public:
    FiltersDock(MetadataModel* metadataModel, AttachedFiltersModel* attachedModel, bool video,
                QWidget* parent = nullptr);
    ~FiltersDock() override;

    bool isVideo() const { return m_video; }
    MetadataModel* metadataModel() const { return m_metadataModel; }
    AttachedFiltersModel* attachedModel() const { return m_attachedModel; }
    int position() const { return m_position; }

    // One more object the panel's QML sees under the name.
    void setExtraQmlContextProperty(const QString& name, QObject* object);
    QObject* extraQmlContextProperty(const QString& name) const;

    QObject* currentFilter() const { return m_currentFilter.data(); }
    int fadeInDuration() const { return m_fadeInDuration; }
    int fadeOutDuration() const { return m_fadeOutDuration; }

signals:
    void currentFilterRequested(int attachedIndex);
    void filterParameterChanged();
    void changePosition(int position);
    // The playhead moved while a filter is shown: for the filter's panel.
    void positionChanged();

public slots:
    void setCurrentFilter(QObject* filter, QmlMetadata* meta, int index);
    void clearCurrentFilter(int index);
    void setFadeInDuration(int duration);
    void setFadeOutDuration(int duration);
    // The playhead's position inside the selected clip.
    void setCurrentClipFrameFromTimeline(int position);
    void onChangePosition();

private:
    MetadataModel* m_metadataModel;
    AttachedFiltersModel* m_attachedModel;
    bool m_video;
    int m_position = 0;
    int m_fadeInDuration = 0;
    int m_fadeOutDuration = 0;
    QPointer<QObject> m_currentFilter;
    QMap<QString, QPointer<QObject>> m_contextProperties;
    QLabel* m_label = nullptr;
};

#endif // FILTERSDOCK_H
