#ifndef PROGRAMHOME_H
#define PROGRAMHOME_H

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QProcess;

// The built program as a person starts it: a child process on the test's X
// display, with a home of its own (settings, data folder) that lasts over
// several runs. Each run reports what the window showed once it was on
// screen (ORVANTA_QUIT_AFTER_SHOWN) and quits.
//
// Each run has a limit of its own, from its start to its end; a run that
// outlasts it is ended and failure() tells which run it was and how far it
// got. The program tests' CTest limits add up their runs at these lengths
// (tests/mainwindow/CMakeLists.txt), so a hung run fails with that message
// before CTest ends the test.
class ProgramHome
{
public:
    // Seconds one run may take: a start that shows the window, does a few
    // test actions and quits takes about 10 s on a loaded two-core machine.
    static constexpr int kRunLimit = ORVANTA_PROGRAM_RUN_LIMIT;

    QString path() const { return m_dir.path(); }
    QString settings() const;
    // The program's data folder in this home.
    QString dataFolder() const;

    // For runs that do more than show the window and quit.
    void setRunLimit(int seconds) { m_runLimit = seconds; }

    // Runs the program until its window is shown, and returns what it
    // showed then; empty when it did not get there. extra adds variables.
    QJsonObject run(const QStringList& arguments,
                    const QMap<QString, QString>& extra = QMap<QString, QString>()) const;
    // Runs a program that restarts itself: the first run must end with the
    // restart, and the program it starts reports. Returns that report once
    // the restarted program has ended; empty when either run failed. Each
    // of the two runs has the run limit.
    QJsonObject runRestarting(const QStringList& arguments,
                              const QMap<QString, QString>& extra) const;

    // Starts the program and waits for it; false on a failure to start, a
    // hang or a non-zero exit. For runs that end the program themselves.
    bool runToEnd(const QStringList& arguments, const QMap<QString, QString>& extra) const;

    // Starts the program and leaves it running, for tests that end it
    // themselves: no ORVANTA_QUIT_AFTER_SHOWN, so it reports nothing and
    // runs until it is ended. What it prints goes to a file of the home
    // (lastOutput()). Null when it did not start within the run limit.
    std::unique_ptr<QProcess> start(const QStringList& arguments,
                                    const QMap<QString, QString>& extra) const;
    // The last lines the program of the last run printed.
    QString lastOutput() const;

    // Why the last run that gave nothing failed: which run, what it was
    // asked to do, how far it got and the end of what it printed.
    QString failure() const { return m_failure; }

private:
    QString statePath() const;
    QJsonObject readState() const;
    // "run 2 in this home (arguments, test actions)", for the messages.
    QString describeRun(const QStringList& arguments, const QMap<QString, QString>& extra) const;

    QTemporaryDir m_dir;
    int m_runLimit = kRunLimit;
    mutable int m_runs = 0;
    mutable QString m_failure;
    // Where the program of the last run prints.
    mutable QString m_output;
};

#endif // PROGRAMHOME_H
