#ifndef ORVANTA_TESTSUPPORT_H
#define ORVANTA_TESTSUPPORT_H

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QtTest/QTest>

#include <functional>

// Helpers shared by every test executable.
//
// Each test process runs in its own temporary HOME and XDG folders, so no
// test sees the settings, data or log of another, nor those of the person
// running the tests. The organisation and application names are the
// program's own, so every path a library derives from them is the real one
// inside the temporary home.
namespace OrvantaTest {

// Makes the temporary home and points HOME and the XDG variables into it.
// Must run before the application object is made. Returns the home folder.
QString isolateEnvironment();

// The temporary home of this process (empty before isolateEnvironment()).
QString homePath();

// Sets the organisation and application names the program uses.
void setApplicationNames();

// The environment the built program runs in under a test: the given folder
// as its home (settings, data, cache), the test's X display, no sound card,
// MLT's folders found from the program's own place, and none of the
// program's test variables (ORVANTA_QUIT_AFTER_SHOWN, ORVANTA_TEST_*) of the
// test's own environment.
QProcessEnvironment programEnvironment(const QString& home);

// A function run instead of the test cases when the test executable is
// started as a child of itself (for records that end the process, or code
// that must run after the application object is gone). The return value is
// the child's exit code.
using ChildFunction = std::function<int(int argc, char** argv)>;
bool registerChild(const char* name, ChildFunction function);

struct ChildResult
{
    bool started = false;
    bool finished = false;
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;
};

// Runs the named child function in a new process of this executable, with
// its own temporary home, and waits for it (at most timeoutMs).
ChildResult runChild(const char* name, const QStringList& arguments = QStringList(),
                     int timeoutMs = 30000);

// Called by the main macros: when this process is a child, runs the child
// function and returns true with its exit code in *exitCode.
bool runChildIfRequested(int argc, char** argv, int* exitCode);

// Small media made at test time. Each returns the path of the new file, or
// an empty string when it could not be made (the reason is in the test log).
namespace Media {
// Colour bars with a 440 Hz tone, MPEG-4 part 2 video and PCM audio.
QString colourBarsVideo(const QString& folder, const QString& fileName, double seconds = 2.0,
                        int fps = 25, int width = 320, int height = 240);
// A sine tone as 16-bit PCM WAV.
QString toneWav(const QString& folder, const QString& fileName, double seconds = 1.0,
                int frequency = 440, int sampleRate = 48000);
// VP9 in WebM with an alpha channel (yuva420p), encoded from an ffmpeg
// filter graph that yields RGBA pictures, such as
// "color=c=red@0.5:s=320x180:d=1:r=25,format=rgba".
QString alphaVp9Video(const QString& folder, const QString& fileName, const QString& filterGraph);
// An animated GIF of ffmpeg's test pattern (64x48 at 10 frames a second
// unless asked otherwise).
QString animatedGif(const QString& folder, const QString& fileName, double seconds = 2.0,
                    int fps = 10, int width = 64, int height = 48);
// A PNG of one colour.
QString solidPng(const QString& folder, const QString& fileName, int width, int height,
                 const QString& colour);
// A file of the given size filled with a repeating byte pattern; byteAt(i)
// of the result is (i * 31 + seed) & 0xff.
QString patternFile(const QString& folder, const QString& fileName, qint64 size, int seed = 0);
} // namespace Media

} // namespace OrvantaTest

#define ORVANTA_TEST_MAIN_IMPL(AppClass, TestObject)                                               \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        OrvantaTest::isolateEnvironment();                                                         \
        AppClass app(argc, argv);                                                                  \
        OrvantaTest::setApplicationNames();                                                        \
        int childExit = 0;                                                                         \
        if (OrvantaTest::runChildIfRequested(argc, argv, &childExit))                              \
            return childExit;                                                                      \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }

// Test main with a QApplication (widgets, QML, OpenGL).
#define ORVANTA_TEST_MAIN(TestObject)                                                              \
    ORVANTA_TEST_MAIN_IMPL(QApplication, TestObject)
// Test main with a QGuiApplication.
#define ORVANTA_TEST_GUI_MAIN(TestObject)                                                          \
    ORVANTA_TEST_MAIN_IMPL(QGuiApplication, TestObject)
// Test main with a QCoreApplication.
#define ORVANTA_TEST_CORE_MAIN(TestObject)                                                         \
    ORVANTA_TEST_MAIN_IMPL(QCoreApplication, TestObject)

#endif // ORVANTA_TESTSUPPORT_H
