// The preset row of the producer forms, in a form of the test's own: the
// folder it keeps the form's sets in, the order it lists them in, saving
// (with the names it refuses and the replace question), choosing, deleting,
// and the form's name it keeps from its construction.

#include "layoutcheck.h"
#include "scripteddialogservice.h"
#include "testsupport.h"

#include "servicepresetwidget.h"

#include <Mlt.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// A parameter set as sorted "name=value" lines, which compare and print
// well.
QStringList lines(Mlt::Properties& properties)
{
    // An index walk keeps this to names and values, and sorting takes the order in which they were
    // set or read out of the comparison. Expected lists must therefore be written sorted too.
    QStringList result;
    for (int i = 0; i < properties.count(); ++i)
        result << QString::fromUtf8(properties.get_name(i)) + QLatin1Char('=')
                      + QString::fromUtf8(properties.get(i));
    result.sort();
    return result;
}

// Qt puts the writable location first in this list; value(0) gives an empty string if the list is
// empty, where an index would assert. init() deletes the presets folder below this path before
// each test row.
QString dataFolder()
{
    return QStandardPaths::standardLocations(QStandardPaths::DataLocation).value(0);
}

QString presetsFolder()
{
    return QDir(dataFolder()).filePath(QStringLiteral("presets"));
}

// The last part is the object name TestForm gives itself before it makes its row. It is a literal,
// so it stays the same when a test renames the form.
QString formFolder()
{
    return QDir(presetsFolder()).filePath(QStringLiteral("TestForm"));
}

// The set a preset file holds; empty for a missing file.
QStringList fileLines(const QString& path)
{
    Mlt::Properties properties;
    properties.load(path.toUtf8().constData());
    return lines(properties);
}

void writeFile(const QString& path, const QStringList& values)
{
    // The form's own folder exists once a TestForm is built, but the path is made anyway so the
    // helper doesn't depend on that.
    QDir().mkpath(QFileInfo(path).path());
    Mlt::Properties properties;
    // Splits at the first "=" only: "size=5" gives "size" and "5", and "a=b=c" would give "a" and
    // "b=c".
    for (const QString& line : values)
        properties.set(line.section(QLatin1Char('='), 0, 0).toUtf8().constData(),
                       line.section(QLatin1Char('='), 1).toUtf8().constData());
    // A failing QCOMPARE leaves only this helper. The failure is recorded, but the calling test
    // runs on.
    QCOMPARE(properties.save(path.toUtf8().constData()), 0);
}

