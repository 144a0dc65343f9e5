/*
 * Builds a tabbed page host: a scrollable strip of buttons sits in one grid cell, and the hosted
 * docks share another cell, where hiding all but one makes them act as pages. Two parallel lists,
 * m_docks and m_buttons, tie each page to its button by index, and a page's own hidden flag is the
 * record of which one is shown. A click resets everything, shows the page, then highlights its
 * button, in that order; showDock does the same from code. Separately, an event filter on the
 * strip's scroll bar resizes the strip whenever the bar appears or disappears.
 */
#include "containerdock.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

// The normal background equals the strip's own rgb(82,82,82), so an unselected button blends into
// the strip and the darker selected one stands out.
const char* const ContainerDock::buttonSytleSheetNormal =
    "background-color:rgb(82,82,82);color:rgb(225,225,225)";
const char* const ContainerDock::buttonSytleSheetSelected =
    "background-color:rgb(51,51,51);color:rgb(225,225,225)";

namespace {

// Set on m_content, this sheet also cascades to the widgets of the hosted pages, scroll bars
// included. The leading dot in .QWidget limits the background to plain QWidget objects and leaves
// subclasses alone.
const char* const kContentStyleSheet =
    "QScrollBar::vertical{background-color:rgb(51,51,51);width:14px;border: 3px solid rgb(51,51,51);}"
    "QScrollBar::handle:vertical{background:#787878;border-radius:4px;}"
    "QScrollBar::add-page:vertical{background:none;}"
    "QScrollBar::sub-page:vertical{background:none;}"
    "QScrollBar::add-line:vertical{height: 0px; background:none;}"
    "QScrollBar::sub-line:vertical{height: 0px; background:none;}"
    "QScrollBar::horizontal{background-color:rgb(51,51,51);height:14px;border: 3px solid rgb(51,51,51);}"
    "QScrollBar::handle:horizontal{background:#787878;border-radius:4px;}"
    "QScrollBar::add-page:horizontal{background:none;}"
    "QScrollBar::sub-page:horizontal{background:none;}"
    "QScrollBar::add-line:horizontal{width:0px; background:none;}"
    "QScrollBar::sub-line:horizontal{width:0px; background:none;}"
    ".QWidget{background-color:rgb(26, 30, 34)}";

} // namespace

ContainerDock::ContainerDock(TAB_POSITION position, QWidget* parent)
    : QDockWidget(parent)
    , m_position(position)
{
    // An empty widget takes the place of the native title bar; with no dock features either, the
    // user cannot close, move or float the container.
    setTitleBarWidget(new QWidget);
    setFeatures(QDockWidget::NoDockWidgetFeatures);

    // The strip scrolls where the container is shorter (or narrower) than
    // its buttons, so that every page stays reachable on a small screen.
    m_stripArea = new QScrollArea(this);
    m_stripArea->setObjectName(QStringLiteral("tabStripArea"));
    m_stripArea->setFrameShape(QFrame::NoFrame);
    // Lets the strip widget grow to fill the area, so its background covers the full length and
    // not just the buttons.
    m_stripArea->setWidgetResizable(true);
    m_tabStrip = new QWidget;
    m_tabStrip->setObjectName(QStringLiteral("tabStrip"));
    QBoxLayout* stripLayout = nullptr;
    // Each thickness equals the button size that addDock fixes across the strip: 70 wide at
    // position 0, 35 high at 1, 45 high at 3. Change both together.
    switch (position) {
    case 0:
        m_tabStrip->setStyleSheet(".QWidget{background-color: rgb(82,82,82);border-radius:1px}");
        m_stripThickness = 70;
        stripLayout = new QVBoxLayout;
        break;
    case 1:
        m_tabStrip->setStyleSheet(".QWidget{background-color: rgb(82,82,82);border-radius:5px}");
        m_stripThickness = 35;
        stripLayout = new QHBoxLayout;
        break;
    case 3:
        m_tabStrip->setStyleSheet(".QWidget{background-color: rgb(82, 82, 82);border-radius:5px}");
        m_stripThickness = 45;
        stripLayout = new QHBoxLayout;
        break;
    default:
        break;
    }
    m_stripArea->setWidget(m_tabStrip);
    if (position == 0) {
        m_stripArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_stripArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_stripArea->verticalScrollBar()->installEventFilter(this);
    } else {
        m_stripArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_stripArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_stripArea->horizontalScrollBar()->installEventFilter(this);
    }
    // This first call comes before m_content exists, which is why fitStripArea checks it for null.
    fitStripArea();
    if (stripLayout) {
        stripLayout->setSpacing(0);
        stripLayout->setContentsMargins(0, 0, 0, 0);
        // This stretch stays the last item and pushes the buttons to the start of the strip;
        // addDock inserts in front of it.
        stripLayout->addStretch(0);
        m_tabStrip->setLayout(stripLayout);
    }

    m_content = new QWidget;
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setStyleSheet(kContentStyleSheet);
    auto grid = new QGridLayout(m_content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // The cells here must differ from those addDock gives the pages: strip (0,0) with pages (0,1),
    // strip (1,0) with pages (0,0), or strip (0,1) with pages (1,1).
    switch (position) {
    case 0:
        grid->addWidget(m_stripArea, 0, 0, 1, 1);
        break;
    case 1:
        grid->addWidget(m_stripArea, 1, 0, 1, 1);
        break;
    case 3:
        grid->addWidget(m_stripArea, 0, 1, 1, 1);
        break;
    default:
        break;
    }
    setWidget(m_content);
}

ContainerDock::~ContainerDock() = default;

bool ContainerDock::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide)
        && (watched == m_stripArea->verticalScrollBar()
            || watched == m_stripArea->horizontalScrollBar()))
        fitStripArea();
    // The event is only observed, so the bar still handles it.
    return QDockWidget::eventFilter(watched, event);
}

