#include "mltxmlchecker.h"

#include "util.h"

#include <mltcontroller.h>

#include <logger.h>

#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QRegularExpression>
#include <QUrl>

// Resources of a static library are registered by hand, outside any
// namespace.
static void initProjectResources()
{
    Q_INIT_RESOURCE(projects);
}

namespace {

const char* const kRejectIcon = ":/icons/oxygen/32x32/status/task-reject.png";
const char* const kHashProperty = "orvanta:hash";
const char* const kCaptionProperty = "orvanta:caption";
const char* const kDetailProperty = "orvanta:detail";
const char* const kWebVfxShare = "/share/Orvanta/";

// Separators of the fields of an MLT rectangle besides the comma, as in
// "0 0 1920 1080 1" or "0/0:1920x1080:100".
bool isRectangleSeparator(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('/')
           || c == QLatin1Char(':') || c == QLatin1Char('x') || c == QLatin1Char('X');
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A separator between two digits, as a decimal point stands.
bool isBetweenDigits(const QString& s, int i)
{
    return i > 0 && i + 1 < s.size() && isAsciiDigit(s.at(i - 1)) && isAsciiDigit(s.at(i + 1));
}

// The speed that a time-warped clip's resource begins with ("0.5:" or
// "-2:"): a whole number, nothing else, before the first colon.
bool isSpeedPrefix(const QString& text)
{
    if (text.isEmpty())
        return false;
    int i = 0;
    if (text.at(0) == QLatin1Char('-') || text.at(0) == QLatin1Char('+'))
        ++i;
    int digits = 0;
    int separators = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit())
            ++digits;
        else if (c == QLatin1Char('.') || c == QLatin1Char(','))
            ++separators;
        else
            return false;
    }
    return digits > 0 && separators <= 1;
}

// The elements that MLT's loader makes a producer of, which tracks and
// entries may name.
bool isProducerClass(const QString& name)
{
    return name == QLatin1String("producer") || name == QLatin1String("playlist")
           || name == QLatin1String("tractor") || name == QLatin1String("multitrack")
           || name == QLatin1String("chain");
}

// Whether MLT 7.12's loader takes the element inside the parent. It knows
// each element only in the places its own writer puts it; a producer
// inside a producer, filter or track, an entry or blank outside a playlist,
// a transition inside an entry, make it free memory twice or play a track
// that is not there. Properties stand in every element that has them.
bool mayStandInside(const QString& name, const QString& parent)
{
    static const QStringList producers = {QStringLiteral("producer"), QStringLiteral("playlist"),
                                          QStringLiteral("tractor"), QStringLiteral("multitrack"),
                                          QStringLiteral("chain")};
    static const QHash<QString, QStringList> children = {
        {QStringLiteral("mlt"),
         producers
             + QStringList{QStringLiteral("profile"), QStringLiteral("filter"),
                           QStringLiteral("transition"), QStringLiteral("consumer")}},
        {QStringLiteral("playlist"),
         producers + QStringList{QStringLiteral("entry"), QStringLiteral("blank"),
                                 QStringLiteral("filter")}},
        {QStringLiteral("entry"), producers + QStringList{QStringLiteral("filter")}},
        {QStringLiteral("tractor"),
         producers + QStringList{QStringLiteral("track"), QStringLiteral("filter"),
                                 QStringLiteral("transition")}},
        {QStringLiteral("multitrack"), producers + QStringList{QStringLiteral("track")}},
        {QStringLiteral("producer"), {QStringLiteral("filter")}},
        {QStringLiteral("chain"), {QStringLiteral("filter"), QStringLiteral("link")}},
    };
    static const QStringList withProperties = {
        QStringLiteral("mlt"),        QStringLiteral("producer"), QStringLiteral("playlist"),
        QStringLiteral("tractor"),    QStringLiteral("multitrack"), QStringLiteral("chain"),
        QStringLiteral("entry"),      QStringLiteral("filter"),   QStringLiteral("transition"),
        QStringLiteral("link"),       QStringLiteral("consumer")};
    if (name == QLatin1String("property"))
        return withProperties.contains(parent);
    return children.value(parent).contains(name);
}

// A number as MLT's loader reads it with strtol(): leading blanks, a sign
// and the digits up to the first other character; 0 when there are none.
// Clamped far outside every limit, so that no value wraps into one.
qint64 leadingInteger(const QStringRef& text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size() && isAsciiDigit(text.at(i)); ++i) {
        if (value < Q_INT64_C(1000000000000))
            value = value * 10 + (text.at(i).unicode() - '0');
    }
    return negative ? -value : value;
}

