// The window's exports of the timeline: the clip template, in which every
// media clip shows the sample image with its own timing and filters, and
// the EDL export's dialog and missing script. Neither export changes the
// project or pushes an undo step.

#include "commandtestutil.h"
#include "edlexport.h"
#include "enginecriticalsection.h"
#include "lanvoe.h"
#include "mainwindow.h"
#include "mltcontroller.h"
#include "multitrackmodel.h"
#include "player.h"
#include "scripteddialogservice.h"
#include "tamselsettings.h"
#include "templateexport.h"
#include "testsupport.h"
#include "timelinedock.h"
#include "timelineinvariant.h"
#include "treepaths.h"
#include "util.h"
#include "windowfixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QUndoStack>
#include <QtTest/QtTest>

#include <memory>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

QString text(Mlt::Properties& properties, const char* name)
{
    return QString::fromUtf8(properties.get(name));
}

// The filters of a producer that MLT did not add itself, as
// "service level".
QStringList ownFilters(Mlt::Producer& producer)
{
    QStringList filters;
    for (int i = 0; i < producer.filter_count(); ++i) {
        QScopedPointer<Mlt::Filter> filter(producer.filter(i));
        if (filter && filter->is_valid() && !filter->get_int("_loader"))
            filters << text(*filter, "mlt_service") + QLatin1Char(' ') + text(*filter, "level");
    }
    return filters;
}

// The files of a folder and everything below it, with their contents
// unless only the names are asked for.
QMap<QString, QByteArray> snapshot(const QString& folder, bool contents = true)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path),
                     it.fileInfo().isDir() ? QByteArray("<folder>")
                                           : contents ? readAll(path) : QByteArray());
    }
    return files;
}

// An entry of a track as the test compares it.
struct Entry
{
    bool blank = false;
    QString service;
    QString resource;
    int in = -1;
    int out = -1;
    int frames = -1;
    int parentLength = -1;
    QStringList filters;
};

Entry entryOf(Mlt::Playlist& playlist, int index)
{
    Entry entry;
    QScopedPointer<Mlt::ClipInfo> info(playlist.clip_info(index));
    if (!info)
        return entry;
    entry.blank = playlist.is_blank(index);
    entry.in = info->frame_in;
    entry.out = info->frame_out;
    entry.frames = info->frame_count;
    if (!entry.blank && info->producer) {
        Mlt::Producer parent = info->producer->parent();
        entry.service = text(parent, "mlt_service");
        entry.resource = text(parent, "resource");
        entry.parentLength = parent.get_length();
        entry.filters = ownFilters(parent);
    }
    return entry;
}

} // namespace

