/*
 * Fills the sticker dock with an animation box in the top bar and one picture list per class, and
 * turns a picture plus an animation into a clip. Preview, adding to the timeline and drags share
 * createFileHandle, which composes XML through StickerDocument and has MainInterface make a handle
 * of it. The dock reads the chosen animation straight from the box, while the item models keep
 * their own copy, fed by currentSelectedAnimationChanged. A model therefore has no animation until
 * that signal fires after it was connected, on a choice in the box or a resize.
 */
#include "stickerdockwidget.h"

#include "helptipdialog.h"
#include "maininterface.h"
#include "stickerdocument.h"
#include "stickeritemmodel.h"
#include "tamselsettings.h"
#include "translationhelper.h"
#include "ui_basedockwidget.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QJsonObject>
#include <QPainter>
#include <QPalette>

namespace {

const char* const kAnimationBoxStyleSheet =
    "QComboBox{background-color:rgb(82,82,82);color:rgb(185,185,185);"
    "border:1px solid black;border-radius:3px;min-width:140px;}"
    "QComboBox::drop-down{subcontrol-origin:padding;subcontrol-position:top right;width:15px;"
    "border-left:1px solid rgb(82,82,82);border-top-right-radius:4px;"
    "border-bottom-right-radius:4px;}"
    "QComboBox::down-arrow{image:url(:/icons/light/8x8/down.png);}"
    "QComboBox QAbstractItemView{border:none;}";

} // namespace

StickerDockWidget::StickerDockWidget(MainInterface* mainInterface, QWidget* parent)
    : BaseDockWidget(parent)
    , m_mainInterface(mainInterface)
{
    setObjectName(QStringLiteral("StickerDockWidget"));
}

QString StickerDockWidget::stickerFolder()
{
    return resourcesPath() + QStringLiteral("/template/sticker");
}

void* StickerDockWidget::createFileHandle(MainInterface* mainInterface,
                                          const QString& animationFile, const QString& pictureFile)
{
    if (!mainInterface || animationFile.isEmpty() || pictureFile.isEmpty())
        return nullptr;
    // The class is the name of the picture's own folder on disk, not the translated one:
    // ".../image/Frames/a.png" looks up "Frames". An unlisted folder gives an empty type, and
    // StickerDocument then keeps the animation's own placement.
    const QString classType = getImageClassType(QFileInfo(pictureFile).dir().dirName());
    const QString xml = StickerDocument::build(animationFile, pictureFile, classType);
    if (xml.isEmpty())
        return nullptr;
    return mainInterface->createFileWithXMLForDragAndDrop(xml);
}

// Reads the type file afresh on each call, so an edit to it applies to the next clip. A missing or
// malformed file leaves the object empty and ends in the same empty string as an unknown class.
QString StickerDockWidget::getImageClassType(const QString& className)
{
    QJsonObject types;
    TranslationHelper::readJsonFile(stickerFolder() + QStringLiteral("/imageclass_property_info.json"),
                                    types);
    if (types.isEmpty() || !types.contains(className))
        return QString();
    return types.value(className).toObject().value(QStringLiteral("type")).toString();
}

QIcon StickerDockWidget::getListViewItemIcon(const QString& path)
{
    return pictureIcon(QImage(path), QSize(120, 80));
}

