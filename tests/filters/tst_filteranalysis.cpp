// Filter analysis: a filter measures a whole clip in an in-process render
// task, and what it measured lands in its "results". Real analyses with
// MLT's loudness filter on generated tones, and the reading of result
// documents on its own.

#include "abstracttask.h"
#include "analyzedelegate.h"
#include "encodetaskqueue.h"
#include "melttask.h"
#include "qmlfilter.h"
#include "testsupport.h"

#include <mltcontroller.h>

#include <Mlt.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <clocale>
#include <memory>

namespace {

// Upper limit in milliseconds for one wait on a render. The waits end as soon as their signal or
// condition comes, so a quick analysis does not pay for it.
const int kTimeoutMs = 120000;

// Column 1 of the queue holds the state as text: a percentage while a task renders, then one of
// the words ended() knows. The tests poll it because it can change later than the signals of the
// panel.
QString statusOf(int row)
{
    return EncodeTaskQueue::singleton().index(row, 1).data().toString();
}

// Accepts failure as well as success, so a wait on it stops at once when a task goes wrong and the
// comparison after it shows which word came.
bool ended(const QString& status)
{
    return status == "done" || status == "failed" || status == "stopped";
}

bool writeText(const QString& path, const QString& text)
{
    // The file is closed when this object goes, so the text is on disk once the function has
    // returned. write() gives -1 on an error and 0 for an empty text, hence the test for >= 0.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// A result document with the filters given as (service, mark, results).
QString resultDocument(const QList<QStringList>& filters)
{
    // The pieces are joined without escaping: a service, mark or result given here must not
    // contain "<" or "&". The filters sit inside the producer, as filters attached to a clip do.
    QString text = "<?xml version=\"1.0\"?><mlt><profile width=\"160\" height=\"90\"/>"
                   "<producer id=\"p\"><property name=\"mlt_service\">tone</property>";
    for (const QStringList& filter : filters) {
        text += "<filter><property name=\"mlt_service\">" + filter.at(0) + "</property>";
        // An empty mark leaves the property out altogether instead of writing it empty; the
        // "unmarked" row depends on that.
        if (!filter.at(1).isEmpty())
            text += "<property name=\"orvanta:analysis\">" + filter.at(1) + "</property>";
        text += "<property name=\"results\">" + filter.at(2) + "</property></filter>";
    }
    return text + "</producer></mlt>";
}

} // namespace

// The tests share one tone file, the engine's profile and the one task queue of the process. Each
// makes its own clip, filter and panel, starts an analysis, and finds its task as the last row of
// the queue.
class TestFilterAnalysis : public QObject
{
    Q_OBJECT

private:
    // Holds the generated sound files and removes them with the test object.
    QTemporaryDir m_dir;
    QString m_tone;

    Mlt::Profile& profile() { return Mlt::Controller::singleton()->profile(); }

    // The clip with loudness filters attached; the last one is returned.
    std::unique_ptr<Mlt::Filter> attachLoudness(Mlt::Producer& clip, int count = 1)
    {
        std::unique_ptr<Mlt::Filter> filter;
        for (int i = 0; i < count; ++i) {
            // reset() drops only the wrapper of the filter before; that filter lives on through
            // the reference the clip took in attach(). With count 2 the clip ends up holding two
            // filters and the caller gets the second.
            filter.reset(new Mlt::Filter(profile(), "loudness"));
            clip.attach(*filter);
        }
        return filter;
    }

    // The task of the last row, and its row.
    MeltTask* lastTask(int* row = nullptr)
    {
        EncodeTaskQueue& queue = EncodeTaskQueue::singleton();
        // "Last" is true only until another task is added, so the tests ask right after analyze().
        // They keep the row number for statusOf(), which needs no pointer to the task.
        if (row)
            *row = queue.rowCount() - 1;
        return qobject_cast<MeltTask*>(queue.taskFromIndex(queue.index(queue.rowCount() - 1, 0)));
    }

