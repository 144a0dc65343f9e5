#ifndef TIMESPINBOXLINEEDIT_H
#define TIMESPINBOXLINEEDIT_H

#include <QLineEdit>

// The line edit inside a TimeSpinBox: the click that gives it the focus
// selects the whole time code instead of placing a cursor in it.
class TimeSpinBoxLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TimeSpinBoxLineEdit(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_selectOnMousePress = false;
};

#endif // TIMESPINBOXLINEEDIT_H
