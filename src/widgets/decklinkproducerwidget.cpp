/*
 * Offers the named capture cards and a fixed list of signal modes, and turns the current pair into
 * a "consumer:decklink:N" producer with an MLT profile name. The combo boxes hold the state: card
 * numbers and profile names sit in their item data, apart from the visible texts. loadPreset()
 * restores the selection from a saved preset or from an existing capture producer. A choice by the
 * user goes through onChanged(), which emits producerChanged if replaceShownProducer() returns a
 * producer.
 */
#include "decklinkproducerwidget.h"

#include "capturedevices.h"

#include <mltcontroller.h>
#include <util.h>

#include <Mlt.h>

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// One row of the signal list: the text shown and the MLT profile name kept as the entry's data.
// Presets store a row's position, so inserting or reordering rows changes what saved presets
// select; a row added at the end leaves them intact.
struct SignalMode
{
    const char* text;
    const char* profile;
};

// The first text is translated where the list is filled; the others are the
// names the trade uses everywhere.
const SignalMode kModes[] = {
    {"Detect Automatically", "auto"},
    {"HD 720p 50 fps", "atsc_720p_50"},
    {"HD 720p 59.94 fps", "atsc_720p_5994"},
    {"HD 720p 60 fps", "atsc_720p_60"},
    {"HD 1080i 25 fps", "atsc_1080i_50"},
    {"HD 1080i 29.97 fps", "atsc_1080i_5994"},
    {"HD 1080p 23.98 fps", "atsc_1080p_2398"},
    {"HD 1080p 24 fps", "atsc_1080p_24"},
    {"HD 1080p 25 fps", "atsc_1080p_25"},
    {"HD 1080p 29.97 fps", "atsc_1080p_2997"},
    {"HD 1080p 30 fps", "atsc_1080p_30"},
    {"SD NTSC", "dv_ntsc"},
    {"SD PAL", "dv_pal"},
    {"UHD 2160p 23.98 fps", "uhd_2160p_2398"},
    {"UHD 2160p 24 fps", "uhd_2160p_24"},
    {"UHD 2160p 25 fps", "uhd_2160p_25"},
    {"UHD 2160p 29.97 fps", "uhd_2160p_2997"},
    {"UHD 2160p 30 fps", "uhd_2160p_30"},
    {"UHD 2160p 50 fps", "uhd_2160p_50"},
    {"UHD 2160p 59.94 fps", "uhd_2160p_5994"},
    {"UHD 2160p 60 fps", "uhd_2160p_60"},
};

// Tells a preset's list index from a profile name: "12" is a number, "dv_pal" is not. The caller
// rules out a null pointer beforehand.
bool isInteger(const char* text)
{
    bool ok = false;
    QString::fromLatin1(text).toInt(&ok);
    return ok;
}

} // namespace

DecklinkProducerWidget::DecklinkProducerWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DecklinkProducerWidget"));
    auto layout = new QVBoxLayout(this);
    auto title = AbstractProducerWidget::titleLabel(tr("SDI/HDMI"), QStringLiteral("label"), this);
    Util::setColorsToHighlight(title, QPalette::Window);
    layout->addWidget(title);

    auto grid = new QGridLayout;
    auto deviceLabel = new QLabel(tr("Device"), this);
    deviceLabel->setObjectName(QStringLiteral("label_3"));
    m_deviceCombo = new QComboBox(this);
    m_deviceCombo->setObjectName(QStringLiteral("deviceCombo"));
    auto modeLabel = new QLabel(tr("Signal mode"), this);
    modeLabel->setObjectName(QStringLiteral("label_2"));
    m_profileCombo = new QComboBox(this);
    m_profileCombo->setObjectName(QStringLiteral("profileCombo"));
    deviceLabel->setBuddy(m_deviceCombo);
    modeLabel->setBuddy(m_profileCombo);
    grid->addWidget(deviceLabel, 0, 0);
    grid->addWidget(m_deviceCombo, 0, 1);
    grid->addWidget(modeLabel, 1, 0);
    grid->addWidget(m_profileCombo, 1, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    auto caution = new QLabel(tr("Please be aware that not every card model supports automatic "
                                 "signal detection, and not all cards support all of the signal "
                                 "modes."),
                              this);
    caution->setObjectName(QStringLiteral("label_4"));
    caution->setWordWrap(true);
    caution->setFrameShape(QFrame::StyledPanel);
    caution->setMargin(12);
    layout->addWidget(caution);
    m_note = new QLabel(tr("No SDI/HDMI capture card was found on this system."), this);
    m_note->setObjectName(QStringLiteral("noteLabel"));
    m_note->setWordWrap(true);
    layout->addWidget(m_note);
    layout->addStretch();

    // The loop variable must stay a reference, since the first row is recognised by comparing its
    // address with the start of the array. tr() gets the literal again so that the translation
    // tools can find it.
    for (const SignalMode& mode : kModes) {
        const QString text =
            (&mode == kModes) ? tr("Detect Automatically") : QString::fromLatin1(mode.text);
        m_profileCombo->addItem(text, QString::fromLatin1(mode.profile));
    }
    // A card without a name cannot be told from the others, so it is not
    // offered; each entry keeps its card's number, which the capture needs.
    const QStringList cards = CaptureDevices::current().sdiCards;
    // With the cards "A", "" and "B" the list has two entries, and the second carries card number
    // 2 although its index is 1.
    for (int card = 0; card < cards.size(); ++card) {
        if (!cards[card].isEmpty())
            m_deviceCombo->addItem(cards[card], card);
    }
    // Has to come after the list is filled, as it is the count of entries that decides. Cards that
    // were found but have no name still leave the note visible.
    m_note->setVisible(m_deviceCombo->count() == 0);

    QMetaObject::connectSlotsByName(this);
}

