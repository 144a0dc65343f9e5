// The main window's Help menu: the product's pages, the about box, the
// application log and the version check's answer.
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "application.h"
#include "dialogservice.h"
#include "logger.h"
#include "textviewerdialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkReply>
#include <QUrl>

namespace {

// The product's addresses that no translation changes. Each is handed to
// the desktop's browser or mail program; the program itself fetches none.
const char kHomePage[] = "https://www.orvanta.org/";
const char kFaqPage[] = "https://www.orvanta.org/faq/";
const char kForumPage[] = "https://forum.orvanta.org/";
const char kSocialPage[] = "https://www.facebook.com/orvanta.org";
const char kTutorialsSite[] = "https://www.orvanta.org/tutorials/";
const char kRelatedPage[] = "https://www.orvanta.org/about/";
const char kFeedbackMail[] = "mailto:feedback@orvanta.org?subject=Orvanta%20feedback";
const char kVideoConverterStore[] = "https://www.orvanta.org/store/video-converter/";
const char kVideoConverterStoreChina[] = "https://www.orvanta.org/zh-cn/store/video-converter/";
const char kScreenRecorderStore[] = "https://www.orvanta.org/store/screen-recorder/";
const char kScreenRecorderStoreChina[] = "https://www.orvanta.org/zh-cn/store/screen-recorder/";

// A desktop without a browser or mail program opens nothing and says
// nothing; the person is told and given the address to copy.
void openAddress(QWidget* parent, const QString& address)
{
    // TolerantMode accepts and repairs small slips such as a bare space. That matters because some
    // callers pass an address taken from tr(), so its spelling depends on a translation file.
    const QUrl url(address, QUrl::TolerantMode);
    // True means only that the desktop accepted the request. A page that then fails to load in the
    // browser is not noticed here.
    if (QDesktopServices::openUrl(url))
        return;
    LOG_WARNING() << "the desktop did not open" << address;
    MessageBoxRequest request;
    request.parent = parent;
    request.icon = QMessageBox::Warning;
    request.selectableText = true;
    // For a mail address the text shows url.path(), the part between "mailto:" and the question
    // mark, so the person copies a plain address without the scheme or the encoded subject. A page
    // is shown whole, just as the caller passed it.
    request.text = url.scheme() == QLatin1String("mailto")
                       ? MainWindow::tr("No mail program could be opened. Write to this "
                                        "address:\n\n%1")
                             .arg(url.path())
                       : MainWindow::tr("The page could not be opened. Copy this address "
                                        "into a web browser:\n\n%1")
                             .arg(address);
    DialogService::instance().message(request);
}

// The store page of the user's market.
QString storePage(const char* page, const char* chinesePage)
{
    // The system's locale decides, not the language the window is shown in. The name is language
    // and territory together and must match exactly: "zh_CN" gets the Chinese page, while "zh_TW"
    // or "zh_HK" gets the general one.
    return QString::fromLatin1(QLocale::system().name() == QLatin1String("zh_CN") ? chinesePage
                                                                                  : page);
}

} // namespace

// The on_, object name, signal name form is the pattern Qt's connectSlotsByName matches at run
// time. Renaming such a slot, or its action in the form, can break the link without a compile
// error.
void MainWindow::on_actionAbout_Wexo_triggered()
{
    // HTML folds a run of ordinary spaces into one, so the gap between the two links at the bottom
    // is made of eight entities.
    const QString nbsp8 = QString("&nbsp;").repeated(8);
    MessageBoxRequest about;
    about.parent = this;
    about.title = tr("About Orvanta");
    // Two strings are joined, and each is filled before the plus sign applies, which is why the
    // second can number its markers from %1 again. The second takes its five values in one arg()
    // call, a single pass, so the "%20" inside the feedback address is never read as a place
    // marker.
    about.text =
        tr("<h1>Orvanta %1</h1>"
           "<small><p>Product Home Page: <a href=\"%2\">Orvanta</a></p>"
           "<p></p>"
           "<p>Copyright &copy; 2026 the Orvanta developers. All rights reserved.</p>"
           "<p>Orvanta is built on the MLT Multimedia Framework and on Qt.</p>"
           "<p>The MLT Multimedia Framework is free software under the GNU Lesser General "
           "Public License version 2.1 or later; Qt is used under the GNU Lesser General "
           "Public License version 3. This program comes with ABSOLUTELY NO WARRANTY.</p>"
           "</small>")
                .arg(QCoreApplication::applicationVersion())
                .arg(QString::fromLatin1(kHomePage))
            + QStringLiteral("<small><p></p><p><a href=\"%1\">%2</a>%3<a href=\"%4\">%5</a></p>"
                             "</small>")
                  .arg(QString::fromLatin1(kRelatedPage), tr("Related Information"), nbsp8,
                       QString::fromLatin1(kFeedbackMail), tr("Feedback"));
    DialogService::instance().message(about);
}

