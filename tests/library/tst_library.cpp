#include "testsupport.h"

#include "qmlkeyframesmetadata.h"
#include "qmlkeyframesparameter.h"
#include "qmlmetadata.h"
#include "treepaths.h"

#include <Mlt.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <memory>

// The library of ready-made material that the build makes for the resource
// docks: the text templates with their thumbnails, the music and sound
// effects, their translation files, the filters' preview clips and the
// filter names script, each read from the application tree as the docks and
// the program read it and played with MLT in a 25 frames a second profile;
// and the stickers, their animations' names and the background clips.

namespace {

const QDir kLibrary(OrvantaTest::inBuildTree(ORVANTA_LIBRARY_DIR));

// Every template and preview lasts five seconds at 25 frames a second.
const int kClipFrames = 125;

bool hasChinese(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff)
            return true;
    }
    return false;
}

bool hasLatin(const QString& text)
{
    for (const QChar c : text) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            return true;
    }
    return false;
}

// The folders and files as the docks list them: no hidden entries, no
// symbolic links among the files, sorted by name ignoring case.
QStringList classFolders(const QString& path)
{
    QDir dir(path);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

QStringList classFiles(const QString& path)
{
    QDir dir(path);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList(QDir::Files | QDir::NoSymLinks);
}

QString baseName(const QString& fileName)
{
    return fileName.section(QLatin1Char('.'), 0, 0);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The services of the filter and transition elements of an MLT document,
// and the texts of its text filters.
struct DocumentServices
{
    QStringList filters;
    QStringList transitions;
    QStringList texts;
    bool hasProfile = false;
};

DocumentServices servicesOf(const QByteArray& xml)
{
    DocumentServices result;
    QXmlStreamReader reader(xml);
    QString element;
    QString service;
    QString argument;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == QLatin1String("profile"))
                result.hasProfile = true;
            if (reader.name() == QLatin1String("filter")
                || reader.name() == QLatin1String("transition")) {
                element = reader.name().toString();
                service.clear();
                argument.clear();
            } else if (reader.name() == QLatin1String("property") && !element.isEmpty()) {
                const QString name = reader.attributes().value(QLatin1String("name")).toString();
                const QString text = reader.readElementText();
                if (name == QLatin1String("mlt_service"))
                    service = text;
                else if (name == QLatin1String("argument"))
                    argument = text;
            }
        } else if (reader.isEndElement()
                   && (reader.name() == QLatin1String("filter")
                       || reader.name() == QLatin1String("transition"))) {
            if (element == QLatin1String("filter")) {
                result.filters << service;
                if (!argument.isEmpty())
                    result.texts << argument;
            } else {
                result.transitions << service;
            }
            element.clear();
        }
    }
    return result;
}

// The frame at position, over black: what shows of it on an empty track.
QImage renderFrame(Mlt::Profile& profile, const QString& path, int position)
{
    Mlt::Producer producer(profile, path.toUtf8().constData());
    if (!producer.is_valid())
        return QImage();
    producer.seek(position);
    std::unique_ptr<Mlt::Frame> frame(producer.get_frame());
    if (!frame)
        return QImage();
    mlt_image_format format = mlt_image_rgba;
    int width = profile.width();
    int height = profile.height();
    const uint8_t* data = frame->get_image(format, width, height);
    if (!data || format != mlt_image_rgba)
        return QImage();
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.drawImage(0, 0, QImage(data, width, height, QImage::Format_RGBA8888));
    painter.end();
    return image;
}

// The brightest channel value of the picture.
int brightest(const QImage& image)
{
    int best = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            best = qMax(best, qMax(qRed(line[x]), qMax(qGreen(line[x]), qBlue(line[x]))));
    }
    return best;
}

// The mean difference of two pictures of one size, per pixel and channel.
double meanDifference(const QImage& a, const QImage& b)
{
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            sum += std::abs(qRed(la[x]) - qRed(lb[x])) + std::abs(qGreen(la[x]) - qGreen(lb[x]))
                   + std::abs(qBlue(la[x]) - qBlue(lb[x]));
        }
    }
    return double(sum) / (3.0 * a.width() * a.height());
}

