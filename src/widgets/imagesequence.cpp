#include "imagesequence.h"

#include <QDir>
#include <QFileInfo>

#include <limits>

namespace {

// Adds one to a number written in ASCII digits, keeping its width unless it
// grows ("0099" gives "0100", "99" gives "100"): numbers of any length, with
// no integer to overflow.
QString increment(QString number)
{
    for (int i = number.size() - 1; i >= 0; --i) {
        if (number[i] != QLatin1Char('9')) {
            number[i] = QChar(number[i].unicode() + 1);
            return number;
        }
        number[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + number;
}

} // namespace

ImageSequence::ImageSequence(const QString& file)
{
    const int slash = file.lastIndexOf(QLatin1Char('/'));
    // A bare name stays relative: no folder of "/" is made up for it.
    m_folder = file.left(slash + 1);
    const QString name = file.mid(slash + 1);
    int end = name.size();
    while (end > 0 && !name[end - 1].isDigit())
        --end;
    if (end == 0)
        return;
    int start = end - 1;
    while (start > 0 && name[start - 1].isDigit())
        --start;
    m_before = name.left(start);
    m_after = name.mid(end);
    m_digits = name.mid(start, end - start);
    for (const QChar digit : qAsConst(m_digits))
        m_first += QChar(QLatin1Char('0').unicode() + digit.digitValue());
    m_count = m_digits.size();
}

QString ImageSequence::pattern() const
{
    if (!isValid())
        return QString();
    return m_folder + m_before + QLatin1Char('%') + m_digits + QLatin1Char('d')
           + m_after;
}

QString ImageSequence::fileAt(qint64 k) const
{
    QString number = m_first;
    for (qint64 i = 0; i < k; ++i)
        number = increment(number);
    return m_folder + m_before + number + m_after;
}

int ImageSequence::countFiles() const
{
    if (!isValid())
        return 0;
    QString number = m_first;
    int found = 0;
    while (found < std::numeric_limits<int>::max()
           && QFileInfo::exists(m_folder + m_before + number + m_after)) {
        ++found;
        number = increment(number);
    }
    return found;
}
