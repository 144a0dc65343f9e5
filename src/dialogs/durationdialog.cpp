/*
 * Asks for a length in frames; the spin box alone holds the value that setDuration() sets and
 * duration() reads.
 */
#include "durationdialog.h"
#include "ui_durationdialog.h"

DurationDialog::DurationDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::DurationDialog)
{
    ui->setupUi(this);
}

DurationDialog::~DurationDialog() = default;

void DurationDialog::setDuration(int frames)
{
    ui->spinBox->setValue(frames);
}

int DurationDialog::duration() const
{
    return ui->spinBox->value();
}
