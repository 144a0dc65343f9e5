#ifndef QUITSIGNALS_H
#define QUITSIGNALS_H

#include <QObject>

class QSocketNotifier;

// The signals that ask the program to end (SIGTERM from a session's logout
// or a system shutdown, SIGINT from a terminal, SIGHUP when the terminal
// goes), handed to the thread that made the object as received().
//
// The program handles them itself: left at their default they end the
// process without the autosave copy, and an engine module may take them
// over for a flag nobody reads (SDL's audio installs such handlers when the
// first clip plays, wherever the handler is still the default). The
// handlers only write the signal's number into a socket pair, which is all
// that is safe inside a handler; a notifier reads it in the event loop.
//
// A signal the program was started ignoring (nohup, a background job of a
// shell) stays ignored. After the first signal has been received the
// defaults are back, so that a second one ends a program that does not end
// by itself. One object per process.
class QuitSignals : public QObject
{
    Q_OBJECT

public:
    explicit QuitSignals(QObject* parent = nullptr);
    // Puts the handlers the object replaced back.
    ~QuitSignals() override;

    // The conventional exit code of a program ended by the signal.
    static int exitCodeFor(int signal) { return 128 + signal; }

signals:
    void received(int signal);

private:
    void onReadable();
    void restoreDefaults();

    QSocketNotifier* m_notifier = nullptr;
};

#endif // QUITSIGNALS_H
