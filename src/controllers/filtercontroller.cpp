/*
 * Builds a catalogue of filter descriptions from QML documents and frei0r plug-ins, and keeps one
 * panel object in step with the selected row of the attached filters' model. Loading is a queue of
 * steps, drained at once by loadFilterMetadata() or one step a timer tick after startLoading().
 * Adding a filter goes from an id or a catalogue row to its metadata and on to m_attached, whose
 * row signals come back here and move m_currentRow and m_currentFilter. Panels are told of the new
 * panel object before the old one is deleted. Keyframe changes go through the shown panel object
 * when it wraps the same MLT filter, else through a temporary one.
 */
#include "filtercontroller.h"

#include "filterinfo.h"
#include "filterthumbnails.h"
#include "frei0rmetadatacache.h"
#include "qmlfilter.h"

#include <lanvoe.h>
#include <logger.h>
#include <mltcontroller.h>
#include <qmlkeyframesmetadata.h>
#include <qmlkeyframesparameter.h>
#include <qmlmetadata.h>
#include <tamselsettings.h>
#include <util.h>

#include <Mlt.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTextStream>
#include <QTimerEvent>

#include <deque>
#include <memory>

namespace {

// Filter names and the English names their thumbnails are stored under.
const char* const kThumbnailNames[][2] = {
    {"Common", "常用"},
    {"Size and Position", "变换"},
    {"Rotate", "旋转"},
    {"Mirror", "镜像"},
    {"Wave", "波形"},
    {"3D Text", "3D文字"},
    {"Text", "文字"},
    {"Sepia Tone", "棕褐色调"},
    {"Blur", "模糊"},
    {"Crop", "裁剪"},
    {"Stabilize", "防抖动"},
    {"Brightness", "亮度"},
    {"Vignette", "光晕"},
    {"Contrast", "对比度"},
    {"White Balance", "白平衡"},
    {"Color Grading", "色彩分级"},
    {"Saturation", "饱和度"},
    {"Invert Colors", "反色"},
    {"Glow", "发光"},
    {"Overlay", "叠加"},
    {"Circular Frame", "环形边框"},
    {"Old Film-Grain", "老电影：颗粒"},
    {"Fade In Video", "视频淡入"},
    {"Fade Out Video", "视频淡出"},
    {"Opacity", "透明度"},
    {"Sharpen", "锐化"},
    {"Reduce Noise", "降噪"},
};

// Category codes and the names shown for them. The leading character of a
// code only orders the categories: it is not part of the name a person reads.
const char* const kCategoryNames[][2] = {
    {"1 Basic Processing", QT_TRANSLATE_NOOP("FilterController", "Basic Processing")},
    {"2 Text", QT_TRANSLATE_NOOP("FilterController", "Text")},
    {"3 Basic Coloring Tool", QT_TRANSLATE_NOOP("FilterController", "Basic Coloring Tool")},
    {"4 Denoise and Blur", QT_TRANSLATE_NOOP("FilterController", "Denoise and Blur")},
    {"5 Advanced Coloring Tool", QT_TRANSLATE_NOOP("FilterController", "Advanced Coloring Tool")},
    {"6 Light", QT_TRANSLATE_NOOP("FilterController", "Light")},
    {"7 Distort", QT_TRANSLATE_NOOP("FilterController", "Distort")},
    {"8 Art", QT_TRANSLATE_NOOP("FilterController", "Art")},
    {"9 Effect", QT_TRANSLATE_NOOP("FilterController", "Effect 1")},
    {"A Effect2", QT_TRANSLATE_NOOP("FilterController", "Effect 2")},
    {"B Black & White", QT_TRANSLATE_NOOP("FilterController", "Black & White")},
    {"C Other", QT_TRANSLATE_NOOP("FilterController", "Other")},
};

// The "qrc" scheme is the form QML loads. Code that opens the picture through QFile drops those
// three characters first, which leaves the ":/" form of a resource path.
const QLatin1String kThumbnailFolder("qrc:///icons/filters/");

// Exactly these two codes count: any other variant, "zh_TW" for one, is treated as not Chinese,
// and thumbnail names are then not translated back.
bool isChinese()
{
    const QString language = TamselSettings::singleton().language();
    return language == QLatin1String("zh") || language == QLatin1String("zh_CN");
}

// MLT transforms whose parameters are those of the affine transition they
// carry.
bool isTransformService(const QString& service)
{
    // The answer decides two things that must agree: the metadata is looked up as a transition's,
    // and the parameter names get the "transition." prefix.
    return service == QLatin1String("affine") || service == QLatin1String("size_position");
}

// A boolean as MLT metadata writes it: a number, or a word MLT's own
// metadata uses ("true", "yes"), which reading as a number would turn into
// false.
int booleanValue(const QString& text)
{
    const QString word = text.trimmed().toLower();
    if (word == QLatin1String("true") || word == QLatin1String("yes")
        || word == QLatin1String("on"))
        return 1;
    if (word == QLatin1String("false") || word == QLatin1String("no")
        || word == QLatin1String("off"))
        return 0;
    // Numbers pass through unclamped, so "2" stays 2; empty or unreadable text gives 0.
    return word.toInt();
}

// Reads with a decimal point whatever the user's language. A missing property reads as empty text
// and so gives 0.0, as unreadable text does.
double number(Mlt::Properties& properties, const char* name)
{
    bool ok = false;
    const double value = QString::fromUtf8(properties.get(name)).trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace

// Turns "['a','b']" into a and b. Quotes and brackets go wherever they stand, spaces stay ("['a',
// 'b']" gives " b" as its second item), and empty text gives a list of one empty string, not an
// empty list.
QStringList strToList(const QString& text)
{
    QString items = text;
    items.remove(QLatin1Char('\''));
    items.remove(QLatin1Char('['));
    items.remove(QLatin1Char(']'));
    return items.split(QLatin1Char(','));
}

// Nothing of the catalogue is read here: a zero timer starts the load on a later pass of the event
// loop, which leaves the owner time to call deferLoading() first.
FilterController::FilterController(QObject* parent)
    : QObject(parent)
    , m_qmlDir(Lanvoe::qmlDir())
    , m_resourcesPath(Util::resourcesPath())
    , m_frei0rDirs(defaultFrei0rDirs())
    , m_frei0rCacheFile(Util::applicationUserDataPath() + QStringLiteral("/frei0r-metadata.json"))
{
    // The thumbnails are resources of a static library: registered before
    // the first entry asks for its picture.
    initFilterThumbnails();
    // The attached model finds the description of each filter through this controller, so a lookup
    // from there can also finish a catalogue load that is deferred or part-way.
    m_attached.setMetadataLookup(
        [this](Mlt::Service& filter) { return metadataForService(&filter); });
    connect(&m_attached, &AttachedFiltersModel::changed, this, []() {
        if (Mlt::Controller* engine = Mlt::Controller::singleton())
            engine->refreshConsumer(false);
    });
    // Runs while the old rows still exist, so the panels let go of their filter before the model
    // drops it.
    connect(&m_attached, &QAbstractItemModel::modelAboutToBeReset, this,
            [this]() { setCurrentFilter(-1); });
    // A text template's title is its words, which its panel edits.
    connect(this, &FilterController::filterPropertyValueChanged, &m_attached,
            &AttachedFiltersModel::refreshTitle);
    connect(&m_attached, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int) { onRowsRemoved(first); });
    // A new filter becomes current once the attaching call (and the undo
    // step it records) has finished. The row is followed until then: an
    // undo, a reset or another insert may move or drop it meanwhile.
    connect(&m_attached, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int) {
                const QPersistentModelIndex index(m_attached.index(first, 0));
                QMetaObject::invokeMethod(
                    this, [this, index]() { onRowInserted(index); }, Qt::QueuedConnection);
            });
    connect(&m_attached, &AttachedFiltersModel::duplicateAddFailed, this,
            &FilterController::onDuplicateAddFailed);
    connect(&m_attached, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int first, int, const QModelIndex&, int destination) {
                onRowsMoved(first, destination);
            });
    // ORVANTA_TEST_NO_FILTER_CATALOGUE (testhooks.h) leaves it unloaded.
    if (qEnvironmentVariableIntValue("ORVANTA_TEST_NO_FILTER_CATALOGUE") != 1)
        m_loadTimer = startTimer(0, Qt::CoarseTimer);
}

