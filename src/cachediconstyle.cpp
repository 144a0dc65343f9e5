/*
 * Answers repeated requests for a fixed set of icon kinds from a hash filled on first use, and
 * leaves other kinds to the base style. Entries stay for the life of the style object.
 */
#include "cachediconstyle.h"

CachedIconStyle::CachedIconStyle(QStyle* base)
    : QProxyStyle(base)
{
    // Code that asks for the style by its name ("windows", "fusion") finds
    // the one it set.
    setObjectName(baseStyle()->objectName());
}

bool CachedIconStyle::isCached(StandardPixmap standardIcon)
{
    switch (standardIcon) {
    case SP_TitleBarMenuButton:
    case SP_TitleBarMinButton:
    case SP_TitleBarMaxButton:
    case SP_TitleBarCloseButton:
    case SP_TitleBarNormalButton:
    case SP_TitleBarShadeButton:
    case SP_TitleBarUnshadeButton:
    case SP_TitleBarContextHelpButton:
    case SP_DockWidgetCloseButton:
        return true;
    default:
        return false;
    }
}

QIcon CachedIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                    const QWidget* widget) const
{
    if (!isCached(standardIcon))
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    // The key is the kind alone, so the first caller's option and widget decide the icon later
    // callers get. Presence is tested, not content: a null icon is kept too.
    auto found = m_icons.constFind(standardIcon);
    if (found != m_icons.constEnd())
        return found.value();
    const QIcon icon = QProxyStyle::standardIcon(standardIcon, option, widget);
    m_icons.insert(standardIcon, icon);
    return icon;
}
