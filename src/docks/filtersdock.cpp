#include "filtersdock.h"

#include "attachedfiltersmodel.h"
#include "lanvoe.h"
#include "logger.h"
#include "metadatamodel.h"
#include "mltcontroller.h"
#include "qmlfilter.h"
#include "qmlmetadata.h"
#include "qmlview.h"

#include <QAction>
#include <QFileInfo>
#include <QIcon>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWidget>
#include <QUrl>

FiltersDock::FiltersDock(MetadataModel* metadataModel, AttachedFiltersModel* attachedModel,
                         bool video, QWidget* parent)
    : FiltersDock(metadataModel, attachedModel, video, Lanvoe::qmlDir(), parent)
{
}

FiltersDock::FiltersDock(MetadataModel* metadataModel, AttachedFiltersModel* attachedModel,
                         bool video, const QDir& qmlDir, QWidget* parent)
    : QDockWidget(tr("Filters"), parent)
    , m_metadataModel(metadataModel)
    , m_attachedModel(attachedModel)
    , m_video(video)
    , m_qmlDir(qmlDir)
    , m_quickView(new QQuickWidget(Lanvoe::sharedEngine(), this))
{
    LOG_DEBUG() << "begin";
    // The main window and its tests find each page by its name.
    setObjectName(video ? QStringLiteral("videoFiltersDock") : QStringLiteral("audioFiltersDock"));
    setWindowIcon(
        QIcon::fromTheme(QStringLiteral("view-filter"),
                         QIcon(QStringLiteral(":/icons/oxygen/32x32/actions/view-filter.png"))));
    toggleViewAction()->setIcon(windowIcon());
    setMinimumWidth(300);
    m_quickView->setFocusPolicy(Qt::StrongFocus);
    setWidget(m_quickView);

    // Made as the view's child so that it outlives the document's objects,
    // which the view deletes first when it goes.
    m_context = new QQmlContext(m_quickView->engine()->rootContext(), m_quickView);
    Lanvoe::setCommonProperties(m_context);
    m_context->setContextProperty(QStringLiteral("view"), new QmlView(m_quickView->quickWindow()));
    m_context->setContextProperty(QStringLiteral("metadatamodel"), m_metadataModel);
    m_context->setContextProperty(QStringLiteral("attachedfiltersmodel"), m_attachedModel);
    m_context->setContextProperty(QStringLiteral("filterDock"), this);
    m_context->setContextProperty(QStringLiteral("isVideo"), m_video);
    setCurrentFilter(nullptr, nullptr, -1);

    // The paths serve every view on the shared engine; the engine keeps
    // each once. A folder that is not there adds nothing. They are added
    // now, as before any other view loads, although the document itself
    // waits.
    QQmlEngine* engine = m_quickView->engine();
    for (const QString& path : {qmlDir.filePath(QStringLiteral("views/filter")),
                                qmlDir.filePath(QStringLiteral("modules"))}) {
        if (QFileInfo(path).isDir())
            engine->addImportPath(path);
    }
    m_quickView->setResizeMode(QQuickWidget::SizeRootObjectToView);
    m_quickView->setClearColor(palette().window().color());
    // Nothing told yet: the empty page the document starts as.
    m_rowAnnounced = false;

    connect(this, &QDockWidget::visibilityChanged, this, &FiltersDock::onSelectedTabChanged);
    LOG_DEBUG() << "end";
}

FiltersDock::~FiltersDock() = default;

void FiltersDock::ensureView()
{
    if (m_viewLoaded)
        return;
    m_viewLoaded = true;
    loadView(m_qmlDir);
    QQuickItem* root = loadedRoot();
    if (!root)
        return;
    // What the dock was told before the document was there.
    if (m_rowAnnounced) {
        if (m_rowHasPanel)
            QMetaObject::invokeMethod(root, "setCurrentFilter",
                                      Q_ARG(QVariant, QVariant(m_currentRow)));
        else
            QMetaObject::invokeMethod(root, "clearCurrentFilter",
                                      Q_ARG(QVariant, QVariant(m_currentRow)));
    }
    if (m_fadeInDuration)
        setFadeDuration(QStringLiteral("fadeIn"), m_fadeInDuration);
    if (m_fadeOutDuration)
        setFadeDuration(QStringLiteral("fadeOut"), m_fadeOutDuration);
}

void FiltersDock::loadView(const QDir& qmlDir)
{
    LOG_DEBUG() << "begin";
    QQmlEngine* engine = m_quickView->engine();
    const QString viewPath = qmlDir.filePath(QStringLiteral("views/filter"));
    const QString file = QDir(viewPath).filePath(QStringLiteral("filterview.qml"));
    if (!QFileInfo::exists(file)) {
        // An install without the filter views still runs, with empty docks.
        LOG_WARNING() << "the filter view document is missing:" << file;
    } else {
        // QQuickWidget::setSource would create the document in the engine's
        // root context, which every view on the engine shares; the document
        // is made in this dock's context instead and handed to the view.
        const QUrl source = QUrl::fromLocalFile(file);
        auto* component = new QQmlComponent(engine, source, m_quickView);
        QObject* root = component->isReady() ? component->create(m_context) : nullptr;
        if (root) {
            m_quickView->setContent(source, component, root);
        } else {
            for (const QQmlError& error : component->errors())
                LOG_WARNING() << error.toString();
            delete component;
        }
    }

    if (QQuickItem* root = loadedRoot()) {
        if (root->metaObject()->indexOfSignal("currentFilterRequested(int)") >= 0)
            connect(root, SIGNAL(currentFilterRequested(int)), this,
                    SIGNAL(currentFilterRequested(int)));
        else
            LOG_WARNING() << "the filter view has no signal currentFilterRequested(int)";
    }
    LOG_DEBUG() << "end";
}

