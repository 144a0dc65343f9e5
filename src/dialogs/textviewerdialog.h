#ifndef TEXTVIEWERDIALOG_H
#define TEXTVIEWERDIALOG_H

#include <QDialog>

class QPlainTextEdit;

// A window-modal viewer of a long text (a job's log, media information),
// read-only, with Save and Close. The caller sets the title.
class TextViewerDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TextViewerDialog(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;

private slots:
    void onSave();

private:
    QPlainTextEdit* m_view = nullptr;
};

#endif // TEXTVIEWERDIALOG_H
