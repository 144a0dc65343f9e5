#include "answeringdialogservice.h"

#include <logger.h>

namespace {

struct NamedButton
{
    const char* name;
    QMessageBox::StandardButton button;
};

const NamedButton kButtons[] = {
    {"Ok", QMessageBox::Ok},         {"Save", QMessageBox::Save},
    {"Discard", QMessageBox::Discard}, {"Cancel", QMessageBox::Cancel},
    {"Yes", QMessageBox::Yes},       {"No", QMessageBox::No},
};

} // namespace

AnsweringDialogService::AnsweringDialogService(
    const QList<QMessageBox::StandardButton>& answers, const QStringList& files)
    : m_answers(answers)
    , m_files(files)
{
}

QMessageBox::StandardButton AnsweringDialogService::buttonNamed(const QString& name)
{
    for (const NamedButton& entry : kButtons) {
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.button;
    }
    return QMessageBox::NoButton;
}

QMessageBox::StandardButton AnsweringDialogService::message(const MessageBoxRequest& request)
{
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    if (!m_answers.isEmpty())
        answer = m_answers.takeFirst();
    else if (request.defaultButton != QMessageBox::NoButton)
        answer = request.defaultButton;
    else if (request.escapeButton != QMessageBox::NoButton)
        answer = request.escapeButton;
    LOG_INFO() << "question:" << request.text << request.informativeText << "answer:" << int(answer);
    return answer;
}

QString AnsweringDialogService::nextFile(const QString& caption)
{
    const QString file = m_files.isEmpty() ? QString() : m_files.takeFirst();
    LOG_INFO() << "file dialog:" << caption << "answer:" << file;
    return file;
}

QString AnsweringDialogService::getOpenFileName(QWidget*, const QString& caption, const QString&,
                                                const QString&)
{
    return nextFile(caption);
}

QStringList AnsweringDialogService::getOpenFileNames(QWidget*, const QString& caption,
                                                     const QString&, const QString&)
{
    const QString file = nextFile(caption);
    return file.isEmpty() ? QStringList() : QStringList {file};
}

QString AnsweringDialogService::getSaveFileName(QWidget*, const QString& caption, const QString&,
                                                const QString&)
{
    return nextFile(caption);
}

QString AnsweringDialogService::getExistingDirectory(QWidget*, const QString& caption,
                                                     const QString&)
{
    return nextFile(caption);
}
