#ifndef OVSPLASHSCREEN_H
#define OVSPLASHSCREEN_H

#include <QSplashScreen>

class QProgressBar;

// The splash screen shown while the program starts. Progress reaches it as
// texts (showMessage); the progress value is kept for a bar that the screen
// does not have yet.
class OvSplashScreen : public QSplashScreen
{
    Q_OBJECT

public:
    explicit OvSplashScreen(const QPixmap& pixmap);
    ~OvSplashScreen() override;

    int progressValue() const { return m_progressValue; }

signals:
    void progressValueChanged(int value);

private slots:
    // Advances the value: by 10 below 90, then by 1 up to 100.
    void updateProgress();
    void onProgressValueChanged(int value);

private:
    QProgressBar* m_progressBar = nullptr;
    int m_progressValue = 0;
};

#endif // OVSPLASHSCREEN_H
