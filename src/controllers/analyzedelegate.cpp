#include "analyzedelegate.h"

#include "attachedfiltersmodel.h"

#include <logger.h>

#include <Mlt.h>

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

namespace {

const char* const kMarkProperty = "orvanta:analysis";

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
}

AnalyzeDelegate::~AnalyzeDelegate()
{
    if (!m_resultFile.isEmpty())
        QFile::remove(m_resultFile);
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
    const QString results =
        match.isNull() ? QString() : propertyText(match, QStringLiteral("results"));
    if (results.isEmpty()) {
        LOG_WARNING() << "the analysis of" << service << "measured nothing";
        return false;
    }
    m_filter->set("results", results.toUtf8().constData());
    if (m_attachedModel)
        emit m_attachedModel->changed();
    return true;
}