bool isMltClass(const QString& name)
{
    // MLT 7 writes media clips as "chain" elements that hold "link"s.
    static const QStringList classes = {
        QStringLiteral("profile"),  QStringLiteral("producer"),   QStringLiteral("filter"),
        QStringLiteral("playlist"), QStringLiteral("tractor"),    QStringLiteral("track"),
        QStringLiteral("transition"), QStringLiteral("consumer"), QStringLiteral("chain"),
        QStringLiteral("link")};
    return classes.contains(name);
}

// A resource reached through a URL scheme of two letters or more; a drive
// letter is no scheme.
bool isNetworkResource(const QString& value)
{
    static const QRegularExpression scheme(QStringLiteral("^[a-zA-Z]{2,}:"));
    return scheme.match(value).hasMatch() && QUrl(value, QUrl::TolerantMode).isValid()
           && !value.startsWith(QLatin1String("plain:"));
}

// An image sequence names its frames with a number format ("img%05d.png",
// "img%d.png"), possibly followed by the first number ("?begin=100"). No
// file has that very name; the sequence is there when one of its numbered
// files is, whichever number it starts at.
//
// MLT's image producers also read the digits between "%" and "d" as the
// first number, its width the number of digits ("img_%0500d.png" starts at
// img_0500.png): the clip panel names sequences so. Such a sequence is
// there when a picture within the hundred numbers from its first is, as
// far as MLT looks for one.
bool imageSequenceExists(const QFileInfo& info)
{
    static const QRegularExpression format(QStringLiteral("%(0?)([0-9]*)d"));
    QString name = info.fileName();
    const int query = name.indexOf(QLatin1Char('?'));
    if (query >= 0)
        name.truncate(query);
    const QRegularExpressionMatch match = format.match(name);
    if (!match.hasMatch())
        return false;
    QString digits = QStringLiteral("[0-9]+");
    if (!match.captured(2).isEmpty()) {
        digits = match.captured(1).isEmpty()
                     ? QStringLiteral(" *[0-9]+")
                     : QStringLiteral("[0-9]{%1,}").arg(match.captured(2).toInt());
    }
    const QString before = name.left(match.capturedStart());
    const QString after = name.mid(match.capturedEnd());
    const QRegularExpression numbered(QLatin1Char('^') + QRegularExpression::escape(before)
                                      + QStringLiteral("(") + digits + QStringLiteral(")")
                                      + QRegularExpression::escape(after) + QLatin1Char('$'));
    const QString firstDigits = match.captured(1) + match.captured(2);
    bool hasFirst = false;
    const qint64 first = firstDigits.toLongLong(&hasFirst);
    const int width = firstDigits.size();
    const QRegularExpression byFirst(QLatin1Char('^') + QRegularExpression::escape(before)
                                     + QStringLiteral("([0-9]+)") + QRegularExpression::escape(after)
                                     + QLatin1Char('$'));
    const QStringList files = info.absoluteDir().entryList(QDir::Files | QDir::Hidden);
    for (const QString& file : files) {
        if (numbered.match(file).hasMatch())
            return true;
        const QRegularExpressionMatch picture = byFirst.match(file);
        if (hasFirst && picture.hasMatch()) {
            const QString number = picture.captured(1);
            bool ok = false;
            const qint64 value = number.toLongLong(&ok);
            if (ok && value >= first && value < first + 100
                && number == QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')))
                return true;
        }
    }
    return false;
}

} // namespace

void MltXmlChecker::MltXmlResource::clear()
{
    info.setFile(QString());
    hash.clear();
    newHash.clear();
    newDetail.clear();
    prefix.clear();
}

MltXmlChecker::MltXmlChecker()
    : m_needsGpu(false)
    , m_isCorrected(false)
    // MLT 7 reads and writes numbers in the C locale, whatever the user's
    // locale is, so this is the one decimal point of a project.
    , m_decimalPoint(QLatin1Char('.'))
    , m_tempFile(QDir::tempPath() + QStringLiteral("/orvanta-XXXXXX.xml"))
    , m_hasComma(false)
    , m_hasDot(false)
    , m_numericValueChanged(false)
    , m_unlinkedFilesModel(0, 2)
{
    initProjectResources();
    LOG_DEBUG() << "decimal point" << m_decimalPoint;
}

