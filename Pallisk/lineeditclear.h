#ifndef LINEEDITCLEAR_H
#define LINEEDITCLEAR_H

#include "pallisk_global.h"

#include <QLineEdit>

class QToolButton;

// A search field: a search glyph in the middle while it is empty, and a
// clear button at its right end while it holds text.
class PALLISK_EXPORT LineEditClear : public QLineEdit
{
    Q_OBJECT

public:
    explicit LineEditClear(QWidget* parent = nullptr);

    // The first style sheet is for the empty field and applies at once; the
    // second is for a field with text.
    void setStyleSheets(const QString& emptyStyleSheet, const QString& textStyleSheet);

    QToolButton* clearButton() const { return m_clearButton; }

public slots:
    // Shows the clear button and the text style sheet exactly while the
    // field holds text.
    void onTextChanged(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* m_clearButton;
    QString m_emptyStyleSheet;
    QString m_textStyleSheet;
};

#endif // LINEEDITCLEAR_H
