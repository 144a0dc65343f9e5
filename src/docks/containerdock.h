#ifndef CONTAINERDOCK_H
#define CONTAINERDOCK_H

#include <QDockWidget>
#include <QIcon>
#include <QList>
#include <QRect>

class QScrollArea;
class QToolButton;

// Where the tab strip of a container lies: 0 left of the pages, 1 below
// them, 3 above them. Other values give a strip without layout.
using TAB_POSITION = int;

// One tab button with its two looks.
struct button_info
{
    QToolButton* button = nullptr;
    QIcon normalIcon;
    QIcon activeIcon;
};

// A dock that hosts other docks as pages behind a strip of tab buttons:
// exactly one hosted dock is shown at a time, chosen by its button.
class ContainerDock : public QDockWidget
{
    Q_OBJECT
    Q_PROPERTY(QRect dockPosition READ dockPosition NOTIFY dockPositionChanged)

public:
    ContainerDock(TAB_POSITION position, QWidget* parent = nullptr);
    ~ContainerDock() override;

    // Hosts dock behind a new button; the first dock added is the shown one.
    void addDock(QDockWidget* dock, QString title, QString tooltip, QIcon normalIcon,
                 QIcon activeIcon);
    // Makes a hosted dock the shown page; nothing for a dock not hosted here
    // or already shown.
    void showDock(QDockWidget* dock);

    QRect dockPosition() const;

    QList<QDockWidget*> docks() const { return m_docks; }
    QList<button_info> buttons() const { return m_buttons; }
    // The widget holding the buttons, and the scroll area around it that
    // the container lays out.
    QWidget* tabStrip() const { return m_tabStrip; }
    QScrollArea* tabStripArea() const { return m_stripArea; }
    TAB_POSITION position() const { return m_position; }

    static const char* const buttonSytleSheetNormal;
    static const char* const buttonSytleSheetSelected;

signals:
    void dockPositionChanged();

public slots:
    // The two halves of a button click, around the dock's own show():
    // hide every page and reset every button, then highlight the button of
    // the first page that is shown.
    void onTabButtonClicked();
    void onTabButtonClicked2();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitStripArea();

    QScrollArea* m_stripArea = nullptr;
    QWidget* m_tabStrip = nullptr;
    int m_stripThickness = 0;
    QList<button_info> m_buttons;
    QList<QDockWidget*> m_docks;
    TAB_POSITION m_position;
    QWidget* m_content = nullptr;
};

#endif // CONTAINERDOCK_H
