#ifndef BASEDOCKWIDGET_H
#define BASEDOCKWIDGET_H

#include "pallisk_global.h"

#include <QDockWidget>

class MainInterface;
class QLabel;

// A resource dock: a panel of ready-made material the user browses and
// hands to the program. It reaches the program only through the
// MainInterface it is made with.
//
// For now each dock shows only its heading; its items arrive with the
// dock's own content.
class PALLISK_EXPORT BaseDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    explicit BaseDockWidget(MainInterface* main, QWidget* parent = nullptr);
    ~BaseDockWidget() override;

    MainInterface* mainInterface() const { return m_mainInterface; }

    // Builds the dock's content; may run again to rebuild it.
    virtual void setupUi();

protected:
    // The heading the dock shows above its items.
    virtual QString heading() const = 0;

private:
    MainInterface* m_mainInterface;
    QLabel* m_heading = nullptr;
};

#endif // BASEDOCKWIDGET_H
