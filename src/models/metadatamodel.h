#ifndef METADATAMODEL_H
#define METADATAMODEL_H

#include <QAbstractListModel>
#include <QList>

class QmlMetadata;

// The filter catalogue: every filter a user can attach, as one flat list
// kept sorted by category code and then by name. The filter panels show it
// and ask each row whether it belongs to the kind they list (favourites,
// video, audio or all), to the GPU mode and to what is selected on the
// timeline; rows are never removed, so a row number stays an entry's
// address for the life of the program. The model owns its entries.
// GUI thread only.
class MetadataModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(MetadataFilterType metadataFilterType READ metadataFilterType WRITE
                   setMetadataFilterType NOTIFY metadataFilterTypeChanged)

public:
    enum MetadataFilterType
    {
        NoFilter = 0,
        FavoritesFilter = 1,
        VideoFilter = 2,
        AudioFilter = 3
    };
    Q_ENUM(MetadataFilterType)

    enum ModelRoles
    {
        NameRole = Qt::UserRole + 1,
        HiddenRole,
        FavoriteRole,
        ServiceRole,
        IsAudioRole,
        NeedsGpuRole,
        VisibleRole,
        ThumbnailRole,
        FilterTypeDisplayRole
    };

    explicit MetadataModel(QObject* parent = nullptr);

    // Every entry, whatever its visibility.
    Q_INVOKABLE int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Only the favourite flag can be changed (it is stored at once); any
    // other role is refused.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Inserts the entry at its sorted place and takes it over; null is
    // ignored.
    void add(QmlMetadata* data);
    // The entry at row, or null outside the list.
    Q_INVOKABLE QmlMetadata* get(int row) const;
    // Whether the row belongs in the list the panel shows now.
    Q_INVOKABLE bool isVisible(int row) const;
    // Whether the entry is offered at all: not hidden, and made for the
    // GPU mode in use (a GPU filter needs it on; a filter with a GPU
    // alternative gives way to it while it is on).
    static bool isAvailable(const QmlMetadata& meta);

    MetadataFilterType metadataFilterType() const { return m_filterType; }
    // Every call resets the model, so a view re-reads each row's visibility.
    void setMetadataFilterType(MetadataFilterType type);
    bool isClipProducer() const { return m_isClipProducer; }
    // Whether the filters being edited belong to a clip (not a track or the
    // timeline); clip-only entries are listed only then.
    void setIsClipProducer(bool isClipProducer);

signals:
    void metadataFilterTypeChanged();

private:
    QList<QmlMetadata*> m_list;
    MetadataFilterType m_filterType = FavoritesFilter;
    bool m_isClipProducer = true;
};

#endif // METADATAMODEL_H
