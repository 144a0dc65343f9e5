/*
 * Puts a QML-facing item in front of the platform theme's native file dialog helper. Properties
 * set from QML are only stored; open() copies them into the options and shows the dialog, and the
 * helper's accept and reject signals lead to the slots that hide it and emit the answer. With no
 * helper, open(), close() and both slots return at once.
 */
#include "filesavedialog.h"

#include <logger.h>

#include <QDir>
#include <QQuickWindow>
#include <QStandardPaths>
#include <qpa/qplatformdialoghelper.h>
#include <qpa/qplatformtheme.h>
#include <private/qguiapplication_p.h>

namespace {

// Null when there is no theme or it offers no such helper. The cast rests on asking for
// FileDialog, whose helper is a QPlatformFileDialogHelper.
QPlatformFileDialogHelper* createPlatformFileDialog()
{
    QPlatformTheme* theme = QGuiApplicationPrivate::platformTheme();
    if (!theme)
        return nullptr;
    return static_cast<QPlatformFileDialogHelper*>(
        theme->createPlatformDialogHelper(QPlatformTheme::FileDialog));
}

} // namespace

FileSaveDialog::FileSaveDialog(QQuickItem* parent)
    : FileSaveDialog(createPlatformFileDialog(), parent)
{
}

FileSaveDialog::FileSaveDialog(QPlatformFileDialogHelper* dialog, QQuickItem* parent)
    : QQuickItem(parent)
    , m_dialog(dialog)
    , m_options(QFileDialogOptions::create())
{
    if (m_dialog) {
        connect(m_dialog, &QPlatformDialogHelper::accept, this, &FileSaveDialog::accept);
        connect(m_dialog, &QPlatformDialogHelper::reject, this, &FileSaveDialog::reject);
    }
}

FileSaveDialog::~FileSaveDialog()
{
    // The item owns the helper, also one handed to the protected constructor, so it is hidden and
    // deleted here.
    if (m_dialog) {
        m_dialog->hide();
        delete m_dialog;
    }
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

QUrl FileSaveDialog::initialFile() const
{
    const QDir downloads(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    // absoluteFilePath() leaves an absolute name as it is.
    return QUrl::fromLocalFile(downloads.absoluteFilePath(m_filename));
}

void FileSaveDialog::open()
{
    if (!m_dialog)
        return;
    QQuickItem* parent = parentItem();
    m_parentWindow = parent ? parent->window() : nullptr;

    // Filled anew at each call, so a property changed while the dialog is up counts only from the
    // next open().
    m_options->setFileMode(QFileDialogOptions::AnyFile);
    m_options->setAcceptMode(QFileDialogOptions::AcceptSave);
    m_options->setWindowTitle(m_title);
    m_options->setNameFilters(m_nameFilters);
    const QUrl initial = initialFile();
    LOG_DEBUG() << "Initial file:" << initial;
    m_options->setInitiallySelectedFiles(QList<QUrl>() << initial);

    m_dialog->setOptions(m_options);
    m_dialog->setFilter();
    Qt::WindowFlags flags = Qt::Dialog;
    if (!m_title.isEmpty())
        flags |= Qt::WindowTitleHint;
    m_visible = m_dialog->show(flags, m_modality, m_parentWindow);
}

void FileSaveDialog::close()
{
    if (!m_dialog)
        return;
    // Emits neither accepted() nor rejected() itself, and fileUrl keeps its value.
    m_dialog->hide();
    m_visible = false;
}

void FileSaveDialog::accept()
{
    if (!m_dialog)
        return;
    m_dialog->hide();
    m_visible = false;
    const QList<QUrl> selection = m_dialog->selectedFiles();
    // The URL is updated before accepted() goes out, so its handler reads the new choice; picking
    // the same file again emits accepted() alone.
    if (!selection.isEmpty() && selection.first() != m_fileUrl) {
        m_fileUrl = selection.first();
        emit fileUrlChanged();
    }
    emit accepted();
}

void FileSaveDialog::reject()
{
    if (!m_dialog)
        return;
    m_dialog->hide();
    m_visible = false;
    emit rejected();
}
