// The main window's exports of the timeline for other uses: a clip
// template and an edit decision list.
#include "mainwindow.h"

#include "dialogservice.h"
#include "edlexport.h"
#include "lanvoe.h"
#include "logger.h"
#include "mltcontroller.h"
#include "multitrackmodel.h"
#include "tamselsettings.h"
#include "templateexport.h"
#include "timelinedock.h"
#include "util.h"

#include <QDir>
#include <QFileInfo>
#include <QScopedPointer>

void MainWindow::onExportTemplate()
{
    Mlt::Tractor* timeline = m_timelineDock->model().tractor();
    // This check comes before the dialog, so without a valid timeline nothing is asked or
    // reported; the dereference of timeline further down relies on it.
    if (!timeline || !timeline->is_valid())
        return;
    TamselSettings& settings = TamselSettings::singleton();
    QString fileName = DialogService::instance().getSaveFileName(
        this, tr("Save Template"), settings.savePath() + QStringLiteral("/untitled.mlt"),
        tr("Template (*.mlt)"));
    if (fileName.isEmpty())
        return;
    // The folder is stored as soon as a name is chosen, so the next dialog starts there even if
    // this save fails.
    settings.setSavePath(QFileInfo(fileName).absolutePath());
    fileName = TemplateExport::targetFileName(fileName);

    const QString folder = Util::templatePath();
    const QString sample = TemplateExport::samplePath(folder);
    QString error;
    // A template refers to the sample for every media clip; without the
    // file it would be a template of missing media.
    if (!TemplateExport::ensureSample(sample)) {
        error = tr("The sample image %1 cannot be made.").arg(QDir::toNativeSeparators(sample));
    } else {
        // The scoped pointer owns the copy and deletes it on both the early return and the failure
        // path.
        QScopedPointer<Mlt::Tractor> copy(TemplateExport::makeTemplate(*timeline, sample));
        // Only a successful save returns here. Each failure falls through to the single warning
        // below, with error holding the detail.
        if (!copy)
            error = tr("The timeline could not be copied.");
        else if (TemplateExport::save(*copy, folder, fileName, &error))
            return;
    }
    showWarning(tr("The template could not be saved to %1.").arg(QDir::toNativeSeparators(fileName)),
                error);
}

void MainWindow::loadTemplateInfo(Mlt::Producer*)
{
}

void MainWindow::on_actionExportEDL_triggered()
{
    // With a save path of /home/a the dialog starts at /home/a/.edl. Unlike the template export,
    // the chosen folder is not stored back in the settings.
    QString fileName = DialogService::instance().getSaveFileName(
        this, tr("Export EDL"), TamselSettings::singleton().savePath() + QStringLiteral("/.edl"),
        tr("EDL (*.edl)"));
    if (fileName.isEmpty())
        return;
    fileName = EdlExport::targetFileName(fileName);

    EdlExport edl;
    // The script must load before convert() can run it.
    if (!edl.loadScript(EdlExport::scriptPath(Lanvoe::qmlDir()))) {
        showStatusMessage(tr("Failed to open export-edl.js"));
        return;
    }
    // What the player shows: the timeline or the clip opened in it.
    QString text;
    // The conversion finishes in memory before write() is called, so a script error returns
    // without touching the chosen file.
    if (!edl.convert(Mlt::Controller::singleton()->XML(), EdlExport::Options(), &text)) {
        showStatusMessage(tr("A JavaScript error occurred during export."));
        return;
    }
    QString error;
    // A failed write gets a warning with its detail, while the script failures above show only a
    // status message.
    if (!EdlExport::write(fileName, text, &error))
        showWarning(tr("The EDL could not be saved to %1.").arg(QDir::toNativeSeparators(fileName)),
                    error);
}

void MainWindow::on_actionExport_selected_clip_as_template_file_triggered()
{
    m_timelineDock->exportSelectedClipAsTemplate();
}