FilterController::~FilterController()
{
    // replaceCurrentFilter() deletes each earlier panel object; the last one is left for here.
    delete m_currentFilter;
}

void FilterController::setTimelineModel(MultitrackModel* model)
{
    m_attached.setTimelineModel(model);
}

// The order is a precedence: planFrei0rLoad() takes a plug-in from the first folder that holds its
// name, so the application's own folder wins over FREI0R_PATH, and that over the system's.
QStringList FilterController::defaultFrei0rDirs()
{
    QStringList dirs;
    dirs << QDir(QCoreApplication::applicationDirPath())
                .absoluteFilePath(QStringLiteral("lib/frei0r-1"));
    // Where the engine's frei0r module looks, so the catalogue offers the
    // plug-ins the engine can load.
    const QString path = QString::fromLocal8Bit(qgetenv("FREI0R_PATH"));
    for (const QString& dir : path.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        dirs << dir;
    dirs << QStringLiteral("/usr/lib/frei0r-1") << QStringLiteral("/usr/local/lib/frei0r-1")
         << QStringLiteral("/usr/lib/x86_64-linux-gnu/frei0r-1")
         << QStringLiteral("/usr/lib/aarch64-linux-gnu/frei0r-1");
    // The first occurrence stays, so a system folder also named in FREI0R_PATH keeps the higher
    // place.
    dirs.removeDuplicates();
    return dirs;
}

// Serves two timers: m_loadTimer fires once and loads everything in one go, m_sliceTimer repeats
// until the queue is empty.
void FilterController::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_sliceTimer) {
        // One document or plug-in a pass of the event loop: the window
        // stays responsive while the catalogue fills.
        if (!m_loadSteps.empty()) {
            // While a step runs, a lookup made from inside it may reach loadFilterMetadata(),
            // which returns on this flag instead of draining the queue from within the step.
            m_loading = true;
            runLoadStep();
            m_loading = false;
        }
        // Tested after the step, since a step may have queued more. An empty plan, as when the
        // filter folder is missing, ends on the first tick.
        if (m_loadSteps.empty())
            finishLoad();
        return;
    }
    if (event->timerId() != m_loadTimer)
        return QObject::timerEvent(event);
    killTimer(m_loadTimer);
    // Zero stands for "no timer pending", which deferLoading() and loadFilterMetadata() test.
    m_loadTimer = 0;
    loadFilterMetadata();
}