    // The task's document; its consumer element is the root's "consumer".
    static QDomDocument documentOf(const QString& path)
    {
        QFile file(path);
        QDomDocument dom;
        // A file that cannot be opened leaves the document null. Elements looked up in it are null
        // too and their attributes empty, so the comparisons fail without a crash.
        if (file.open(QIODevice::ReadOnly))
            dom.setContent(&file);
        return dom;
    }

private slots:
    void initTestCase()
    {
        // MLT turns numbers into text and back by the C locale; a decimal comma there would change
        // how property values are read.
        setlocale(LC_NUMERIC, "C");
        QVERIFY(m_dir.isValid());
        // Set before any producer or filter is made, since they are all built with this profile.
        // At its 25 frames a second the 2-second tone is 50 frames long.
        Mlt::Controller::singleton()->setProfile(QStringLiteral("atsc_720p_25"));
        m_tone = OrvantaTest::Media::toneWav(m_dir.path(), "tone.wav", 2.0);
        QVERIFY(!m_tone.isEmpty());
    }

    // Runs after every test function and every data row, so no test starts with the tasks of
    // another.
    void cleanup() { EncodeTaskQueue::singleton().cleanup(); }

    // The main road: a 2-second tone measured by loudness, audio only.
    void loudnessOfATone()
    {
        Mlt::Producer clip(profile(), m_tone.toUtf8().constData());
        QVERIFY(clip.is_valid());
        std::unique_ptr<Mlt::Filter> filter = attachLoudness(clip);
        // Analysed enabled whatever the panel shows, and left as it was.
        filter->set("disable", 1);
        filter->set("results", "earlier");
        // The copy wraps the same MLT filter with one more reference. What the analysis stores
        // through the panel can therefore be read back through filter.
        QmlFilter panel(new Mlt::Filter(*filter), nullptr);
        // Both spies must be connected before analyze(): the task is added during that call, and
        // the count is compared straight after it.
        QSignalSpy finished(&panel, &QmlFilter::analyzeFinished);
        QSignalSpy added(&EncodeTaskQueue::singleton(), &EncodeTaskQueue::taskAdded);

        panel.analyze(true);
        QCOMPARE(added.size(), 1);
        int row = -1;
        MeltTask* task = lastTask(&row);
        QVERIFY(task);
        QCOMPARE(task->label(), QString("Analyze tone.wav"));
        // Earlier results stay until new ones are in.
        QCOMPARE(QString(filter->get("results")), QString("earlier"));

        const QDomDocument document = documentOf(task->xmlPath());
        const QDomElement consumer = document.documentElement().firstChildElement("consumer");
        // The consumer has to stand directly behind the profile. A missing consumer fails here as
        // well, because the sibling of a null element has an empty tag name.
        QCOMPARE(consumer.previousSiblingElement().tagName(), QString("profile"));
        // The xml consumer writes the clip and its filters back as a document, which is how the
        // measured results leave the render. With "all" set it runs through the frames instead of
        // only writing the clip down.
        QCOMPARE(consumer.attribute("mlt_service"), QString("xml"));
        QCOMPARE(consumer.attribute("all"), QString("1"));
        QCOMPARE(consumer.attribute("video_off"), QString("1"));
        QVERIFY(!consumer.hasAttribute("audio_off"));
        QCOMPARE(consumer.attribute("no_meta"), QString("1"));
        // The result goes into a folder of this analysis alone.
        const QFileInfo result(consumer.attribute("resource"));
        QCOMPARE(result.absoluteFilePath(), task->objectName());
        QVERIFY(result.absolutePath() != QFileInfo(QDir::tempPath()).absoluteFilePath());
        // The mask 0x0077 covers the group and other bits, so the folder must be closed to
        // everyone but its owner. A mode of 0755 would leave 0x0055 and fail; 0700 leaves nothing.
        QCOMPARE(QFileInfo(result.absolutePath()).permissions() & 0x0077, QFileDevice::Permissions());

        QVERIFY(finished.wait(kTimeoutMs));
        QCOMPARE(finished.first().at(0).toBool(), true);
        const QString results = QString::fromUtf8(filter->get("results"));
        QVERIFY2(results.startsWith("L:"), qPrintable(results));
        QCOMPARE(filter->get_int("disable"), 1);
        // The queue's status and the removal of the folder may come after analyzeFinished, so both
        // are polled, not compared once.
        QTRY_COMPARE(statusOf(row), QString("done"));
        QTRY_VERIFY(!QFileInfo::exists(result.absolutePath()));
    }

