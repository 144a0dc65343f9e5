// The Help menu and the themes of the main window: the pages each entry
// opens (also in Chinese), the about box, the application log, the answer
// of a version check, and the three themes switched while the window runs.

#include "application.h"
#include "mainwindow.h"
#include "player.h"
#include "qmlapplication.h"
#include "scripteddialogservice.h"
#include "tamselsettings.h"
#include "testsupport.h"
#include "textviewerdialog.h"
#include "treepaths.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QMenu>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>
#include <QtTest/QtTest>

#include <memory>

namespace {

// Collects the addresses the program hands to the desktop, which would
// otherwise start a browser or a mail program.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // In the order they were opened. Tests clear the list before triggering an action, so its size
    // counts what that one action opened.
    QList<QUrl> urls;

public slots:
    // QDesktopServices calls this slot by its name, given as the text "open" in the calls of
    // setUrlHandler(). A rename here compiles, but then nothing is recorded.
    void open(const QUrl& url) { urls << url; }
};

// The answer of a version check, as the network would give it.
class FakeReply : public QNetworkReply
{
public:
    // Builds a reply that is already complete: the body can be read, the error is set and
    // isFinished() is true. No signal announces it, so versionAnswer() has to call the window's
    // slot itself.
    FakeReply(NetworkError error, const QByteArray& body)
        : m_body(body)
    {
        // A QIODevice that is not open for reading returns no data, and the window would see an
        // empty body in each row.
        setOpenMode(QIODevice::ReadOnly);
        if (error != NoError)
            setError(error, QStringLiteral("Host not found"));
        setFinished(true);
    }
    // QNetworkReply declares this without a body, so it has to be defined; there is no transfer to
    // stop here.
    void abort() override {}
    // Counts what readData() has not handed out yet plus what the base class holds in its buffer.
    // If QIODevice has fetched 10 bytes of a body of 10 and the reader took 4, that is 0 + 6;
    // without the second part the rest would seem to be gone.
    qint64 bytesAvailable() const override
    {
        return m_body.size() - m_read + QNetworkReply::bytesAvailable();
    }

protected:
    // Copies at most size bytes from where the last call stopped. With 30 bytes in the body and 20
    // read, a request for 100 copies 10; after that the count is 0 and nothing is copied.
    qint64 readData(char* data, qint64 size) override
    {
        const qint64 count = qMin(size, qint64(m_body.size() - m_read));
        memcpy(data, m_body.constData() + m_read, size_t(count));
        m_read += count;
        return count;
    }

private:
    QByteArray m_body;
    qint64 m_read = 0;
};

} // namespace

class TestHelpMenu : public QObject
{
    Q_OBJECT

private:
    // Created in initTestCase(), after the first theme is applied, and not with this object,
    // because the window must be built under that theme.
    std::unique_ptr<WindowFixture> m_fixture;
    // Registered as the handler for web and mail addresses from initTestCase() to
    // cleanupTestCase(), so it must exist for that whole time.
    UrlRecorder m_urls;

    // Valid only while m_fixture is set, that is between initTestCase() and cleanupTestCase(); the
    // helpers below that go through it share this condition.
    MainWindow& window() { return m_fixture->window(); }
    ScriptedDialogService& dialogs() { return m_fixture->dialogs(); }
    // Gives null for an unknown name. Most tests use the result directly, so a renamed action ends
    // them with a crash; opened() checks for it.
    QAction* action(const QString& name) { return window().findChild<QAction*>(name); }
    // Reads the tool tip of the status button and not its caption; versionAnswer() expects the
    // complete message there.
    QString statusText() { return window().player()->statusButton()->toolTip(); }

    // The address the action hands to the desktop.
    QUrl opened(const QString& name)
    {
        // Emptied first, so that exactly one address afterwards means that this action opened it.
        // None or several give an empty QUrl, which equals no expected page.
        m_urls.urls.clear();
        QAction* entry = action(name);
        // The name goes into an address of a made-up scheme, so the failed comparison prints which
        // action is missing.
        if (!entry)
            return QUrl(QStringLiteral("no-such-action:") + name);
        entry->trigger();
        return m_urls.urls.size() == 1 ? m_urls.urls.first() : QUrl();
    }

