#ifndef RECENTDOCKWIDGET_H
#define RECENTDOCKWIDGET_H

#include "basedockwidget.h"

#include <QStringList>

// The dock of the files opened recently, newest first.
class PALLISK_EXPORT RecentDockWidget : public BaseDockWidget
{
    Q_OBJECT

public:
    explicit RecentDockWidget(MainInterface* main, QWidget* parent = nullptr);

    // Puts the path first; a path already listed moves to the front.
    void add(const QString& path);
    QStringList files() const { return m_files; }

protected:
    QString heading() const override;

private:
    QStringList m_files;
};

#endif // RECENTDOCKWIDGET_H