QString MltXmlChecker::errorString() const
{
    if (!m_errorString.isEmpty())
        return m_errorString;
    return m_reader.errorString();
}

bool MltXmlChecker::check(const QString& fileName)
{
    LOG_DEBUG() << "begin";
    m_errorString.clear();
    m_errorLine = 0;
    // Each run finds out anew what the copy corrects.
    m_isCorrected = false;
    m_hasComma = false;
    m_hasDot = false;
    m_numericValueChanged = false;

    QFile file(fileName);
    const QFileInfo info(fileName);
    bool ok = false;
    // Opening a named pipe would wait for a writer for good.
    const QString refusal = Mlt::Controller::refusalOf(info);
    if (!refusal.isEmpty()) {
        m_errorString = refusal;
        LOG_WARNING() << m_errorString;
    } else if (info.size() > MaxFileSize) {
        m_errorString = QObject::tr("The file %1 is larger than %2 MB, far more than any project.")
                            .arg(QDir::toNativeSeparators(fileName))
                            .arg(MaxFileSize / (1024 * 1024));
        LOG_WARNING() << m_errorString;
    } else if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // A project that cannot be read is a failure to report, not a
        // project in which nothing was found.
        m_errorString = QObject::tr("The file %1 cannot be opened: %2")
                            .arg(QDir::toNativeSeparators(fileName), file.errorString());
        LOG_WARNING() << m_errorString;
    } else if (!m_tempFile.open()) {
        m_errorString = QObject::tr("The temporary file %1 cannot be opened: %2")
                            .arg(QDir::toNativeSeparators(m_tempFile.fileTemplate()),
                                 m_tempFile.errorString());
        LOG_WARNING() << m_errorString;
    } else {
        m_tempFile.resize(0);
        m_tempFile.seek(0);
        m_elements.clear();
        m_properties.clear();
        m_open.clear();
        m_definitions.clear();
        m_missingFiles.clear();
        for (int row = 0; row < m_unlinkedFilesModel.rowCount(); ++row)
            m_missingFiles.insert(m_unlinkedFilesModel.item(row, 0)->text());
        m_basePath = QFileInfo(fileName).absoluteDir().canonicalPath();
        m_reader.setDevice(&file);
        m_writer.setDevice(&m_tempFile);
        // One element a line without indentation: indenting each level
        // would make the copy grow with the square of the nesting.
        m_writer.setAutoFormatting(true);
        m_writer.setAutoFormattingIndent(0);

        while (!m_reader.atEnd() && !m_reader.isStartElement())
            m_reader.readNext();
        if (m_reader.isStartElement()) {
            if (m_reader.name() != QLatin1String("mlt")) {
                m_reader.raiseError(QObject::tr("The file is not a MLT XML file."));
            } else {
                m_writer.writeStartDocument();
                m_writer.writeCharacters(QStringLiteral("\n"));
                m_writer.writeStartElement(QStringLiteral("mlt"));
                // Every number the copy holds follows the C locale, whatever
                // locale the project names.
                m_writer.writeAttribute(QStringLiteral("LC_NUMERIC"), QStringLiteral("C"));
                const QXmlStreamAttributes attributes = m_reader.attributes();
                for (const QXmlStreamAttribute& attribute : attributes) {
                    if (attribute.name().toString().toUpper() == QLatin1String("LC_NUMERIC"))
                        continue;
                    // MLT resolves relative resources against the root the
                    // project names, so the check must find them there too.
                    if (attribute.qualifiedName() == QLatin1String("root")
                        && QDir::isAbsolutePath(attribute.value().toString()))
                        m_basePath = QDir::cleanPath(attribute.value().toString());
                    m_writer.writeAttribute(attribute);
                }
                m_open.append(OpenElement{QStringLiteral("mlt"), QString(), 0, ++m_serial});
                readMlt();
                m_writer.writeEndDocument();
                if (m_hasDot && m_hasComma && m_numericValueChanged)
                    m_isCorrected = true;
            }
        }
        ok = !m_reader.hasError();
        if (!ok) {
            // Kept past the reader, which forgets them with its device.
            m_errorString = m_reader.errorString();
            m_errorLine = m_reader.lineNumber();
            LOG_WARNING() << fileName << m_errorString << "line" << m_errorLine;
        }
        m_reader.setDevice(nullptr);
        m_writer.setDevice(nullptr);
        if (!ok) {
            // What was read up to the fault, with the elements still open
            // closed by the writer, would be a well-formed project cut
            // short: nothing of it is kept, and nothing counts as repaired.
            m_tempFile.resize(0);
            m_isCorrected = false;
        }
    }
    if (m_tempFile.isOpen())
        m_tempFile.close();
    LOG_DEBUG() << "end";
    return ok;
}