// Filled on first use and kept. While the engine has no repository the set stays empty, and the
// next call tries again.
const QSet<QString>& FilterController::filterServices() const
{
    if (!m_filterServices.isEmpty())
        return m_filterServices;
    Mlt::Repository* repository = Mlt::Controller::singleton()->repository();
    if (!repository)
        return m_filterServices;
    std::unique_ptr<Mlt::Properties> filters(repository->filters());
    for (int i = 0; filters && i < filters->count(); ++i)
        m_filterServices.insert(QString::fromLatin1(filters->get_name(i)));
    return m_filterServices;
}

// The caller owns the result. Null means that the document failed to compile or made an object of
// another type, which is logged and deleted here.
QmlMetadata* FilterController::createMetadata(QQmlComponent& component) const
{
    QObject* object = component.create();
    auto* meta = qobject_cast<QmlMetadata*>(object);
    if (!meta) {
        // A document that made something else has no error text of its own.
        if (component.isError())
            LOG_WARNING() << component.errorString();
        else
            LOG_WARNING() << component.url().toString() << "does not describe a filter";
        delete object;
    }
    return meta;
}

// Returns with the catalogue complete, whichever way the load was to start. When slices have
// already run, m_loadPlanned keeps the steps from being queued a second time: with 15 of 40 done,
// only the remaining 25 run here, plus those that the frei0r step adds.
void FilterController::loadFilterMetadata()
{
    // Once only: the catalogue's rows are addresses for the resource docks.
    // A load in progress (in slices) is finished here, at once.
    if (m_loaded || m_loading)
        return;
    if (m_loadTimer) {
        killTimer(m_loadTimer);
        m_loadTimer = 0;
    }
    m_deferred = false;
    m_loading = true;
    if (!m_loadPlanned)
        planLoad();
    // The queue is tested anew each time because the frei0r step appends one step per plug-in to
    // it.
    while (!m_loadSteps.empty())
        runLoadStep();
    m_loading = false;
    finishLoad();
}

// Has an effect only while the first timer is still pending. From then on nothing loads until
// startLoading() is called or a lookup needs the catalogue.
void FilterController::deferLoading()
{
    if (m_loaded || !m_loadTimer)
        return;
    killTimer(m_loadTimer);
    m_loadTimer = 0;
    m_deferred = true;
}

// Does nothing unless deferLoading() took effect before. The folders are listed at once; the
// documents are read one a tick.
void FilterController::startLoading()
{
    if (m_loaded || !m_deferred)
        return;
    m_deferred = false;
    planLoad();
    m_sliceTimer = startTimer(0);
}

// Called by the const lookups, hence the const_cast. With neither flag set, as before the first
// timer has fired or when the catalogue is left unloaded, no load is forced and the caller gets
// the catalogue as it stands.
void FilterController::completeLoadInProgress() const
{
    // A catalogue part-way loaded, or due once the window shows, is never
    // what a caller sees: it is finished first.
    if (!m_loaded && (m_deferred || m_loadPlanned))
        const_cast<FilterController*>(this)->loadFilterMetadata();
}

// Only lists folders and queues steps; no document is compiled here. The planned flag is set
// before the early return, so a missing folder ends as a finished, empty load rather than one
// planned again.
void FilterController::planLoad()
{
    m_loadPlanned = true;
    QDir folders = m_qmlDir;
    if (!folders.cd(QStringLiteral("filters_pro")))
        return;
    const QStringList names
        = folders.entryList(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Executable);
    bool frei0r = false;
    for (const QString& name : names) {
        // Held back rather than queued in its alphabetical place, because its folder holds
        // templates for plug-ins and not descriptions of single filters.
        if (name == QLatin1String("frei0r")) {
            frei0r = true;
            continue;
        }
        QDir folder = folders;
        folder.cd(name);
        const QStringList files = folder.entryList(
            {QStringLiteral("meta*.qml")}, QDir::Files | QDir::Readable | QDir::NoDotAndDotDot);
        for (const QString& file : files) {
            // Folder, name and file are captured by value: the step runs after these loops have
            // ended.
            m_loadSteps.push_back([this, folder, name, file] {
                LOG_DEBUG() << "reading filter metadata" << name << file;
                QQmlComponent component(Lanvoe::sharedEngine(), folder.absoluteFilePath(file));
                QmlMetadata* meta = createMetadata(component);
                if (!meta)
                    return;
                // A document whose service the engine does not have is dropped, so the catalogue
                // offers no filter that could not be created. The object is deleted here because
                // it never reaches registerMetadata().
                if (!filterServices().contains(meta->mlt_service())) {
                    LOG_DEBUG() << "mlt_service is not available" << name << meta->mlt_service();
                    delete meta;
                    return;
                }
                registerMetadata(meta, folder, true);
            });
        }
    }
    // After the documents: a plug-in named as one of them is told apart by
    // its name.
    if (frei0r)
        m_loadSteps.push_back([this] { planFrei0rLoad(m_loadSteps); });
}

// The queue must not be empty.
void FilterController::runLoadStep()
{
    // Taken off the queue before it runs, so that a step which appends to the same queue, as the
    // frei0r one does, works on a queue that no longer holds itself.
    const std::function<void()> step = std::move(m_loadSteps.front());
    m_loadSteps.pop_front();
    step();
}

void FilterController::finishLoad()
{
    if (m_sliceTimer) {
        killTimer(m_sliceTimer);
        m_sliceTimer = 0;
    }
    m_loadPlanned = false;
    // Set before the signal, so that a listener which looks up filters at once finds the load
    // finished and does not start another.
    m_loaded = true;
    emit filtersInfoLoaded();
}

