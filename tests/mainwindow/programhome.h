#ifndef PROGRAMHOME_H
#define PROGRAMHOME_H

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The built program as a person starts it: a child process on the test's X
// display, with a home of its own (settings, data folder) that lasts over
// several runs. Each run reports what the window showed once it was on
// screen (ORVANTA_QUIT_AFTER_SHOWN) and quits.
class ProgramHome
{
public:
    QString path() const { return m_dir.path(); }
    QString settings() const;
    // The program's data folder in this home.
    QString dataFolder() const;

    // Runs the program until its window is shown, and returns what it
    // showed then; empty when it did not get there. extra adds variables.
    QJsonObject run(const QStringList& arguments,
                    const QMap<QString, QString>& extra = QMap<QString, QString>()) const;
    // Runs a program that restarts itself: the first run must end with the
    // restart, and the program it starts reports. Returns that report once
    // the restarted program has ended; empty when either run failed.
    QJsonObject runRestarting(const QStringList& arguments,
                              const QMap<QString, QString>& extra) const;

    // Starts the program and waits for it; false on a failure to start, a
    // hang or a non-zero exit. For runs that end the program themselves.
    bool runToEnd(const QStringList& arguments, const QMap<QString, QString>& extra) const;

private:
    QString statePath() const;
    QJsonObject readState() const;

    QTemporaryDir m_dir;
};

#endif // PROGRAMHOME_H
