#include "basedockwidget.h"

#include "baseitemdelegate.h"
#include "baseitemmodel.h"
#include "baselistview.h"
#include "ui_basedockwidget.h"
#include "util.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSpacerItem>

namespace {

const char* const kScrollBarStyleSheet =
    "QScrollBar:vertical{width:8px;background:transparent;margin:0px;border:none;}"
    "QScrollBar::groove:vertical{background:transparent;}"
    "QScrollBar::handle:vertical{background:rgba(160,160,160,64);border-radius:4px;"
    "min-height:20px;}"
    "QScrollBar::handle:vertical:hover{background:rgba(160,160,160,128);}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}"
    "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;background:none;}";

QString& resourcesPathOverride()
{
    static QString path;
    return path;
}

} // namespace

BaseDockWidget::BaseDockWidget(QWidget* parent)
    : QDockWidget(parent)
    , ui(new Ui_BaseDockWidget)
{
    ui->setupUi(this);
    ui->scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The views follow the viewport, which narrows when the scroll bar
    // shows.
    ui->scrollArea->viewport()->installEventFilter(this);
    ui->scrollArea->setStyleSheet(QStringLiteral("border:none;"));
    ui->scrollArea->verticalScrollBar()->setStyleSheet(QString::fromLatin1(kScrollBarStyleSheet));
    // Room for the drop-down arrow beside the longest class name: a style
    // sheet of the program that draws the combo box's arrow in a box of its
    // own would otherwise cut the name short.
    ui->comboBox_class->setStyleSheet(QStringLiteral("QComboBox{padding:1px 18px 1px 4px;}"));

    connect(this, &QDockWidget::visibilityChanged, this,
            &BaseDockWidget::onDockWidgetVisibilityChanged);
    connect(ui->comboBox_class, QOverload<int>::of(&QComboBox::activated), this,
            &BaseDockWidget::onClassComboBoxActivated);
}

BaseDockWidget::~BaseDockWidget()
{
    qDeleteAll(m_listViews);
    delete ui;
}

void BaseDockWidget::setupUi()
{
    m_setupPending = false;
    if (!m_topBarReady) {
        m_topBarReady = true;
        setupTopBarUi();
    }
    UnsortMap<QString, BaseItemModel*>* map = createAllClassesItemModel();
    setupAllClassesUi(map);
    delete map;
}

void BaseDockWidget::setupUiWhenShown()
{
    if (isVisible())
        setupUi();
    else
        m_setupPending = true;
}

void BaseDockWidget::setVisible(bool visible)
{
    if (visible && m_setupPending)
        setupUi();
    QDockWidget::setVisible(visible);
}

void BaseDockWidget::showEvent(QShowEvent* event)
{
    // Before the dock's first picture, so that it shows its items at once;
    // the sections made while it shows are laid out here.
    if (m_setupPending) {
        setupUi();
        ui->verticalLayout_scrollarea->activate();
    }
    QDockWidget::showEvent(event);
}

QString BaseDockWidget::resourcesPath()
{
    const QString& path = resourcesPathOverride();
    return path.isEmpty() ? Util::resourcesPath() : path;
}

void BaseDockWidget::setResourcesPath(const QString& path)
{
    resourcesPathOverride() = path;
}

void BaseDockWidget::setupTopBarUi() {}

void BaseDockWidget::showMeun(const QStandardItem* item, const QPoint& pos)
{
    Q_UNUSED(item)
    Q_UNUSED(pos)
}

void BaseDockWidget::clearSelectionOfNotCurrentListView(const QModelIndex& index)
{
    for (BaseListView* view : qAsConst(m_listViews)) {
        if (view->model() != index.model())
            view->clearSelection();
    }
}

void BaseDockWidget::onLeftClickedAddButtonInItem(const QModelIndex& index)
{
    addItemToTimeline(BaseItemModel::itemOf(index));
    clearSelectionOfNotCurrentListView(index);
}

void BaseDockWidget::onLeftClickedItem(const QModelIndex& index)
{
    clearSelectionOfNotCurrentListView(index);
    preview(BaseItemModel::itemOf(index));
}

void BaseDockWidget::onClassComboBoxActivated(int index)
{
    if (index < 0)
        return;
    // Section i is the label row at 2i and its list at 2i + 1; with one
    // class there are no label rows and nothing to jump to.
    QLayoutItem* item = ui->verticalLayout_scrollarea->itemAt(2 * index);
    if (!item || !item->layout())
        return;
    QLayoutItem* first = item->layout()->itemAt(0);
    if (first && first->widget())
        ui->scrollArea->verticalScrollBar()->setValue(first->widget()->y());
}

void BaseDockWidget::onRightClickedItem(const QModelIndex& index, const QPoint& pos)
{
    showMeun(BaseItemModel::itemOf(index), pos);
}

void BaseDockWidget::onDoubleClickedItem(const QModelIndex& index)
{
    onLeftClickedAddButtonInItem(index);
}

void BaseDockWidget::onDockWidgetVisibilityChanged(bool visible)
{
    if (visible)
        resizeEvent(nullptr);
}

bool BaseDockWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->scrollArea->viewport() && event->type() == QEvent::Resize)
        updateListViewSizes();
    return QDockWidget::eventFilter(watched, event);
}

void BaseDockWidget::resizeEvent(QResizeEvent* event)
{
    updateListViewSizes();
    onClassComboBoxActivated(ui->comboBox_class->currentIndex());
    // Called with no event when the dock shows: there is nothing for the
    // base class to handle then.
    if (event)
        QDockWidget::resizeEvent(event);
}

