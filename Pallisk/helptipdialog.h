#ifndef HELPTIPDIALOG_H
#define HELPTIPDIALOG_H

#include "pallisk_global.h"

#include <QDialog>

class Ui_HelpTipDialog;

// The tip the sticker dock shows when it appears: a guide tells how to load
// pictures of one's own as stickers. Its button opens the guide in the
// desktop's browser; its check box turns the tip off at once, also when the
// dialog is then closed some other way.
class PALLISK_EXPORT HelpTipDialog : public QDialog
{
    Q_OBJECT

public:
    explicit HelpTipDialog(QWidget* parent = nullptr);
    ~HelpTipDialog() override;

    // Runs the dialog modally (through the program's dialog runner, see
    // Pallisk_SetDialogRunner) and returns when it closes. This hides
    // QWidget::show(): call it on a HelpTipDialog.
    void show();

    // The guide's address, fixed when the program is built.
    static QString guideUrl();

private slots:
    void on_pushButton_clicked();
    void on_checkBox_toggled(bool checked);

private:
    Ui_HelpTipDialog* ui;
};

#endif // HELPTIPDIALOG_H
