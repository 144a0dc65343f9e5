/*
 * Builds the text template lists from the folders on disk and sends a chosen template to the
 * player or the timeline. The language picks one pair of template and thumbnail folders, and the
 * two trees are matched by class folder and base name. Each item keeps its template's path, from
 * which preview and addItemToTimeline open a handle when needed.
 */
#include "textdockwidget.h"

#include "filehandle.h"
#include "maininterface.h"
#include "textitemmodel.h"
#include "translationhelper.h"

#include <QIcon>

TextDockWidget::TextDockWidget(MainInterface* mainInterface, QWidget* parent)
    : BaseDockWidget(parent)
    , m_mainInterface(mainInterface)
{
    setObjectName(QStringLiteral("TextDockWidget"));
}

UnsortMap<QString, BaseItemModel*>* TextDockWidget::createAllClassesItemModel()
{
    const QString root = resourcesPath() + QStringLiteral("/template/text");
    QJsonObject classNames;
    QJsonObject fileNames;
    // A file that cannot be read leaves its object empty, and the names on disk are shown instead.
    TranslationHelper::readJsonFile(root + QStringLiteral("/textclass_name_translation_info.json"),
                                    classNames);
    TranslationHelper::readJsonFile(root + QStringLiteral("/textfile_name_translation_info.json"),
                                    fileNames);
    // The folders are chosen once, when the classes are built.
    const bool chinese = TranslationHelper::isChineseLanguage();
    const QString templates =
        root + (chinese ? QStringLiteral("/template") : QStringLiteral("/template_en"));
    const QString thumbnails =
        root + (chinese ? QStringLiteral("/thumbnail/") : QStringLiteral("/thumbnail_en/"));

    auto map = new UnsortMap<QString, BaseItemModel*>;
    for (const QFileInfo& folder : classFolders(templates)) {
        const QString name = TranslationHelper::getTranslationStr(folder.fileName(), classNames);
        auto model = new TextItemModel(m_mainInterface, this);
        for (const QFileInfo& file : classFiles(folder.absoluteFilePath())) {
            const QString baseName = file.baseName();
            // The path uses the folder and file names as on disk, never the translated ones:
            // "template_en/Titles/intro.mlt" takes its icon from "thumbnail_en/Titles/intro.jpg".
            const QIcon icon(thumbnails + folder.fileName() + QLatin1Char('/') + baseName
                             + QStringLiteral(".jpg"));
            model->appendRow(BaseItemModel::createItem(
                TranslationHelper::getTranslationStr(baseName, fileNames), icon,
                BaseItemModel::fileRecord(file.absoluteFilePath())));
        }
        // The key must be new to the map: a second folder with the same translated name would
        // otherwise replace the first one's model.
        map->insert(uniqueClassName(*map, name, folder.fileName()), model);
    }
    return map;
}

void TextDockWidget::addItemToTimeline(const QStandardItem* item)
{
    // The handle tests false when there is no media to add, and the request is then dropped
    // silently.
    FileHandle handle(m_mainInterface, BaseItemModel::fileOfItem(item));
    if (handle)
        m_mainInterface->addToTimeLine(handle.get());
}

void TextDockWidget::preview(const QStandardItem* item)
{
    FileHandle handle(m_mainInterface, BaseItemModel::fileOfItem(item));
    if (handle)
        m_mainInterface->playFile(handle.get());
}