// The loudest sample of the whole clip, 1.0 being full scale.
double peakLevel(Mlt::Profile& profile, Mlt::Producer& producer)
{
    int peak = 0;
    for (int position = 0; position < producer.get_length(); ++position) {
        producer.seek(position);
        std::unique_ptr<Mlt::Frame> frame(producer.get_frame());
        mlt_audio_format format = mlt_audio_s16;
        int frequency = 48000;
        int channels = 2;
        int samples = mlt_audio_calculate_frame_samples(float(profile.fps()), frequency, position);
        const auto* pcm =
            static_cast<const int16_t*>(frame->get_audio(format, frequency, channels, samples));
        for (int i = 0; pcm && i < samples * channels; ++i)
            peak = qMax(peak, std::abs(int(pcm[i])));
    }
    return peak / 32768.0;
}

QJsonObject readJsonObject(const QString& path)
{
    return QJsonDocument::fromJson(readFile(path)).object();
}

// Runs one of FFmpeg's tools to its end; false, with its complaint in the
// log, when it fails.
bool runTool(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(QLatin1Char(' '))
                             << process.readAllStandardError();
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

// The share of a picture's pixels that show, more than faintly.
double visibleShare(const QImage& image)
{
    qint64 visible = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            visible += qAlpha(line[x]) > 64;
    }
    return double(visible) / (double(image.width()) * image.height());
}

// The most opaque pixel of a part of a picture.
int mostOpaque(const QImage& image, const QRect& area)
{
    int alpha = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            alpha = qMax(alpha, qAlpha(image.pixel(x, y)));
    }
    return alpha;
}

// The sticker classes: their folders, in the dock's order, and how a
// sticker of each is laid on a clip (A: over the whole frame, B: at its own
// size).
struct StickerClass
{
    const char* folder;
    const char* type;
};
const StickerClass kStickerClasses[] = {
    {"1_faces", "B"}, {"2_bubbles", "B"}, {"3_badges", "B"}, {"4_frames", "A"}};

QString stickerImages()
{
    return kLibrary.filePath(QStringLiteral("sticker/image"));
}

// The rows "background STEM | English | Chinese | #RRGGBB" of the
// backgrounds' table in the sources: each clip's stem and the colour its
// swatch shows.
QList<QPair<QString, QColor>> backgroundTable()
{
    QList<QPair<QString, QColor>> rows;
    const QString table =
        QString::fromUtf8(readFile(OrvantaTest::inSourceTree(ORVANTA_BACKGROUNDS_TABLE)));
    for (const QString& line : table.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("background ")))
            continue;
        const QStringList fields = line.mid(11).split(QLatin1Char('|'));
        if (fields.size() == 4)
            rows << qMakePair(fields[0].trimmed(), QColor(fields[3].trimmed()));
    }
    return rows;
}

// One entry of the filter catalogue.
struct CatalogueEntry
{
    QString objectName;
    QString name;
    QString service;
    bool audio = false;
};

} // namespace

Q_DECLARE_METATYPE(CatalogueEntry)

class TestLibrary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void classes_data();
    void classes();
    void languagesMatch();
    void templates_data();
    void templates();
    void templateFramesDiffer_data();
    void templateFramesDiffer();
    void sounds_data();
    void sounds();
    void translations_data();
    void translations();
    void previews_data();
    void previews();
    void previewServices();
    void filterNames_data();
    void filterNames();
    void unknownFilterNames_data();
    void unknownFilterNames();
    void stickerTree();
    void stickerClasses_data();
    void stickerClasses();
    void stickers_data();
    void stickers();
    void stickerAnimationNames();
    void backgrounds_data();
    void backgrounds();

private:
    // The catalogue as the program builds it: the filter documents whose
    // service this MLT has, then its frei0r filters, less those named for
    // alpha channels or curves.
    void loadCatalogue();
    QStringList templateFiles(const QString& folder) const;
    QJSValue callScript(const char* function, const QString& name);

    Mlt::Repository* m_repository = nullptr;
    std::unique_ptr<Mlt::Profile> m_profile;
    QSet<QString> m_filters;
    QSet<QString> m_transitions;
    QQmlEngine m_qml;
    QList<CatalogueEntry> m_catalogue;
    QJSEngine m_script;
};

