#include "frei0rgeneratorwidget.h"

#include "servicepresetwidget.h"

#include <Mlt.h>
#include <util.h>

#include <QDial>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace {

QByteArray propertyName(int index)
{
    return QByteArray::number(index);
}

} // namespace

Frei0rGeneratorWidget::Frei0rGeneratorWidget(const QString& formName, const QString& title,
                                             const char* service,
                                             const QList<Parameter>& parameters, int columns,
                                             QWidget* parent)
    : QWidget(parent)
    , m_service(service)
{
    // Named before the preset row is made: the row takes the name as its
    // folder once, and keeps it when a host renames the form later.
    if (objectName().isEmpty())
        setObjectName(formName);
    setWindowTitle(tr("Form"));

    auto layout = new QVBoxLayout(this);
    m_title = AbstractProducerWidget::titleLabel(title, QStringLiteral("nameLabel"), this);
    layout->addWidget(m_title);

    m_preset = new ServicePresetWidget(this);
    m_preset->setObjectName(QStringLiteral("preset"));
    layout->addWidget(m_preset);

    // One row per parameter (its name, a small dial and the number), in
    // as many columns as the form asks for: the properties page of the
    // window at its least size is about 400 x 300 pixels, which a grid of
    // titled dials outgrew, hiding dials and the preset row's buttons
    // behind scroll bars.
    auto grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    for (int i = 0; i < parameters.size(); ++i) {
        const Parameter& parameter = parameters.at(i);
        const QString base = QString::fromLatin1(parameter.name);
        auto label = new QLabel(parameter.title, this);
        label->setObjectName(base + QStringLiteral("Label"));
        auto dial = new QDial(this);
        dial->setObjectName(base + QStringLiteral("Dial"));
        dial->setRange(0, 100);
        dial->setNotchesVisible(true);
        dial->setFixedSize(dial->minimumSizeHint().expandedTo(QSize(50, 50)));
        dial->setValue(parameter.initial);
        dial->setToolTip(parameter.title);
        auto spinner = new QDoubleSpinBox(this);
        spinner->setObjectName(base + QStringLiteral("Spinner"));
        spinner->setRange(0.0, 1.0);
        spinner->setSingleStep(0.1);
        spinner->setDecimals(2);
        spinner->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        spinner->setValue(parameter.initial / 100.0);
        label->setBuddy(spinner);
        const int row = i / columns;
        const int column = 3 * (i % columns);
        grid->addWidget(label, row, column);
        grid->addWidget(dial, row, column + 1);
        grid->addWidget(spinner, row, column + 2);
        m_pairs.append({dial, spinner});
    }
    // Spare width goes to the names, keeping dials beside their numbers.
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(3 * c, 1);
    layout->addLayout(grid);
    layout->addStretch();
}

Frei0rGeneratorWidget::~Frei0rGeneratorWidget() = default;

void Frei0rGeneratorWidget::finishSetup()
{
    // The subclass's slots exist only once its own constructor runs.
    QMetaObject::connectSlotsByName(this);
    Util::setColorsToHighlight(m_title, QPalette::Window);
    QScopedPointer<Mlt::Properties> defaults(getPreset());
    m_preset->saveDefaultPreset(*defaults);
    m_preset->loadPresets();
}

int Frei0rGeneratorWidget::dialPosition(double value)
{
    // Truncating would turn 0.29 (just below 29 hundredths in binary) into
    // 28, and a dial moved to 29 would jump back to 28.
    return int(std::lround(value * 100.0));
}

QString Frei0rGeneratorWidget::parameterText(double value)
{
    return QString::number(value, 'f', 2);
}

Mlt::Producer* Frei0rGeneratorWidget::producer(Mlt::Profile& profile)
{
    auto p = new Mlt::Producer(profile, m_service.constData());
    for (int i = 0; i < m_pairs.size(); ++i)
        p->set(propertyName(i).constData(),
               parameterText(m_pairs.at(i).spinner->value()).toLatin1().constData());
    p->set("orvanta:caption", m_title->text().toUtf8().constData());
    p->set("orvanta:detail", m_title->text().toUtf8().constData());
    return p;
}

Mlt::Properties* Frei0rGeneratorWidget::getPreset() const
{
    auto p = new Mlt::Properties;
    for (int i = 0; i < m_pairs.size(); ++i)
        p->set(propertyName(i).constData(),
               parameterText(m_pairs.at(i).spinner->value()).toLatin1().constData());
    return p;
}

void Frei0rGeneratorWidget::loadPreset(Mlt::Properties& preset)
{
    m_loading = true;
    m_changedWhileLoading = false;
    for (int i = 0; i < m_pairs.size(); ++i)
        m_pairs.at(i).spinner->setValue(preset.get_double(propertyName(i).constData()));
    m_loading = false;
    if (m_changedWhileLoading && m_producer)
        emit producerChanged(m_producer.data());
    m_changedWhileLoading = false;
}

void Frei0rGeneratorWidget::dialMoved(int index, int position)
{
    if (index < 0 || index >= m_pairs.size())
        return;
    if (m_producer) {
        m_producer->set(propertyName(index).constData(), position / 100.0);
        if (m_loading)
            m_changedWhileLoading = true;
        else
            emit producerChanged(m_producer.data());
    }
    m_pairs.at(index).spinner->setValue(position / 100.0);
}

void Frei0rGeneratorWidget::spinnerChanged(int index, double value)
{
    if (index < 0 || index >= m_pairs.size())
        return;
    // The producer learns of a typed value through the dial's change.
    m_pairs.at(index).dial->setValue(dialPosition(value));
}

void Frei0rGeneratorWidget::on_preset_selected(void* p)
{
    auto preset = static_cast<Mlt::Properties*>(p);
    if (!preset)
        return;
    loadPreset(*preset);
    delete preset;
}

void Frei0rGeneratorWidget::on_preset_saveClicked()
{
    QScopedPointer<Mlt::Properties> preset(getPreset());
    m_preset->savePreset(preset.data());
}
