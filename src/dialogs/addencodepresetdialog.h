#ifndef ADDENCODEPRESETDIALOG_H
#define ADDENCODEPRESETDIALOG_H

#include <QDialog>
#include <QString>

namespace Ui {
class AddEncodePresetDialog;
}

// Asks the name of a custom export preset. It also carries the preset's
// text (one "name=value" line per property) for the caller, in a field the
// user does not see. The caller sets the title.
class AddEncodePresetDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AddEncodePresetDialog(QWidget* parent = nullptr);
    ~AddEncodePresetDialog() override;

    QString presetName() const;
    QString properties() const;
    void setProperties(const QString& properties);

private:
    Ui::AddEncodePresetDialog* ui;
};

#endif // ADDENCODEPRESETDIALOG_H
