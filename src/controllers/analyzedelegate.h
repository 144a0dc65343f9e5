#ifndef ANALYZEDELEGATE_H
#define ANALYZEDELEGATE_H

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class AbstractTask;
class AttachedFiltersModel;
class QTemporaryDir;

namespace Mlt {
class Filter;
}

// Carries the end of one filter analysis back into the filter: when the
// analysis task has ended, it reads the "results" the filter measured from
// the document the render wrote and stores them in the filter it holds.
//
// It keeps its own reference to the filter, so the filter stays alive while
// the analysis runs even when its panel goes, and the private folder the
// result document is written in; both go when the delegate deletes itself
// after the task's end (or with the task, should that never end).
//
// GUI thread only.
class AnalyzeDelegate : public QObject
{
    Q_OBJECT

public:
    // Takes a reference of its own to filter.
    explicit AnalyzeDelegate(Mlt::Filter* filter);
    ~AnalyzeDelegate() override;

    // The folder of the result document, which the delegate now owns and
    // removes with everything in it.
    void setResultFolder(std::unique_ptr<QTemporaryDir> folder);
    // The document the render writes.
    void setResultFile(const QString& path) { m_resultFile = path; }
    QString resultFile() const { return m_resultFile; }
    // The mark the analysed filter carries in the analysis document, which
    // tells it from other filters of the same service on the clip.
    void setFilterMark(const QString& mark) { m_mark = mark; }
    // Told that the filter's results changed (may be null).
    void setAttachedModel(AttachedFiltersModel* model);

    // A file of the filter's own that this analysis writes its measurements
    // to (the stabiliser's motion data). It is removed when the analysis
    // stores nothing; stored results name it.
    void setDataFile(const QString& path) { m_dataFile = path; }

    // The name of the property that carries the filter's mark.
    static const char* markProperty();
    // The analysis of the filter that has not ended yet, if any: the one
    // started last.
    static AnalyzeDelegate* runningFor(Mlt::Filter& filter);
    // Whether the last analysis of the filter ended without storing
    // results (failed or stopped). A mark on the filter that projects do
    // not keep: a reopened project shows the results it holds.
    static bool lastFailed(Mlt::Filter& filter);
    // The filter's analysis starts: forgets the failure of the one before.
    static void setLastFailed(Mlt::Filter& filter, bool failed);

public slots:
    // The task's end: applies the results when the render went through,
    // removes the result document and deletes the delegate. task is not
    // read: its end may come after it was removed from the queue.
    void onAnalyzeFinished(AbstractTask* task, bool isSuccess);

signals:
    // The analysis has ended; applied tells whether new results were stored
    // in the filter. A render that failed or was stopped, or a result
    // document without the filter's results, stores nothing and leaves the
    // results the filter had.
    void analyzed(bool applied);

private:
    bool applyResults();

    std::unique_ptr<Mlt::Filter> m_filter;
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_resultFile;
    QString m_dataFile;
    QString m_mark;
    QPointer<AttachedFiltersModel> m_attachedModel;
    bool m_done = false;
};

#endif // ANALYZEDELEGATE_H
