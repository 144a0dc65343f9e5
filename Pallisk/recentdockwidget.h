#ifndef RECENTDOCKWIDGET_H
#define RECENTDOCKWIDGET_H

#include "basedockwidget.h"

#include <QStringList>

class MainInterface;

// The dock of the files opened recently, newest first. For now it keeps
// the list and shows only its heading.
class PALLISK_EXPORT RecentDockWidget : public BaseDockWidget
{
    Q_OBJECT

public:
    explicit RecentDockWidget(MainInterface* mainInterface, QWidget* parent = nullptr);

    // Puts the path first; a path already listed moves to the front.
    void add(const QString& path);
    QStringList files() const { return m_files; }

protected:
    void setupTopBarUi() override;
    UnsortMap<QString, BaseItemModel*>* createAllClassesItemModel() override;
    void addItemToTimeline(const QStandardItem* item) override;
    void preview(const QStandardItem* item) override;

private:
    MainInterface* m_mainInterface;
    QStringList m_files;
};

#endif // RECENTDOCKWIDGET_H
