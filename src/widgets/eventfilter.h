#ifndef EVENTFILTER_H
#define EVENTFILTER_H

#include <QObject>
#include <QPointer>

class ScreenSelector;

// The application-wide filter of a screen pick: while it is installed on
// the application, every mouse press, move and release and every key press
// goes to the selector and nowhere else, so the click that picks a colour
// does nothing in the window under it.
//
// The selector is watched, not owned: once it is gone, events pass again,
// so a filter left behind can never call into a deleted selector.
class EventFilter : public QObject
{
    Q_OBJECT

public:
    explicit EventFilter(ScreenSelector* selector);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<ScreenSelector> m_selector;
};

#endif // EVENTFILTER_H
