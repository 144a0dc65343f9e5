#ifndef APPLICATION_H
#define APPLICATION_H

#include <QApplication>
#include <QString>

// The program's application object. Its construction gives the process its
// identity (organisation and application names, which every settings and
// data path derives from) before anything can read a setting, and sets up
// the log: the log folder of the previous run is removed and the log file
// recreated before any appender opens it, so the log holds only this run.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int& argc, char** argv);
    ~Application() override;

    static const char* const kVersion;

    // Where the log of this run is written.
    static QString logFilePath();

private:
    static void setUpLogging();
};

#endif // APPLICATION_H
