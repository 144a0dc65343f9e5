/*
 * Holds three independent strings that QML reads and writes as properties. The setters store what
 * they are given without checking it, so an empty or unknown service name is kept as it is.
 */
#ifndef QMLTEXTMETADATA_H
#define QMLTEXTMETADATA_H

#include <QObject>
#include <QString>

// One text template as QML describes it: name, MLT service and thumbnail.
class QmlTextMetaData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(QString mlt_service READ mlt_service WRITE set_mlt_service)
    Q_PROPERTY(QString thumbnail READ thumbnail WRITE setThumbnail)

public:
    explicit QmlTextMetaData(QObject* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    // The underscores in this getter and its setter follow the property name that QML uses.
    QString mlt_service() const { return m_mltService; }
    void set_mlt_service(const QString& service) { m_mltService = service; }
    QString thumbnail() const { return m_thumbnail; }
    void setThumbnail(const QString& thumbnail) { m_thumbnail = thumbnail; }

signals:
    void changed();

private:
    QString m_name;
    QString m_mltService;
    QString m_thumbnail;
};

#endif // QMLTEXTMETADATA_H
