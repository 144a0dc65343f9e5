#include "gltestwidget.h"
#include "logcapture.h"
#include "scripteddialogservice.h"
#include "testsupport.h"

#include <QPointer>
#include <QResizeEvent>
#include <QtTest/QtTest>

#include <iostream>

namespace {

// The check as it runs on a context that offers what the test says.
class StubbedGLTestWidget : public GLTestWidget
{
public:
    StubbedGLTestWidget(bool version2, bool npotTextures, bool shaders, bool framebuffers)
    {
        m_offered.version2 = version2;
        m_offered.npotTextures = npotTextures;
        m_offered.shaders = shaders;
        m_offered.framebuffers = framebuffers;
    }

    int queries = 0;

    // What the toolkit does once the context is up, done again.
    void initializeAgain()
    {
        makeCurrent();
        initializeGL();
    }

protected:
    Capabilities capabilities() override
    {
        ++queries;
        return m_offered;
    }

private:
    Capabilities m_offered;
};

// The toolkit sets the context up and runs initializeGL() when the widget
// first gets its size.
void sendFirstResize(QWidget* widget)
{
    QResizeEvent event(QSize(64, 64), QSize());
    QCoreApplication::sendEvent(widget, &event);
}

// Shows the box on the error stream, in line with the log records the
// capture echoes there, and confirms it.
class EchoingDialogService : public ScriptedDialogService
{
public:
    QMessageBox::StandardButton message(const MessageBoxRequest& request) override
    {
        const QByteArray line =
            QStringLiteral("BOX icon=%1 buttons=%2 title=%3 text=%4\n")
                .arg(int(request.icon))
                .arg(int(request.buttons))
                .arg(request.title, QString(request.text).replace('\n', "\\n"))
                .toUtf8();
        std::cerr.write(line.constData(), line.size());
        std::cerr.flush();
        return ScriptedDialogService::message(request);
    }
};

// Runs the check on a context that lacks what the arguments say ("0") and
// comes back only when the check let the program go on.
int childMissingCapabilities(int argc, char** argv)
{
    if (argc < 5)
        return 2;
    LogCapture::instance();
    EchoingDialogService dialogs;
    auto widget = new StubbedGLTestWidget(qstrcmp(argv[1], "1") == 0, qstrcmp(argv[2], "1") == 0,
                                          qstrcmp(argv[3], "1") == 0, qstrcmp(argv[4], "1") == 0);
    sendFirstResize(widget);
    std::cerr << "WENT ON" << std::endl;
    return 0;
}

const bool s_child = OrvantaTest::registerChild("gltestwidget-missing", childMissingCapabilities);

// The lines of the child's error stream that mean something here: the
// warnings (without the function name) and the box.
QStringList reportedLines(const QByteArray& standardError)
{
    QStringList lines;
    const QRegularExpression warning(QStringLiteral("^\\[Warning\\] <[^>]*> (.*)$"));
    for (const QString& line : QString::fromUtf8(standardError).split('\n')) {
        const QRegularExpressionMatch match = warning.match(line);
        if (match.hasMatch())
            lines << "WARNING " + match.captured(1).trimmed();
        else if (line.startsWith("BOX ") || line == "WENT ON")
            lines << line;
    }
    return lines;
}

} // namespace

// The check of the OpenGL capabilities the program draws with.
class TestGLTestWidget : public QObject
{
    Q_OBJECT

private slots:
    void init() { LogCapture::instance()->clear(); }

    // The X server of the tests draws with Mesa's software renderer, which
    // has it all: the widget goes away without a word.
    void realOpenGLPassesAndTheWidgetGoes()
    {
        ScriptedDialogService dialogs;
        QPointer<GLTestWidget> widget = new GLTestWidget;
        QVERIFY(widget->isHidden());
        QVERIFY(widget->isValid());
        const QVector<LogCapture::Record> infos = LogCapture::instance()->records(Logger::Info);
        const QRegularExpression version(QStringLiteral("^OpenGL context version \\d+ \\d+$"));
        QVERIFY(std::any_of(infos.cbegin(), infos.cend(), [&](const LogCapture::Record& record) {
            return version.match(record.message.trimmed()).hasMatch();
        }));

        sendFirstResize(widget);
        QTRY_VERIFY(widget.isNull());
        QVERIFY(LogCapture::instance()->records(Logger::Warning).isEmpty());
        QVERIFY(dialogs.messages().isEmpty());
    }

    // The check runs once, however often the context comes up.
    void checksOnce()
    {
        ScriptedDialogService dialogs;
        auto widget = new StubbedGLTestWidget(true, true, true, true);
        QPointer<GLTestWidget> watched(widget);
        sendFirstResize(widget);
        widget->initializeAgain();
        QCOMPARE(widget->queries, 1);
        QTRY_VERIFY(watched.isNull());
        QVERIFY(dialogs.messages().isEmpty());
    }

    void missingCapabilityEndsTheProgram_data()
    {
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("warnings");
        const QString npot = "WARNING OpenGL has NPOTTextures %1";
        const QString shaders = "WARNING OpenGL has Shaders %1";
        const QString framebuffers = "WARNING OpenGL has Framebuffers %1";
        QTest::newRow("no framebuffer objects")
            << QStringList {"1", "1", "1", "0"}
            << QStringList {npot.arg("true"), shaders.arg("true"), framebuffers.arg("false")};
        QTest::newRow("no shaders")
            << QStringList {"1", "1", "0", "1"}
            << QStringList {npot.arg("true"), shaders.arg("false"), framebuffers.arg("true")};
        QTest::newRow("no textures of any size")
            << QStringList {"1", "0", "1", "1"}
            << QStringList {npot.arg("false"), shaders.arg("true"), framebuffers.arg("true")};
        // The version is not among the lines, only in the box.
        QTest::newRow("older than 2.0")
            << QStringList {"0", "1", "1", "1"}
            << QStringList {npot.arg("true"), shaders.arg("true"), framebuffers.arg("true")};
        QTest::newRow("nothing")
            << QStringList {"0", "0", "0", "0"}
            << QStringList {npot.arg("false"), shaders.arg("false"), framebuffers.arg("false")};
    }

    void missingCapabilityEndsTheProgram()
    {
        QFETCH(QStringList, offered);
        QFETCH(QStringList, warnings);
        qputenv("ORVANTA_TEST_LOG_ECHO", "1");
        const OrvantaTest::ChildResult result =
            OrvantaTest::runChild("gltestwidget-missing", offered);
        qunsetenv("ORVANTA_TEST_LOG_ECHO");
        QVERIFY(result.finished);
        QCOMPARE(result.exitStatus, QProcess::NormalExit);
        QVERIFY2(result.exitCode == 1, result.standardError.constData());

        const QString box =
            QStringLiteral("BOX icon=%1 buttons=%2 title=%3 text=%4")
                .arg(int(QMessageBox::Critical))
                .arg(int(QMessageBox::Ok))
                .arg(QCoreApplication::applicationName(),
                     QStringLiteral("Error:\\nThis program requires OpenGL version 2.0\\n"
                                    "with the framebuffer object extension."));
        QCOMPARE(reportedLines(result.standardError), QStringList(warnings) << box);
    }
};

ORVANTA_TEST_MAIN(TestGLTestWidget)

#include "tst_gltestwidget.moc"
