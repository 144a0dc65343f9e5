#include "analyzedelegate.h"

#include "attachedfiltersmodel.h"

#include <mltcontroller.h>

#include <logger.h>

#include <Mlt.h>

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

namespace {

const char* const kMarkProperty = "orvanta:analysis";
// MLT leaves properties whose names start with "_" out of the documents it
// writes, so the mark lives as long as the filter in memory.
const char* const kFailedProperty = "_orvanta:analysisFailed";

// The analyses that have not ended, by the filter they measure.
QHash<mlt_filter, AnalyzeDelegate*>& running()
{
    static QHash<mlt_filter, AnalyzeDelegate*> delegates;
    return delegates;
}

// The text of the element's property of that name (among its descendants),
// or a null string.
QString propertyText(const QDomElement& element, const QString& name)
{
    const QDomNodeList properties = element.elementsByTagName(QStringLiteral("property"));
    for (int i = 0; i < properties.size(); ++i) {
        const QDomElement property = properties.at(i).toElement();
        if (property.attribute(QStringLiteral("name")) == name)
            return property.text();
    }
    return QString();
}

} // namespace

AnalyzeDelegate::AnalyzeDelegate(Mlt::Filter* filter)
    : QObject(nullptr)
    , m_filter(filter ? new Mlt::Filter(*filter) : nullptr)
{
    if (m_filter && m_filter->is_valid())
        running().insert(m_filter->get_filter(), this);
}

AnalyzeDelegate::~AnalyzeDelegate()
{
    if (!m_resultFile.isEmpty())
        QFile::remove(m_resultFile);
    // A task removed before it ended stored nothing either.
    if (!m_done && !m_dataFile.isEmpty())
        QFile::remove(m_dataFile);
    if (m_filter && running().value(m_filter->get_filter()) == this)
        running().remove(m_filter->get_filter());
}

AnalyzeDelegate* AnalyzeDelegate::runningFor(Mlt::Filter& filter)
{
    return filter.is_valid() ? running().value(filter.get_filter()) : nullptr;
}

bool AnalyzeDelegate::lastFailed(Mlt::Filter& filter)
{
    return filter.is_valid() && filter.get_int(kFailedProperty);
}

void AnalyzeDelegate::setLastFailed(Mlt::Filter& filter, bool failed)
{
    if (!filter.is_valid())
        return;
    if (failed)
        filter.set(kFailedProperty, 1);
    else
        filter.clear(kFailedProperty);
}

void AnalyzeDelegate::setResultFolder(std::unique_ptr<QTemporaryDir> folder)
{
    m_folder = std::move(folder);
}

void AnalyzeDelegate::setAttachedModel(AttachedFiltersModel* model)
{
    m_attachedModel = model;
}

const char* AnalyzeDelegate::markProperty()
{
    return kMarkProperty;
}

void AnalyzeDelegate::onAnalyzeFinished(AbstractTask*, bool isSuccess)
{
    if (m_done)
        return;
    m_done = true;
    const bool applied = isSuccess && applyResults();
    QFile::remove(m_resultFile);
    // Measurements nobody will read: the filter keeps the file of the
    // analysis before, if any.
    if (!applied && !m_dataFile.isEmpty())
        QFile::remove(m_dataFile);
    if (m_filter && running().value(m_filter->get_filter()) == this)
        running().remove(m_filter->get_filter());
    if (m_filter)
        setLastFailed(*m_filter, !applied);
    emit analyzed(applied);
    deleteLater();
}

bool AnalyzeDelegate::applyResults()
{
    if (!m_filter || !m_filter->is_valid())
        return false;
    QFile file(m_resultFile);
    QDomDocument dom;
    QString error;
    if (!file.open(QIODevice::ReadOnly) || !dom.setContent(&file, false, &error)) {
        LOG_WARNING() << "cannot read the analysis of" << m_filter->get("mlt_service") << error;
        return false;
    }
    file.close();

    // The analysed filter is the one with its mark; a document without
    // marks (written by hand) gives its first filter of the same service.
    const QString service = QString::fromUtf8(m_filter->get("mlt_service"));
    const QString mark = QString::fromLatin1(kMarkProperty);
    QDomElement match;
    const QDomNodeList filters = dom.elementsByTagName(QStringLiteral("filter"));
    for (int i = 0; i < filters.size(); ++i) {
        const QDomElement filter = filters.at(i).toElement();
        if (propertyText(filter, QStringLiteral("mlt_service")) != service)
            continue;
        const QString filterMark = propertyText(filter, mark);
        if (!m_mark.isEmpty() && !filterMark.isNull()) {
            if (filterMark == m_mark) {
                match = filter;
                break;
            }
            continue;
        }
        if (match.isNull())
            match = filter;
    }
    QString results = match.isNull() ? QString() : propertyText(match, QStringLiteral("results"));
    // Results that name the data file name it by its full path: the
    // renderer writes paths below the result document's folder relative
    // to it.
    if (!results.isEmpty() && !m_dataFile.isEmpty()) {
        if (QFileInfo(results).fileName() != QFileInfo(m_dataFile).fileName()
            || !QFileInfo::exists(m_dataFile)) {
            LOG_WARNING() << "the analysis of" << service << "wrote no data file";
            return false;
        }
        results = m_dataFile;
    }
    if (results.isEmpty()) {
        LOG_WARNING() << "the analysis of" << service << "measured nothing";
        return false;
    }
    m_filter->set("results", results.toUtf8().constData());
    // A filter that reads its measurements from a file loads them once; it
    // is told to load the new ones.
    if (m_filter->property_exists("reload"))
        m_filter->set("reload", 1);
    if (Mlt::Controller* engine = Mlt::Controller::singleton())
        engine->refreshConsumer(false);
    if (m_attachedModel)
        emit m_attachedModel->changed();
    return true;
}