void MltXmlChecker::readMlt()
{
    // Nothing is logged per element or property: a project of a thousand
    // clips has tens of thousands of them, and writing a log line for each
    // took most of the check.
    bool lastWasProperty = false;
    while (!m_reader.atEnd()) {
        switch (m_reader.readNext()) {
        case QXmlStreamReader::EndDocument:
            m_writer.writeEndDocument();
            break;
        case QXmlStreamReader::StartElement: {
            const QString name = m_reader.name().toString();
            if (m_open.size() >= MaxDepth) {
                m_reader.raiseError(
                    QObject::tr("The project nests its elements more than %1 levels deep.")
                        .arg(MaxDepth));
                return;
            }
            if (name == QLatin1String("property")) {
                if (!checkPlace(name))
                    return;
                const QString propertyName =
                    m_reader.attributes().value(QLatin1String("name")).toString();
                const QString text =
                    m_reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
                if (m_reader.hasError())
                    return;
                // A character takes at most three bytes of UTF-8: only a
                // long text is converted to be measured.
                if (text.size() > MaxPropertySize / 3 && text.toUtf8().size() > MaxPropertySize) {
                    m_reader.raiseError(QObject::tr("The property \"%1\" is larger than %2 KB, "
                                                    "more than the engine can load in time.")
                                            .arg(propertyName)
                                            .arg(MaxPropertySize / 1024));
                    return;
                }
                m_properties.append(Property(propertyName, text));
                lastWasProperty = true;
            } else {
                if (!checkStructure(name))
                    return;
                processProperties();
                if (m_reader.hasError())
                    return;
                m_writer.writeStartElement(m_reader.namespaceUri().toString(), name);
                if (isMltClass(name))
                    m_elements.append(MltElement{name, QString(), QString()});
                checkInAndOutPoints();
                lastWasProperty = false;
            }
            break;
        }
        case QXmlStreamReader::EndElement: {
            const QString name = m_reader.name().toString();
            processProperties();
            if (m_reader.hasError())
                return;
            m_writer.writeEndElement();
            if (isMltClass(name) && !m_elements.isEmpty())
                m_elements.removeLast();
            closeElement();
            break;
        }
        case QXmlStreamReader::Characters:
            // Indentation between elements is left to the writer's own.
            if (lastWasProperty || m_reader.isWhitespace())
                break;
            if (m_reader.isCDATA())
                m_writer.writeCDATA(m_reader.text().toString());
            else
                m_writer.writeCharacters(m_reader.text().toString());
            break;
        case QXmlStreamReader::Comment:
            m_writer.writeComment(m_reader.text().toString());
            break;
        case QXmlStreamReader::DTD:
            m_writer.writeDTD(m_reader.text().toString());
            break;
        case QXmlStreamReader::EntityReference:
            m_writer.writeEntityReference(m_reader.name().toString());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            m_writer.writeProcessingInstruction(m_reader.processingInstructionTarget().toString(),
                                                m_reader.processingInstructionData().toString());
            break;
        default:
            break;
        }
    }
}

// What MLT 7.12's loader would crash on or stall with, refused at the start
// of the element that shows it. MLT resolves the ids that tracks and entries
// name while it reads, against the elements defined so far: one still open
// is the element itself or one around it, a producer that would contain
// itself, and MLT overflows its stack when it plays it. Since every other
// name resolves to an element already complete, no other cycle can form.
bool MltXmlChecker::checkPlace(const QString& name)
{
    const QString parent = m_open.isEmpty() ? QString() : m_open.last().name;
    if (mayStandInside(name, parent))
        return true;
    m_reader.raiseError(QObject::tr("The element <%1> cannot stand inside <%2>.").arg(name, parent));
    return false;
}