// The last step for an entry, after which the model holds it. Name and kind must be set before,
// since the thumbnail is chosen from them. importParameters is false for frei0r plug-ins, whose
// parameters were already filled from their own metadata.
void FilterController::registerMetadata(QmlMetadata* meta, const QDir& folder,
                                        bool importParameters)
{
    meta->setThumbnail(getFilterThumbnailPath(meta->name(), meta->isAudio()));
    meta->loadSettings();
    meta->setPath(folder);
    meta->setParent(nullptr);
    if (importParameters)
        loadFilterParameter(meta);
    // Added last, so that the row appears with its picture, settings and parameters in place.
    m_metadataModel.add(meta);
}

// Adds the entry just as it is: thumbnail, path, settings and parameters are not touched, unlike
// in registerMetadata().
void FilterController::addMetadata(QmlMetadata* metadata)
{
    m_metadataModel.add(metadata);
}

// Finds the engine's metadata for the entry's service and hands it to the overload below. Without
// a repository or metadata the entry keeps the parameters it has.
void FilterController::loadFilterParameter(QmlMetadata* meta)
{
    if (!meta)
        return;
    const QString service = meta->mlt_service();
    const bool transform = isTransformService(service);
    Mlt::Repository* repository = Mlt::Controller::singleton()->repository();
    if (!repository)
        return;
    const QByteArray serviceName = service.toUtf8();
    std::unique_ptr<Mlt::Properties> metadata(
        repository->metadata(transform ? mlt_service_transition_type : mlt_service_filter_type,
                             serviceName.constData()));
    if (metadata && metadata->is_valid())
        loadFilterParameter(meta, *metadata);
}

// Turns each entry of the engine's "parameters" list into a QmlKeyframesParameter appended to
// meta's keyframes. It appends without looking for duplicates, so a second call for the same meta
// would list everything twice.
void FilterController::loadFilterParameter(QmlMetadata* meta, Mlt::Properties& metadata)
{
    const QString service = meta->mlt_service();
    const bool frei0rService = service.contains(QLatin1String("frei0r"));
    const bool transform = isTransformService(service);
    // Nested lists are plain data in MLT 7's metadata: read them as such
    // (its typed accessor finds no properties there).
    auto nested = [](void* data) {
        // The wrapper holds a reference of its own, so deleting it leaves the nested list with the
        // metadata it belongs to.
        return std::unique_ptr<Mlt::Properties>(data ? new Mlt::Properties(mlt_properties(data))
                                                     : nullptr);
    };
    std::unique_ptr<Mlt::Properties> parameters = nested(metadata.get_data("parameters"));
    if (!parameters || !parameters->is_valid() || parameters->count() < 1)
        return;
    for (int i = 0; i < parameters->count(); ++i) {
        std::unique_ptr<Mlt::Properties> entry
            = nested(mlt_properties_get_data_at(parameters->get_properties(), i, nullptr));
        if (!entry || !entry->is_valid())
            continue;
        // Plain services list only what the panel's controls edit; a frei0r
        // plug-in has no panel of its own, so every parameter is offered.
        if (!frei0rService && qstrcmp(entry->get("bAdjustedByControls"), "1") != 0)
            continue;
        auto* parameter = new QmlKeyframesParameter(meta);
        parameter->setSupportAnimationFlag(QString::fromUtf8(entry->get("bHaveAnimationEffect")));
        const QString type = QString::fromUtf8(entry->get("type"));
        const QString defaultText = QString::fromUtf8(entry->get("default"));
        if (type == QLatin1String("boolean")) {
            parameter->setParaType(QStringLiteral("bool"));
            parameter->setMinimum(number(*entry, "minimum"));
            parameter->setMaximum(number(*entry, "maximum"));
            // Goes through booleanValue() so that a default of "yes" becomes "1" and not "0".
            parameter->setDefaultValue(QString::number(booleanValue(defaultText)));
        } else if (type == QLatin1String("float") || type == QLatin1String("integer")) {
            // Integers are edited as doubles too. Six significant digits are kept for the default:
            // "0.3333333" becomes "0.333333", and unreadable text becomes "0". For frei0r the
            // animation flag read above is overridden to "1".
            parameter->setParaType(QStringLiteral("double"));
            parameter->setMinimum(number(*entry, "minimum"));
            parameter->setMaximum(number(*entry, "maximum"));
            parameter->setDefaultValue(QString::number(defaultText.trimmed().toDouble(), 'g', 6));
            if (frei0rService)
                parameter->setSupportAnimationFlag(QStringLiteral("1"));
        } else if (type == QLatin1String("color")) {
            parameter->setParaType(QStringLiteral("color"));
            // Kept as written: a colour ("#00cc00") read as a rectangle gives
            // numbers that are no colour at all.
            parameter->setDefaultValue(defaultText);
        } else if (type == QLatin1String("string")) {
            parameter->setParaType(QStringLiteral("string"));
            parameter->setDefaultValue(defaultText);
        } else if (type == QLatin1String("position")) {
            // No default is taken over for a position.
            parameter->setParaType(QStringLiteral("position"));
        } else if (type == QLatin1String("rect")) {
            parameter->setParaType(QStringLiteral("rect"));
            parameter->setDefaultValue(defaultText);
        }
        // A type that none of the branches knows still gets a parameter, with the kind and default
        // it was constructed with.
        const QString identifier = QString::fromUtf8(entry->get("identifier"));
        // The affine filter passes properties with this prefix on to its transition, so the
        // identifier "rect" has to be set as "transition.rect".
        parameter->setProperty(transform ? QStringLiteral("transition.") + identifier : identifier);
        parameter->setName(QString::fromUtf8(entry->get("title")));
        parameter->setExplanation(QString::fromUtf8(entry->get("description")));
        parameter->setObjectName(QString::fromUtf8(entry->get("objectName")));
        parameter->setControlType(QString::fromUtf8(entry->get("controlType")));
        // Added to the functions the parameter starts with, not put in their place.
        if (entry->get("factorFunc"))
            parameter->setFactorFunc(parameter->factorFunc()
                                     + strToList(QString::fromUtf8(entry->get("factorFunc"))));
        meta->keyframes()->appendParameter(parameter);
    }
}