void BaseDockWidget::setupAllClassesUi(UnsortMap<QString, BaseItemModel*>* map)
{
    clearClassesUi();
    if (!map)
        return;
    // A class without a model would leave its label row without a list and
    // shift every later section off its place (label 2i, list 2i + 1), on
    // which the class combo box relies.
    QStringList keys;
    for (const QString& key : map->keys()) {
        if (map->value(key))
            keys << key;
    }
    if (keys.isEmpty())
        return;

    QVBoxLayout* layout = ui->verticalLayout_scrollarea;
    if (keys.size() == 1) {
        ui->comboBox_class->hide();
        BaseItemModel* model = map->value(keys.first());
        BaseListView* view = createClassListView(model);
        layout->addWidget(view);
        m_listViews.insert(keys.first(), view);
        m_classModels << model;
    } else {
        for (const QString& key : qAsConst(keys)) {
            BaseItemModel* model = map->value(key);
            layout->addLayout(createClassLabel(key));
            ui->comboBox_class->addItem(key);
            BaseListView* view = createClassListView(model);
            layout->addWidget(view);
            m_listViews.insert(key, view);
            if (!m_classModels.contains(model))
                m_classModels << model;
        }
    }
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // A dock rebuilt while it shows gets no resize of its own.
    updateListViewSizes();
}

QHBoxLayout* BaseDockWidget::createClassLabel(const QString& name)
{
    auto label = new QLabel(name, this);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    label->setFixedHeight(40);
    label->setStyleSheet(QStringLiteral("color:rgb(185, 185, 185);"));
    QFont font = label->font();
    font.setPointSize(14);
    label->setFont(font);
    auto row = new QHBoxLayout;
    row->addWidget(label);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return row;
}

BaseListView* BaseDockWidget::createClassListView(BaseItemModel* model)
{
    if (!model)
        return nullptr;
    auto delegate = new BaseItemDelegate(this);
    auto view = new BaseListView(this);
    view->setModel(model);
    view->setItemDelegate(delegate);
    connect(delegate, &BaseItemDelegate::addItem, this,
            &BaseDockWidget::onLeftClickedAddButtonInItem);
    connect(delegate, &BaseItemDelegate::selectItem, this, &BaseDockWidget::onLeftClickedItem);
    connect(delegate, &BaseItemDelegate::rightClickItem, this, &BaseDockWidget::onRightClickedItem);
    connect(delegate, &BaseItemDelegate::doubleClickItem, this,
            &BaseDockWidget::onDoubleClickedItem);
    return view;
}

QFileInfoList BaseDockWidget::classFolders(const QString& folder)
{
    return QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot,
                                      QDir::Name | QDir::IgnoreCase);
}

QIcon BaseDockWidget::pictureIcon(const QImage& picture, const QSize& size)
{
    QImage canvas(size, QImage::Format_ARGB32);
    if (picture.isNull()) {
        canvas.fill(QApplication::palette().color(QPalette::Current, QPalette::Base));
    } else {
        canvas.fill(QColor(39, 46, 52));
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(canvas.rect(), picture);
    }
    return QIcon(QPixmap::fromImage(canvas));
}

QFileInfoList BaseDockWidget::classFiles(const QString& folder)
{
    return QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks,
                                      QDir::Name | QDir::IgnoreCase);
}

QString BaseDockWidget::uniqueClassName(const UnsortMap<QString, BaseItemModel*>& map,
                                        const QString& name, const QString& folder)
{
    if (!map.contains(name))
        return name;
    const QString withFolder = QStringLiteral("%1 (%2)").arg(name, folder);
    QString key = withFolder;
    for (int n = 2; map.contains(key); ++n)
        key = QStringLiteral("%1 %2").arg(withFolder).arg(n);
    return key;
}

void BaseDockWidget::clearClassesUi()
{
    QVBoxLayout* layout = ui->verticalLayout_scrollarea;
    while (QLayoutItem* item = layout->takeAt(0)) {
        // A label row: its label goes with it. The list views go below.
        if (QLayout* row = item->layout()) {
            while (QLayoutItem* child = row->takeAt(0)) {
                delete child->widget();
                delete child;
            }
        }
        delete item;
    }
    // A single class hid the class combo box; the next build decides anew.
    if (m_listViews.size() == 1)
        ui->comboBox_class->setHidden(false);
    for (BaseListView* view : qAsConst(m_listViews)) {
        QAbstractItemDelegate* delegate = view->itemDelegate();
        delete view;
        delete delegate;
    }
    m_listViews.clear();
    qDeleteAll(m_classModels);
    m_classModels.clear();
    ui->comboBox_class->clear();
}

void BaseDockWidget::updateListViewSizes()
{
    // Never wider than the viewport: with the vertical scroll bar shown,
    // the area's width less 5 reached under the bar and cut the views off.
    const int width =
        qMax(0, qMin(ui->scrollArea->width() - 5, ui->scrollArea->viewport()->width()));
    for (BaseListView* view : qAsConst(m_listViews)) {
        view->setFixedWidth(width);
        const QSize grid = view->gridSize();
        const int columns = qMax(1, width / grid.width());
        const int count = view->model() ? view->model()->rowCount() : 0;
        const int rows = count / columns + (count % columns ? 1 : 0);
        view->setFixedHeight(rows * grid.height());
    }
}
