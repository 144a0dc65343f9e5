#include "fileappender.h"

#include <iostream>

FileAppender::FileAppender(const QString& fileName)
{
    setFileName(fileName);
}

FileAppender::~FileAppender()
{
    closeFile();
}

QString FileAppender::fileName() const
{
    QMutexLocker locker(&m_logFileMutex);
    return m_logFile.fileName();
}

void FileAppender::setFileName(const QString& fileName)
{
    QMutexLocker locker(&m_logFileMutex);
    if (m_logFile.isOpen())
        m_logFile.close();
    m_logFile.setFileName(fileName);
}

bool FileAppender::openFile()
{
    QMutexLocker locker(&m_logFileMutex);
    return openFileLocked();
}

bool FileAppender::openFileLocked()
{
    if (m_logFile.isOpen())
        return true;
    // QFile warns through Qt's message handler about an empty name; that
    // would come back here as a record while the write mutex is held.
    const bool opened = !m_logFile.fileName().isEmpty()
                        && m_logFile.open(QIODevice::WriteOnly | QIODevice::Append
                                          | QIODevice::Text);
    if (opened) {
        m_logStream.setDevice(&m_logFile);
    } else {
        const QByteArray text = "<FileAppender::append> Cannot open the log file "
                                + m_logFile.fileName().toLocal8Bit() + '\n';
        std::cerr.write(text.constData(), text.size());
        std::cerr.flush();
    }
    return opened;
}

void FileAppender::closeFile()
{
    QMutexLocker locker(&m_logFileMutex);
    m_logFile.close();
}

void FileAppender::append(const QDateTime& time, Logger::LogLevel level, const char* file,
                          int line, const char* function, const QString& message)
{
    QMutexLocker locker(&m_logFileMutex);
    // A record that finds no open file is dropped: writing into the closed
    // device would only make Qt warn.
    if (!openFileLocked())
        return;
    m_logStream << formattedString(time, level, file, line, function, message);
    m_logStream.flush();
    m_logFile.flush();
}