// Runs all frei0r steps at once on a queue of its own. It neither sets m_loaded nor emits
// filtersInfoLoaded.
void FilterController::loadFrei0rFilterMetadata()
{
    std::deque<std::function<void()>> steps;
    planFrei0rLoad(steps);
    while (!steps.empty()) {
        const std::function<void()> step = std::move(steps.front());
        steps.pop_front();
        step();
    }
}

// Queues one step per template and usable plug-in. Choosing the plug-ins is done here, by file
// name and service; their metadata is read only in the steps. The caller's queue may be the one
// being drained.
void FilterController::planFrei0rLoad(std::deque<std::function<void()>>& steps)
{
    QDir templateDir = m_qmlDir;
    if (!templateDir.cd(QStringLiteral("filters_pro")) || !templateDir.cd(QStringLiteral("frei0r")))
        return;
    const QSet<QString>& services = filterServices();
    Mlt::Repository* repository = Mlt::Controller::singleton()->repository();
    if (!repository)
        return;
    // Shared by the plug-ins' steps; the cache writes what it learnt when
    // the last of them has run.
    struct Frei0rLoad
    {
        // Opened once for all plug-ins: each step holds a shared pointer to this, so the cache is
        // destroyed with the last step that refers to it.
        Frei0rLoad(const QString& cacheFile, const QString& seedFile)
            : cache(cacheFile, seedFile)
        {
        }
        Frei0rMetadataCache cache;
        QSet<QString> documentNames;
    };
    // The seed, made at build time, spares a first run the loading of every
    // plug-in.
    auto load = std::make_shared<Frei0rLoad>(
        m_frei0rCacheFile, m_resourcesPath + QStringLiteral("/filters/frei0r-metadata.json"));
    // A snapshot of the names in the catalogue now, hence the need to plan after the documents
    // have loaded. Plug-ins registered later are not in it, so two plug-ins with the same title
    // are not told apart.
    for (int row = 0; row < m_metadataModel.rowCount(); ++row)
        load->documentNames.insert(m_metadataModel.get(row)->name());
    const QStringList templates = templateDir.entryList(
        {QStringLiteral("meta*.qml")}, QDir::Files | QDir::Readable | QDir::NoDotAndDotDot);
    for (const QString& templateFile : templates) {
        auto categories = std::make_shared<QMap<QString, QString>>();
        readFilterTypeFromFile(m_resourcesPath + QStringLiteral("/filters/frei0r.txt"), *categories);
        // One compilation serves every plug-in: each entry is a new object
        // of the same document.
        auto component = std::make_shared<QQmlComponent>(Lanvoe::sharedEngine(),
                                                         templateDir.absoluteFilePath(templateFile));
        // Started afresh for each template, so every template gives its own entry for a plug-in,
        // while a second folder does not.
        QSet<QString> seen;
        for (const QString& dirPath : qAsConst(m_frei0rDirs)) {
            const QStringList plugins
                = QDir(dirPath).entryList({QStringLiteral("*.so")}, QDir::Files);
            for (const QString& fileName : plugins) {
                // Drops ".so": "glow.so" gives "glow", the name used for the service "frei0r.glow"
                // and for the category lookup.
                const QString base = fileName.left(fileName.size() - 3);
                // A plug-in installed in two folders is one service of the
                // engine.
                if (seen.contains(base))
                    continue;
                seen.insert(base);
                // Matched anywhere in the file name, so "alphagrad.so" is left out just as a plain
                // "alpha.so" would be.
                if (fileName.contains(QLatin1String("alpha"))
                    || fileName.contains(QLatin1String("curves")))
                    continue;
                // Crashes the engine on any clip MLT scales to the project's
                // size with its own default settings: offered, it would take
                // the program down with the user's work.
                if (base == QLatin1String("3dflippo"))
                    continue;
                const QString service = QStringLiteral("frei0r.") + base;
                if (!services.contains(service))
                    continue;
                const QString pluginPath = QDir(dirPath).filePath(fileName);
                // The shared pointers keep cache, categories and compiled template alive until the
                // step has run, long after this method returned.
                steps.push_back([this, load, categories, component, templateDir, repository,
                                 base, service, pluginPath] {
                    std::unique_ptr<Mlt::Properties> metadata
                        = load->cache.metadata(*repository, service, pluginPath);
                    // The metadata also tells what kind of service it describes; anything but a
                    // filter gets no entry.
                    if (!metadata || !metadata->is_valid()
                        || qstrcmp(metadata->get("type"), "filter") != 0)
                        return;
                    QmlMetadata* meta = createMetadata(*component);
                    if (!meta)
                        return;
                    if (categories->contains(base))
                        meta->setFilterType(categories->value(base));
                    meta->setType(QmlMetadata::Filter);
                    // A plug-in whose title is that of a document
                    // ("Brightness", "Glow") would show as a second entry of
                    // the same name and picture for another filter.
                    const QString title = QString::fromUtf8(metadata->get("title"));
                    // With a document already called "Glow", the plug-in of that title is listed
                    // as "Glow (frei0r)". The thumbnail is looked up by this changed name as well.
                    meta->setName(load->documentNames.contains(title) ? tr("%1 (frei0r)").arg(title)
                                                                      : title);
                    meta->set_mlt_service(service);
                    // "frei0r.glow" becomes "frei0r_glow", which getFiltersInfo() uses as the
                    // preview's file name, "frei0r_glow.mlt".
                    meta->setObjectName(QString(service).replace(QLatin1Char('.'), QLatin1Char('_')));
                    // Parameters that the template brought along go first, so that the list holds
                    // only this plug-in's own.
                    meta->keyframes()->clearParameter();
                    loadFilterParameter(meta, *metadata);
                    registerMetadata(meta, templateDir, false);
                });
            }
        }
    }
}

