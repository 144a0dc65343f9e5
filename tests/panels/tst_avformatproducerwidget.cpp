// The advanced panel of a media clip: what it shows of a file's streams,
// picture and metadata, the properties its controls write on its own
// producer (never on the clip), how it rebuilds that producer at another
// speed, and what OK makes the engine's player show.
//
// The media are made by ffmpeg when the test starts. Setting
// ORVANTA_PANEL_SCREENSHOTS to a folder saves a picture of the filled panel
// there, for people to look at.

#include "testsupport.h"
#include "timelinefixture.h"

#include "avformatproducerwidget.h"
#include "mainwindow.h"
#include "mediaclipproducer.h"

#include <headlessdisplay.h>
#include <mltcontroller.h>
#include <sharedframe.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>

// Tests put the panel on a clip of a generated media file, work its widgets through helpers that
// finish each edit as a user would, and compare three producers: the clip handed in, the panel's
// temporary one and the one the player shows. The player is the controller singleton, which
// initTestCase() replaces with the recording display before display() may cast to it. Because that
// singleton outlives the single tests, init() empties it and the list of seeks before each. The
// media are made once and shared, so a test that removes a file works on its own copy. The
// metatype below lets a spy hand back the producer pointer a signal carried.
Q_DECLARE_METATYPE(Mlt::Producer*)

// The engine's display here: the headless one, announcing the pictures it
// would show as the video display does, and noting where it was asked to
// seek.
class RecordingDisplay : public Mlt::HeadlessDisplay
{
    Q_OBJECT

public:
    using HeadlessDisplay::HeadlessDisplay;

    // The position is noted as it was asked for, before the base class acts on it. In reopen() the
    // two differ: the list holds 99 while the producer comes to rest at 89.
    void seek(int position) override
    {
        seeks << position;
        HeadlessDisplay::seek(position);
    }
    // QObject::receivers() is protected, so the count has to be taken from inside the subclass.
    // The text must be the normalised signature, SharedFrame without const and reference; a
    // signature Qt does not find counts as 0 receivers.
    int frameReceivers() { return receivers(SIGNAL(frameDisplayed(SharedFrame))); }

    // Grows until it is cleared: init() does so before each test, and reopen() again just before
    // OK, so that seeks made while the panel was filled are not counted.
    QList<int> seeks;

signals:
    // The name and parameter type have to stay in step with the text in frameReceivers(). Were
    // they to part, the checks that expect 0 receivers would pass without proof, and only the
    // check for 1 in emptyPanel() would notice.
    void frameDisplayed(const SharedFrame& frame);
};

namespace {

// Names which control a row of overridesWritten_data() works. The rows store it as an int, and
// overridesWritten() switches on it.
enum Override { Aspect, Scan, FieldOrder };

// Runs ffmpeg with the arguments, writing path; false (with ffmpeg's
// complaint in the log) when it failed.
bool ffmpeg(const QStringList& arguments, const QString& path)
{
    QProcess process;
    // The path comes last because ffmpeg applies the options before an output name to that output.
    // With -y an existing file is overwritten without a question, which nobody would be there to
    // answer.
    process.start(QStringLiteral("ffmpeg"), QStringList {"-hide_banner", "-loglevel", "error", "-y"}
                                                + arguments + QStringList {path});
    // The limit is 120000 ms, two minutes, in place of Qt's default of 30 seconds. A program that
    // could not be started also ends here, since waitForFinished() is then false; a crash is told
    // from a plain failure by the exit status.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning() << "ffmpeg failed:" << process.readAllStandardError();
        return false;
    }
    return true;
}

QStringList testPicture(const QString& size, double seconds)
{
    // The picture runs at 25 frames a second, so 4 seconds give the 100 frames the duration checks
    // expect, and 0.2 seconds give 5. QString::arg() writes the number with a decimal point
    // whatever the default locale, as ffmpeg needs it.
    return {"-f", "lavfi", "-i",
            QStringLiteral("testsrc=size=%1:rate=25:duration=%2").arg(size).arg(seconds)};
}

QStringList tone(double seconds)
{
    // The rate of 48000 is what the audio list shows as "48 KHz". The number of channels is left
    // to the encoder options of the caller.
    return {"-f", "lavfi", "-i",
            QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(seconds)};
}

