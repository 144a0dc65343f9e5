#include "recentdockwidget.h"

#include "baselistview.h"
#include "filehandle.h"
#include "lineeditclear.h"
#include "maininterface.h"
#include "recentitemmodel.h"
#include "tamselsettings.h"
#include "translationhelper.h"
#include "ui_basedockwidget.h"
#include "util.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QVector>

namespace {

// The program's picture of an audio item, compiled into the program.
const char* const kAudioPicture = ":/icons/filters/Audio.png";
const QSize kIconSize(120, 80);

// Whether the path is the folder or lies below it. A real folder boundary:
// "/tmpfiles/a.mp4" is not inside "/tmp". Case is ignored, as file systems
// of other platforms ignore it.
bool isInsideFolder(const QString& path, const QString& folder)
{
    const QString root = QDir::cleanPath(folder);
    if (root.isEmpty() || path.isEmpty())
        return false;
    const QString clean = QDir::cleanPath(path);
    if (clean.compare(root, Qt::CaseInsensitive) == 0)
        return true;
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return clean.startsWith(prefix, Qt::CaseInsensitive);
}

// Projects, clip templates and XML files open as timelines, not as media:
// they are no entries of a media list.
bool isProjectOrTemplate(const QString& path)
{
    return path.endsWith(QLatin1String(".ovp"), Qt::CaseInsensitive)
        || path.endsWith(QLatin1String(".mlt"), Qt::CaseInsensitive)
        || path.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive);
}

// Only stored files that are on this machine are opened at start: opening
// a stream or a file of a network share that has gone would hold up the
// start.
bool isPresentLocalFile(const QString& path)
{
    return !path.contains(QLatin1String("://")) && QFileInfo(path).isFile();
}

} // namespace

RecentDockWidget::RecentDockWidget(MainInterface* mainInterface, QWidget* parent)
    : BaseDockWidget(parent)
    , m_mainInterface(mainInterface)
    , m_actionRemove(new QAction(tr("Remove"), this))
    , m_actionRemoveAll(new QAction(tr("Remove All"), this))
    , m_recent(TamselSettings::singleton().recent())
    , m_classNames {tr("Backgrounds"), tr("Videos"), tr("Audios"), tr("Images")}
{
    setObjectName(QStringLiteral("RecentDockWidget"));
    m_actionRemove->setObjectName(QStringLiteral("actionRemove"));
    m_actionRemoveAll->setObjectName(QStringLiteral("actionRemoveAll"));
    connect(m_actionRemove, &QAction::triggered, this,
            &RecentDockWidget::on_actionRemove_triggered);
    connect(m_actionRemoveAll, &QAction::triggered, this,
            &RecentDockWidget::on_actionRemoveAll_triggered);
    TranslationHelper::readJsonFile(
        resourcesPath() + QStringLiteral("/template/backgrounds/background_name_translation_info.json"),
        m_backgroundNames);
}

void RecentDockWidget::add(const QString& path)
{
    if (path.isEmpty() || isInsideFolder(path, QDir::tempPath()) || isInsideResources(path)
        || m_recent.contains(path) || isProjectOrTemplate(path))
        return;
    const int position = setItemModelInfo(path);
    if (position < 0)
        return;
    m_recent.prepend(path);
    TamselSettings::singleton().setRecent(m_recent);

    QComboBox* combo = ui->comboBox_class;
    const QString& name = m_classNames.at(position);
    if (combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        // The box lists the shown classes in class order.
        combo->clear();
        showModelTitle(position);
        for (int i = 0; i < m_classNames.size(); ++i) {
            if (classModel(i)->rowCount() > 0)
                combo->addItem(m_classNames.at(i));
        }
    }
    combo->setCurrentText(name);
    relayout();
}

void RecentDockWidget::setProxyModel()
{
    for (int i = 0; i < m_proxyModels.size(); ++i) {
        BaseListView* view = m_listViews.value(m_classNames.at(i));
        if (!view)
            continue;
        // A view does not free the selection model of its previous model.
        QItemSelectionModel* previous = view->selectionModel();
        view->setModel(m_proxyModels.at(i));
        delete previous;
        if (classModel(i)->rowCount() == 0)
            hideModelTitle(i);
    }
}