// Reads lines such as "glow:6 Light" into name and category. The first line for a name wins, text
// after a second colon is ignored, and spaces are kept, so a space before the colon would become
// part of the name. An unreadable file leaves the map as it was.
void FilterController::readFilterTypeFromFile(const QString& path, QMap<QString, QString>& map)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    // Without this Qt 5 would decode the file by the system's locale.
    in.setCodec("UTF-8");
    while (!in.atEnd()) {
        const QStringList parts = in.readLine().split(QLatin1Char(':'));
        // A line without a category names nothing.
        if (parts.size() < 2)
            continue;
        if (!map.contains(parts.at(0)))
            map.insert(parts.at(0), parts.at(1));
    }
}

// Always returns a picture that the catalogue can name: one shared picture for audio, the filter's
// own if it exists, else the common one.
QString FilterController::getFilterThumbnailPath(const QString& name, bool isAudio) const
{
    if (isAudio)
        return kThumbnailFolder + QStringLiteral("Audio.png");
    QString english = name;
    // The pictures are stored under English names, so a Chinese name is turned back first: "模糊"
    // gives "Blur" and then "Blur.jpg". A name missing from the table is used as it is.
    if (isChinese()) {
        for (const auto& row : kThumbnailNames) {
            if (name == QString::fromUtf8(row[1])) {
                english = QString::fromUtf8(row[0]);
                break;
            }
        }
    }
    const QString path = kThumbnailFolder + english + QStringLiteral(".jpg");
    // mid(3) removes "qrc", since QFile knows resources only by the path that starts with a colon.
    if (!QFile::exists(path.mid(3)))
        return kThumbnailFolder + QStringLiteral("Common.jpg");
    return path;
}

// "9 Effect" gives the translation of "Effect 1". An unknown code comes back unchanged, and so
// does an empty one, on which getFiltersInfo() relies.
QString FilterController::getFilterClassNameZH(const QString& code) const
{
    for (const auto& row : kCategoryNames) {
        if (code == QLatin1String(row[0]))
            return tr(row[1]);
    }
    return code;
}

// kind is 0 for video and 1 for audio; any other value gives an empty list.
QList<FilterInfo> FilterController::getFiltersInfo(int kind) const
{
    QList<FilterInfo> list;
    if (kind != 0 && kind != 1)
        return list;
    completeLoadInProgress();
    const QString previewFolder = m_resourcesPath + QStringLiteral("/template/filters/preview/");
    for (int row = 0; row < m_metadataModel.rowCount(); ++row) {
        const QmlMetadata* meta = m_metadataModel.get(row);
        if (!meta || !MetadataModel::isAvailable(*meta))
            continue;
        FilterInfo info;
        info.name = meta->name();
        info.category = getFilterClassNameZH(meta->filterType());
        info.thumbnail = meta->thumbnail().mid(3);
        info.previewFile = previewFolder + meta->objectName() + QStringLiteral(".mlt");
        // The row in the whole catalogue, not the place in this list: with the first two rows
        // unavailable, the first item here has index 2. addFilter(int) takes this number.
        info.index = row;
        info.visible = true;
        // An entry without a category counts as audio. For kind 0 the test passes when the
        // category is set, for kind 1 when it is empty.
        if ((kind == 0) != info.category.isEmpty())
            list << info;
    }
    return list;
}

QList<FilterInfo> FilterController::getVideoFiltersInfo() const
{
    return getFiltersInfo(0);
}

QList<FilterInfo> FilterController::getAudioFiltersInfo() const
{
    return getFiltersInfo(1);
}

QmlMetadata* FilterController::metadataForService(Mlt::Service* service) const
{
    if (!service || !service->is_valid())
        return nullptr;
    // The filter's own id goes first because several catalogue entries can share one MLT service;
    // the service name serves for filters that carry no id.
    const char* id = service->get("orvanta:filter");
    if (!id || !*id)
        id = service->get("mlt_service");
    return metadataForUniqueId(id);
}

// Searches row by row and returns the first match, or null. A null id is searched for as empty
// text.
QmlMetadata* FilterController::metadataForUniqueId(const char* id) const
{
    completeLoadInProgress();
    const QString text = QString::fromUtf8(id);
    for (int row = 0; row < m_metadataModel.rowCount(); ++row) {
        QmlMetadata* metadata = m_metadataModel.get(row);
        if (metadata->uniqueId() == text)
            return metadata;
    }
    return nullptr;
}

