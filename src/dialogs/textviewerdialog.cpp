#include "textviewerdialog.h"

#include "dialogservice.h"

#include <logger.h>

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

TextViewerDialog::TextViewerDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowModality(Qt::WindowModal);
    resize(640, 420);
    m_view = new QPlainTextEdit(this);
    m_view->setObjectName(QStringLiteral("plainTextEdit"));
    m_view->setReadOnly(true);
    auto buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Close, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons->button(QDialogButtonBox::Save), &QPushButton::clicked, this,
            &TextViewerDialog::onSave);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    layout->addWidget(buttons);
}

void TextViewerDialog::setText(const QString& text)
{
    m_view->setPlainText(text);
}

QString TextViewerDialog::text() const
{
    return m_view->toPlainText();
}

void TextViewerDialog::onSave()
{
    const QString path =
        DialogService::instance().getSaveFileName(this, tr("Save Text"), QString(), QString());
    if (path.isEmpty())
        return;
    QSaveFile file(path);
    const QByteArray bytes = text().toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        MessageBoxRequest request;
        request.parent = this;
        request.icon = QMessageBox::Warning;
        request.text = tr("The text could not be saved to %1.").arg(path);
        DialogService::instance().message(request);
    }
}
