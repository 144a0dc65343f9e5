#ifndef CACHEDICONSTYLE_H
#define CACHEDICONSTYLE_H

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

// A widget style that makes each of its title bar and dock button icons
// once. A style makes a new icon, read from its image files, every time a
// dock widget asks for its float and close buttons' icons, which it does at
// every change of its features, title bar, parent or style: the window's
// docks asked for them hundreds of times on the way to its first picture,
// although none shows those buttons. Everything else is the base style's,
// under its name.
class CachedIconStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Takes ownership of the base style.
    explicit CachedIconStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // Whether the style keeps the icons of this kind: those that are the
    // same whatever widget or option asks.
    static bool isCached(StandardPixmap standardIcon);

private:
    mutable QHash<int, QIcon> m_icons;
};

#endif // CACHEDICONSTYLE_H
