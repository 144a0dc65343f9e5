#ifndef TRANSLATIONHELPER_H
#define TRANSLATIONHELPER_H

#include "pallisk_global.h"

#include <QJsonObject>
#include <QString>

// The display names of the docks' folders and files, from JSON translation
// files installed with them: each key is a folder name or a file base name
// exactly as on disk, each value an object with the members "zh_CN"
// (Chinese) and "en" (English). Anything missing shows the name as on disk.
class PALLISK_EXPORT TranslationHelper
{
public:
    TranslationHelper() = delete;

    // Reads the file's top-level object into out. A file that cannot be
    // read or is not JSON is logged and leaves out as it was; a top-level
    // array gives an empty object.
    static void readJsonFile(QString path, QJsonObject& out);

    // The display text of name in the language of the settings: its
    // "zh_CN" text for Chinese, else its "en" text; an empty Chinese text
    // falls back to the English one (even if that is empty too). A name
    // that json does not hold is returned unchanged.
    static QString getTranslationStr(QString name, QJsonObject json);

    // Whether the settings' language is Chinese ("zh_CN" or "zh", exactly),
    // which picks the Chinese texts and template folders.
    static bool isChineseLanguage();
};

#endif // TRANSLATIONHELPER_H
