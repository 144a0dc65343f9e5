#ifndef APPLICATION_H
#define APPLICATION_H

#include <QApplication>
#include <QString>
#include <QTranslator>

// The program's application object. Its construction gives the process its
// identity (organisation and application names, which every settings and
// data path derives from) before anything can read a setting, sets up the
// log (the log folder of the previous run is removed and the log file
// recreated before any appender opens it, so the log holds only this run),
// routes MLT's messages into it, installs the translators of the chosen
// language and reads the command line.
//
// An unknown option, a missing option value, --help and --version end the
// process inside the constructor, as Qt's command-line parser does.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int& argc, char** argv);
    // Deletes the main window first (its destructor still logs and removes
    // the project's autosave copy), then logs "exiting".
    ~Application() override;

    static const char* const kVersion;

    // Where the log of this run is written.
    static QString logFilePath();

    // The language part of Qt's own translation files for a language
    // setting: Qt ships one Portuguese ("pt"), so every "pt_" variant uses it.
    static QString qtTranslationLanguage(const QString& language);
    // <executable folder>/../Resources/translations (each step only where
    // the folder exists).
    static QString translationFolder();

    // The file to open at start: the first positional argument, replaced by
    // every file-open event the system delivers.
    QString openFile() const { return m_openFile; }
    bool fullScreen() const { return m_fullScreen; }

    // The main window the destructor deletes. Held as a widget so that the
    // application object needs nothing of the window's class.
    void setMainWindow(QWidget* window) { m_mainWindow = window; }
    QWidget* mainWindow() const { return m_mainWindow; }

protected:
    bool event(QEvent* event) override;

private:
    static void setUpLogging();
    void loadTranslations();
    void parseCommandLine();

    QWidget* m_mainWindow = nullptr;
    QTranslator m_qtTranslator;
    QTranslator m_qtBaseTranslator;
    QTranslator m_appTranslator;
    QString m_openFile;
    bool m_fullScreen = false;
};

#endif // APPLICATION_H