// A producer turned away here leaves the one set before in place; the attached model is not
// cleared.
void FilterController::setProducer(Mlt::Producer* producer)
{
    // Only timeline items carry filters the panels edit; a clip opened in
    // the source player does not.
    if (!producer || !producer->get_int("_orvanta:multitrack-item")
        || producer->get_int("meta.fx_cut"))
        return;
    m_attached.setProducer(producer);
    if (producer->is_valid()) {
        // A tractor or a playlist is a container, such as a track, and not a single clip, which
        // the catalogue model is told.
        const mlt_service_type type = producer->type();
        m_metadataModel.setIsClipProducer(type != mlt_service_tractor_type
                                          && type != mlt_service_playlist_type);
    }
}

// Makes the row's filter the one the panels show. -1, or anything below it, means none; a row past
// the end or the row already current is ignored.
void FilterController::setCurrentFilter(int row)
{
    if (row < -1)
        row = -1;
    if (row >= m_attached.rowCount() || row == m_currentRow)
        return;
    // Set before the signals, so that slots which come back to this controller work with the new
    // row.
    m_currentRow = row;
    QmlMetadata* metadata = row >= 0 ? m_attached.getMetadata(row) : nullptr;
    QmlFilter* filter = makePanelFilter(row);
    emit currentFilterAboutToChange(row);
    emit currentFilterChanged(filter, metadata, row);
    // Only after currentFilterChanged: until the panels have taken the new object they may still
    // refer to the old one, which is deleted here.
    replaceCurrentFilter(filter);
}

// Sends the same panel object and row once more, so that panels read their values again. The
// argument is not used.
void FilterController::refreshCurrentFilter(int)
{
    m_attached.refreshTitle();
    if (m_currentRow == -1)
        return;
    emit currentFilterChanged(m_currentFilter, m_attached.getMetadata(m_currentRow), m_currentRow);
}

// Returns a new object that the caller must pass to replaceCurrentFilter(), or null for no row or
// a filter the catalogue does not know.
QmlFilter* FilterController::makePanelFilter(int row)
{
    QmlMetadata* metadata = row >= 0 ? m_attached.getMetadata(row) : nullptr;
    if (!metadata)
        return nullptr;
    auto* filter = new QmlFilter(m_attached.getFilter(row), metadata);
    filter->setController(this);
    return filter;
}

// Without a recorder set, the edit leaves no undo record.
void FilterController::recordEdit(const QmlFilter::Edit& edit)
{
    if (m_editRecorder)
        m_editRecorder(edit);
}

void FilterController::replaceCurrentFilter(QmlFilter* filter)
{
    QmlFilter* previous = m_currentFilter;
    m_currentFilter = filter;
    // Deleted once the member points to its successor, so nothing called during the deletion finds
    // the dying object through m_currentFilter.
    delete previous;
    if (filter) {
        // Passed on as this controller's own signal, to which the constructor ties the refresh of
        // the attached list's titles.
        connect(filter, &QmlFilter::filterPropertyValueChanged, this,
                &FilterController::filterPropertyValueChanged);
    }
}

void FilterController::onRowsRemoved(int first)
{
    // The row that took the removed one's place, or the new last row.
    int row = first;
    // Of three rows, removing row 2 selects row 1; removing the only row gives -1, which is no
    // filter.
    if (row >= m_attached.rowCount())
        row = m_attached.rowCount() - 1;
    // A value that no row has, so that setCurrentFilter() does not return early. After removing
    // row 1 of three, row 1 is current again but holds another filter, and the panels must be
    // told.
    m_currentRow = -2;
    setCurrentFilter(row);
}

void FilterController::onRowsMoved(int first, int destination)
{
    // The panel's filter keeps its identity; its row follows it, so edits
    // and their undo steps address the filter the panel shows.
    if (m_currentRow < 0)
        return;
    const int before = m_currentRow;
    // Qt gives the destination as counted before the move. Moving row 0 below row 2 reports 3, and
    // the row ends up at 2; a shown row 1 then becomes 0. Moving row 2 to the top reports 0, and a
    // shown row 1 becomes 2.
    const int to = destination > first ? destination - 1 : destination;
    if (m_currentRow == first)
        m_currentRow = to;
    else if (first < m_currentRow && to >= m_currentRow)
        --m_currentRow;
    else if (first > m_currentRow && to <= m_currentRow)
        ++m_currentRow;
    // The panels are told the new row, so that the list highlights, and
    // its remove button takes, the filter the panel shows.
    if (m_currentRow != before)
        emit currentRowMoved(m_currentRow);
}

void FilterController::onRowInserted(const QPersistentModelIndex& index)
{
    // The row was removed or the model reset before this queued call ran.
    if (!index.isValid())
        return;
    const int row = index.row();
    // Set directly and not through setCurrentFilter(), which would ignore a filter inserted at the
    // very row that is already current.
    m_currentRow = row;
    QmlMetadata* metadata = m_attached.getMetadata(row);
    QmlFilter* filter = makePanelFilter(row);
    if (filter)
        filter->setIsNew(true);
    emit currentFilterAboutToChange(row);
    emit currentFilterChanged(filter, metadata, row);
    replaceCurrentFilter(filter);
}

// row is that of the filter already attached, which is selected so that the user sees the one that
// can be edited.
void FilterController::onDuplicateAddFailed(int row)
{
    const QmlMetadata* metadata = m_attached.getMetadata(row);
    emit statusChanged(
        tr("Only one %1 filter is allowed.").arg(metadata ? metadata->name() : QString()));
    setCurrentFilter(row);
}

