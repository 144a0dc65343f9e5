/*
 * Rewrites rectangles given as fractions into MLT's percentage form, first as plain text and then
 * on the filters of a service. convertFilters hands each fitting filter's text to toMltRect, which
 * cuts an animation into keyframes and passes each rectangle to staticRect. An empty string means
 * failure at every level, so one bad number rejects the whole animation and leaves its filter
 * unchanged.
 */
#include "relativerect.h"

#include <MltFilter.h>
#include <MltService.h>

#include <QScopedPointer>
#include <QStringList>

namespace {

const char* const kRelativeRect = "transition.rect_anim_relative";
const char* const kRect = "transition.rect";

// Accepts one trailing percent sign, so "25%" and "0.25" both pass; "%" alone fails because
// nothing is left to parse.
bool isNumber(QString value)
{
    if (value.endsWith(QLatin1Char('%')))
        value.chop(1);
    bool ok = false;
    value.toDouble(&ok);
    return ok;
}

// One number as a percentage, or a value already in percent as written.
bool percentOf(const QString& value, QString& out)
{
    if (value.endsWith(QLatin1Char('%'))) {
        out = value;
        return isNumber(value);
    }
    bool ok = false;
    const double fraction = value.toDouble(&ok);
    if (!ok)
        return false;
    // Twelve digits drop the binary noise of the product (0.1 * 100).
    out = QString::number(fraction * 100.0, 'g', 12) + QLatin1Char('%');
    return true;
}

// Converts one rectangle without a time: "0.1 0.7 0.25 0.25" becomes "10% 70% 25% 25% 1". The
// fifth value is checked but copied as written, never scaled.
QString staticRect(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() < 4 || parts.size() > 5)
        return QString();
    QStringList out;
    for (int i = 0; i < 4; ++i) {
        QString value;
        if (!percentOf(parts.at(i), value))
            return QString();
        out << value;
    }
    const QString opacity = parts.size() == 5 ? parts.at(4) : QStringLiteral("1");
    if (!isNumber(opacity))
        return QString();
    out << opacity;
    return out.join(QLatin1Char(' '));
}

} // namespace

QString RelativeRect::toMltRect(const QString& relative)
{
    const QString text = relative.trimmed();
    if (!text.contains(QLatin1Char('=')))
        return staticRect(text);
    QStringList keyframes;
    for (const QString& keyframe : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // The first "=" ends the time, and an interpolation mark before it stays on the time's
        // side: "00:00:01.000~=0 0 0.5 0.5 1" becomes "00:00:01.000~=0% 0% 50% 50% 1". A keyframe
        // with nothing before the "=" is refused.
        const int equals = keyframe.indexOf(QLatin1Char('='));
        if (equals <= 0)
            return QString();
        const QString rect = staticRect(keyframe.mid(equals + 1).trimmed());
        if (rect.isEmpty())
            return QString();
        keyframes << keyframe.left(equals + 1).trimmed() + rect;
    }
    return keyframes.join(QLatin1Char(';'));
}

int RelativeRect::convertFilters(Mlt::Service& service)
{
    int converted = 0;
    // Filter indexes have no gaps, so the first missing filter ends the walk. Setting properties
    // does not move a filter, which keeps the index right.
    for (int i = 0; service.is_valid(); ++i) {
        QScopedPointer<Mlt::Filter> filter(service.filter(i));
        if (!filter || !filter->is_valid())
            break;
        // A converted filter has its own rectangle from then on, so a second run skips it and does
        // not count it again.
        if (qstrcmp(filter->get("mlt_service"), "affine") != 0 || !filter->get(kRelativeRect)
            || filter->get(kRect))
            continue;
        const QString rect = toMltRect(QString::fromUtf8(filter->get(kRelativeRect)));
        if (rect.isEmpty())
            continue;
        filter->set(kRect, rect.toUtf8().constData());
        filter->set("transition.repeat_off", 1);
        filter->set("transition.mirror_off", 1);
        ++converted;
    }
    return converted;
}