class TestTimelineExports : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_fixture;
    QString m_video;
    QString m_gif;
    bool m_hasGif = false;
    // Rows of the timeline's tracks V2 and V1.
    const int m_v2 = 0;
    const int m_v1 = 1;

    MainWindow& window() { return m_fixture->window(); }
    MultitrackModel& model() { return m_fixture->model(); }
    ScriptedDialogService& dialogs() { return m_fixture->dialogs(); }
    Mlt::Profile& profile() { return Mlt::Controller::singleton()->profile(); }
    QString statusText() { return window().player()->statusButton()->toolTip(); }
    QString templateFolder() { return Util::templatePath(); }
    QString samplePath() { return TemplateExport::samplePath(templateFolder()); }

    Mlt::Producer* clip(const QString& resource, int in, int out, const char* service = nullptr)
    {
        auto producer = service
            ? new Mlt::Producer(profile(), service, resource.toUtf8().constData())
            : new Mlt::Producer(profile(), resource.toUtf8().constData());
        producer->set_in_and_out(in, out);
        return producer;
    }

    // Runs the template export with the dialog answered; the window must
    // keep the project and the undo stack as they were.
    void exportTemplate(const QStringList& answer)
    {
        const QString before = m_fixture->project();
        const int steps = window().undoStack()->count();
        const int index = window().undoStack()->index();
        dialogs().answerNextFileDialog(answer);
        QVERIFY(QMetaObject::invokeMethod(&window(), "onExportTemplate"));
        VERIFY_SAME_PROJECT(m_fixture->project(), before);
        QCOMPARE(window().undoStack()->count(), steps);
        QCOMPARE(window().undoStack()->index(), index);
        VERIFY_TIMELINE(model());
    }

    // The template the export writes to a new file, loaded with MLT's XML
    // reader.
    std::unique_ptr<Mlt::Tractor> exportedTemplate(QString* file = nullptr)
    {
        static int count = 0;
        const QString path =
            QDir(m_fixture->folder()).filePath(QStringLiteral("out%1.mlt").arg(++count));
        exportTemplate({path});
        if (file)
            *file = path;
        if (!QFileInfo::exists(path))
            return nullptr;
        Mlt::Producer loaded(profile(), "xml", path.toUtf8().constData());
        // MLT's reader hands a tractor over marked as a plain producer.
        if (!loaded.is_valid() || loaded.get_int("_original_type") != mlt_service_tractor_type)
            return nullptr;
        loaded.set("resource", "<tractor>");
        std::unique_ptr<Mlt::Tractor> tractor(new Mlt::Tractor(loaded));
        if (!tractor->is_valid())
            return nullptr;
        return tractor;
    }

    std::unique_ptr<Mlt::Playlist> templateTrack(Mlt::Tractor& tractor, int row)
    {
        QScopedPointer<Mlt::Producer> track(tractor.track(model().trackList().at(row).mlt_index));
        if (!track)
            return nullptr;
        return std::unique_ptr<Mlt::Playlist>(new Mlt::Playlist(*track));
    }

    QStringList leftOverScratchFiles(const QString& folder)
    {
        QStringList found;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            // The export's scratch files, and those the serialiser writes
            // beside them, start so.
            if (it.fileName().startsWith(QLatin1String("tmp_")))
                found << it.filePath();
        }
        return found;
    }