void TestLibrary::initTestCase()
{
    QVERIFY2(kLibrary.exists(), qPrintable(kLibrary.path()));
    m_repository = Mlt::Factory::init();
    QVERIFY(m_repository);
    std::unique_ptr<Mlt::Properties> filters(m_repository->filters());
    for (int i = 0; filters && i < filters->count(); ++i)
        m_filters.insert(QString::fromUtf8(filters->get_name(i)));
    std::unique_ptr<Mlt::Properties> transitions(m_repository->transitions());
    for (int i = 0; transitions && i < transitions->count(); ++i)
        m_transitions.insert(QString::fromUtf8(transitions->get_name(i)));
    QVERIFY(m_filters.contains(QStringLiteral("text")));

    // Pictures at 25 frames a second, whose lengths in frames are those of
    // the library's own clock; large enough for a caption's letters to show
    // and a multiple of 8 wide and high, as frei0r plug-ins need.
    m_profile.reset(new Mlt::Profile());
    m_profile->set_width(512);
    m_profile->set_height(288);
    m_profile->set_frame_rate(25, 1);
    m_profile->set_sample_aspect(1, 1);
    m_profile->set_display_aspect(16, 9);
    m_profile->set_progressive(1);
    m_profile->set_colorspace(601);
    m_profile->set_explicit(1);

    qmlRegisterType<QmlMetadata>("com.orvanta.qml", 1, 0, "Metadata");
    qmlRegisterAnonymousType<QmlKeyframesMetadata>("com.orvanta.qml", 1);
    qmlRegisterType<QmlKeyframesParameter>("com.orvanta.qml", 1, 0, "Parameter");
    loadCatalogue();
    QVERIFY(m_catalogue.size() > 40);

    const QString script =
        QString::fromUtf8(readFile(OrvantaTest::inBuildTree(ORVANTA_TRANSLATE_SCRIPT)));
    QVERIFY2(!script.isEmpty(), qPrintable(OrvantaTest::inBuildTree(ORVANTA_TRANSLATE_SCRIPT)));
    const QJSValue result = m_script.evaluate(script, QStringLiteral("translateTool.js"));
    QVERIFY2(!result.isError(), qPrintable(result.toString()));
}

void TestLibrary::loadCatalogue()
{
    const QDir documents(OrvantaTest::inSourceTree(ORVANTA_FILTER_DOCUMENTS_DIR));
    for (const QString& folder : documents.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (folder == QLatin1String("frei0r"))
            continue;
        const QDir dir(documents.filePath(folder));
        for (const QString& file : dir.entryList({QStringLiteral("meta*.qml")}, QDir::Files)) {
            QQmlComponent component(&m_qml, QUrl::fromLocalFile(dir.filePath(file)));
            std::unique_ptr<QObject> object(component.create());
            auto* meta = qobject_cast<QmlMetadata*>(object.get());
            QVERIFY2(meta, qPrintable(folder + ": " + component.errorString()));
            if (!m_filters.contains(meta->mlt_service()) || meta->isHidden())
                continue;
            m_catalogue << CatalogueEntry{meta->objectName(), meta->name(), meta->mlt_service(),
                                          meta->isAudio()};
        }
    }
    QStringList frei0r;
    for (const QString& service : qAsConst(m_filters)) {
        if (service.startsWith(QLatin1String("frei0r."))
            && !service.contains(QLatin1String("alpha"))
            && !service.contains(QLatin1String("curves"))
            && service != QLatin1String("frei0r.3dflippo"))
            frei0r << service;
    }
    frei0r.sort();
    for (const QString& service : qAsConst(frei0r)) {
        std::unique_ptr<Mlt::Properties> metadata(
            m_repository->metadata(mlt_service_filter_type, service.toUtf8().constData()));
        if (!metadata || !metadata->is_valid() || qstrcmp(metadata->get("type"), "filter") != 0)
            continue;
        m_catalogue << CatalogueEntry{QString(service).replace(QLatin1Char('.'), QLatin1Char('_')),
                                      QString::fromUtf8(metadata->get("title")), service, false};
    }
}

QStringList TestLibrary::templateFiles(const QString& folder) const
{
    QStringList files;
    const QString root = kLibrary.filePath(QStringLiteral("text/") + folder);
    for (const QString& classFolder : classFolders(root)) {
        for (const QString& file : classFiles(root + QLatin1Char('/') + classFolder))
            files << classFolder + QLatin1Char('/') + file;
    }
    return files;
}

void TestLibrary::classes_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("minimumClasses");
    QTest::addColumn<int>("minimumFiles");
    QTest::newRow("text templates for Chinese") << "text/template" << 3 << 12;
    QTest::newRow("text templates for other languages") << "text/template_en" << 3 << 12;
    QTest::newRow("text thumbnails for Chinese") << "text/thumbnail" << 3 << 12;
    QTest::newRow("text thumbnails for other languages") << "text/thumbnail_en" << 3 << 12;
    QTest::newRow("music and sounds") << "audio/resource" << 2 << 8;
}

