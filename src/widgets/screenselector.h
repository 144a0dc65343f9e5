#ifndef SCREENSELECTOR_H
#define SCREENSELECTOR_H

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QRect>

#include <memory>

class EventFilter;
class QKeyEvent;
class QMainWindow;
class QMouseEvent;

// Takes a colour from anywhere on the screen: the average of a band the
// person drags with the left button, or of the one pixel clicked.
//
// startSelection() arms the pick: from then on every mouse and key event of
// the application comes here (through an application-wide EventFilter), so
// the click does nothing in the window under it. The selector is its own
// frameless window, shown only as the band while the button is held. When
// the button is released the band is hidden and, once the windows under it
// have had time to repaint, the screen under the band is read.
//
// Escape ends the pick without a colour, and so does anything that hides
// the band or destroys the selector while it is armed: a pick can never
// keep the application's events for good.
class ScreenSelector : public QFrame
{
    Q_OBJECT

public:
    // Made without a parent: the band is a top-level window of its own.
    explicit ScreenSelector(QWidget* parent = nullptr);
    ~ScreenSelector() override;

    bool isSelecting() const { return m_selecting; }
    // While armed the selector takes every mouse and key event.
    bool isArmed() const { return m_armed; }
    // The band in global coordinates as last dragged.
    QRect selectionRect() const { return m_rect; }

    // The application's events during a pick, from the filter. Each returns
    // whether the event is taken from the application.
    bool onMousePressEvent(QMouseEvent* event);
    bool onMouseMoveEvent(QMouseEvent* event);
    void onMouseReleaseEvent(QMouseEvent* event);
    void onKeyPressEvent(QKeyEvent* event);

    // Gives the application its events back and hides the band. Safe to
    // call at any time, armed or not.
    void release();

public slots:
    void startSelection();

signals:
    void colorPicked(const QColor& color);
    // A pick ended without a colour: Escape, the band hidden from outside,
    // or nothing on the screen to read under the band.
    void cancelled();

protected:
    void hideEvent(QHideEvent* event) override;

private slots:
    void grabColor();

private:
    void cancel();

    bool m_armed = false;
    bool m_selecting = false;
    QRect m_rect;
    std::unique_ptr<EventFilter> m_filter;
    // The window given the cross cursor, so that the same one gets its
    // cursor back even if another window became active meanwhile.
    QPointer<QMainWindow> m_cursorWindow;
};

#endif // SCREENSELECTOR_H
