/*
 * Gives a line edit a button at its right end that empties it, and a different look when it is
 * empty and when it holds text. Each change of the text goes through onTextChanged(), which shows
 * or hides the button and picks the style sheet. A click on the button only calls clear(), and the
 * resulting change of text then hides the button by the same path. resizeEvent() keeps the button
 * in its place.
 */
#include "lineeditclear.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QToolButton>

namespace {

const char* const kEmptyStyleSheet =
    "QLineEdit {padding-right: 20px; background-image: url(:/icons/light/32x32/search-icon.png); "
    "background-repeat: norepeat; background-position: center; color:rgb(185,185,185); "
    "border: 1px; border-radius: 3px; background-color: rgb(82,82,82) ; }";
const char* const kTextStyleSheet =
    "QLineEdit {padding-right: 20px; border: 1px; border-radius: 3px; color:rgb(185,185,185);  "
    "background-color: rgb(82,82,82) ; }";

// A grey disc with a cross, for platforms whose icon theme has no
// "edit-clear" (the program ships no such picture of its own).
QIcon drawnClearIcon()
{
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(150, 150, 150));
        // The inset of half a pixel keeps the smoothed rim of the disc inside the picture.
        painter.drawEllipse(QRectF(0.5, 0.5, size - 1.0, size - 1.0));
        QPen cross(QColor(82, 82, 82), size / 8.0, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(cross);
        // The cross scales with the picture: at size 16 it runs from 5.12 to 10.88 with a pen 2
        // wide, at size 32 from 10.24 to 21.76 with a pen 4 wide.
        const qreal a = size * 0.32;
        const qreal b = size - a;
        painter.drawLine(QPointF(a, a), QPointF(b, b));
        painter.drawLine(QPointF(a, b), QPointF(b, a));
        // Painting has to end before the icon takes its copy of the pixmap.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

LineEditClear::LineEditClear(QWidget* parent)
    : QLineEdit(parent)
    , m_clearButton(new QToolButton(this))
{
    m_clearButton->setIcon(QIcon::fromTheme(QStringLiteral("edit-clear"), drawnClearIcon()));
    // As a child of the line edit, the button would otherwise show the text cursor.
    m_clearButton->setCursor(Qt::ArrowCursor);
    m_clearButton->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0px; }"));
    // The field starts empty and no textChanged signal announces that, so the button is hidden by
    // hand.
    m_clearButton->hide();
    connect(m_clearButton, &QToolButton::clicked, this, &QLineEdit::clear);
    connect(this, &QLineEdit::textChanged, this, &LineEditClear::onTextChanged);

    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const QSize hint = minimumSizeHint();
    const QSize button = m_clearButton->sizeHint();
    // The field stays at least as large as the button and its frame: a button 20 wide and a frame
    // of 2 ask for 20 + 4 + 2 = 26.
    setMinimumSize(qMax(hint.width(), button.width() + frame * 2 + 2),
                   qMax(hint.height(), button.height()));
    setStyleSheets(QString::fromLatin1(kEmptyStyleSheet), QString::fromLatin1(kTextStyleSheet));
}

void LineEditClear::setStyleSheets(const QString& emptyStyleSheet, const QString& textStyleSheet)
{
    m_emptyStyleSheet = emptyStyleSheet;
    m_textStyleSheet = textStyleSheet;
    // The empty look is applied at once, which suits the constructor's call, as the field has no
    // text then; onTextChanged() chooses from there on.
    setStyleSheet(m_emptyStyleSheet);
}

void LineEditClear::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const QSize button = m_clearButton->sizeHint();
    // In a field of 200 by 30 with a frame of 2 and a button of 20 by 20, right() is 199, so the
    // button goes to x 177 and y 5.
    m_clearButton->move(rect().right() - frame - button.width(), (height() - button.height()) / 2);
}

void LineEditClear::onTextChanged(const QString& text)
{
    m_clearButton->setVisible(!text.isEmpty());
    setStyleSheet(text.isEmpty() ? m_emptyStyleSheet : m_textStyleSheet);
}