bool MltXmlChecker::checkStructure(const QString& name)
{
    if (!checkPlace(name))
        return false;
    const QString parent = m_open.last().name;
    const QXmlStreamAttributes attributes = m_reader.attributes();
    const bool isTrack = name == QLatin1String("track");
    if (isTrack || (isProducerClass(name) && parent == QLatin1String("multitrack"))) {
        // The tracks of a multitrack are its tractor's.
        if (parent == QLatin1String("multitrack") && m_open.size() > 1
            && m_open.at(m_open.size() - 2).name == QLatin1String("tractor"))
            ++m_open[m_open.size() - 2].tracks;
        if (++m_open.last().tracks > MaxTracks) {
            m_reader.raiseError(
                QObject::tr("A %1 holds more than %2 tracks, far more than any project.")
                    .arg(parent)
                    .arg(MaxTracks));
            return false;
        }
    }
    if (isTrack || name == QLatin1String("entry")) {
        if (!checkReference(attributes.value(QLatin1String("producer")).toString(), isTrack))
            return false;
    }
    if (name == QLatin1String("profile") && !checkProfile())
        return false;

    // MLT knows an element by its id from its start on.
    OpenElement element{name, attributes.value(QLatin1String("id")).toString(), 0,
                        ++m_serial};
    if (!element.id.isEmpty())
        m_definitions.insert(element.id,
                             Definition{isProducerClass(name), isProducerClass(name), element.serial});
    m_open.append(element);
    return true;
}

bool MltXmlChecker::checkReference(const QString& id, bool isTrack)
{
    const auto found = m_definitions.constFind(id);
    if (isTrack && (id.isEmpty() || found == m_definitions.constEnd() || !found->isProducer)) {
        // MLT adds no track then and fails on the first frame.
        m_reader.raiseError(
            id.isEmpty() ? QObject::tr("A track must name the producer it plays.")
                         : QObject::tr("The track names \"%1\", which is no producer defined "
                                       "before it.")
                               .arg(id));
        return false;
    }
    if (found != m_definitions.constEnd() && found->isOpen) {
        QString kind;
        for (const OpenElement& element : qAsConst(m_open)) {
            if (element.serial == found->serial)
                kind = element.name;
        }
        m_reader.raiseError(QObject::tr("The %1 \"%2\" contains itself: a %3 inside it names it.")
                                .arg(kind, id, isTrack ? QStringLiteral("track")
                                                       : QStringLiteral("playlist entry")));
        return false;
    }
    return true;
}

// A video mode without a frame rate or a size, or with an aspect ratio
// whose terms are not positive, makes MLT 7.12 overflow a buffer when it
// writes a time and divide by zero when it renders. MLT takes each
// attribute a profile element gives, so each is checked on its own.
bool MltXmlChecker::checkProfile()
{
    const QXmlStreamAttributes attributes = m_reader.attributes();
    auto has = [&](const char* name) { return attributes.hasAttribute(QLatin1String(name)); };
    auto value = [&](const char* name) {
        return leadingInteger(attributes.value(QLatin1String(name)));
    };
    auto ratioTerm = [](qint64 term) { return term >= 1 && term <= MaxRatioTerm; };

    QString fault;
    const qint64 num = has("frame_rate_num") ? value("frame_rate_num") : 1;
    const qint64 den = has("frame_rate_den") ? value("frame_rate_den") : 1;
    const qint64 width = has("width") ? value("width") : 1;
    const qint64 height = has("height") ? value("height") : 1;
    if (!ratioTerm(num) || !ratioTerm(den)
        || (has("frame_rate_num") && has("frame_rate_den")
            && (num < den || num > den * MaxFrameRate))) {
        fault = QObject::tr("frame rate %1/%2")
                    .arg(attributes.value(QLatin1String("frame_rate_num")).toString(),
                         attributes.value(QLatin1String("frame_rate_den")).toString());
    } else if (width < 1 || width > MaxFrameSize || height < 1 || height > MaxFrameSize) {
        fault = QObject::tr("size %1x%2")
                    .arg(attributes.value(QLatin1String("width")).toString(),
                         attributes.value(QLatin1String("height")).toString());
    } else {
        for (const char* ratio : {"sample_aspect", "display_aspect"}) {
            const QByteArray numName = QByteArray(ratio) + "_num";
            const QByteArray denName = QByteArray(ratio) + "_den";
            if ((has(numName.constData()) && !ratioTerm(value(numName.constData())))
                || (has(denName.constData()) && !ratioTerm(value(denName.constData())))) {
                fault = QObject::tr("%1 %2/%3")
                            .arg(QString::fromLatin1(ratio).replace(QLatin1Char('_'),
                                                                    QLatin1Char(' ')),
                                 attributes.value(QLatin1String(numName)).toString(),
                                 attributes.value(QLatin1String(denName)).toString());
                break;
            }
        }
    }
    if (fault.isEmpty())
        return true;
    m_reader.raiseError(QObject::tr("The video mode of the project is not valid: %1").arg(fault));
    return false;
}

