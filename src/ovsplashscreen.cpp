/*
 * Steps a progress value, then emits and prints it. From 0, nine updateProgress() calls reach 90
 * and ten more reach 100, where it stays though later calls still emit it.
 */
#include "ovsplashscreen.h"

#include <QProgressBar>

#include <cstdio>

OvSplashScreen::OvSplashScreen(const QPixmap& pixmap)
    : QSplashScreen(pixmap)
{
}

OvSplashScreen::~OvSplashScreen() = default;

void OvSplashScreen::updateProgress()
{
    if (m_progressValue < 90)
        m_progressValue += 10;
    else if (m_progressValue < 100)
        m_progressValue += 1;
    emit progressValueChanged(m_progressValue);
    std::printf("progressValue - %d\n", m_progressValue);
}

void OvSplashScreen::onProgressValueChanged(int value)
{
    if (m_progressBar)
        m_progressBar->setValue(value);
}
