#ifndef WINDOWFIXTURE_H
#define WINDOWFIXTURE_H

#include <QKeySequence>
#include <QString>
#include <QTemporaryDir>

class MainWindow;
class MultitrackModel;
class ScriptedDialogService;

namespace Mlt {
class Producer;
}

// The program's main window as start-up leaves it, in the test's own
// process: the real display, dialogs answered from a script, the window
// shown with the empty timeline, and a small timeline document that records
// what the dock asks of it.
class WindowFixture
{
public:
    WindowFixture();
    ~WindowFixture();

    MainWindow& window() { return *m_window; }
    MultitrackModel& model();
    ScriptedDialogService& dialogs() { return *m_dialogs; }
    // A folder for this test's media.
    QString folder() const { return m_folder.path(); }
    // An MP4 file (MPEG-4 video of colour bars with AAC sound) made with
    // ffmpeg in the folder; empty when it could not be made.
    static QString mp4Clip(const QString& folder, const QString& fileName, double seconds = 2.0);

    // The key as the window's own handler gets it, without the menus'
    // shortcuts (which are the form's business).
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void keyDown(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void keyUp(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // The timeline's project XML (as CommandTest::projectXml writes it).
    // The background clip is one frame long on a new timeline but keeps
    // MLT's default out point there until an edit fits it, and playing the
    // timeline can put that default back: the out point is fitted to the
    // length first, so that only real changes show.
    QString project();
    void settleBackground();
    static void settleBackground(MultitrackModel& model);

    // A property of the timeline document's root object.
    int documentCount(const char* property) const;

private:
    QTemporaryDir m_folder;
    ScriptedDialogService* m_dialogs = nullptr;
    MainWindow* m_window = nullptr;
};

// Fails the test with where two project texts part.
#define VERIFY_SAME_PROJECT(actual, expected)                                                      \
    do {                                                                                           \
        const QString projectDifference_ = CommandTest::xmlDifference((actual), (expected));      \
        QVERIFY2(projectDifference_.isEmpty(), qPrintable(projectDifference_));                    \
    } while (false)

#endif // WINDOWFIXTURE_H
