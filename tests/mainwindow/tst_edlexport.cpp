// The EDL export without the window: the contract with the EDL script
// (fixture scripts in a temporary folder), the Latin-1 file it writes, and
// the program's own export-edl.js on known MLT documents.
#include "edlexport.h"
#include "logcapture.h"
#include "testsupport.h"
#include "treepaths.h"

#include <Mlt.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QtTest>

namespace {

// A file that cannot be opened gives the same empty array as a file with nothing in it, so a
// comparison with expected bytes fails in both cases without a separate check.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held. It succeeds only if QFile took the whole array: write() answers
// -1 on an error, which is no array's size. The file is closed when the function returns, so a
// script written here can be loaded straight away.
bool writeText(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

// Two clips and a blank on V1 at 25 fps, in the form MLT writes it
// (clock times), with the background track the export leaves out.
const char* const kTwoClipsAndABlank = R"(<?xml version="1.0" encoding="utf-8"?>
<mlt LC_NUMERIC="C" version="7.12.0" root="">
  <profile description="HD 1080p 25 fps" width="1920" height="1080" progressive="1" sample_aspect_num="1" sample_aspect_den="1" display_aspect_num="16" display_aspect_den="9" frame_rate_num="25" frame_rate_den="1" colorspace="709"/>
  <producer id="black" in="00:00:00.000" out="00:00:05.960">
    <property name="length">150</property>
    <property name="eof">pause</property>
    <property name="resource">0</property>
    <property name="mlt_service">color</property>
  </producer>
  <playlist id="background">
    <entry producer="black" in="00:00:00.000" out="00:00:05.960"/>
  </playlist>
  <producer id="producer0" in="00:00:00.000" out="00:00:09.960">
    <property name="length">250</property>
    <property name="resource">/media/Beach Day.mp4</property>
    <property name="video_index">0</property>
    <property name="audio_index">1</property>
    <property name="mlt_service">avformat-novalidate</property>
  </producer>
  <producer id="producer1" in="00:00:00.000" out="00:00:09.960">
    <property name="length">250</property>
    <property name="resource">/media/interview-02.mov</property>
    <property name="mlt_service">avformat</property>
  </producer>
  <playlist id="playlist0">
    <property name="orvanta:video">1</property>
    <property name="orvanta:name">V1</property>
    <entry producer="producer0" in="00:00:00.400" out="00:00:02.360"/>
    <blank length="00:00:01.000"/>
    <entry producer="producer1" in="00:00:00.000" out="00:00:02.960"/>
  </playlist>
  <tractor id="tractor0" title="Anonymous Submission" in="00:00:00.000" out="00:00:05.960">
    <track producer="background"/>
    <track producer="playlist0"/>
  </tractor>
</mlt>
)";

// A transition of 20 frames between two clips and a colour clip on V1, a
// tone on A1, with frame numbers for times; comments and a text track the
// export passes over.
const char* const kTransitionAndAudio = R"(<?xml version="1.0"?>
<!-- written by hand: <entry producer="nothing"/> -->
<mlt>
  <profile frame_rate_num="25" frame_rate_den="1"/>
  <producer id="producer0" in="0" out="249">
    <property name="length">250</property>
    <property name="resource">/media/Beach Day.mp4</property>
    <property name="mlt_service">avformat</property>
  </producer>
  <producer id="producer1" in="0" out="249">
    <property name="length">250</property>
    <property name="resource">/media/interview-02.mov</property>
    <property name="mlt_service">avformat</property>
  </producer>
  <producer id="producer2" in="0" out="24">
    <property name="length">25</property>
    <property name="resource">#ff0000ff</property>
    <property name="mlt_service">color</property>
  </producer>
  <tractor id="tractor1" in="0" out="19">
    <property name="orvanta:transition">lumaMix</property>
    <track producer="producer0" in="30" out="49"/>
    <track producer="producer1" in="0" out="19"/>
    <transition id="transition0">
      <property name="a_track">0</property>
      <property name="b_track">1</property>
      <property name="mlt_service">luma</property>
    </transition>
  </tractor>
  <playlist id="playlist0">
    <property name="orvanta:video">1</property>
    <entry producer="producer0" in="0" out="29"/>
    <entry producer="tractor1" in="0" out="19"/>
    <entry producer="producer1" in="20" out="69"/>
    <entry producer="producer2" in="0" out="24"/>
  </playlist>
  <producer id="producer3" in="0" out="99">
    <property name="length">100</property>
    <property name="resource">/media/tone.wav</property>
    <property name="video_index">-1</property>
    <property name="mlt_service">avformat</property>
  </producer>
  <playlist id="playlist1">
    <property name="orvanta:audio">1</property>
    <blank length="10"/>
    <entry producer="producer3" in="0" out="49"/>
  </playlist>
  <producer id="producer4" in="0" out="49">
    <property name="resource">#00000000</property>
    <property name="mlt_service">color</property>
  </producer>
  <playlist id="playlist2">
    <property name="orvanta:textTrack">1</property>
    <entry producer="producer4" in="0" out="49"/>
  </playlist>
  <tractor id="tractor0" in="0" out="109">
    <multitrack>
      <track producer="playlist0"/>
      <track producer="playlist1" hide="video"/>
      <track producer="playlist2"/>
    </multitrack>
  </tractor>
</mlt>
)";

