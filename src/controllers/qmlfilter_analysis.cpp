#include "qmlfilter.h"

#include "analyzedelegate.h"
#include "encodetaskqueue.h"
#include "filtercontroller.h"
#include "melttask.h"

#include <logger.h>
#include <mltcontroller.h>

#include <Mlt.h>

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

namespace {

// The property element of that name directly inside a service element of
// an MLT document; null when there is none.
QDomElement childProperty(const QDomElement& service, const QString& name)
{
    for (QDomElement property = service.firstChildElement(QStringLiteral("property"));
         !property.isNull(); property = property.nextSiblingElement(QStringLiteral("property"))) {
        if (property.attribute(QStringLiteral("name")) == name)
            return property;
    }
    return QDomElement();
}

void setPropertyText(QDomDocument& dom, QDomElement& property, const QString& text)
{
    while (property.hasChildNodes())
        property.removeChild(property.firstChild());
    property.appendChild(dom.createTextNode(text));
}

// Where filters keep what their analyses wrote to files of their own: in
// the data folder, which outlives the temporary folder and every project
// that names the files.
QString analysisDataFolder()
{
    const QString data = QStandardPaths::standardLocations(QStandardPaths::AppDataLocation).value(0);
    return data.isEmpty() ? QString() : data + QStringLiteral("/analysis");
}

} // namespace

QString QmlFilter::analysisState() const
{
    if (!m_filter || !m_filter->is_valid())
        return QStringLiteral("none");
    if (AnalyzeDelegate::runningFor(*m_filter))
        return QStringLiteral("running");
    if (AnalyzeDelegate::lastFailed(*m_filter))
        return QStringLiteral("failed");
    const char* results = m_filter->get("results");
    return results && *results ? QStringLiteral("done") : QStringLiteral("none");
}

void QmlFilter::analysisNotStarted()
{
    if (m_filter && m_filter->is_valid())
        AnalyzeDelegate::setLastFailed(*m_filter, true);
    emit analysisStateChanged();
    emit analyzeFinished(false);
}

