#ifndef VIDEOMODESETTINGSDIALOG_H
#define VIDEOMODESETTINGSDIALOG_H

#include <QDialog>
#include <QMap>
#include <QScopedPointer>

namespace Ui {
class VideoModeSettingsDialog;
}

// Settings > Video Mode: the stock modes, the user's own modes and "Custom",
// which makes a new one. OK hands the chosen mode to the main window, which
// changes it by restarting the program; Cancel changes nothing.
class VideoModeSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit VideoModeSettingsDialog(QWidget* parent = nullptr);
    ~VideoModeSettingsDialog() override;

    // Profile name to title of the modes the dialog offers, "" (automatic)
    // first.
    static const QMap<QString, QString>& profileNameMap();
    // The data of the last item, which makes a new mode.
    static const char* const kCustomData;

private slots:
    void on_videoModeComboBox_currentTextChanged(const QString& text);
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();

private:
    void setUpVideoModeComboBox();
    void setupCurrentProfileUI();

    QScopedPointer<Ui::VideoModeSettingsDialog> ui;
    // Set while the dialog changes the selection itself.
    bool m_settingUp = false;
    // The item chosen before "Custom", chosen again when no mode was made.
    int m_lastIndex = 0;
};

#endif // VIDEOMODESETTINGSDIALOG_H
