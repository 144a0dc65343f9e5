#ifndef DIALOGSERVICE_H
#define DIALOGSERVICE_H

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

// One modal message box as the main window asks it.
struct MessageBoxRequest
{
    QWidget* parent = nullptr;
    // NoIcon gives the program's own box: the program logo instead of a
    // standard icon, the application name as title, a fixed-size dialog.
    // Warning and Critical are the plain notices of Qt.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QString informativeText;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
    // The text can be selected and copied, for an address the person has
    // to take elsewhere.
    bool selectableText = false;
};

// Every modal question, notice and file dialog of the program goes through
// this one service, so that the window can be driven without a person: the
// program installs nothing and gets the real dialogs, tests install a
// service that answers from a script.
//
// GUI thread only.
class DialogService
{
public:
    virtual ~DialogService();

    // The service in use: the one installed last, else the real dialogs.
    static DialogService& instance();
    // Installs a service (not owned); null goes back to the real dialogs.
    static void setInstance(DialogService* service);

    // Shows the box modally and returns the button chosen (the escape
    // button when the box is closed without a choice).
    virtual QMessageBox::StandardButton message(const MessageBoxRequest& request) = 0;

    // File dialogs; an empty result means cancelled.
    virtual QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                    const QString& filter) = 0;
    virtual QStringList getOpenFileNames(QWidget* parent, const QString& caption,
                                         const QString& folder, const QString& filter) = 0;
    virtual QString getSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                    const QString& filter) = 0;
    virtual QString getExistingDirectory(QWidget* parent, const QString& caption,
                                         const QString& folder) = 0;

    // Asks for one line of text, starting from text. *ok (when given) tells
    // whether the user confirmed; a cancelled question returns an empty
    // text.
    virtual QString getText(QWidget* parent, const QString& title, const QString& label,
                            const QString& text, bool* ok) = 0;

    // Runs one of the program's own dialogs modally and returns its result
    // (QDialog::Accepted or QDialog::Rejected). The real service shows it;
    // others fill it in or take it as it opens.
    virtual int exec(QDialog& dialog);
    // A warning the user confirms with OK, through the service in use.
    static void warning(QWidget* parent, const QString& text,
                        const QString& informativeText = QString());
    // Confirms a dialog as it stands: its OK button when it has one, which
    // runs the dialog's own handling of OK, else accept().
    static void pressOk(QDialog& dialog);

protected:
    DialogService() = default;
    DialogService(const DialogService&) = default;
    DialogService& operator=(const DialogService&) = default;
};

#endif // DIALOGSERVICE_H