// The clip the player shows, at 29.97 fps, with a character reference in
// its name.
const char* const kSingleClip = R"(<?xml version="1.0" encoding="utf-8"?>
<mlt LC_NUMERIC="C" version="7.12.0" root="" title="Source">
  <profile frame_rate_num="30000" frame_rate_den="1001"/>
  <producer id="producer0" in="00:00:01.001" out="00:00:02.002">
    <property name="length">900</property>
    <property name="resource">/clips/Take 7 &amp; final.MXF</property>
    <property name="mlt_service">avformat</property>
  </producer>
</mlt>
)";

// The lines of a text; an empty last line ends the text with a newline.
QString lines(const QStringList& list)
{
    // The newline goes between the elements and not after the last one: {"a", "b"} ends in b,
    // {"a", "b", ""} ends in a newline. This is why the expected lists below close with an empty
    // string; one in the middle makes the blank line between events.
    return list.join(QLatin1Char('\n'));
}

} // namespace

// Tests the export from its small helpers up to whole lists. Qt Test runs each private slot, once
// per row where a slot of the same name with _data supplies rows. The contract tests feed short
// scripts from m_folder to loadScript() and convert(); the last two tests run the program's own
// script and compare the complete text, so even one changed space in its output fails them.
class TestEdlExport : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests and removed with its contents when this object is destroyed. The rows of
    // one test reuse one file name (contract.js, list.edl), so each row must write its file anew
    // before using it.
    QTemporaryDir m_folder;

    // Gives the path of the written script, or an empty string if it could not be written. Callers
    // check for that first, so a failure to write is not mistaken for a failure of loadScript().
    QString scriptFile(const QString& name, const QByteArray& text)
    {
        const QString path = QDir(m_folder.path()).filePath(name);
        return writeText(path, text) ? path : QString();
    }

    // The build has to define the macro; realScript() prints the resulting path when the script
    // cannot be loaded from it.
    static QString edlScript() { return OrvantaTest::inBuildTree(ORVANTA_EDL_SCRIPT); }