QStringList comboTexts(QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

QList<int> comboData(QComboBox* combo)
{
    // An item without data would read as 0, which is also the index of a real stream. Comparing
    // the whole list, with -1 for None, keeps the two apart.
    QList<int> data;
    for (int i = 0; i < combo->count(); ++i)
        data << combo->itemData(i).toInt();
    return data;
}

QString cell(QTableWidget* table, int row, int column)
{
    // A cell that was never filled has no item. It reads as an empty string, so a missing value
    // fails a comparison where a null pointer would end the whole run.
    QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

// Every property as "name=value", sorted; but MLT's own scratch values,
// such as the time code the player's time boxes have MLT write.
QStringList dump(Mlt::Properties& properties)
{
    // The values are copied into strings, so a dump stays as it was while the producer changes.
    // Sorting makes two dumps equal whatever order the properties were added in.
    QStringList texts;
    for (int i = 0; i < properties.count(); ++i) {
        const QString name = QString::fromUtf8(properties.get_name(i));
        if (!name.startsWith(QLatin1String("_mlt")))
            texts << name + '=' + QString::fromUtf8(properties.get(i));
    }
    texts.sort();
    return texts;
}

// The overrides the panel writes, as "name=value", of those set.
QStringList overrides(Mlt::Properties& properties)
{
    // The order of the names here is the order in which the expected lists of
    // overridesWritten_data() must be written. Existence is tested and not the value, because an
    // override of 0, as in "force_progressive=0", is still an override.
    QStringList texts;
    for (const char* name : {"force_aspect_ratio", "orvanta_aspect_num", "orvanta_aspect_den",
                             "force_progressive", "force_tff"}) {
        if (properties.property_exists(name))
            texts << QString::fromLatin1(name) + '=' + QString::fromUtf8(properties.get(name));
    }
    return texts;
}

// The filters a producer carries that MLT's loader did not add.
QList<mlt_filter> ownFilters(Mlt::Producer& producer)
{
    QList<mlt_filter> filters;
    for (int i = 0; i < producer.filter_count(); ++i) {
        // filter() makes a new wrapper that the caller must delete. What is collected is the
        // engine's filter beneath it, so comparing two lists tells whether it is the very same
        // filter and not an equal copy. The pointers hold no reference and are good only while a
        // producer keeps the filter attached.
        QScopedPointer<Mlt::Filter> filter(producer.filter(i));
        if (filter && filter->is_valid() && !filter->get_int("_loader"))
            filters << filter->get_filter();
    }
    return filters;
}

// Puts the default locales back however a test ends.
class LocaleGuard
{
public:
    // Calling setlocale() with a null pointer only asks for the present setting. The text it
    // returns may be overwritten by the next setlocale() call, so it is copied into a QByteArray
    // at once.
    LocaleGuard()
        : m_locale(QLocale())
        , m_numeric(std::setlocale(LC_NUMERIC, nullptr))
    {}
    ~LocaleGuard()
    {
        // A failing QVERIFY or QCOMPARE returns from the test function there and then. Code at the
        // end of the test would be skipped, and the following tests would run with a decimal
        // comma; a destructor runs on that path too.
        QLocale::setDefault(m_locale);
        std::setlocale(LC_NUMERIC, m_numeric.constData());
    }

private:
    QLocale m_locale;
    QByteArray m_numeric;
};

} // namespace

// Qt Test runs the private slots in the order they are declared, initTestCase() first and init()
// before each test. A slot whose name ends in _data supplies the rows for the test of the same
// name. No panel may be built before initTestCase() has put the recording display in place.
class TestAvformatProducerWidget : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Four seconds long, 100 frames: a progressive 320x240 picture as stream 0, mono AAC sound as
    // stream 1, and the title "Holiday".
    QString m_mov;
    // Stream 0 is the picture, stream 1 stereo AAC and stream 2 AC-3 with six channels, so the
    // channel count alone tells which sound was chosen.
    QString m_twoAudio;
    // A 720x576 picture coded as interlaced with the top field first.
    QString m_interlaced;
    // Sound alone, for the cases in which there is no picture to take a size or a scan mode from.
    QString m_wav;
    // From the picture size as text, such as "720x576", to the path of a file of that size. An
    // unknown size gives an empty path.
    QMap<QString, QString> m_pictures;

    // The singleton is asked for at each call and not kept, because initTestCase() destroys one
    // and has another made; a stored reference would be left dangling.
    static Mlt::Controller& controller() { return *Mlt::Controller::singleton(); }
    static RecordingDisplay& display()
    {
        // The cast is unchecked. It holds because initTestCase() sets the factory and confirms the
        // type with a dynamic_cast before any test runs.
        return *static_cast<RecordingDisplay*>(Mlt::Controller::singleton());
    }
    static Mlt::Profile& profile() { return controller().profile(); }

    template<class T>
    static T* control(QWidget& panel, const char* name)
    {
        // The search goes through all levels of the panel and gives null when either the object
        // name or the type does not match. The helpers and most checks use the result directly, so
        // renaming a widget in the form ends the run with a crash.
        return panel.findChild<T*>(QLatin1String(name));
    }
    static QComboBox* combo(QWidget& panel, const char* name)
    {
        return control<QComboBox>(panel, name);
    }
    static QTabWidget* tabs(QWidget& panel) { return control<QTabWidget>(panel, "tabWidget"); }
    static void choose(QWidget& panel, const char* name, int index)
    {
        // Changing the index from code does not emit activated(), which Qt keeps for a choice made
        // by the user, so it is emitted by hand after the index is set. It is sent even when the
        // index was current already; choosing the progressive entry for a progressive file depends
        // on that.
        QComboBox* box = combo(panel, name);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    static void typeAspect(QWidget& panel, int num, int den)
    {
        // The edit is finished once, on the denominator, when both numbers are in place. Finishing
        // it after the numerator as well would offer a ratio nobody meant: 16:3 on the way from
        // 4:3 to 16:9.
        control<QSpinBox>(panel, "aspectNumSpinBox")->setValue(num);
        auto denBox = control<QSpinBox>(panel, "aspectDenSpinBox");
        denBox->setValue(den);
        emit denBox->editingFinished();
    }
    static void editSpeed(QWidget& panel, double speed)
    {
        // setValue() alone does not end an edit, and producerAtSpeed() makes use of that to change
        // the box without finishing. Here editingFinished() is sent too, as Return or leaving the
        // box would.
        auto box = control<QDoubleSpinBox>(panel, "speedSpinBox");
        box->setValue(speed);
        emit box->editingFinished();
    }
    static void click(QWidget& panel, const char* name)
    {
        control<QAbstractButton>(panel, name)->click();
    }

    // A clip of the file as the media panel holds it; the caller owns it.
    static Mlt::Producer* clipOf(const QString& file)
    {
        // The result is never null. A file that cannot be opened gives an invalid producer, which
        // is_valid() tells.
        return new Mlt::Producer(profile(), file.toUtf8().constData());
    }

    void screenshot(AvformatProducerWidget& panel)
    {
        const QString folder = qEnvironmentVariable("ORVANTA_PANEL_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        // The panel is shown and waited for so that it has its final layout when grabbed. A
        // QVERIFY that fails in this helper marks the test as failed but returns only from the
        // helper; the calling test goes on.
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(panel.grab().save(QDir(folder).filePath("avformatproducerwidget.png")));
        // The other pages, for a person to look at too.
        const int shown = tabs(panel)->currentIndex();
        // The first picture shows the page that was current, so only the pages at 0 and 2 remain.
        for (const QString& page : {QStringLiteral("video"), QStringLiteral("metadata")}) {
            tabs(panel)->setCurrentIndex(page == QLatin1String("video") ? 0 : 2);
            QVERIFY(panel.grab().save(
                QDir(folder).filePath(QStringLiteral("avformatproducerwidget-%1.png").arg(page))));
        }
        // The calling test goes on with this panel, so it gets back the page it had.
        tabs(panel)->setCurrentIndex(shown);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // QSignalSpy records arguments by their metatype, so the pointer type has to be registered
        // before the first spy on advancedExited is made.
        qRegisterMetaType<Mlt::Producer*>();
        TimelineFixture::prepareEngine();
        // The program's own look, in which the panel is seen.
        MainWindow::changeTheme(QStringLiteral("dark"));
        // The singleton in use so far has to go first; the next call of singleton() then builds
        // its successor through the factory set below.
        Mlt::Controller::destroy();
        Mlt::Controller::setFactory([](QObject* parent) { return new RecordingDisplay(parent); });
        QVERIFY(dynamic_cast<RecordingDisplay*>(Mlt::Controller::singleton()));
        // Set after the exchange, because the profile is reached through the new controller. At 25
        // frames a second the 4 second files last 100 frames, and the time box reads 00:00:04:00.
        profile().set_frame_rate(25, 1);

        m_mov = m_dir.filePath("holiday.mov");
        // Without any -map, ffmpeg takes one picture and one sound and writes the picture first.
        // That gives the stream indexes 0 and 1 on which the list checks rely.
        QVERIFY(ffmpeg(testPicture("320x240", 4) + tone(4)
                           + QStringList {"-c:v", "mpeg4", "-c:a", "aac", "-ac", "1", "-metadata",
                                          "title=Holiday"},
                       m_mov));
        m_twoAudio = m_dir.filePath("two-audio.mkv");
        // The streams are mapped by hand because ffmpeg would otherwise take just one of the two
        // tones. The order of the maps fixes the indexes: picture 0, first tone 1, second tone 2.
        // The suffixes a:0 and a:1 count the sounds of the output, not its streams.
        QVERIFY(ffmpeg(testPicture("160x120", 1) + tone(1) + tone(1)
                           + QStringList {"-map", "0:v", "-map", "1:a", "-map", "2:a", "-c:v",
                                          "mpeg4", "-c:a:0", "aac", "-ac:a:0", "2", "-c:a:1", "ac3",
                                          "-ac:a:1", "6"},
                       m_twoAudio));
        m_interlaced = m_dir.filePath("interlaced.mkv");
        // The setfield filter only marks the frames as top field first and does not alter the
        // picture. The encoder flags and -top 1 carry the interlacing into the file, where the
        // panel can read it.
        QVERIFY(ffmpeg(testPicture("720x576", 0.2)
                           + QStringList {"-vf", "setfield=tff", "-c:v", "mpeg2video", "-flags",
                                          "+ilme+ildct", "-top", "1"},
                       m_interlaced));
        m_wav = OrvantaTest::Media::toneWav(m_dir.path(), "tone.wav");
        QVERIFY(!m_wav.isEmpty());
        // Each pair is a size and an ffmpeg filter, empty for square pixels. With pixels of 16/15
        // the 720x576 picture is displayed 720 x 16/15 = 768 wide, and 768:576 is 4:3.
        const QList<QPair<QString, QString>> pictures {
            {"1920x1080", ""}, {"720x576", "setsar=16/15"}, {"1080x1920", ""}, {"1920x804", ""}};
        for (const auto& picture : pictures) {
            const QString path = m_dir.filePath(picture.first + ".mov");
            QStringList arguments = testPicture(picture.first, 0.2);
            if (!picture.second.isEmpty())
                arguments << "-vf" << picture.second;
            QVERIFY(ffmpeg(arguments + QStringList {"-c:v", "mpeg4"}, path));
            m_pictures.insert(picture.first, path);
        }
    }

    void cleanupTestCase()
    {
        // The engine is taken down while the process is still whole. The empty factory put in
        // afterwards keeps a later singleton from being built as the recording display.
        Mlt::Controller::destroy();
        Mlt::Controller::setFactory(Mlt::Controller::DisplayFactory());
    }

    void init()
    {
        // The player shows nothing, and nothing was asked of it yet.
        controller().setProducer(nullptr);
        // Cleared last, so that a seek caused by emptying the player would not be counted against
        // the test.
        display().seeks.clear();
    }

    // Before any clip: the form as the host first sees it, listening to the
    // display, and answering OK without a producer.
    void emptyPanel()
    {
        // No setProducer() is called in this test, so each control used below has to cope with a
        // panel that holds no clip and has no temporary producer.
        AvformatProducerWidget panel;
        QCOMPARE(panel.objectName(), QStringLiteral("AvformatProducerWidget"));
        QCOMPARE(tabs(panel)->count(), 3);
        QCOMPARE(tabs(panel)->tabText(0), QStringLiteral("Video"));
        QCOMPARE(tabs(panel)->tabText(1), QStringLiteral("Audio"));
        QCOMPARE(tabs(panel)->tabText(2), QStringLiteral("Metadata"));
        QCOMPARE(tabs(panel)->currentIndex(), 1);
        // isVisibleTo() tells whether a widget would be seen if the panel were shown, so the check
        // needs no window on the screen.
        for (const char* name :
             {"label", "notesTextEdit", "menuButton", "speedLabel", "speedSpinBox"})
            QVERIFY2(!control<QWidget>(panel, name)->isVisibleTo(&panel), name);
        for (const char* name :
             {"filenameLabel", "durationSpinBox", "resetButton", "cancelButton", "okButton"})
            QVERIFY2(control<QWidget>(panel, name)->isVisibleTo(&panel), name);
        // With no clip the picture size is unknown, and the panel waits for a displayed frame.
        // Once a clip has supplied the size, or proved to have no picture, the count is 0.
        QCOMPARE(display().frameReceivers(), 1);
        QVERIFY(!panel.temporaryProducer());

        QSignalSpy exited(&panel, &AvformatProducerWidget::advancedExited);
        click(panel, "resetButton");
        choose(panel, "scanComboBox", 0);
        control<QSlider>(panel, "syncSlider")->setValue(40);
        click(panel, "okButton");
        QCOMPARE(exited.count(), 1);
        // The first argument says that the panel was left by OK, the second carries the result.
        // Here OK was pressed with nothing to hand on, so the flag is true and the pointer null.
        QCOMPARE(exited.at(0).at(0).toBool(), true);
        QVERIFY(!exited.at(0).at(1).value<Mlt::Producer*>());
        QVERIFY(!panel.temporaryProducer());
        QVERIFY(!controller().producer());
    }

    void movieStreamsAndMetadata()
    {
        QScopedPointer<Mlt::Producer> clip(clipOf(m_mov));
        // As in the program, the player shows the clip being edited; the
        // time boxes write their time codes at its frame rate.
        controller().setProducer(new Mlt::Producer(*clip));
        AvformatProducerWidget panel;
        panel.setProducer(clip.data());
        Mlt::Producer* temporary = panel.temporaryProducer();
        QVERIFY(temporary && temporary->is_valid());
        // Two wrappers may stand for one engine producer, so what lies beneath them is compared.
        // It must differ, or each edit on the temporary producer would change the clip at once.
        QVERIFY(temporary->get_producer() != clip->get_producer());

        QCOMPARE(comboTexts(combo(panel, "videoTrackComboBox")),
                 QStringList({"None", "1: 320x240 mpeg4"}));
        // An item's data is the stream's index in the file, while the number in its text counts
        // the streams of that kind from 1. So the picture "1:" carries 0, and the first sound,
        // also "1:", carries 1 because the picture comes before it. None carries -1.
        QCOMPARE(comboData(combo(panel, "videoTrackComboBox")), QList<int>({-1, 0}));
        QCOMPARE(combo(panel, "videoTrackComboBox")->currentIndex(), 1);
        QCOMPARE(comboTexts(combo(panel, "audioTrackComboBox")),
                 QStringList({"None", "1: 1 ch 48 KHz aac"}));
        QCOMPARE(comboData(combo(panel, "audioTrackComboBox")), QList<int>({-1, 1}));
        QCOMPARE(combo(panel, "audioTrackComboBox")->currentIndex(), 1);

        auto video = control<QTableWidget>(panel, "videoTableWidget");
        // Only a part of the codec's name is compared, because the full descriptive name is
        // FFmpeg's own wording.
        QVERIFY(cell(video, 0, 1).contains(QLatin1String("MPEG-4")));
        QCOMPARE(cell(video, 1, 1), QStringLiteral("320x240"));
        QCOMPARE(cell(video, 2, 1), QStringLiteral("25"));
        QCOMPARE(cell(video, 3, 1), QStringLiteral("yuv420p"));
        auto audio = control<QTableWidget>(panel, "audioTableWidget");
        QVERIFY(cell(audio, 0, 1).contains(QLatin1String("AAC")));
        QCOMPARE(cell(audio, 1, 1), QStringLiteral("1"));
        QCOMPARE(cell(audio, 2, 1), QStringLiteral("48000"));
        QCOMPARE(cell(audio, 3, 1), QStringLiteral("fltp"));

        // MLT also lists each stream's own tags (handler, vendor, encoder).
        auto metadata = control<QTableWidget>(panel, "metadataTable");
        QStringList rows;
        for (int row = 0; row < metadata->rowCount(); ++row)
            rows << cell(metadata, row, 0) + " | " + cell(metadata, row, 1);
        QVERIFY2(rows.contains(QStringLiteral("title | Holiday")), qPrintable(rows.join("; ")));

        for (int tab = 0; tab < 3; ++tab)
            QVERIFY(tabs(panel)->isTabEnabled(tab));
        QCOMPARE(tabs(panel)->currentIndex(), 1);
        QCOMPARE(combo(panel, "scanComboBox")->currentText(), QStringLiteral("Progressive"));
        QVERIFY(!combo(panel, "fieldOrderComboBox")->isEnabled());
        // A 320x240 picture with square pixels is 4:3.
        QCOMPARE(control<QSpinBox>(panel, "aspectNumSpinBox")->value(), 4);
        QCOMPARE(control<QSpinBox>(panel, "aspectDenSpinBox")->value(), 3);
        QCOMPARE(control<QSpinBox>(panel, "durationSpinBox")->value(), 100);
        QCOMPARE(control<QSpinBox>(panel, "durationSpinBox")->text(),
                 QStringLiteral("00:00:04:00"));
        QCOMPARE(control<QDoubleSpinBox>(panel, "speedSpinBox")->value(), 1.0);
        QCOMPARE(control<QSlider>(panel, "syncSlider")->value(), 0);

        QCOMPARE(QString::fromUtf8(temporary->get("orvanta:caption")),
                 QStringLiteral("holiday.mov"));
        QCOMPARE(QString::fromUtf8(temporary->get("orvanta:detail")), m_mov);
        QCOMPARE(control<QLabel>(panel, "filenameLabel")->text(), QStringLiteral("holiday.mov"));
        QCOMPARE(control<QLabel>(panel, "filenameLabel")->toolTip(), m_mov);
        // The picture size is known: playback need not refresh the panel.
        QCOMPARE(display().frameReceivers(), 0);
        // Merely showing the clip overrides nothing.
        QCOMPARE(overrides(*temporary), QStringList());
        // The slider stands at 0, but even a written 0 would count as a change, so it is the
        // property's absence that is checked.
        QVERIFY(!temporary->property_exists("video_delay"));
        screenshot(panel);

        // The lists and the metadata are read once, however often the
        // panel is refreshed.
        const int metadataRows = metadata->rowCount();
        // The slot is called directly with an empty frame, as a late announcement from the display
        // would call it, and then the same clip is set again. Either could append every stream and
        // metadata row a second time.
        panel.onFrameDisplayed(SharedFrame());
        panel.setProducer(clip.data());
        QCOMPARE(metadata->rowCount(), metadataRows);
        QCOMPARE(combo(panel, "videoTrackComboBox")->count(), 2);
        QCOMPARE(combo(panel, "audioTrackComboBox")->count(), 2);
    }

    void audioOnlyFile()
    {
        QScopedPointer<Mlt::Producer> clip(clipOf(m_wav));
        AvformatProducerWidget panel;
        // The panel starts on the Audio page, so it is moved to Video first. Ending on Audio then
        // shows that the panel left the page it had to disable.
        tabs(panel)->setCurrentIndex(0);
        panel.setProducer(clip.data());
        QVERIFY(!tabs(panel)->isTabEnabled(0));
        QVERIFY(tabs(panel)->isTabEnabled(1));
        QCOMPARE(tabs(panel)->currentIndex(), 1);
        // A file without pictures gets an empty list, without even the None entry, since there is
        // nothing to choose between.
        QCOMPARE(comboTexts(combo(panel, "videoTrackComboBox")), QStringList());
        QCOMPARE(comboTexts(combo(panel, "audioTrackComboBox")),
                 QStringList({"None", "1: 1 ch 48 KHz pcm_s16le"}));
        QCOMPARE(cell(control<QTableWidget>(panel, "videoTableWidget"), 1, 1),
                 QStringLiteral("0x0"));
        QCOMPARE(display().frameReceivers(), 0);
    }

    void displayAspect_data()
    {
        QTest::addColumn<QString>("picture");
        // An overrideNum of 0 means that the clip carries no ratio of its own making; any other
        // pair is written on it before the panel opens. The last two columns are what the boxes
        // must show.
        QTest::addColumn<int>("overrideNum");
        QTest::addColumn<int>("overrideDen");
        QTest::addColumn<int>("num");
        QTest::addColumn<int>("den");
        QTest::newRow("1920x1080 square") << "1920x1080" << 0 << 0 << 16 << 9;
        QTest::newRow("720x576 at 16/15") << "720x576" << 0 << 0 << 4 << 3;
        // The upright picture gives 9:16, so the panel must not assume that the width is the
        // larger side.
        QTest::newRow("1080x1920 square") << "1080x1920" << 0 << 0 << 9 << 16;
        // The ratio matches no familiar one, and the boxes show the size itself. It is not reduced
        // either: dividing by 12 would give 160:67.
        QTest::newRow("1920x804 square") << "1920x804" << 0 << 0 << 1920 << 804;
        // The chosen numbers are shown as they were chosen. Worked out from the file they would be
        // 16:9, and reduced they would be 7:3.
        QTest::newRow("21:9 chosen") << "1920x1080" << 21 << 9 << 21 << 9;
    }

    void displayAspect()
    {
        QFETCH(QString, picture);
        QFETCH(int, overrideNum);
        QFETCH(int, overrideDen);
        QFETCH(int, num);
        QFETCH(int, den);
        QScopedPointer<Mlt::Producer> clip(clipOf(m_pictures.value(picture)));
        if (overrideNum) {
            clip->set("orvanta_aspect_num", overrideNum);
            clip->set("orvanta_aspect_den", overrideDen);
        }
        AvformatProducerWidget panel;
        panel.setProducer(clip.data());
        QCOMPARE(cell(control<QTableWidget>(panel, "videoTableWidget"), 1, 1), picture);
        QCOMPARE(control<QSpinBox>(panel, "aspectNumSpinBox")->value(), num);
        QCOMPARE(control<QSpinBox>(panel, "aspectDenSpinBox")->value(), den);
    }

    void twoAudioStreams()
    {
        QScopedPointer<Mlt::Producer> clip(clipOf(m_twoAudio));
        // This is a stream index, not a place in the list. The panel has to find the entry whose
        // data is 2; it happens to stand at position 2 as well, after None and stream 1.
        clip->set("audio_index", 2);
        AvformatProducerWidget panel;
        panel.setProducer(clip.data());
        QComboBox* tracks = combo(panel, "audioTrackComboBox");
        QCOMPARE(comboTexts(tracks),
                 QStringList({"None", "1: 2 ch 48 KHz aac", "2: 6 ch 48 KHz ac3"}));
        QCOMPARE(comboData(tracks), QList<int>({-1, 1, 2}));
        QCOMPARE(tracks->currentIndex(), 2);
        auto audio = control<QTableWidget>(panel, "audioTableWidget");
        QCOMPARE(cell(audio, 1, 1), QStringLiteral("6"));
        QCOMPARE(cell(audio, 2, 1), QStringLiteral("48000"));
    }

    // A chosen stream is written and survives the rebuild it causes.
    void trackChoice_data()
    {
        QTest::addColumn<QString>("comboName");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("property");
        QTest::addColumn<int>("value");
        // The index column is the position in the list, the value column the stream index that
        // must be written: position 0 is None and writes -1.
        QTest::newRow("no video") << "videoTrackComboBox" << 0 << "video_index" << -1;
        QTest::newRow("no audio") << "audioTrackComboBox" << 0 << "audio_index" << -1;
        QTest::newRow("first audio") << "audioTrackComboBox" << 1 << "audio_index" << 1;
        QTest::newRow("second audio") << "audioTrackComboBox" << 2 << "audio_index" << 2;
    }

    void trackChoice()
    {
        QFETCH(QString, comboName);
        QFETCH(int, index);
        QFETCH(QString, property);
        QFETCH(int, value);
        QScopedPointer<Mlt::Producer> clip(clipOf(m_twoAudio));
        AvformatProducerWidget panel;
        panel.setProducer(clip.data());
        // Kept for comparison only. The rebuild replaces this producer, so the pointer must not be
        // followed after the choice.
        Mlt::Producer* before = panel.temporaryProducer();
        choose(panel, comboName.toLatin1().constData(), index);
        QVERIFY(panel.temporaryProducer() != before);
        QVERIFY(panel.temporaryProducer()->is_valid());
        QCOMPARE(panel.temporaryProducer()->get_int(property.toLatin1().constData()), value);
        // The panel writes a caption on its own producer. Finding none on the clip shows that the
        // choice did not reach it.
        QVERIFY(!clip->property_exists("orvanta:caption"));
    }

    // The aspect ratio, scan mode and field order are written only as
    // overrides of what the file itself says, and once overridden, always.
    void overridesWritten_data()
    {
        QTest::addColumn<QString>("file");
        // Each preset is written on the clip as "name=value" before the panel opens. For the
        // aspect rows, first and second are the two numbers typed; for the others, first is the
        // list position and second is an unused -1. The written column lists what must be set
        // afterwards, in the order overrides() uses.
        QTest::addColumn<QStringList>("preset");
        QTest::addColumn<int>("control");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<bool>("rebuildFirst");
        QTest::addColumn<QStringList>("written");
        const QString square = QStringLiteral("1920x1080");
        const QString pal = QStringLiteral("720x576");
        QTest::newRow("16:9 of square 1080p")
            << square << QStringList() << int(Aspect) << 16 << 9 << false << QStringList();
        // The forced value is the shape of one pixel: the wanted ratio divided by that of the
        // frame. For 4:3 on 1920x1080 this is 1.3333 / 1.7778 = 0.75.
        QTest::newRow("4:3 of square 1080p")
            << square << QStringList() << int(Aspect) << 4 << 3 << false
            << QStringList(
                   {"force_aspect_ratio=0.75", "orvanta_aspect_num=4", "orvanta_aspect_den=3"});
        // 16:9 is what the file has anyway, and its pixel shape is 1. It is written all the same,
        // because leaving the old 0.75 or dropping the properties would not record the user's
        // latest choice.
        QTest::newRow("16:9 of square 1080p once overridden")
            << square
            << QStringList(
                   {"force_aspect_ratio=0.75", "orvanta_aspect_num=4", "orvanta_aspect_den=3"})
            << int(Aspect) << 16 << 9 << false
            << QStringList(
                   {"force_aspect_ratio=1", "orvanta_aspect_num=16", "orvanta_aspect_den=9"});
        // At 16/15 the file is already displayed as 4:3, so nothing is written. Judging by the
        // bare 720:576, which is 5:4, would wrongly see a change.
        QTest::newRow("4:3 of PAL at 16/15")
            << pal << QStringList() << int(Aspect) << 4 << 3 << false << QStringList();
        // The frame is 720 / 576 = 1.25 wide for its height, and 1.7778 / 1.25 = 1.42222, the
        // pixel shape that stretches it to 16:9.
        QTest::newRow("16:9 of PAL at 16/15")
            << pal << QStringList() << int(Aspect) << 16 << 9 << false
            << QStringList(
                   {"force_aspect_ratio=1.42222", "orvanta_aspect_num=16", "orvanta_aspect_den=9"});
        // A sound file has no frame size to divide by, so typing a ratio must write nothing.
        QTest::newRow("4:3 without a picture")
            << "tone" << QStringList() << int(Aspect) << 4 << 3 << false << QStringList();
        // In the scan list position 0 is interlaced and 1 progressive, and the position is also
        // the value written to force_progressive.
        QTest::newRow("progressive of progressive")
            << "mov" << QStringList() << int(Scan) << 1 << -1 << false << QStringList();
        QTest::newRow("interlaced of progressive") << "mov" << QStringList() << int(Scan) << 0 << -1
                                                   << false << QStringList({"force_progressive=0"});
        QTest::newRow("progressive once overridden")
            << "mov" << QStringList({"force_progressive=0"}) << int(Scan) << 1 << -1 << false
            << QStringList({"force_progressive=1"});
        QTest::newRow("progressive of interlaced")
            << "interlaced" << QStringList() << int(Scan) << 1 << -1 << false
            << QStringList({"force_progressive=1"});
        // In the field order list position 0 is bottom field first and 1 top field first. A
        // progressive file counts as not top field first, so choosing 0 agrees with it and writes
        // nothing.
        QTest::newRow("bottom field first of progressive")
            << "mov" << QStringList() << int(FieldOrder) << 0 << -1 << false << QStringList();
        QTest::newRow("top field first of progressive")
            << "mov" << QStringList() << int(FieldOrder) << 1 << -1 << false
            << QStringList({"force_tff=1"});
        QTest::newRow("top field first of top field first")
            << "interlaced" << QStringList() << int(FieldOrder) << 1 << -1 << false
            << QStringList();
        QTest::newRow("progressive of progressive, rebuilt")
            << "mov" << QStringList() << int(Scan) << 1 << -1 << true << QStringList();
    }

    void overridesWritten()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, preset);
        // Within this function the variable hides the helper template of the same name, so widgets
        // are reached through combo(), choose() and typeAspect() here.
        QFETCH(int, control);
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(bool, rebuildFirst);
        QFETCH(QStringList, written);
        // Any name other than the three listed is taken as a picture size and looked up in
        // m_pictures.
        const QString path = file == QLatin1String("mov")          ? m_mov
                             : file == QLatin1String("tone")       ? m_wav
                             : file == QLatin1String("interlaced") ? m_interlaced
                                                                   : m_pictures.value(file);
        QScopedPointer<Mlt::Producer> clip(clipOf(path));
        // The first section is the property's name; everything after the first equals sign is its
        // value.
        for (const QString& property : preset)
            clip->set(property.section('=', 0, 0).toLatin1().constData(),
                      property.section('=', 1).toUtf8().constData());
        AvformatProducerWidget panel;
        panel.setProducer(clip.data());
        // Taken after the panel has opened the clip, so the comparison at the end is about the
        // edit alone.
        const QStringList clipBefore = dump(*clip);
        // Overrides the clip came with must be on the temporary producer before anything is
        // edited; they are what makes a later choice count as once overridden.
        QCOMPARE(overrides(*panel.temporaryProducer()), preset);
        // A rebuilt producer has shown no picture yet, and still must not
        // be overridden by accident.
        if (rebuildFirst)
            choose(panel, "videoTrackComboBox", 1);
        switch (control) {
        case Aspect:
            typeAspect(panel, first, second);
            break;
        case Scan:
            choose(panel, "scanComboBox", first);
            break;
        case FieldOrder:
            choose(panel, "fieldOrderComboBox", first);
            break;
        }
        QCOMPARE(overrides(*panel.temporaryProducer()), written);
        QCOMPARE(dump(*clip), clipBefore);
    }

    // The field order can be chosen for a file that is interlaced, whatever
    // scan mode is chosen for it.
    void fieldOrderFollowsFile_data()
    {
        QTest::addColumn<bool>("interlaced");
        // A scan of -1 leaves the list as the panel filled it; 0 and 1 choose interlaced and
        // progressive.
        QTest::addColumn<int>("scan");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("progressive file, interlaced chosen") << false << 0 << false;
        QTest::newRow("interlaced file shown") << true << -1 << true;
        QTest::newRow("interlaced file, progressive chosen") << true << 1 << true;
    }

    void fieldOrderFollowsFile()
    {
        QFETCH(bool, interlaced);
        QFETCH(int, scan);
        QFETCH(bool, enabled);
        QScopedPointer<Mlt::Producer> clip(clipOf(interlaced ? m_interlaced : m_mov));
        AvformatProducerWidget panel;
        panel.setProducer(clip.data());
        if (scan < 0) {
            QCOMPARE(combo(panel, "scanComboBox")->currentText(), QStringLiteral("Interlaced"));
            QCOMPARE(combo(panel, "fieldOrderComboBox")->currentText(),
                     QStringLiteral("Top Field First"));
        } else {
            choose(panel, "scanComboBox", scan);
        }
        QCOMPARE(combo(panel, "fieldOrderComboBox")->isEnabled(), enabled);
    }

    void syncWritesDelay()
    {
        QScopedPointer<Mlt::Producer> clip(clipOf(m_mov));
        AvformatProducerWidget panel;
        panel.setProducer(clip.data());
        auto slider = control<QSlider>(panel, "syncSlider");
        auto box = control<QSpinBox>(panel, "spinBox");
        slider->setValue(40);
        // The slider counts milliseconds and MLT takes seconds, so 40 becomes 0.04. Slider and box
        // follow each other, and the checks below go the other way, from the box to the slider.
        QCOMPARE(panel.temporaryProducer()->get_double("video_delay"), 0.04);
        QCOMPARE(box->value(), 40);
        QCOMPARE(box->text(), QStringLiteral("40 ms"));
        box->setValue(-250);
        QCOMPARE(slider->value(), -250);
        QCOMPARE(panel.temporaryProducer()->get_double("video_delay"), -0.25);
        QVERIFY(!clip->property_exists("video_delay"));
    }

    // Opening and confirming a clip keeps its delay to the last digit, and
    // its comment as it was.
    void delayKept_data()
    {
        QTest::addColumn<double>("delay");
        QTest::addColumn<int>("shown");
        // The widgets hold whole milliseconds, so 62.5 is shown as 63 and -62.5 as -62, halves
        // being rounded upwards. If filling the widgets wrote their value back, the delay would
        // turn into 0.063 or -0.062.
        QTest::newRow("later") << 0.0625 << 63;
        QTest::newRow("earlier") << -0.0625 << -62;
    }

    void delayKept()
    {
        QFETCH(double, delay);
        QFETCH(int, shown);
        QScopedPointer<Mlt::Producer> clip(clipOf(m_mov));
        clip->set("video_delay", delay);
        clip->set("orvanta:comment", "Sunset");
        AvformatProducerWidget panel;
        QSignalSpy exited(&panel, &AvformatProducerWidget::advancedExited);
        panel.setProducer(clip.data());
        QCOMPARE(control<QSlider>(panel, "syncSlider")->value(), shown);
        QCOMPARE(control<QSpinBox>(panel, "spinBox")->value(), shown);
        click(panel, "okButton");
        QCOMPARE(exited.count(), 1);
        // The pointer is the panel's own temporary producer, as reopen() confirms, so the test
        // must not delete it and may use it only while the panel lives.
        auto result = exited.at(0).at(1).value<Mlt::Producer*>();
        QVERIFY(result);
        QCOMPARE(result->get_double("video_delay"), delay);
        QVERIFY(!result->property_exists("orvanta:comment"));
        QCOMPARE(QString::fromUtf8(clip->get("orvanta:comment")), QStringLiteral("Sunset"));
    }

    void cancelLeavesClipUntouched()
    {
        QScopedPointer<Mlt::Producer> clip(clipOf(m_mov));
        clip->set_in_and_out(10, 59);
        // The copy is a second wrapper around the same engine producer, so the player really shows
        // this clip and the check at the end can compare the two.
        controller().setProducer(new Mlt::Producer(*clip));
        // Taken before the panel sees the clip, so that opening it, all five edits and Cancel are
        // covered together.
        const QStringList before = dump(*clip);
        AvformatProducerWidget panel;
        QSignalSpy exited(&panel, &AvformatProducerWidget::advancedExited);
        QSignalSpy reopened(&panel, &AvformatProducerWidget::producerReopened);
        panel.setProducer(clip.data());
        choose(panel, "videoTrackComboBox", 0);
        typeAspect(panel, 16, 9);
        choose(panel, "scanComboBox", 0);
        choose(panel, "fieldOrderComboBox", 1);
        control<QSlider>(panel, "syncSlider")->setValue(-120);
        click(panel, "cancelButton");
        QCOMPARE(exited.count(), 1);
        QCOMPARE(exited.at(0).at(0).toBool(), false);
        QVERIFY(!exited.at(0).at(1).value<Mlt::Producer*>());
        QCOMPARE(reopened.count(), 0);
        QCOMPARE(dump(*clip), before);
        QCOMPARE(controller().producer()->get_producer(), clip->get_producer());
        QVERIFY(display().seeks.isEmpty());
    }

    // The producer of the file at the speed box's speed carries nothing of
    // the clip.
    void producerAtSpeed_data()
    {
        QTest::addColumn<double>("speed");
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QString>("mark");
        // At normal speed the media file is opened plainly, without the mark that names the
        // service wrapped inside a timewarp.
        QTest::newRow("normal speed") << 1.0 << "avformat"
                                      << ""
                                      << "";
        QTest::newRow("twice as fast") << 2.0 << "timewarp"
                                       << "2:"
                                       << "avformat";
        QTest::newRow("half as fast") << 0.5 << "timewarp"
                                      << "0.5:"
                                      << "avformat";
    }

    void producerAtSpeed()
    {
        QFETCH(double, speed);
        QFETCH(QString, service);
        QFETCH(QString, resource);
        QFETCH(QString, mark);
        QScopedPointer<Mlt::Producer> clip(clipOf(m_mov));
        // A delay and points are put on the clip just so that their absence from the new producer
        // means something: the delay must be missing and the in point 0, not 5.
        clip->set("video_delay", 0.5);
        clip->set_in_and_out(5, 20);
        AvformatProducerWidget panel;
        panel.setProducer(clip.data());
        // The edit is deliberately not finished: producer() has to read the speed from the box
        // itself.
        control<QDoubleSpinBox>(panel, "speedSpinBox")->setValue(speed);
        QScopedPointer<Mlt::Producer> made(panel.producer(profile()));
        QVERIFY(made->is_valid());
        // Only the beginning is compared, because MLT also has the service name
        // avformat-novalidate, which would do as well.
        QVERIFY(QString::fromLatin1(made->get("mlt_service")).startsWith(service));
        QCOMPARE(QString::fromUtf8(made->get("resource")), resource + m_mov);
        QCOMPARE(made->property_exists("orvanta:producer"), !mark.isEmpty());
        QCOMPARE(QString::fromUtf8(made->get("orvanta:producer")), mark);
        QVERIFY(!made->property_exists("video_delay"));
        QCOMPARE(made->get_in(), 0);
    }

    // The clip of a timewarp producer is rebuilt from its media file at
    // its speed, with its points, whatever the locale writes numbers with.
    void timewarpClip_data()
    {
        QTest::addColumn<bool>("decimalComma");
        QTest::newRow("decimal point") << false;
        QTest::newRow("decimal comma") << true;
    }

    void timewarpClip()
    {
        QFETCH(bool, decimalComma);
        // The speed is written with a decimal point, and the clip is opened before the locale
        // changes. Only what the panel writes is then put to the test.
        const QByteArray resource = QByteArray("timewarp:0.5:") + m_mov.toUtf8();
        QScopedPointer<Mlt::Producer> clip(new Mlt::Producer(profile(), resource.constData()));
        QVERIFY(clip->is_valid());
        // At half speed the 100 frames become 200, so an out point of 150 is valid here although
        // it lies beyond the end of the plain file.
        clip->set_in_and_out(20, 150);
        LocaleGuard guard;
        if (decimalComma) {
            QLocale::setDefault(QLocale(QLocale::German));
            // setlocale() gives null and changes nothing when the system lacks this locale. The
            // row still runs, with just Qt's half of the case covered.
            if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
                qInfo("no de_DE.UTF-8 C locale here: only Qt's locale writes a comma");
        }
        AvformatProducerWidget panel;
        panel.setProducer(clip.data());
        Mlt::Producer* temporary = panel.temporaryProducer();
        QVERIFY(temporary->is_valid());
        QVERIFY(temporary->get_producer() != clip->get_producer());
        QCOMPARE(QString::fromLatin1(temporary->get("mlt_service")), QStringLiteral("timewarp"));
        QCOMPARE(QString::fromUtf8(temporary->get("resource")), "0.5:" + m_mov);
        QCOMPARE(QString::fromUtf8(temporary->get("warp_resource")), m_mov);
        QCOMPARE(temporary->get_double("warp_speed"), 0.5);
        // The speed does not change in this rebuild, so the points are carried over as they are
        // and not scaled.
        QCOMPARE(temporary->get_in(), 20);
        QCOMPARE(temporary->get_out(), 150);
        QCOMPARE(QString::fromUtf8(temporary->get("orvanta:caption")),
                 QStringLiteral("holiday.mov (0.5x)"));
        QCOMPARE(QString::fromUtf8(temporary->get("orvanta:detail")), m_mov);
        QCOMPARE(control<QDoubleSpinBox>(panel, "speedSpinBox")->value(), 0.5);
        QCOMPARE(control<QSpinBox>(panel, "durationSpinBox")->value(), 200);
    }

    // Reset starts again from the file at normal speed, without the
    // overrides made so far.
    void resetStartsAfresh()
    {
        const QByteArray resource = QByteArray("timewarp:0.5:") + m_mov.toUtf8();
        QScopedPointer<Mlt::Producer> clip(new Mlt::Producer(profile(), resource.constData()));
        clip->set("video_delay", 0.1);
        AvformatProducerWidget panel;
        panel.setProducer(clip.data());
        // The picture is 4:3, so 16:9 is a real override. The check that follows makes sure there
        // is something for Reset to remove.
        typeAspect(panel, 16, 9);
        QVERIFY(panel.temporaryProducer()->property_exists("force_aspect_ratio"));
        click(panel, "resetButton");
        Mlt::Producer* temporary = panel.temporaryProducer();
        QVERIFY(temporary->is_valid());
        QCOMPARE(QString::fromUtf8(temporary->get("resource")), m_mov);
        QCOMPARE(overrides(*temporary), QStringList());
        QCOMPARE(control<QDoubleSpinBox>(panel, "speedSpinBox")->value(), 1.0);
        QCOMPARE(control<QSpinBox>(panel, "durationSpinBox")->value(), 100);
        // The clip's delay of 0.1 would be shown as 100. Reset goes back to the bare file, not to
        // the clip as it was opened.
        QCOMPARE(control<QSlider>(panel, "syncSlider")->value(), 0);
        QCOMPARE(QString::fromUtf8(temporary->get("orvanta:caption")),
                 QStringLiteral("holiday.mov"));
        // The lists stay as they were read; the metadata is not read again.
        QCOMPARE(combo(panel, "videoTrackComboBox")->count(), 2);
        QVERIFY(!tabs(panel)->isTabEnabled(2));
    }

    // OK on a clip that is not on the timeline makes the player show the
    // result with the clip's points carried across.
    void reopen_data()
    {
        // A clipLength of 0 leaves the file's own length, and a speed of 0 leaves the speed box
        // alone. The seek column is the position asked of the player, shown the one it ends at. In
        // the first row the seek to 99, counted from the in point 10, would be frame 109; it stops
        // at the out point 99, which is position 89.
        QTest::addColumn<int>("clipLength");
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("speed");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("newIn");
        QTest::addColumn<int>("newOut");
        QTest::addColumn<int>("seek");
        QTest::addColumn<int>("shown");
        // The player counts its position from the in point and stops at
        // the out point.
        QTest::newRow("points beyond the duration")
            << 300 << 10 << 149 << 120 << 0.0 << 100 << 10 << 99 << 99 << 89;
        // Everything lies within the 100 real frames, so only the stretched length of 300 is put
        // right; points and position stay.
        QTest::newRow("points inside the duration")
            << 300 << 0 << 49 << 20 << 0.0 << 100 << 0 << 49 << 20 << 20;
        // At double speed all is halved: 100 frames become 50, the in point 10 becomes 5, the out
        // point 99 becomes 49 with the half dropped, and position 40 becomes 20.
        QTest::newRow("twice as fast") << 0 << 10 << 99 << 40 << 2.0 << 50 << 5 << 49 << 20 << 20;
    }

    void reopen()
    {
        QFETCH(int, clipLength);
        QFETCH(int, in);
        QFETCH(int, out);
        QFETCH(int, position);
        QFETCH(double, speed);
        QFETCH(int, length);
        QFETCH(int, newIn);
        QFETCH(int, newOut);
        QFETCH(int, seek);
        QFETCH(int, shown);
        QScopedPointer<Mlt::Producer> clip(clipOf(m_mov));
        // The length has to be raised before the points are set, because MLT keeps an out point
        // within the length: 149 would otherwise be cut to 99.
        if (clipLength)
            clip->set("length", clipLength);
        clip->set_in_and_out(in, out);
        clip->seek(position);
        // Shown paused: a reopen keeps the speed it finds (a new producer's
        // is 1, playing), and a playing producer moves on from the position
        // the reopen seeks to as soon as the consumer pulls a frame.
        clip->set_speed(0);
        QCOMPARE(clip->position(), position);
        QCOMPARE(controller().setProducer(new Mlt::Producer(*clip)), 0);

        AvformatProducerWidget panel;
        // One list takes both signals, because their order matters as well: the player must have
        // reopened before the change is announced. Two separate spies would show only the counts.
        QStringList announced;
        connect(&panel, &AvformatProducerWidget::producerReopened, this,
                [&] { announced << QStringLiteral("reopened"); });
        // The wrapper pointers themselves are compared here, so the receiver must be given the
        // player's own producer object and not just another wrapper of the same one.
        connect(&panel, &AvformatProducerWidget::producerChanged, this, [&](Mlt::Producer* p) {
            announced << (p == controller().producer() ? QStringLiteral("changed")
                                                       : QStringLiteral("changed elsewhere"));
        });
        QSignalSpy exited(&panel, &AvformatProducerWidget::advancedExited);
        panel.setProducer(clip.data());
        // The duration comes from the media file, so it is 100 even for a clip whose length was
        // stretched to 300.
        QCOMPARE(control<QSpinBox>(panel, "durationSpinBox")->value(), 100);
        if (speed > 0)
            editSpeed(panel, speed);
        // Filling the panel and changing the speed may have moved the player; only the seek made
        // by OK is wanted in the list.
        display().seeks.clear();
        click(panel, "okButton");

        QCOMPARE(announced, QStringList({"reopened", "changed"}));
        QCOMPARE(exited.count(), 1);
        auto result = exited.at(0).at(1).value<Mlt::Producer*>();
        QVERIFY(result);
        QCOMPARE(result, panel.temporaryProducer());
        Mlt::Producer* shownProducer = controller().producer();
        QVERIFY(shownProducer);
        QCOMPARE(shownProducer->get_producer(), result->get_producer());
        QCOMPARE(shownProducer->get_int("length"), length);
        QCOMPARE(shownProducer->get_in(), newIn);
        QCOMPARE(shownProducer->get_out(), newOut);
        QCOMPARE(display().seeks, QList<int>({seek}));
        QCOMPARE(shownProducer->position(), shown);
        // The clip was paused with speed 0, and the reopen must leave it so. This is the playing
        // speed, not the warp speed checked next.
        QCOMPARE(shownProducer->get_speed(), 0.0);
        if (speed > 0)
            QCOMPARE(shownProducer->get_double("warp_speed"), speed);
    }

    // A clip on the timeline is put in place by the timeline itself: the
    // player keeps what it shows, and the clip's filters go with every
    // rebuilt producer.
    void timelineClip()
    {
        // The player is given another file than the clip, so that the last check can tell whether
        // OK touched it.
        QScopedPointer<Mlt::Producer> shown(clipOf(m_wav));
        controller().setProducer(new Mlt::Producer(*shown));
        QScopedPointer<Mlt::Producer> clip(clipOf(m_mov));
        clip->set(MediaClipProducer::kTimelineMark, 1);
        Mlt::Filter brightness(profile(), "brightness");
        QVERIFY(brightness.is_valid());
        clip->attach(brightness);

        AvformatProducerWidget panel;
        QSignalSpy exited(&panel, &AvformatProducerWidget::advancedExited);
        QSignalSpy reopened(&panel, &AvformatProducerWidget::producerReopened);
        panel.setProducer(clip.data());
        // The filter must be the same engine object as on the clip, not a copy with equal
        // settings, so that a later change to it is seen by both.
        QCOMPARE(ownFilters(*panel.temporaryProducer()),
                 QList<mlt_filter>({brightness.get_filter()}));
        // Choosing None forces a rebuild. Filters, timeline mark and the chosen index all have to
        // pass from the old temporary producer to the new one.
        choose(panel, "audioTrackComboBox", 0);
        QCOMPARE(ownFilters(*panel.temporaryProducer()),
                 QList<mlt_filter>({brightness.get_filter()}));
        QCOMPARE(panel.temporaryProducer()->get_int(MediaClipProducer::kTimelineMark), 1);
        click(panel, "okButton");

        QCOMPARE(exited.count(), 1);
        auto result = exited.at(0).at(1).value<Mlt::Producer*>();
        QVERIFY(result && result->is_valid());
        QCOMPARE(ownFilters(*result), QList<mlt_filter>({brightness.get_filter()}));
        QCOMPARE(result->get_int("audio_index"), -1);
        QCOMPARE(reopened.count(), 0);
        QVERIFY(display().seeks.isEmpty());
        QCOMPARE(controller().producer()->get_producer(), shown->get_producer());
    }

    // A producer the engine cannot play is never offered to it: the player
    // keeps what it shows, and the panel lets go of the clip.
    void invalidProducerKeepsPlayer()
    {
        const QString gone = m_dir.filePath("gone.mov");
        // A copy is made to be removed, since the other tests still need the file itself.
        QVERIFY(QFile::copy(m_mov, gone));
        QScopedPointer<Mlt::Producer> clip(clipOf(gone));
        QVERIFY(clip->is_valid());
        controller().setProducer(new Mlt::Producer(*clip));
        // No reopen may be under way as the file goes: the engine's avformat
        // module does not check the second of its two opens.
        controller().stop();
        QVERIFY(QFile::remove(gone));

        AvformatProducerWidget panel;
        QSignalSpy exited(&panel, &AvformatProducerWidget::advancedExited);
        QSignalSpy reopened(&panel, &AvformatProducerWidget::producerReopened);
        panel.setProducer(clip.data());
        QVERIFY(panel.temporaryProducer());
        // The wrapper exists but holds nothing playable: the panel builds its producer by opening
        // the file anew, and that fails although the clip, opened earlier, is still valid.
        QVERIFY(!panel.temporaryProducer()->is_valid());
        click(panel, "okButton");

        QCOMPARE(exited.count(), 1);
        QCOMPARE(exited.at(0).at(0).toBool(), true);
        // OK still reports that it was pressed, but with a null result, so a receiver has to test
        // the pointer and not rely on the flag.
        QVERIFY(!exited.at(0).at(1).value<Mlt::Producer*>());
        QCOMPARE(reopened.count(), 0);
        QVERIFY(!panel.temporaryProducer());
        QVERIFY(!panel.heldProducer());
        QVERIFY(controller().producer());
        // The player goes on holding the producer opened before the file went, which shows that
        // nothing was put in its place.
        QCOMPARE(controller().producer()->get_producer(), clip->get_producer());
        QVERIFY(display().seeks.isEmpty());
    }
};

// The moc file included below belongs to this source because its two Q_OBJECT classes are declared
// here and not in a header. It holds the signal of the display and the slot list by which Qt Test
// finds the tests.
ORVANTA_TEST_MAIN(TestAvformatProducerWidget)
#include "tst_avformatproducerwidget.moc"