void MltXmlChecker::closeElement()
{
    if (m_open.isEmpty())
        return;
    const OpenElement element = m_open.takeLast();
    if (element.id.isEmpty())
        return;
    // Only the latest definition of the id is what MLT finds by it.
    const auto found = m_definitions.find(element.id);
    if (found != m_definitions.end() && found->serial == element.serial)
        found->isOpen = false;
}

QString MltXmlChecker::mltClass() const
{
    return m_elements.isEmpty() ? QString() : m_elements.last().mltClass;
}

// The elements whose properties name a service and the file it reads.
bool MltXmlChecker::isServiceClass(const QString& mltClass)
{
    return mltClass == QLatin1String("producer") || mltClass == QLatin1String("chain")
           || mltClass == QLatin1String("filter") || mltClass == QLatin1String("link")
           || mltClass == QLatin1String("transition");
}

void MltXmlChecker::processProperties()
{
    m_resource.clear();
    // Properties written after a nested element still belong to the element
    // that named the service before it.
    QString service;
    if (!m_elements.isEmpty()) {
        service = m_elements.last().service;
        m_resource.hash = m_elements.last().hash;
    }
    QVector<Property> checked;
    checked.reserve(m_properties.size());
    for (Property property : qAsConst(m_properties)) {
        const QString& name = property.first;
        if (name == QLatin1String("mlt_service")) {
            service = property.second;
        } else if (name == QLatin1String(kHashProperty)) {
            m_resource.hash = property.second;
        } else if (name == QLatin1String("a_track") || name == QLatin1String("b_track")
                   || (name == QLatin1String("track") && mltClass() == QLatin1String("filter"))) {
            // MLT 7.12's tractor reads past its tracks for a track number
            // it does not have, and crashes. Its writer puts the tracks
            // before the transitions and filters that name them.
            const qint64 track = leadingInteger(QStringRef(&property.second));
            int tracks = MaxTracks + 1;
            for (int i = m_open.size() - 1; i >= 0; --i) {
                if (m_open.at(i).name == QLatin1String("tractor")) {
                    tracks = m_open.at(i).tracks;
                    break;
                }
            }
            if (track < 0 || track >= tracks) {
                m_reader.raiseError(QObject::tr("The %1 names track %2, which no tractor has.")
                                        .arg(mltClass(), property.second));
                return;
            }
        } else if (name == QLatin1String("length")) {
            checkNumericString(property.second, ScalarValue);
        } else if (name == QLatin1String("geometry") || name == QLatin1String("rect")) {
            checkNumericString(property.second, RectangleValue);
        } else if (readResourceProperty(name, property.second)) {
            fixUnlinkedFile(property.second);
        }
        checked.append(property);
    }
    if (!m_elements.isEmpty()) {
        m_elements.last().service = service;
        m_elements.last().hash = m_resource.hash;
    }

    if (isServiceClass(mltClass())) {
        checkGpuEffects(service);
        checkUnlinkedFile(service);
        m_properties = checked;
        checked.clear();
        for (Property property : qAsConst(m_properties)) {
            const QString& name = property.first;
            if (name == QLatin1String("resource")
                && service.contains(QLatin1String("webvfx"))) {
                fixWebVfxPath(property.second);
            } else if (name == QLatin1String(kHashProperty)) {
                if (!m_resource.newHash.isEmpty())
                    property.second = m_resource.newHash;
            } else if (name == QLatin1String(kCaptionProperty)) {
                if (!m_resource.newDetail.isEmpty())
                    property.second = Util::baseName(m_resource.newDetail);
            } else if (name == QLatin1String(kDetailProperty)) {
                if (!m_resource.newDetail.isEmpty())
                    property.second = m_resource.newDetail;
            } else if (name == QLatin1String("audio_index")
                       || name == QLatin1String("video_index")) {
                // A stream index of another file would pick a wrong stream;
                // without it the engine chooses one itself.
                if (fixStreamIndex(property.second))
                    continue;
            }
            // Properties with empty values are kept: an empty text or
            // resource is a value the project means to have.
            checked.append(property);
        }
    }

    for (const Property& property : qAsConst(checked)) {
        m_writer.writeStartElement(QStringLiteral("property"));
        m_writer.writeAttribute(QStringLiteral("name"), property.first);
        m_writer.writeCharacters(property.second);
        m_writer.writeEndElement();
    }
    m_properties.clear();
}

