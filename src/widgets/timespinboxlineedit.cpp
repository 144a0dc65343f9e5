#include "timespinboxlineedit.h"

#include <QFocusEvent>
#include <QMouseEvent>

TimeSpinBoxLineEdit::TimeSpinBoxLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setStyleSheet(QStringLiteral(
        "QLineEdit{selection-background-color:rgb(165,65,47);color:rgb(198,199,200);}"));
}

void TimeSpinBoxLineEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    selectAll();
    // The click that brought the focus would otherwise drop the selection
    // and place a cursor.
    m_selectOnMousePress = true;
}

void TimeSpinBoxLineEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (m_selectOnMousePress) {
        selectAll();
        m_selectOnMousePress = false;
    }
}
