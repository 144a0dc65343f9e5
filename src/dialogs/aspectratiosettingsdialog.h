#ifndef ASPECTRATIOSETTINGSDIALOG_H
#define ASPECTRATIOSETTINGSDIALOG_H

#include <QDialog>
#include <QScopedPointer>

class QKeyEvent;
namespace Ui {
class AspectRatioSettingsDialog;
}

// Asks the aspect ratio of the project (landscape, portrait, classic, ...)
// and sets the video mode that goes with it. It has OK only: a project has
// some aspect, so Escape does not close it.
class AspectRatioSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AspectRatioSettingsDialog(QWidget* parent = nullptr);
    ~AspectRatioSettingsDialog() override;

    // The video mode of the chosen aspect ratio.
    QString profileName() const;
    // Whether OK stores and applies the mode at once (the default). A
    // caller that may still be stopped, as a new project is by the
    // save-changes question, applies profileName() itself.
    void setApplyOnAccept(bool apply) { m_applyOnAccept = apply; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void on_buttonBox_accepted();

private:
    void addItemsToAspectRationComboBox();
    void setDefaultItemOfAspectRationComboBox();

    QScopedPointer<Ui::AspectRatioSettingsDialog> ui;
    bool m_applyOnAccept = true;
};

#endif // ASPECTRATIOSETTINGSDIALOG_H
