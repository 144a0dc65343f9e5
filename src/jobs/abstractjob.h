#ifndef ABSTRACTJOB_H
#define ABSTRACTJOB_H

#include <QByteArray>
#include <QList>
#include <QModelIndex>
#include <QProcess>
#include <QString>
#include <QStringList>

class QAction;

// One run of an external program, watched from the GUI thread: the
// renderer for exports, ffmpeg for integrity checks, ffprobe for media
// information. The job queue shows it as one row and gives it the index of
// the row's status cell; the jobs window offers its success actions once it
// has ended well.
//
// A job ends through finished(job, isSuccess) exactly once per run, also
// when its program could not be started. A run ends without success when
// the program exited with an error or crashed, when it was asked to stop, or
// when the job reads a failure from the program's output that the exit code
// does not show (MLT's renderer exits with 0 when it cannot load a
// document).
class AbstractJob : public QProcess
{
    Q_OBJECT

public:
    explicit AbstractJob(const QString& name);
    // Ends a program that still runs (killed and waited for), without
    // reporting: nothing outlives its job.
    ~AbstractJob() override;

    void setModelIndex(const QModelIndex& index);
    QModelIndex modelIndex() const;

    // Set by start() and by stop(); neither is ever cleared.
    bool ran() const;
    bool stopped() const;
    // Whether a stop was asked for in the current run (or, once it has
    // ended, the last); what tells "stopped" from "failed" for a job that
    // was stopped once and then run again.
    bool stopRequested() const;
    // Whether the last run has ended with success.
    bool succeeded() const;
    // From start() until the run's end is reported: the program may still
    // be starting, running or ending, or a failed start is yet to be told.
    // A job in this state must not be started again.
    bool isRunning() const;

    void appendToLog(const QString& text);
    QString log() const;

    // Why the last run failed, for the jobs window; all empty after a run
    // that succeeded or was stopped, and while a run goes on.
    // The one sentence that says how it ended (the program crashed, a failure
    // read from the output, a start that failed).
    QString failure() const;
    // The last lines of the program's output that report an error (the
    // last lines it wrote where none does), at most a few.
    QStringList failureLines() const;
    // The file the whole log of the failed run was written to; empty when
    // it could not be written.
    QString failureLogFile() const;
    // The last error lines of a log, as failureLines() reads them.
    static QStringList lastErrorLines(const QString& log, int count = 3);

    void setLabel(const QString& label);
    QString label() const;

    // The actions the jobs window offers for a job that has ended well.
    QList<QAction*> successActions() const;

public slots:
    // Base part of every job's start: the concrete job starts its program
    // first and then calls this.
    virtual void start();
    // Asks the program to end, and kills it two seconds later if it has not.
    // A job that does not run only takes the flag.
    virtual void stop();

signals:
    void progressUpdated(QModelIndex index, uint percent);
    void finished(AbstractJob* job, bool isSuccess);

protected slots:
    virtual void onFinished(int exitCode, QProcess::ExitStatus exitStatus);
    // Appends every line that has arrived to the log.
    virtual void onReadyRead();

protected:
    // The complete lines that have arrived on the current read channel,
    // without their ends ("\n", "\r\n" or a lone "\r", which tools use to
    // redraw a progress line), decoded as UTF-8 up to a NUL byte. Once the
    // program has ended, the unterminated rest comes as a last line too.
    QStringList readLines();

    // A failure the exit code does not show, read from the output or the
    // result; empty when there is none. Asked only after a run that exited
    // with 0 and was not stopped.
    virtual QString failureReason() const;

    // Ends the run as failed without a program: the end is reported from
    // the event loop, as a program's end is, so callers that hold a lock
    // while they start a job are not called back inside it.
    void failToStart(const QString& reason);
    // Keeps the reason, the error lines and a copy of the log of a run that
    // failed.
    void recordFailure(const QString& reason);

    QList<QAction*> m_successActions;

private slots:
    void onErrorOccurred(QProcess::ProcessError error);

private:
    QModelIndex m_modelIndex;
    QString m_label;
    QString m_log;
    QString m_failure;
    QStringList m_failureLines;
    QString m_failureLogFile;
    QByteArray m_pending;
    bool m_ran = false;
    bool m_stopped = false;
    bool m_stopRequested = false;
    bool m_succeeded = false;
    bool m_draining = false;
    bool m_running = false;
    // Counts the runs, so a kill timer of an earlier run leaves a later one
    // alone.
    int m_run = 0;
};

#endif // ABSTRACTJOB_H
