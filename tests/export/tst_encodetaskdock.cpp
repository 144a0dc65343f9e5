// The tasks window over the render-task queue: its menu for tasks that are
// pending, rendering or ended, Stop on each, and Close while tasks are
// incomplete. The tasks are real renders of tiny documents.

#include "abstracttask.h"
#include "encodetaskdock.h"
#include "encodetaskqueue.h"
#include "jobtestutil.h"
#include "layoutcheck.h"
#include "mainwindow.h"
#include "melttask.h"
#include "scripteddialogservice.h"
#include "testsupport.h"

#include <Mlt.h>

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest/QtTest>

#include <clocale>
#include <memory>

namespace {

const int kLongFrames = 2000000;
const int kTimeoutMs = 120000;

// Rows of the queue as the fixture builds it.
enum Row { Ended = 0, Rendering = 1, Pending = 2 };

} // namespace

class TestEncodeTaskDock : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    EncodeTaskDock* m_dock = nullptr;

    EncodeTaskQueue& queue() { return EncodeTaskQueue::singleton(); }
    QString status(int row) { return queue().index(row, 1).data().toString(); }
    AbstractTask* task(int row) { return queue().taskFromIndex(queue().index(row, 0)); }
    QString result(const QString& name) { return m_dir.filePath(name + ".mlt"); }

    QStringList menuEntries()
    {
        std::unique_ptr<QMenu> menu(m_dock->createContextMenu());
        QStringList entries;
        if (!menu)
            return {"<no menu>"};
        for (QAction* action : menu->actions())
            entries << action->text();
        return entries;
    }

