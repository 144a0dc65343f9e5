#ifndef METADATAMODEL_H
#define METADATAMODEL_H

#include <QAbstractListModel>
#include <QList>

class QmlMetadata;

// The filter catalogue as a list model for the filter panels' QML: one row
// per filter description, filtered by the kind the panel shows.
//
// For now it lists what it is given, by name; sorting, favourites and
// thumbnails come with the catalogue's own work.
class MetadataModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(MetadataFilter filter READ filter WRITE setFilter NOTIFY filterChanged)

public:
    enum MetadataFilter { NoFilter, FavoritesFilter, VideoFilter, AudioFilter };
    Q_ENUM(MetadataFilter)

    enum Roles { NameRole = Qt::UserRole + 1, ServiceRole, IsAudioRole };

    explicit MetadataModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Appends an entry; not owned.
    void add(QmlMetadata* data);
    Q_INVOKABLE QmlMetadata* get(int row) const;

    MetadataFilter filter() const { return m_filter; }
    void setFilter(MetadataFilter filter);

signals:
    void filterChanged();

private:
    QList<QmlMetadata*> m_list;
    MetadataFilter m_filter = FavoritesFilter;
};

#endif // METADATAMODEL_H