// Enough classes, none of them empty, and enough items in all.
void TestLibrary::classes()
{
    QFETCH(QString, folder);
    QFETCH(int, minimumClasses);
    QFETCH(int, minimumFiles);
    const QString root = kLibrary.filePath(folder);
    const QStringList folders = classFolders(root);
    QVERIFY2(folders.size() >= minimumClasses, qPrintable(folders.join(", ")));
    int files = 0;
    for (const QString& classFolder : folders) {
        const int count = classFiles(root + QLatin1Char('/') + classFolder).size();
        QVERIFY2(count > 0, qPrintable(classFolder + " is empty"));
        files += count;
    }
    QVERIFY2(files >= minimumFiles, qPrintable(QString::number(files)));
}

// The English and the Chinese version of a template share their name, and
// every template of either has a thumbnail of the same name.
void TestLibrary::languagesMatch()
{
    const QStringList chinese = templateFiles(QStringLiteral("template"));
    QCOMPARE(templateFiles(QStringLiteral("template_en")), chinese);
    QSet<QString> bases;
    for (const QString& path : chinese) {
        const QString base = baseName(QFileInfo(path).fileName());
        QVERIFY2(!bases.contains(base), qPrintable(base + " names two templates"));
        bases.insert(base);
    }
    for (const char* folder : {"thumbnail", "thumbnail_en"}) {
        QStringList expected;
        for (const QString& path : chinese)
            expected << path.section(QLatin1Char('.'), 0, 0) + QStringLiteral(".jpg");
        QCOMPARE(templateFiles(QString::fromLatin1(folder)), expected);
    }
}

void TestLibrary::templates_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("thumbnail");
    QTest::addColumn<bool>("chinese");
    for (const bool chinese : {false, true}) {
        const QString folder = chinese ? QStringLiteral("template") : QStringLiteral("template_en");
        const QString thumbnails =
            chinese ? QStringLiteral("thumbnail") : QStringLiteral("thumbnail_en");
        for (const QString& file : templateFiles(folder)) {
            QTest::newRow(qPrintable(folder + QLatin1Char('/') + file))
                << kLibrary.filePath(QStringLiteral("text/") + folder + QLatin1Char('/') + file)
                << kLibrary.filePath(QStringLiteral("text/") + thumbnails + QLatin1Char('/')
                                     + file.section(QLatin1Char('.'), 0, 0)
                                     + QStringLiteral(".jpg"))
                << chinese;
        }
    }
}

// A template is a clip of the project's profile with text in its language,
// drawn by filters this MLT has, with a 120x80 thumbnail.
void TestLibrary::templates()
{
    QFETCH(QString, path);
    QFETCH(QString, thumbnail);
    QFETCH(bool, chinese);

    const DocumentServices document = servicesOf(readFile(path));
    QVERIFY2(!document.hasProfile, "a template plays in the project's profile");
    QVERIFY(!document.filters.isEmpty());
    for (const QString& service : document.filters)
        QVERIFY2(m_filters.contains(service), qPrintable(service));
    QVERIFY(std::any_of(document.texts.cbegin(), document.texts.cend(),
                        chinese ? hasChinese : hasLatin));
    if (!chinese) {
        QVERIFY(
            std::any_of(document.texts.cbegin(), document.texts.cend(),
                        [](const QString& text) { return hasLatin(text) && !hasChinese(text); }));
    }

    Mlt::Producer producer(*m_profile, path.toUtf8().constData());
    QVERIFY(producer.is_valid());
    QCOMPARE(producer.get_length(), kClipFrames);

    const QImage picture(thumbnail);
    QVERIFY2(!picture.isNull(), qPrintable(thumbnail));
    QCOMPARE(picture.size(), QSize(120, 80));
    // Drawn over the dark backdrop: something brighter shows on it.
    QVERIFY(brightest(picture.convertToFormat(QImage::Format_RGB32)) > 150);
}

void TestLibrary::templateFramesDiffer_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("Chinese") << "template";
    QTest::newRow("other languages") << "template_en";
}

// The middle frames of the templates of one language, each over black:
// none is plain black, and no two look alike.
void TestLibrary::templateFramesDiffer()
{
    QFETCH(QString, folder);
    const QStringList files = templateFiles(folder);
    QVERIFY(!files.isEmpty());
    QList<QImage> frames;
    for (const QString& file : files) {
        const QImage frame = renderFrame(
            *m_profile,
            kLibrary.filePath(QStringLiteral("text/") + folder + QLatin1Char('/') + file),
            kClipFrames / 2);
        QVERIFY2(!frame.isNull(), qPrintable(file));
        QVERIFY2(brightest(frame) > 120, qPrintable(file + " shows nothing"));
        frames << frame;
    }
    // The dock's first template shows from its first frame, so that a clip
    // of it shows something wherever it is looked at.
    const QImage first = renderFrame(
        *m_profile,
        kLibrary.filePath(QStringLiteral("text/") + folder + QLatin1Char('/') + files.first()), 0);
    QVERIFY2(brightest(first) > 120, qPrintable(files.first()));
    for (int i = 0; i < frames.size(); ++i) {
        for (int j = i + 1; j < frames.size(); ++j) {
            const double difference = meanDifference(frames[i], frames[j]);
            QVERIFY2(difference > 1.0, qPrintable(QStringLiteral("%1 and %2 differ by %3")
                                                      .arg(files[i], files[j])
                                                      .arg(difference)));
        }
    }
}

