#include "commandtestutil.h"
#include "containerdock.h"
#include "encodedock.h"
#include "encodetaskdock.h"
#include "fadeincommand.h"
#include "filtersdock.h"
#include "jobsdock.h"
#include "glwidget.h"
#include "imageproducerwidget.h"
#include "mainwindow.h"
#include "mltcontroller.h"
#include "multitrackmodel.h"
#include "player.h"
#include "producersummarywidget.h"
#include "recentdockwidget.h"
#include "scripteddialogservice.h"
#include "securitybookmark.h"
#include "sharedframe.h"
#include "tamselsettings.h"
#include "testsupport.h"
#include "timelinedock.h"
#include "timelineinvariant.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QDockWidget>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest/QtTest>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include <unistd.h>

namespace {

// A drag entering the target and dropped there, as Qt delivers them;
// returns whether the drop was accepted.
bool drop(QObject* target, QMimeData* data)
{
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
    return event.isAccepted();
}

// The item-view drag format with one record whose roles are given.
QMimeData* itemDrag(const QMap<int, QVariant>& roles)
{
    QByteArray encoded;
    QDataStream stream(&encoded, QIODevice::WriteOnly);
    stream << 0 << 0 << roles;
    auto data = new QMimeData;
    data->setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), encoded);
    return data;
}

// How much of the picture is not black.
double litFraction(const QImage& image)
{
    if (image.isNull())
        return 0.0;
    int lit = 0;
    int total = 0;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            const QRgb pixel = image.pixel(x, y);
            ++total;
            if (qRed(pixel) + qGreen(pixel) + qBlue(pixel) > 60)
                ++lit;
        }
    }
    return total ? double(lit) / total : 0.0;
}

// The filters a user attached; the loader's own are not written to a
// project and come back by themselves.
int userFilters(Mlt::Producer& producer)
{
    int count = 0;
    for (int i = 0; i < producer.filter_count(); ++i) {
        std::unique_ptr<Mlt::Filter> filter(producer.filter(i));
        if (filter && filter->is_valid() && !filter->get_int("_loader"))
            ++count;
    }
    return count;
}

QString engineResource()
{
    Mlt::Producer* producer = Mlt::Controller::singleton()->producer();
    return producer ? QString::fromUtf8(producer->get("resource")) : QString();
}

// What this process holds in memory, in bytes.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// Ends the process with a message once it holds more than the given growth
// over what it held when the guard was made: a picture decoded into the
// canvas its header only claims grows by gigabytes, and the test must fail
// before it takes the machine's memory.
class MemoryGuard
{
public:
    explicit MemoryGuard(qint64 growth)
        : m_limit(residentBytes() + growth)
        , m_thread([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            while (!m_done) {
                if (residentBytes() > m_limit) {
                    std::fprintf(stderr, "FAIL! the open grew the process past %lld MiB\n",
                                 static_cast<long long>(m_limit >> 20));
                    std::_Exit(3);
                }
                m_wake.wait_for(lock, std::chrono::milliseconds(10));
            }
        })
    {
    }
    ~MemoryGuard()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

private:
    const qint64 m_limit;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;
};

quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(QByteArray& bytes, int at, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = char((value >> (8 * (size - 1 - i))) & 0xff);
}

// A valid small picture made by ffmpeg whose header is then made to claim
// a canvas of the given size; empty when it could not be made.
QString pictureClaiming(const QString& folder, const QString& name, int width, int height)
{
    const QString path = QDir(folder).filePath(name);
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                            "testsrc=size=64x48", "-frames:v", "1", path});
    if (!ffmpeg.waitForFinished(30000) || ffmpeg.exitCode() != 0)
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return QString();
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("GIF")) {
        // The logical screen, little-endian.
        for (int i = 0; i < 2; ++i) {
            const int value = i ? height : width;
            bytes[6 + 2 * i] = char(value & 0xff);
            bytes[7 + 2 * i] = char((value >> 8) & 0xff);
        }
    } else if (bytes.startsWith("\x89PNG")) {
        // The image header's size, and its checksum made right again.
        putBigEndian(bytes, 16, quint32(width), 4);
        putBigEndian(bytes, 20, quint32(height), 4);
        putBigEndian(bytes, 29, crc32(bytes.mid(12, 17)), 4);
    } else {
        // The baseline frame header of a JPEG.
        const int frame = bytes.indexOf("\xff\xc0");
        if (frame < 0)
            return QString();
        putBigEndian(bytes, frame + 5, quint32(height), 2);
        putBigEndian(bytes, frame + 7, quint32(width), 2);
    }
    if (!file.seek(0) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

} // namespace

