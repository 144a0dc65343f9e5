#include "textviewerdialog.h"
#include "ui_textviewerdialog.h"

#include "dialogservice.h"
#include "tamselsettings.h"

#include <QSaveFile>

TextViewerDialog::TextViewerDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::TextViewerDialog)
{
    ui->setupUi(this);
}

TextViewerDialog::~TextViewerDialog() = default;

void TextViewerDialog::setText(const QString& text)
{
    ui->plainTextEdit->setPlainText(text);
}

QString TextViewerDialog::text() const
{
    return ui->plainTextEdit->toPlainText();
}

void TextViewerDialog::on_buttonBox_accepted()
{
    const QString path = DialogService::instance().getSaveFileName(
        this, tr("Save Text"), TamselSettings::singleton().savePath() + "/.txt", QString());
    if (path.isEmpty())
        return;
    // Written beside the target and moved over it only when complete, so a
    // full disk leaves an earlier file of that name as it was; the user
    // hears of every failure.
    QSaveFile file(path);
    const QByteArray bytes = text().toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(bytes) != bytes.size()
        || !file.commit()) {
        MessageBoxRequest request;
        request.parent = parentWidget();
        request.icon = QMessageBox::Warning;
        request.text = tr("The text could not be saved to %1.").arg(path);
        request.informativeText = file.errorString();
        DialogService::instance().message(request);
    }
}
