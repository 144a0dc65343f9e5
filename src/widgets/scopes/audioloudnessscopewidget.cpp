/*
 * Runs the audio of queued frames through an MLT filter and shows the readings in a QML view.
 * refreshScope(), on the worker thread, feeds the filter and gathers the peaks; a timer has
 * updateMeters() copy the results to the view's root object on the GUI thread. The menu's slots go
 * through setGraph(), which switches the filter, stores the choice and reloads the view. What the
 * two threads share is used under m_lock once the constructor is done.
 */
#include "audioloudnessscopewidget.h"

#include <lanvoe.h>
#include <logger.h>
#include <mltcontroller.h>
#include <tamselsettings.h>

#include <QAction>
#include <QDir>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMutexLocker>
#include <QPushButton>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Keeps one decimal: -23.04 becomes round(-230.4) / 10 = -23.0.
double roundedToTenth(double value)
{
    return std::round(value * 10.0) / 10.0;
}

} // namespace

AudioLoudnessScopeWidget::AudioLoudnessScopeWidget()
    : ScopeWidget(QStringLiteral("AudioLoudnessMeter"))
    , m_loudnessFilter(nullptr)
    , m_qview(new QQuickWidget(Lanvoe::sharedEngine(), this))
    , m_timeLabel(new QLabel(this))
    , m_timer(new QTimer(this))
{
    // The graph button's image is compiled into this library.
    Q_INIT_RESOURCE(scopes);
    LOG_DEBUG() << "begin";
    const TamselSettings& settings = TamselSettings::singleton();
    m_loudnessFilter = new Mlt::Filter(Mlt::Controller::singleton()->profile(), "loudness_meter");
    // The filter's names and the settings' names differ: "calc_program" goes with "integrated".
    // The same pairs return in the toggle slots and must agree with these.
    m_loudnessFilter->set("calc_program", settings.loudnessScopeShowMeter("integrated"));
    m_loudnessFilter->set("calc_shortterm", settings.loudnessScopeShowMeter("shortterm"));
    m_loudnessFilter->set("calc_momentary", settings.loudnessScopeShowMeter("momentary"));
    m_loudnessFilter->set("calc_range", settings.loudnessScopeShowMeter("range"));
    m_loudnessFilter->set("calc_peak", settings.loudnessScopeShowMeter("peak"));
    m_loudnessFilter->set("calc_true_peak", settings.loudnessScopeShowMeter("truepeak"));

    setAutoFillBackground(true);
    connect(m_timer, &QTimer::timeout, this, &AudioLoudnessScopeWidget::updateMeters);
    // The view changes at most about ten times a second, however many frames are analysed in
    // between.
    m_timer->start(100);

    m_qview->setFocusPolicy(Qt::StrongFocus);
    Lanvoe::setCommonProperties(m_qview->rootContext());

    auto vlayout = new QVBoxLayout(this);
    vlayout->setContentsMargins(4, 4, 4, 4);
    vlayout->addWidget(m_qview);
    auto hlayout = new QHBoxLayout;
    vlayout->addLayout(hlayout);

    auto menu = new QMenu(this);
    // Each row carries its own slot, because the action's signal passes only the checked state and
    // not which graph it is for.
    struct Graph
    {
        QString text;
        QString setting;
        void (AudioLoudnessScopeWidget::*slot)(bool);
    };
    const Graph graphs[] = {
        {tr("Momentary Loudness"), "momentary", &AudioLoudnessScopeWidget::onMomentaryToggled},
        {tr("Short Term Loudness"), "shortterm", &AudioLoudnessScopeWidget::onShorttermToggled},
        {tr("Integrated Loudness"), "integrated", &AudioLoudnessScopeWidget::onIntegratedToggled},
        {tr("Loudness Range"), "range", &AudioLoudnessScopeWidget::onRangeToggled},
        {tr("Peak"), "peak", &AudioLoudnessScopeWidget::onPeakToggled},
        {tr("True Peak"), "truepeak", &AudioLoudnessScopeWidget::onTruePeakToggled},
    };
    for (const Graph& graph : graphs) {
        QAction* action = menu->addAction(graph.text);
        action->setCheckable(true);
        action->setChecked(settings.loudnessScopeShowMeter(graph.setting));
        // Unlike toggled, triggered is not emitted by setChecked(), so only the user's choice
        // reaches setGraph() and its reload of the view.
        connect(action, &QAction::triggered, this, graph.slot);
    }

    auto configButton = new QToolButton(this);
    configButton->setObjectName("configureGraphsButton");
    configButton->setToolTip(tr("Configure Graphs"));
    configButton->setIcon(QIcon(":/icons/oxygen/16x16/actions/format-justify-fill.png"));
    // The button has no action of its own; a press opens the menu at once.
    configButton->setPopupMode(QToolButton::InstantPopup);
    configButton->setMenu(menu);
    hlayout->addWidget(configButton);

    auto resetButton = new QPushButton(tr("Reset"), this);
    resetButton->setToolTip(tr("Reset the measurement."));
    resetButton->setCheckable(false);
    resetButton->setMaximumWidth(100);
    connect(resetButton, &QPushButton::clicked, this,
            &AudioLoudnessScopeWidget::onResetButtonClicked);
    hlayout->addWidget(resetButton);

    m_timeLabel->setToolTip(tr("Time Since Reset"));
    m_timeLabel->setText("00:00:00:00");
    const QFontMetrics metrics(font());
    // A fixed size, measured on a text as long as a time code, keeps the label from changing width
    // with its digits.
    m_timeLabel->setFixedSize(metrics.horizontalAdvance("HH:MM:SS:MM"), metrics.height());
    hlayout->addWidget(m_timeLabel);
    hlayout->addStretch();

    // The constructor loads no QML itself; this signal does, once the scene graph is ready. Until
    // a load the view has no root object, which updateMeters() allows for.
    connect(m_qview->quickWindow(), &QQuickWindow::sceneGraphInitialized, this,
            &AudioLoudnessScopeWidget::resetQview);
    LOG_DEBUG() << "end";
}