class TestMainWindowMedia : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_fixture;
    QByteArray m_savedTmpdir;
    QString m_video;
    QString m_tone;
    QString m_picture;
    QString m_other;

    MainWindow& window() { return m_fixture->window(); }
    Mlt::GLWidget* display()
    {
        return qobject_cast<Mlt::GLWidget*>(Mlt::Controller::singleton()->videoWidget());
    }
    QString statusText() { return window().player()->statusButton()->toolTip(); }
    QString panelClass()
    {
        QWidget* panel = window().producerWidget();
        return panel ? panel->objectName() : QString();
    }
    // The timeline back in the player, switched to as a person does,
    // whatever the player was doing.
    void showTimeline()
    {
        window().seekTimeline(0);
        QVERIFY(Mlt::Controller::singleton()->isMultitrack());
    }

private slots:
    void initTestCase()
    {
        m_fixture.reset(new WindowFixture);
        const QString folder = m_fixture->folder();
        // The recent files dock keeps no file of the system's temporary
        // folder: this process gets one of its own beside the test's media,
        // which the dock is to record.
        m_savedTmpdir = qgetenv("TMPDIR");
        QVERIFY(QDir(folder).mkpath(QStringLiteral("tmp")));
        qputenv("TMPDIR", QFile::encodeName(QDir(folder).filePath(QStringLiteral("tmp"))));
        m_video = WindowFixture::mp4Clip(folder, "bars.mp4");
        m_tone = OrvantaTest::Media::toneWav(folder, "tone.wav", 1.0);
        m_picture = OrvantaTest::Media::solidPng(folder, "green.png", 64, 36, "#00ff00");
        m_other = OrvantaTest::Media::toneWav(folder, "other.wav", 1.0, 660);
        QVERIFY(!m_video.isEmpty() && !m_tone.isEmpty() && !m_picture.isEmpty());
        window().player()->setStatusTimeUnit(50);
    }

    void cleanupTestCase()
    {
        m_fixture.reset();
        qputenv("TMPDIR", m_savedTmpdir);
    }

    // Start-up with a file named on the command line: the clip shows its
    // first frame in the player, and A puts it at the end of V1.
    void clipFromTheCommandLineGoesOnTheTimeline()
    {
        MultitrackModel& model = m_fixture->model();
        QSignalSpy frames(display(), &Mlt::GLWidget::frameDisplayed);
        const int entries = model.trackPlaylist(1)->count();

        window().open(m_video);
        // The first clip of the empty timeline gave the automatic mode its
        // rate and size; the append alone is undone.
        QCOMPARE(Mlt::Controller::singleton()->profile().fps(), 25.0);
        const QString before = m_fixture->project();
        QCOMPARE(engineResource(), m_video);
        QVERIFY(Mlt::Controller::singleton()->isClip());
        QCOMPARE(window().player()->tabIndex(), Player::SourceTab);
        QCOMPARE(panelClass(), QString("AvformatProducerSimpleWidget"));
        QVERIFY(window().findChild<QAction*>("actionPaste")->isEnabled());
        // A media file is not the window's document.
        QCOMPARE(window().windowTitle(), QString("Untitled[*] - Orvanta"));

        QTRY_VERIFY_WITH_TIMEOUT(!frames.isEmpty(), 15000);
        QCOMPARE(frames.first().first().value<SharedFrame>().get_position(), 0);
        // The 4:3 picture lies between black bars.
        QTRY_VERIFY_WITH_TIMEOUT(litFraction(display()->grabFramebuffer()) > 0.3, 15000);
        window().player()->pause();

        const int length = Mlt::Controller::singleton()->producer()->get_playtime();
        QVERIFY(length > 40);
        QUndoStack* stack = window().undoStack();
        const int steps = stack->count();
        m_fixture->press(Qt::Key_A);
        QCOMPARE(stack->count(), steps + 1);
        QVERIFY(window().timelineDock()->isVisible());
        auto track = model.trackPlaylist(1);
        // The empty track's placeholder made way for the clip.
        QCOMPARE(track->count(), 1);
        QVERIFY(entries == 1 && !track->is_blank(0));
        std::unique_ptr<Mlt::Producer> clip(track->get_clip(0));
        QCOMPARE(QString::fromUtf8(clip->parent().get("resource")), m_video);
        QCOMPARE(clip->get_playtime(), length);
        VERIFY_TIMELINE(model);
        const QString after = m_fixture->project();

        window().findChild<QAction*>("actionUndo")->trigger();
        VERIFY_SAME_PROJECT(m_fixture->project(), before);
        QVERIFY(model.trackPlaylist(1)->is_blank(0));
        VERIFY_TIMELINE(model);
        window().findChild<QAction*>("actionRedo")->trigger();
        VERIFY_SAME_PROJECT(m_fixture->project(), after);
        VERIFY_TIMELINE(model);
        stack->undo();
        stack->clear();
        VERIFY_SAME_PROJECT(m_fixture->project(), before);
    }

    // Failures the user can see: the message stays in the player's status
    // row for its time.
    void failuresAreShown_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not media") << "broken.mp4" << QByteArray(4096, 'x');
        QTest::newRow("missing") << "missing.mp4" << QByteArray();
    }

    void failuresAreShown()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const QString path = m_fixture->folder() + "/" + name;
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        window().open(m_tone);
        window().open(path);
        QCOMPARE(statusText(), QString("Failed to open ") + path);
        QVERIFY(window().player()->statusButton()->isVisible());
        QVERIFY(window().player()->statusButton()->text().contains("Failed to open"));
        // The player is given the timeline again.
        QVERIFY(Mlt::Controller::singleton()->isMultitrack());
    }

    // A picture whose header claims a canvas far larger than the file is
    // refused at once with a message, before any loader of the chain
    // allocates that canvas; the window goes on as before.
    void claimedCanvasIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("claimed");
        QTest::newRow("GIF 65535 x 65535") << "huge.gif" << QSize(65535, 65535);
        QTest::newRow("PNG 60000 x 60000") << "huge.png" << QSize(60000, 60000);
        QTest::newRow("JPEG 65500 x 65500") << "huge.jpg" << QSize(65500, 65500);
        QTest::newRow("GIF named as a clip") << "huge gif.mp4" << QSize(65535, 65535);
    }

    void claimedCanvasIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QSize, claimed);
        QString path = name;
        if (name.endsWith(".mp4")) {
            path = pictureClaiming(m_fixture->folder(), "for clip.gif", claimed.width(),
                                   claimed.height());
            QVERIFY(!path.isEmpty());
            const QString renamed = QDir(m_fixture->folder()).filePath(name);
            QFile::remove(renamed);
            QVERIFY(QFile::rename(path, renamed));
            path = renamed;
        } else {
            path = pictureClaiming(m_fixture->folder(), name, claimed.width(), claimed.height());
            QVERIFY(!path.isEmpty());
        }
        showTimeline();
        QElapsedTimer clock;
        clock.start();
        {
            MemoryGuard guard(qint64(1) << 30);
            window().open(path);
        }
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        const QString message = statusText();
        QVERIFY2(message.contains(QDir::toNativeSeparators(path))
                     && message.contains(QStringLiteral("%1 x %2").arg(claimed.width()).arg(claimed.height())),
                 qPrintable(message));
        QVERIFY(window().player()->statusButton()->isVisible());
        // The player is given the timeline again.
        QVERIFY(Mlt::Controller::singleton()->isMultitrack());
        // A picture of its real size opens as ever.
        window().open(m_picture);
        QCOMPARE(engineResource(), m_picture);
        showTimeline();
    }

    // An MP4 cut short, with its index at the front, claims its whole
    // length; the frames past the cut come as the last picture read, and
    // the status row says so once it plays into them.
    void clipCutShortIsReported()
    {
        const QString whole = QDir(m_fixture->folder()).filePath("whole.mp4");
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                "testsrc=size=320x240:rate=25", "-t", "8", "-c:v", "mpeg4",
                                "-movflags", "+faststart", whole});
        QVERIFY(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
        QFile source(whole);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QString path = QDir(m_fixture->folder()).filePath("cut short.mp4");
        QFile cut(path);
        QVERIFY(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cut.write(source.read(source.size() / 3));
        cut.close();

        window().showStatusMessage(QStringLiteral("before"));
        window().open(path);
        QCOMPARE(engineResource(), path);
        QCOMPARE(Mlt::Controller::singleton()->producer()->get_length(), 200);
        QCOMPARE(statusText(), QString("before"));
        window().player()->play();
        QTRY_VERIFY2_WITH_TIMEOUT(statusText().contains("could not be read"),
                                  qPrintable("waited for the status row to report the missing "
                                             "frames; it says: " + statusText()),
                                  20000);
        window().player()->pause();
        showTimeline();
    }

    // The producer road: what is reported and whether the engine takes it.
    void openProducer()
    {
        QSignalSpy opened(&window(), &MainWindow::producerOpened);
        window().open(static_cast<Mlt::Producer*>(nullptr));
        QCOMPARE(opened.count(), 0);

        window().showStatusMessage(QStringLiteral("plain"));
        window().open(new Mlt::Producer());
        QCOMPARE(statusText(), QString("Failed to open "));
        QCOMPARE(opened.count(), 0);
        QVERIFY(!Mlt::Controller::singleton()->producer());

        Mlt::Profile& profile = Mlt::Controller::singleton()->profile();
        auto broken = new Mlt::Producer(profile, "color", "black");
        broken->set("resource", "Screen capture (x11grab:0.0)");
        broken->set("error", 1);
        window().open(broken);
        QCOMPARE(statusText(), QString("Failed to open Screen capture (x11grab:0.0)"));
        QCOMPARE(opened.count(), 1);
        QCOMPARE(Mlt::Controller::singleton()->producer(), broken);
        showTimeline();
    }

    // A drop on the video display opens the first file; the others of a
    // drop are recorded as opened once the display has started, but are
    // neither opened nor put on the timeline.
    void dropOnTheVideo()
    {
        MultitrackModel& model = m_fixture->model();
        const QString before = m_fixture->project();
        auto one = new QMimeData;
        one->setUrls({QUrl::fromLocalFile(m_tone)});
        QVERIFY(drop(display(), one));
        QCOMPARE(engineResource(), m_tone);
        QVERIFY(window().filesToRecord().isEmpty());
        delete one;

        QSignalSpy started(display(), &Mlt::GLWidget::started);
        auto two = new QMimeData;
        two->setUrls({QUrl::fromLocalFile(m_picture), QUrl::fromLocalFile(m_other)});
        QVERIFY(drop(display(), two));
        delete two;
        QCOMPARE(engineResource(), m_picture);
        QTRY_VERIFY_WITH_TIMEOUT(started.count() > 0, 10000);
        QVERIFY(window().filesToRecord().isEmpty());
        auto recent = qobject_cast<RecentDockWidget*>(window().resourceContainer()->docks().first());
        QVERIFY(recent);
        QVERIFY(recent->files().contains(m_other));
        QVERIFY(recent->files().contains(m_picture));
        QVERIFY(SecurityBookmark::hasAccessPermission(m_other));
        QCOMPARE(engineResource(), m_picture);
        QCOMPARE(m_fixture->project(), before);
        VERIFY_TIMELINE(model);

        // A drop that announces URLs but carries none opens nothing.
        auto empty = new QMimeData;
        empty->setData(QStringLiteral("text/uri-list"), QByteArray());
        QVERIFY(empty->hasUrls());
        QVERIFY(!drop(display(), empty));
        delete empty;
        QCOMPARE(engineResource(), m_picture);
        // Nor does an empty list of files.
        window().openFiles(QStringList());
        QCOMPARE(engineResource(), m_picture);
        showTimeline();
    }

    void dropFromAnItemView()
    {
        QMap<int, QVariant> roles;
        roles.insert(Qt::DisplayRole, QStringLiteral("tone.wav"));
        QMimeData* without = itemDrag(roles);
        QVERIFY(!drop(&window(), without));
        delete without;
        QVERIFY(Mlt::Controller::singleton()->isMultitrack());

        roles.insert(Qt::ToolTipRole, m_tone);
        QMimeData* with = itemDrag(roles);
        QVERIFY(drop(&window(), with));
        delete with;
        QCOMPARE(engineResource(), m_tone);

        // The engine's own drag type is not for the window.
        auto xml = new QMimeData;
        xml->setData(Mlt::Controller::MltXMLMimeType(), "<mlt/>");
        QVERIFY(!drop(&window(), xml));
        delete xml;
        showTimeline();
    }

    // The Open File dialog: its filter, and three files chosen together.
    void openFileDialog()
    {
        const QString filter = MainWindow::openFileFilter();
        QVERIFY(filter.startsWith("All supported files(*.ovp *.png *.bmp "));
        QVERIFY(filter.endsWith(" *.webm *.wtv)"));
        QCOMPARE(filter.count("*."), 78);

        ScriptedDialogService& dialogs = m_fixture->dialogs();
        dialogs.clear();
        dialogs.answerNextFileDialog({m_picture});
        window().findChild<QAction*>("actionOpen")->trigger();
        QCOMPARE(dialogs.fileDialogCaptions(), QStringList {"Open File"});
        QCOMPARE(engineResource(), m_picture);
        QVERIFY(window().filesToRecord().isEmpty());
        QCOMPARE(TamselSettings::singleton().openPath(), m_fixture->folder());

        const QString third = OrvantaTest::Media::toneWav(m_fixture->folder(), "third.wav");
        QSignalSpy started(display(), &Mlt::GLWidget::started);
        dialogs.answerNextFileDialog({m_tone, m_other, third});
        window().findChild<QAction*>("actionOpen")->trigger();
        QCOMPARE(engineResource(), m_tone);
        // The display starts the first file at once.
        QTRY_VERIFY_WITH_TIMEOUT(started.count() > 0, 10000);
        QVERIFY(window().filesToRecord().isEmpty());
        QVERIFY(SecurityBookmark::hasAccessPermission(third));
        QCOMPARE(engineResource(), m_tone);

        // Cancelled: nothing changes.
        window().findChild<QAction*>("actionOpen")->trigger();
        QCOMPARE(engineResource(), m_tone);
        showTimeline();
    }

    // The clip properties page shows the panel of the producer's kind; the
    // floating properties window is emptied when a panel comes.
    void propertiesPanel()
    {
        Mlt::Profile& profile = Mlt::Controller::singleton()->profile();
        QPointer<QLabel> stale = new QLabel("stale");
        qobject_cast<QScrollArea*>(window().propertiesDock()->widget())->setWidget(stale);

        window().open(new Mlt::Producer(profile, "color", "#ff0000"));
        QCOMPARE(panelClass(), QString("ColorProducerWidget"));
        QTRY_VERIFY(stale.isNull());

        window().open(m_picture);
        QCOMPARE(panelClass(), QString("ImageProducerWidget"));
        auto image = qobject_cast<ImageProducerWidget*>(window().producerWidget());
        QVERIFY(image);
        // The image panel follows the player's out point.
        emit window().player()->outChanged(49);
        QCOMPARE(image->findChild<QSpinBox*>("durationSpinBox")->value(), 50);
        QVERIFY(image->heldProducer());

        auto tone = new Mlt::Producer(profile, "tone", nullptr);
        window().open(tone);
        QCOMPARE(panelClass(), QString("ToneProducerWidget"));

        // A producer without a panel empties the page.
        auto titled = new Mlt::Producer(profile, "color", "#0000ff");
        titled->set("orvanta:imageName", "title.png");
        QPointer<QWidget> previous = window().producerWidget();
        window().open(titled);
        QTRY_VERIFY(previous.isNull());
        QVERIFY(!window().producerWidget());

        // The timeline's own items: the track and the timeline get their
        // panels without being handed over.
        MultitrackModel& model = m_fixture->model();
        auto track = model.trackPlaylist(1);
        QWidget* trackPanel = window().loadProducerWidget(track.get());
        QVERIFY(trackPanel);
        QCOMPARE(trackPanel->objectName(), QString("TrackPropertiesWidget"));
        QVERIFY(!qobject_cast<ProducerSummaryWidget*>(trackPanel));
        QWidget* timelinePanel = window().loadProducerWidget(model.tractor());
        QCOMPARE(timelinePanel->objectName(), QString("TimelinePropertiesWidget"));
        QCOMPARE(window().producerWidget(), timelinePanel);

        // A transition without a selected clip has no place to name.
        Mlt::Tractor mix(profile);
        Mlt::Producer colour(profile, "color", "white");
        mix.set_track(colour, 0);
        mix.set("orvanta:transition", "lumaMix");
        std::unique_ptr<Mlt::Producer> entry(mix.cut(0, 4));
        window().timelineDock()->setSelection(QList<int>(), 1);
        QVERIFY(!window().loadProducerWidget(entry.get()));
        QCOMPARE(window().producerWidget(), timelinePanel);

        // With one, the transition panel comes to the front.
        ContainerDock* right = window().propertiesContainer();
        window().onShowPropertiesVideoFilterDock();
        model.setSelection(1, 0);
        QWidget* transition = window().loadProducerWidget(entry.get());
        QVERIFY(transition);
        QCOMPARE(transition->objectName(), QString("LumaMixTransition"));
        QVERIFY(window().simplePropertiesDock()->isVisibleTo(right));
        QVERIFY(!window().videoFiltersDock()->isVisibleTo(right));
        window().timelineDock()->setSelection(QList<int>(), 1);
        showTimeline();
    }

    // A status message with an action: a click triggers it; the next plain
    // message lets it go.
    void statusMessageWithAction()
    {
        QPointer<QAction> action = new QAction("Update available", this);
        QSignalSpy triggered(action.data(), &QAction::triggered);
        window().showStatusMessage(action.data());
        QCOMPARE(window().statusAction(), action.data());
        QVERIFY(!action->parent());
        QCOMPARE(statusText(), QString("Update available"));
        window().player()->statusButton()->click();
        QCOMPARE(triggered.count(), 1);

        // The same action again keeps it.
        window().showStatusMessage(action.data());
        QVERIFY(!action.isNull());

        QPointer<QAction> second = new QAction("Second", this);
        window().showStatusMessage(second.data());
        QVERIFY(action.isNull());
        window().showStatusMessage(QString("plain"));
        QVERIFY(!window().statusAction());
        QTRY_VERIFY(second.isNull());
        window().player()->statusButton()->click();
        QCOMPARE(triggered.count(), 1);
    }

    // The selected timeline clip opens in the player as a copy without its
    // filters, even when its file's path spells a filter element.
    void selectedClipOpensWithoutFilters()
    {
        // A folder and a name that spell the filter element's text.
        const QString folder = m_fixture->folder() + "/a<filter b";
        QVERIFY(QDir().mkpath(folder));
        const QString media = OrvantaTest::Media::toneWav(folder, "filter>c.wav", 4.0);
        QVERIFY(!media.isEmpty());
        QVERIFY(media.contains("<filter") && media.contains("/filter>"));

        MultitrackModel& model = m_fixture->model();
        QUndoStack* stack = window().undoStack();
        const QString before = m_fixture->project();
        window().open(media);
        QCOMPARE(engineResource(), media);
        Mlt::Controller::singleton()->producer()->set_in_and_out(10, 59);
        m_fixture->press(Qt::Key_A);
        QCOMPARE(stack->count(), 1);
        auto track = model.trackPlaylist(1);
        QScopedPointer<Mlt::ClipInfo> info(track->clip_info(0));
        QVERIFY(info && info->producer);
        Mlt::Profile& profile = Mlt::Controller::singleton()->profile();
        const QString appended = m_fixture->project();
        QCOMPARE(userFilters(*info->producer), 0);
        for (const char* service : {"volume", "brightness"}) {
            Mlt::Filter filter(profile, service);
            QVERIFY(filter.is_valid());
            info->producer->attach(filter);
        }
        QCOMPARE(userFilters(*info->producer), 2);
        const QString withFilters = m_fixture->project();

        window().timelineDock()->setSelection(QList<int>() << 0, 1);
        QVERIFY(window().timelineDock()->selectedProducer());
        window().openSelectedProducer();
        Mlt::Producer* copy = Mlt::Controller::singleton()->producer();
        QVERIFY(copy && copy->is_valid());
        QCOMPARE(userFilters(*copy), 0);
        QVERIFY(!Mlt::Controller::singleton()->XML(copy).contains("<filter"));
        QCOMPARE(engineResource(), media);
        QCOMPARE(copy->get_int("_orvanta:clone-multitrack-item"), 1);
        QCOMPARE(copy->get_in(), 10);
        QCOMPARE(copy->get_out(), 59);
        // The timeline clip keeps its filters.
        QCOMPARE(m_fixture->project(), withFilters);

        stack->undo();
        VERIFY_SAME_PROJECT(m_fixture->project(), before);
        VERIFY_TIMELINE(model);
        stack->redo();
        VERIFY_SAME_PROJECT(m_fixture->project(), appended);
        VERIFY_TIMELINE(model);
        stack->undo();
        stack->clear();
        VERIFY_TIMELINE(model);
        window().timelineDock()->setSelection(QList<int>(), 1);
        showTimeline();
    }

    // Events of the window's filter: drags on the display, title-bar
    // double-clicks on the separate windows, keys for a QML view.
    void eventFilterRouting()
    {
        QObject* filter = &window();
        QMouseEvent doubleClick(QEvent::NonClientAreaMouseButtonDblClick, QPointF(5, 5),
                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QVERIFY(filter->eventFilter(window().encodeDock(), &doubleClick));
        QVERIFY(filter->eventFilter(window().jobsDock(), &doubleClick));
        QVERIFY(filter->eventFilter(window().propertiesDock(), &doubleClick));
        QVERIFY(!filter->eventFilter(window().encodeTaskDock(), &doubleClick));
        QVERIFY(!filter->eventFilter(&window(), nullptr));

        // The display has the focus and no QML item in it has: the key
        // stops there. Only the active window has a focus widget; the test
        // has an X display of its own, where nothing else takes it.
        window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window()));
        display()->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(display()));
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier);
        QVERIFY(filter->eventFilter(window().windowHandle(), &key));
        window().setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(QApplication::focusWidget() != display());
        QVERIFY(!filter->eventFilter(window().windowHandle(), &key));
    }

    // The player's one-action trims act on the timeline clip only while it
    // shows a copy opened from the timeline.
    void oneActionTrims()
    {
        MultitrackModel& model = m_fixture->model();
        QUndoStack* stack = window().undoStack();
        const QString before = m_fixture->project();
        window().open(m_video);
        Mlt::Controller::singleton()->producer()->set_in_and_out(10, 39);
        m_fixture->press(Qt::Key_A);
        QCOMPARE(stack->count(), 1);
        // The source clip itself is no timeline clip.
        emit window().player()->oneActionTrimIn(15);
        QCOMPARE(stack->count(), 1);

        window().timelineDock()->setSelection(QList<int>() << 0, 1);
        window().openSelectedProducer();
        const QString appended = m_fixture->project();
        emit window().player()->oneActionTrimOut(30);
        QCOMPARE(stack->count(), 2);
        QScopedPointer<Mlt::ClipInfo> trimmed(model.trackPlaylist(1)->clip_info(0));
        QCOMPARE(trimmed->frame_in, 10);
        QCOMPARE(trimmed->frame_out, 30);
        VERIFY_TIMELINE(model);
        const QString after = m_fixture->project();
        stack->undo();
        VERIFY_SAME_PROJECT(m_fixture->project(), appended);
        stack->redo();
        VERIFY_SAME_PROJECT(m_fixture->project(), after);

        emit window().player()->oneActionTrimIn(15);
        QCOMPARE(stack->count(), 3);
        trimmed.reset(model.trackPlaylist(1)->clip_info(0));
        QCOMPARE(trimmed->frame_in, 15);
        VERIFY_TIMELINE(model);
        const QString trimmedIn = m_fixture->project();
        stack->undo();
        VERIFY_SAME_PROJECT(m_fixture->project(), after);
        stack->redo();
        // Redone, the trim of the in point of the first clip of the main
        // video track is what its first run was: no gap before the clip.
        VERIFY_TIMELINE(model);
        VERIFY_SAME_PROJECT(m_fixture->project(), trimmedIn);
        stack->undo();
        stack->undo();
        stack->undo();
        VERIFY_SAME_PROJECT(m_fixture->project(), before);
        stack->clear();
    }

    // A file appended to the timeline shown in the player: the player stays
    // on the timeline, its display is not restarted on the file alone (whose
    // picture would be decoded for nothing), it shows the new clip's first
    // frame, and the file still enters the recent list.
    void appendKeepsTheTimelineShown()
    {
        MultitrackModel& model = m_fixture->model();
        const QString file = OrvantaTest::Media::colourBarsVideo(m_fixture->folder(),
                                                                 "appended.mkv", 1.0);
        QVERIFY(!file.isEmpty());
        showTimeline();
        Mlt::Producer* shown = Mlt::Controller::singleton()->producer();
        QSignalSpy started(display(), &Mlt::GLWidget::started);
        QSignalSpy frames(display(), &Mlt::GLWidget::frameDisplayed);
        const int steps = window().undoStack()->count();
        const QString before = m_fixture->project();

        window().timelineDock()->appendFromPath(1, file);
        QCOMPARE(window().undoStack()->count(), steps + 1);
        QCOMPARE(started.count(), 0);
        QVERIFY(Mlt::Controller::singleton()->isMultitrack());
        QCOMPARE(Mlt::Controller::singleton()->producer(), shown);
        std::unique_ptr<Mlt::Playlist> track = model.trackPlaylist(1);
        const int clip = track->count() - 1;
        std::unique_ptr<Mlt::Producer> appended(track->get_clip(clip));
        QCOMPARE(QString::fromUtf8(appended->parent().get("resource")), file);
        const int start = track->clip_start(clip);
        QTRY_VERIFY2_WITH_TIMEOUT(
            std::any_of(frames.cbegin(), frames.cend(),
                        [start](const QList<QVariant>& shownFrame) {
                            return shownFrame.first().value<SharedFrame>().get_position() == start;
                        }),
            "the new clip's first frame was not displayed", 15000);
        auto recent = qobject_cast<RecentDockWidget*>(window().resourceContainer()->docks().first());
        QVERIFY(recent);
        QVERIFY(recent->files().contains(file));
        VERIFY_TIMELINE(model);
        window().undoStack()->undo();
        VERIFY_SAME_PROJECT(m_fixture->project(), before);
        VERIFY_TIMELINE(model);
        window().undoStack()->clear();
    }

    // A file appended twice to the timeline as a person does (the player
    // opens it each time, and decodes it to show its first picture) gives
    // two cuts of one producer; the saved project holds that producer once,
    // loads back shared, an edit of one clip leaves the other alone, and
    // melt plays it whole.
    void appendedTwiceSharesOneProducer()
    {
        MultitrackModel& model = m_fixture->model();
        QUndoStack* stack = window().undoStack();
        // The first clip of an empty timeline sets the automatic video mode,
        // which undo keeps: the file is opened once before.
        window().open(m_video);
        showTimeline();
        const int first = model.trackPlaylist(1)->count();
        const int steps = stack->count();
        window().timelineDock()->appendFromPath(1, m_video);
        const QString before = m_fixture->project();
        window().timelineDock()->appendFromPath(1, m_video);
        QCOMPARE(stack->count(), steps + 2);
        std::unique_ptr<Mlt::Playlist> track = model.trackPlaylist(1);
        // The placeholder of an empty track made way for the first clip.
        const int clip = track->count() - 2;
        QVERIFY(clip >= 0 && clip <= first);
        std::unique_ptr<Mlt::Producer> one(track->get_clip(clip));
        std::unique_ptr<Mlt::Producer> two(track->get_clip(clip + 1));
        QVERIFY(one && two && one->is_cut() && two->is_cut());
        QCOMPARE(QString::fromUtf8(one->parent().get("resource")), m_video);
        QVERIFY2(one->parent().get_producer() == two->parent().get_producer(),
                 "the two clips of the file have producers of their own");
        QCOMPARE(model.clipsSharingParent(1, clip), 2);
        VERIFY_TIMELINE(model);
        VERIFY_UNDO_REDO(model, *stack, before, [this](MultitrackModel&) {
            return m_fixture->project();
        });
        QCOMPARE(model.clipsSharingParent(1, clip), 2);
        const int length = track->clip_length(clip) + track->clip_length(clip + 1);

        // Saved, the file's producer is written once and both entries name it.
        const QString saved = QDir(m_fixture->folder()).filePath("shared.ovp");
        window().saveXML(saved);
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDomDocument document;
        QVERIFY(document.setContent(&file));
        QStringList named;
        const QDomNodeList producers = document.elementsByTagName("producer");
        for (int i = 0; i < producers.count(); ++i) {
            const QDomNodeList properties = producers.at(i).toElement().elementsByTagName("property");
            for (int j = 0; j < properties.count(); ++j) {
                const QDomElement property = properties.at(j).toElement();
                if (property.attribute("name") == "resource" && property.text() == m_video)
                    named << producers.at(i).toElement().attribute("id");
            }
        }
        QCOMPARE(named.size(), 1);
        int entries = 0;
        const QDomNodeList entryNodes = document.elementsByTagName("entry");
        for (int i = 0; i < entryNodes.count(); ++i)
            entries += entryNodes.at(i).toElement().attribute("producer") == named.first() ? 1 : 0;
        QCOMPARE(entries, 2);

        // melt plays both clips to a file.
        const QString rendered = QDir(m_fixture->folder()).filePath("shared.mp4");
        QProcess melt;
        melt.setStandardInputFile(QProcess::nullDevice());
        melt.start("melt", {"xml:" + saved, "-quiet", "-consumer", "avformat:" + rendered, "vcodec=mpeg4",
                            "acodec=aac", "real_time=0"});
        QVERIFY2(melt.waitForFinished(60000) && melt.exitCode() == 0,
                 melt.readAllStandardError().constData());
        QProcess ffprobe;
        ffprobe.start("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0",
                                  "-show_entries", "stream=nb_read_frames", "-of", "csv=p=0",
                                  rendered});
        QVERIFY2(ffprobe.waitForFinished(30000), "ffprobe did not end");
        QCOMPARE(QString::fromLatin1(ffprobe.readAllStandardOutput()).trimmed().toInt(), length);

        // Loaded back, the clips share again; a fade on one stays on it.
        stack->clear();
        window().setWindowModified(false);
        window().open(saved);
        QTRY_VERIFY_WITH_TIMEOUT(!window().isLoadingProject(), 20000);
        QCOMPARE(window().currentFile(), saved);
        track = model.trackPlaylist(1);
        QCOMPARE(track->count(), clip + 2);
        QCOMPARE(model.clipsSharingParent(1, clip), 2);
        VERIFY_TIMELINE(model);
        const QString loaded = m_fixture->project();
        stack->push(new Timeline::FadeInCommand(model, 1, clip + 1, 10));
        one.reset(track->get_clip(clip));
        two.reset(track->get_clip(clip + 1));
        QVERIFY(one->parent().get_producer() != two->parent().get_producer());
        QCOMPARE(userFilters(one->parent()), 0);
        QVERIFY(userFilters(two->parent()) > 0);
        VERIFY_TIMELINE(model);
        VERIFY_UNDO_REDO(model, *stack, loaded, [this](MultitrackModel&) {
            return m_fixture->project();
        });
        stack->undo();
        QCOMPARE(model.clipsSharingParent(1, clip), 2);
        stack->clear();
        window().setWindowModified(false);
        showTimeline();
    }

    // An animated GIF opens by its name through the GIF producer and plays
    // with the animation's own timing at the project's rate. Last: the
    // automatic video mode follows it.
    void animatedGif()
    {
        const QString path = OrvantaTest::Media::animatedGif(m_fixture->folder(), "spin.gif");
        QVERIFY2(!path.isEmpty(), "ffmpeg made no GIF");
        window().open(path);
        Mlt::Producer* shown = Mlt::Controller::singleton()->producer();
        QVERIFY(shown && shown->is_valid());
        QCOMPARE(QString::fromUtf8(shown->get("mlt_service")), QString("gifdec"));
        const double fps = Mlt::Controller::singleton()->profile().fps();
        QCOMPARE(shown->get_length(), qRound(2.0 * fps));
    }
};

ORVANTA_TEST_MAIN(TestMainWindowMedia)

#include "tst_mainwindowmedia.moc"