// Every file and folder under the data folder.
QStringList dataTree()
{
    // Lists paths, not contents, so it shows files added or removed but not one rewritten in
    // place. It starts at the data folder because a name such as "../x" would land outside the
    // form's folder, and it includes hidden entries so that ".hidden" would show up.
    QStringList paths;
    QDirIterator it(dataFolder(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    return paths;
}

// In sorted order, as lines() returns its result, so the two can be compared directly.
const QStringList kDefaults = {"colour=#ff336699", "size=12"};

} // namespace

// A producer form as its designer form builds it: named before it makes
// the row, taking the row's signals by name, saving its defaults and
// listing the sets in its constructor.
class TestForm : public QWidget
{
    Q_OBJECT

public:
    explicit TestForm(QWidget* parent = nullptr)
        : QWidget(parent)
        , values(kDefaults)
    {
        setObjectName(QStringLiteral("TestForm"));
        auto layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        preset = new ServicePresetWidget(this);
        // connectSlotsByName() finds the row by this name: "preset" is the middle part of
        // on_preset_selected and on_preset_saveClicked. It has to be set before that call.
        preset->setObjectName(QStringLiteral("preset"));
        layout->addWidget(preset);
        // Connected before the sets are listed, so a set handed over during construction would
        // land in received, which freshDataFolderGetsTheDefaults() expects to be empty.
        QMetaObject::connectSlotsByName(this);
        std::unique_ptr<Mlt::Properties> defaults(current());
        // Saved before loadPresets() reads the folder; in the other order "(defaults)" would be
        // missing from the first listing in a fresh folder.
        preset->saveDefaultPreset(*defaults);
        preset->loadPresets();
    }

    QComboBox* combo() const
    {
        return preset->findChild<QComboBox*>(QStringLiteral("presetCombo"));
    }
    QStringList entries() const
    {
        QStringList texts;
        for (int i = 0; i < combo()->count(); ++i)
            texts << combo()->itemText(i);
        return texts;
    }
    // The name is the button's object name inside the row. An unknown name gives a null pointer,
    // which the callers use unchecked.
    QPushButton* button(const char* name) const
    {
        return preset->findChild<QPushButton*>(QLatin1String(name));
    }
    // As the combo reports a choice of the user's, also of the entry shown.
    void choose(int index)
    {
        combo()->setCurrentIndex(index);
        // setCurrentIndex() alone never emits activated(), and does nothing at all when the index
        // is already current, so the signal is sent by hand. Tests that only want to move the
        // selection call setCurrentIndex() themselves.
        emit combo()->activated(index);
    }

    // Owned by the form as its child widget; the tests only borrow it.
    ServicePresetWidget* preset;
    // What the form's controls hold.
    QStringList values;
    // Each set the row handed over.
    QList<QStringList> received;

private:
    // Builds a new set from values on each call. The caller owns it and must delete it, which both
    // callers do through a unique_ptr.
    Mlt::Properties* current() const
    {
        auto properties = new Mlt::Properties;
        for (const QString& line : values)
            properties->set(line.section(QLatin1Char('='), 0, 0).toUtf8().constData(),
                            line.section(QLatin1Char('='), 1).toUtf8().constData());
        return properties;
    }

private slots:
    // Takes ownership of p and deletes it after copying its lines, so p must be a heap-allocated
    // Mlt::Properties, not null, and no second receiver may delete it.
    void on_preset_selected(void* p)
    {
        std::unique_ptr<Mlt::Properties> properties(static_cast<Mlt::Properties*>(p));
        received << lines(*properties);
    }
    void on_preset_saveClicked()
    {
        std::unique_ptr<Mlt::Properties> properties(current());
        // Only lent: the set is deleted when this slot returns.
        preset->savePreset(properties.get());
    }
};

// Each test, and each row of a data-driven one, runs between its own init() and cleanup(), so no
// presets, messages or received sets carry over.
class TestServicePresetWidget : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScriptedDialogService> dialogs;
    std::unique_ptr<TestForm> form;

    // Presses "Save" with the form holding values and names the set.
    void save(const QString& name, const QStringList& values)
    {
        // Both the values and the answer must be in place before the click, because click() runs
        // on_preset_saveClicked() and the name dialog before it returns. A test that expects a
        // message box must queue its answer before calling save() as well.
        form->values = values;
        dialogs->answerNextText(name);
        form->button("savePresetButton")->click();
    }

private slots:
    void init()
    {
        // Must come before the form is made, since its constructor writes the defaults into this
        // folder. Removing a folder that doesn't exist counts as success.
        QVERIFY(QDir(presetsFolder()).removeRecursively());
        dialogs = std::make_unique<ScriptedDialogService>();
        form = std::make_unique<TestForm>();
    }

    void cleanup()
    {
        // The form goes first, so the dialog service outlives the row that asks it.
        form.reset();
        dialogs.reset();
    }

    void freshDataFolderGetsTheDefaults()
    {
        QCOMPARE(fileLines(QDir(formFolder()).filePath("(defaults)")), kDefaults);
        QCOMPARE(QDir(presetsFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList {"TestForm"});
        QCOMPARE(form->entries(), (QStringList {"", "(defaults)"}));
        QCOMPARE(form->combo()->currentIndex(), 0);
        // The row has listed its sets and shows the blank entry, but nobody has chosen one.
        QVERIFY(form->received.isEmpty());
        QVERIFY(dialogs->messages().isEmpty());
    }

    void savedPresetsListByNameIgnoringCase()
    {
        // Saved in reverse, so a list in the order of saving would show "b" before "A" and fail.
        save("b", {"size=2"});
        save("A", {"size=1"});
        QCOMPARE(dialogs->textDialogTitles(), (QStringList {"Save Preset", "Save Preset"}));
        QCOMPARE(form->entries(), (QStringList {"", "(defaults)", "A", "b"}));
        QCOMPARE(form->combo()->currentText(), QString("A"));
        QCOMPARE(fileLines(QDir(formFolder()).filePath("A")), QStringList {"size=1"});
        QCOMPARE(fileLines(QDir(formFolder()).filePath("b")), QStringList {"size=2"});
        // Made current, not loaded: the form shows what it saved.
        QVERIFY(form->received.isEmpty());
        QVERIFY(dialogs->messages().isEmpty());
    }

    void savingOverAnExistingName_data()
    {
        QTest::addColumn<int>("answer");
        // What the file holds after the second save: "no" leaves size=1, "yes" replaces it with
        // size=9.
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("no") << int(QMessageBox::No) << QStringList {"size=1"};
        QTest::newRow("yes") << int(QMessageBox::Yes) << QStringList {"size=9"};
    }

    void savingOverAnExistingName()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, kept);
        save("A", {"size=1"});
        dialogs->answerNextMessage(QMessageBox::StandardButton(answer));
        save("A", {"size=9"});
        // Counts over both saves, so the first one, to a new name, must not have asked anything.
        QCOMPARE(dialogs->messages().size(), 1);
        const MessageBoxRequest question = dialogs->messages().first();
        QCOMPARE(question.text, QString("A preset named A already exists.\n"
                                        "Do you want to replace it?"));
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
        // With No as default and escape button, both Enter and Escape keep the existing file.
        QCOMPARE(question.defaultButton, QMessageBox::No);
        QCOMPARE(question.escapeButton, QMessageBox::No);
        QCOMPARE(fileLines(QDir(formFolder()).filePath("A")), kept);
        QCOMPARE(form->entries(), (QStringList {"", "(defaults)", "A"}));
        QCOMPARE(form->combo()->currentText(), QString("A"));
        QVERIFY(form->received.isEmpty());
    }

    void choosingAnEntryHandsOverItsSet()
    {
        save("A", {"colour=#ff000000", "size=1"});
        // Saving has made "A" current, so this moves away from it first. Three choices must give
        // three sets, in the order chosen.
        form->choose(form->combo()->findText("(defaults)"));
        form->choose(form->combo()->findText("A"));
        // Choosing the entry shown again loads it again.
        form->choose(form->combo()->findText("A"));
        QCOMPARE(form->received,
                 (QList<QStringList> {kDefaults, {"colour=#ff000000", "size=1"},
                                      {"colour=#ff000000", "size=1"}}));
    }

    void choosingTheBlankEntryHandsOverNothing()
    {
        // A real set is chosen first, so the blank entry is a change of selection and the list
        // isn't empty merely because nothing was connected.
        form->choose(form->combo()->findText("(defaults)"));
        form->choose(0);
        QCOMPARE(form->combo()->itemText(0), QString());
        QCOMPARE(form->received, QList<QStringList> {kDefaults});
    }

    void plainFileInThePresetsFolder_data()
    {
        QTest::addColumn<bool>("inFormFolder");
        QTest::addColumn<QStringList>("loaded");
        QTest::newRow("also in the form's folder") << true << QStringList {"size=5"};
        QTest::newRow("only in the presets folder") << false << QStringList();
    }

    void plainFileInThePresetsFolder()
    {
        QFETCH(bool, inFormFolder);
        QFETCH(QStringList, loaded);
        writeFile(QDir(presetsFolder()).filePath("shared"), {"size=3"});
        if (inFormFolder)
            writeFile(QDir(formFolder()).filePath("shared"), {"size=5"});
        // The form listed its sets when it was built, before these files existed, so they show
        // only after listing again.
        form->preset->loadPresets();
        const QStringList own = inFormFolder ? QStringList {"(defaults)", "shared"}
                                             : QStringList {"(defaults)"};
        // Files lying directly in the presets folder come before the blank entry, the form's own
        // after it. With both files the list reads "shared", "", "(defaults)", "shared".
        QCOMPARE(form->entries(), QStringList {"shared"} + QStringList {""} + own);
        // Index 0 is the "shared" from the presets folder here, not the blank entry. The set is
        // still read from the form's folder: size=5 when the file is there, otherwise one empty
        // set, and size=3 in neither case.
        form->choose(0);
        QCOMPARE(form->received, QList<QStringList> {loaded});
    }

    void deleting_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("remaining");
        QTest::newRow("no") << "A" << int(QMessageBox::No)
                            << QStringList {"", "(defaults)", "A"};
        QTest::newRow("yes") << "A" << int(QMessageBox::Yes) << QStringList {"", "(defaults)"};
        QTest::newRow("the defaults") << "(defaults)" << int(QMessageBox::Yes)
                                      << QStringList {"", "A"};
    }

    void deleting()
    {
        QFETCH(QString, name);
        QFETCH(int, answer);
        QFETCH(QStringList, remaining);
        save("A", {"size=1"});
        // Selects without emitting activated(), so received stays empty and the check at the end
        // covers the deletion alone.
        form->combo()->setCurrentIndex(form->combo()->findText(name));
        dialogs->answerNextMessage(QMessageBox::StandardButton(answer));
        form->button("deletePresetButton")->click();

        QCOMPARE(dialogs->messages().size(), 1);
        const MessageBoxRequest question = dialogs->messages().first();
        QCOMPARE(question.icon, QMessageBox::NoIcon);
        QCOMPARE(question.title, QString("Delete Preset"));
        QCOMPARE(question.text, QString("Are you sure you want to delete %1?").arg(name));
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
        // Unlike the replace question, Enter confirms here; Escape still declines.
        QCOMPARE(question.defaultButton, QMessageBox::Yes);
        QCOMPARE(question.escapeButton, QMessageBox::No);

        const bool deleted = answer == QMessageBox::Yes;
        QCOMPARE(QFileInfo::exists(QDir(formFolder()).filePath(name)), !deleted);
        QCOMPARE(form->entries(), remaining);
        // After a deletion the blank entry is current, even when another set such as "A" remains.
        // After "no" the selection stays where it was.
        QCOMPARE(form->combo()->currentText(), deleted ? QString() : name);
        QVERIFY(form->received.isEmpty());
    }

    void deletingTheBlankEntryDoesNothing()
    {
        form->combo()->setCurrentIndex(0);
        form->button("deletePresetButton")->click();
        QVERIFY(dialogs->messages().isEmpty());
        QCOMPARE(form->entries(), (QStringList {"", "(defaults)"}));
        // An empty name joined to the form's folder is the folder itself, so this checks that the
        // folder wasn't taken for the preset.
        QVERIFY(QFileInfo(formFolder()).isDir());
    }

    void renamedFormKeepsItsFolder()
    {
        // Renamed after the row was made. The save must still go to TestForm, and no "Renamed"
        // folder may appear beside it.
        form->setObjectName("Renamed");
        save("A", {"size=1"});
        QCOMPARE(fileLines(QDir(formFolder()).filePath("A")), QStringList {"size=1"});
        QCOMPARE(QDir(presetsFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList {"TestForm"});
        QCOMPARE(form->entries(), (QStringList {"", "(defaults)", "A"}));
    }

    void refusedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        // This name also begins with a dot, but the message expected is the one about slashes, so
        // that reason takes precedence.
        QTest::newRow("parent folder") << "../x" << "cannot contain / or \\";
        QTest::newRow("slash") << "a/b" << "cannot contain / or \\";
        QTest::newRow("backslash") << "a\\b" << "cannot contain / or \\";
        QTest::newRow("hidden") << ".hidden" << "cannot begin with a dot";
        QTest::newRow("dot dot") << ".." << "cannot begin with a dot";
        QTest::newRow("tab") << "tab\there" << "cannot contain control characters";
    }

    void refusedNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        // Taken once the form exists, so its folder and defaults are already in the list and any
        // difference comes from the refused save.
        const QStringList before = dataTree();
        save(name, {"size=1"});
        QCOMPARE(dialogs->messages().size(), 1);
        const MessageBoxRequest warning = dialogs->messages().first();
        QCOMPARE(warning.icon, QMessageBox::Warning);
        QVERIFY2(warning.text.contains(reason), qPrintable(warning.text));
        QCOMPARE(dataTree(), before);
        QCOMPARE(form->entries(), (QStringList {"", "(defaults)"}));
    }

    void nothingNamedNothingWritten_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("name");
        QTest::newRow("cancelled") << false << QString();
        QTest::newRow("empty") << true << QString();
        // Counts as no name at all: although it holds a tab, it brings no warning about control
        // characters.
        QTest::newRow("blanks") << true << "  \t ";
    }

    void nothingNamedNothingWritten()
    {
        QFETCH(bool, answered);
        QFETCH(QString, name);
        const QStringList before = dataTree();
        // save() isn't used because it queues an answer every time, and the cancelled row must
        // leave the dialog without one.
        form->values = QStringList {"size=1"};
        if (answered)
            dialogs->answerNextText(name);
        form->button("savePresetButton")->click();
        // Shows that the dialog did open, so the unchanged folder isn't just the result of a click
        // that did nothing.
        QCOMPARE(dialogs->textDialogTitles(), QStringList {"Save Preset"});
        QVERIFY(dialogs->messages().isEmpty());
        QCOMPARE(dataTree(), before);
        QCOMPARE(form->entries(), (QStringList {"", "(defaults)"}));
    }

    // The row as a person sees it in a form of a properties page's width:
    // its label, the saved set's whole name and both buttons, nothing cut
    // off. The picture goes into the folder ORVANTA_PANEL_SCREENSHOTS=<folder>
    // when it is set.
    void picture()
    {
        save("Sunset", {"size=1"});
        form->resize(420, form->sizeHint().height());
        form->show();
        // The layout check and the isVisible() checks below need the form shown and laid out on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const QStringList faults = LayoutCheck::faults(form.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        QCOMPARE(form->preset->findChild<QLabel*>("label")->text(), QString("Preset"));
        QVERIFY(form->preset->findChild<QLabel*>("label")->isVisible());
        QCOMPARE(form->combo()->currentText(), QString("Sunset"));
        QVERIFY(form->combo()->isVisible());
        QVERIFY(form->button("savePresetButton")->isVisible());
        QVERIFY(form->button("deletePresetButton")->isVisible());
        const QStringList pictured = LayoutCheck::pictureProblems(form.get(), "servicepresetwidget");
        QVERIFY2(pictured.isEmpty(), qPrintable(pictured.join('\n')));
    }
};

ORVANTA_TEST_MAIN(TestServicePresetWidget)

#include "tst_servicepresetwidget.moc"
