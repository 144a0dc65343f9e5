/*
 * Tells the user that a project file may not be read, and holds the test for that case.
 * isAccessDenied() tries to open the file and looks at the error; setFileName() rewrites the whole
 * notice around a name. The constructor calls it with an empty name, so the window has a text
 * before a file is known.
 */
#include "invalidprojectdialog.h"

#include "ui_invalidprojectdialog.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

InvalidProjectDialog::InvalidProjectDialog(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::InvalidProjectDialog)
{
    ui->setupUi(this);
    // A window of its own above the main window, not a part of it.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    setFileName(QString());
}

InvalidProjectDialog::~InvalidProjectDialog()
{
    delete ui;
}

void InvalidProjectDialog::setFileName(const QString& fileName)
{
    // The name goes into HTML, so it is escaped: a file called "a<b" would otherwise be read as
    // markup.
    const QString shown = fileName.isEmpty()
                              ? tr("this project file")
                              : QStringLiteral("<b>%1</b>")
                                    .arg(QDir::toNativeSeparators(fileName).toHtmlEscaped());
    ui->textEdit->setHtml(
        tr("<p>Orvanta cannot open %1 as a project: you have no permission to read the "
           "file.</p>"
           "<p>Projects are read with your own rights. Ask the file's owner to let you read it, "
           "or have a copy of it made in a folder of yours and open the copy.</p>")
            .arg(shown));
}

bool InvalidProjectDialog::isAccessDenied(const QString& fileName)
{
    if (fileName.isEmpty())
        return false;
    // Without blocking: a named pipe is no project, and is refused before.
    const int descriptor =
        ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // The file could be opened, so access is not the problem; the descriptor served only the test.
    if (descriptor >= 0) {
        ::close(descriptor);
        return false;
    }
    // Other errors give false, such as ENOENT for a file that does not exist.
    return errno == EACCES || errno == EPERM;
}

void InvalidProjectDialog::on_okButton_clicked()
{
    close();
}