    // Turns a palette into one string, with the colour of every role in every group, so that two
    // palettes can be compared and a difference is printed. QColor::name() gives the form #rrggbb
    // without the alpha value, so palettes that differ only in transparency count as equal here.
    static QString paletteName(const QPalette& palette)
    {
        QStringList colours;
        for (int group = 0; group < QPalette::NColorGroups; ++group) {
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                colours << palette
                               .color(QPalette::ColorGroup(group), QPalette::ColorRole(role))
                               .name();
            }
        }
        return colours.join(',');
    }

private slots:
    void initTestCase()
    {
        // What start-up does before any theme is applied.
        QCoreApplication::setApplicationVersion(QString::fromLatin1(Application::kVersion));
        // Has to be stored before changeTheme() replaces the style; afterwards the platform's own
        // style could no longer be told. The theme tests read the same property to know what
        // "system" should give.
        qApp->setProperty("system-style", qApp->style()->objectName());
        MainWindow::changeTheme(QStringLiteral("dark"));
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_urls, "open");
        // The window comes last: by now the theme is applied and the addresses go to m_urls, so
        // whatever it opens while being built reaches no real browser.
        m_fixture.reset(new WindowFixture);
    }

    void cleanupTestCase()
    {
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        // The window goes while this object and its recorder still exist, and not in the
        // destructor.
        m_fixture.reset();
    }

    // Runs before each test function and each of its rows, so the counts of messages start from
    // zero and no dialog of an earlier test is taken for a new one.
    void init() { dialogs().clear(); }

    // Every entry of the menu as a person sees it does something.
    void menuEntriesAreVisibleAndAnswer()
    {
        QStringList visible;
        // Takes the actions from the menu itself, in its order, so the comparison below also fails
        // when entries swap places or a new one appears.
        for (QAction* entry : window().findChild<QMenu*>("menuHelp")->actions()) {
            if (!entry->isSeparator() && entry->isVisible())
                visible << entry->objectName();
        }
        QCOMPARE(visible, QStringList({"actionAbout_Wexo", "actionTutorial", "actionHomePage",
                                       "actionEmail", "actionStoreVideoConverter",
                                       "actionStoreScreenRecorder"}));
        for (const QString& name : qAsConst(visible)) {
            dialogs().clear();
            m_urls.urls.clear();
            action(name)->trigger();
            // One address or one message box, not both and not neither: the about entry answers
            // with a box, the page entries with an address.
            QVERIFY2(m_urls.urls.size() + dialogs().messages().size() == 1, qPrintable(name));
        }
    }

    void entriesOpenTheirPages_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        // The actions for the FAQ, the forum, the social network and the tutorials are not among
        // the visible entries checked above, but they exist in the window and must still open
        // their pages when triggered.
        QTest::newRow("FAQ") << "actionFAQ" << "https://www.orvanta.org/faq/";
        QTest::newRow("forum") << "actionForum" << "https://forum.orvanta.org/";
        QTest::newRow("social network") << "actionFacebook"
                                        << "https://www.facebook.com/orvanta.org";
        QTest::newRow("home page") << "actionHomePage" << "https://www.orvanta.org/";
        QTest::newRow("web site") << "actionTutorials" << "https://www.orvanta.org/tutorials/";
        // This name differs from that of the row above only by the missing s, and the two lead to
        // different pages.
        QTest::newRow("quick start") << "actionTutorial"
                                     << "https://www.orvanta.org/guide/quick-start/";
        QTest::newRow("feedback") << "actionEmail"
                                  << "mailto:feedback@orvanta.org?subject=Orvanta%20feedback";
        QTest::newRow("converter store") << "actionStoreVideoConverter"
                                         << "https://www.orvanta.org/store/video-converter/";
        QTest::newRow("recorder store") << "actionStoreScreenRecorder"
                                        << "https://www.orvanta.org/store/screen-recorder/";
    }

    void entriesOpenTheirPages()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QCOMPARE(opened(name), QUrl(address));
    }

    // A desktop without a browser or mail program opens nothing; each entry
    // then tells the person and gives the address to copy, and says nothing
    // when the desktop opened it.
    void failedOpeningShowsTheAddress_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        // Each entry makes two rows, one where opening fails and one where it works. The address
        // is what the message must contain: for the feedback it is the bare mail address, without
        // the scheme and the subject that the action opens.
        const struct
        {
            const char* row;
            const char* name;
            const char* address;
        } entries[] = {
            {"quick start", "actionTutorial", "https://www.orvanta.org/guide/quick-start/"},
            {"home page", "actionHomePage", "https://www.orvanta.org/"},
            {"converter store", "actionStoreVideoConverter",
             "https://www.orvanta.org/store/video-converter/"},
            {"recorder store", "actionStoreScreenRecorder",
             "https://www.orvanta.org/store/screen-recorder/"},
            {"feedback", "actionEmail", "feedback@orvanta.org"},
        };
        for (const auto& entry : entries) {
            QTest::addRow("%s fails", entry.row) << entry.name << entry.address << false;
            QTest::addRow("%s opens", entry.row) << entry.name << entry.address << true;
        }
    }

    void failedOpeningShowsTheAddress()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(bool, opens);
        const QStringList schemes = {"http", "https", "mailto"};
        if (!opens) {
            // QDesktopServices::openUrl() answers false when the handler it
            // calls has no such slot (Qt logs a warning about it), as it
            // does when the desktop has no program for the address.
            for (const QString& scheme : schemes)
                QDesktopServices::setUrlHandler(scheme, &m_urls, "refuse");
        }
        m_urls.urls.clear();
        action(name)->trigger();
        // Put back before the first check, because a failed QCOMPARE leaves the function at once
        // and the following tests would still have the handler that refuses.
        for (const QString& scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, &m_urls, "open");
        // The failing case must record nothing; otherwise the missing slot did not stop the
        // opening and the message checks would prove little.
        QCOMPARE(m_urls.urls.size(), opens ? 1 : 0);
        if (opens) {
            QVERIFY(dialogs().messages().isEmpty());
            return;
        }
        QCOMPARE(dialogs().messages().size(), 1);
        const MessageBoxRequest message = dialogs().messages().first();
        // The box belongs to the main window, so that it appears in front of it and not as a
        // window of its own.
        QCOMPARE(message.parent, &window());
        QVERIFY2(message.text.contains(address), qPrintable(message.text));
        QVERIFY(message.selectableText);
    }

    // The shipped Chinese translation sends its readers to pages in their
    // language; the pages nobody translates stay the same.
    void chineseTranslationGivesItsOwnAddresses()
    {
        QTranslator chinese;
        QVERIFY(chinese.load(QStringLiteral("ov_zh_CN"),
                             OrvantaTest::inBuildTree(ORVANTA_TRANSLATIONS)));
        // The window was built before this translator came in. An address fixed at construction
        // would still be the English one, so the entries have to look theirs up afterwards.
        QCoreApplication::installTranslator(&chinese);
        const QUrl home = opened("actionHomePage");
        const QUrl guide = opened("actionTutorial");
        const QUrl faq = opened("actionFAQ");
        // Removed before the comparisons: a failed one leaves the function, and the tests after it
        // compare English texts.
        QCoreApplication::removeTranslator(&chinese);
        QCOMPARE(home, QUrl("https://www.orvanta.org/zh-cn/"));
        QCOMPARE(guide, QUrl("https://www.orvanta.org/zh-cn/guide/quick-start/"));
        // This is the page without a translation of its own: the address must be the one expected
        // without the translator, not an empty one.
        QCOMPARE(faq, QUrl("https://www.orvanta.org/faq/"));
    }

    void aboutBoxShowsTheVersion()
    {
        action("actionAbout_Wexo")->trigger();
        QCOMPARE(dialogs().messages().size(), 1);
        const MessageBoxRequest about = dialogs().messages().first();
        QCOMPARE(about.title, QString("About Orvanta"));
        QCOMPARE(about.parent, &window());
        // The version is written out here and again in the "latest" row of versionAnswer_data(),
        // so a new version of the program means changing both.
        QVERIFY(about.text.startsWith("<h1>Orvanta 3.2.0</h1>"));
        QVERIFY(about.text.contains("Product Home Page: <a href=\"https://www.orvanta.org/\">"
                                    "Orvanta</a>"));
        // Asks for eight of them in a row; fewer, or ones broken up by other text, fail the check.
        QVERIFY(about.text.contains(QString("&nbsp;").repeated(8)));
        QVERIFY(about.text.contains(">Feedback</a>"));
    }

    void logViewerShowsTheLog_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("shown");
        QTest::newRow("log") << true << QByteArray("first line\nsecond line ä\n")
                             << QString::fromUtf8("first line\nsecond line ä\n");
        // The length is given because the array would otherwise end at the zero byte and the row
        // would test nothing: 7 bytes before it, the zero itself and 6 after it make 14. The
        // viewer is expected to show the part before the zero.
        QTest::newRow("cut by a zero byte")
            << true << QByteArray("before\n\0after\n", 14) << QString("before\n");
        // Without a file the viewer still opens, with no text, and no error box is expected in its
        // place.
        QTest::newRow("no log") << false << QByteArray() << QString();
    }

    void logViewerShowsTheLog()
    {
        QFETCH(bool, present);
        QFETCH(QByteArray, content);
        QFETCH(QString, shown);
        const QString path = Application::logFilePath();
        // Removed in each row, so the one without a log does not find the file of the row before.
        QFile::remove(path);
        if (present) {
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            // The file closes at the end of this block, which puts its content on disk before the
            // action reads it.
            QFile log(path);
            QVERIFY(log.open(QIODevice::WriteOnly));
            log.write(content);
        }
        QString title;
        QString text;
        bool readOnly = false;
        // Has to be set before the trigger below, because the dialog is opened and answered inside
        // that call. The function copies what it sees into the variables above, as the dialog may
        // be gone by the time the checks run.
        dialogs().answerNextDialog([&](QDialog& dialog) {
            title = dialog.windowTitle();
            // A picture of the log viewer in the program's theme to look at
            // (ORVANTA_PANEL_SCREENSHOTS).
            const QString pictures = qEnvironmentVariable("ORVANTA_PANEL_SCREENSHOTS");
            if (present && !pictures.isEmpty()) {
                dialog.show();
                QVERIFY(QTest::qWaitForWindowExposed(&dialog));
                dialog.grab().save(QDir(pictures).filePath("applicationlog.png"));
            }
            auto viewer = qobject_cast<TextViewerDialog*>(&dialog);
            // For a dialog of another class the text stays empty and readOnly stays false, so the
            // last check fails even in the row that expects no text.
            if (viewer) {
                text = viewer->text();
                readOnly = viewer->findChild<QPlainTextEdit*>("plainTextEdit")->isReadOnly();
            }
            // Closes the dialog as a person would, so that the action can return.
            dialog.reject();
        });
        action("actionApplicationLog")->trigger();
        QCOMPARE(dialogs().dialogs(), QStringList({"TextViewerDialog"}));
        QCOMPARE(title, QString("Application Log"));
        QCOMPARE(text, shown);
        QVERIFY(readOnly);
    }

    // Save writes the text exactly, as UTF-8, and the viewer closes; a
    // folder that takes no file is reported, not passed over.
    void viewerSavesItsText()
    {
        QTemporaryDir folder;
        // Lives on the stack although it has a parent: it is destroyed at the end of the test,
        // before the window, and takes itself off the window's list of children.
        TextViewerDialog viewer(&window());
        viewer.setText(QString::fromUtf8("Grüße\nline two"));
        viewer.show();
        auto box = viewer.findChild<QDialogButtonBox*>("buttonBox");
        // The answer is laid ready before the click, since the file dialog is asked for while the
        // click is handled.
        dialogs().answerNextFileDialog({folder.filePath("log.txt")});
        box->button(QDialogButtonBox::Save)->click();
        QVERIFY(!viewer.isVisible());
        QCOMPARE(viewer.result(), int(QDialog::Accepted));
        QFile saved(folder.filePath("log.txt"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Compares bytes, so a changed line ending, an added newline or another encoding of the
        // umlauts would show up.
        QCOMPARE(saved.readAll(), QString::fromUtf8("Grüße\nline two").toUtf8());
        // The proposed path has the suffix but no base name, leaving the name to the person, and
        // starts in the folder kept in the settings.
        QCOMPARE(dialogs().fileDialogFolders().last(),
                 TamselSettings::singleton().savePath() + "/.txt");
        QVERIFY(dialogs().messages().isEmpty());

        // The folder "missing" does not exist, so the file cannot be created. The message has to
        // name the complete path.
        dialogs().answerNextFileDialog({folder.filePath("missing/log.txt")});
        viewer.show();
        box->button(QDialogButtonBox::Save)->click();
        QCOMPARE(dialogs().messages().size(), 1);
        QVERIFY(dialogs().messages().first().text.contains(folder.filePath("missing/log.txt")));

        viewer.show();
        box->button(QDialogButtonBox::Close)->click();
        QVERIFY(!viewer.isVisible());
        QCOMPARE(viewer.result(), int(QDialog::Rejected));
        // Two saves asked for a file; the third click, on Close, must not have asked for one.
        QCOMPARE(dialogs().fileDialogCaptions().size(), 2);
    }

    void versionAnswer_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("clickable");
        // The version in the answer is the running one, so the text has nothing behind it to
        // click.
        QTest::newRow("latest") << int(QNetworkReply::NoError)
                                << QByteArray("{\"version_string\": \"3.2.0\"}")
                                << "You are running the latest version of Orvanta." << false;
        QTest::newRow("newer") << int(QNetworkReply::NoError)
                               << QByteArray("{\"version_string\": \"9.9\"}")
                               << "Orvanta version 9.9 is available! Click here to get it."
                               << true;
        // One message serves each kind of unusable answer, so the three rows below differ only in
        // what causes it.
        const QString failure =
            "Failed to read version.json when checking. Click here to go to the Web site.";
        QTest::newRow("not JSON") << int(QNetworkReply::NoError) << QByteArray("<html>")
                                  << failure << true;
        // The JSON is well formed, but the version is a number and not a string. It must count as
        // unreadable and not be shown as a version.
        QTest::newRow("number") << int(QNetworkReply::NoError)
                                << QByteArray("{\"version_string\": 4}") << failure << true;
        QTest::newRow("network error") << int(QNetworkReply::HostNotFoundError) << QByteArray()
                                       << failure << true;
    }

    void versionAnswer()
    {
        QFETCH(int, error);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(bool, clickable);
        // The pointer turns null when the object is deleted. The test never deletes the reply
        // itself, so it can see that the window's slot does.
        QPointer<FakeReply> reply = new FakeReply(QNetworkReply::NetworkError(error), body);
        // Called by name through the meta-object, with the argument typed as the base class the
        // slot takes. Both objects live in this thread, so the slot has run when the call returns
        // and the status can be read at once.
        QVERIFY(QMetaObject::invokeMethod(&window(), "onUpgradeCheckFinished",
                                          Q_ARG(QNetworkReply*, reply.data())));
        QCOMPARE(statusText(), message);
        QCOMPARE(window().statusAction() != nullptr, clickable);
        if (clickable) {
            // Its click does nothing more.
            window().player()->statusButton()->click();
            QVERIFY(dialogs().messages().isEmpty());
        }
        // Waits with the event loop running, because an object given to deleteLater() is deleted
        // only there; a plain check at this point could come too early.
        QTRY_VERIFY(reply.isNull());
        // Takes the message away again, so the status of one row cannot pass for that of the next.
        window().showStatusMessage(QString());
    }

    void darkPalette_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("role");
        QTest::addColumn<QColor>("colour");
        const int all[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};
        struct Row
        {
            const char* name;
            QPalette::ColorRole role;
            QColor colour;
        };
        const Row everywhere[] = {
            {"Window", QPalette::Window, QColor(53, 53, 53)},
            {"Base", QPalette::Base, QColor(82, 82, 82)},
            {"AlternateBase", QPalette::AlternateBase, QColor(40, 40, 40)},
            {"HighlightedText", QPalette::HighlightedText, Qt::white},
            {"ToolTipBase", QPalette::ToolTipBase, QColor(203, 203, 203)},
            {"ToolTipText", QPalette::ToolTipText, Qt::black},
            {"BrightText", QPalette::BrightText, Qt::red},
            {"Button", QPalette::Button, QColor(82, 82, 82)},
            {"Link", QPalette::Link, QColor(255, 122, 91)},
            {"LinkVisited", QPalette::LinkVisited, QColor(192, 72, 44)},
        };
        // Ten roles in three groups make 30 rows. The number in a row's name is Qt's value of the
        // group: 0 active, 1 disabled, 2 inactive.
        for (const Row& row : everywhere) {
            for (int group : all) {
                QTest::addRow("%s %d", row.name, group) << group << int(row.role) << row.colour;
            }
        }
        // Readable on Base (not the docks' caption grey rgb(99, 100, 101)),
        // and dimmer where disabled.
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text}) {
            const char* name = role == QPalette::Text ? "Text" : "WindowText";
            const QColor light(235, 235, 235);
            const QColor dim(128, 128, 128);
            QTest::addRow("%s active", name) << int(QPalette::Active) << int(role) << light;
            QTest::addRow("%s inactive", name) << int(QPalette::Inactive) << int(role) << light;
            QTest::addRow("%s disabled", name) << int(QPalette::Disabled) << int(role) << dim;
        }
        QTest::newRow("active highlight") << int(QPalette::Active) << int(QPalette::Highlight)
                                          << QColor(192, 72, 44);
        // The same grey as Base and Button: a selection loses its colour when its window is not
        // the active one.
        QTest::newRow("inactive highlight") << int(QPalette::Inactive) << int(QPalette::Highlight)
                                            << QColor(82, 82, 82);
        QTest::newRow("disabled highlight") << int(QPalette::Disabled) << int(QPalette::Highlight)
                                            << QColor(192, 72, 44);
        QTest::newRow("active button text") << int(QPalette::Active) << int(QPalette::ButtonText)
                                            << QColor(235, 235, 235);
        QTest::newRow("inactive button text")
            << int(QPalette::Inactive) << int(QPalette::ButtonText) << QColor(235, 235, 235);
        QTest::newRow("disabled button text")
            << int(QPalette::Disabled) << int(QPalette::ButtonText) << QColor(82, 82, 82);
    }

    void darkPalette()
    {
        QFETCH(int, group);
        QFETCH(int, role);
        QFETCH(QColor, colour);
        // Applied in each row, so the result does not depend on which theme another test left
        // behind.
        MainWindow::changeTheme(QStringLiteral("dark"));
        const QColor actual = QApplication::palette().color(QPalette::ColorGroup(group),
                                                            QPalette::ColorRole(role));
        QCOMPARE(actual, colour);
        QCOMPARE(actual.alpha(), 255);
    }

    // In the dark theme a disabled menu entry is drawn dimmer than an
    // enabled one, as a person reads it: Undo with nothing to undo must not
    // look ready.
    void disabledEntriesLookDisabled()
    {
        MainWindow::changeTheme(QStringLiteral("dark"));
        QMenu menu;
        menu.addAction(QStringLiteral("Enabled entry"));
        menu.addAction(QStringLiteral("Disabled entry"))->setEnabled(false);
        menu.popup(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        const QImage picture = menu.grab().toImage();
        // Gives the lightest grey value inside one entry. The text is light on a dark ground, so
        // this is the colour of the letters, without having to know where they are drawn. The
        // loops include bottom() and right(), which in a QRect are the last row and column inside
        // it.
        auto brightest = [&](QAction* action) {
            const QRect area = menu.actionGeometry(action);
            int most = 0;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x)
                    most = qMax(most, qGray(picture.pixel(x, y)));
            }
            return most;
        };
        const int enabled = brightest(menu.actions().at(0));
        const int disabled = brightest(menu.actions().at(1));
        // Closed before the check, so that a failure does not leave an open popup over the window
        // for the next tests.
        menu.close();
        // The palette's text greys are 235 and, when disabled, 128, which is 107 apart. A margin
        // of 60 allows for thin letters whose smoothed edges never reach the full colour, and
        // still fails when both entries are drawn alike.
        QVERIFY2(disabled + 60 < enabled,
                 qPrintable(QStringLiteral("disabled %1, enabled %2").arg(disabled).arg(enabled)));
    }

    // Each name and what it applies; a name the program does not know,
    // "Dark" among them, is the platform's style with the colours kept.
    void themes_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("icons");
        QTest::addColumn<QString>("palette");
        // The last column is a keyword that themes() looks up: "dark" is the program's own
        // palette, "style" the standard palette of the style just set, "kept" whatever was in
        // force before. In the second column "system" stands for the style stored at the start.
        QTest::newRow("dark") << "dark" << "windows" << "light" << "dark";
        QTest::newRow("light") << "light" << "fusion" << "light" << "style";
        QTest::newRow("system") << "system" << "system" << "oxygen" << "kept";
        // Names are compared with their case, so this row expects exactly what the system theme
        // gives and not the dark one.
        QTest::newRow("capital Dark") << "Dark" << "system" << "oxygen" << "kept";
    }

    void themes()
    {
        QFETCH(QString, theme);
        QFETCH(QString, style);
        QFETCH(QString, icons);
        QFETCH(QString, palette);
        // From a theme whose colours differ from every other.
        QApplication::setPalette(QPalette(QColor(10, 120, 30)));
        // Read back after setting it, so the "kept" rows compare with what the application really
        // uses. The odd green also makes sure that a theme that should set its colours cannot pass
        // by leaving them alone.
        const QString before = paletteName(QApplication::palette());
        // One change of theme must be announced once: none would leave the QML parts in the old
        // colours, a second would make them do the work twice.
        QSignalSpy announced(&QmlApplication::singleton(), &QmlApplication::paletteChanged);
        MainWindow::changeTheme(theme);
        QCOMPARE(announced.count(), 1);
        const QString system = qApp->property("system-style").toString();
        QCOMPARE(QApplication::style()->objectName(), style == "system" ? system : style);
        QCOMPARE(QIcon::themeName(), icons);
        // Without this path the icon themes inside the program's resources would not be found,
        // whatever theme name is set.
        QVERIFY(QIcon::themeSearchPaths().contains(":/icons"));
        const QString now = paletteName(QApplication::palette());
        if (palette == "dark")
            QCOMPARE(now, paletteName(MainWindow::darkPalette()));
        else if (palette == "style")
            QCOMPARE(now, paletteName(QApplication::style()->standardPalette()));
        else
            QCOMPARE(now, before);
    }

    // Every dock of the window shows the one close and float icon its
    // theme's style made once (a style made them anew, from their image
    // files, at each of the docks' many questions on the way to the first
    // picture), and they look as the style's own.
    void themesMakeDockButtonIconsOnce_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("style");
        QTest::newRow("dark") << "dark" << "windows";
        QTest::newRow("light") << "light" << "fusion";
        QTest::newRow("system") << "system" << "system";
    }

    void themesMakeDockButtonIconsOnce()
    {
        QFETCH(QString, theme);
        QFETCH(QString, style);
        MainWindow::changeTheme(theme);
        // Goes back to the dark theme on every way out, including the return hidden in a failed
        // check.
        auto restore = qScopeGuard([] { MainWindow::changeTheme(QStringLiteral("dark")); });
        const QString styleName = style == "system" ? qApp->property("system-style").toString() : style;
        // A second copy of the style, made apart from the application's, supplies the icons as the
        // style itself draws them. The factory answers null for a name it does not know.
        std::unique_ptr<QStyle> plain(QStyleFactory::create(styleName));
        QVERIFY(plain);
        for (const char* button : {"qt_dockwidget_closebutton", "qt_dockwidget_floatbutton"}) {
            QList<QIcon> icons;
            for (QDockWidget* dock : window().findChildren<QDockWidget*>()) {
                // Looks only among the direct children, where the dock keeps its title bar
                // buttons; a search through the whole content could pick up something else. Docks
                // without such a button are passed over.
                if (auto shown = dock->findChild<QAbstractButton*>(QLatin1String(button),
                                                                   Qt::FindDirectChildrenOnly))
                    icons << shown->icon();
            }
            // With no icon or just one, the comparison below would pass without having compared
            // anything.
            QVERIFY2(icons.size() >= 3, button);
            // Copies of one QIcon share their cache key, while icons loaded separately have
            // different keys even with the same picture. Comparing pixels here would not show that
            // the icon was made only once.
            for (const QIcon& icon : icons)
                QCOMPARE(icon.cacheKey(), icons.first().cacheKey());
            const QStyle::StandardPixmap kind = QLatin1String(button) == "qt_dockwidget_closebutton"
                                                    ? QStyle::SP_TitleBarCloseButton
                                                    : QStyle::SP_TitleBarNormalButton;
            // Here the pixels count and not the key, because the plain style made its icon
            // independently.
            QCOMPARE(icons.first().pixmap(16, 16).toImage(),
                     plain->standardIcon(kind).pixmap(16, 16).toImage());
        }
    }

    // The icons asked for by theme name come from the program's light
    // theme while it is active.
    void lightIconThemeServesTheProgramsIcons()
    {
        MainWindow::changeTheme(QStringLiteral("dark"));
        QVERIFY(QIcon::hasThemeIcon(QStringLiteral("edit-undo")));
        // Knowing the name is not enough: the icon must also yield a picture at the size asked
        // for.
        QVERIFY(!QIcon::fromTheme(QStringLiteral("edit-undo")).pixmap(32, 32).isNull());
    }

    // The actions switch at once and store the choice, which only moves the
    // check mark at the next start; the system one also takes the platform
    // style's own colours.
    void themeActions()
    {
        // The three actions share one group, so it can be reached from any of them; being
        // exclusive, it moves the check mark when another is triggered.
        QActionGroup* group = action("actionFusionDark")->actionGroup();
        QVERIFY(group);
        QVERIFY(group->isExclusive());
        QCOMPARE(group->actions().size(), 3);
        // The default setting ("light") checks Fusion Light, whatever the
        // theme start-up applied.
        QVERIFY(action("actionFusionLight")->isChecked());

        // From here each trigger is checked for both effects: the style changes while the window
        // runs, and the setting holds the new name.
        action("actionFusionDark")->trigger();
        QCOMPARE(QApplication::style()->objectName(), QString("windows"));
        QCOMPARE(TamselSettings::singleton().theme(), QString("dark"));
        QVERIFY(action("actionFusionDark")->isChecked());

        // The palette is compared with the style's standard one, where themes() expects
        // changeTheme("system") to keep the old colours. The action therefore has to do more than
        // call that function; otherwise the dark colours set just before would remain.
        action("actionSystemTheme")->trigger();
        QCOMPARE(QApplication::style()->objectName(),
                 qApp->property("system-style").toString());
        QCOMPARE(paletteName(QApplication::palette()),
                 paletteName(QApplication::style()->standardPalette()));
        QCOMPARE(TamselSettings::singleton().theme(), QString("system"));

        // Triggered last, so the stored setting ends at the value it had when the test began.
        action("actionFusionLight")->trigger();
        QCOMPARE(QApplication::style()->objectName(), QString("fusion"));
        QCOMPARE(TamselSettings::singleton().theme(), QString("light"));
        MainWindow::changeTheme(QStringLiteral("dark"));
    }
};

ORVANTA_TEST_MAIN(TestHelpMenu)

#include "tst_helpmenu.moc"