void RecentDockWidget::setupTopBarUi()
{
    BaseDockWidget::setupTopBarUi();
    auto search = new LineEditClear(this);
    search->setObjectName(QStringLiteral("searchLineEdit"));
    search->setPlaceholderText(tr("Search"));
    search->setFixedHeight(ui->comboBox_class->height());
    search->setMaximumWidth(350);
    search->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    connect(search, &QLineEdit::textChanged, this, &RecentDockWidget::on_lineEdit_textChanged);
    ui->horizontalLayout_titlebar->addWidget(search, 2);
    ui->horizontalSpacer->changeSize(10, 20, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
}

UnsortMap<QString, BaseItemModel*>* RecentDockWidget::createAllClassesItemModel()
{
    // A rebuild replaces the classes; the views of the old proxies go with
    // the old sections.
    qDeleteAll(m_proxyModels);
    m_proxyModels.clear();
    m_currentItem = nullptr;

    auto map = new UnsortMap<QString, BaseItemModel*>;
    for (const QString& name : qAsConst(m_classNames)) {
        auto model = new RecentItemModel(m_mainInterface, this);
        map->insert(name, model);
        auto proxy = new QSortFilterProxyModel(this);
        proxy->setSourceModel(model);
        proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
        m_proxyModels << proxy;
    }
    // From the oldest on, each entering at the top of its class, so a start
    // shows each class newest first, as the files opened while the program
    // runs join it. A stored file that is missing or does not open is not
    // shown but stays stored, so a disk that comes back brings it back.
    for (auto path = m_recent.crbegin(); path != m_recent.crend(); ++path) {
        if (!isProjectOrTemplate(*path) && isPresentLocalFile(*path))
            setItemModelInfo(*path);
    }
    addSampleResource();
    return map;
}

void RecentDockWidget::addItemToTimeline(const QStandardItem* item)
{
    FileHandle handle(m_mainInterface, BaseItemModel::fileOfItem(item));
    if (handle)
        m_mainInterface->addToTimeLine(handle.get());
}

void RecentDockWidget::preview(const QStandardItem* item)
{
    FileHandle handle(m_mainInterface, BaseItemModel::fileOfItem(item));
    if (handle)
        m_mainInterface->playFile(handle.get());
}

void RecentDockWidget::showMeun(const QStandardItem* item, const QPoint& pos)
{
    Q_UNUSED(pos)
    // The backgrounds hold the samples, which cannot be removed.
    if (!item || classOf(item) == Backgrounds)
        return;
    // Not modal: the menu goes away by itself when it loses the mouse.
    auto menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(m_actionRemove);
    menu->addAction(m_actionRemoveAll);
    menu->popup(QCursor::pos());
}

void RecentDockWidget::onLeftClickedAddButtonInItem(const QModelIndex& index)
{
    addItemToTimeline(BaseItemModel::itemOf(index));
    clearSelectionOfNotCurrentListView(index);
}

void RecentDockWidget::onLeftClickedItem(const QModelIndex& index)
{
    m_currentItem = BaseItemModel::itemOf(index);
    clearSelectionOfNotCurrentListView(index);
    if (m_currentItem)
        preview(m_currentItem);
}

void RecentDockWidget::onClassComboBoxActivated(int index)
{
    QComboBox* combo = ui->comboBox_class;
    if (index < 0 || index >= combo->count())
        return;
    // Hidden classes have no entry, so entry i names section i or a later
    // one.
    const QString text = combo->itemText(index);
    for (int i = index; i < m_classNames.size(); ++i) {
        QLayout* row = labelRow(i);
        QLabel* label =
            row && row->itemAt(0) ? qobject_cast<QLabel*>(row->itemAt(0)->widget()) : nullptr;
        if (label && label->text() == text) {
            ui->scrollArea->verticalScrollBar()->setValue(label->y());
            return;
        }
    }
}

void RecentDockWidget::onRightClickedItem(const QModelIndex& index, const QPoint& pos)
{
    QStandardItem* item = BaseItemModel::itemOf(index);
    // A right click on the add button is no selection of its own, yet the
    // menu's Remove must act on the item the user pointed at.
    if (item) {
        m_currentItem = item;
        for (BaseListView* view : qAsConst(m_listViews)) {
            if (view->model() == index.model())
                view->setCurrentIndex(index);
        }
        clearSelectionOfNotCurrentListView(index);
    }
    showMeun(item, pos);
}

void RecentDockWidget::on_actionRemove_triggered()
{
    if (!m_currentItem)
        return;
    const int position = classOf(m_currentItem);
    QStandardItemModel* model = m_currentItem->model();
    const QString path = BaseItemModel::fileOfItem(m_currentItem);
    // The samples come back at every start; they are never removed.
    if (position < 0 || !model || isInsideResources(path))
        return;
    ui->comboBox_class->setCurrentText(m_classNames.at(position));
    if (m_recent.removeAll(path) > 0)
        TamselSettings::singleton().setRecent(m_recent);
    if (!model->removeRow(m_currentItem->row()))
        return;
    m_currentItem = nullptr;
    distinguishNames(model);
    if (model->rowCount() == 0)
        hideModelTitle(position);
    relayout();
}

void RecentDockWidget::on_actionRemoveAll_triggered()
{
    m_recent.clear();
    TamselSettings::singleton().setRecent(m_recent);
    m_currentItem = nullptr;
    for (int i = Videos; i < m_proxyModels.size(); ++i) {
        QStandardItemModel* model = classModel(i);
        model->removeRows(0, model->rowCount());
        hideModelTitle(i);
    }
    // The opened files among the backgrounds go with the stored list, or
    // they would stay until the next start only; the samples stay.
    if (QStandardItemModel* backgrounds = classModel(Backgrounds)) {
        for (int row = backgrounds->rowCount() - 1; row >= 0; --row) {
            if (!isInsideResources(BaseItemModel::fileOfItem(backgrounds->item(row))))
                backgrounds->removeRow(row);
        }
        ui->comboBox_class->clear();
        if (backgrounds->rowCount() > 0)
            ui->comboBox_class->addItem(m_classNames.at(Backgrounds));
        else
            hideModelTitle(Backgrounds);
    }
    relayout();
}

void RecentDockWidget::on_lineEdit_textChanged(QString strSearch)
{
    for (QSortFilterProxyModel* proxy : qAsConst(m_proxyModels))
        proxy->setFilterFixedString(strSearch);
    relayout();
}

int RecentDockWidget::setItemModelInfo(const QString& path)
{
    FileHandle handle(m_mainInterface, path);
    if (!handle)
        return -1;
    const int position =
        isInsideResources(path) ? Backgrounds : m_mainInterface->getFileType(handle.get());
    if (position < 0 || position >= m_proxyModels.size())
        return -1;
    insertItem(position, path, itemIcon(handle.get(), path));
    return position;
}

void RecentDockWidget::insertItem(int position, const QString& path, const QIcon& icon)
{
    const QString name = Util::baseName(path);
    QString text = name.section(QLatin1Char('.'), 0, 0);
    QString toolTip = name;
    if (isInsideResources(path)) {
        text = TranslationHelper::getTranslationStr(text, m_backgroundNames);
        toolTip = text;
    }
    QStandardItem* item = BaseItemModel::createItem(text, icon, BaseItemModel::fileRecord(path));
    item->setToolTip(toolTip);
    classModel(position)->insertRow(0, item);
    distinguishNames(classModel(position));
}

void RecentDockWidget::distinguishNames(QStandardItemModel* model) const
{
    if (!model)
        return;
    // Each opened file by its short name; where two share it ("speech" of a
    // WAV and of an MP3), by the whole file name, and where that is shared
    // too, with the folder it lies in. The samples keep their translated
    // names.
    struct Entry
    {
        QStandardItem* item;
        QFileInfo file;
    };
    QVector<Entry> entries;
    QHash<QString, int> shortNames;
    QHash<QString, int> fileNames;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStandardItem* item = model->item(row);
        const QString path = BaseItemModel::fileOfItem(item);
        if (!item || isInsideResources(path))
            continue;
        const QFileInfo file(path);
        entries.append({item, file});
        ++shortNames[file.fileName().section(QLatin1Char('.'), 0, 0)];
        ++fileNames[file.fileName()];
    }
    for (const Entry& entry : qAsConst(entries)) {
        const QString fileName = entry.file.fileName();
        QString text = fileName.section(QLatin1Char('.'), 0, 0);
        if (shortNames.value(text) > 1) {
            text = fileName;
            if (fileNames.value(fileName) > 1)
                text = entry.file.dir().dirName() + QLatin1Char('/') + fileName;
        }
        if (entry.item->text() != text)
            entry.item->setText(text);
    }
}

