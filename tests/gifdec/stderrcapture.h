#ifndef STDERRCAPTURE_H
#define STDERRCAPTURE_H

#include <QByteArray>

#include <cstdio>

// Sends standard error (the descriptor, so C's stdio and any library's
// writes alike) into a temporary file from construction until text() or
// destruction, which put the real standard error back.
class StderrCapture
{
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Ends the capture (once) and returns everything written meanwhile.
    QByteArray text();
    // The real standard error while the capture runs, or -1.
    int originalDescriptor() const { return m_saved; }

private:
    void restore();

    int m_saved = -1;
    FILE* m_file = nullptr;
    QByteArray m_text;
};

#endif // STDERRCAPTURE_H
