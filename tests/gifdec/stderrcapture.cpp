#include "stderrcapture.h"

#include <unistd.h>

StderrCapture::StderrCapture()
{
    std::fflush(stderr);
    m_file = std::tmpfile();
    m_saved = dup(STDERR_FILENO);
    if (m_file && m_saved >= 0)
        dup2(fileno(m_file), STDERR_FILENO);
}

StderrCapture::~StderrCapture()
{
    restore();
}

void StderrCapture::restore()
{
    if (m_saved < 0)
        return;
    std::fflush(stderr);
    dup2(m_saved, STDERR_FILENO);
    close(m_saved);
    m_saved = -1;
    if (m_file) {
        std::rewind(m_file);
        char buffer[4096];
        size_t count;
        while ((count = std::fread(buffer, 1, sizeof(buffer), m_file)) > 0)
            m_text.append(buffer, int(count));
        std::fclose(m_file);
        m_file = nullptr;
    }
}

QByteArray StderrCapture::text()
{
    restore();
    return m_text;
}