void TestLibrary::sounds_data()
{
    QTest::addColumn<QString>("path");
    const QString root = kLibrary.filePath(QStringLiteral("audio/resource"));
    for (const QString& classFolder : classFolders(root)) {
        for (const QString& file : classFiles(root + QLatin1Char('/') + classFolder))
            QTest::newRow(qPrintable(classFolder + QLatin1Char('/') + file))
                << root + QLatin1Char('/') + classFolder + QLatin1Char('/') + file;
    }
}

// A sound plays for one to eight seconds, and loud.
void TestLibrary::sounds()
{
    QFETCH(QString, path);
    Mlt::Producer producer(*m_profile, path.toUtf8().constData());
    QVERIFY(producer.is_valid());
    QVERIFY2(producer.get_length() >= 25 && producer.get_length() <= 201,
             qPrintable(QString::number(producer.get_length())));
    // The library levels every sound to just under full scale.
    const double peak = peakLevel(*m_profile, producer);
    QVERIFY2(peak > 0.5, qPrintable(QString::number(peak)));
}

void TestLibrary::translations_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("names");

    QSet<QString> textClasses;
    QSet<QString> textFiles;
    for (const char* folder : {"template", "template_en"}) {
        for (const QString& path : templateFiles(QString::fromLatin1(folder))) {
            textClasses.insert(path.section(QLatin1Char('/'), 0, 0));
            textFiles.insert(baseName(path.section(QLatin1Char('/'), 1)));
        }
    }
    QSet<QString> audioClasses;
    QSet<QString> audioFiles;
    const QString audio = kLibrary.filePath(QStringLiteral("audio/resource"));
    for (const QString& classFolder : classFolders(audio)) {
        audioClasses.insert(classFolder);
        for (const QString& file : classFiles(audio + QLatin1Char('/') + classFolder))
            audioFiles.insert(baseName(file));
    }
    auto sorted = [](const QSet<QString>& set) {
        QStringList list = set.values();
        list.sort();
        return list;
    };
    QTest::newRow("text classes") << "text/textclass_name_translation_info.json"
                                  << sorted(textClasses);
    QTest::newRow("text templates")
        << "text/textfile_name_translation_info.json" << sorted(textFiles);
    QTest::newRow("audio classes")
        << "audio/audioclass_name_translation_info.json" << sorted(audioClasses);
    QTest::newRow("audio files") << "audio/audiofile_name_translation_info.json"
                                 << sorted(audioFiles);
    QTest::newRow("sticker classes")
        << "sticker/imageclass_name_translation_info.json" << classFolders(stickerImages());
    QStringList backgrounds;
    for (const QString& file :
         classFiles(kLibrary.filePath(QStringLiteral("backgrounds/videos"))))
        backgrounds << baseName(file);
    QTest::newRow("backgrounds") << "backgrounds/background_name_translation_info.json"
                                 << sorted(QSet<QString>(backgrounds.cbegin(), backgrounds.cend()));
}

