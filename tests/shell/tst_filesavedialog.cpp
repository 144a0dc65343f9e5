/*
 * Tests the QML save dialog on two levels. Most tests put a fake platform helper inside it, open
 * the item, and compare what the helper was asked with what the test set; they then emit the
 * helper's own signals to play the person's answer. The two tests of the platform theme run in
 * child processes, because Qt chooses its theme once, when the application object is built. For
 * those the parent prepares the environment, starts a registered child by name and reads its exit
 * code and error output.
 */
#include "filesavedialog.h"
#include "logcapture.h"
#include "testsupport.h"

#include <QDir>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest/QtTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformdialoghelper.h>
#include <qpa/qplatformtheme.h>

#include <cstdio>

namespace {

// Stands in for the platform's file dialog: records what the item asks of
// it and answers with the selection a test sets.
class FakeFileDialog : public QPlatformFileDialogHelper
{
public:
    // A copy of what one show() call was given, so that later openings cannot change what a test
    // compares.
    struct Showing
    {
        Qt::WindowFlags flags;
        Qt::WindowModality modality = Qt::NonModal;
        QWindow* parent = nullptr;
        QFileDialogOptions::FileMode fileMode = QFileDialogOptions::ExistingFile;
        QFileDialogOptions::AcceptMode acceptMode = QFileDialogOptions::AcceptOpen;
        QString title;
        QStringList nameFilters;
        QList<QUrl> initialFiles;
        // True when setFilter() ran with options in place after the previous showing and before
        // this one.
        bool filterApplied = false;
    };

    // One entry for each show(), oldest first; its size is also the count of openings.
    QList<Showing> showings;
    int hides = 0;
    // Set by a test before it emits accept(), because the item asks for the selection while it
    // handles that signal.
    QList<QUrl> selection;

    // Returns at once, so no test can block in a modal loop.
    void exec() override {}
    bool show(Qt::WindowFlags flags, Qt::WindowModality modality, QWindow* parent) override
    {
        Showing showing;
        showing.flags = flags;
        showing.modality = modality;
        showing.parent = parent;
        // The options are shared with the item, which changes them on the
        // next opening: keep what they say now.
        if (options()) {
            showing.fileMode = options()->fileMode();
            showing.acceptMode = options()->acceptMode();
            showing.title = options()->windowTitle();
            showing.nameFilters = options()->nameFilters();
            showing.initialFiles = options()->initiallySelectedFiles();
        }
        // The flag is used up by each showing. A second opening that did not apply the filter
        // again would be recorded with false, not with the true of the first.
        showing.filterApplied = m_filterApplied;
        m_filterApplied = false;
        showings.append(showing);
        // Tells the caller that the dialog could be shown.
        return true;
    }
    void hide() override { ++hides; }
    // This and the empty methods around it fill in the pure virtual functions of the helper; the
    // tests read nothing from them.
    bool defaultNameFilterDisables() const override { return false; }
    void setDirectory(const QUrl&) override {}
    QUrl directory() const override { return QUrl(); }
    void selectFile(const QUrl&) override {}
    QList<QUrl> selectedFiles() const override { return selection; }
    // Applying the filter settings only makes sense once the options are in.
    void setFilter() override { m_filterApplied = !options().isNull(); }
    void selectNameFilter(const QString&) override {}
    QString selectedNameFilter() const override { return QString(); }

private:
    bool m_filterApplied = false;
};

// The item around a platform dialog of the test's choosing.
class WrappingFileSaveDialog : public FileSaveDialog
{
public:
    // The item takes ownership of the helper and deletes it, so a test creates the helper with new
    // and does not delete it. The parent item is optional; without one the dialog belongs to no
    // window.
    explicit WrappingFileSaveDialog(QPlatformFileDialogHelper* dialog, QQuickItem* parent = nullptr)
        : FileSaveDialog(dialog, parent)
    {
    }
};

// Sets and clears environment variables for the children started while it
// lives, and puts them back afterwards.
class EnvironmentOverride
{
public:
    // Runs also when a failed check returns early from a test, so the next test starts from the
    // old environment.
    ~EnvironmentOverride()
    {
        // A null value stands for a variable that was not set and is removed again. One that was
        // set to an empty string has a value that is empty but not null, and is put back as such.
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            if (it.value().isNull())
                qunsetenv(it.key().constData());
            else
                qputenv(it.key().constData(), it.value());
        }
    }
    void set(const QByteArray& name, const QByteArray& value)
    {
        // Saved before the change; the other way round the new value would be taken for the old
        // one.
        save(name);
        qputenv(name.constData(), value);
    }
    void unset(const QByteArray& name)
    {
        save(name);
        qunsetenv(name.constData());
    }

private:
    void save(const QByteArray& name)
    {
        // Only the first save of a name counts. QT_QPA_PLATFORMTHEME, for example, is first unset
        // by clearDesktop() and then set to gtk3; the second save finds the name and leaves the
        // value from before both changes.
        if (!m_saved.contains(name))
            m_saved.insert(name, qEnvironmentVariableIsSet(name.constData())
                                     ? qgetenv(name.constData())
                                     : QByteArray());
    }
    QMap<QByteArray, QByteArray> m_saved;
};