void MltXmlChecker::checkInAndOutPoints()
{
    const QXmlStreamAttributes attributes = m_reader.attributes();
    for (const QXmlStreamAttribute& attribute : attributes) {
        const QString name = attribute.qualifiedName().toString();
        // Blanks give their length as an attribute, in the same units.
        if (name == QLatin1String("in") || name == QLatin1String("out")
            || name == QLatin1String("length")) {
            QString value = attribute.value().toString();
            if (checkNumericString(value, ScalarValue)) {
                m_writer.writeAttribute(attribute.namespaceUri().toString(),
                                        attribute.name().toString(), value);
                continue;
            }
        }
        m_writer.writeAttribute(attribute);
    }
}

bool MltXmlChecker::checkNumericString(QString& value, NumericKind kind)
{
    const bool changed = kind == ScalarValue ? checkScalar(value) : checkRectangle(value);
    if (changed)
        m_numericValueChanged = true;
    return changed;
}

// A number ("1,5") or a clock time ("00:00:01,000") whose decimal separator
// is a comma gets the decimal point. Whole numbers and SMPTE times
// ("00:00:01:05", "00:00:01;05") have no decimal separator and stay.
bool MltXmlChecker::checkScalar(QString& value)
{
    static const QRegularExpression decimal(
        QStringLiteral("^[+-]?(?:[0-9]+:){0,2}[0-9]+([.,])[0-9]+$"));
    const QRegularExpressionMatch match = decimal.match(value);
    if (!match.hasMatch())
        return false;
    const int separator = match.capturedStart(1);
    if (value.at(separator) == m_decimalPoint) {
        m_hasDot = true;
        return false;
    }
    m_hasComma = true;
    value[separator] = m_decimalPoint;
    return true;
}

// A rectangle ("0 0 1920 1080 1", "0/0:1920x1080:100"), or key frames of
// them ("00:00:00,000=0,5 0,5 100 100 1;25|=..."). A comma is a decimal
// separator only inside a field that other separators delimit and that holds
// no other comma: "0,0,100,100" is a rectangle whose fields commas separate.
bool MltXmlChecker::checkRectangle(QString& value)
{
    bool changed = false;
    QStringList keyFrames = value.split(QLatin1Char(';'));
    for (QString& keyFrame : keyFrames) {
        QString rectangle = keyFrame;
        QString time;
        QString type;
        const int equals = keyFrame.indexOf(QLatin1Char('='));
        if (equals >= 0) {
            time = keyFrame.left(equals);
            rectangle = keyFrame.mid(equals + 1);
            // The key frame type stands between the time and "=" ("|=", "~=").
            int end = time.size();
            while (end > 0 && !isAsciiDigit(time.at(end - 1)))
                --end;
            type = time.mid(end);
            time.truncate(end);
            if (checkScalar(time))
                changed = true;
        }

        bool hasOtherSeparators = false;
        for (const QChar c : qAsConst(rectangle)) {
            if (isRectangleSeparator(c)) {
                hasOtherSeparators = true;
                break;
            }
        }
        int start = 0;
        while (start <= rectangle.size()) {
            int end = start;
            while (end < rectangle.size() && !isRectangleSeparator(rectangle.at(end)))
                ++end;
            const QStringRef field = rectangle.midRef(start, end - start);
            const int comma = field.indexOf(QLatin1Char(','));
            const int dot = field.indexOf(QLatin1Char('.'));
            if (dot >= 0 && isBetweenDigits(rectangle, start + dot))
                m_hasDot = true;
            if (hasOtherSeparators && comma >= 0 && dot < 0
                && field.lastIndexOf(QLatin1Char(',')) == comma
                && isBetweenDigits(rectangle, start + comma)) {
                m_hasComma = true;
                rectangle[start + comma] = m_decimalPoint;
                changed = true;
            }
            start = end + 1;
        }

        if (equals >= 0)
            keyFrame = time + type + QLatin1Char('=') + rectangle;
        else
            keyFrame = rectangle;
    }
    if (changed)
        value = keyFrames.join(QLatin1Char(';'));
    return changed;
}