AudioLoudnessScopeWidget::~AudioLoudnessScopeWidget()
{
    // Has to come before the delete, since refreshScope() works with the filter on the worker
    // thread.
    waitForRefresh();
    m_timer->stop();
    // The filter is not a QObject, so no parent deletes it as happens with the widgets and the
    // timer.
    delete m_loudnessFilter;
}

QString AudioLoudnessScopeWidget::getTitle()
{
    return tr("Audio Loudness");
}

void AudioLoudnessScopeWidget::setOrientation(Qt::Orientation orientation)
{
    // The field starts at -1, which is no Qt::Orientation, so the first call gets through.
    if (int(orientation) == m_orientation)
        return;
    // Equal limits fix one side: vertical is 300 wide and 250 to 500 high, horizontal is 320 high
    // and 250 to 500 wide.
    if (orientation == Qt::Vertical) {
        setMinimumSize(300, 250);
        setMaximumSize(300, 500);
    } else {
        setMinimumSize(250, 320);
        setMaximumSize(500, 320);
    }
    updateGeometry();
    m_orientation = orientation;
}

double AudioLoudnessScopeWidget::filterValue(const char* name)
{
    QMutexLocker locker(&m_lock);
    return m_loudnessFilter->get_double(name);
}

void AudioLoudnessScopeWidget::refreshScope(const QSize&, bool)
{
    SharedFrame sharedFrame;
    // Takes every waiting frame, not just the newest: loudness is measured over time, and a
    // skipped frame would be missing from the integrated value.
    while (m_queue.tryPop(&sharedFrame)) {
        if (!sharedFrame.is_valid() || sharedFrame.get_audio_samples() <= 0
            || sharedFrame.get_audio_channels() <= 0 || sharedFrame.get_audio_frequency() <= 0)
            continue;
        // Locked anew for each frame, so the GUI thread can get its turn between two of them.
        QMutexLocker locker(&m_lock);
        Mlt::Frame frame = processAudio(sharedFrame, *m_loudnessFilter, mlt_audio_f32le);
        if (!frame.is_valid())
            continue;
        // Several frames may pass between two timer ticks. The maxima keep a peak that a later
        // reading would hide: after -12, -3 and -9 the view gets -3.
        m_peak = qMax(m_peak, m_loudnessFilter->get_double("peak"));
        m_true_peak = qMax(m_true_peak, m_loudnessFilter->get_double("true_peak"));
        m_newData = true;
    }
    QString time;
    {
        QMutexLocker locker(&m_lock);
        const int frames = m_loudnessFilter->get_int("frames_processed");
        // Copied into a QString under the lock, as the filter's own text may not outlast its next
        // use.
        time = QString::fromUtf8(m_loudnessFilter->frames_to_time(frames, mlt_time_smpte_df));
    }
    // The label belongs to the GUI thread, so the text is set from that thread's event loop. This
    // happens even if the queue was empty.
    QMetaObject::invokeMethod(m_timeLabel, "setText", Qt::QueuedConnection, Q_ARG(QString, time));
}

bool AudioLoudnessScopeWidget::event(QEvent* event)
{
    const bool result = QWidget::event(event);
    // The view takes its background from the palette only in resetQview(), so a change of palette
    // needs a reload.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        resetQview();
    return result;
}