private slots:
    void initTestCase()
    {
        // Qt Test runs no test function when a check in here fails, so the tests can rely on the
        // folder and on MLT.
        QVERIFY(m_folder.isValid());
        // MLT needs its factory before realScriptOnMltDocument() can create a profile, producers
        // and the XML consumer, as the factory finds the modules that supply them.
        QVERIFY(Mlt::Factory::init());
    }

    void places_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("target");
        QTest::newRow("no suffix") << "a/b/list" << "a/b/list.edl";
        // A foreign suffix is kept and the new one appended. Replacing it would turn my.list and
        // my.txt into the same file.
        QTest::newRow("other suffix") << "a/b/my.list" << "a/b/my.list.edl";
        // The comparison of the suffix minds case: x.EDL does not count as having it and gets a
        // second one, while y.edl in the next row stays as it is.
        QTest::newRow("capitals") << "x.EDL" << "x.EDL.edl";
        QTest::newRow("edl") << "/tmp/y.edl" << "/tmp/y.edl";
    }

    // The file's name, and the script's place in the QML folder.
    void places()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, target);
        QCOMPARE(EdlExport::targetFileName(chosen), target);
        // The expected path follows from the folder's name alone; nothing has to exist at
        // /opt/qml.
        QCOMPARE(EdlExport::scriptPath(QDir(QStringLiteral("/opt/qml"))),
                 QStringLiteral("/opt/qml/export-edl/export-edl.js"));
        // The script is found as an absolute path even from a relative
        // folder.
        QVERIFY(QFileInfo(EdlExport::scriptPath(QDir(QStringLiteral("qml")))).isAbsolute());
    }

    void scriptContract_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("converted");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("logged");

        // The script hands back what it was given, joined by bars, which also pins the defaults of
        // Options: both flags true and the channels AA/V. The 3 at the end counts the keys of the
        // options object, so an option added to the export fails this row until the contract here
        // is extended.
        QTest::newRow("function of xml and options")
            << QByteArray("// a fixture\n"
                          "(function (xml, options) {\n"
                          "    return [xml, options.useBaseNameForReelName,\n"
                          "            options.useBaseNameForClipComment, options.channelsAV,\n"
                          "            Object.keys(options).length].join('|');\n"
                          "})\n")
            << true << "<mlt/>|true|true|AA/V|3" << QString();
        // The value of the script is that of its last expression, here the name f, so a function
        // may be declared first and named at the end. Its number 42 has to arrive as the text
        // "42".
        QTest::newRow("result made a string")
            << QByteArray("function f() { return 42; }\nf") << true << "42" << QString();
        // The throw stands on the third line of the script, and the logged line number counts from
        // 1 in the script file. Lines added above the function would show up as a wrong number.
        QTest::newRow("thrown error")
            << QByteArray("function convert(xml) {\n"
                          "    var reel = 1;\n"
                          "    throw new Error('no reel ' + reel);\n"
                          "}\n"
                          "convert\n")
            << false << QString() << "Uncaught exception at line 3 : Error: no reel 1";
        QTest::newRow("error at evaluation")
            << QByteArray("var a = 1;\n\nnull.x;\n(function () { return ''; })")
            << false << QString() << "Uncaught exception at line 3 :";
        QTest::newRow("syntax error")
            << QByteArray("(function () {\n  return 'x' +;\n})") << false << QString()
            << "Uncaught exception at line 2 :";
        QTest::newRow("thrown text") << QByteArray("(function () { throw 'plain'; })") << false
                                     << QString() << "Uncaught exception at line 0 : plain";
        // The script runs without an error, but its value is a string and cannot be called; this
        // has to be reported as a failure of its own kind.
        QTest::newRow("no function") << QByteArray("var edl = 'TITLE: x';\nedl") << false
                                     << QString() << "gives no function";
    }

    // The script is evaluated, its function called with the XML and the
    // three options, and what it returns or throws is what the export gets.
    void scriptContract()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, converted);
        QFETCH(QString, result);
        QFETCH(QString, logged);
        const QString path = scriptFile(QStringLiteral("contract.js"), script);
        QVERIFY(!path.isEmpty());
        EdlExport edl;
        // Loading succeeds for the broken scripts too, even the one with a syntax error: they are
        // evaluated only by convert(), which is where the failing rows expect their error.
        QVERIFY(edl.loadScript(path));
        // Cleared after loading, so that the messages checked below can only come from convert().
        LogCapture::instance()->clear();
        // A marker for the failing rows: convert() must leave the caller's text alone when it
        // answers false, and an empty string could not show that.
        QString text = QStringLiteral("untouched");
        QCOMPARE(edl.convert(QStringLiteral("<mlt/>"), EdlExport::Options(), &text), converted);
        QCOMPARE(text, converted ? result : QStringLiteral("untouched"));
        if (!logged.isEmpty())
            QVERIFY2(LogCapture::instance()->contains(Logger::Error, logged),
                     qPrintable(LogCapture::instance()->messages().join('\n')));
        else
            QVERIFY(LogCapture::instance()->records(Logger::Error).isEmpty());
    }

    // Each conversion has an engine of its own: nothing a run leaves in
    // the global object reaches the next.
    void freshEngineEachTime()
    {
        // The script counts its own evaluations in a global variable. In an engine kept between
        // runs the second evaluation would find runs at 1 and return "2"; in a new engine it is
        // undefined each time and the answer stays "1".
        const QString path = scriptFile(
            QStringLiteral("counter.js"),
            "var runs = (typeof runs === 'undefined') ? 1 : runs + 1;\n"
            "(function () { return String(runs); })\n");
        // One object, loaded once, does both conversions, so the second also shows that the loaded
        // script is not used up by the first.
        EdlExport edl;
        QVERIFY(edl.loadScript(path));
        QString first, second;
        QVERIFY(edl.convert(QString(), EdlExport::Options(), &first));
        QVERIFY(edl.convert(QString(), EdlExport::Options(), &second));
        QCOMPARE(first, QStringLiteral("1"));
        QCOMPARE(second, QStringLiteral("1"));
    }

    void missingScript()
    {
        EdlExport edl;
        QVERIFY(!edl.loadScript(QDir(m_folder.path()).filePath(QStringLiteral("none.js"))));
        // A folder exists but cannot be read as a file, so a mere test for existence in
        // loadScript() would let it through.
        QVERIFY(!edl.loadScript(m_folder.path()));
    }

    void latin1_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << "TITLE: a\n" << QByteArray("TITLE: a\n");
        // The character U+00FF is the last one Latin-1 has, so this row holds the upper end of the
        // range that must pass unchanged as a single byte.
        QTest::newRow("latin-1") << QString::fromUtf8("caf\u00e9 \u00ff") << QByteArray("caf\xe9 \xff");
        QTest::newRow("euro") << QString::fromUtf8("a\u20acb") << QByteArray("a?b");
        QTest::newRow("chinese") << QString::fromUtf8("\u4e2d\u6587.mp4") << QByteArray("??.mp4");
        QTest::newRow("beyond 16 bits") << QString::fromUtf8("x\U0001F600y") << QByteArray("x?y");
    }

    // The file holds the text in Latin-1, a question mark for each
    // character outside it, and replaces what was there.
    void latin1()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(EdlExport::latin1(text), bytes);
        const QString path = QDir(m_folder.path()).filePath(QStringLiteral("list.edl"));
        // The old content, 4096 bytes, is longer than each text written over it, so a write that
        // did not shorten the file would leave a tail of the letter o and fail the comparison.
        QVERIFY(writeText(path, QByteArray(4096, 'o')));
        QString error;
        QVERIFY(EdlExport::write(path, text, &error));
        QCOMPARE(readAll(path), bytes);
        QVERIFY(error.isEmpty());
    }

    // A list that cannot be written is reported and leaves what is at the
    // target as it was, with no scratch file beside it.
    void failedWrite()
    {
        // A folder of its own, since the listing at the end expects exactly one entry and m_folder
        // holds files of other tests.
        QTemporaryDir folder;
        const QString target = QDir(folder.path()).filePath(QStringLiteral("taken.edl"));
        // A folder with a file inside stands where the list should go. It can neither be opened
        // for writing nor be replaced by renaming a file over it, and this does not depend on the
        // permissions of the user running the test.
        QVERIFY(QDir().mkpath(target));
        QVERIFY(writeText(QDir(target).filePath(QStringLiteral("inside")), "kept"));
        QString error;
        QVERIFY(!EdlExport::write(target, QStringLiteral("TITLE: x\n"), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo(target).isDir());
        QCOMPARE(readAll(QDir(target).filePath(QStringLiteral("inside"))), QByteArray("kept"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{QStringLiteral("taken.edl")});
    }

    void realScript_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<bool>("reelFromFile");
        QTest::addColumn<bool>("commentFromFile");
        QTest::addColumn<QString>("channels");
        QTest::addColumn<QString>("edl");

        // At 25 fps the first entry runs from 0.400 s, frame 10, to 2.360 s, frame 59. MLT's out
        // point is the last frame shown while an EDL names the one after it, so the source ends at
        // frame 60, 00:00:02:10, after 50 frames. The blank of 25 frames moves the second clip to
        // 00:00:03:00. The reel is the base name in capitals, an underscore for the space, cut to
        // eight characters.
        QTest::newRow("two clips and a blank")
            << kTwoClipsAndABlank << true << true << "AA/V"
            << lines({"TITLE: Timeline", "FCM: NON-DROP FRAME", "",
                      "001  BEACH_DA AA/V  C        00:00:00:10 00:00:02:10 00:00:00:00 00:00:02:00",
                      "* FROM CLIP NAME: Beach Day.mp4", "",
                      "002  INTERVIE AA/V  C        00:00:00:00 00:00:03:00 00:00:03:00 00:00:06:00",
                      "* FROM CLIP NAME: interview-02.mov", ""});
        // The same document with the options turned round: the reel, the channels and the name in
        // the comment change, the time codes must not.
        QTest::newRow("reels AX, paths, picture only")
            << kTwoClipsAndABlank << false << false << "V"
            << lines({"TITLE: Timeline", "FCM: NON-DROP FRAME", "",
                      "001  AX       V     C        00:00:00:10 00:00:02:10 00:00:00:00 00:00:02:00",
                      "* FROM CLIP NAME: /media/Beach Day.mp4", "",
                      "002  AX       V     C        00:00:00:00 00:00:03:00 00:00:03:00 00:00:06:00",
                      "* FROM CLIP NAME: /media/interview-02.mov", ""});
        // The first clip plays 30 frames, up to 00:00:01:05. Event 002 opens with a cut of no
        // length there and then dissolves over 20 frames; its second line covers the dissolve and
        // the rest of that clip, 20 + 50 = 70 frames, and so ends at frame 100, 00:00:04:00. The
        // colour clip is reel BL with picture only. The tone starts after a blank of 10 frames,
        // has sound only, and comes after the picture events though its record time is earlier.
        QTest::newRow("transition, colour clip and sound")
            << kTransitionAndAudio << true << true << "AA/V"
            << lines({"TITLE: Timeline", "FCM: NON-DROP FRAME", "",
                      "001  BEACH_DA AA/V  C        00:00:00:00 00:00:01:05 00:00:00:00 00:00:01:05",
                      "* FROM CLIP NAME: Beach Day.mp4", "",
                      "002  BEACH_DA AA/V  C        00:00:01:05 00:00:01:05 00:00:01:05 00:00:01:05",
                      "002  INTERVIE AA/V  D    020 00:00:00:00 00:00:02:20 00:00:01:05 00:00:04:00",
                      "* FROM CLIP NAME: Beach Day.mp4", "* TO CLIP NAME: interview-02.mov", "",
                      "003  BL       V     C        00:00:00:00 00:00:01:00 00:00:04:00 00:00:05:00",
                      "* FROM CLIP NAME: #ff0000ff", "",
                      "004  TONE     AA    C        00:00:00:00 00:00:02:00 00:00:00:10 00:00:02:10",
                      "* FROM CLIP NAME: tone.wav", ""});
        // At 30000/1001 fps, 1.001 s is frame 30 and 2.002 s is frame 60. With the last frame
        // included the source ends at 61, written 00:00:02:01 by counting 30 frames to the second,
        // and the event is 31 frames long. The ampersand arrives decoded in the comment and
        // becomes an underscore in the reel.
        QTest::newRow("clip in the player at 29.97 fps")
            << kSingleClip << true << true << "AA/V"
            << lines({"TITLE: Source", "FCM: NON-DROP FRAME", "",
                      "001  TAKE_7__ AA/V  C        00:00:01:00 00:00:02:01 00:00:00:00 00:00:01:01",
                      "* FROM CLIP NAME: Take 7 & final.MXF", ""});
        // Empty XML is no error; the list is then the header alone.
        QTest::newRow("nothing shown") << QString() << true << true << "AA/V"
                                       << lines({"TITLE: Timeline", "FCM: NON-DROP FRAME", ""});
    }

    // The program's script on known documents: exact events and time codes.
    void realScript()
    {
        QFETCH(QString, xml);
        QFETCH(bool, reelFromFile);
        QFETCH(bool, commentFromFile);
        QFETCH(QString, channels);
        QFETCH(QString, edl);
        EdlExport exporter;
        QVERIFY2(exporter.loadScript(edlScript()), qPrintable(edlScript()));
        EdlExport::Options options;
        options.useBaseNameForReelName = reelFromFile;
        options.useBaseNameForClipComment = commentFromFile;
        options.channelsAV = channels;
        QString text;
        QVERIFY(exporter.convert(xml, options, &text));
        QCOMPARE(text, edl);
    }

    // The script reads what MLT's own serialiser writes: a timeline of a
    // clip with sound, a blank and a still picture.
    void realScriptOnMltDocument()
    {
        const QString folder = m_folder.path();
        const QString video = OrvantaTest::Media::colourBarsVideo(folder, "bars.avi", 4.0);
        const QString still = OrvantaTest::Media::solidPng(folder, "Still.png", 64, 36, "#808080");
        QVERIFY(!video.isEmpty() && !still.isEmpty());
        Mlt::Profile profile("atsc_1080p_25");
        Mlt::Producer clip(profile, video.toUtf8().constData());
        Mlt::Producer picture(profile, "qimage", still.toUtf8().constData());
        QVERIFY(clip.is_valid() && picture.is_valid());
        Mlt::Playlist track(profile);
        // The out point is included: frames 5 to 54 are 50 frames, so the expected source runs
        // from 00:00:00:05 to 00:00:02:05.
        track.append(clip, 5, 54);
        // blank() takes an out point as well, not a length: 24 makes a gap of 25 frames, and the
        // picture starts at frame 50 + 25 = 75, 00:00:03:00.
        track.blank(24);
        track.append(picture, 0, 49);
        Mlt::Tractor tractor(profile);
        tractor.set_track(track, 0);
        // With the target "string" the consumer writes no file but puts the document in its
        // property of that name, read below once start() has returned.
        Mlt::Consumer consumer(profile, "xml", "string");
        consumer.set("time_format", "clock");
        consumer.set("no_meta", 1);
        consumer.connect(tractor);
        consumer.start();
        // The text belongs to the consumer; fromUtf8() makes a copy that does not depend on it.
        const QString xml = QString::fromUtf8(consumer.get("string"));
        // Frame 54 at 25 fps is 2.160 s. Finding it proves that the document has clock times, so
        // the script is really tested on that form and not on frame numbers.
        QVERIFY(xml.contains("00:00:02.160"));

        EdlExport exporter;
        QVERIFY(exporter.loadScript(edlScript()));
        QString text;
        QVERIFY(exporter.convert(xml, EdlExport::Options(), &text));
        // The picture has no sound, so its event says V although the options ask for AA/V.
        QCOMPARE(text,
                 lines({"TITLE: Timeline", "FCM: NON-DROP FRAME", "",
                        "001  BARS     AA/V  C        00:00:00:05 00:00:02:05 00:00:00:00 00:00:02:00",
                        "* FROM CLIP NAME: bars.avi", "",
                        "002  STILL    V     C        00:00:00:00 00:00:02:00 00:00:03:00 00:00:05:00",
                        "* FROM CLIP NAME: Still.png", ""}));
    }
};

ORVANTA_TEST_GUI_MAIN(TestEdlExport)

#include "tst_edlexport.moc"
