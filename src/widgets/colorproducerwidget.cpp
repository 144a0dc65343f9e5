/*
 * Edits the colour of an MLT "color:" producer, with the swatch label's text as the form's state.
 * A colour from the dialog or a preset first goes through showColor(), which updates the label,
 * and then through writeColor(), which copies the label's text to the held producer and emits
 * producerChanged. producer() and getPreset() read the same label. Presets arrive through a queued
 * call, so they take effect after the signal that delivered them has been handled.
 */
#include "colorproducerwidget.h"

#include "dialogservice.h"
#include "servicepresetwidget.h"

#include <Mlt.h>

#include <QColorDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <memory>

ColorProducerWidget::ColorProducerWidget(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ColorProducerWidget"));
    setWindowTitle(tr("Form"));
    auto layout = new QVBoxLayout(this);
    m_title = AbstractProducerWidget::titleLabel(tr("Color"), QStringLiteral("label_2"), this);
    layout->addWidget(m_title);

    m_preset = new ServicePresetWidget(this);
    m_preset->setObjectName(QStringLiteral("preset"));
    layout->addWidget(m_preset);

    m_line = new QFrame(this);
    m_line->setObjectName(QStringLiteral("line"));
    m_line->setFrameShape(QFrame::HLine);
    m_line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(m_line);

    auto row = new QHBoxLayout;
    m_colorButton = new QPushButton(tr("Color..."), this);
    m_colorButton->setObjectName(QStringLiteral("colorButton"));
    m_colorButton->setMinimumSize(80, 24);
    m_colorLabel = new QLabel(QStringLiteral("#00000000"), this);
    m_colorLabel->setObjectName(QStringLiteral("colorLabel"));
    m_colorLabel->setTextInteractionFlags(Qt::TextSelectableByMouse
                                          | Qt::TextSelectableByKeyboard);
    m_colorLabel->setMinimumSize(120, 24);
    m_colorLabel->setAlignment(Qt::AlignCenter);
    row->addWidget(m_colorButton);
    row->addWidget(m_colorLabel, 1);
    layout->addLayout(row);
    layout->addStretch();

    // The slots are matched by object name ("colorButton", "preset"), so this has to follow the
    // naming of those children.
    QMetaObject::connectSlotsByName(this);
    setAttribute(Qt::WA_StyledBackground, true);
    // A sheet without a selector also applies to the children; the title, line and button get
    // sheets of their own below.
    setStyleSheet(QStringLiteral("background-color:rgb(26, 30, 34);"));

    // getPreset() reads m_colorLabel, so the default can be saved only after the label exists. It
    // holds the label's first text, "#00000000", which is fully transparent black.
    QScopedPointer<Mlt::Properties> defaults(getPreset());
    m_preset->saveDefaultPreset(*defaults);
    m_preset->loadPresets();

    m_title->setStyleSheet(QStringLiteral("color:rgb(185,185,185);"));
    QFont titleFont = m_title->font();
    titleFont.setPointSize(14);
    m_title->setFont(titleFont);
    m_line->setStyleSheet(QStringLiteral("color:black;"));
    m_colorButton->setStyleSheet(QStringLiteral(
        "QPushButton{border-radius:3px;border:1px solid;border-color:black;"
        "background-color:rgb(82,82,82);color:rgb(185,185,185);}"));
}

// QColor(255, 128, 0, 64) gives "#40FF8000"; the padding to two digits keeps the text at nine
// characters, a form QColor can read back.
QString ColorProducerWidget::colorText(const QColor& color)
{
    return QString::asprintf("#%02X%02X%02X%02X", color.alpha(), color.red(), color.green(),
                             color.blue());
}

