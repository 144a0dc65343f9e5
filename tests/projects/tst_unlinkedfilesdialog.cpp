/*
 * Drives the missing-files dialog with real files in a temporary folder, while scripted answers
 * stand in for the file and folder questions. Each test writes a small project naming three clips
 * that do not exist, has MltXmlChecker check it and hands the checker's own item model to the
 * dialog. Clicks and searches then write replacements into that model, and the tests read them
 * back from the cells or, after a second check, from the copy the checker writes. The scripted
 * service is registered once for the whole run, and its answers, its counters, the folder and the
 * open path are renewed before each test function and data row.
 */
#include "dialogservice.h"
#include "mltxmlchecker.h"
#include "securitybookmark.h"
#include "testsupport.h"
#include "unlinkedfilesdialog.h"

#include <tamselsettings.h>
#include <util.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Answers the dialog's file questions from the test's script.
class ScriptedDialogs : public DialogService
{
public:
    // Answers as if the user pressed Escape, so a message box cannot block the run.
    QMessageBox::StandardButton message(const MessageBoxRequest& request) override
    {
        ++messages;
        return request.escapeButton;
    }
    QString getOpenFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return QString();
    }
    // Keeps the arguments for later comparison and returns the scripted list. An empty list stands
    // for a cancelled file dialog.
    QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) override
    {
        ++openCalls;
        lastParent = parent;
        lastCaption = caption;
        lastFolder = folder;
        lastFilter = filter;
        return openFiles;
    }
    QString getSaveFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return QString();
    }
    // Shares the last... fields with the file question, so a test must check them before the other
    // kind of question is asked. An empty folder stands for a cancelled question.
    QString getExistingDirectory(QWidget* parent, const QString& caption,
                                 const QString& folder) override
    {
        ++folderCalls;
        lastParent = parent;
        lastCaption = caption;
        lastFolder = folder;
        return searchFolder;
    }
    // Reports a cancelled input through ok, which may be null.
    QString getText(QWidget*, const QString&, const QString&, const QString&, bool* ok) override
    {
        if (ok)
            *ok = false;
        return QString();
    }

    // The list is not used up by a call: two double-clicks in a row get the same files until the
    // test assigns others. searchKeepsChoices relies on this.
    QStringList openFiles;
    QString searchFolder;
    // The counters show that a question was really asked. Without them, a click that missed its
    // row would look like a cancelled choice.
    int openCalls = 0;
    int folderCalls = 0;
    int messages = 0;
    QWidget* lastParent = nullptr;
    QString lastCaption;
    QString lastFolder;
    QString lastFilter;
};

// Renders the icon by the same steps and at the same size as statusIcon does for the cell, so that
// equal icons give equal pixels.
QImage iconImage(const QString& name)
{
    return QIcon(QStringLiteral(":/icons/oxygen/32x32/status/") + name + QStringLiteral(".png"))
        .pixmap(32, 32)
        .toImage();
}

// The name of the status image the missing cell shows.
QString statusIcon(const QModelIndex& index)
{
    // An icon does not tell which resource it was made from, so the cell's picture is compared
    // pixel by pixel with the three known images.
    const QImage shown =
        index.data(Qt::DecorationRole).value<QIcon>().pixmap(32, 32).toImage();
    for (const char* name : {"task-reject", "task-complete", "task-attempt"}) {
        // Two null images compare equal. Without the null test, a cell with no icon would pass for
        // "task-reject" if that resource failed to load.
        if (!shown.isNull() && shown == iconImage(QString::fromLatin1(name)))
            return QString::fromLatin1(name);
    }
    return QStringLiteral("none");
}

// The resource of the copy's element with the id.
QString copiedResource(const QString& fileName, const QString& id)
{
    // Walks the start elements in document order and returns the first resource property that
    // follows the element with the id. The result is empty if the file cannot be opened or nothing
    // matches.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QXmlStreamReader reader(&file);
    bool inside = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == QLatin1String("property")) {
            // The attribute has to be read first, because readElementText moves the reader on to
            // the end of the property.
            const bool isResource =
                reader.attributes().value(QLatin1String("name")) == QLatin1String("resource");
            const QString text = reader.readElementText();
            if (inside && isResource)
                return text;
        } else {
            // Any element other than a property changes the state, so the next producer ends the
            // search inside the previous one. For "b", the resource of "a" is passed over because
            // inside is still false there.
            inside = reader.attributes().value(QLatin1String("id")) == id;
        }
    }
    return QString();
}

} // namespace

