#ifndef QMLMETADATA_H
#define QMLMETADATA_H

#include "lanvoe_global.h"
#include "qmlkeyframesmetadata.h"

#include <QDir>
#include <QObject>
#include <QString>
#include <QUrl>

// The description of one filter, producer or transition panel of the filter
// catalogue (QML type "Metadata"): the root object of each metadata document,
// or made in code for plug-ins that come without one.
class LANVOE_EXPORT QmlMetadata : public QObject
{
    Q_OBJECT
    Q_PROPERTY(PluginType type READ type WRITE setType)
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(QString mlt_service READ mlt_service WRITE set_mlt_service)
    Q_PROPERTY(bool needsGPU READ needsGPU WRITE setNeedsGPU NOTIFY changed)
    // File name of the panel, relative to the metadata's folder.
    Q_PROPERTY(QString qml READ qml WRITE setQmlFileName)
    // File name of the video overlay, relative to the metadata's folder.
    Q_PROPERTY(QString vui READ vui WRITE setVuiFileName)
    Q_PROPERTY(QUrl qmlFilePath READ qmlFilePath)
    Q_PROPERTY(QUrl vuiFilePath READ vuiFilePath)
    Q_PROPERTY(bool isAudio READ isAudio WRITE setIsAudio NOTIFY changed)
    Q_PROPERTY(bool isHidden READ isHidden WRITE setIsHidden NOTIFY changed)
    Q_PROPERTY(bool isFavorite READ isFavorite WRITE setIsFavorite NOTIFY changed)
    // The entry to use in GPU mode in place of this one.
    Q_PROPERTY(QString gpuAlt READ gpuAlt WRITE setGpuAlt NOTIFY changed)
    // Whether one producer may carry this filter more than once.
    Q_PROPERTY(bool allowMultiple READ allowMultiple WRITE setAllowMultiple)
    // Offered for clips only.
    Q_PROPERTY(bool isClipOnly READ isClipOnly WRITE setIsClipOnly)
    Q_PROPERTY(QString thumbnail READ thumbnail WRITE setThumbnail)
    Q_PROPERTY(bool isGpuCompatible READ isGpuCompatible WRITE setIsGpuCompatible)
    Q_PROPERTY(QmlKeyframesMetadata* keyframes READ keyframes NOTIFY changed)
    // The catalogue's category code.
    Q_PROPERTY(QString filterType READ filterType WRITE setFilterType)

public:
    enum PluginType {
        Filter,
        Producer,
        Transition,
    };
    Q_ENUM(PluginType)

    explicit QmlMetadata(QObject* parent = nullptr);

    PluginType type() const { return m_type; }
    void setType(PluginType type);
    QString name() const { return m_name; }
    void setName(const QString& name);
    QString mlt_service() const { return m_mlt_service; }
    void set_mlt_service(const QString& service);
    bool needsGPU() const { return m_needsGPU; }
    void setNeedsGPU(bool needs);
    QString qml() const { return m_qmlFileName; }
    void setQmlFileName(const QString& fileName);
    QString vui() const { return m_vuiFileName; }
    void setVuiFileName(const QString& fileName);
    // Local-file URLs of the panel and overlay documents resolved against the
    // metadata's folder; empty when the file name is empty. The file need not
    // exist.
    QUrl qmlFilePath() const;
    QUrl vuiFilePath() const;
    bool isAudio() const { return m_isAudio; }
    void setIsAudio(bool isAudio);
    bool isHidden() const { return m_isHidden; }
    void setIsHidden(bool isHidden);
    bool isFavorite() const { return m_isFavorite; }
    // Stores the flag and, for an entry with an identifier, the favourite
    // setting as well.
    void setIsFavorite(bool isFavorite);
    QString gpuAlt() const { return m_gpuAlt; }
    void setGpuAlt(const QString& gpuAlt);
    bool allowMultiple() const { return m_allowMultiple; }
    void setAllowMultiple(bool allow);
    bool isClipOnly() const { return m_isClipOnly; }
    void setIsClipOnly(bool isClipOnly);
    QString thumbnail() const { return m_thumbnail; }
    void setThumbnail(const QString& thumbnail);
    bool isGpuCompatible() const { return m_isGpuCompatible; }
    void setIsGpuCompatible(bool isCompatible);
    QmlKeyframesMetadata* keyframes() { return &m_keyframes; }
    const QmlKeyframesMetadata* keyframes() const { return &m_keyframes; }
    QString filterType() const { return m_filterType; }
    void setFilterType(const QString& filterType);

    // The folder of the metadata document; qml and vui are resolved against it.
    QDir path() const { return m_path; }
    void setPath(const QDir& path);

    // The identifier in the catalogue and in the favourite settings: the
    // object name, else the MLT service.
    QString uniqueId() const;
    // Reads the favourite flag from the settings: "yes" sets it, "no" clears
    // it, anything else (no setting) leaves it. Emits nothing.
    void loadSettings();

signals:
    void changed();

private:
    PluginType m_type = Filter;
    QString m_name;
    QString m_mlt_service;
    bool m_needsGPU = false;
    QString m_qmlFileName;
    QString m_vuiFileName;
    bool m_isAudio = false;
    bool m_isHidden = false;
    bool m_isFavorite = false;
    QString m_gpuAlt;
    bool m_allowMultiple = true;
    bool m_isClipOnly = false;
    QString m_thumbnail;
    bool m_isGpuCompatible = true;
    QString m_filterType;
    QDir m_path;
    // A member rather than a child: it lives and dies with its metadata.
    QmlKeyframesMetadata m_keyframes;
};

#endif // QMLMETADATA_H