// What decides whether Qt loads a platform theme with a file dialog.
void clearDesktop(EnvironmentOverride& environment)
{
    // This process has picked its theme already and does not change; a child started afterwards
    // inherits the cleared environment and picks its theme from that.
    for (const char* name : {"QT_QPA_PLATFORMTHEME", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                             "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "FLATPAK_ID",
                             "SNAP"})
        environment.unset(name);
}

QString downloads()
{
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

// The text goes to standard error, which the parent prints as the reason of the failed test, and
// the returned 2 becomes a failure there because only 0 passes.
int fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    return 2;
}

// Without a platform dialog every method is a no-op.
int childWithoutTheme(int, char**)
{
    // The search for "Initial file:" at the end must see only lines written by this dialog.
    LogCapture::instance()->clear();
    FileSaveDialog dialog;
    if (dialog.valid())
        return fail("valid without a platform theme");
    dialog.setFilename(QStringLiteral("clip.mp4"));
    QSignalSpy accepted(&dialog, &FileSaveDialog::accepted);
    QSignalSpy rejected(&dialog, &FileSaveDialog::rejected);
    QSignalSpy fileUrl(&dialog, &FileSaveDialog::fileUrlChanged);
    dialog.open();
    // Called by name through the meta-object system, which takes no account of C++ access, so the
    // slots need not be public.
    QMetaObject::invokeMethod(&dialog, "accept");
    QMetaObject::invokeMethod(&dialog, "reject");
    dialog.close();
    // Gives queued calls and signals a chance to arrive before the spies are judged; without it a
    // late signal would go unnoticed.
    QCoreApplication::processEvents();
    if (!accepted.isEmpty() || !rejected.isEmpty() || !fileUrl.isEmpty())
        return fail("signals without a platform dialog");
    if (!dialog.fileUrl().isEmpty())
        return fail("a file without a platform dialog");
    // open() logs this text when it proposes a file, so its absence shows that the method turned
    // back early.
    if (LogCapture::instance()->contains(QStringLiteral("Initial file:")))
        return fail("open() went on without a platform dialog");
    return 0;
}

// The GTK theme offers its file dialog, and the dialog it shows proposes
// the file: pressing Save there (the dialog's accept signal, as the GTK
// button sends it) answers with it.
int childWithGtkTheme(int, char**)
{
    // Uses the constructor without a helper, so here the item has to get its dialog from the theme
    // by itself.
    if (!FileSaveDialog().valid())
        return fail("not valid with the GTK theme");
    // A second helper is made by hand because the test needs its pointer to read the selection and
    // emit accept(). The cast fits since a file dialog was asked for, and a null pointer passes
    // through it unchanged to the check below.
    auto gtk = static_cast<QPlatformFileDialogHelper*>(
        QGuiApplicationPrivate::platformTheme()->createPlatformDialogHelper(
            QPlatformTheme::FileDialog));
    if (!gtk)
        return fail("the GTK theme has no file dialog");
    // From here the item owns the GTK helper; the pointer is good only while this dialog lives.
    WrappingFileSaveDialog dialog(gtk);
    // GTK proposes a name in a folder that does not exist in the home
    // folder instead; a user's download folder is there.
    QDir().mkpath(downloads());
    dialog.setFilename(QStringLiteral("clip.mp4"));
    dialog.setTitle(QStringLiteral("Export"));
    dialog.open();
    // A bare name is expected in the download folder, as in the tests with the fake.
    const QList<QUrl> proposed {QUrl::fromLocalFile(QDir(downloads()).filePath("clip.mp4"))};
    // GTK fills in the folder and the name as its main loop runs.
    const bool filledIn = QTest::qWaitFor([&] { return gtk->selectedFiles() == proposed; }, 10000);
    if (!filledIn)
        return fail("the GTK dialog does not propose the file");
    // Created after the wait, so that it counts only what the accept signal below brings about.
    QSignalSpy accepted(&dialog, &FileSaveDialog::accepted);
    emit gtk->accept();
    // Exactly one acceptance and exactly the proposed file: a second signal or a changed path
    // fails as well.
    if (accepted.count() != 1 || dialog.fileUrl() != proposed.first())
        return fail("Save in the GTK dialog gave no file");
    return 0;
}

