/*
 * Turns installed audio folders into item models and hands a chosen sound to the main interface.
 * BaseDockWidget calls createAllClassesItemModel() on each build, then lays out and deletes the
 * returned map. Its click handlers later reach preview() or addItemToTimeline(), which find the
 * file through the record stored in the item.
 */
#include "audiodockwidget.h"

#include "audioitemmodel.h"
#include "filehandle.h"
#include "maininterface.h"
#include "translationhelper.h"

#include <QIcon>

namespace {

// The program's picture of an audio item, compiled into the program.
const char* const kAudioPicture = ":/icons/filters/Audio.png";

} // namespace

AudioDockWidget::AudioDockWidget(MainInterface* mainInterface, QWidget* parent)
    : BaseDockWidget(parent)
    , m_mainInterface(mainInterface)
{
    setObjectName(QStringLiteral("AudioDockWidget"));
}

UnsortMap<QString, BaseItemModel*>* AudioDockWidget::createAllClassesItemModel()
{
    const QString root = resourcesPath() + QStringLiteral("/template/audio");
    QJsonObject classNames;
    QJsonObject fileNames;
    TranslationHelper::readJsonFile(root + QStringLiteral("/audioclass_name_translation_info.json"),
                                    classNames);
    TranslationHelper::readJsonFile(root + QStringLiteral("/audiofile_name_translation_info.json"),
                                    fileNames);
    const QIcon icon(QString::fromLatin1(kAudioPicture));

    auto map = new UnsortMap<QString, BaseItemModel*>;
    for (const QFileInfo& folder : classFolders(root + QStringLiteral("/resource"))) {
        const QString name = TranslationHelper::getTranslationStr(folder.fileName(), classNames);
        auto model = new AudioItemModel(m_mainInterface, this);
        // A folder without files still yields a model, hence a section with an empty list.
        for (const QFileInfo& file : classFiles(folder.absoluteFilePath())) {
            // baseName() stops at the first dot, so rain.v2.mp3 is looked up as rain.
            model->appendRow(BaseItemModel::createItem(
                TranslationHelper::getTranslationStr(file.baseName(), fileNames), icon,
                BaseItemModel::fileRecord(file.absoluteFilePath())));
        }
        // The key depends on the entries inserted so far: if folders a and b both translate to
        // Pop, they become Pop and Pop (b).
        map->insert(uniqueClassName(*map, name, folder.fileName()), model);
    }
    return map;
}

void AudioDockWidget::addItemToTimeline(const QStandardItem* item)
{
    FileHandle handle(m_mainInterface, BaseItemModel::fileOfItem(item));
    // A handle that tests false leaves the timeline unchanged.
    if (handle)
        m_mainInterface->addToTimeLine(handle.get());
}

void AudioDockWidget::preview(const QStandardItem* item)
{
    FileHandle handle(m_mainInterface, BaseItemModel::fileOfItem(item));
    if (handle)
        m_mainInterface->playFile(handle.get());
}