class TestUnlinkedFilesDialog : public QObject
{
    Q_OBJECT

private:
    // A project whose clips "a.mov", "b.mov" and "c.mov" lie in the folder
    // "gone" that no longer exists; "a.mov" has the recorded hash, the
    // others none.
    QString writeProject(const QString& recordedHash)
    {
        // The three producers become model rows 0, 1 and 2 in this order, and the tests address
        // them by these numbers. The resource paths are relative, and no test creates the folder
        // "gone".
        QString body;
        for (const char* id : {"a", "b", "c"}) {
            body += QStringLiteral("<producer id=\"%1\"><property name=\"resource\">gone/%1.mov"
                                   "</property>")
                        .arg(QLatin1String(id));
            // An empty hash leaves the property out altogether, which gives a project where no
            // clip can be recognised by its content.
            if (QLatin1String(id) == QLatin1String("a") && !recordedHash.isEmpty())
                body += QStringLiteral("<property name=\"orvanta:hash\">%1</property>")
                            .arg(recordedHash);
            body += QStringLiteral("<property name=\"audio_index\">1</property>"
                                   "<property name=\"mlt_service\">avformat</property></producer>");
        }
        const QString path = m_dir->filePath(QStringLiteral("project.ovp"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        file.write(("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<mlt LC_NUMERIC=\"C\">"
                    + body + "</mlt>\n")
                       .toUtf8());
        return path;
    }

    // Creates missing parents too, so "search/two/deep" also makes "search/two". A folder that is
    // already there is no error.
    QString folder(const QString& name)
    {
        QDir(m_dir->path()).mkpath(name);
        return m_dir->filePath(name);
    }

    void doubleClick(QTableView* view, const QModelIndex& index)
    {
        // A view takes a double-click only on the item the first click
        // pressed.
        const QPoint point = view->visualRect(index).center();
        // The point is in viewport coordinates, so the events go to the viewport and not to the
        // view itself. The tests show the dialog and wait for it before they click, so that the
        // row has its place on the screen.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    }

    // Resetting the pointer deletes the previous folder with its files, so no test sees what
    // another one left behind.
    QScopedPointer<QTemporaryDir> m_dir;
    // The service is registered by the address of this member. It has to stay the same object for
    // the whole run and is reset by assignment, never replaced.
    ScriptedDialogs m_dialogs;

private slots:
    void initTestCase()
    {
        DialogService::setInstance(&m_dialogs);
    }

    // Takes the pointer back while m_dialogs still exists.
    void cleanupTestCase()
    {
        DialogService::setInstance(nullptr);
    }

    // Runs before each test function and each data row. The folder has to be made first, since
    // folder() builds its paths from it.
    void init()
    {
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        // Clears answers, counters and recorded arguments in place, so the registered address
        // stays valid.
        m_dialogs = ScriptedDialogs();
        // The open path is a setting shared by the whole process. Both questions are expected to
        // start from it, and chooseReplacement checks that a choice leaves it alone.
        TamselSettings::singleton().setOpenPath(folder(QStringLiteral("media")));
    }

    void form()
    {
        // The checker owns the model that the dialog shows. Declared first, it is destroyed last,
        // so the view does not outlive its model; the other tests keep this order too.
        MltXmlChecker checker;
        QVERIFY(checker.check(writeProject(QString())));
        UnlinkedFilesDialog dialog;
        dialog.setModel(checker.unlinkedFilesModel());
        QCOMPARE(dialog.objectName(), QStringLiteral("UnlinkedFilesDialog"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Missing Files"));
        QCOMPARE(dialog.size(), QSize(600, 300));
        QVERIFY(dialog.isModal());
        QVERIFY(dialog.isSizeGripEnabled());
        QLabel* label = dialog.findChild<QLabel*>(QStringLiteral("label"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("There are missing files in your project. "
                                               "Double-click each row to locate a file."));
        QTableView* view = dialog.findChild<QTableView*>(QStringLiteral("tableView"));
        QVERIFY(view);
        // The addresses are compared: the view must show the checker's model and not a copy, or
        // the checker would not learn of the replacements.
        QCOMPARE(view->model(), &checker.unlinkedFilesModel());
        QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(view->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(view->textElideMode(), Qt::ElideLeft);
        // The dialog is not shown in this test, so isVisible would be false for any child.
        // isVisibleTo tells whether the header would appear along with the dialog.
        QVERIFY(!view->verticalHeader()->isVisibleTo(&dialog));
        QVERIFY(view->horizontalHeader()->stretchLastSection());
        QCOMPARE(checker.unlinkedFilesModel().headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Missing"));
        QCOMPARE(checker.unlinkedFilesModel().headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("Replacement"));
        QCOMPARE(checker.unlinkedFilesModel().rowCount(), 3);
        QCOMPARE(statusIcon(checker.unlinkedFilesModel().index(0, 0)),
                 QStringLiteral("task-reject"));
        QDialogButtonBox* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QVERIFY(buttons);
        QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    }

    // A double-click asks for a file; its hash decides the status image.
    void chooseReplacement_data()
    {
        QTest::addColumn<QString>("recorded");   // "original" or "none"
        QTest::addColumn<QStringList>("chosen"); // files below the test folder
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("icon");

        // The copy has the bytes of the original, so its hash equals the recorded one and the row
        // counts as complete.
        QTest::newRow("same bytes from another folder")
            << "original" << QStringList{"copies/a.mov"} << 0 << "task-complete";
        QTest::newRow("another file") << "original" << QStringList{"copies/other.mov"} << 0
                                      << "task-attempt";
        // The bytes are the same as in the first row, but with nothing recorded to compare them
        // with the replacement stays a mere attempt.
        QTest::newRow("no recorded hash") << "none" << QStringList{"copies/a.mov"} << 0
                                          << "task-attempt";
        // No file "nothing.mov" is created. The path is still entered as the replacement, but it
        // gets no bookmark.
        QTest::newRow("unreadable replacement")
            << "original" << QStringList{"copies/nothing.mov"} << 0 << "task-attempt";
        QTest::newRow("replacement column")
            << "original" << QStringList{"copies/a.mov"} << 1 << "task-complete";
        // The second file would match the recorded hash, so "task-complete" here would mean that
        // the wrong entry was taken.
        QTest::newRow("several chosen: the first counts")
            << "original" << QStringList{"copies/other.mov", "copies/a.mov"} << 0
            << "task-attempt";
        // The file has 2000001 bytes. The first million ends at offset 999999 and the last million
        // begins at 1000001, so the changed byte at 1000000 is the one byte that is not hashed,
        // and the files count as the same.
        QTest::newRow("large file differing only in its middle")
            << "large" << QStringList{"copies/middle.mov"} << 0 << "task-complete";
        // One byte shorter, the file is hashed whole. Offset 1000000 now counts, and the same
        // change gives another hash.
        QTest::newRow("file hashed whole differing in its middle")
            << "whole" << QStringList{"copies/wholemiddle.mov"} << 0 << "task-attempt";
    }

    void chooseReplacement()
    {
        // The word in recorded picks the file whose hash goes into the project: "original",
        // "large" or "whole". With "none" the hash stays empty.
        QFETCH(QString, recorded);
        QFETCH(QStringList, chosen);
        QFETCH(int, column);
        QFETCH(QString, icon);

        const QString originals = folder(QStringLiteral("originals"));
        const QString copies = folder(QStringLiteral("copies"));
        const QString original =
            OrvantaTest::Media::patternFile(originals, QStringLiteral("a.mov"), 5000, 1);
        QVERIFY(QFile::copy(original, copies + QStringLiteral("/a.mov")));
        QVERIFY(!OrvantaTest::Media::patternFile(copies, QStringLiteral("other.mov"), 5000, 2)
                     .isEmpty());
        // Two pairs of files that differ in one byte in the middle: past two
        // million bytes only the first and last million count.
        const QString large =
            OrvantaTest::Media::patternFile(originals, QStringLiteral("large.mov"), 2000001, 3);
        const QString whole =
            OrvantaTest::Media::patternFile(originals, QStringLiteral("whole.mov"), 2000000, 3);
        for (const QPair<QString, QString>& pair :
             {qMakePair(large, QStringLiteral("middle.mov")),
              qMakePair(whole, QStringLiteral("wholemiddle.mov"))}) {
            const QString copy = copies + QLatin1Char('/') + pair.second;
            QVERIFY(QFile::copy(pair.first, copy));
            QFile file(copy);
            // ReadWrite keeps the content, where WriteOnly alone would truncate the file. The byte
            // reaches the disk when the file object closes at the end of each pass, before any
            // hash is taken.
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek(1000000));
            QVERIFY(file.putChar('\x7f'));
        }

        QString hash;
        if (recorded == QLatin1String("original"))
            hash = Util::getFileHash(original);
        else if (recorded == QLatin1String("large"))
            hash = Util::getFileHash(large);
        else if (recorded == QLatin1String("whole"))
            hash = Util::getFileHash(whole);
        MltXmlChecker checker;
        QVERIFY(checker.check(writeProject(hash)));
        QStandardItemModel& model = checker.unlinkedFilesModel();
        QCOMPARE(model.rowCount(), 3);

        UnlinkedFilesDialog dialog;
        dialog.setModel(model);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTableView* view = dialog.findChild<QTableView*>(QStringLiteral("tableView"));
        // The list is empty at this point because init has reset the script, so the first chosen
        // file is also the first answer.
        for (const QString& file : chosen)
            m_dialogs.openFiles.append(m_dir->filePath(file));
        doubleClick(view, model.index(0, column));

        QCOMPARE(m_dialogs.openCalls, 1);
        QCOMPARE(m_dialogs.lastParent, &dialog);
        QCOMPARE(m_dialogs.lastCaption, QStringLiteral("Open File"));
        QCOMPARE(m_dialogs.lastFolder, m_dir->filePath(QStringLiteral("media")) + "/*");
        QCOMPARE(m_dialogs.lastFilter, QString());

        const QString replacement = m_dir->filePath(chosen.first());
        QCOMPARE(statusIcon(model.index(0, 0)), icon);
        QCOMPARE(model.index(0, 1).data().toString(), replacement);
        QCOMPARE(model.index(0, 1).data(Qt::ToolTipRole).toString(), replacement);
        // The replacement's hash is kept in its own cell. Calling the same function for the
        // expected value also covers the file that does not exist.
        QCOMPARE(model.index(0, 1).data(MltXmlChecker::HashRole).toString(),
                 Util::getFileHash(replacement));
        // The missing file's own cells and the other rows are left alone.
        QCOMPARE(model.index(0, 0).data(MltXmlChecker::HashRole).toString(), hash);
        QCOMPARE(model.index(1, 1).data().toString(), QString());
        QCOMPARE(statusIcon(model.index(1, 0)), QStringLiteral("task-reject"));
        // Access to the chosen file is remembered.
        QCOMPARE(SecurityBookmark::hasAccessPermission(replacement), QFile::exists(replacement));
        // The setting is not changed by the choice.
        QCOMPARE(TamselSettings::singleton().openPath(), m_dir->filePath(QStringLiteral("media")));
    }

    void cancelledFileDialogChangesNothing()
    {
        MltXmlChecker checker;
        // The script's file list is still empty here, so the double-click below gets the answer of
        // a cancelled dialog.
        QVERIFY(checker.check(writeProject(QStringLiteral("abc"))));
        UnlinkedFilesDialog dialog;
        dialog.setModel(checker.unlinkedFilesModel());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        doubleClick(dialog.findChild<QTableView*>(QStringLiteral("tableView")),
                    checker.unlinkedFilesModel().index(2, 0));
        // Proves that the click reached the row and the question was asked; otherwise the
        // unchanged cells would prove nothing.
        QCOMPARE(m_dialogs.openCalls, 1);
        QCOMPARE(statusIcon(checker.unlinkedFilesModel().index(2, 0)),
                 QStringLiteral("task-reject"));
        QCOMPARE(checker.unlinkedFilesModel().index(2, 1).data().toString(), QString());
    }

    // A row can be given another file; the last choice counts, also in the
    // copy the checker writes afterwards.
    void lastChoiceCounts()
    {
        const QString copies = folder(QStringLiteral("copies"));
        const QString same = OrvantaTest::Media::patternFile(copies, QStringLiteral("a.mov"), 100, 5);
        const QString other =
            OrvantaTest::Media::patternFile(copies, QStringLiteral("b.mov"), 100, 6);
        MltXmlChecker checker;
        const QString project = writeProject(Util::getFileHash(same));
        QVERIFY(checker.check(project));
        QStandardItemModel& model = checker.unlinkedFilesModel();
        UnlinkedFilesDialog dialog;
        dialog.setModel(model);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTableView* view = dialog.findChild<QTableView*>(QStringLiteral("tableView"));

        // The list is assigned, not appended to, because only its first file counts. An appended
        // second choice would be ignored.
        m_dialogs.openFiles = QStringList{same};
        doubleClick(view, model.index(0, 0));
        QCOMPARE(statusIcon(model.index(0, 0)), QStringLiteral("task-complete"));
        m_dialogs.openFiles = QStringList{other};
        // The second choice is made on the replacement column, and it must also take back the
        // "task-complete" of the first one.
        doubleClick(view, model.index(0, 1));
        QCOMPARE(statusIcon(model.index(0, 0)), QStringLiteral("task-attempt"));
        QCOMPARE(model.index(0, 1).data().toString(), other);

        // The same checker checks the same project again. Its model still holds the choice, which
        // now goes into the copy, while "b" without a replacement keeps its old path.
        QVERIFY(checker.check(project));
        QVERIFY(checker.isCorrected());
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(copiedResource(checker.tempFileName(), QStringLiteral("a")), other);
        QCOMPARE(copiedResource(checker.tempFileName(), QStringLiteral("b")),
                 QStringLiteral("gone/b.mov"));
    }

    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        // The casts are needed because a test data column accepts only its exact type, and the
        // enum values are not int.
        QTest::newRow("OK") << "ok" << int(QDialog::Accepted);
        QTest::newRow("Cancel") << "cancel" << int(QDialog::Rejected);
        QTest::newRow("Escape") << "escape" << int(QDialog::Rejected);
    }

    void closing()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        MltXmlChecker checker;
        QVERIFY(checker.check(writeProject(QString())));
        UnlinkedFilesDialog dialog;
        dialog.setModel(checker.unlinkedFilesModel());
        // exec blocks until the dialog closes, so the action is queued beforehand and runs in the
        // dialog's own event loop.
        QTimer::singleShot(0, &dialog, [&] {
            QDialogButtonBox* buttons =
                dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            if (how == QLatin1String("ok"))
                buttons->button(QDialogButtonBox::Ok)->click();
            else if (how == QLatin1String("cancel"))
                buttons->button(QDialogButtonBox::Cancel)->click();
            else
                QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        QCOMPARE(dialog.exec(), result);
    }

    // Searching a folder fills the rows from files of the same names: a file
    // with the recorded hash is the very same file; others stand in only
    // where nothing was chosen.
    void searchFolder()
    {
        // The tree holds two files named "a.mov", one "b.mov" and no "c.mov", so the three rows
        // show a match by hash, a match by name alone and no match.
        const QString search = folder(QStringLiteral("search"));
        folder(QStringLiteral("search/one"));
        folder(QStringLiteral("search/two/deep"));
        const QString originals = folder(QStringLiteral("originals"));
        const QString original =
            OrvantaTest::Media::patternFile(originals, QStringLiteral("a.mov"), 3000, 7);
        // Another "a.mov" comes first in path order; the same bytes lie deeper.
        OrvantaTest::Media::patternFile(search + "/one", QStringLiteral("a.mov"), 3000, 8);
        QVERIFY(QFile::copy(original, search + QStringLiteral("/two/deep/a.mov")));
        OrvantaTest::Media::patternFile(search + "/one", QStringLiteral("b.mov"), 10, 9);
        // Has the size and pattern of "b.mov" but the name of no missing clip, so it must not turn
        // up in any row.
        OrvantaTest::Media::patternFile(search, QStringLiteral("unrelated.mov"), 10, 9);
        // A link back up the tree must not make the walk endless.
        QVERIFY(QFile::link(search, search + QStringLiteral("/two/loop")));

        MltXmlChecker checker;
        const QString project = writeProject(Util::getFileHash(original));
        QVERIFY(checker.check(project));
        QStandardItemModel& model = checker.unlinkedFilesModel();
        UnlinkedFilesDialog dialog;
        dialog.setModel(model);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        m_dialogs.searchFolder = search;
        QPushButton* button = dialog.findChild<QPushButton*>(QStringLiteral("searchFolderButton"));
        QVERIFY(button);
        button->click();
        QCOMPARE(m_dialogs.folderCalls, 1);
        QCOMPARE(m_dialogs.lastParent, &dialog);
        QCOMPARE(m_dialogs.lastFolder, m_dir->filePath(QStringLiteral("media")));

        // The hash outweighs the order of the walk: "one/a.mov" is met earlier, but only the
        // deeper file has the recorded bytes.
        QCOMPARE(model.index(0, 1).data().toString(), search + QStringLiteral("/two/deep/a.mov"));
        QCOMPARE(statusIcon(model.index(0, 0)), QStringLiteral("task-complete"));
        QCOMPARE(model.index(1, 1).data().toString(), search + QStringLiteral("/one/b.mov"));
        QCOMPARE(model.index(1, 1).data(MltXmlChecker::HashRole).toString(),
                 Util::getFileHash(search + QStringLiteral("/one/b.mov")));
        // No hash is recorded for "b", so a file found by its name can be no more than an attempt.
        QCOMPARE(statusIcon(model.index(1, 0)), QStringLiteral("task-attempt"));
        QCOMPARE(model.index(2, 1).data().toString(), QString());
        QCOMPARE(statusIcon(model.index(2, 0)), QStringLiteral("task-reject"));
        // Both kinds of match count as found: "a" by its hash and "b" by its name, out of three
        // rows.
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("searchResultLabel"))->text(),
                 QStringLiteral("Found 2 of 3 missing files."));

        // After OK the checker writes the found files into its copy; the
        // same file keeps its stream indexes.
        QVERIFY(checker.check(project));
        QVERIFY(checker.isCorrected());
        QCOMPARE(copiedResource(checker.tempFileName(), QStringLiteral("a")),
                 search + QStringLiteral("/two/deep/a.mov"));
        QCOMPARE(copiedResource(checker.tempFileName(), QStringLiteral("b")),
                 search + QStringLiteral("/one/b.mov"));
        // A row without a replacement keeps its missing path, even though the project as a whole
        // counts as corrected.
        QCOMPARE(copiedResource(checker.tempFileName(), QStringLiteral("c")),
                 QStringLiteral("gone/c.mov"));
    }

    // The user's own choice stays unless the search finds the very file.
    void searchKeepsChoices()
    {
        // The search folder offers a file for both rows: the very file for "a", and for "b" one
        // that merely has the right name.
        const QString search = folder(QStringLiteral("search"));
        const QString chosen = folder(QStringLiteral("chosen"));
        const QString originals = folder(QStringLiteral("originals"));
        const QString original =
            OrvantaTest::Media::patternFile(originals, QStringLiteral("a.mov"), 3000, 7);
        OrvantaTest::Media::patternFile(search, QStringLiteral("b.mov"), 10, 1);
        OrvantaTest::Media::patternFile(chosen, QStringLiteral("x.mov"), 10, 2);
        QVERIFY(QFile::copy(original, search + QStringLiteral("/a.mov")));

        MltXmlChecker checker;
        QVERIFY(checker.check(writeProject(Util::getFileHash(original))));
        QStandardItemModel& model = checker.unlinkedFilesModel();
        UnlinkedFilesDialog dialog;
        dialog.setModel(model);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTableView* view = dialog.findChild<QTableView*>(QStringLiteral("tableView"));
        m_dialogs.openFiles = QStringList{chosen + QStringLiteral("/x.mov")};
        // Both rows get "x.mov", since the script gives the same answer twice. Row 0 has a
        // recorded hash that differs, and row 1 has none, so both are attempts.
        doubleClick(view, model.index(0, 0));
        doubleClick(view, model.index(1, 0));
        QCOMPARE(statusIcon(model.index(0, 0)), QStringLiteral("task-attempt"));

        // Calls the search directly, without the folder question. The result is 1 because only row
        // 0 changes; the "b.mov" in the folder does not displace the user's choice.
        QCOMPARE(dialog.searchFolder(search), 1);
        QCOMPARE(model.index(0, 1).data().toString(), search + QStringLiteral("/a.mov"));
        QCOMPARE(statusIcon(model.index(0, 0)), QStringLiteral("task-complete"));
        QCOMPARE(model.index(1, 1).data().toString(), chosen + QStringLiteral("/x.mov"));
        QCOMPARE(statusIcon(model.index(1, 0)), QStringLiteral("task-attempt"));

        // Nothing more to find; a cancelled folder question does nothing.
        QCOMPARE(dialog.searchFolder(search), 0);
        m_dialogs.searchFolder.clear();
        dialog.findChild<QPushButton*>(QStringLiteral("searchFolderButton"))->click();
        // The two direct searches asked no question, so the cancelled one is the first to be
        // counted.
        QCOMPARE(m_dialogs.folderCalls, 1);
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("searchResultLabel"))->text(), QString());
    }
};

// The dialog needs a widget application, unlike tests of the core alone. The moc output is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
ORVANTA_TEST_MAIN(TestUnlinkedFilesDialog)
#include "tst_unlinkedfilesdialog.moc"