void RecentDockWidget::showModelTitle(int index)
{
    if (QLayout* row = labelRow(index)) {
        for (int i = 0; i < 2; ++i) {
            if (QLayoutItem* entry = row->itemAt(i); entry && entry->widget())
                entry->widget()->show();
        }
    }
    if (BaseListView* view = m_listViews.value(m_classNames.value(index)))
        view->show();
}

void RecentDockWidget::hideModelTitle(int index)
{
    if (QLayout* row = labelRow(index)) {
        for (int i = 0; i < 2; ++i) {
            if (QLayoutItem* entry = row->itemAt(i); entry && entry->widget())
                entry->widget()->hide();
        }
    }
    const int entry = ui->comboBox_class->findText(m_classNames.value(index),
                                                   Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (entry >= 0)
        ui->comboBox_class->removeItem(entry);
    if (BaseListView* view = m_listViews.value(m_classNames.value(index)))
        view->hide();
}

void RecentDockWidget::addSampleResource()
{
    // By name, so every installation shows them alike; each enters at the
    // top, so the last by name goes in first.
    const QString folder = resourcesPath() + QStringLiteral("/template/backgrounds");
    const QFileInfoList samples = classFiles(folder + QStringLiteral("/videos"));
    for (auto it = samples.crbegin(); it != samples.crend(); ++it) {
        // The build made each clip's first picture beside it: the swatch
        // comes from it, and the start opens no clip. A sample without one
        // is opened and its picture made, as any file.
        const QImage picture(folder + QStringLiteral("/thumbnails/") + it->completeBaseName()
                             + QStringLiteral(".png"));
        if (picture.isNull())
            setItemModelInfo(it->absoluteFilePath());
        else
            insertItem(Backgrounds, it->absoluteFilePath(), swatchIcon(picture));
    }
}

QIcon RecentDockWidget::getItemIcon(const QString& path)
{
    FileHandle handle(m_mainInterface, path);
    if (!handle)
        return QIcon(path);
    return itemIcon(handle.get(), path);
}

QIcon RecentDockWidget::itemIcon(void* handle, const QString& path)
{
    const int type = m_mainInterface->getFileType(handle);
    const bool sample = isInsideResources(path);
    QImage picture;
    if (type == Videos)
        picture = m_mainInterface->getThumbnail(handle);
    else if (type == Audios)
        picture = QImage(QString::fromLatin1(kAudioPicture));
    else
        picture = sample ? m_mainInterface->getThumbnail(handle) : QImage(path);

    if (sample && !picture.isNull())
        return swatchIcon(picture);
    return pictureIcon(picture, kIconSize);
}

QIcon RecentDockWidget::swatchIcon(const QImage& picture)
{
    // A sample background is one colour: a swatch of its middle shows it
    // best.
    QImage swatch(kIconSize, QImage::Format_ARGB32);
    swatch.fill(picture.pixelColor(picture.width() / 2, picture.height() / 2));
    return QIcon(QPixmap::fromImage(swatch));
}

QStandardItemModel* RecentDockWidget::classModel(int index) const
{
    if (index < 0 || index >= m_proxyModels.size())
        return nullptr;
    return qobject_cast<QStandardItemModel*>(m_proxyModels.at(index)->sourceModel());
}

int RecentDockWidget::classOf(const QStandardItem* item) const
{
    if (!item)
        return -1;
    for (int i = 0; i < m_proxyModels.size(); ++i) {
        if (m_proxyModels.at(i)->sourceModel() == item->model())
            return i;
    }
    return -1;
}

QLayout* RecentDockWidget::labelRow(int index) const
{
    // Section i is its label row at 2i and its list at 2i + 1.
    QLayoutItem* row = ui->verticalLayout_scrollarea->itemAt(2 * index);
    return row ? row->layout() : nullptr;
}

bool RecentDockWidget::isInsideResources(const QString& path) const
{
    return isInsideFolder(path, resourcesPath());
}

void RecentDockWidget::relayout()
{
    // The sizes first; then the layout of the scroll area is settled at
    // once, so that a class just shown or hidden has its final place before
    // the box's class is scrolled to, and not only after the next events.
    resizeEvent(nullptr);
    ui->verticalLayout_scrollarea->activate();
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(ui->scrollArea, &request);
    onClassComboBoxActivated(ui->comboBox_class->currentIndex());
}
