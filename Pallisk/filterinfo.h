#ifndef FILTERINFO_H
#define FILTERINFO_H

#include <QList>
#include <QMetaType>
#include <QString>

// One entry of the filter catalogue as the resource docks show it. The
// program fills the records; the resource-dock library keeps copies (lists
// cross the library boundary by value), so the record holds plain values
// only and its fields must stay in this order on both sides.
struct FilterInfo
{
    // The entry's display name.
    QString name;
    // The category shown in the user's language; empty for an entry without
    // a category code (the audio filters).
    QString category;
    // A Qt resource path (":///icons/filters/...").
    QString thumbnail;
    // The preview clip of the filter.
    QString previewFile;
    // The entry's catalogue row, handed back to attach the filter.
    int index = -1;
    bool visible = true;
};

Q_DECLARE_METATYPE(FilterInfo)

#endif // FILTERINFO_H