// Gives the number from the entry's data, not its index. The first entry added to an empty combo
// box becomes current by itself, so a list with cards has a selection from the start.
int DecklinkProducerWidget::currentCard() const
{
    return m_deviceCombo->currentIndex() < 0 ? -1 : m_deviceCombo->currentData().toInt();
}

Mlt::Producer* DecklinkProducerWidget::producer(Mlt::Profile& profile)
{
    const int card = currentCard();
    if (card < 0) {
        // Without a card MLT still opens a capture that never delivers a
        // picture; the opener is told instead.
        auto p = new Mlt::Producer(profile, "color:");
        // The resource has no digits at its end, so loadPreset() finds no card in it and leaves
        // the selection alone.
        p->set("resource", "consumer:decklink:none");
        p->set("error", 1);
        return p;
    }
    // Card 2 gives "consumer:decklink:2", the form that loadPreset() takes apart again.
    const QByteArray resource = QStringLiteral("consumer:decklink:%1").arg(card).toLatin1();
    auto p = new Mlt::Producer(profile, resource.constData());
    if (p->is_valid())
        p->set("profile", m_profileCombo->currentData().toString().toLatin1().constData());
    return p;
}

// "card" is the card's own number, while "profile" is the position in the mode list. Without a
// card the stored number is -1.
Mlt::Properties* DecklinkProducerWidget::getPreset() const
{
    auto p = new Mlt::Properties;
    p->set("card", currentCard());
    p->set("profile", m_profileCombo->currentIndex());
    return p;
}

// A number that is not in the list, such as the -1 of a preset saved without cards, leaves the
// current choice as it is.
void DecklinkProducerWidget::selectCard(int card)
{
    const int index = m_deviceCombo->findData(card);
    if (index >= 0)
        m_deviceCombo->setCurrentIndex(index);
}

// Changes just the combo boxes: setting an index from code does not emit activated(), so loading a
// set does not start a new capture.
void DecklinkProducerWidget::loadPreset(Mlt::Properties& preset)
{
    if (preset.get("card")) {
        selectCard(preset.get_int("card"));
    } else {
        // A capture producer names its card only in its resource.
        static const QRegularExpression cardPattern(QStringLiteral("decklink:(\\d+)$"));
        const QRegularExpressionMatch match =
            cardPattern.match(QString::fromUtf8(preset.get("resource")));
        if (match.hasMatch())
            selectCard(match.captured(1).toInt());
    }
    const char* profile = preset.get("profile");
    if (!profile)
        return;
    // A preset holds the list's index, a capture producer the profile's
    // name.
    const int index = isInteger(profile) ? preset.get_int("profile")
                                         : m_profileCombo->findData(QString::fromLatin1(profile));
    if (index >= 0 && index < m_profileCombo->count())
        m_profileCombo->setCurrentIndex(index);
}

void DecklinkProducerWidget::on_deviceCombo_activated(int)
{
    onChanged();
}

void DecklinkProducerWidget::on_profileCombo_activated(int)
{
    onChanged();
}

void DecklinkProducerWidget::onChanged()
{
    // The new capture replaces the old one in the player too, as with the
    // other capture forms.
    if (Mlt::Producer* replaced = replaceShownProducer())
        emit producerChanged(replaced);
}
