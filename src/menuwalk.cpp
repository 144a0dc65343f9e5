/*
 * Runs the window's menu entries one after another and keeps a JSON record of what each led to.
 * While the walk lasts, the object stands in as the program's dialog service and as the desktop's
 * URL handler, so whatever an entry asks or opens comes back into the overrides below from inside
 * trigger(). These add their notes to m_current through record(); tryEntry() then moves it into
 * m_report and write() saves the whole array. This relies on one entry being tried at a time.
 */
#include "menuwalk.h"

#include "mainwindow.h"

#include <logger.h>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QUndoStack>

namespace {

// Handlers are set and removed per scheme from this one list; an address with a scheme not named
// here goes to the desktop.
const char* const kSchemes[] = {"http", "https", "mailto", "file"};
// How long an entry may keep a modal window of its own open before the
// walk calls it blocked and closes the window.
const int kBlockedMs = 5000;

} // namespace

MenuWalk::MenuWalk(MainWindow& window)
    : m_window(window)
{
}

MenuWalk::~MenuWalk() = default;

void MenuWalk::run(const QString& reportPath)
{
    m_reportPath = reportPath;
    // Fetched before the replacement, since instance() would afterwards return this object.
    DialogService& before = DialogService::instance();
    DialogService::setInstance(this);
    for (const char* scheme : kSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "openUrl");

    // The list is completed before anything is triggered, so an entry that changes the menus does
    // not disturb the iteration over them.
    QList<QPair<QString, QAction*>> entries;
    for (QAction* top : m_window.menuBar()->actions()) {
        if (top->menu())
            collect(top->menu(), top->menu()->title().remove(QLatin1Char('&')), entries);
    }
    QAction* exit = nullptr;
    QString exitMenu;
    for (const auto& entry : qAsConst(entries)) {
        // Matched by object name, because the visible text depends on the translation.
        if (entry.second->objectName() == QLatin1String("actionExit")) {
            exit = entry.second;
            exitMenu = entry.first;
            continue;
        }
        tryEntry(entry.first, entry.second);
    }

    for (const char* scheme : kSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    // If this object was already the service, putting it back would leave a pointer that outlives
    // the walk, so the instance is reset to null.
    DialogService::setInstance(&before == this ? nullptr : &before);
    // Exit comes after the restoring, so closing down finds the previous service in place;
    // questions it asks do not reach message().
    if (exit)
        tryEntry(exitMenu, exit);
}

// Goes depth first in menu order. A submenu "&Export" under "File" gives its entries the path
// "File/Export" and gets no entry of its own.
void MenuWalk::collect(QMenu* menu, const QString& path,
                       QList<QPair<QString, QAction*>>& entries)
{
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        if (action->menu()) {
            // A submenu a person cannot open offers nothing either.
            if (action->isVisible())
                collect(action->menu(), path + "/" + action->text().remove(QLatin1Char('&')),
                        entries);
            continue;
        }
        entries << qMakePair(path, action);
    }
}

void MenuWalk::tryEntry(const QString& menu, QAction* action)
{
    m_current = QJsonObject();
    m_current["menu"] = menu;
    m_current["name"] = action->objectName();
    m_current["text"] = action->text().remove(QLatin1Char('&'));
    m_current["visible"] = action->isVisible();
    m_current["enabled"] = action->isEnabled();
    m_current["checked"] = action->isChecked();
    const bool tried = action->isVisible() && action->isEnabled();
    m_current["tried"] = tried;
    LOG_INFO() << "menu walk:" << menu << action->objectName() << (tried ? "tried" : "not tried");
    // Written before the entry runs too: a crash leaves its name behind.
    m_report.append(m_current);
    write();
    // The array holds a copy of m_current, which later notes would not reach. The provisional copy
    // is taken off here and the finished object appended at the end.
    m_report.removeLast();
    if (tried) {
        // Windows, undo position and title are noted beforehand, so that only differences are put
        // down to this entry.
        const QSet<QWidget*> before = visibleWindows();
        const int undoIndex = m_window.undoStack()->index();
        const QString title = m_window.windowTitle();
        // A modal window outside the dialog service runs an event loop of
        // its own inside trigger(); this timer fires in it.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, this, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                record("blocked", QString::fromLatin1(modal->metaObject()->className()) + ": "
                                      + modal->windowTitle());
                modal->close();
            }
        });
        watchdog.start(kBlockedMs);
        // An action may be deleted by its own effect, for instance when its menu is rebuilt; the
        // guard then turns null and "checkedAfter" is left out.
        QPointer<QAction> guarded(action);
        action->trigger();
        // Stopped before settling, or it could fire in those event loops and call a window
        // blocking although trigger() has already returned.
        watchdog.stop();
        settle();
        for (QWidget* window : visibleWindows()) {
            if (before.contains(window))
                continue;
            record("windows", QString::fromLatin1(window->metaObject()->className()) + ": "
                                  + window->windowTitle());
            // The main window counts as new if it was hidden before, but closing it would upset
            // the rest of the walk.
            if (window != &m_window)
                window->close();
        }
        // Lets the closing windows finish their work, so its effects on the undo stack and title
        // are still counted.
        settle();
        if (m_window.undoStack()->index() != undoIndex) {
            record("changes", QStringLiteral("undo: %1 -> %2")
                                  .arg(undoIndex)
                                  .arg(m_window.undoStack()->index()));
        }
        // windowTitle() keeps the "[*]" placeholder as it is, so a changed modified mark alone
        // does not show up here.
        if (m_window.windowTitle() != title)
            record("changes", QStringLiteral("title: %1 -> %2").arg(title, m_window.windowTitle()));
        if (guarded)
            m_current["checkedAfter"] = guarded->isChecked();
    }
    m_report.append(m_current);
    write();
}

