/*
 * Turns the list of filters into one item model per category and acts on the items picked from
 * them. createAllClassesItemModel() translates each name and stores the filter's index and preview
 * path in the item's record; addItemToTimeline() and preview() read that record back and pass the
 * value to MainInterface. Names are translated by script functions in an engine that
 * scriptEngine() makes on first use. evaluateFile() uses that engine without a check, so
 * scriptEngine() has to run first.
 */
#include "filterdockwidget.h"

#include "filehandle.h"
#include "filteritemmodel.h"
#include "maininterface.h"
#include "translationhelper.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QTextStream>

namespace {

QString& qmlDirPathOverride()
{
    static QString path;
    return path;
}

} // namespace

FilterDockWidget::FilterDockWidget(int type, MainInterface* mainInterface, QWidget* parent)
    : BaseDockWidget(parent)
    , m_mainInterface(mainInterface)
    , m_type(type)
{
    setObjectName(type == AudioFilter ? QStringLiteral("AudioFilterDockWidget")
                                      : QStringLiteral("VideoFilterDockWidget"));
    // The path is settled here, so a later setQmlDirPath() does not change the script of a dock
    // that already exists.
    m_scriptPath = getQmlDirPath() + QStringLiteral("/views/filter/translateTool.js");
}

QString FilterDockWidget::getQmlDirPath() const
{
    if (!qmlDirPathOverride().isEmpty())
        return qmlDirPathOverride();
    QDir dir(QCoreApplication::applicationDirPath());
    dir.cdUp();
    // A cd() that fails leaves the folder as it was. From /opt/app/bin, with no Resources folder,
    // the path goes to /opt/app and then to /opt/app/share/orvanta/qml.
    for (const char* step : {"Resources", "share", "orvanta", "qml"})
        dir.cd(QString::fromLatin1(step));
    return dir.absolutePath();
}

void FilterDockWidget::setQmlDirPath(const QString& path)
{
    qmlDirPathOverride() = path;
}

void FilterDockWidget::readTranslatJsFile(QString path)
{
    // Called for its effect: it makes the engine and runs the dock's own script, so functions of
    // the same name in the new file replace the earlier ones.
    scriptEngine();
    evaluateFile(path);
}

QScriptEngine& FilterDockWidget::scriptEngine()
{
    if (!m_scriptEngine) {
        // The engine must be in place before evaluateFile() uses it. As this block runs once, a
        // script that cannot be read now is not tried again.
        m_scriptEngine.reset(new QScriptEngine);
        evaluateFile(m_scriptPath);
    }
    return *m_scriptEngine;
}

void FilterDockWidget::evaluateFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "Errpr::js file open error!!!";
        return;
    }
    QTextStream stream(&file);
    // Without a codec the stream would decode by the system's locale, which could garble
    // translated names that are not plain ASCII.
    stream.setCodec("UTF-8");
    const QString script = stream.readAll();
    file.close();
    m_scriptEngine->evaluate(script, QString(), 1);
    // A script that does not evaluate leaves its names untranslated.
    m_scriptEngine->clearExceptions();
}

void FilterDockWidget::previewFilter(QString path)
{
    FileHandle handle(m_mainInterface, path);
    // The handle is freed when this method returns, right after playFile() has been called with
    // it.
    if (handle)
        m_mainInterface->playFile(handle.get());
}

void FilterDockWidget::setFiltersInfo(QList<FilterInfo> list)
{
    // This compares the shared storage, not the entries: an equal list that was built separately
    // is still taken over.
    if (!m_filtersInfo.isSharedWith(list))
        m_filtersInfo = list;
}

UnsortMap<QString, BaseItemModel*>* FilterDockWidget::createAllClassesItemModel()
{
    auto map = new UnsortMap<QString, BaseItemModel*>;
    // Classes show in the order in which they first occur in the catalogue,
    // which the program sorts by category. Audio filters have no category
    // and so make one class without a label.
    for (const FilterInfo& info : qAsConst(m_filtersInfo)) {
        // The cast holds because this loop puts nothing but FilterItemModel objects into the map.
        // Null means that the category is new: Blur, Color, Blur gives two models, the first with
        // two rows.
        auto model = static_cast<FilterItemModel*>(map->value(info.category));
        if (!model) {
            // The dock is the parent and so owns the model; the map holds a bare pointer.
            model = new FilterItemModel(this);
            map->insert(info.category, model);
        }
        model->appendRow(
            BaseItemModel::createItem(translatedName(info.name), QIcon(info.thumbnail),
                                      FilterItemModel::filterRecord(info.index, info.previewFile)));
    }
    return map;
}

void FilterDockWidget::addItemToTimeline(const QStandardItem* item)
{
    int index = -1;
    if (!m_mainInterface || !item
        || !FilterItemModel::readFilterRecord(item->data(Qt::UserRole).toByteArray(), &index,
                                              nullptr))
        return;
    m_mainInterface->addFilter(index);
}

void FilterDockWidget::preview(const QStandardItem* item)
{
    QString previewFile;
    if (!item
        || !FilterItemModel::readFilterRecord(item->data(Qt::UserRole).toByteArray(), nullptr,
                                              &previewFile))
        return;
    // An empty path gives a null handle in previewFilter(), so a filter without a clip plays
    // nothing.
    previewFilter(previewFile);
}

QString FilterDockWidget::translatedName(const QString& name)
{
    // The language is read for each name, as the settings may change
    // between two hand-overs of the catalogue.
    const QString function = TranslationHelper::isChineseLanguage()
        ? QStringLiteral("transEn2Ch")
        : QStringLiteral("transEn2Short");
    QScriptEngine& engine = scriptEngine();
    QScriptValue translate = engine.globalObject().property(function);
    if (!translate.isFunction())
        return name;
    const QScriptValue result =
        translate.call(QScriptValue(), QScriptValueList {QScriptValue(name)});
    if (engine.hasUncaughtException()) {
        engine.clearExceptions();
        return name;
    }
    // Converted to text, these results would show words such as "undefined" as the filter's name.
    if (result.isUndefined() || result.isNull() || result.isError())
        return name;
    const QString text = result.toString();
    return text.isEmpty() ? name : text;
}
