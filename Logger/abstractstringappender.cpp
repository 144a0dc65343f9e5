/*
 * Renders a log record into text by walking the format once from left to right. Plain characters
 * are copied, and each percent token is parsed as optional width, command and, for the time, a
 * format in braces, then replaced by its padded value. The format is shared between threads under
 * a read-write lock, and rendering works on a copy taken at its start.
 */
#include "abstractstringappender.h"

#include <QRegExp>

namespace {

// Seven columns hold "Warning", the longest level name, so the text after the level lines up.
const QString kDefaultFormat = QStringLiteral("%t{yyyy-MM-ddTHH:mm:ss.zzz} [%-7l] <%c> %m\n");
const QString kDefaultTimeFormat = QStringLiteral("HH:mm:ss.zzz");

bool isWidthStart(QChar c)
{
    return c.isDigit() || c.category() == QChar::Punctuation_Dash;
}

// Pads as QString::arg(value, width, ' ') does; a longer value is never cut.
QString padded(const QString& value, int width)
{
    // "Info" with width -7 lacks 3 characters and becomes "Info" plus three blanks; with width 3
    // the result is -1 and the value is returned whole.
    const int missing = qAbs(width) - value.size();
    if (width == 0 || missing <= 0)
        return value;
    const QString blanks(missing, QLatin1Char(' '));
    return width > 0 ? blanks + value : value + blanks;
}

} // namespace

AbstractStringAppender::AbstractStringAppender()
    : m_format(kDefaultFormat)
{
}

AbstractStringAppender::~AbstractStringAppender() = default;

QString AbstractStringAppender::format() const
{
    QReadLocker locker(&m_formatLock);
    return m_format;
}

void AbstractStringAppender::setFormat(const QString& format)
{
    QWriteLocker locker(&m_formatLock);
    m_format = format;
}

QString AbstractStringAppender::stripFunctionName(const char* function)
{
    // A local expression: a QRegExp keeps its match state and must not be
    // shared between threads.
    const QRegExp rx(QStringLiteral("^.+\\s((?:[\\w\\d]+::)+)?([\\w\\d\\<\\>~]+)(?:\\(.*\\)).*$"));
    // The greedy start backtracks to the last blank that is followed by a name and an opening
    // parenthesis: "int main(int, char**)" gives "main". Text that does not match is returned
    // unchanged.
    return QString::fromLatin1(function).replace(rx, QStringLiteral("\\1\\2"));
}

QString AbstractStringAppender::formattedString(const QDateTime& time, Logger::LogLevel level,
                                                const char* file, int line,
                                                const char* function,
                                                const QString& message) const
{
    // A shallow copy; the lock is not held while rendering, so a new format
    // never waits for a record being rendered.
    const QString f = format();
    const int size = f.size();

    QString result;
    result.reserve(size + message.size() + 64);

    int i = 0;
    while (i < size) {
        const QChar c = f.at(i);
        // A percent sign in the last position has no command and is copied; this check also makes
        // f.at(pos) below valid.
        if (c != QLatin1Char('%') || i == size - 1) {
            result.append(c);
            ++i;
            continue;
        }

        int pos = i + 1;
        int fieldWidth = 0;
        if (isWidthStart(f.at(pos))) {
            const int widthStart = pos++;
            while (pos < size && f.at(pos).isDigit())
                ++pos;
            // For "%-7l" the digits end at "l" and the width is -7. A dash without digits does not
            // convert and gives 0, which means no padding.
            fieldWidth = f.midRef(widthStart, pos - widthStart).toInt();
        }
        if (pos >= size) {
            // A width with no command after it ends the format: copied as it
            // stands.
            result.append(f.midRef(i));
            break;
        }

        const QChar command = f.at(pos);
        int next = pos + 1;
        QString value;
        switch (command.unicode()) {
        case 't': {
            QString timeFormat = kDefaultTimeFormat;
            // The character right after "{" always belongs to the format,
            // even when it is "}".
            if (pos + 1 < size && f.at(pos + 1) == QLatin1Char('{')) {
                const int close = f.indexOf(QLatin1Char('}'), pos + 3);
                // Without a closing brace the default time format stays and next still points at
                // the "{", so the rest is copied as ordinary text.
                if (close != -1) {
                    timeFormat = f.mid(pos + 2, close - (pos + 2));
                    next = close + 1;
                }
            }
            value = time.toString(timeFormat);
            if (value.isNull())
                value = time.toString(kDefaultTimeFormat);
            break;
        }
        case 'l':
            value = Logger::levelToString(level);
            break;
        case 'L':
            value = Logger::levelToString(level).toUpper();
            break;
        case 'c':
            value = stripFunctionName(function);
            break;
        case 'C':
            value = QString::fromLatin1(function);
            break;
        case 'F':
            value = QString::fromLatin1(file);
            break;
        case 'f': {
            const QString path = QString::fromLatin1(file);
            // With no slash lastIndexOf() gives -1, so mid(0) keeps the whole name.
            value = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
            break;
        }
        case 'i':
            value = QString::number(line);
            break;
        case 'm':
            value = message;
            break;
        case '%':
            value = QStringLiteral("%");
            break;
        default:
            value = QLatin1Char('%') + command;
            break;
        }
        // The value is appended without being scanned again, so percent signs inside a message
        // stay as they are.
        result.append(padded(value, fieldWidth));
        i = next;
    }
    return result;
}
