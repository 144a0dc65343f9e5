#include "timespinbox.h"

#include "timespinboxlineedit.h"

#include <mltcontroller.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QRegExp>
#include <QRegExpValidator>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <climits>

namespace {

// QLineEdit keeps this many pixels free on each side of its text.
const int kLineEditMargin = 2;

// The time codes the field shows are two digits per part, the frames after
// ":" or, in drop-frame notation, ";". Written with the font's widest digit
// they are the widest texts the field has to hold.
int widestTimeCodeAdvance(const QFontMetrics& metrics)
{
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(digit);
    }
    const QString pair(2, widest);
    int advance = 0;
    for (const QChar frames : {QLatin1Char(':'), QLatin1Char(';')}) {
        const QString code = pair + QLatin1Char(':') + pair + QLatin1Char(':') + pair + frames + pair;
        advance = qMax(advance, metrics.horizontalAdvance(code));
    }
    return advance;
}

} // namespace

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
    updateGeometry();
}

QSize TimeSpinBox::sizeHint() const
{
    ensurePolished();
    const QSize base = QSpinBox::sizeHint();
    const QFontMetrics metrics(m_lineEdit->font());
    const QMargins text = m_lineEdit->textMargins();
    const QMargins contents = m_lineEdit->contentsMargins();
    // The text, the line edit's own margins and room for the cursor after
    // the last digit.
    const int editWidth = widestTimeCodeAdvance(metrics) + 2 * kLineEditMargin + text.left()
                          + text.right() + contents.left() + contents.right() + 1;
    // What the spin box's frame and buttons take beside the edit field.
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    option.rect = QRect(QPoint(0, 0), QSize(editWidth + base.width(), base.height()));
    const QRect field =
        style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, this);
    return QSize(editWidth + option.rect.width() - field.width(), base.height());
}

QSize TimeSpinBox::minimumSizeHint() const
{
    return sizeHint();
}

void TimeSpinBox::changeEvent(QEvent* event)
{
    // A style sheet can change the frame and the buttons around the text.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        updateGeometry();
    QSpinBox::changeEvent(event);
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