// Every folder and base name on disk has an English and a Chinese name, and
// the file names nothing else.
void TestLibrary::translations()
{
    QFETCH(QString, file);
    QFETCH(QStringList, names);
    QVERIFY(!names.isEmpty());
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(readFile(kLibrary.filePath(file)), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QVERIFY(document.isObject());
    const QJsonObject table = document.object();
    QStringList keys = table.keys();
    keys.sort();
    QCOMPARE(keys, names);
    for (const QString& name : names) {
        const QJsonObject entry = table.value(name).toObject();
        const QString english = entry.value(QLatin1String("en")).toString();
        const QString chinese = entry.value(QLatin1String("zh_CN")).toString();
        QVERIFY2(hasLatin(english), qPrintable(name));
        QVERIFY2(hasChinese(chinese), qPrintable(name));
    }
    // The Chinese names and templates are drawn with a font that has them.
    QVERIFY(!QFontDatabase().families(QFontDatabase::SimplifiedChinese).isEmpty());
}

void TestLibrary::previews_data()
{
    QTest::addColumn<CatalogueEntry>("entry");
    for (const CatalogueEntry& entry : qAsConst(m_catalogue))
        QTest::newRow(qPrintable(entry.objectName)) << entry;
}

// Each catalogue entry has its preview: a five-second clip with the entry's
// filter, a picture, and sound for an audio filter.
void TestLibrary::previews()
{
    QFETCH(CatalogueEntry, entry);
    const QString path = kLibrary.filePath(QStringLiteral("filters/preview/") + entry.objectName
                                           + QStringLiteral(".mlt"));
    const QByteArray xml = readFile(path);
    QVERIFY2(!xml.isEmpty(), qPrintable(path));
    const DocumentServices document = servicesOf(xml);
    QVERIFY(!document.hasProfile);
    QVERIFY2(document.filters.contains(entry.service), qPrintable(document.filters.join(", ")));

    Mlt::Producer producer(*m_profile, path.toUtf8().constData());
    QVERIFY(producer.is_valid());
    QCOMPARE(producer.get_length(), kClipFrames);
    QVERIFY(!renderFrame(*m_profile, path, kClipFrames / 2).isNull());
    if (entry.audio && entry.objectName != QLatin1String("audioMute"))
        QVERIFY(peakLevel(*m_profile, producer) > 0.05);
}

// Every service that a preview names, catalogue entry or not, is one of
// this MLT's.
void TestLibrary::previewServices()
{
    const QDir previews(kLibrary.filePath(QStringLiteral("filters/preview")));
    const QStringList files = previews.entryList({QStringLiteral("*.mlt")}, QDir::Files);
    QVERIFY(files.size() >= m_catalogue.size());
    for (const QString& file : files) {
        const DocumentServices document = servicesOf(readFile(previews.filePath(file)));
        QVERIFY2(!document.filters.isEmpty(), qPrintable(file));
        for (const QString& service : document.filters)
            QVERIFY2(m_filters.contains(service), qPrintable(file + ": " + service));
        for (const QString& service : document.transitions)
            QVERIFY2(m_transitions.contains(service), qPrintable(file + ": " + service));
    }
}

QJSValue TestLibrary::callScript(const char* function, const QString& name)
{
    return m_script.globalObject().property(QString::fromLatin1(function)).call({QJSValue(name)});
}

void TestLibrary::filterNames_data()
{
    QTest::addColumn<QString>("name");
    QSet<QString> seen;
    for (const CatalogueEntry& entry : qAsConst(m_catalogue)) {
        if (seen.contains(entry.name))
            continue;
        seen.insert(entry.name);
        QTest::newRow(qPrintable(entry.objectName + QStringLiteral(": ") + entry.name))
            << entry.name;
    }
}

// Every name of the catalogue has a Chinese name and a short English one
// that fits the docks' grid.
void TestLibrary::filterNames()
{
    QFETCH(QString, name);
    const QJSValue chinese = callScript("transEn2Ch", name);
    QVERIFY2(!chinese.isError(), qPrintable(chinese.toString()));
    QVERIFY2(hasChinese(chinese.toString()), qPrintable(chinese.toString()));
    const QJSValue shortName = callScript("transEn2Short", name);
    QVERIFY2(!shortName.isError(), qPrintable(shortName.toString()));
    QVERIFY(!shortName.toString().trimmed().isEmpty());
    QVERIFY2(shortName.toString().size() <= 16, qPrintable(shortName.toString()));
}

void TestLibrary::unknownFilterNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a new filter") << "Some Future Filter";
    QTest::newRow("empty") << "";
    QTest::newRow("a property of every object") << "constructor";
    QTest::newRow("already Chinese") << "模糊";
}

// A name the tables do not know comes back as it is.
void TestLibrary::unknownFilterNames()
{
    QFETCH(QString, name);
    QCOMPARE(callScript("transEn2Ch", name).toString(), name);
    QCOMPARE(callScript("transEn2Short", name).toString(), name);
}

