#include "meltthread.h"

#include <QByteArray>
#include <QFile>

#include <vector>

MeltThread::MeltThread(const QString& fileName, MeltCallback callback, void* data)
    : QThread(nullptr)
    , m_fileName(fileName)
    , m_callback(callback)
    , m_data(data)
{
}

void MeltThread::run()
{
    // The arguments as MLT's renderer takes them, each as long as it needs
    // to be: a long temporary folder must not cut the document's name.
    QByteArray program("melt");
    QByteArray progress("-progress2");
    QByteArray document = QFile::encodeName(m_fileName);
    std::vector<char*> argv{program.data(), progress.data(), document.data(), nullptr};
    m_result = melt_main(3, argv.data(), m_callback, m_data);
}
