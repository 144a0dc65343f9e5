/*
 * Wraps a form with two fields: the name the user types, and a hidden text that setProperties()
 * fills and properties() hands back as plain text.
 */
#include "addencodepresetdialog.h"
#include "ui_addencodepresetdialog.h"

AddEncodePresetDialog::AddEncodePresetDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::AddEncodePresetDialog)
{
    ui->setupUi(this);
    // Hidden, the field still keeps its text, so it can carry the properties.
    ui->propertiesEdit->hide();
    ui->nameEdit->setStyleSheet(QStringLiteral("background-color:rgb(0,0,0)"));
}

AddEncodePresetDialog::~AddEncodePresetDialog()
{
    delete ui;
}

QString AddEncodePresetDialog::presetName() const
{
    return ui->nameEdit->text();
}

QString AddEncodePresetDialog::properties() const
{
    return ui->propertiesEdit->toPlainText();
}

void AddEncodePresetDialog::setProperties(const QString& properties)
{
    ui->propertiesEdit->setPlainText(properties);
}
