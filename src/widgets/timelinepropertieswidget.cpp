#include "timelinepropertieswidget.h"
#include "ui_timelinepropertieswidget.h"

#include <mltcontroller.h>
#include <util.h>

#include <QLocale>

TimelinePropertiesWidget::TimelinePropertiesWidget(Mlt::Service& service, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::TimelinePropertiesWidget)
    , m_service(service)
{
    ui->setupUi(this);
    Util::setColorsToHighlight(ui->nameLabel);
    // The same dark page and grey text as the transition and track panels
    // beside it in the properties dock, whose own colours would leave the
    // values dark on dark.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("TimelinePropertiesWidget { background-color: rgb(26, 30, 34); }"
                                 "#widget QLabel { color: rgb(185, 185, 185); }"));
    if (!m_service.is_valid())
        return;
    // The timeline has no video mode of its own: it plays in the project's.
    Mlt::Profile& profile = Mlt::Controller::singleton()->profile();
    ui->resolutionLabel->setText(
        QStringLiteral("%1 x %2").arg(profile.width()).arg(profile.height()));
    ui->aspectRatioLabel->setText(QStringLiteral("%1 : %2")
                                      .arg(profile.display_aspect_num())
                                      .arg(profile.display_aspect_den()));
    // %L: the frame rate is a number the user reads, in the user's locale.
    ui->frameRateLabel->setText(tr("%L1 fps").arg(profile.fps(), 0, 'g', 6));
    ui->scanModeLabel->setText(profile.progressive() ? tr("Progressive") : tr("Interlaced"));
    switch (profile.colorspace()) {
    case 601:
        ui->colorspaceLabel->setText(QStringLiteral("ITU-R BT.601"));
        break;
    case 709:
        ui->colorspaceLabel->setText(QStringLiteral("ITU-R BT.709"));
        break;
    default:
        ui->colorspaceLabel->setText(QString());
    }
}

TimelinePropertiesWidget::~TimelinePropertiesWidget()
{
    delete ui;
}
