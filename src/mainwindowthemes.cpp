// The main window's themes: the widget style, the application palette and
// the icon theme the whole interface uses, switched while the program runs.
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "cachediconstyle.h"
#include "logger.h"
#include "qmlapplication.h"
#include "tamselsettings.h"

#include <QActionGroup>
#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QStyleFactory>

namespace {

// Where the program's own icon themes live among its compiled-in resources.
void addResourceIconThemes()
{
    const QString folder = QStringLiteral(":/icons");
    QStringList paths = QIcon::themeSearchPaths();
    if (!paths.contains(folder)) {
        paths << folder;
        QIcon::setThemeSearchPaths(paths);
    }
}

// Makes the named style the application's, with its title bar icons made
// once (CachedIconStyle), and returns it; an unknown name leaves the style
// as it is, as QApplication::setStyle does.
QStyle* setStyleNamed(const QString& name)
{
    QStyle* base = QStyleFactory::create(name);
    if (!base)
        return QApplication::style();
    auto style = new CachedIconStyle(base);
    QApplication::setStyle(style);
    return style;
}

} // namespace

QPalette MainWindow::darkPalette()
{
    // Roles this theme does not name keep what the current palette has.
    QPalette palette = QApplication::palette();
    palette.setBrush(QPalette::All, QPalette::Window, QColor(53, 53, 53));
    palette.setBrush(QPalette::All, QPalette::WindowText, QColor(235, 235, 235));
    palette.setBrush(QPalette::All, QPalette::Base, QColor(82, 82, 82));
    palette.setBrush(QPalette::All, QPalette::AlternateBase, QColor(40, 40, 40));
    palette.setBrush(QPalette::Active, QPalette::Highlight, QColor(192, 72, 44));
    palette.setBrush(QPalette::Inactive, QPalette::Highlight, QColor(82, 82, 82));
    palette.setBrush(QPalette::Disabled, QPalette::Highlight, QColor(192, 72, 44));
    palette.setBrush(QPalette::All, QPalette::HighlightedText, QColor(Qt::white));
    palette.setBrush(QPalette::All, QPalette::ToolTipBase, QColor(203, 203, 203));
    palette.setBrush(QPalette::All, QPalette::ToolTipText, QColor(Qt::black));
    // Text in fields (the log viewer, line edits, tables) reads as light as
    // the window's own text: the grey of the docks' item captions, which
    // style their own, would all but vanish on the fields' grey.
    palette.setBrush(QPalette::All, QPalette::Text, QColor(235, 235, 235));
    palette.setBrush(QPalette::All, QPalette::BrightText, QColor(Qt::red));
    palette.setBrush(QPalette::All, QPalette::Button, QColor(82, 82, 82));
    palette.setBrush(QPalette::All, QPalette::ButtonText, palette.color(QPalette::WindowText));
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    palette.setBrush(QPalette::All, QPalette::Link, QColor(highlight.lighter(150).rgb()));
    palette.setBrush(QPalette::All, QPalette::LinkVisited, highlight);
    palette.setBrush(QPalette::Disabled, QPalette::ButtonText, QColor(82, 82, 82));
    // A disabled entry reads dimmer than an enabled one: grey text, and no
    // light etching under it (on this dark ground the etching drew disabled
    // menu entries brighter than enabled ones).
    const QColor disabledText(128, 128, 128);
    palette.setBrush(QPalette::Disabled, QPalette::WindowText, disabledText);
    palette.setBrush(QPalette::Disabled, QPalette::Text, disabledText);
    palette.setBrush(QPalette::Disabled, QPalette::Light, palette.color(QPalette::Window));
    return palette;
}

void MainWindow::changeTheme(const QString& theme)
{
    LOG_DEBUG() << "begin";
    addResourceIconThemes();
    if (theme == QLatin1String("dark")) {
        setStyleNamed(QStringLiteral("Windows"));
        QApplication::setPalette(darkPalette());
        QIcon::setThemeName(QStringLiteral("light"));
    } else if (theme == QLatin1String("light")) {
        QStyle* style = setStyleNamed(QStringLiteral("Fusion"));
        QApplication::setPalette(style->standardPalette());
        QIcon::setThemeName(QStringLiteral("light"));
    } else {
        // The platform's own style; its palette only through the System
        // action, so that code asking for the style alone keeps the colours.
        setStyleNamed(qApp->property("system-style").toString());
        QIcon::setThemeName(QStringLiteral("oxygen"));
    }
    emit QmlApplication::singleton().paletteChanged();
    LOG_DEBUG() << "end";
}

void MainWindow::setupThemeMenu()
{
    auto group = new QActionGroup(this);
    group->addAction(ui->actionSystemTheme);
    group->addAction(ui->actionFusionDark);
    group->addAction(ui->actionFusionLight);
    const QString theme = TamselSettings::singleton().theme();
    if (theme == QLatin1String("dark"))
        ui->actionFusionDark->setChecked(true);
    else if (theme == QLatin1String("light"))
        ui->actionFusionLight->setChecked(true);
    else
        ui->actionSystemTheme->setChecked(true);
}

void MainWindow::on_actionSystemTheme_triggered()
{
    changeTheme(QStringLiteral("system"));
    QApplication::setPalette(QApplication::style()->standardPalette());
    TamselSettings::singleton().setTheme(QStringLiteral("system"));
}

void MainWindow::on_actionFusionDark_triggered()
{
    changeTheme(QStringLiteral("dark"));
    TamselSettings::singleton().setTheme(QStringLiteral("dark"));
}

void MainWindow::on_actionFusionLight_triggered()
{
    changeTheme(QStringLiteral("light"));
    TamselSettings::singleton().setTheme(QStringLiteral("light"));
}