private slots:
    void initTestCase()
    {
        m_fixture.reset(new WindowFixture);
        const QString folder = m_fixture->folder();
        m_video = WindowFixture::mp4Clip(folder, QStringLiteral("bars.mp4"), 4.0);
        QVERIFY(!m_video.isEmpty());
        m_gif = QDir(folder).filePath(QStringLiteral("spin.gif"));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                      "testsrc=size=64x48:rate=10:duration=2", m_gif});
        QVERIFY(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
        {
            Mlt::Producer gif(profile(), m_gif.toUtf8().constData());
            m_hasGif = gif.is_valid() && text(gif, "mlt_service") == QLatin1String("gifdec");
        }

        // V1: a media clip starting inside its media, a colour clip and a
        // GIF. V2: a blank, then two clips of the media with a filter on the
        // first, joined by a 20-frame transition.
        QScopedPointer<Mlt::Producer> media(clip(m_video, 10, 59));
        QCOMPARE(model().appendClip(m_v1, *media), 0);
        QScopedPointer<Mlt::Producer> colour(clip(QStringLiteral("#ff336699"), 0, 24, "color"));
        QCOMPARE(model().appendClip(m_v1, *colour), 1);
        if (m_hasGif) {
            QScopedPointer<Mlt::Producer> gif(clip(m_gif, 0, 9));
            QCOMPARE(model().appendClip(m_v1, *gif), 2);
        }

        QScopedPointer<Mlt::Producer> first(clip(m_video, 0, 49));
        QVERIFY(model().insertClip(m_v2, *first, 20) >= 0);
        QScopedPointer<Mlt::Producer> second(clip(m_video, 0, 49));
        QCOMPARE(model().appendClip(m_v2, *second), 2);
        std::unique_ptr<Mlt::Playlist> v2 = model().trackPlaylist(m_v2);
        QCOMPARE(v2->clip_start(2), 70);
        {
            // As the filter panel does: the two clips of the file share a
            // producer until a filter goes onto one of them.
            model().giveOwnParent(m_v2, 1);
            QScopedPointer<Mlt::Producer> cut(v2->get_clip(1));
            Mlt::Producer parent = cut->parent();
            Mlt::Filter brightness(profile(), "brightness");
            brightness.set("level", "0.5");
            Mlt::EngineCriticalSection::Hold hold;
            parent.attach(brightness);
        }
        QCOMPARE(model().addTransition(m_v2, 2, 50), 2);
        v2 = model().trackPlaylist(m_v2);
        QCOMPARE(v2->count(), 4);
        QVERIFY(v2->is_blank(0));
        QCOMPARE(v2->clip_length(0), 20);
        QVERIFY(model().isTransition(*v2, 2));
        QCOMPARE(v2->clip_length(2), 20);
        QCOMPARE(entryOf(*v2, 1).out, 29);
        QCOMPARE(entryOf(*v2, 3).in, 20);
        VERIFY_TIMELINE(model());
    }

    void cleanupTestCase() { m_fixture.reset(); }

    void init() { dialogs().clear(); }

    void replacedClips_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("media clip starting inside its media") << m_v1 << 0 << true;
        QTest::newRow("colour clip") << m_v1 << 1 << false;
        QTest::newRow("GIF") << m_v1 << 2 << false;
        QTest::newRow("blank") << m_v2 << 0 << false;
        QTest::newRow("filtered media clip") << m_v2 << 1 << true;
        QTest::newRow("media clip after a transition") << m_v2 << 3 << true;
    }

    // Only media clips show the sample image, with the in and out points,
    // frames and filters of the clip they replace; the others stay as they
    // are.
    void replacedClips()
    {
        QFETCH(int, row);
        QFETCH(int, index);
        QFETCH(bool, replaced);
        if (row == m_v1 && index == 2 && !m_hasGif)
            QSKIP("MLT has no gifdec producer here");
        std::unique_ptr<Mlt::Playlist> track = model().trackPlaylist(row);
        const Entry original = entryOf(*track, index);
        std::unique_ptr<Mlt::Tractor> exported = exportedTemplate();
        QVERIFY(exported);
        std::unique_ptr<Mlt::Playlist> copy = templateTrack(*exported, row);
        QVERIFY(copy && copy->is_valid());
        QCOMPARE(copy->count(), track->count());
        const Entry entry = entryOf(*copy, index);
        QCOMPARE(entry.blank, original.blank);
        QCOMPARE(entry.in, original.in);
        QCOMPARE(entry.out, original.out);
        QCOMPARE(entry.frames, original.frames);
        QCOMPARE(entry.filters, original.filters);
        if (replaced) {
            QCOMPARE(entry.resource, samplePath());
            QVERIFY2(entry.service == QLatin1String("qimage")
                         || entry.service == QLatin1String("pixbuf"),
                     qPrintable(entry.service));
            QVERIFY(entry.parentLength >= entry.out + 1);
        } else {
            QCOMPARE(entry.service, original.service);
            // MLT's reader puts the document's root before a colour's name,
            // which the colour producer takes off again.
            QCOMPARE(entry.resource.section(QLatin1Char('/'), -1),
                     original.resource.section(QLatin1Char('/'), -1));
        }
        // The filter of the clip before the transition is the one the
        // project's clip has.
        if (row == m_v2 && index == 1)
            QCOMPARE(entry.filters, QStringList{QStringLiteral("brightness 0.5")});
    }

    // The transition mixes the sample images over the frames it mixed the
    // clips: 20 frames after the first clip's out point, 20 before the
    // second's in point.
    void transitionOfSamples()
    {
        std::unique_ptr<Mlt::Tractor> exported = exportedTemplate();
        QVERIFY(exported);
        std::unique_ptr<Mlt::Playlist> track = templateTrack(*exported, m_v2);
        QVERIFY(track);
        QScopedPointer<Mlt::Producer> before(track->get_clip(1));
        QScopedPointer<Mlt::Producer> mix(track->get_clip(2));
        QScopedPointer<Mlt::Producer> after(track->get_clip(3));
        QVERIFY(before && mix && after);
        QCOMPARE(mix->get_playtime(), 20);
        Mlt::Producer mixParent = mix->parent();
        Mlt::Tractor transition(mixParent);
        QVERIFY(transition.is_valid());
        QCOMPARE(transition.count(), 2);
        QScopedPointer<Mlt::Producer> a(transition.track(0));
        QScopedPointer<Mlt::Producer> b(transition.track(1));
        QVERIFY(a && b);
        Mlt::Producer aParent = a->parent();
        Mlt::Producer bParent = b->parent();
        QCOMPARE(aParent.get_producer(), before->parent().get_producer());
        QCOMPARE(bParent.get_producer(), after->parent().get_producer());
        QCOMPARE(text(aParent, "resource"), samplePath());
        QCOMPARE(text(bParent, "resource"), samplePath());
        QCOMPARE(a->get_in(), before->get_out() + 1);
        QCOMPARE(a->get_out(), before->get_out() + 20);
        QCOMPARE(b->get_in(), after->get_in() - 20);
        QCOMPARE(b->get_out(), after->get_in() - 1);
        QVERIFY(aParent.get_length() > a->get_out());
        QVERIFY(bParent.get_length() > after->get_out());
        // The wipe and the sound mix of the transition are still there.
        int transitions = 0;
        QScopedPointer<Mlt::Service> service(transition.producer());
        while (service && service->is_valid()) {
            if (service->type() == mlt_service_transition_type)
                ++transitions;
            service.reset(service->producer());
        }
        QCOMPARE(transitions, 2);
    }

    // The sample image is there for the template to refer to, made when
    // missing, and is referred to relative to the template folder, which
    // the document names as its root: the template plays with melt from
    // another folder.
    void templatePlays()
    {
        QFile::remove(samplePath());
        QString file;
        std::unique_ptr<Mlt::Tractor> exported = exportedTemplate(&file);
        QVERIFY(exported);
        const QImage sample(samplePath());
        QCOMPARE(sample.size(), QSize(1920, 1080));
        QCOMPARE(QColor(sample.pixel(960, 540)), QColor(128, 128, 128));

        const QString document = QString::fromUtf8(readAll(file));
        QVERIFY(document.contains(QStringLiteral(">Samples/1.png<")));
        QVERIFY(!document.contains(samplePath()));
        QVERIFY(document.contains(QStringLiteral("root=\"%1\"").arg(templateFolder())));
        QVERIFY(QFileInfo(file).absolutePath() != templateFolder());

        // MLT's own renderer draws the sample where the media clip was.
        QTemporaryDir frames;
        QProcess melt;
        melt.setProcessChannelMode(QProcess::MergedChannels);
        melt.setStandardInputFile(QProcess::nullDevice());
        melt.start(QStringLiteral("melt"),
                   {file, QStringLiteral("in=5"), QStringLiteral("out=5"),
                    QStringLiteral("-consumer"),
                    QStringLiteral("avformat:") + QDir(frames.path()).filePath("frame%03d.png"),
                    QStringLiteral("vcodec=png"), QStringLiteral("an=1")});
        QVERIFY(melt.waitForFinished(120000));
        const QString output = QString::fromUtf8(melt.readAll());
        QCOMPARE(melt.exitStatus(), QProcess::NormalExit);
        QVERIFY2(melt.exitCode() == 0, qPrintable(output));
        QVERIFY2(!output.contains(QLatin1String("failed"), Qt::CaseInsensitive), qPrintable(output));
        const QImage frame(QDir(frames.path()).filePath("frame001.png"));
        QVERIFY2(!frame.isNull(), qPrintable(output));
        const QColor centre = frame.pixelColor(frame.width() / 2, frame.height() / 2);
        QVERIFY2(qAbs(centre.red() - 128) <= 8 && qAbs(centre.green() - 128) <= 8
                     && qAbs(centre.blue() - 128) <= 8,
                 qPrintable(centre.name()));
    }

    void targetNames_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("no suffix") << "a/b/my.template" << "a/b/my.template.mlt";
        QTest::newRow("capital suffix") << "a/b/x.MLT" << "a/b/x.MLT.mlt";
        QTest::newRow("mlt") << "a/b/ready.mlt" << "a/b/ready.mlt";
        QTest::newRow("no name") << "a/b/plain" << "a/b/plain.mlt";
    }

    // ".mlt" is added unless the suffix is exactly "mlt", and the folder
    // becomes the place the next save dialog starts from.
    void targetNames()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QCOMPARE(TemplateExport::targetFileName(chosen), written);

        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("a/b")));
        TamselSettings::singleton().setSavePath(folder.path());
        exportTemplate({QDir(folder.path()).filePath(chosen)});
        QCOMPARE(dialogs().fileDialogCaptions(), QStringList{QStringLiteral("Save Template")});
        QCOMPARE(dialogs().fileDialogFolders(),
                 QStringList{folder.path() + QStringLiteral("/untitled.mlt")});
        QCOMPARE(TamselSettings::singleton().savePath(), QDir(folder.path()).filePath("a/b"));
        QCOMPARE(QDir(QDir(folder.path()).filePath("a/b")).entryList(QDir::Files),
                 QStringList{QFileInfo(written).fileName()});
        QVERIFY(readAll(QDir(folder.path()).filePath(written)).startsWith("<?xml"));
        QVERIFY(dialogs().messages().isEmpty());
        QCOMPARE(leftOverScratchFiles(templateFolder()), QStringList());
    }

    // A cancelled dialog writes nothing, not even the sample image, and
    // keeps the save path.
    void cancel()
    {
        QFile::remove(samplePath());
        // Without a folder of its own for templates, the template folder is
        // the data folder, whose files others write meanwhile: only names
        // are compared.
        const QMap<QString, QByteArray> before = snapshot(templateFolder(), false);
        const QString savePath = TamselSettings::singleton().savePath();
        exportTemplate({});
        QCOMPARE(dialogs().fileDialogCaptions().size(), 1);
        QCOMPARE(snapshot(templateFolder(), false), before);
        QVERIFY(!QFileInfo::exists(samplePath()));
        QCOMPARE(TamselSettings::singleton().savePath(), savePath);
        QVERIFY(dialogs().messages().isEmpty());
    }

    void failedSave_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("target is a folder") << "folder";
        QTest::newRow("read-only folder") << "read-only";
        QTest::newRow("missing folder") << "missing";
    }

    // A template that cannot be put in place is reported, and what is at
    // the target stays exactly as it was, without a scratch file left
    // anywhere.
    void failedSave()
    {
        QFETCH(QString, kind);
        QTemporaryDir folder;
        QDir dir(folder.path());
        QString target;
        if (kind == QLatin1String("folder")) {
            target = dir.filePath(QStringLiteral("taken.mlt"));
            QVERIFY(dir.mkpath(QStringLiteral("taken.mlt")));
            QVERIFY(writeFile(QDir(target).filePath(QStringLiteral("inside.txt")), "kept"));
        } else if (kind == QLatin1String("read-only")) {
            QVERIFY(dir.mkpath(QStringLiteral("locked")));
            target = dir.filePath(QStringLiteral("locked/old.mlt"));
            QVERIFY(writeFile(target, "<mlt>the user's old template</mlt>\n"));
            QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                                          QFile::ReadOwner | QFile::ExeOwner));
            const QString probe = dir.filePath(QStringLiteral("locked/probe"));
            if (writeFile(probe, "x")) {
                QFile::remove(probe);
                QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QSKIP("this user writes into read-only folders");
            }
        } else {
            target = dir.filePath(QStringLiteral("gone/new.mlt"));
        }
        const QMap<QString, QByteArray> before = snapshot(folder.path());

        exportTemplate({target});
        const QMap<QString, QByteArray> after = snapshot(folder.path());
        QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(after, before);
        QCOMPARE(dialogs().messages().size(), 1);
        const MessageBoxRequest warning = dialogs().messages().first();
        QCOMPARE(warning.icon, QMessageBox::Warning);
        QCOMPARE(warning.text, QStringLiteral("The template could not be saved to %1.")
                                   .arg(QDir::toNativeSeparators(target)));
        QVERIFY(!warning.informativeText.isEmpty());
        QCOMPARE(leftOverScratchFiles(templateFolder()), QStringList());
    }

    // The program's EDL script reads the timeline as the window hands it
    // over: the background is left out, V1's media clip, colour clip and
    // GIF are cuts, and V2's transition is a dissolve into the clip after
    // it.
    void edlOfTheTimeline()
    {
        if (!m_hasGif)
            QSKIP("MLT has no gifdec producer here");
        const QString before = m_fixture->project();
        EdlExport edl;
        QVERIFY(edl.loadScript(OrvantaTest::inBuildTree(ORVANTA_EDL_SCRIPT)));
        QString text;
        QVERIFY(edl.convert(Mlt::Controller::singleton()->XML(model().tractor()),
                            EdlExport::Options(), &text));
        // Time code at the whole frame rate nearest the video mode's.
        const int base = qRound(profile().fps());
        auto tc = [base](int frames) {
            return QString::asprintf("00:%02d:%02d:%02d", frames / base / 60,
                                     frames / base % 60, frames % base);
        };
        auto line = [&](int number, const char* reel, const char* channel, const char* kind,
                        int sourceIn, int sourceOut, int recordIn, int recordOut) {
            return QString::asprintf("%03d  %-8s %-5s %s ", number, reel, channel, kind)
                + tc(sourceIn) + ' ' + tc(sourceOut) + ' ' + tc(recordIn) + ' ' + tc(recordOut);
        };
        const QStringList expected = {
            "TITLE: Timeline", "FCM: NON-DROP FRAME", "",
            // V1: 50 frames from frame 10, a colour clip of 25, a GIF of 10.
            line(1, "BARS", "AA/V", "C       ", 10, 60, 0, 50), "* FROM CLIP NAME: bars.mp4", "",
            line(2, "BL", "V", "C       ", 0, 25, 50, 75), "* FROM CLIP NAME: #ff336699", "",
            line(3, "SPIN", "V", "C       ", 0, 10, 75, 85), "* FROM CLIP NAME: spin.gif", "",
            // V2: after a blank of 20, 30 frames, then 20 of transition into
            // a clip of 30 frames that starts at its frame 20.
            line(4, "BARS", "AA/V", "C       ", 0, 30, 20, 50), "* FROM CLIP NAME: bars.mp4", "",
            line(5, "BARS", "AA/V", "C       ", 30, 30, 50, 50),
            line(5, "BARS", "AA/V", "D    020", 0, 50, 50, 100), "* FROM CLIP NAME: bars.mp4",
            "* TO CLIP NAME: bars.mp4", ""};
        QCOMPARE(text, expected.join('\n'));
        VERIFY_SAME_PROJECT(m_fixture->project(), before);
    }

    // The EDL export asks for its file and, with no EDL script in the QML
    // folder (a test program has none), says so and writes nothing.
    void edlWithoutScript()
    {
        const QString script = EdlExport::scriptPath(Lanvoe::qmlDir());
        QVERIFY2(!QFileInfo::exists(script), qPrintable(script));
        QTemporaryDir folder;
        TamselSettings::singleton().setSavePath(folder.path());
        const QString before = m_fixture->project();
        const int steps = window().undoStack()->count();
        window().showStatusMessage(QStringLiteral("before"));

        QAction* action = window().findChild<QAction*>(QStringLiteral("actionExportEDL"));
        QVERIFY(action);
        QCOMPARE(action->text(), QStringLiteral("Export EDL..."));
        dialogs().answerNextFileDialog({QDir(folder.path()).filePath(QStringLiteral("cut"))});
        action->trigger();
        QCOMPARE(dialogs().fileDialogCaptions(), QStringList{QStringLiteral("Export EDL")});
        QCOMPARE(dialogs().fileDialogFolders(), QStringList{folder.path() + QStringLiteral("/.edl")});
        QCOMPARE(statusText(), QStringLiteral("Failed to open export-edl.js"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());

        // Cancelled, nothing happens at all.
        window().showStatusMessage(QStringLiteral("before"));
        dialogs().answerNextFileDialog({});
        action->trigger();
        QCOMPARE(statusText(), QStringLiteral("before"));
        QCOMPARE(TamselSettings::singleton().savePath(), folder.path());
        QVERIFY(dialogs().messages().isEmpty());

        VERIFY_SAME_PROJECT(m_fixture->project(), before);
        QCOMPARE(window().undoStack()->count(), steps);
    }
};

ORVANTA_TEST_MAIN(TestTimelineExports)

#include "tst_timelineexports.moc"