// The sticker and background folders hold what the docks read and nothing
// else: four sticker classes, each of a kind, and a clip per table row.
void TestLibrary::stickerTree()
{
    QDir sticker(kLibrary.filePath(QStringLiteral("sticker")));
    sticker.setSorting(QDir::Name);
    QCOMPARE(sticker.entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList({"animation", "animation_name_translation_info.json", "image",
                          "imageclass_name_translation_info.json",
                          "imageclass_property_info.json"}));
    QStringList folders;
    for (const StickerClass& stickerClass : kStickerClasses)
        folders << QString::fromLatin1(stickerClass.folder);
    QCOMPARE(classFolders(stickerImages()), folders);
    int stickers = 0;
    for (const QString& folder : qAsConst(folders))
        stickers += classFiles(stickerImages() + QLatin1Char('/') + folder).size();
    QVERIFY2(stickers >= 24, qPrintable(QString::number(stickers)));

    const QJsonObject properties =
        readJsonObject(sticker.filePath(QStringLiteral("imageclass_property_info.json")));
    QStringList keys = properties.keys();
    keys.sort();
    QCOMPARE(keys, folders);

    QDir backgrounds(kLibrary.filePath(QStringLiteral("backgrounds")));
    backgrounds.setSorting(QDir::Name);
    QCOMPARE(backgrounds.entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList({"background_name_translation_info.json", "thumbnails", "videos"}));
    QStringList clips = classFiles(backgrounds.filePath(QStringLiteral("videos")));
    QStringList pictures = classFiles(backgrounds.filePath(QStringLiteral("thumbnails")));
    QStringList expected;
    QStringList expectedPictures;
    for (const auto& row : backgroundTable()) {
        expected << row.first + QStringLiteral(".mp4");
        expectedPictures << row.first + QStringLiteral(".png");
    }
    clips.sort();
    pictures.sort();
    expected.sort();
    expectedPictures.sort();
    QCOMPARE(clips, expected);
    // Each clip's first picture, from which the dock takes its swatch.
    QCOMPARE(pictures, expectedPictures);
    QVERIFY2(clips.size() >= 6, qPrintable(clips.join(", ")));
}

void TestLibrary::stickerClasses_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("type");
    for (const StickerClass& stickerClass : kStickerClasses)
        QTest::newRow(stickerClass.folder) << stickerClass.folder << stickerClass.type;
}

// A class holds enough PNG pictures, and the program knows how to lay them.
void TestLibrary::stickerClasses()
{
    QFETCH(QString, folder);
    QFETCH(QString, type);
    const QStringList files = classFiles(stickerImages() + QLatin1Char('/') + folder);
    QVERIFY2(files.size() >= 6, qPrintable(files.join(", ")));
    for (const QString& file : files)
        QVERIFY2(file.endsWith(QLatin1String(".png")), qPrintable(file));
    const QJsonObject properties = readJsonObject(
        kLibrary.filePath(QStringLiteral("sticker/imageclass_property_info.json")));
    QCOMPARE(properties.value(folder).toObject().value(QLatin1String("type")).toString(), type);
}

void TestLibrary::stickers_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("wholeFrame");
    for (const StickerClass& stickerClass : kStickerClasses) {
        const QString folder = stickerImages() + QLatin1Char('/') + stickerClass.folder;
        for (const QString& file : classFiles(folder)) {
            QTest::newRow(qPrintable(stickerClass.folder + QLatin1Char('/') + file))
                << folder + QLatin1Char('/') + file << (qstrcmp(stickerClass.type, "A") == 0);
        }
    }
}

// A sticker is a picture with transparency that shows something: a frame
// fills the 16:9 picture and leaves its middle clear, any other sticker is
// at most 512 pixels a side and clear in its corners.
void TestLibrary::stickers()
{
    QFETCH(QString, path);
    QFETCH(bool, wholeFrame);
    QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QVERIFY(image.hasAlphaChannel());
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (wholeFrame) {
        QCOMPARE(image.size(), QSize(1920, 1080));
        QVERIFY(visibleShare(image) > 0.005);
        const QRect middle(image.width() * 3 / 10, image.height() * 3 / 10, image.width() * 2 / 5,
                           image.height() * 2 / 5);
        QCOMPARE(mostOpaque(image, middle), 0);
    } else {
        QCOMPARE(qMax(image.width(), image.height()), 512);
        QVERIFY(qMin(image.width(), image.height()) >= 128);
        QVERIFY2(visibleShare(image) > 0.2, qPrintable(QString::number(visibleShare(image))));
        const QSize corner(6, 6);
        for (const QPoint& origin :
             {QPoint(0, 0), QPoint(image.width() - 6, 0), QPoint(0, image.height() - 6),
              QPoint(image.width() - 6, image.height() - 6)})
            QCOMPARE(mostOpaque(image, QRect(origin, corner)), 0);
    }
}

