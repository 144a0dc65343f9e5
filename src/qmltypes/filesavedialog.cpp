#include "filesavedialog.h"

FileSaveDialog::FileSaveDialog(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void FileSaveDialog::setFilename(const QString& filename)
{
    if (filename == m_filename)
        return;
    m_filename = filename;
    emit filenameChanged();
}

void FileSaveDialog::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged();
}

void FileSaveDialog::setNameFilters(const QStringList& filters)
{
    if (filters == m_nameFilters)
        return;
    m_nameFilters = filters;
    emit nameFiltersChanged();
}

void FileSaveDialog::open()
{
}

void FileSaveDialog::close()
{
}
