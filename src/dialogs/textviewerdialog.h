#ifndef TEXTVIEWERDIALOG_H
#define TEXTVIEWERDIALOG_H

#include <QDialog>
#include <QScopedPointer>

namespace Ui {
class TextViewerDialog;
}

// A window-modal viewer of a long text (the application log, a job's log,
// media information), read-only, with Save and Close. The caller sets the
// title.
class TextViewerDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TextViewerDialog(QWidget* parent = nullptr);
    ~TextViewerDialog() override;

    void setText(const QString& text);
    QString text() const;

private slots:
    // Save closes the viewer, then asks where to write the text.
    void on_buttonBox_accepted();

private:
    QScopedPointer<Ui::TextViewerDialog> ui;
};

#endif // TEXTVIEWERDIALOG_H