void AudioLoudnessScopeWidget::resetQview()
{
    LOG_DEBUG() << "begin";
    // Unloads the present scene, and its old readings with it; with status Null there is none to
    // unload.
    if (m_qview->status() != QQuickWidget::Null)
        m_qview->setSource(QUrl());

    QDir dir = Lanvoe::qmlDir();
    dir.cd("scopes");
    dir.cd("audioloudness");
    m_qview->engine()->addImportPath(dir.path());
    QDir modulesDir = Lanvoe::qmlDir();
    modulesDir.cd("modules");
    m_qview->engine()->addImportPath(modulesDir.path());
    m_qview->setResizeMode(QQuickWidget::SizeRootObjectToView);
    m_qview->quickWindow()->setColor(palette().window().color());
    m_qview->setSource(QUrl::fromLocalFile(dir.filePath("audioloudnessscope.qml")));

    QQuickItem* root = m_qview->rootObject();
    // There is no root object if the QML file could not be loaded; the switches then have nowhere
    // to go.
    if (!root)
        return;
    const TamselSettings& settings = TamselSettings::singleton();
    // A newly loaded scene has not been given the user's choice, so each load hands over all six
    // switches.
    root->setProperty("enableIntegrated", settings.loudnessScopeShowMeter("integrated"));
    root->setProperty("enableShortterm", settings.loudnessScopeShowMeter("shortterm"));
    root->setProperty("enableMomentary", settings.loudnessScopeShowMeter("momentary"));
    root->setProperty("enableRange", settings.loudnessScopeShowMeter("range"));
    root->setProperty("enablePeak", settings.loudnessScopeShowMeter("peak"));
    root->setProperty("enableTruePeak", settings.loudnessScopeShowMeter("truepeak"));
}

void AudioLoudnessScopeWidget::onResetButtonClicked()
{
    {
        QMutexLocker locker(&m_lock);
        m_loudnessFilter->set("reset", 1);
    }
    // Set here at once, because otherwise the old time would stay until refreshScope() next runs.
    m_timeLabel->setText("00:00:00:00");
    resetQview();
}

// The setting is stored before the reload because resetQview() reads the switches back from the
// settings; the other way round the view would show the previous choice. The lock covers the
// filter alone.
void AudioLoudnessScopeWidget::setGraph(const char* property, const QString& setting, bool checked)
{
    {
        QMutexLocker locker(&m_lock);
        m_loudnessFilter->set(property, checked);
    }
    TamselSettings::singleton().setLoudnessScopeShowMeter(setting, checked);
    resetQview();
}

void AudioLoudnessScopeWidget::onIntegratedToggled(bool checked)
{
    setGraph("calc_program", "integrated", checked);
}

void AudioLoudnessScopeWidget::onShorttermToggled(bool checked)
{
    setGraph("calc_shortterm", "shortterm", checked);
}

void AudioLoudnessScopeWidget::onMomentaryToggled(bool checked)
{
    setGraph("calc_momentary", "momentary", checked);
}

void AudioLoudnessScopeWidget::onRangeToggled(bool checked)
{
    setGraph("calc_range", "range", checked);
}

void AudioLoudnessScopeWidget::onPeakToggled(bool checked)
{
    setGraph("calc_peak", "peak", checked);
}

void AudioLoudnessScopeWidget::onTruePeakToggled(bool checked)
{
    setGraph("calc_true_peak", "truepeak", checked);
}

void AudioLoudnessScopeWidget::updateMeters()
{
    QMutexLocker locker(&m_lock);
    // With no frame analysed since the last tick the meters keep their values instead of falling
    // to -100.
    if (!m_newData)
        return;
    QQuickItem* root = m_qview->rootObject();
    if (root) {
        struct Value
        {
            const char* switchProperty;
            const char* qmlProperty;
            double value;
        };
        // The four loudness readings come straight from the filter, the two peaks from the maxima
        // gathered since the last tick.
        const Value values[] = {
            {"calc_program", "integrated", m_loudnessFilter->get_double("program")},
            {"calc_shortterm", "shortterm", m_loudnessFilter->get_double("shortterm")},
            {"calc_momentary", "momentary", m_loudnessFilter->get_double("momentary")},
            {"calc_range", "range", m_loudnessFilter->get_double("range")},
            {"calc_peak", "peak", m_peak},
            {"calc_true_peak", "truePeak", m_true_peak},
        };
        for (const Value& value : values) {
            // A graph that is switched off gets no value, so its property stays as the scene has
            // it.
            if (m_loudnessFilter->get_int(value.switchProperty))
                root->setProperty(value.qmlProperty, roundedToTenth(value.value));
        }
    }
    // The next interval starts from a floor that a higher reading replaces through qMax(). This is
    // done without a root object too, so peaks measured before the view loads are dropped.
    m_peak = -100.0;
    m_true_peak = -100.0;
    m_newData = false;
}
