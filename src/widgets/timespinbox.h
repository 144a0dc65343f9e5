#ifndef TIMESPINBOX_H
#define TIMESPINBOX_H

#include <QSpinBox>

class QRegExpValidator;
class TimeSpinBoxLineEdit;

// A spin box whose value is a frame number and whose text is a time code at
// the frame rate of the producer the engine currently holds.
class TimeSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit TimeSpinBox(QWidget* parent = nullptr);

    void setFontSize(int size);
    // Wide enough for the widest time code in the field's font, whatever
    // that font turns out to be on this system.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Writes the text again for the current value: the time code depends on
    // the engine's producer, which can change while the value does not.
    void refreshText();

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QValidator::State validate(QString& input, int& pos) const override;
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;

private:
    QRegExpValidator* m_validator = nullptr;
    TimeSpinBoxLineEdit* m_lineEdit = nullptr;
};

#endif // TIMESPINBOX_H
