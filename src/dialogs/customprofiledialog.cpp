/*
 * Turns the dialog's fields into an MLT profile and saves it under the typed name. The constructor
 * copies the controller's current profile into the fields; accept() checks the name, asks before
 * replacing a file, fills a new profile through applyTo() and lets VideoModes write it.
 * m_savedPath is set only after a successful write, which lets a caller tell a saved mode from an
 * accepted empty name.
 */
#include "customprofiledialog.h"
#include "ui_customprofiledialog.h"

#include "dialogservice.h"
#include "mltcontroller.h"
#include "videomodes.h"

#include <logger.h>

#include <QDir>
#include <QFileInfo>

CustomProfileDialog::CustomProfileDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::CustomProfileDialog)
{
    ui->setupUi(this);
    Mlt::Profile& profile = Mlt::Controller::singleton()->profile();
    ui->widthSpinner->setValue(profile.width());
    ui->heightSpinner->setValue(profile.height());
    ui->aspectNumSpinner->setValue(profile.display_aspect_num());
    ui->aspectDenSpinner->setValue(profile.display_aspect_den());
    ui->fpsSpinner->setValue(profile.fps());
    // Index 1 has to be the progressive item: applyTo() passes the index straight on as the flag.
    ui->scanModeCombo->setCurrentIndex(profile.progressive() ? 1 : 0);
    // Any colorspace other than 709 selects index 0, which applyTo() writes back as 601.
    ui->colorspaceCombo->setCurrentIndex(profile.colorspace() == 709 ? 1 : 0);
}

CustomProfileDialog::~CustomProfileDialog() = default;

QString CustomProfileDialog::profileName() const
{
    return ui->nameEdit->text();
}

void CustomProfileDialog::frameRate(double fps, int* numerator, int* denominator)
{
    // Cutting after the first decimal lets 23.98 and 23.976 both give 239, and so 24000/1001. A
    // plain 24 gives 240 and goes to the default branch.
    switch (int(fps * 10.0)) {
    case 239:
        *numerator = 24000;
        *denominator = 1001;
        return;
    case 299:
        *numerator = 30000;
        *denominator = 1001;
        return;
    case 479:
        *numerator = 48000;
        *denominator = 1001;
        return;
    case 599:
        *numerator = 60000;
        *denominator = 1001;
        return;
    // 12.5 becomes 12500/1000; the fraction is not reduced, and decimals beyond the third are cut
    // off.
    default:
        *numerator = int(fps * 1000.0);
        *denominator = 1000;
    }
}

void CustomProfileDialog::sampleAspect(int width, int height, int aspectNum, int aspectDen,
                                       int* numerator, int* denominator)
{
    // The width the frame would have with square pixels, in whole numbers. 1920x1080 at 16:9 gives
    // 1080 * 16 / 9 = 1920, so 1/1; 720x576 at 16:9 gives 1024, so 1024/720. aspectDen must not be
    // 0.
    const int shownWidth = height * aspectNum / aspectDen;
    if (shownWidth == width) {
        *numerator = 1;
        *denominator = 1;
    } else {
        *numerator = shownWidth;
        *denominator = width;
    }
}

void CustomProfileDialog::applyTo(Mlt::Profile& profile) const
{
    profile.set_explicit(true);
    profile.set_width(ui->widthSpinner->value());
    profile.set_height(ui->heightSpinner->value());
    profile.set_display_aspect(ui->aspectNumSpinner->value(), ui->aspectDenSpinner->value());
    int num = 1;
    int den = 1;
    sampleAspect(ui->widthSpinner->value(), ui->heightSpinner->value(),
                 ui->aspectNumSpinner->value(), ui->aspectDenSpinner->value(), &num, &den);
    profile.set_sample_aspect(num, den);
    frameRate(ui->fpsSpinner->value(), &num, &den);
    profile.set_frame_rate(num, den);
    profile.set_progressive(ui->scanModeCombo->currentIndex());
    profile.set_colorspace(ui->colorspaceCombo->currentIndex() == 1 ? 709 : 601);
}

void CustomProfileDialog::accept()
{
    // The trimmed name is the one checked and saved, while profileName() still returns the text as
    // typed.
    const QString name = profileName().trimmed();
    if (name.isEmpty()) {
        // Nothing to save, and nothing for the caller to add.
        QDialog::accept();
        return;
    }
    // Comes before the path is built from the name, so a refused name never reaches the file
    // system here.
    const QString problem = VideoModes::nameProblem(name);
    if (!problem.isEmpty()) {
        DialogService::warning(this, problem);
        return;
    }
    if (QFileInfo::exists(VideoModes::customPath(name))) {
        MessageBoxRequest request;
        request.parent = this;
        request.icon = QMessageBox::Warning;
        request.text = tr("A video mode named %1 already exists.\nDo you want to replace it?")
                           .arg(name);
        request.buttons = QMessageBox::Yes | QMessageBox::No;
        // No is both default and escape button, so neither Enter nor closing the box replaces the
        // file.
        request.defaultButton = QMessageBox::No;
        request.escapeButton = QMessageBox::No;
        if (DialogService::instance().message(request) != QMessageBox::Yes)
            return;
    }
    Mlt::Profile profile;
    applyTo(profile);
    QString error;
    // On failure the dialog stays open with its fields as they are, so the user can try again or
    // choose another name.
    if (!VideoModes::writeCustom(name, profile, &error)) {
        LOG_WARNING() << "could not save the video mode" << name << error;
        DialogService::warning(this,
                               tr("The video mode could not be saved to %1.")
                                   .arg(QDir::toNativeSeparators(VideoModes::customPath(name))),
                               error);
        return;
    }
    m_savedPath = VideoModes::customPath(name);
    QDialog::accept();
}