    // analyze() without an argument is the video case, the mirror image of the audio run above:
    // the document switches audio off and says nothing of video.
    void videoAnalysisLeavesAudioOut()
    {
        Mlt::Producer clip(profile(), m_tone.toUtf8().constData());
        std::unique_ptr<Mlt::Filter> filter = attachLoudness(clip);
        QmlFilter panel(new Mlt::Filter(*filter), nullptr);
        QSignalSpy finished(&panel, &QmlFilter::analyzeFinished);
        panel.analyze();
        const QDomDocument document = documentOf(lastTask()->xmlPath());
        const QDomElement consumer = document.documentElement().firstChildElement("consumer");
        QCOMPARE(consumer.attribute("audio_off"), QString("1"));
        QVERIFY(!consumer.hasAttribute("video_off"));
        // Waits for the end but does not compare the flag. The wait also keeps the clip and the
        // panel alive until the render is over.
        QVERIFY(finished.wait(kTimeoutMs));
    }

    // Of two filters of one service on a clip, the one analysed gets the
    // results.
    void secondOfTwoFilters()
    {
        Mlt::Producer clip(profile(), m_tone.toUtf8().constData());
        std::unique_ptr<Mlt::Filter> second = attachLoudness(clip, 2);
        // filter() hands out a new wrapper that the caller must delete, hence the unique_ptr.
        // Filters are numbered in the order they were attached, so 0 is the one made first.
        std::unique_ptr<Mlt::Filter> first(clip.filter(0));
        // Compares the MLT filters behind the wrappers; the wrappers themselves would differ even
        // if both stood for one filter.
        QVERIFY(first && first->get_filter() != second->get_filter());
        first->set("results", "of the first");
        QmlFilter panel(new Mlt::Filter(*second), nullptr);
        QSignalSpy finished(&panel, &QmlFilter::analyzeFinished);
        panel.analyze(true);
        QVERIFY(finished.wait(kTimeoutMs));
        QCOMPARE(finished.first().at(0).toBool(), true);
        QVERIFY(QString(second->get("results")).startsWith("L:"));
        QCOMPARE(QString(first->get("results")), QString("of the first"));
        // The mark that tells the two filters apart in the result document must not stay on the
        // clip's filter. An unset property reads as null, not as an empty string.
        QVERIFY(!second->get(AnalyzeDelegate::markProperty()));
    }

    // A stopped analysis reports no success and keeps the results the
    // filter had.
    void stoppedAnalysisKeepsResults()
    {
        Mlt::Producer clip(profile(), "tone");
        // Two million frames at 25 a second are about 22 hours of sound, far more than can be
        // measured before the stop. The length is set first because in and out points are held
        // within it; out counts as part of the clip, hence 1999999.
        clip.set("length", 2000000);
        clip.set_in_and_out(0, 1999999);
        std::unique_ptr<Mlt::Filter> filter = attachLoudness(clip);
        filter->set("results", "earlier");
        QmlFilter panel(new Mlt::Filter(*filter), nullptr);
        QSignalSpy finished(&panel, &QmlFilter::analyzeFinished);
        panel.analyze(true);
        int row = -1;
        MeltTask* task = lastTask(&row);
        const QString folder = QFileInfo(task->objectName()).absolutePath();
        // A percentage shows that the render is really under way. Without this wait the stop could
        // hit a task still queued, which is another case.
        QVERIFY(QTest::qWaitFor([row] { return statusOf(row).endsWith('%'); }, kTimeoutMs));
        task->stop();
        QVERIFY(finished.wait(kTimeoutMs));
        QCOMPARE(finished.first().at(0).toBool(), false);
        QCOMPARE(QString(filter->get("results")), QString("earlier"));
        QTRY_COMPARE(statusOf(row), QString("stopped"));
        QTRY_VERIFY(!QFileInfo::exists(folder));
    }

    // The stabiliser keeps what it measured in a file of its own: each
    // analysis writes a new one in the data folder, which the results then
    // name; one that is stopped removes its file and leaves the filter's
    // results and file as they were.
    void stabiliserDataFile_data()
    {
        QTest::addColumn<int>("frames");
        QTest::addColumn<bool>("stop");
        // Ten frames are analysed in a moment; a million leave time to see progress and stop the
        // task.
        QTest::newRow("analysed") << 10 << false;
        QTest::newRow("stopped") << 1000000 << true;
    }