QQuickWidget* FiltersDock::quickView()
{
    ensureView();
    return m_quickView;
}

QQuickItem* FiltersDock::rootObject()
{
    ensureView();
    return loadedRoot();
}

QQuickItem* FiltersDock::loadedRoot() const
{
    return m_quickView->rootObject();
}

void FiltersDock::showEvent(QShowEvent* event)
{
    // Before the view's first picture and before the page, now shown,
    // chooses its filter.
    ensureView();
    QDockWidget::showEvent(event);
}

QObject* FiltersDock::currentFilter() const
{
    return m_currentFilter.data();
}

void FiltersDock::setExtraQmlContextProperty(const QString& name, QObject* object)
{
    m_context->setContextProperty(name, object);
}

QObject* FiltersDock::extraQmlContextProperty(const QString& name) const
{
    return m_context->contextProperty(name).value<QObject*>();
}

void FiltersDock::setCurrentFilter(QObject* filter, QmlMetadata* meta, int index)
{
    auto* qmlFilter = qobject_cast<QmlFilter*>(filter);
    m_context->setContextProperty(QStringLiteral("filter"), qmlFilter);
    m_context->setContextProperty(QStringLiteral("metadata"), meta);
    m_currentRow = index;
    m_rowHasPanel = true;
    m_rowAnnounced = true;
    if (QQuickItem* root = loadedRoot())
        QMetaObject::invokeMethod(root, "setCurrentFilter", Q_ARG(QVariant, QVariant(index)));

    // Only the shown filter's changes concern the window. The controller
    // announces the same filter again when it refreshes the panel, which
    // must not relay each change twice.
    if (m_currentFilter && m_currentFilter != qmlFilter)
        disconnect(m_currentFilter, &QmlFilter::filterPropertyValueChanged, this,
                   &FiltersDock::filterParameterChanged);
    if (qmlFilter)
        connect(qmlFilter, &QmlFilter::filterPropertyValueChanged, this,
                &FiltersDock::filterParameterChanged, Qt::UniqueConnection);
    m_currentFilter = qmlFilter;
    emit currentFilterChanged();
}

void FiltersDock::clearCurrentFilter(int index)
{
    Mlt::Controller::singleton()->pause();
    // The panel going away connected its own functions to follow the
    // playhead; the next panel connects its own.
    disconnect(this, SIGNAL(positionChanged()), nullptr, nullptr);
    m_context->setContextProperty(QStringLiteral("metadata"), nullptr);
    m_currentRow = index;
    m_rowHasPanel = false;
    m_rowAnnounced = true;
    if (QQuickItem* root = loadedRoot())
        QMetaObject::invokeMethod(root, "clearCurrentFilter", Q_ARG(QVariant, QVariant(index)));
    // The controller deletes the old filter right after announcing the next
    // one; no binding may reach it in between. The view's own function above
    // still sees it, to take its panel down.
    m_context->setContextProperty(QStringLiteral("filter"), nullptr);
    if (m_currentFilter)
        disconnect(m_currentFilter, &QmlFilter::filterPropertyValueChanged, this,
                   &FiltersDock::filterParameterChanged);
    m_currentFilter = nullptr;
}

void FiltersDock::setCurrentRow(int index)
{
    m_currentRow = index;
    m_rowAnnounced = true;
    QQuickItem* root = loadedRoot();
    if (root && root->metaObject()->indexOfMethod("setCurrentRow(QVariant)") >= 0)
        QMetaObject::invokeMethod(root, "setCurrentRow", Q_ARG(QVariant, QVariant(index)));
}

void FiltersDock::setFadeDuration(const QString& objectName, int duration)
{
    QQuickItem* root = loadedRoot();
    if (!root)
        return;
    if (QObject* fade = root->findChild<QObject*>(objectName, Qt::FindChildrenRecursively))
        fade->setProperty("duration", duration);
}

void FiltersDock::setFadeInDuration(int duration)
{
    m_fadeInDuration = duration;
    setFadeDuration(QStringLiteral("fadeIn"), duration);
}

void FiltersDock::setFadeOutDuration(int duration)
{
    m_fadeOutDuration = duration;
    setFadeDuration(QStringLiteral("fadeOut"), duration);
}

void FiltersDock::setPosition(int position)
{
    m_position = position;
    emit clipPositionChanged();
    emit changePosition(position);
}

void FiltersDock::requestFadeDuration(bool fadeIn, int duration)
{
    emit fadeDurationRequested(fadeIn, duration);
}

void FiltersDock::setCurrentClipFrameFromTimeline(int position)
{
    // Where the timeline already is: sent back as a seek it would stop
    // playback on every frame.
    if (position == m_position)
        return;
    m_position = position;
    emit clipPositionChanged();
}

void FiltersDock::onChangePosition()
{
    // Only the shown filter's panel follows the playhead.
    if (m_currentFilter)
        emit positionChanged();
}

void FiltersDock::onSelectedTabChanged(bool visible)
{
    if (!visible)
        return;
    ensureView();
    if (QQuickItem* root = loadedRoot())
        QMetaObject::invokeMethod(root, "reChooseFilter");
}
