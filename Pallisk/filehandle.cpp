#include "filehandle.h"

#include "maininterface.h"

FileHandle::FileHandle(MainInterface* main, const QString& path)
    : m_main(main)
{
    if (m_main && !path.isEmpty())
        m_handle = m_main->openFile(path);
}

FileHandle::~FileHandle()
{
    // A null handle was never made, so there is nothing to free.
    if (m_handle)
        m_main->destroyFileHandle(m_handle);
}