void QmlFilter::analyze(bool isAudio)
{
    if (!m_filter || !m_filter->is_valid()) {
        emit analyzeFinished(false);
        return;
    }
    auto serviceData = static_cast<mlt_service>(m_filter->get_data("service"));
    if (!serviceData) {
        LOG_WARNING() << "the filter to analyse is attached to nothing";
        analysisNotStarted();
        return;
    }
    Mlt::Service service(serviceData);

    // The result document goes into a folder of this analysis alone, which
    // no other user can enter: the renderer writes it by name, and a name
    // in the shared temporary folder could be taken over between the
    // reservation and the write.
    auto folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid()) {
        LOG_WARNING() << "no folder for the analysis:" << folder->errorString();
        analysisNotStarted();
        return;
    }
    const QString resultFile = folder->filePath(QStringLiteral("analysis.mlt"));

    // The filter is found again in the result by a mark of its own: the
    // clip may carry several filters of the same service.
    const QString mark = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QByteArray markBytes = mark.toLatin1();
    m_filter->set(AnalyzeDelegate::markProperty(), markBytes.constData());
    const QString xml = Mlt::Controller::singleton()->XML(&service);
    m_filter->clear(AnalyzeDelegate::markProperty());

    QDomDocument dom;
    if (xml.isEmpty() || !dom.setContent(xml)) {
        LOG_WARNING() << "the clip to analyse could not be written";
        analysisNotStarted();
        return;
    }
    QDomElement root = dom.documentElement();
    QDomElement profile;
    for (QDomElement child = root.firstChildElement(QStringLiteral("profile")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("profile")))
        profile = child;
    if (profile.isNull()) {
        LOG_WARNING() << "the clip to analyse has no video mode";
        analysisNotStarted();
        return;
    }
    // The analysed filter runs enabled and measures afresh, whatever the
    // panel shows and whatever it measured before; the filter itself keeps
    // both until new results arrive.
    QDomElement analysed;
    const QDomNodeList filters = dom.elementsByTagName(QStringLiteral("filter"));
    for (int i = 0; i < filters.size(); ++i) {
        QDomElement filter = filters.at(i).toElement();
        bool marked = false;
        QList<QDomElement> stale;
        for (QDomElement property = filter.firstChildElement(QStringLiteral("property"));
             !property.isNull(); property = property.nextSiblingElement(QStringLiteral("property"))) {
            const QString name = property.attribute(QStringLiteral("name"));
            if (name == QLatin1String(AnalyzeDelegate::markProperty()) && property.text() == mark)
                marked = true;
            else if (name == QLatin1String("results") || name == QLatin1String("disable"))
                stale.append(property);
        }
        if (!marked)
            continue;
        for (QDomElement& property : stale)
            filter.removeChild(property);
        analysed = filter;
    }
    if (analysed.isNull()) {
        LOG_WARNING() << "the filter to analyse is not in its clip's document";
        analysisNotStarted();
        return;
    }

    // A filter that writes what it measured to a file of its own (the
    // stabiliser) gets a new file for each analysis, so one that fails or
    // is stopped leaves the file the results name as it was. It may hold
    // back from measuring while the clip merely plays ("analyze" 0): here
    // it measures.
    QString dataFile;
    QDomElement fileProperty = childProperty(analysed, QStringLiteral("filename"));
    if (!fileProperty.isNull()) {
        const QString folder = analysisDataFolder();
        if (folder.isEmpty() || !QDir().mkpath(folder)) {
            LOG_WARNING() << "no folder for the analysis data:" << folder;
            analysisNotStarted();
            return;
        }
        const QString suffix = QFileInfo(fileProperty.text()).suffix();
        dataFile = QDir(folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces)
                                         + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix));
        setPropertyText(dom, fileProperty, dataFile);
        QDomElement analyzeProperty = childProperty(analysed, QStringLiteral("analyze"));
        if (!analyzeProperty.isNull())
            setPropertyText(dom, analyzeProperty, QStringLiteral("1"));
    }

    QDomElement consumer = dom.createElement(QStringLiteral("consumer"));
    root.insertAfter(consumer, profile);
    consumer.setAttribute(QStringLiteral("mlt_service"), QStringLiteral("xml"));
    consumer.setAttribute(QStringLiteral("all"), 1);
    if (isAudio)
        consumer.setAttribute(QStringLiteral("video_off"), 1);
    else
        consumer.setAttribute(QStringLiteral("audio_off"), 1);
    consumer.setAttribute(QStringLiteral("no_meta"), 1);
    consumer.setAttribute(QStringLiteral("resource"), resultFile);

    auto task = new MeltTask(resultFile, dom.toString(2));
    auto delegate = new AnalyzeDelegate(m_filter.get());
    delegate->setResultFolder(std::move(folder));
    delegate->setResultFile(resultFile);
    delegate->setFilterMark(mark);
    delegate->setDataFile(dataFile);
    if (m_controller)
        delegate->setAttachedModel(m_controller->attachedModel());
    connect(task, &AbstractTask::finished, delegate, &AnalyzeDelegate::onAnalyzeFinished);
    // A task removed before it ended leaves nothing behind.
    connect(task, &QObject::destroyed, delegate, &QObject::deleteLater);
    connect(delegate, &AnalyzeDelegate::analyzed, this, &QmlFilter::analyzeFinished);
    connect(delegate, &AnalyzeDelegate::analyzed, this, &QmlFilter::analysisStateChanged);
    const QString resource = QString::fromUtf8(service.get("resource"));
    task->setLabel(tr("Analyze %1").arg(QFileInfo(resource).fileName()));
    AnalyzeDelegate::setLastFailed(*m_filter, false);
    EncodeTaskQueue::singleton().addTask(task);
    emit analysisStateChanged();
}
