#ifndef MENUWALK_H
#define MENUWALK_H

#include "dialogservice.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QUrl>

class MainWindow;
class QAction;
class QMenu;

// Tries every entry of the window's menus once, as a cautious new user
// would, and writes down what each did: the questions and file dialogs it
// asked (each answered by its escape button or cancelled), the program's
// own dialogs it ran (each cancelled), the windows it opened (closed again
// afterwards) and the addresses it handed to the desktop (recorded, never
// opened). An entry that blocks on a modal window of its own, outside the
// dialog service, is recorded as blocked and its window closed, so the
// walk goes on. Hidden entries are listed but not tried, since nobody can
// choose them; Exit is tried last.
//
// A test switch of the program: see TestHooks ("trigger-menus").
class MenuWalk : public QObject, public DialogService
{
    Q_OBJECT

public:
    explicit MenuWalk(MainWindow& window);
    ~MenuWalk() override;

    // Walks the menus and writes the record, a JSON array with one object
    // per entry, to the file (again after each entry, so that a crash
    // leaves the record up to the entry that caused it).
    void run(const QString& reportPath);

    QMessageBox::StandardButton message(const MessageBoxRequest& request) override;
    QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filter) override;
    QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) override;
    QString getSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filter) override;
    QString getExistingDirectory(QWidget* parent, const QString& caption,
                                 const QString& folder) override;
    QString getText(QWidget* parent, const QString& title, const QString& label,
                    const QString& text, bool* ok) override;
    int exec(QDialog& dialog) override;

public slots:
    void openUrl(const QUrl& url);

private:
    void collect(QMenu* menu, const QString& path, QList<QPair<QString, QAction*>>& entries);
    void tryEntry(const QString& menu, QAction* action);
    void record(const char* kind, const QString& text);
    void write();
    // Lets queued work of an entry run: windows show, timers of zero fire.
    static void settle();
    QSet<QWidget*> visibleWindows() const;

    MainWindow& m_window;
    QString m_reportPath;
    QJsonArray m_report;
    QJsonObject m_current;
};

#endif // MENUWALK_H
