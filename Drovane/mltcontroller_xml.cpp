#include "mltcontroller.h"
#include "mltcontroller_p.h"

#include "enginecriticalsection.h"

#include <logger.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QThread>

namespace Mlt {

using namespace ControllerPrivate;

namespace {

const char* const kDocumentTitle = "Orvanta version ";
const int kDocumentVersion = 2;
// An empty root: MLT's xml consumer writes every resource unchanged, and
// its loader puts nothing before a relative one. A root that is no folder
// (once the program's name) made the loader write "<root>/" before every
// resource that is no path, such as the colours "black" or "#ff000000", at
// every load, and the next document kept it: the text grew with each trip.
const char* const kAbsoluteRoot = "";

// The xml consumer always ends a document it wrote completely with this
// element; anything else is a failed or cut-short serialisation.
bool isCompleteDocument(const QByteArray& xml)
{
    return xml.trimmed().endsWith("</mlt>");
}

} // namespace

// MLT XML

QByteArray Controller::serialise(Mlt::Service& service, const QByteArray& target,
                                 const QString& root, const QString& title)
{
    Mlt::Consumer consumer(*m_profile, "xml", target.constData());
    if (!consumer.is_valid())
        return QByteArray();
    // The xml consumer sets properties of what it writes ("mlt_type"),
    // freeing the values a render thread may be reading: the editing thread
    // writes with rendering held off, as it edits.
    const bool editingThread =
        QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    if (editingThread)
        EngineCriticalSection::enter();
    struct Leave
    {
        bool held;
        ~Leave()
        {
            if (held)
                EngineCriticalSection::leave();
        }
    } leave{editingThread};
    // In and out points must be written as they are, whatever the caller
    // asks the service to ignore while playing.
    const int ignorePoints = service.get_int("ignore_points");
    if (ignorePoints)
        service.set("ignore_points", 0);
    consumer.set("time_format", "clock");
    consumer.set("no_meta", 1);
    consumer.set("store", "orvanta");
    consumer.set("root", root.toUtf8().constData());
    if (!title.isEmpty())
        consumer.set("title", title.toUtf8().constData());
    consumer.connect(service);
    // The xml consumer writes the whole document while starting.
    consumer.start();
    if (ignorePoints)
        service.set("ignore_points", ignorePoints);
    // With the target "string" the document is left in this property.
    return QByteArray(consumer.get("string"));
}

bool Controller::writeDocument(const QString& filename, const QByteArray& data)
{
    // The new text goes to a temporary file beside the target, which
    // replaces the target in one rename only once everything is on disk.
    QSaveFile file(filename);
    if (!file.open(QIODevice::WriteOnly)) {
        LOG_WARNING() << "cannot write" << filename << file.errorString();
        return false;
    }
    if (file.write(data) != data.size()) {
        // The temporary file goes with the object; the target is untouched.
        LOG_WARNING() << "cannot write" << filename << file.errorString();
        return false;
    }
    if (!file.commit()) {
        LOG_WARNING() << "cannot write" << filename << file.errorString();
        return false;
    }
    return true;
}

QByteArray Controller::fileDocument(Mlt::Service* service, const QString& filename,
                                    bool withRelativePaths)
{
    Mlt::Service s(service ? service->get_service()
                           : (m_producer ? m_producer->get_service() : nullptr));
    if (!s.is_valid())
        return QByteArray();
    // MLT writes files laid out for reading; its in-memory form is one long
    // line. So the document is written to a scratch file first and only
    // moved to the target once it is known to be complete.
    // The process is in the name so that a later start can tell the
    // scratch file of a save killed midway from one still being written.
    QTemporaryFile scratch(QDir::temp().filePath(
        QStringLiteral("orvanta-save-%1-XXXXXX.mlt").arg(QCoreApplication::applicationPid())));
    if (!scratch.open()) {
        LOG_WARNING() << "no scratch file for" << filename << scratch.errorString();
        return QByteArray();
    }
    scratch.close();
    // Resources below the target's folder are written relative to it; the
    // scratch file's own folder plays no part.
    const QString root =
        withRelativePaths ? QFileInfo(filename).absolutePath() : QString::fromLatin1(kAbsoluteRoot);
    serialise(s, QFile::encodeName(scratch.fileName()), root,
              QString::fromLatin1(kDocumentTitle) + QString::number(kDocumentVersion));
    QByteArray xml;
    if (scratch.open())
        xml = scratch.readAll();
    if (!isCompleteDocument(xml)) {
        LOG_WARNING() << "the document for" << filename << "could not be made";
        return QByteArray();
    }
    return xml;
}

bool Controller::saveXML(const QString& filename, Mlt::Service* service, bool withRelativePaths)
{
    LOG_DEBUG() << "begin";
    const QByteArray xml = fileDocument(service, filename, withRelativePaths);
    const bool saved = !xml.isEmpty() && writeDocument(filename, xml);
    LOG_DEBUG() << "end";
    return saved;
}

QString Controller::XML(Mlt::Service* service)
{
    LOG_DEBUG() << "begin";
    QString result;
    Mlt::Service s(service ? service->get_service()
                           : (m_producer ? m_producer->get_service() : nullptr));
    if (s.is_valid())
        result = QString::fromUtf8(
            serialise(s, QByteArrayLiteral("string"), QString::fromLatin1(kAbsoluteRoot), QString()));
    LOG_DEBUG() << "end";
    return result;
}

QString Controller::getXMLWithoutProfile(const QString& xml)
{
    // MLT 7 may write a chain before the first plain producer; the body
    // starts at whichever service comes first.
    int start = xml.indexOf(QLatin1String("<producer "));
    const int chain = xml.indexOf(QLatin1String("<chain "));
    if (chain >= 0 && (start < 0 || chain < start))
        start = chain;
    const int end = xml.lastIndexOf(QLatin1String("</mlt>"));
    if (start < 0 || end < 0 || start > end)
        return QString();
    return xml.mid(start, end - start);
}

bool Controller::saveXMLWithoutProfile(const QString& filename, Mlt::Service* service,
                                       bool withRelativePaths)
{
    const QByteArray xml = fileDocument(service, filename, withRelativePaths);
    if (xml.isEmpty())
        return false;
    const QString body = getXMLWithoutProfile(QString::fromUtf8(xml));
    if (body.isNull()) {
        // Better the whole document than an empty file.
        LOG_WARNING() << "no body to cut from the document for" << filename;
        writeDocument(filename, xml);
        return false;
    }
    return writeDocument(filename, body.toUtf8());
}

QString Controller::MltXMLMimeType()
{
    return XmlMimeType;
}

} // namespace Mlt
