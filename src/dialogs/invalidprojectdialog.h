#ifndef INVALIDPROJECTDIALOG_H
#define INVALIDPROJECTDIALOG_H

#include <QWidget>

namespace Ui {
class InvalidProjectDialog;
}

// The notice shown for a project file that this user may not read: the
// file is there, but its permissions keep the program out, so neither a
// repair nor the missing-files dialog can help. It says so and what to do,
// in a window of its own that OK closes; nothing waits for it.
class InvalidProjectDialog : public QWidget
{
    Q_OBJECT

public:
    explicit InvalidProjectDialog(QWidget* parent = nullptr);
    ~InvalidProjectDialog() override;

    // Names the file in the notice.
    void setFileName(const QString& fileName);

    // Whether the file exists and opening it for reading is refused for
    // lack of permission. The rights are tried by opening the file, since
    // the permission bits alone do not tell what the system allows.
    static bool isAccessDenied(const QString& fileName);

private slots:
    void on_okButton_clicked();

private:
    Ui::InvalidProjectDialog* ui;
};

#endif // INVALIDPROJECTDIALOG_H
