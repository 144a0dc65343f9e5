// Every entry of every menu of the built program, tried once as a new user
// would try it: the program neither crashes nor blocks on a window, each
// entry that opens a window or asks something is seen to do it, and the
// entries nobody can choose are the ones meant to be out of reach.

#include "programhome.h"
#include "testsupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest/QtTest>

namespace {

const char* const kShows[] = {"messages", "files", "dialogs", "windows", "urls", "changes"};

QStringList strings(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue& entry : value.toArray())
        list << entry.toString();
    return list;
}

// What the entry showed, as "kind: text" lines.
QStringList shown(const QJsonObject& entry)
{
    QStringList lines;
    for (const char* kind : kShows) {
        for (const QString& text : strings(entry.value(QLatin1String(kind))))
            lines << QString::fromLatin1(kind) + ": " + text;
    }
    return lines;
}

} // namespace

class TestMenuProgram : public QObject
{
    Q_OBJECT

private:
    QJsonArray m_report;

    QJsonObject entry(const QString& name) const
    {
        for (const QJsonValue& value : m_report) {
            if (value.toObject().value("name").toString() == name)
                return value.toObject();
        }
        return QJsonObject();
    }

private slots:
    // One run: a picture on the timeline (so that Undo has something to
    // undo), then every menu entry; Exit, tried last, is answered Discard
    // to its question about the unsaved project.
    void initTestCase()
    {
        ProgramHome home;
        const QString picture =
            OrvantaTest::Media::solidPng(home.path(), "red.png", 320, 180, "#ff0000");
        QVERIFY(!picture.isEmpty());
        const QString report = home.path() + "/menus.json";
        // Every entry takes its time: the run has three runs' time.
        home.setRunLimit(3 * ProgramHome::kRunLimit);
        QVERIFY2(home.runToEnd({}, {{"ORVANTA_TEST_ACTIONS",
                                     "append:" + picture + ";trigger-menus:" + report},
                                    {"ORVANTA_TEST_ANSWERS", "Discard"}}),
                 qPrintable(home.failure()));
        QFile file(report);
        QVERIFY(file.open(QIODevice::ReadOnly));
        m_report = QJsonDocument::fromJson(file.readAll()).array();
        QVERIFY(m_report.size() > 30);
    }

    void nothingBlocksAndExitIsLast()
    {
        for (const QJsonValue& value : qAsConst(m_report)) {
            const QJsonObject entry = value.toObject();
            QVERIFY2(!entry.contains("blocked"),
                     qPrintable(entry.value("name").toString() + ": "
                                + strings(entry.value("blocked")).join(", ")));
        }
        const QJsonObject last = m_report.last().toObject();
        QCOMPARE(last.value("name").toString(), QString("actionExit"));
        QVERIFY(last.value("tried").toBool());
    }

    // Every entry a person can choose does something they can see or
    // switches its check mark; an exclusive choice chosen again stays
    // checked.
    void everyEntryDoesSomething()
    {
        for (const QJsonValue& value : qAsConst(m_report)) {
            const QJsonObject entry = value.toObject();
            const QString name = entry.value("name").toString();
            if (!entry.value("tried").toBool() || name == QLatin1String("actionExit"))
                continue;
            const bool checks = entry.contains("checkedAfter")
                                && (entry.value("checkedAfter").toBool()
                                    || entry.value("checked").toBool());
            QVERIFY2(!shown(entry).isEmpty() || checks,
                     qPrintable(entry.value("menu").toString() + " " + name + " "
                                + entry.value("text").toString()));
        }
    }

    void entriesShowWhatTheyShould_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shows");
        QTest::newRow("new project") << "actionNewProject"
                                     << "messages: The project has been modified.";
        QTest::newRow("open") << "actionOpen" << "files: Open File";
        QTest::newRow("save") << "actionSave" << "files: Save OVP";
        QTest::newRow("save as") << "actionSave_As" << "files: Save OVP";
        QTest::newRow("video mode") << "actionVideoMode" << "dialogs: VideoModeSettingsDialog";
        QTest::newRow("open other") << "actionOpenOther" << "dialogs: OpenOtherDialog: Open Other";
        QTest::newRow("about") << "actionAbout_Wexo" << "messages: About Orvanta: <h1>Orvanta 3.2.0";
        QTest::newRow("tutorial") << "actionTutorial"
                                  << "urls: https://www.orvanta.org/guide/quick-start/";
        QTest::newRow("home page") << "actionHomePage" << "urls: https://www.orvanta.org/";
        QTest::newRow("feedback") << "actionEmail" << "urls: mailto:feedback@orvanta.org";
        QTest::newRow("converter") << "actionStoreVideoConverter"
                                   << "urls: https://www.orvanta.org/store/video-converter/";
        QTest::newRow("recorder") << "actionStoreScreenRecorder"
                                  << "urls: https://www.orvanta.org/store/screen-recorder/";
    }

    void entriesShowWhatTheyShould()
    {
        QFETCH(QString, name);
        QFETCH(QString, shows);
        const QJsonObject found = entry(name);
        QVERIFY2(!found.isEmpty(), qPrintable(name));
        QVERIFY(found.value("tried").toBool());
        const QStringList lines = shown(found);
        QVERIFY2(std::any_of(lines.cbegin(), lines.cend(),
                             [&](const QString& line) { return line.startsWith(shows); }),
                 qPrintable(lines.join(" | ")));
    }

    // Undo takes the picture off the timeline, Redo, then enabled, puts it
    // back, and Cut takes the selected picture off again.
    void editEntriesEdit()
    {
        QCOMPARE(strings(entry("actionCut").value("changes")), QStringList({"undo: 1 -> 2"}));
        QCOMPARE(strings(entry("undoStackUndo").value("changes")), QStringList({"undo: 1 -> 0"}));
        QCOMPARE(strings(entry("undoStackRedo").value("changes")), QStringList({"undo: 0 -> 1"}));
    }

    // The entries out of a person's reach: hidden by design, later work, or
    // disabled with nothing selected.
    void entriesOutOfReach()
    {
        QStringList untried;
        for (const QJsonValue& value : qAsConst(m_report)) {
            const QJsonObject entry = value.toObject();
            if (!entry.value("tried").toBool())
                untried << entry.value("name").toString();
        }
        untried.sort();
        QStringList expected = {
            // Hidden in the form: the EDL export, the options of other
            // platforms and set-ups, pages of the maker and scripting.
            "actionExportEDL", "actionGPU", "actionScrubAudio", "actionJack", "actionFAQ",
            "actionTutorials", "actionForum", "actionFacebook", "actionExecute_Python",
            // Labels of the Settings menu's sections.
            "actionProject", "actionPlayer",
            // Need a selected clip, which Cut (tried before them, with the
            // picture selected) took, or a clip shown in the player.
            "actionCopy", "actionPaste", "actionExport_selected_clip_as_template_file"};
        expected.sort();
        QVERIFY2(untried == expected, qPrintable(untried.join(", ")));
    }
};

ORVANTA_TEST_MAIN(TestMenuProgram)

#include "tst_menuprogram.moc"
