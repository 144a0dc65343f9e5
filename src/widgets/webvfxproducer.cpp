/*
 * Builds producers that render a web page, from a page address and two check boxes. The extension
 * box is not a property of its own but part of the resource: resourceFor() writes it as a prefix
 * and setProducer() reads it back. Reload makes a fresh producer from the form, copies the clip's
 * filters to it and hands it either to the timeline or to the player.
 */
#include "webvfxproducer.h"

#include "mediaclipproducer.h"
#include "mltcontroller.h"

#include <Mlt.h>
#include <logger.h>
#include <util.h>

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const char kPlain[] = "plain:";

} // namespace

WebvfxProducer::WebvfxProducer(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("WebvfxProducer"));
    setWindowTitle(tr("Form"));
    auto layout = new QFormLayout(this);
    m_urlLabel = new QLabel(this);
    m_urlLabel->setObjectName(QStringLiteral("urlLabel"));
    QFont bold = m_urlLabel->font();
    bold.setWeight(QFont::Bold);
    m_urlLabel->setFont(bold);
    m_urlLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_urlLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_urlLabel->setWordWrap(true);
    m_transparent = new QCheckBox(tr("Make background transparent"), this);
    m_transparent->setObjectName(QStringLiteral("transparentCheckBox"));
    m_webvfx = new QCheckBox(tr("Use WebVfx JavaScript extension"), this);
    m_webvfx->setObjectName(QStringLiteral("webvfxCheckBox"));
    m_webvfx->setToolTip(
        QStringLiteral("<b>%1</b><br>%2")
            .arg(tr("For Advanced Users"),
                 tr("If you enable this, and you do not use the WebVfx JavaScript extension, "
                    "your content will not render!")));
    m_reload = new QPushButton(tr("Reload"), this);
    m_reload->setObjectName(QStringLiteral("reloadButton"));
    layout->addRow(m_urlLabel);
    layout->addRow(m_transparent);
    layout->addRow(m_webvfx);
    layout->addRow(m_reload);

    QMetaObject::connectSlotsByName(this);
    m_reload->hide();
    Util::setColorsToHighlight(m_urlLabel, QPalette::Window);
}

// With the extension off, page "/a/b.html" becomes "webvfx:plain:/a/b.html"; with it on,
// "webvfx:/a/b.html".
QString WebvfxProducer::resourceFor(const QString& page, bool usesExtension)
{
    return QStringLiteral("webvfx:") + (usesExtension ? QString() : QString::fromLatin1(kPlain))
           + page;
}

Mlt::Producer* WebvfxProducer::producer(Mlt::Profile& profile)
{
    const QByteArray resource = resourceFor(m_urlLabel->text(), m_webvfx->isChecked()).toUtf8();
    auto p = new Mlt::Producer(profile, resource.constData());
    p->set("transparent", m_transparent->isChecked() ? 1 : 0);
    return p;
}

void WebvfxProducer::setProducer(Mlt::Producer* producer)
{
    m_reload->show();
    if (!producer) {
        AbstractProducerWidget::setProducer(nullptr);
        return;
    }
    QString page = QString::fromUtf8(producer->get("resource"));
    const bool plain = page.startsWith(QLatin1String(kPlain));
    // sizeof counts the closing zero byte, so 7 - 1 cuts the six characters of "plain:". A
    // resource without the prefix is shown whole, with the extension box ticked.
    if (plain)
        page.remove(0, int(sizeof(kPlain)) - 1);
    m_webvfx->setChecked(!plain);
    m_urlLabel->setText(page);
    m_transparent->setChecked(producer->get_int("transparent") != 0);
    AbstractProducerWidget::setProducer(producer);
}

void WebvfxProducer::on_reloadButton_clicked()
{
    if (!m_producer)
        return;
    Mlt::Controller* engine = Mlt::Controller::singleton();
    // Built by the method producer() from what the form shows. The scoped pointer frees the result
    // on every way out but the last, where take() gives it up.
    QScopedPointer<Mlt::Producer> rebuilt(producer(engine->profile()));
    if (!rebuilt->is_valid()) {
        // The clip keeps its place: an empty producer would replace it with
        // nothing.
        LOG_WARNING() << "the web page could not be rendered" << m_urlLabel->text();
        return;
    }
    // Done before the two ways part, so both the timeline and the player get the filters.
    Mlt::Controller::copyFilters(*m_producer, *rebuilt);
    if (MediaClipProducer::isTimelineClip(*m_producer)) {
        // The timeline owns the clip: it takes the rebuilt producer in the
        // clip's place and between the clip's points, instead of the player
        // showing a copy the timeline never learns of.
        rebuilt->set(MediaClipProducer::kTimelineMark,
                     m_producer->get(MediaClipProducer::kTimelineMark));
        rebuilt->set_in_and_out(m_producer->get_in(), m_producer->get_out());
        // The scoped pointer still owns the producer and deletes it when the slot returns, so a
        // receiver may use the pointer only during the signal.
        emit producerChanged(rebuilt.data());
        return;
    }
    // The engine is handed the producer for good here; playing starts only when it reports 0.
    if (engine->setProducer(rebuilt.take(), false) == 0)
        engine->play(1.0);
}