void StickerDockWidget::setupTopBarUi()
{
    m_animationComboBox = new QComboBox(this);
    m_animationComboBox->setObjectName(QStringLiteral("animationComboBox"));
    // The least width is the style sheet's: a minimum set on the widget
    // gives way to the min-width of whatever style sheet polishes it last
    // (the program's lets combo boxes shrink to 50 px, which cut the names
    // off). Its 140 px of text and the drop-down area make the 160 px the box
    // never goes below; never narrower than its longest name either.
    m_animationComboBox->setStyleSheet(QString::fromLatin1(kAnimationBoxStyleSheet));
    m_animationComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_animationComboBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    QFont font = m_animationComboBox->font();
    font.setPointSize(14);
    m_animationComboBox->setFont(font);

    auto row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(m_animationComboBox);
    ui->horizontalLayout_titlebar->addLayout(row);
    // The gap gives way first: at 1280x720 the dock is barely wider than
    // the class box and this one.
    ui->horizontalSpacer->changeSize(10, 20, QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A spacer resized after it joined a layout takes effect only once that layout is invalidated.
    ui->horizontalLayout_titlebar->invalidate();

    // Filled before the connections below: adding the first entry to an empty box makes it current
    // and emits currentIndexChanged, which must not reach the slot while the box is still being
    // set up.
    setupAnimationComboboxData();
    connect(m_animationComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &StickerDockWidget::onAnimationComboBoxCurrentIndexChanged);
    connect(m_animationComboBox, QOverload<int>::of(&QComboBox::activated), this,
            &StickerDockWidget::onAnimationComboBoxActivated);
}

void StickerDockWidget::setupAnimationComboboxData()
{
    const QString folder = stickerFolder();
    QJsonObject names;
    TranslationHelper::readJsonFile(folder + QStringLiteral("/animation_name_translation_info.json"),
                                    names);
    // Each entry shows the translated name but carries the absolute path as its data, which is
    // what the slots and currentAnimationFile read. The translation key is the name up to its
    // first dot, so "heart.v2.mlt" is looked up as "heart".
    for (const QFileInfo& file : classFiles(folder + QStringLiteral("/animation"))) {
        const QString name = TranslationHelper::getTranslationStr(file.baseName(), names);
        m_animationComboBox->addItem(name, file.absoluteFilePath());
        m_animationComboBox->setItemData(m_animationComboBox->count() - 1, name,
                                         Qt::ToolTipRole);
    }
}

UnsortMap<QString, BaseItemModel*>* StickerDockWidget::createAllClassesItemModel()
{
    const QString folder = stickerFolder();
    QJsonObject classNames;
    TranslationHelper::readJsonFile(folder + QStringLiteral("/imageclass_name_translation_info.json"),
                                    classNames);
    auto map = new UnsortMap<QString, BaseItemModel*>;
    for (const QFileInfo& classFolder : classFolders(folder + QStringLiteral("/image"))) {
        const QString name =
            TranslationHelper::getTranslationStr(classFolder.fileName(), classNames);
        // The dock is the model's parent and so deletes it; the map only refers to it.
        auto model = new StickerItemModel(m_mainInterface, this);
        for (const QFileInfo& file : classFiles(classFolder.absoluteFilePath())) {
            // The icon is made by loading the whole picture, so building the lists takes longer
            // with every sticker installed.
            model->appendRow(BaseItemModel::createItem(
                file.baseName(), getListViewItemIcon(file.absoluteFilePath()),
                BaseItemModel::fileRecord(file.absoluteFilePath())));
        }
        // The model learns of the animation only through this signal; without it its drags would
        // stay null. A class without pictures has nothing to drag and is left unconnected.
        if (model->rowCount() > 0)
            connect(this, &StickerDockWidget::currentSelectedAnimationChanged, model,
                    &StickerItemModel::updatCurrentSelectedAnimationFilePath);
        // Inserting a key the map already holds would replace the earlier model, so two folders
        // translated to the same name need distinct keys.
        map->insert(uniqueClassName(*map, name, classFolder.fileName()), model);
    }
    return map;
}

// Empty before setupTopBarUi has made the box, and also when the box has no entries;
// createFileHandle answers an empty path with null.
QString StickerDockWidget::currentAnimationFile() const
{
    return m_animationComboBox ? m_animationComboBox->currentData().toString() : QString();
}

void StickerDockWidget::preview(const QStandardItem* item)
{
    // Remembered before the handle is tested, so a later change of animation tries this picture
    // again even if the present animation makes no clip of it.
    m_lastPreviewedPicture = BaseItemModel::fileOfItem(item);
    void* handle = createFileHandle(m_mainInterface, currentAnimationFile(), m_lastPreviewedPicture);
    if (!handle)
        return;
    m_mainInterface->playFile(handle);
    // createFileHandle leaves the handle to its caller. It is released last because playFile still
    // works with it.
    m_mainInterface->destroyFileHandle(handle);
}

void StickerDockWidget::addItemToTimeline(const QStandardItem* item)
{
    void* handle =
        createFileHandle(m_mainInterface, currentAnimationFile(), BaseItemModel::fileOfItem(item));
    if (!handle)
        return;
    m_mainInterface->addToTimeLine(handle);
    m_mainInterface->destroyFileHandle(handle);
}

// Runs on any change of the current entry, by the user or by code. Before the first preview the
// remembered picture is empty, so createFileHandle returns null and nothing plays, but the models
// are still told of the new animation.
void StickerDockWidget::onAnimationComboBoxCurrentIndexChanged(int nIndex)
{
    // A named variable is needed here, as the signal takes a non-const reference and cannot bind
    // to a temporary.
    QString animation = m_animationComboBox->itemData(nIndex).toString();
    // The last previewed sticker plays again with the new animation.
    if (void* handle = createFileHandle(m_mainInterface, animation, m_lastPreviewedPicture)) {
        m_mainInterface->playFile(handle);
        m_mainInterface->destroyFileHandle(handle);
    }
    emit currentSelectedAnimationChanged(animation);
}

// Also runs when the user picks the entry that is already current, where currentIndexChanged stays
// silent; the sticker is then not replayed. Picking another entry runs both slots, and the models
// just store the same path twice.
void StickerDockWidget::onAnimationComboBoxActivated(int nIndex)
{
    QString animation = m_animationComboBox->itemData(nIndex).toString();
    emit currentSelectedAnimationChanged(animation);
    m_animationComboBox->setToolTip(m_animationComboBox->currentText());
}

void StickerDockWidget::resizeEvent(QResizeEvent* event)
{
    // A resize passes the current animation to the models, so those connected since the last
    // choice get it without the user touching the box. The test covers a resize before
    // setupTopBarUi. An empty box has index -1, which gives an empty path.
    if (m_animationComboBox)
        onAnimationComboBoxActivated(m_animationComboBox->currentIndex());
    BaseDockWidget::resizeEvent(event);
}

void StickerDockWidget::onDockWidgetVisibilityChanged(bool bVisible)
{
    BaseDockWidget::onDockWidgetVisibilityChanged(bVisible);
    // The tip runs modally; the dock appearing again while it shows (the
    // user switching tabs behind it) must not stack a second one.
    if (bVisible && !m_tipShowing && TamselSettings::singleton().stickerDockShowPrompt()) {
        m_tipShowing = true;
        HelpTipDialog tip(this);
        tip.show();
        m_tipShowing = false;
    }
}
