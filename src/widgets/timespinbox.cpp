#include "timespinbox.h"

#include "timespinboxlineedit.h"

#include <mltcontroller.h>

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QRegExp>
#include <QRegExpValidator>

#include <climits>

TimeSpinBox::TimeSpinBox(QWidget* parent)
    : QSpinBox(parent)
{
    m_lineEdit = new TimeSpinBoxLineEdit;
    setLineEdit(m_lineEdit);
    setRange(0, INT_MAX);
    setAlignment(Qt::AlignLeft);
    // Up to hours, minutes and seconds before the frames; the frames may
    // follow ":" (SMPTE), ";" (drop frame) or "." (clock time).
    m_validator = new QRegExpValidator(
        QRegExp(QStringLiteral("^\\s*(\\d*:){0,2}(\\d*[.;:])?\\d*\\s*$"), Qt::CaseSensitive), this);
    setValue(0);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(QApplication::font().pointSize());
    m_lineEdit->setFont(font);
}

void TimeSpinBox::setFontSize(int size)
{
    QFont font(QStringLiteral("DigifaceWide"), size, QFont::Normal, false);
    font.setLetterSpacing(QFont::PercentageSpacing, 140);
    m_lineEdit->setFont(font);
}

void TimeSpinBox::refreshText()
{
    // Setting the suffix, even to itself, rewrites the text from the value.
    setSuffix(suffix());
}

void TimeSpinBox::keyPressEvent(QKeyEvent* event)
{
    // Return ends the edit here and goes no further, so it never reaches a
    // dialog's default button; losing the focus makes the box read the text.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        clearFocus();
        event->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

QValidator::State TimeSpinBox::validate(QString& input, int& pos) const
{
    return m_validator->validate(input, pos);
}

int TimeSpinBox::valueFromText(const QString& text) const
{
    Mlt::Producer* producer = Mlt::Controller::singleton()->producer();
    if (!producer || !producer->is_valid())
        return 0;
    return qMax(0, producer->time_to_frames(text.toLatin1().constData()));
}

QString TimeSpinBox::textFromValue(int value) const
{
    Mlt::Producer* producer = Mlt::Controller::singleton()->producer();
    if (!producer || !producer->is_valid())
        return QString();
    return QString::fromLatin1(producer->frames_to_time(value, mlt_time_smpte_df));
}