    void stabiliserDataFile()
    {
        QFETCH(int, frames);
        QFETCH(bool, stop);
        // The first standard location is the writable one. The folder is not a temporary one, so
        // the test removes the files it leaves there.
        const QString data =
            QStandardPaths::standardLocations(QStandardPaths::AppDataLocation).value(0)
            + "/analysis";
        QVERIFY(QDir().mkpath(data));
        const QString earlier = data + "/earlier.trf";
        QVERIFY(writeText(earlier, "motion of an earlier analysis"));
        Mlt::Producer clip(profile(), "color:gray");
        clip.set("length", frames);
        clip.set_in_and_out(0, frames - 1);
        Mlt::Filter filter(profile(), "vidstab");
        // Fails early when this MLT has no vidstab filter.
        QVERIFY(filter.is_valid());
        // As the catalogue attaches it: measuring only in its analysis.
        filter.set("analyze", 0);
        filter.set("results", earlier.toUtf8().constData());
        clip.attach(filter);
        // Taken after earlier.trf is written, so that file is in both lists. entryList() sorts by
        // name, which lets the lists be compared directly.
        const QStringList before = QDir(data).entryList(QDir::Files);

        QmlFilter panel(new Mlt::Filter(filter), nullptr);
        QSignalSpy finished(&panel, &QmlFilter::analyzeFinished);
        QSignalSpy state(&panel, &QmlFilter::analysisStateChanged);
        panel.analyze();
        // The state must change inside analyze() itself, before the event loop runs again.
        QCOMPARE(panel.analysisState(), QString("running"));
        int row = -1;
        MeltTask* task = lastTask(&row);
        QVERIFY(task);
        if (stop) {
            QVERIFY2(QTest::qWaitFor([row] { return statusOf(row).endsWith('%'); }, kTimeoutMs),
                     qPrintable("no progress: " + statusOf(row)));
            task->stop();
        }
        QVERIFY(finished.wait(kTimeoutMs));
        QCOMPARE(finished.first().at(0).toBool(), !stop);
        // At least two changes: one to "running" and one to the state at the end.
        QVERIFY(state.size() >= 2);
        QCOMPARE(panel.analysisState(), stop ? QString("failed") : QString("done"));
        // The filter still holds back while it merely plays.
        QCOMPARE(filter.get_int("analyze"), 0);
        const QString results = QString::fromUtf8(filter.get("results"));
        QStringList after = QDir(data).entryList(QDir::Files);
        if (stop) {
            QCOMPARE(results, earlier);
            QCOMPARE(after, before);
        } else {
            QVERIFY2(results != earlier && QFileInfo(results).absolutePath() == data,
                     qPrintable(results));
            QVERIFY(QFileInfo(results).size() > 0);
            // "reload" tells vidstab that the file named in "results" is a new one and has to be
            // read again.
            QCOMPARE(filter.get_int("reload"), 1);
            // Taking out the new file must leave exactly the earlier list, which proves that the
            // analysis added one file and no more.
            after.removeOne(QFileInfo(results).fileName());
            QCOMPARE(after, before);
            QFile::remove(results);
        }
        QFile::remove(earlier);
    }

    void missingMediaFails()
    {
        const QString media = OrvantaTest::Media::toneWav(m_dir.path(), "gone.wav", 1.0);
        Mlt::Producer clip(profile(), media.toUtf8().constData());
        QVERIFY(clip.is_valid());
        std::unique_ptr<Mlt::Filter> filter = attachLoudness(clip);
        // The clip was opened while the file existed and stays valid. The render opens the media
        // again from the task's document and finds it gone.
        QVERIFY(QFile::remove(media));
        QmlFilter panel(new Mlt::Filter(*filter), nullptr);
        QSignalSpy finished(&panel, &QmlFilter::analyzeFinished);
        panel.analyze(true);
        int row = -1;
        lastTask(&row);
        QVERIFY(finished.wait(kTimeoutMs));
        QCOMPARE(finished.first().at(0).toBool(), false);
        QTRY_COMPARE(statusOf(row), QString("failed"));
        // "results" was never set here, so null shows that the failed run did not even store an
        // empty text.
        QVERIFY(!filter->get("results"));
    }