// Compares the MLT handles, since two Mlt::Filter wrappers can stand for one filter. Null when
// another filter, or none, is shown.
QmlFilter* FilterController::currentFilterFor(Mlt::Filter* filter) const
{
    if (m_currentRow == -1 || !m_currentFilter || !filter || !m_currentFilter->filter())
        return nullptr;
    if (m_currentFilter->filter()->get_filter() != filter->get_filter())
        return nullptr;
    return m_currentFilter;
}

// Runs change at once on a panel object for the filter. The reference is valid only during the
// call, so change must not keep it.
void FilterController::changeKeyFrames(Mlt::Filter* filter,
                                       const std::function<void(QmlFilter&)>& change)
{
    if (QmlFilter* current = currentFilterFor(filter)) {
        change(*current);
        return;
    }
    // Not the one shown: the undo steps of a filter's keyframes still change
    // that filter, through a panel object of its own for the time of the
    // change.
    if (!filter || !filter->is_valid())
        return;
    QmlMetadata* metadata = metadataForService(filter);
    if (!metadata)
        return;
    // A second wrapper of the same MLT filter: what change writes stays after this object goes.
    // Its signals are not connected here, so the controller passes on no value change from it.
    QmlFilter transient(new Mlt::Filter(filter->get_filter()), metadata);
    change(transient);
}

void FilterController::insertKeyFrame(Mlt::Filter* filter, const QVector<key_frame_item>& keyframes)
{
    changeKeyFrames(filter, [&](QmlFilter& target) {
        for (const key_frame_item& item : keyframes) {
            for (auto it = item.values.cbegin(); it != item.values.cend(); ++it) {
                target.cache_setKeyFrameParaValue(item.frame, it.key(), it.value(), true);
                // Set after the value, because the interpolation belongs to a keyframe that must
                // exist first. A parameter without a recorded type is left with what the value
                // call gave it.
                if (item.types.contains(it.key()))
                    target.setInterpolationMethod(it.key(), item.frame, item.types.value(it.key()));
            }
        }
    });
}

// Only the frames and the parameter names are used; the recorded values are not read.
void FilterController::removeKeyFrame(Mlt::Filter* filter, const QVector<key_frame_item>& keyframes)
{
    changeKeyFrames(filter, [&](QmlFilter& target) {
        for (const key_frame_item& item : keyframes) {
            for (auto it = item.values.cbegin(); it != item.values.cend(); ++it)
                target.removeAnimationKeyFrame(item.frame, it.key(), true);
        }
    });
}

void FilterController::updateKeyFrame(Mlt::Filter* filter, int keyFrame, QString name,
                                      QString value)
{
    changeKeyFrames(filter, [&](QmlFilter& target) {
        target.cache_setKeyFrameParaValue(keyFrame, name, value, true);
    });
}

void FilterController::refreshNoAnimation(Mlt::Filter* filter,
                                          const QVector<key_frame_item>& values)
{
    if (values.isEmpty() || values.first().values.isEmpty())
        return;
    // The guard above is what makes firstKey() valid. The alphabetically first parameter of the
    // first item stands for all of them in the test that follows.
    const QString name = values.first().values.firstKey();
    changeKeyFrames(filter, [&](QmlFilter& target) {
        // Once the parameter has a keyframe, the plain values are not applied, so they cannot
        // replace an animation.
        if (target.cache_getKeyFrameNumber(name) < 1)
            target.refreshNoAnimation(values, true);
    });
}

// An id the catalogue does not know gives null, which add() ignores.
void FilterController::addById(const char* id)
{
    add(metadataForUniqueId(id));
}

// Takes a catalogue row as FilterInfo::index holds it; -1 means the first row.
void FilterController::addFilter(int row)
{
    completeLoadInProgress();
    add(m_metadataModel.get(row == -1 ? 0 : row));
}

// Shows the page before attaching. The filter becomes current later, through the queued
// onRowInserted(), or onDuplicateAddFailed() selects the one already there.
void FilterController::add(QmlMetadata* metadata)
{
    if (!metadata)
        return;
    // The new filter's panel is on the page of its kind, whichever road
    // added it.
    if (metadata->isAudio())
        emit showAudioFilterPanel();
    else
        emit showVideoFilterPanel();
    m_attached.add(metadata);
}

void FilterController::addFilter(const QString& id)
{
    addById(id.toUtf8().constData());
}

// What becomes current afterwards is decided in onRowsRemoved(), through the model's signal.
void FilterController::removeFilter(int row)
{
    m_attached.remove(row);
}

// This and the shortcuts below depend on their text matching the uniqueId() of a catalogue entry;
// where none matches, nothing is added and no page is shown.
void FilterController::addPositionAndSizeFilter()
{
    addById("affineSizePosition");
}

void FilterController::addRotateFilter()
{
    addById("affineRotate");
}

void FilterController::addCropFilter()
{
    addById("crop");
}

void FilterController::addFadeInVideoFilter()
{
    addById("fadeInBrightness");
}

void FilterController::addFadeOutVideoFilter()
{
    addById("fadeOutBrightness");
}

void FilterController::addFadeInAudioFilter()
{
    addById("fadeInVolume");
}

void FilterController::addFadeOutAudioFilter()
{
    addById("fadeOutVolume");
}

void FilterController::addVolumeFilter()
{
    addById("audioGainVolume");
}

void FilterController::addTextFilter()
{
    addById("dynamicText");
}