bool MltXmlChecker::readResourceProperty(const QString& name, QString& value)
{
    static const QStringList fileProperties = {
        QStringLiteral("resource"),       QStringLiteral("src"),
        QStringLiteral("filename"),       QStringLiteral("luma"),
        QStringLiteral("luma.resource"),  QStringLiteral("composite.luma"),
        QStringLiteral("producer.resource")};
    if (!isServiceClass(mltClass()) || !fileProperties.contains(name))
        return false;

    QString prefix;
    if (name == QLatin1String("resource")) {
        if (value.startsWith(QLatin1String("plain:"))) {
            prefix = QStringLiteral("plain:");
        } else {
            const int colon = value.indexOf(QLatin1Char(':'));
            if (colon >= 1 && isSpeedPrefix(value.left(colon)))
                prefix = value.left(colon + 1);
        }
    }
    const QString path = value.mid(prefix.size());
    // MLT's stand-in for a producer that reads no file ("<producer>"), or a
    // document given inline, is no path.
    if (path.startsWith(QLatin1Char('<')))
        return false;

    m_resource.prefix = prefix;
    if (!isNetworkResource(path) && QDir::isRelativePath(path) && !path.isEmpty())
        m_resource.info = QFileInfo(QDir(m_basePath), path);
    else
        m_resource.info.setFile(path);
    return true;
}

bool MltXmlChecker::fixUnlinkedFile(QString& value)
{
    const QString missing = m_resource.info.absoluteFilePath();
    for (int row = 0; row < m_unlinkedFilesModel.rowCount(); ++row) {
        const QStandardItem* missingItem = m_unlinkedFilesModel.item(row, 0);
        const QStandardItem* replacementItem = m_unlinkedFilesModel.item(row, 1);
        if (!missingItem || !replacementItem || replacementItem->text().isEmpty()
            || missingItem->text() != missing)
            continue;
        const QString replacement = replacementItem->text();
        m_resource.info.setFile(replacement);
        m_resource.newDetail = replacement;
        m_resource.newHash = replacementItem->data(HashRole).toString();
        value = m_resource.prefix + replacement;
        m_isCorrected = true;
        return true;
    }
    return false;
}

void MltXmlChecker::checkGpuEffects(const QString& service)
{
    if (service.startsWith(QLatin1String("movit.")) || service.startsWith(QLatin1String("glsl.")))
        m_needsGpu = true;
}

void MltXmlChecker::checkUnlinkedFile(const QString& service)
{
    if (service.isEmpty() || service == QLatin1String("color")
        || service == QLatin1String("colour"))
        return;
    // Luma transitions name their built-in wipes "%luma01.pgm".
    if (service == QLatin1String("luma")
        && m_resource.info.fileName().startsWith(QLatin1Char('%')))
        return;
    const QString path = m_resource.info.filePath();
    const QString fileName = m_resource.info.absoluteFilePath();
    if (!path.isEmpty() && !isNetworkResource(path) && !m_resource.info.isDir()) {
        // A named pipe, socket or device would block MLT's reader for good.
        const QString refusal = Mlt::Controller::refusalOf(m_resource.info);
        if (!refusal.isEmpty()) {
            m_reader.raiseError(refusal);
            return;
        }
    }
    if (!path.isEmpty() && !isNetworkResource(path) && !m_resource.info.exists()
        && !imageSequenceExists(m_resource.info)) {
        if (!m_missingFiles.contains(fileName)) {
            m_missingFiles.insert(fileName);
            LOG_ERROR() << "file not found: " << fileName;
            QStandardItem* missing = new QStandardItem(QIcon(QString::fromLatin1(kRejectIcon)), fileName);
            missing->setToolTip(fileName);
            missing->setData(m_resource.hash, HashRole);
            m_unlinkedFilesModel.appendRow({missing, new QStandardItem()});
        }
    }
}

bool MltXmlChecker::fixWebVfxPath(QString& value)
{
    const QString appDir = QCoreApplication::applicationDirPath();
    if (!QDir::isAbsolutePath(value) || value.startsWith(appDir))
        return false;
    const int at = value.indexOf(QLatin1String(kWebVfxShare));
    if (at < 0)
        return false;
    value = appDir + value.mid(at);
    m_isCorrected = true;
    return true;
}

// True when the stream index must go: the clip's file was replaced by one
// with another hash, whose streams may be laid out differently.
bool MltXmlChecker::fixStreamIndex(QString& value)
{
    if (!m_resource.hash.isEmpty() && !m_resource.newHash.isEmpty()
        && m_resource.hash != m_resource.newHash) {
        value.clear();
        return true;
    }
    return false;
}