void ContainerDock::fitStripArea()
{
    // The strip keeps the buttons' thickness, and takes the scroll bar's
    // too while it shows, so that the bar never covers a button.
    if (m_position == 0) {
        QScrollBar* bar = m_stripArea->verticalScrollBar();
        // isVisibleTo asks whether the bar would show if the strip area did, so the answer also
        // holds before the window is on screen. At position 0 a hidden bar gives 70 + 0 = 70, and
        // a bar 14 wide gives 84.
        const int barWidth = bar->isVisibleTo(m_stripArea) ? bar->sizeHint().width() : 0;
        m_stripArea->setFixedWidth(m_stripThickness + barWidth);
    } else {
        QScrollBar* bar = m_stripArea->horizontalScrollBar();
        const int barHeight = bar->isVisibleTo(m_stripArea) ? bar->sizeHint().height() : 0;
        m_stripArea->setFixedHeight(m_stripThickness + barHeight);
    }
    // The window's layout keeps the container's smallest size until it is
    // told that it changed.
    if (m_content)
        m_content->updateGeometry();
    updateGeometry();
}

void ContainerDock::addDock(QDockWidget* dock, QString title, QString tooltip, QIcon normalIcon,
                            QIcon activeIcon)
{
    auto grid = static_cast<QGridLayout*>(m_content->layout());
    switch (m_position) {
    case 0:
        grid->addWidget(dock, 0, 1, 1, 1);
        break;
    case 1:
        grid->addWidget(dock, 0, 0, 1, 1);
        break;
    case 3:
        grid->addWidget(dock, 1, 1, 1, 1);
        break;
    default:
        break;
    }
    // The explicit show or hide sets the flag that isHidden reads later, even while the container
    // itself is not visible.
    if (m_docks.isEmpty())
        dock->show();
    else
        dock->hide();
    m_docks.append(dock);

    auto button = new QToolButton(this);
    QFont font = button->font();
    font.setPixelSize(11);
    font.setLetterSpacing(QFont::PercentageSpacing, 90);
    font.setWordSpacing(-2.0);
    button->setFont(font);
    button->setIcon(normalIcon);
    button->setText(title);
    button->setToolTip(tooltip);
    // The dock is already in m_docks here but the button is not yet in m_buttons, so this list
    // still tells whether it is the first.
    if (m_buttons.isEmpty()) {
        button->setStyleSheet(buttonSytleSheetSelected);
        button->setIcon(activeIcon);
    } else {
        button->setStyleSheet(buttonSytleSheetNormal);
    }

    auto stripLayout = qobject_cast<QBoxLayout*>(m_tabStrip->layout());
    switch (m_position) {
    case 0:
        button->setFixedSize(70, 60);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setIconSize(QSize(34, 37));
        break;
    case 1:
        button->setFixedSize(90, 35);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        break;
    case 3: {
        QFont bigger = button->font();
        bigger.setPixelSize(14);
        button->setFont(bigger);
        button->setFixedSize(110, 45);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setIconSize(QSize(34, 37));
        break;
    }
    default:
        break;
    }
    // Inserts before the trailing stretch: with two buttons present count() is 3, so the new one
    // goes in at index 2, after them.
    if (stripLayout)
        stripLayout->insertWidget(stripLayout->count() - 1, button);

    m_buttons.append(button_info {button, normalIcon, activeIcon});

    // Qt runs these slots in the order they are connected. Connecting the reset after show would
    // hide the page just chosen, and highlighting before show would find no page.
    connect(button, &QToolButton::clicked, this, &ContainerDock::onTabButtonClicked);
    connect(button, &QToolButton::clicked, dock, &QWidget::show);
    connect(button, &QToolButton::clicked, this, &ContainerDock::onTabButtonClicked2);
}

void ContainerDock::showDock(QDockWidget* dock)
{
    const int index = m_docks.indexOf(dock);
    // The shown page is the one not hidden; a page counts as shown also
    // while the window is not on screen yet.
    if (index < 0 || !dock->isHidden())
        return;
    // Hides the old page first, since nothing else keeps two pages from sharing the cell. The
    // index is known here, so the button is highlighted directly without searching for the shown
    // page.
    onTabButtonClicked();
    dock->show();
    m_buttons[index].button->setIcon(m_buttons[index].activeIcon);
    m_buttons[index].button->setStyleSheet(buttonSytleSheetSelected);
}

QRect ContainerDock::dockPosition() const
{
    return geometry();
}

// Leaves no page shown, so a caller must show one afterwards.
void ContainerDock::onTabButtonClicked()
{
    for (QDockWidget* dock : qAsConst(m_docks))
        dock->hide();
    for (const button_info& info : qAsConst(m_buttons)) {
        info.button->setIcon(info.normalIcon);
        info.button->setStyleSheet(buttonSytleSheetNormal);
    }
}

// Relies on the reset having run before. If every page is hidden, all buttons keep their normal
// look.
void ContainerDock::onTabButtonClicked2()
{
    for (int i = 0; i < m_docks.size(); ++i) {
        if (!m_docks.at(i)->isHidden()) {
            m_buttons[i].button->setIcon(m_buttons[i].activeIcon);
            m_buttons[i].button->setStyleSheet(buttonSytleSheetSelected);
            return;
        }
    }
}
