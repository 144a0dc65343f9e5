/*
 * Replays scripted answers in place of modal dialogs and logs each one. The lists are used up as
 * questions come: message() takes buttons from the front, the file methods share one list through
 * nextFile(), and exec() removes the first entry for the dialog's class, has fillIn() put its
 * values into the widgets and presses OK. Buttons and files must therefore be listed in the order
 * in which the program asks for them.
 */
#include "answeringdialogservice.h"

#include <logger.h>

#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>

namespace {

struct NamedButton
{
    const char* name;
    QMessageBox::StandardButton button;
};

// A name has to be in this table for buttonNamed() to know it.
const NamedButton kButtons[] = {
    {"Ok", QMessageBox::Ok},         {"Save", QMessageBox::Save},
    {"Discard", QMessageBox::Discard}, {"Cancel", QMessageBox::Cancel},
    {"Yes", QMessageBox::Yes},       {"No", QMessageBox::No},
};

} // namespace

AnsweringDialogService::AnsweringDialogService(
    const QList<QMessageBox::StandardButton>& answers, const QStringList& files,
    const QStringList& dialogs)
    : m_answers(answers)
    , m_files(files)
    , m_dialogs(dialogs)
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
    // With Yes as the only answer and two boxes asked, the first gets Yes and the second falls
    // back to its own default button.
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
    // An empty name means cancelled, so a used-up list cancels each further dialog. An empty entry
    // cancels one dialog and still uses up its place.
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
    // One entry stands for one file. An empty one has to become an empty list, since a list
    // holding an empty name would not read as cancelled.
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

QString AnsweringDialogService::getText(QWidget*, const QString& title, const QString& label,
                                       const QString&, bool* ok)
{
    LOG_INFO() << "text question:" << title << label << "answer: cancelled";
    if (ok)
        *ok = false;
    return QString();
}

void AnsweringDialogService::fillIn(QDialog& dialog, const QString& fields)
{
    for (const QString& field : fields.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        // Only the first "=" separates: "a=b=c" gives the name "a" and the value "b=c". A value
        // cannot contain "&", which already split the fields.
        const QString name = field.section(QLatin1Char('='), 0, 0);
        const QString value = field.section(QLatin1Char('='), 1);
        // The search goes through nested children too. When nothing is found, the casts below all
        // give null and the field ends in the last warning.
        QObject* widget = dialog.findChild<QObject*>(name);
        LOG_INFO() << "dialog field:" << name << "=" << value;
        if (auto combo = qobject_cast<QComboBox*>(widget)) {
            // The text must match an item exactly, including case; otherwise the selection stays
            // as it was.
            const int index = combo->findText(value);
            if (index >= 0)
                combo->setCurrentIndex(index);
            else
                LOG_WARNING() << "no item" << value << "in" << name;
        } else if (auto line = qobject_cast<QLineEdit*>(widget)) {
            line->setText(value);
        } else if (auto spin = qobject_cast<QSpinBox*>(widget)) {
            // Text that is no number counts as 0, and the spin box limits the value to its range.
            spin->setValue(value.toInt());
        } else if (auto doubleSpin = qobject_cast<QDoubleSpinBox*>(widget)) {
            doubleSpin->setValue(value.toDouble());
        } else {
            LOG_WARNING() << "no field" << name << "in" << dialog.metaObject()->className();
        }
    }
}

int AnsweringDialogService::exec(QDialog& dialog)
{
    // The colon belongs to the prefix so that a class whose name merely begins with this one does
    // not match.
    const QString prefix = QString::fromLatin1(dialog.metaObject()->className()) + QLatin1Char(':');
    for (int i = 0; i < m_dialogs.size(); ++i) {
        if (m_dialogs.at(i).startsWith(prefix)) {
            // Taking the entry out leaves the next one of this class for the next such dialog. The
            // loop must end here, as one dialog uses one entry.
            fillIn(dialog, m_dialogs.takeAt(i).mid(prefix.size()));
            break;
        }
    }
    // The dialog is never shown. One that turns OK down keeps its earlier result, which is
    // Rejected for a new dialog.
    pressOk(dialog);
    LOG_INFO() << "dialog:" << dialog.metaObject()->className() << "result:" << dialog.result();
    return dialog.result();
}