private slots:
    void initTestCase()
    {
        setlocale(LC_NUMERIC, "C");
        QVERIFY(m_dir.isValid());
        Mlt::Factory::init();
        m_dialogs.reset(new ScriptedDialogService);
        m_dock = new EncodeTaskDock;

        // One task that has ended, one that renders, one waiting behind it.
        queue().addTask(new MeltTask("ended", JobTest::xmlDocument(result("ended"), 25)));
        QVERIFY(QTest::qWaitFor([this] { return status(Ended) == "done"; }, kTimeoutMs));
        auto rendering = new MeltTask("rendering", JobTest::xmlDocument(result("long"), kLongFrames));
        rendering->setLabel("Analyze long.wav");
        queue().addTask(rendering);
        queue().addTask(new MeltTask("pending", JobTest::xmlDocument(result("pending"), 25)));
        QVERIFY(QTest::qWaitFor([this] { return status(Rendering).endsWith('%'); }, kTimeoutMs));
        QCOMPARE(status(Pending), QString("pending"));
    }

    void cleanupTestCase()
    {
        // The window ends the tasks it lists, a render included.
        delete m_dock;
        QCOMPARE(queue().rowCount(), 0);
    }

    void init() { m_dialogs->clear(); }

    void form()
    {
        QCOMPARE(m_dock->windowTitle(), QString("List of Exported Files"));
        QTreeView* view = m_dock->findChild<QTreeView*>("treeView");
        QCOMPARE(view->model(), &queue());
        QVERIFY(view->isHeaderHidden());
        QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(view->header()->sectionResizeMode(1), QHeaderView::ResizeToContents);
        QCOMPARE(queue().index(Rendering, 0).data().toString(), QString("Analyze long.wav"));
    }

    void menu_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("no current row") << -1 << QStringList {"<no menu>"};
        QTest::newRow("ended") << int(Ended) << QStringList {"Remove"};
        QTest::newRow("rendering") << int(Rendering) << QStringList {"Stop This Task"};
        QTest::newRow("pending") << int(Pending) << QStringList {"Stop This Task", "Remove"};
    }

    void menu()
    {
        QFETCH(int, row);
        QFETCH(QStringList, entries);
        m_dock->setCurrentRow(row);
        QCOMPARE(menuEntries(), entries);
    }

    // The window as a person sees it in the dark theme: each task's row
    // with its whole name and status, the buttons, nothing cut off. The
    // picture goes into the folder ORVANTA_PANEL_SCREENSHOTS=<folder> when
    // it is set.
    void picture()
    {
        MainWindow::changeTheme(QStringLiteral("dark"));
        m_dock->setCurrentRow(Rendering);
        m_dock->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dock));
        const QStringList faults = LayoutCheck::faults(m_dock);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        QTreeView* view = m_dock->findChild<QTreeView*>("treeView");
        QCOMPARE(queue().rowCount(), 3);
        // The status column fits its widest text once the header has
        // heard of the rendering task's latest percentage.
        QStringList items;
        QTRY_VERIFY2((items = LayoutCheck::itemFaults(view)).isEmpty(),
                     qPrintable(items.join('\n')));
        QCOMPARE(view->currentIndex().row(), int(Rendering));
        for (const char* button : {"stopButton", "closeButton"})
            QVERIFY2(m_dock->findChild<QPushButton*>(button)->isVisible(), button);
        const QImage picture = m_dock->grab().toImage();
        QVERIFY(!LayoutCheck::isBlank(picture));
        QVERIFY(LayoutCheck::savePicture(picture, "encodetaskdock"));
        m_dock->hide();
    }

    // Stop on an ended task changes nothing; on the pending task it stays
    // pending while the render goes on.
    void stopOnEndedAndPending()
    {
        m_dock->setCurrentRow(Ended);
        m_dock->findChild<QPushButton*>("stopButton")->click();
        QVERIFY(!task(Ended)->stopRequested());
        QCOMPARE(status(Ended), QString("done"));

        m_dock->setCurrentRow(Pending);
        m_dock->findChild<QPushButton*>("stopButton")->click();
        QVERIFY(task(Pending)->stopRequested());
        QVERIFY(!task(Rendering)->stopRequested());
        QCOMPARE(status(Pending), QString("pending"));
        QVERIFY(!task(Rendering)->stopped());
    }

    // Close while a task renders asks first: No keeps everything, Yes stops
    // the tasks and hides the window.
    void closeWhileRendering()
    {
        m_dock->show();
        m_dialogs->answerNextMessage(QMessageBox::No);
        m_dock->findChild<QPushButton*>("closeButton")->click();
        QCOMPARE(m_dialogs->messages().size(), 1);
        QCOMPARE(m_dialogs->messages().first().title, QString("Tips"));
        QCOMPARE(m_dialogs->messages().first().text,
                 QString("The tasks will be stop, continue to close?"));
        QVERIFY(m_dock->isVisible());
        QVERIFY(!task(Rendering)->stopRequested());

        m_dialogs->answerNextMessage(QMessageBox::Yes);
        m_dock->findChild<QPushButton*>("closeButton")->click();
        QVERIFY(!m_dock->isVisible());
        QVERIFY(QTest::qWaitFor([this] { return status(Rendering) == "stopped"; }, kTimeoutMs));
        // The pending task, stopped before it started, never starts.
        QCOMPARE(status(Pending), QString("pending"));
        QVERIFY(!task(Pending)->started());
    }

    // Remove on an ended task takes its row; Close with nothing rendering
    // hides without a question.
    void removeAndClose()
    {
        const int rows = queue().rowCount();
        m_dock->setCurrentRow(Rendering);
        QCOMPARE(menuEntries(), QStringList {"Remove"});
        m_dock->findChild<QAction*>("actionRemove")->trigger();
        QCOMPARE(queue().rowCount(), rows - 1);
        m_dock->show();
        // The pending task that was stopped is incomplete still.
        m_dialogs->answerNextMessage(QMessageBox::Yes);
        m_dock->findChild<QPushButton*>("closeButton")->click();
        QCOMPARE(m_dialogs->messages().size(), 1);
        m_dock->setCurrentRow(queue().rowCount() - 1);
        m_dock->findChild<QAction*>("actionRemove")->trigger();
        QVERIFY(!queue().hasIncomplete());
        m_dialogs->clear();
        m_dock->show();
        m_dock->findChild<QPushButton*>("closeButton")->click();
        QVERIFY(m_dialogs->messages().isEmpty());
        QVERIFY(!m_dock->isVisible());
    }
};

ORVANTA_TEST_MAIN(TestEncodeTaskDock)

#include "tst_encodetaskdock.moc"
