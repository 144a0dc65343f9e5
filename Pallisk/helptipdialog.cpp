#include "helptipdialog.h"

#include "pallisk.h"
#include "tamselsettings.h"
#include "ui_helptipdialog.h"

#include <QDesktopServices>
#include <QUrl>

HelpTipDialog::HelpTipDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_HelpTipDialog)
{
    ui->setupUi(this);
    // The texts are light on the tip's dark ground whatever the desktop's
    // palette: dark texts of a light palette would not be read there.
    setStyleSheet(
        QStringLiteral("QWidget{background-color:rgb(53,53,53);color:rgb(225,225,225);}"));
}

HelpTipDialog::~HelpTipDialog()
{
    delete ui;
}

void HelpTipDialog::show()
{
    Pallisk_RunDialog(*this);
}

QString HelpTipDialog::guideUrl()
{
    return QStringLiteral(ORVANTA_STICKER_GUIDE_URL);
}

void HelpTipDialog::on_pushButton_clicked()
{
    // Whether the desktop could open it or not, the tip has done its part.
    QDesktopServices::openUrl(QUrl(guideUrl(), QUrl::TolerantMode));
    accept();
}

void HelpTipDialog::on_checkBox_toggled(bool checked)
{
    TamselSettings::singleton().setStickerDockShowPrompt(!checked);
}
