/*
 * Holds the parts of the host interface that need no window: its destructor, the icon's resource
 * path and the text of the box for a clip that cannot be placed.
 */
#include "timelinehost.h"

#include <QCoreApplication>

// Defined here so that the interface's virtual table has one home.
TimelineHost::~TimelineHost() = default;

const char* const TimelineHost::kClipNotPlaceableIcon = ":/icons/orvanta-pro-logo-64.png";

QString TimelineHost::clipNotPlaceableMessage(const QString& converterUrl)
{
    QString message = QCoreApplication::translate(
        "TimelineHost",
        "<p>The time code of the file cannot be read. Please convert it to MP4 before adding "
        "the file. </p>");
    if (!converterUrl.isEmpty()) {
        // One arg call fills all three places in a single pass, so a "%3" inside the address stays
        // text. Escaping keeps a quote in it from ending the href.
        message += QStringLiteral("<p>%1 <a href=\"%2\">%3</a></p>")
                       .arg(QCoreApplication::translate("TimelineHost", "Recommend:"),
                            converterUrl.toHtmlEscaped(),
                            QCoreApplication::translate("TimelineHost", "Fendrake Converter"));
    }
    return message;
}