    // A filter the panel no longer shows still gets its results: the
    // analysis holds its own reference.
    void panelGoneBeforeTheEnd()
    {
        Mlt::Producer clip(profile(), m_tone.toUtf8().constData());
        std::unique_ptr<Mlt::Filter> filter = attachLoudness(clip);
        // Made on the heap so that it can be deleted while its analysis runs.
        auto panel = new QmlFilter(new Mlt::Filter(*filter), nullptr);
        panel->analyze(true);
        int row = -1;
        lastTask(&row);
        delete panel;
        // With the panel gone there is no analyzeFinished to wait for; the queue's status is the
        // only sign of the end.
        QVERIFY(QTest::qWaitFor([row] { return ended(statusOf(row)); }, kTimeoutMs));
        QCOMPARE(statusOf(row), QString("done"));
        QTRY_VERIFY(QString(filter->get("results")).startsWith("L:"));
    }

    // Reading a result document.
    void readingResults_data()
    {
        QTest::addColumn<QString>("document"); // "" for no file
        QTest::addColumn<bool>("rendered");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QString>("results");
        // Must be the mark that readingResults() gives the delegate. In the two-filter row it
        // picks "L: 2" although "m-1" comes first.
        const QString mark = "m-2";
        QTest::newRow("one filter") << resultDocument({{"loudness", mark, "L: 1"}}) << true
                                    << true << "L: 1";
        QTest::newRow("marked among two")
            << resultDocument({{"loudness", "m-1", "L: 1"}, {"loudness", mark, "L: 2"}}) << true
            << true << "L: 2";
        QTest::newRow("unmarked: the first")
            << resultDocument({{"loudness", "", "L: 1"}, {"loudness", "", "L: 2"}}) << true
            << true << "L: 1";
        // The document is a good one here, so the failed render alone must keep it from being
        // applied.
        QTest::newRow("render failed") << resultDocument({{"loudness", mark, "L: 1"}}) << false
                                       << false << "earlier";
        QTest::newRow("other service") << resultDocument({{"volume", mark, "L: 1"}}) << true
                                       << false << "earlier";
        // An empty text counts as nothing measured and must not wipe out the earlier results.
        QTest::newRow("empty results") << resultDocument({{"loudness", mark, ""}}) << true
                                       << false << "earlier";
        QTest::newRow("not a document") << "<mlt><filter" << true << false << "earlier";
        QTest::newRow("no file") << "" << true << false << "earlier";
    }

    void readingResults()
    {
        QFETCH(QString, document);
        QFETCH(bool, rendered);
        QFETCH(bool, applied);
        QFETCH(QString, results);
        Mlt::Filter filter(profile(), "loudness");
        filter.set("results", "earlier");
        auto folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        const QString path = folder->filePath("analysis.mlt");
        // Both paths are taken now, because the folder object moves into the delegate below and
        // the pointer here is null afterwards.
        const QString folderPath = folder->path();
        if (!document.isEmpty())
            QVERIFY(writeText(path, document));

        // Nothing here deletes the delegate: it goes by itself after the analysis, which the spy
        // on destroyed() confirms.
        auto delegate = new AnalyzeDelegate(&filter);
        delegate->setResultFolder(std::move(folder));
        delegate->setResultFile(path);
        delegate->setFilterMark("m-2");
        QSignalSpy analyzed(delegate, &AnalyzeDelegate::analyzed);
        QSignalSpy destroyed(delegate, &QObject::destroyed);
        AbstractTask task(path);
        // Called directly, without a render, so analyzed has been sent and the result file removed
        // by the time it returns.
        delegate->onAnalyzeFinished(&task, rendered);
        QCOMPARE(analyzed.size(), 1);
        QCOMPARE(analyzed.first().at(0).toBool(), applied);
        QCOMPARE(QString(filter.get("results")), results);
        QVERIFY(!QFile::exists(path));
        // The delegate goes only once the event loop runs. The folder it was given goes with it,
        // so the folder is looked for after this wait.
        QVERIFY(destroyed.wait(5000));
        QVERIFY(!QFileInfo::exists(folderPath));
    }
};

ORVANTA_TEST_GUI_MAIN(TestFilterAnalysis)

#include "tst_filteranalysis.moc"