// The initialiser registers both children before main() runs, so a child process can find its
// function by name. The names have to match those given to runChild() below. Because of the &&, a
// failed first registration would skip the second.
const bool s_children =
    OrvantaTest::registerChild("filesavedialog-no-theme", childWithoutTheme)
    && OrvantaTest::registerChild("filesavedialog-gtk3", childWithGtkTheme);

} // namespace

// The QML save dialog around the platform's file dialog.
class TestFileSaveDialog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so a log line found in a
    // test was written during that row.
    void init() { LogCapture::instance()->clear(); }

    // Each setter tells of a change once, and of no change not at all.
    void changeSignalOnce_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("other");
        // The two values of a row must differ, or the second change would rightly send no signal
        // and the count of 2 would not be reached.
        QTest::newRow("title") << QByteArray("title") << QVariant("Export Frame")
                               << QVariant("Export");
        QTest::newRow("filename") << QByteArray("filename") << QVariant("clip.mp4")
                                  << QVariant("clip.mov");
        QTest::newRow("nameFilters")
            << QByteArray("nameFilters") << QVariant(QStringList {"Video (*.mp4)", "All (*)"})
            << QVariant(QStringList {"Video (*.mp4)"});
    }

    void changeSignalOnce()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QFETCH(QVariant, other);
        FileSaveDialog dialog;
        // An unknown name gives index -1 and an invalid property without a notify signal, so the
        // next check also catches a misspelt row.
        const QMetaProperty meta =
            dialog.metaObject()->property(dialog.metaObject()->indexOfProperty(property));
        QVERIFY(meta.hasNotifySignal());
        // The spy takes the signal from the property itself, which lets one body serve all three
        // properties.
        QSignalSpy spy(&dialog, meta.notifySignal());
        QVERIFY(dialog.setProperty(property, value));
        // The same value written twice: the count must stay at 1 after the second write.
        QVERIFY(dialog.setProperty(property, value));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(dialog.property(property), value);
        QVERIFY(dialog.setProperty(property, other));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(dialog.property(property), other);
    }

    void proposesTheFileInTheDownloadFolder_data()
    {
        QTest::addColumn<QString>("filename");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("plain name") << "clip.mp4" << QDir(downloads()).filePath("clip.mp4");
        // The subfolder is kept under the download folder; the name is not cut down to its last
        // part.
        QTest::newRow("relative path")
            << "renders/clip.mp4" << QDir(downloads()).filePath("renders/clip.mp4");
        // An absolute path is proposed unchanged, outside the download folder. The space in it
        // also takes the name through the conversion to a URL.
        const QString absolute = QDir(OrvantaTest::homePath()).filePath("out/a b.mov");
        QTest::newRow("absolute name") << absolute << absolute;
    }

    void proposesTheFileInTheDownloadFolder()
    {
        QFETCH(QString, filename);
        QFETCH(QString, proposed);
        // An undetermined location would be an empty string, and the expected paths would then be
        // relative ones that prove nothing.
        QVERIFY(QDir::isAbsolutePath(downloads()));
        auto fake = new FakeFileDialog;
        WrappingFileSaveDialog dialog(fake);
        QVERIFY(dialog.valid());
        dialog.setFilename(filename);
        dialog.setTitle(QStringLiteral("Export Frame"));
        dialog.setNameFilters({QStringLiteral("Video (*.mp4 *.mov)")});
        dialog.open();
        QCOMPARE(fake->showings.size(), 1);
        // A reference into the list, valid only as long as no further show() appends to it.
        const FakeFileDialog::Showing& shown = fake->showings.first();
        const QUrl url = QUrl::fromLocalFile(proposed);
        QCOMPARE(shown.initialFiles, QList<QUrl>() << url);
        // AnyFile lets the person name a file that does not exist yet, which saving needs.
        QCOMPARE(shown.fileMode, QFileDialogOptions::AnyFile);
        QCOMPARE(shown.acceptMode, QFileDialogOptions::AcceptSave);
        QCOMPARE(shown.title, QString("Export Frame"));
        QCOMPARE(shown.nameFilters, QStringList {"Video (*.mp4 *.mov)"});
        // Holds only if the item first handed over its options, then applied the filter, and only
        // then showed the dialog.
        QVERIFY(shown.filterApplied);
        QVERIFY(LogCapture::instance()->contains(Logger::Debug, "Initial file:"));
        // The log holds the URL form of the path, so it is compared with the text of the URL and
        // not with the plain file name.
        QVERIFY(LogCapture::instance()->contains(Logger::Debug, url.toString()));
    }

    // The settings of each opening are those of the moment.
    void reopeningTakesTheNewSettings()
    {
        auto fake = new FakeFileDialog;
        WrappingFileSaveDialog dialog(fake);
        dialog.setFilename(QStringLiteral("a.mp4"));
        dialog.setTitle(QStringLiteral("First"));
        dialog.open();
        dialog.close();
        dialog.setFilename(QStringLiteral("b.mp4"));
        // Cleared rather than replaced: a dialog that skipped empty titles would still show
        // "First" at the second opening.
        dialog.setTitle(QString());
        dialog.setNameFilters({QStringLiteral("Audio (*.wav)")});
        dialog.open();
        QCOMPARE(fake->showings.size(), 2);
        // Index 1 is the second opening. The fake copied the options at each show(), so this entry
        // holds what was set between the two.
        QCOMPARE(fake->showings.at(1).initialFiles,
                 QList<QUrl>() << QUrl::fromLocalFile(QDir(downloads()).filePath("b.mp4")));
        QCOMPARE(fake->showings.at(1).title, QString());
        QCOMPARE(fake->showings.at(1).nameFilters, QStringList {"Audio (*.wav)"});
    }

    void showsWindowModalWithTitleHintOnlyWithATitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("inWindow");
        QTest::addColumn<int>("flags");
        // Flags travel through the table as plain int, matching the column type. The title hint is
        // a bit added to the dialog type: 0x3 becomes 0x1003.
        const int dialog = int(Qt::Dialog);
        const int titled = int(Qt::Dialog | Qt::WindowTitleHint);
        QTest::newRow("untitled, alone") << QString() << false << dialog;
        QTest::newRow("untitled, in a window") << QString() << true << dialog;
        QTest::newRow("titled, alone") << "Export Frame" << false << titled;
        QTest::newRow("titled, in a window") << "Export Frame" << true << titled;
    }

    void showsWindowModalWithTitleHintOnlyWithATitle()
    {
        QFETCH(QString, title);
        QFETCH(bool, inWindow);
        QFETCH(int, flags);
        QQuickWindow window;
        auto fake = new FakeFileDialog;
        // The content item links the dialog to its window. The window is declared first and so
        // destroyed last, after the dialog whose parent item it holds.
        WrappingFileSaveDialog dialog(fake, inWindow ? window.contentItem() : nullptr);
        dialog.setTitle(title);
        dialog.open();
        QCOMPARE(fake->showings.size(), 1);
        QCOMPARE(int(fake->showings.first().flags), flags);
        QCOMPARE(fake->showings.first().modality, Qt::WindowModal);
        // Without a parent item there is no window to be modal to, and null is passed; the
        // modality asked for stays the same.
        QCOMPARE(fake->showings.first().parent, inWindow ? &window : nullptr);
    }

    // The chosen file is there when accepted() arrives; a rejection keeps
    // the file of the last acceptance.
    void acceptTakesTheFileRejectKeepsIt()
    {
        auto fake = new FakeFileDialog;
        WrappingFileSaveDialog dialog(fake);
        QSignalSpy fileUrlChanged(&dialog, &FileSaveDialog::fileUrlChanged);
        QSignalSpy rejected(&dialog, &FileSaveDialog::rejected);
        QList<QUrl> seenOnAccept;
        // Reads the file inside the signal handler, so it shows what a listener sees at that
        // moment. If the item emitted accepted() before storing the file, the first entry would be
        // empty.
        connect(&dialog, &FileSaveDialog::accepted, this,
                [&] { seenOnAccept.append(dialog.fileUrl()); });
        QVERIFY(dialog.fileUrl().isEmpty());

        const QUrl chosen = QUrl::fromLocalFile(QDir(downloads()).filePath("chosen.mp4"));
        dialog.open();
        // Two files are offered to show that only the first one is taken.
        fake->selection = {chosen, QUrl::fromLocalFile("/tmp/second.mp4")};
        emit fake->accept();
        QCOMPARE(seenOnAccept, QList<QUrl>() << chosen);
        QCOMPARE(dialog.fileUrl(), chosen);
        QCOMPARE(fileUrlChanged.count(), 1);
        // An answer also hides the platform dialog; the item does not count on the helper to close
        // itself.
        QCOMPARE(fake->hides, 1);

        dialog.open();
        // A different file is put in place before the rejection, so an item that read the
        // selection here would be caught by the next checks.
        fake->selection = {QUrl::fromLocalFile("/tmp/other.mp4")};
        emit fake->reject();
        QCOMPARE(rejected.count(), 1);
        QCOMPARE(dialog.fileUrl(), chosen);
        // The counts run on from the first round: still one change of file, but two hides, one for
        // each answer.
        QCOMPARE(fileUrlChanged.count(), 1);
        QCOMPARE(fake->hides, 2);
        QCOMPARE(seenOnAccept.size(), 1);

        // The same file again changes nothing, and an empty selection
        // leaves the last file; both still tell of the acceptance.
        dialog.open();
        fake->selection = {chosen};
        emit fake->accept();
        dialog.open();
        fake->selection.clear();
        emit fake->accept();
        // One entry for each acceptance: the first choice, the same file again, and the empty
        // selection, which leaves the earlier file standing.
        QCOMPARE(seenOnAccept, QList<QUrl>() << chosen << chosen << chosen);
        QCOMPARE(fileUrlChanged.count(), 1);
        QCOMPARE(rejected.count(), 1);
    }

    void closeAndDestructionHideThePlatformDialog()
    {
        auto fake = new FakeFileDialog;
        // Turns null by itself when the helper is deleted, which a plain pointer could not show.
        QPointer<FakeFileDialog> watched(fake);
        {
            WrappingFileSaveDialog dialog(fake);
            QSignalSpy accepted(&dialog, &FileSaveDialog::accepted);
            QSignalSpy rejected(&dialog, &FileSaveDialog::rejected);
            dialog.open();
            dialog.close();
            // close() hides the dialog but counts as no answer: neither accepted() nor rejected()
            // may follow.
            QCOMPARE(fake->hides, 1);
            QVERIFY(accepted.isEmpty());
            QVERIFY(rejected.isEmpty());
            // Opened again and left open, so that the end of the block destroys an item whose
            // dialog is still showing.
            dialog.open();
            QCOMPARE(fake->showings.size(), 2);
        }
        // The helper went with the item. The plain pointer dangles from here on, and only the
        // guarded one may be looked at.
        QVERIFY(watched.isNull());
    }

    void notValidWithoutPlatformTheme()
    {
        // Lives to the end of the function, so the child starts under the changed environment and
        // the old values return afterwards.
        EnvironmentOverride environment;
        clearDesktop(environment);
        const OrvantaTest::ChildResult result = OrvantaTest::runChild("filesavedialog-no-theme");
        // Checked first, because exit status and code mean something only for a child that came to
        // its end.
        QVERIFY(result.finished);
        // A crash fails on the exit status, a failed check in the child on its code 2; in both
        // cases its error output becomes the message.
        QVERIFY2(result.exitStatus == QProcess::NormalExit && result.exitCode == 0,
                 result.standardError.constData());
    }

    void validWithGtkTheme()
    {
        EnvironmentOverride environment;
        // Clearing comes before the settings below: it unsets QT_QPA_PLATFORMTHEME too and would
        // otherwise undo the choice of theme.
        clearDesktop(environment);
        environment.set("QT_QPA_PLATFORMTHEME", "gtk3");
        // GTK asks no accessibility bus, which a bare X server has not.
        environment.set("NO_AT_BRIDGE", "1");
        // Nor a settings service.
        environment.set("GSETTINGS_BACKEND", "memory");
        const OrvantaTest::ChildResult result = OrvantaTest::runChild("filesavedialog-gtk3");
        QVERIFY(result.finished);
        QVERIFY2(result.exitStatus == QProcess::NormalExit && result.exitCode == 0,
                 result.standardError.constData());
    }
};

ORVANTA_TEST_MAIN(TestFileSaveDialog)

#include "tst_filesavedialog.moc"