// The animations' names are written whether or not any animation is yet,
// and every animation there is has one.
void TestLibrary::stickerAnimationNames()
{
    const QJsonObject names = readJsonObject(
        kLibrary.filePath(QStringLiteral("sticker/animation_name_translation_info.json")));
    QVERIFY(names.size() >= 4);
    QVERIFY(names.contains(QLatin1String("1_static")));
    for (auto it = names.constBegin(); it != names.constEnd(); ++it) {
        const QJsonObject entry = it.value().toObject();
        QVERIFY2(hasLatin(entry.value(QLatin1String("en")).toString()), qPrintable(it.key()));
        QVERIFY2(hasChinese(entry.value(QLatin1String("zh_CN")).toString()), qPrintable(it.key()));
    }
    for (const QString& file :
         classFiles(kLibrary.filePath(QStringLiteral("sticker/animation")))) {
        QVERIFY2(file.endsWith(QLatin1String(".mlt")), qPrintable(file));
        QVERIFY2(names.contains(baseName(file)), qPrintable(file));
    }
}

void TestLibrary::backgrounds_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QColor>("colour");
    const QList<QPair<QString, QColor>> table = backgroundTable();
    QVERIFY(table.size() >= 6);
    for (const auto& row : table) {
        QTest::newRow(qPrintable(row.first))
            << kLibrary.filePath(QStringLiteral("backgrounds/videos/") + row.first
                                 + QStringLiteral(".mp4"))
            << row.second;
    }
}

// A background is five seconds of full-HD H.264 at 25 frames a second,
// whose middle pixel is the colour the dock's swatch shows.
void TestLibrary::backgrounds()
{
    QFETCH(QString, path);
    QFETCH(QColor, colour);
    QVERIFY2(colour.isValid(), "the table gives no #RRGGBB colour");
    QByteArray probe;
    QVERIFY(runTool(QStringLiteral(ORVANTA_FFPROBE),
                    {"-v", "error", "-select_streams", "v:0", "-show_entries",
                     "stream=codec_name,width,height,pix_fmt,r_frame_rate:format=duration", "-of",
                     "json", path},
                    &probe));
    const QJsonObject document = QJsonDocument::fromJson(probe).object();
    const QJsonObject stream =
        document.value(QLatin1String("streams")).toArray().first().toObject();
    QCOMPARE(stream.value(QLatin1String("codec_name")).toString(), QStringLiteral("h264"));
    QCOMPARE(stream.value(QLatin1String("width")).toInt(), 1920);
    QCOMPARE(stream.value(QLatin1String("height")).toInt(), 1080);
    QCOMPARE(stream.value(QLatin1String("pix_fmt")).toString(), QStringLiteral("yuv420p"));
    QCOMPARE(stream.value(QLatin1String("r_frame_rate")).toString(), QStringLiteral("25/1"));
    const double seconds = document.value(QLatin1String("format"))
                               .toObject()
                               .value(QLatin1String("duration"))
                               .toString()
                               .toDouble();
    QVERIFY2(qAbs(seconds - 5.0) < 0.05, qPrintable(QString::number(seconds)));

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString frame = folder.filePath(QStringLiteral("middle.png"));
    QVERIFY(runTool(QStringLiteral(ORVANTA_FFMPEG), {"-hide_banner", "-nostdin", "-v", "error",
                                                     "-ss", "2.5", "-i", path, "-frames:v", "1",
                                                     "-pix_fmt", "rgb24", frame}));
    const QImage image(frame);
    QCOMPARE(image.size(), QSize(1920, 1080));
    // H.264's 4:2:0 colours round a little.
    const int tolerance = 12;
    auto close = [tolerance](const QColor& a, const QColor& b) {
        return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
            && qAbs(a.blue() - b.blue()) <= tolerance;
    };
    const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
    QVERIFY2(close(middle, colour), qPrintable(middle.name() + QStringLiteral(" is not ") + colour.name()));

    // The first picture made beside the clip for the dock's swatch: the
    // dock's thumbnail size, the same colour in its middle.
    const QString picturePath = QFileInfo(path).dir().filePath(
        QStringLiteral("../thumbnails/") + QFileInfo(path).completeBaseName() + QStringLiteral(".png"));
    const QImage picture(picturePath);
    QVERIFY2(!picture.isNull(), qPrintable(picturePath));
    QCOMPARE(picture.size(), QSize(160, 90));
    const QColor swatch = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    QVERIFY2(close(swatch, colour), qPrintable(swatch.name() + QStringLiteral(" is not ") + colour.name()));
}

ORVANTA_TEST_MAIN(TestLibrary)
#include "tst_library.moc"