// Tries the engine's notation before QColor's own parser, because the two put alpha at opposite
// ends: "0xFF000080" and "#80FF0000" both give red with alpha 128. An empty resource is no valid
// colour and ends as opaque black.
QColor ColorProducerWidget::colorFromResource(const QString& resource)
{
    const QString name = QFileInfo(resource).baseName();
    // The engine's own notation, red first and alpha last, which the
    // toolkit does not read; every colour clip the engine made itself
    // carries it.
    static const QRegularExpression engineNotation(
        QStringLiteral("^0x([0-9a-fA-F]{2})([0-9a-fA-F]{2})([0-9a-fA-F]{2})([0-9a-fA-F]{2})$"));
    const QRegularExpressionMatch match = engineNotation.match(name);
    if (match.hasMatch()) {
        return QColor(match.captured(1).toInt(nullptr, 16), match.captured(2).toInt(nullptr, 16),
                      match.captured(3).toInt(nullptr, 16),
                      match.captured(4).toInt(nullptr, 16));
    }
    const QColor color(name);
    if (!color.isValid())
        return QColor(0, 0, 0, 255);
    return color;
}

QString ColorProducerWidget::swatchStyle(const QColor& color)
{
    // value() is the largest of the red, green and blue channels, so (100,149,20) gets white text
    // and (200,0,0) black. name() yields "#RRGGBB", which leaves the alpha out of the background.
    return QStringLiteral("color: %1; background-color: %2")
        .arg(color.value() < 150 ? QStringLiteral("white") : QStringLiteral("black"),
             color.name());
}

void ColorProducerWidget::showColor(const QColor& color)
{
    m_colorLabel->setText(colorText(color));
    m_colorLabel->setStyleSheet(swatchStyle(color));
}

// Takes the colour from the label, so showColor() must run first or the old colour is written
// again. Without a held producer nothing is written or announced.
void ColorProducerWidget::writeColor()
{
    if (!m_producer)
        return;
    // The byte array is kept in a variable so that its data stays valid through the three set()
    // calls.
    const QByteArray text = m_colorLabel->text().toLatin1();
    m_producer->set("resource", text.constData());
    m_producer->set("orvanta:caption", text.constData());
    m_producer->set("orvanta:detail", text.constData());
    emit producerChanged(m_producer.data());
}

Mlt::Producer* ColorProducerWidget::producer(Mlt::Profile& profile)
{
    auto p = new Mlt::Producer(profile, "color:");
    const QByteArray text = m_colorLabel->text().toLatin1();
    p->set("resource", text.constData());
    p->set("orvanta:caption", text.constData());
    p->set("orvanta:detail", text.constData());
    return p;
}

// The caller owns the returned set and has to delete it.
Mlt::Properties* ColorProducerWidget::getPreset() const
{
    auto p = new Mlt::Properties;
    p->set("resource", m_colorLabel->text().toLatin1().constData());
    return p;
}

void ColorProducerWidget::loadPreset(Mlt::Properties& preset)
{
    // A set without "resource" gives an empty string here, and so shows and writes opaque black.
    showColor(colorFromResource(QString::fromUtf8(preset.get("resource"))));
    writeColor();
}

void ColorProducerWidget::on_colorButton_clicked()
{
    QColorDialog dialog;
    dialog.setOption(QColorDialog::ShowAlphaChannel);
    // Starting from the colour shown keeps its alpha when only the hue is
    // changed.
    dialog.setCurrentColor(colorFromResource(m_colorLabel->text()));
    // Cancelling leaves the swatch and the producer as they were.
    if (DialogService::instance().exec(dialog) != QDialog::Accepted)
        return;
    showColor(dialog.currentColor());
    writeColor();
}

void ColorProducerWidget::on_preset_selected(void* p)
{
    // The set is ours from here on. It is applied once the preset row has
    // finished its own handling; the call is dropped if the form goes
    // first, and the set with it: the call owns it, not a raw pointer in
    // the event queue.
    std::shared_ptr<Mlt::Properties> preset(static_cast<Mlt::Properties*>(p));
    if (!preset)
        return;
    QMetaObject::invokeMethod(
        this, [this, preset]() { loadPreset(*preset); }, Qt::QueuedConnection);
}

void ColorProducerWidget::on_preset_saveClicked()
{
    // The set remains owned here and is deleted when the slot returns.
    QScopedPointer<Mlt::Properties> preset(getPreset());
    m_preset->savePreset(preset.data());
}