void MenuWalk::record(const char* kind, const QString& text)
{
    const QString key = QString::fromLatin1(kind);
    // JSON values are copies, so the list is taken out, extended and put back. A missing key
    // yields an empty array, which starts the list.
    QJsonArray list = m_current.value(key).toArray();
    list.append(text);
    m_current[key] = list;
    LOG_INFO() << "menu walk:" << key << text;
}

void MenuWalk::write()
{
    // Opening for writing truncates the file, so each call replaces the whole array, and the
    // destructor closes it before the next step. If the file cannot be opened, the walk goes on
    // without saving.
    QFile file(m_reportPath);
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(m_report).toJson());
}

void MenuWalk::settle()
{
    // Five turns of 20 ms, about 100 ms in all, so that work queued by earlier queued work gets
    // its turn too.
    for (int turn = 0; turn < 5; ++turn) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

QSet<QWidget*> MenuWalk::visibleWindows() const
{
    QSet<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->isWindow())
            windows.insert(widget);
    }
    return windows;
}

// Picks the most cautious answer on offer: the escape button, then Cancel, then No, then the
// default, then Ok. Yes and No without an escape button gives No; a lone Ok gives Ok.
QMessageBox::StandardButton MenuWalk::message(const MessageBoxRequest& request)
{
    record("messages", request.title.isEmpty() ? request.text : request.title + ": " + request.text);
    if (request.escapeButton != QMessageBox::NoButton)
        return request.escapeButton;
    if (request.buttons & QMessageBox::Cancel)
        return QMessageBox::Cancel;
    if (request.buttons & QMessageBox::No)
        return QMessageBox::No;
    return request.defaultButton != QMessageBox::NoButton ? request.defaultButton
                                                          : QMessageBox::Ok;
}

QString MenuWalk::getOpenFileName(QWidget*, const QString& caption, const QString&,
                                  const QString&)
{
    record("files", caption);
    return QString();
}

QStringList MenuWalk::getOpenFileNames(QWidget*, const QString& caption, const QString&,
                                       const QString&)
{
    record("files", caption);
    // An empty list is what a cancelled dialog returns, and callers such as
    // on_actionExecute_Python_triggered() stop on it.
    return QStringList();
}

QString MenuWalk::getSaveFileName(QWidget*, const QString& caption, const QString&,
                                  const QString&)
{
    record("files", caption);
    return QString();
}

QString MenuWalk::getExistingDirectory(QWidget*, const QString& caption, const QString&)
{
    record("files", caption);
    return QString();
}

QString MenuWalk::getText(QWidget*, const QString& title, const QString&, const QString&,
                          bool* ok)
{
    record("messages", title);
    // The flag tells a cancelled dialog from an empty text that was confirmed; callers may pass
    // null for it.
    if (ok)
        *ok = false;
    return QString();
}

// show() returns at once where QDialog::exec() would wait for a person, so the dialog is drawn
// during settle() and then rejected. The caller gets the dialog's own result, as after a real
// cancel.
int MenuWalk::exec(QDialog& dialog)
{
    record("dialogs", QString::fromLatin1(dialog.metaObject()->className()) + ": "
                          + dialog.windowTitle());
    // Shown, as a person would see it, then cancelled.
    dialog.show();
    settle();
    dialog.reject();
    return dialog.result();
}

// Called by its name through Qt's meta-object system, so it must stay a slot that takes one QUrl.
void MenuWalk::openUrl(const QUrl& url)
{
    record("urls", url.toString());
}