void MainWindow::on_actionFAQ_triggered()
{
    openAddress(this, QString::fromLatin1(kFaqPage));
}

void MainWindow::on_actionForum_triggered()
{
    openAddress(this, QString::fromLatin1(kForumPage));
}

void MainWindow::on_actionFacebook_triggered()
{
    openAddress(this, QString::fromLatin1(kSocialPage));
}

void MainWindow::on_actionHomePage_triggered()
{
    // A translation may point its readers to a home page in their language.
    openAddress(this, tr("https://www.orvanta.org/"));
}

void MainWindow::on_actionTutorials_triggered()
{
    openAddress(this, QString::fromLatin1(kTutorialsSite));
}

// This address goes through tr(), so a translation can lead to a guide in its own language. The
// tutorials site above is a constant and stays the same for everyone.
void MainWindow::on_actionTutorial_triggered()
{
    openAddress(this, tr("https://www.orvanta.org/guide/quick-start/"));
}

void MainWindow::on_actionStoreVideoConverter_triggered()
{
    openAddress(this, storePage(kVideoConverterStore, kVideoConverterStoreChina));
}

void MainWindow::on_actionStoreScreenRecorder_triggered()
{
    openAddress(this, storePage(kScreenRecorderStore, kScreenRecorderStoreChina));
}

// This name lacks the on_ prefix that connectSlotsByName looks for, so the slot needs an explicit
// connect.
void MainWindow::onEmail_triggered()
{
    openAddress(this, QString::fromLatin1(kFeedbackMail));
}

void MainWindow::onHelpButtonTriggered()
{
    on_actionTutorial_triggered();
}

// The file is read once, before the viewer opens, so lines logged later do not appear in it. If
// the log cannot be opened, the viewer still comes up, without text.
void MainWindow::on_actionApplicationLog_triggered()
{
    TextViewerDialog dialog(this);
    QFile log(Application::logFilePath());
    if (log.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QByteArray bytes = log.readAll();
        // A log cut off by a crash can end in zero bytes; show what came
        // before them.
        const int end = bytes.indexOf('\0');
        // indexOf gives -1 when there is no zero byte, and then everything is shown. For "ab"
        // followed by two zero bytes, end is 2 and "ab" remains.
        dialog.setText(QString::fromUtf8(end < 0 ? bytes : bytes.left(end)));
        log.close();
    }
    dialog.setWindowTitle(tr("Application Log"));
    DialogService::instance().exec(dialog);
}

// Ends a version check in one of three status messages: up to date, another version available, or
// failed. The reply must not be null, and this method disposes of it.
void MainWindow::onUpgradeCheckFinished(QNetworkReply* reply)
{
    bool failed = false;
    if (reply->error() != QNetworkReply::NoError) {
        LOG_WARNING() << reply->errorString();
        failed = true;
    } else {
        // readAll takes the bytes out of the reply, so a second read would come back empty. The
        // copy serves both the log and the parser.
        const QByteArray body = reply->readAll();
        LOG_DEBUG() << "response: " << body;
        const QJsonDocument json = QJsonDocument::fromJson(body);
        const QJsonValue version = json.object().value(QStringLiteral("version_string"));
        // isNull catches text that is no JSON at all. A valid body of another shape, such as
        // "[1]", is not null, but object() is then empty and the missing value fails isString.
        if (json.isNull() || !version.isString()) {
            LOG_WARNING() << "failed to parse version.json";
            // The two strings must match character for character, so the published file and the
            // application have to write their versions in the same form.
            failed = true;
        } else if (version.toString() == QCoreApplication::applicationVersion()) {
            showStatusMessage(tr("You are running the latest version of Orvanta."));
        } else {
            auto action = new QAction(
                tr("Orvanta version %1 is available! Click here to get it.").arg(version.toString()),
                this);
            connect(action, SIGNAL(triggered(bool)), this, SLOT(onUpgradeTriggered()));
            showStatusMessage(action, 10);
        }
    }
    // Network errors and unusable answers meet here, so both give the same message; the log tells
    // them apart.
    if (failed) {
        auto action = new QAction(
            tr("Failed to read version.json when checking. Click here to go to the Web site."),
            this);
        connect(action, SIGNAL(triggered(bool)), this, SLOT(onUpgradeTriggered()));
        showStatusMessage(action, 5);
    }
    // No branch above returns early, so the reply is released on each path. It is deferred because
    // the reply may still be delivering the signal that led here.
    reply->deleteLater();
}

void MainWindow::onUpgradeTriggered()
{
}
