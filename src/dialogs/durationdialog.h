#ifndef DURATIONDIALOG_H
#define DURATIONDIALOG_H

#include <QDialog>
#include <QScopedPointer>

namespace Ui {
class DurationDialog;
}

// Asks for a duration as a time code, at least one frame long.
class DurationDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DurationDialog(QWidget* parent = nullptr);
    ~DurationDialog() override;

    // In frames; the field keeps at least 1.
    void setDuration(int frames);
    int duration() const;

private:
    QScopedPointer<Ui::DurationDialog> ui;
};

#endif // DURATIONDIALOG_H
