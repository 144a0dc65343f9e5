/*
 * Checks the Chinese translation at two stages: the editable .ts file in the source tree and the
 * compiled files in the build tree. The .ts checks parse the XML into a flat list of messages and
 * collect every offending entry before failing, so one run reports them all. Completeness is
 * judged on a temporary copy that lupdate has just refreshed from the sources, while the marks
 * inside the texts are checked in the file as it stands. The compiled files are loaded into
 * translators that are queried directly, without being installed in the application.
 */
#include "testsupport.h"
#include "treepaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest/QtTest>

namespace {

// One entry of the file. For a text without plurals, forms holds the translation as its single
// element, so a loop over forms covers both kinds.
struct Message
{
    QString context;
    QString source;
    QString translation;
    QStringList forms;
    bool finished = false;
};

// The messages of a Qt Linguist file.
QList<Message> readMessages(const QString& path, QString* error)
{
    QList<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        // An empty list alone doesn't tell failure from an empty file. The error is written only
        // on failure, so callers pass in an empty string and test it afterwards.
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Message current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            current = Message();
            current.context = context;
        } else if (xml.name() == QLatin1String("source")) {
            current.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value("type").toString();
            // A type attribute, such as "unfinished", marks an entry that isn't ready; a finished
            // one has none.
            current.finished = type.isEmpty();
            // A plural message holds one form per plural of the language.
            QString text;
            QStringList forms;
            // Read by hand because readElementText() raises an error at a child element, and
            // plural translations have numerusform children. The white space between those
            // children lands in text, which is ignored once there are forms.
            while (!xml.atEnd() && !(xml.isEndElement() && xml.name() == QLatin1String("translation"))) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == QLatin1String("numerusform"))
                    forms << xml.readElementText();
                else if (xml.isCharacters())
                    text += xml.text();
            }
            current.translation = forms.isEmpty() ? text : forms.join(QLatin1Char('\n'));
            current.forms = forms.isEmpty() ? QStringList {text} : forms;
            messages << current;
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return messages;
}

QStringList placeholders(const QString& text)
{
    // Matches "%1", "%L1" and "%n". The whole match is kept, so "%L1" and "%1" count as different.
    static const QRegularExpression pattern(QStringLiteral("%L?(\\d+|n)"));
    QStringList found;
    auto it = pattern.globalMatch(text);
    while (it.hasNext())
        found << it.next().captured(0);
    // Sorted so that a translation may reorder them: "%2 of %1" and "%1 / %2" both give "%1",
    // "%2". Repeats stay in the list and must match too.
    found.sort();
    return found;
}

// The accelerator letters: "&" before a character other than "&".
int accelerators(const QString& text)
{
    return text.count(QRegularExpression(QStringLiteral("&[^&\\s]")));
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    // The shipped translation holds every text of today's sources, each
    // translated: gathering the texts again adds nothing unfinished.
    void everyTextIsTranslated()
    {
        QTemporaryDir dir;
        const QString ts = dir.filePath("ov_zh_CN.ts");
        QVERIFY(QFile::copy(OrvantaTest::inSourceTree(QStringLiteral("translations/ov_zh_CN.ts")),
                            ts));
        QProcess lupdate;
        lupdate.setWorkingDirectory(OrvantaTest::sourceTree());
        // The source directories are relative, hence the working directory set above. Without
        // -no-obsolete, entries whose text has left the sources would stay with a type attribute
        // and be reported as untranslated.
        lupdate.start(ORVANTA_LUPDATE,
                      {"-silent", "-recursive", "src", "Kettrin", "Drovane", "Lanvoe", "Pallisk",
                       "-extensions", "cpp,h,ui,qml,js", "-locations", "none", "-no-obsolete",
                       "-target-language", "zh_CN", "-ts", ts});
        QVERIFY(lupdate.waitForFinished(90000));
        QCOMPARE(lupdate.exitCode(), 0);
        QString error;
        const QList<Message> messages = readMessages(ts, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Guards against passing on a nearly empty list, where the loop below would find nothing
        // missing.
        QVERIFY(messages.size() > 500);
        QStringList missing;
        for (const Message& message : messages) {
            if (!message.finished || message.translation.isEmpty())
                missing << message.context + " | " + message.source;
        }
        QVERIFY2(missing.isEmpty(),
                 qPrintable("not translated (run scripts/update-translations and translate): "
                            + missing.join("; ")));
    }

    // A translation keeps what the program fills in or acts on.
    void translationsKeepTheirMarks()
    {
        QString error;
        const QList<Message> messages =
            readMessages(OrvantaTest::inSourceTree(QStringLiteral("translations/ov_zh_CN.ts")),
                         &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList wrong;
        for (const Message& message : messages) {
            const QString& source = message.source;
            for (const QString& translation : message.forms) {
                // Accelerators are compared by presence alone, since the letter may sit elsewhere,
                // as in "&File" and "文件(&F)".
                if (placeholders(source) != placeholders(translation)
                    || source.count('\n') != translation.count('\n')
                    || (accelerators(source) > 0) != (accelerators(translation) > 0))
                    wrong << message.context + " | " + source + " -> " + translation;
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
    }

    // The compiled files load as the program loads them and translate the
    // window's menus.
    void compiledFilesLoad()
    {
        QTranslator chinese;
        QVERIFY(chinese.load("ov_zh_CN", OrvantaTest::inBuildTree(ORVANTA_TRANSLATIONS_DIR)));
        QCOMPARE(chinese.translate("MainWindow", "&File"), QString("文件(&F)"));
        QCOMPARE(chinese.translate("MainWindow", "Settings"), QString("设置"));
        QCOMPARE(chinese.translate("AspectRatioSettingsDialog", "9:16(Portrait)"),
                 QString("9:16（竖屏）"));
        QTranslator english;
        QVERIFY(english.load("ov_en", OrvantaTest::inBuildTree(ORVANTA_TRANSLATIONS_DIR)));
        // The number only selects the plural form here; QTranslator leaves "%n" in place, so the
        // expected texts still contain it.
        QCOMPARE(english.translate("ProducerSummaryWidget", "%n frame(s)", nullptr, 1),
                 QString("%n frame"));
        QCOMPARE(english.translate("ProducerSummaryWidget", "%n frame(s)", nullptr, 2),
                 QString("%n frames"));
    }
};

ORVANTA_TEST_CORE_MAIN(TestTranslations)

#include "tst_translations.moc"
