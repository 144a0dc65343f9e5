#include "trackpropertieswidget.h"
#include "ui_trackpropertieswidget.h"

#include "changeblendmodecommand.h"
#include "maincontroller.h"
#include "multitrackmodel.h"
#include "timelinedock.h"
#include "timelinedockhost.h"

#include <logger.h>

#include <QScopedPointer>

namespace {

const char* const kBlendModeProperty = "1";

} // namespace

TrackPropertiesWidget::TrackPropertiesWidget(Mlt::Producer& track, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::TrackPropertiesWidget)
    , m_track(track)
{
    ui->setupUi(this);
    ui->nameLabel->setText(tr("Track: %1").arg(QString::fromUtf8(m_track.get("orvanta:name"))));
    ui->blendModeLabel->hide();
    ui->blendModeCombo->hide();
    // Choosing the entry already shown changes no index; it still counts
    // when the project spells the mode as older versions did.
    connect(ui->blendModeCombo, QOverload<int>::of(&QComboBox::activated), this,
            &TrackPropertiesWidget::onBlendModeActivated);

    if (!m_track.property_exists("orvanta:video"))
        return;
    // With GPU processing the track is composited by movit.overlay, which
    // has no blend modes: the panel shows only the name then.
    QScopedPointer<Mlt::Transition> transition(getTransition(QStringLiteral("frei0r.cairoblend")));
    if (!transition || !transition->is_valid())
        return;

    {
        const QSignalBlocker blocker(ui->blendModeCombo);
        // The stored values are the names cairoblend knows.
        ui->blendModeCombo->addItem(tr("Over"), QStringLiteral("normal"));
        ui->blendModeCombo->addItem(tr("Add"), QStringLiteral("add"));
        ui->blendModeCombo->addItem(tr("Saturate"), QStringLiteral("saturate"));
        ui->blendModeCombo->addItem(tr("Multiply"), QStringLiteral("multiply"));
        ui->blendModeCombo->addItem(tr("Screen", "blend mode"), QStringLiteral("screen"));
        ui->blendModeCombo->addItem(tr("Overlay"), QStringLiteral("overlay"));
        ui->blendModeCombo->addItem(tr("Darken"), QStringLiteral("darken"));
        ui->blendModeCombo->addItem(tr("Dodge"), QStringLiteral("colordodge"));
        ui->blendModeCombo->addItem(tr("Burn"), QStringLiteral("colorburn"));
        ui->blendModeCombo->addItem(tr("Hard Light"), QStringLiteral("hardlight"));
        ui->blendModeCombo->addItem(tr("Soft Light"), QStringLiteral("softlight"));
        ui->blendModeCombo->addItem(tr("Difference"), QStringLiteral("difference"));
        ui->blendModeCombo->addItem(tr("Exclusion"), QStringLiteral("exclusion"));
        ui->blendModeCombo->addItem(tr("HSL Hue"), QStringLiteral("hslhue"));
        ui->blendModeCombo->addItem(tr("HSL Saturation"), QStringLiteral("hslsaturation"));
        ui->blendModeCombo->addItem(tr("HSL Color"), QStringLiteral("hslcolor"));
        ui->blendModeCombo->addItem(tr("HSL Luminosity"), QStringLiteral("hslluminosity"));
    }
    ui->blendModeLabel->show();
    ui->blendModeCombo->show();
    QString mode = QString::fromUtf8(transition->get(kBlendModeProperty));
    onModeChanged(mode);
}

TrackPropertiesWidget::~TrackPropertiesWidget()
{
    delete ui;
}

QString TrackPropertiesWidget::canonicalBlendMode(const QString& mode)
{
    // Misspellings that older projects saved; cairoblend knows neither.
    if (mode == QLatin1String("hslsaturatation"))
        return QStringLiteral("hslsaturation");
    if (mode == QLatin1String("hslluminocity"))
        return QStringLiteral("hslluminosity");
    return mode;
}

void TrackPropertiesWidget::onModeChanged(QString& mode)
{
    // An unset mode is cairoblend's default, which "Over" stands for: an
    // undo back to no mode shows what the track then renders.
    const QString wanted = mode.isEmpty() ? QStringLiteral("normal") : canonicalBlendMode(mode);
    for (int i = 0; i < ui->blendModeCombo->count(); ++i) {
        if (ui->blendModeCombo->itemData(i).toString() == wanted) {
            const QSignalBlocker blocker(ui->blendModeCombo);
            ui->blendModeCombo->setCurrentIndex(i);
            return;
        }
    }
}

void TrackPropertiesWidget::on_blendModeCombo_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    QScopedPointer<Mlt::Transition> transition(getTransition(QStringLiteral("frei0r.cairoblend")));
    if (!transition || !transition->is_valid())
        return;
    const QString mode = ui->blendModeCombo->itemData(index).toString();
    if (mode == QString::fromUtf8(transition->get(kBlendModeProperty)))
        return;
    LOG_DEBUG() << "blend mode" << mode;
    MainController& controller = MainController::sharedInstance();
    auto* command = new Timeline::ChangeBlendModeCommand(
        controller.host().timelineDock()->model(), *transition,
        QString::fromLatin1(kBlendModeProperty), mode);
    // Bound to this panel: the connection goes with the panel, so an undo
    // after the panel was closed reaches no deleted object.
    connect(command, &Timeline::ChangeBlendModeCommand::modeChanged, this,
            &TrackPropertiesWidget::onModeChanged);
    controller.host().pushCommand(command);
}

void TrackPropertiesWidget::onBlendModeActivated(int index)
{
    // Only a mode spelled as older versions did is rewritten: cairoblend
    // renders such a track as "normal", whatever the panel shows. Any other
    // activation either changed the index (handled already) or chose the
    // mode in force.
    QScopedPointer<Mlt::Transition> transition(getTransition(QStringLiteral("frei0r.cairoblend")));
    if (!transition || !transition->is_valid())
        return;
    const QString mode = QString::fromUtf8(transition->get(kBlendModeProperty));
    if (canonicalBlendMode(mode) != mode)
        on_blendModeCombo_currentIndexChanged(index);
}

Mlt::Transition* TrackPropertiesWidget::getTransition(const QString& name)
{
    QScopedPointer<Mlt::Service> service(m_track.consumer());
    if (!service || !service->is_valid())
        return nullptr;
    // The track's consumer is the tractor's multitrack; its index there is
    // the B track of the transition that composites it.
    Mlt::Multitrack multitrack(*service);
    if (!multitrack.is_valid())
        return nullptr;
    const int count = multitrack.count();
    int trackIndex = count;
    for (int i = 0; i < count; ++i) {
        QScopedPointer<Mlt::Producer> track(multitrack.track(i));
        if (track && track->get_producer() == m_track.get_producer()) {
            trackIndex = i;
            break;
        }
    }
    // The planted transitions lie between the multitrack and the tractor.
    service.reset(service->consumer());
    while (service && service->is_valid()) {
        if (service->type() == mlt_service_tractor_type)
            return nullptr;
        if (service->type() == mlt_service_transition_type) {
            Mlt::Transition transition(*service);
            if (QString::fromUtf8(transition.get("mlt_service")) == name
                && transition.get_b_track() == trackIndex)
                return new Mlt::Transition(transition);
        }
        service.reset(service->consumer());
    }
    return nullptr;
}
