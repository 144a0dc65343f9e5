/*
 * Checks a settings singleton against a table that gives each setting its storage key, default,
 * getter, setter, signal and a sample value. The table drives the default and write tests, which
 * go through the class and then look at the same store through a plain QSettings or through the
 * file's text. Every test begins by emptying that store, because the singleton and its cached
 * values outlive the single test. Other tests rewrite the backing file by hand, bind the
 * properties from QML, or start child processes where the moment of the singleton's creation
 * matters.
 */
#include "tamselsettings.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMetaMethod>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QScopedPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest/QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

TamselSettings& settings()
{
    // Looked up on each use and not kept in a global, so loading the test binary does not create
    // the singleton. The children depend on this: one of them changes the organisation name before
    // its first access.
    return TamselSettings::singleton();
}

// One setting: where it is stored, what an empty store gives, how to read
// and write it through the class, which signal a write emits, and a value
// other than the default.
struct KeyCase
{
    // Row label for the test output. It differs from the key where one row stands for a family, as
    // "filter/favorite/<id>" does for "filter/favorite/brightness".
    const char* name;
    // Full key with its group, as allKeys() returns it; the tests compare it literally.
    QString key;
    // Kept in the getter's own type, such as 0.0f for the zoom, because it is compared with the
    // getter's result as a QVariant.
    QVariant defaultValue;
    std::function<QVariant()> get;
    std::function<void(const QVariant&)> set;
    // Null if a write must emit nothing; the setter test then fails on any signal of the class.
    const char* signal;
    // Must differ from the default, or reading it back would not show that anything was written.
    QVariant sample;
};

// Gives a directory only if the platform reports exactly one for the location; with none or
// several the expected default is an empty string.
QString locationText(QStandardPaths::StandardLocation location)
{
    const QStringList list = QStandardPaths::standardLocations(location);
    return list.size() == 1 ? list.first() : QString();
}

// The lambda captures nothing and reaches the singleton when it is called, so building the table
// reads no setting. fromValue keeps the getter's return type inside the variant.
#define GETTER(call) [] { return QVariant::fromValue(settings().call); }
// Unpacks the variant to the type named in the table row before calling the setter, so one
// function signature serves bools, numbers, strings, lists and byte arrays.
#define SETTER(call, type) [](const QVariant& v) { settings().call(v.value<type>()); }

// A function and not a global, so the locale and the standard directories are queried at the first
// call, after static initialisation. The tests refer to rows by their index in this vector.
const std::vector<KeyCase>& keyCases()
{
    // Some samples are chosen to strain the file format: a path containing a comma and a space
    // inside a list, and byte arrays containing zero bytes. Those arrays need their explicit
    // length: without the 3, "\x00\x00\xff" would end at its first byte and equal the empty
    // default.
    static const std::vector<KeyCase> cases = {
        {"language", "language", QLocale::system().name(), GETTER(language()),
         SETTER(setLanguage, QString), nullptr, QString("de_AT")},
        {"imageDuration", "imageDuration", 4.0, GETTER(imageDuration()),
         SETTER(setImageDuration, double), nullptr, 2.5},
        {"openPath", "openPath", locationText(QStandardPaths::MoviesLocation), GETTER(openPath()),
         SETTER(setOpenPath, QString), "openPathChanged", QString("/media/clips")},
        {"savePath", "savePath", locationText(QStandardPaths::DocumentsLocation),
         GETTER(savePath()), SETTER(setSavePath, QString), "savePathChanged",
         QString("/media/projects")},
        {"recent", "recent", QStringList(), GETTER(recent()), SETTER(setRecent, QStringList),
         nullptr, QStringList{"/a/one.mp4", "/b/two, three.mov"}},
        {"theme", "theme", QString("light"), GETTER(theme()), SETTER(setTheme, QString), nullptr,
         QString("dark")},
        {"titleBars", "titleBars", true, GETTER(showTitleBars()), SETTER(setShowTitleBars, bool),
         nullptr, false},
        {"toolBar", "toolBar", true, GETTER(showToolBar()), SETTER(setShowToolBar, bool), nullptr,
         false},
        {"geometry", "geometry", QByteArray(), GETTER(windowGeometry()),
         SETTER(setWindowGeometry, QByteArray), nullptr, QByteArray("\x01\xd9\xd0\xcb\x00", 5)},
        {"geometryDefault", "geometryDefault", QByteArray(), GETTER(windowGeometryDefault()),
         SETTER(setWindowGeometryDefault, QByteArray), nullptr, QByteArray("geo")},
        {"windowState", "windowState", QByteArray(), GETTER(windowState()),
         SETTER(setWindowState, QByteArray), nullptr, QByteArray("\x00\x00\xff", 3)},
        {"windowStateDefault", "windowStateDefault", QByteArray(), GETTER(windowStateDefault()),
         SETTER(setWindowStateDefault, QByteArray), nullptr, QByteArray("state")},
        {"encode/path", "encode/path", locationText(QStandardPaths::MoviesLocation),
         GETTER(encodePath()), SETTER(setEncodePath, QString), nullptr, QString("/media/out")},
        {"melted/enabled", "melted/enabled", false, GETTER(meltedEnabled()),
         SETTER(setMeltedEnabled, bool), nullptr, true},
        {"melted/servers", "melted/servers", QStringList(), GETTER(meltedServers()),
         SETTER(setMeltedServers, QStringList), nullptr, QStringList{"host:5250"}},
        {"player/deinterlacer", "player/deinterlacer", QString("onefield"),
         GETTER(playerDeinterlacer()), SETTER(setPlayerDeinterlacer, QString), nullptr,
         QString("yadif")},
        {"player/external", "player/external", QString(), GETTER(playerExternal()),
         SETTER(setPlayerExternal, QString), nullptr, QString("decklink:0")},
        {"player/gamma", "player/gamma", QString("iec61966_2_1"), GETTER(playerGamma()),
         SETTER(setPlayerGamma, QString), nullptr, QString("bt709")},
        {"player/gpu", "player/gpu", false, GETTER(playerGPU()), SETTER(setPlayerGPU, bool),
         "playerGpuChanged", true},
        {"player/jack", "player/jack", false, GETTER(playerJACK()), SETTER(setPlayerJACK, bool),
         nullptr, true},
        {"player/interpolation", "player/interpolation", QString("bilinear"),
         GETTER(playerInterpolation()), SETTER(setPlayerInterpolation, QString), nullptr,
         QString("bicubic")},
        {"player/keyer", "player/keyer", 0, GETTER(playerKeyerMode()),
         SETTER(setPlayerKeyerMode, int), nullptr, 2},
        {"player/muted", "player/muted", false, GETTER(playerMuted()),
         SETTER(setPlayerMuted, bool), nullptr, true},
        {"player/profile", "player/profile", QString(), GETTER(playerProfile()),
         SETTER(setPlayerProfile, QString), nullptr, QString("atsc_1080p_25")},
        {"player/progressive", "player/progressive", true, GETTER(playerProgressive()),
         SETTER(setPlayerProgressive, bool), nullptr, false},
        {"player/realtime", "player/realtime", true, GETTER(playerRealtime()),
         SETTER(setPlayerRealtime, bool), nullptr, false},
        {"player/scrubAudio", "player/scrubAudio", true, GETTER(playerScrubAudio()),
         SETTER(setPlayerScrubAudio, bool), nullptr, false},
        {"player/volume", "player/volume", 35, GETTER(playerVolume()),
         SETTER(setPlayerVolume, int), nullptr, 80},
        {"player/zoom", "player/zoom", 0.0f, GETTER(playerZoom()), SETTER(setPlayerZoom, float),
         nullptr, 2.0f},
        {"playlist/thumbnails", "playlist/thumbnails", QString("small"),
         GETTER(playlistThumbnails()), SETTER(setPlaylistThumbnails, QString),
         "playlistThumbnailsChanged", QString("large")},
        {"timeline/waveforms", "timeline/waveforms", true, GETTER(timelineShowWaveforms()),
         SETTER(setTimelineShowWaveforms, bool), "timelineShowWaveformsChanged", false},
        {"timeline/thumbnails", "timeline/thumbnails", true, GETTER(timelineShowThumbnails()),
         SETTER(setTimelineShowThumbnails, bool), "timelineShowThumbnailsChanged", false},
        {"timeline/rippleAllTracks", "timeline/rippleAllTracks", false,
         GETTER(timelineRippleAllTracks()), SETTER(setTimelineRippleAllTracks, bool),
         "timelineRippleAllTracksChanged", true},
        // The filter id follows the prefix with no separator of its own.
        {"filter/favorite/<id>", "filter/favorite/brightness", QString(),
         GETTER(filterFavorite("brightness")),
         [](const QVariant& v) { settings().setFilterFavorite("brightness", v.toString()); },
         nullptr, QString("yes")},
        {"filter/favorite/<id with dots>", "filter/favorite/frei0r.glow", QString(),
         GETTER(filterFavorite("frei0r.glow")),
         [](const QVariant& v) { settings().setFilterFavorite("frei0r.glow", v.toString()); },
         nullptr, QString("no")},
        {"filter/audioInDuration", "filter/audioInDuration", 1.0, GETTER(audioInDuration()),
         SETTER(setAudioInDuration, double), "audioInDurationChanged", 0.25},
        {"filter/audioOutDuration", "filter/audioOutDuration", 1.0, GETTER(audioOutDuration()),
         SETTER(setAudioOutDuration, double), "audioOutDurationChanged", 3.0},
        {"filter/videoInDuration", "filter/videoInDuration", 1.0, GETTER(videoInDuration()),
         SETTER(setVideoInDuration, double), "videoInDurationChanged", 0.5},
        {"filter/videoOutDuration", "filter/videoOutDuration", 1.0, GETTER(videoOutDuration()),
         SETTER(setVideoOutDuration, double), "videoOutDurationChanged", 1.5},
        {"scope/loudness/<name>", "scope/loudness/momentary", true,
         GETTER(loudnessScopeShowMeter("momentary")),
         [](const QVariant& v) { settings().setLoudnessScopeShowMeter("momentary", v.toBool()); },
         nullptr, false},
        {"opengl", "opengl", 16, GETTER(drawMethod()), SETTER(setDrawMethod, int), nullptr, 0},
        // Misspelt, but that is where existing users' choice is stored.
        {"stickerDcokPrompt", "stickerDcokPrompt", true, GETTER(stickerDockShowPrompt()),
         SETTER(setStickerDockShowPrompt, bool), nullptr, false},
    };
    return cases;
}

#undef GETTER
#undef SETTER

// Replaces the backing file as another process (or a hand edit) would, and
// lets the store pick it up.
void replaceStoreFile(const QByteArray& text)
{
    // A default-constructed QSettings derives its file from the application's organisation and
    // name, so the path is asked for and not spelt out here.
    const QString path = QSettings().fileName();
    // The directory may not exist yet if nothing has been written so far.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(text), qint64(text.size()));
    // Closing flushes the bytes to disk. It has to come before the sync, which would otherwise
    // read a file that is still incomplete.
    file.close();
    settings().sync();
}

// The order matters: the list is compared as a whole with the signals in meta-object order, which
// is the order of their declaration.
const QStringList kSignals = {
    "openPathChanged",        "savePathChanged",         "timelineShowWaveformsChanged",
    "timelineShowThumbnailsChanged", "timelineRippleAllTracksChanged", "playerGpuChanged",
    "audioInDurationChanged", "audioOutDurationChanged", "videoInDurationChanged",
    "videoOutDurationChanged", "playlistThumbnailsChanged"};

// Spies on every signal the class declares, so a test sees stray emissions.
class AllSignalsSpy
{
public:
    // The object has to be a TamselSettings, since the methods are taken from that class's
    // meta-object and not from the object passed in.
    explicit AllSignalsSpy(QObject* object)
    {
        const QMetaObject& meta = TamselSettings::staticMetaObject;
        // Starting at methodOffset() leaves out what QObject itself declares, such as destroyed.
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            const QMetaMethod method = meta.method(i);
            // The meta-object lists slots and invokable methods among the signals.
            if (method.methodType() != QMetaMethod::Signal)
                continue;
            // Name and spy are appended together, so one index serves both lists; counts() relies
            // on that.
            m_names << QString::fromLatin1(method.name());
            m_spies.push_back(std::make_unique<QSignalSpy>(object, method));
        }
    }
    QStringList names() const { return m_names; }
    // Emission counts of every signal that fired.
    QMap<QString, int> counts() const
    {
        // Silent signals get no entry, so an empty map means that nothing was emitted and one
        // comparison covers all the signals.
        QMap<QString, int> result;
        for (size_t i = 0; i < m_spies.size(); ++i) {
            if (m_spies[i]->count() > 0)
                result.insert(m_names.at(int(i)), m_spies[i]->count());
        }
        return result;
    }

private:
    QStringList m_names;
    // Held by pointer because a QSignalSpy is a QObject and can be neither copied nor moved when
    // the vector grows.
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};

// Runs in a process of its own and reports through its exit code, 0 if the value came back. The
// volume 12 differs from the default of 35, so a write that got lost would give 1.
int childWithoutOrganisation(int, char**)
{
    // Has to precede the first singleton() call; once the object exists, clearing the name no
    // longer tests an early creation.
    QCoreApplication::setOrganizationName(QString());
    TamselSettings& s = TamselSettings::singleton();
    // Made too early, but still a working store.
    s.setPlayerVolume(12);
    return s.playerVolume() == 12 ? 0 : 1;
}

// The counterpart with the names left in place: same write, same exit code, but its error output
// must not contain the warning.
int childWithNames(int, char**)
{
    TamselSettings::singleton().setPlayerVolume(12);
    return TamselSettings::singleton().playerVolume() == 12 ? 0 : 1;
}

// Runs during static initialisation, so both names are known before main starts. They must match
// the strings given to runChild. If the first registration fails, the second is skipped and the
// constant is false.
const bool childrenRegistered =
    OrvantaTest::registerChild("settings-without-organisation", childWithoutOrganisation)
    && OrvantaTest::registerChild("settings-with-names", childWithNames);

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, and again before each row of those driven by
    // data.
    void init();

    void defaults_data();
    void defaults();
    void setterWritesItsKeyAndSignal_data();
    void setterWritesItsKeyAndSignal();
    void declaredSignals();

    void realtimeReadsStoredChoice();
    void unconvertibleValueGivesZero_data();
    void unconvertibleValueGivesZero();
    void syncWritesToTheUserFile();
    void removeRestoresDefault();

    void qmlBindingsFollowNotifyingProperties();
    void qmlCannotWriteReadOnlyProperties();

    void warnsWhenMadeBeforeApplicationNames();
};

void TestSettings::init()
{
    // Every test starts from an empty store: the test's own QSettings shares
    // the singleton's backing file and its in-process cache.
    QSettings store;
    // Clearing changes the shared cache, and the sync carries the empty state to the file, so
    // values left by the previous test are gone from both.
    store.clear();
    store.sync();
    QVERIFY(store.allKeys().isEmpty());
}

void TestSettings::defaults_data()
{
    // Only the index travels through the data table; a KeyCase holds std::function members and is
    // not a type known to the meta-object system.
    QTest::addColumn<int>("row");
    for (size_t i = 0; i < keyCases().size(); ++i)
        QTest::newRow(keyCases()[i].name) << int(i);
}

void TestSettings::defaults()
{
    QFETCH(int, row);
    // The reference stays valid because the table is a static vector that is not changed after it
    // is built.
    const KeyCase& c = keyCases()[size_t(row)];
    QCOMPARE(c.get(), c.defaultValue);
    // Reading a default stores nothing.
    QCOMPARE(QSettings().allKeys(), QStringList());
}

void TestSettings::setterWritesItsKeyAndSignal_data()
{
    // Same rows in the same order, so an index means the same case in both tests.
    defaults_data();
}

void TestSettings::setterWritesItsKeyAndSignal()
{
    QFETCH(int, row);
    const KeyCase& c = keyCases()[size_t(row)];
    QVERIFY(c.sample != c.defaultValue);

    // Made before the first write, so that it counts both writes below.
    AllSignalsSpy spy(&settings());
    c.set(c.sample);

    // Exactly this key, spelt as existing settings files have it.
    QSettings store;
    QCOMPARE(store.allKeys(), QStringList{c.key});
    QVariant stored = store.value(c.key);
    // Brings the stored value to the sample's type first, so the comparison concerns the content
    // and not the type the store happens to hold.
    QVERIFY(stored.convert(c.sample.userType()));
    QCOMPARE(stored, c.sample);
    QCOMPARE(c.get(), c.sample);

    // The same value again still notifies: bindings may have been broken
    // in between and must be refreshed.
    c.set(c.sample);
    QMap<QString, int> expected;
    // Two writes, two emissions: the "player/gpu" row expects {playerGpuChanged: 2}. A row without
    // a signal leaves the map empty.
    if (c.signal)
        expected.insert(c.signal, 2);
    QCOMPARE(spy.counts(), expected);

    // What is written survives the trip through the file, as for the next
    // run of the program.
    settings().sync();
    // The text is saved before the store is cleared. Once the getter has fallen back to the
    // default, the sample can come back only from these bytes, not from a value still in the
    // cache.
    QFile file(store.fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    file.close();
    store.clear();
    store.sync();
    QCOMPARE(c.get(), c.defaultValue);
    replaceStoreFile(text);
    QCOMPARE(c.get(), c.sample);
}

void TestSettings::declaredSignals()
{
    AllSignalsSpy spy(&settings());
    // An added, removed, renamed or reordered signal makes the lists differ, so a change to the
    // class has to be repeated in kSignals.
    QCOMPARE(spy.names(), kSignals);
}

void TestSettings::realtimeReadsStoredChoice()
{
    // The default is true, so the false values below can come only from a stored choice.
    QCOMPARE(settings().playerRealtime(), true);
    settings().setPlayerRealtime(false);
    QCOMPARE(settings().playerRealtime(), false);
    QCOMPARE(QSettings().value("player/realtime").toBool(), false);

    // A choice saved by an earlier run takes effect too.
    replaceStoreFile("[player]\nrealtime=false\n");
    // From the file the value arrives as the text "false" and not as a bool, unlike after the
    // setter call above.
    QCOMPARE(settings().playerRealtime(), false);
    replaceStoreFile("[player]\nrealtime=true\n");
    QCOMPARE(settings().playerRealtime(), true);
}

void TestSettings::unconvertibleValueGivesZero_data()
{
    QTest::addColumn<QByteArray>("fileText");
    QTest::addColumn<QString>("key");
    // The zero of the getter's type, which is not the setting's default: "volume=loud" must give
    // 0, although a missing volume gives 35. The default stands in for an absent key only.
    QTest::addColumn<QVariant>("zero");

    // A hand-edited file: each value is of a kind its getter cannot convert.
    QTest::newRow("int from text") << QByteArray("[player]\nvolume=loud\n")
                                   << "player/volume" << QVariant(0);
    // An unquoted comma makes QSettings read a string list. Keys under [General] have no group
    // prefix, so this one is plain "opengl".
    QTest::newRow("int from list") << QByteArray("[General]\nopengl=1, 2\n") << "opengl"
                                   << QVariant(0);
    QTest::newRow("double from text") << QByteArray("[General]\nimageDuration=long\n")
                                      << "imageDuration" << QVariant(0.0);
    QTest::newRow("float from text") << QByteArray("[player]\nzoom=wide\n") << "player/zoom"
                                     << QVariant(0.0f);
    // Two entries are needed here: a list with a single entry would still convert to a string.
    QTest::newRow("string from list") << QByteArray("[General]\ntheme=dark, light\n") << "theme"
                                      << QVariant(QString());
    QTest::newRow("bool from list") << QByteArray("[player]\ngpu=yes, no\n") << "player/gpu"
                                    << QVariant(false);
    QTest::newRow("bytes from list") << QByteArray("[General]\ngeometry=a, b\n") << "geometry"
                                     << QVariant(QByteArray());
}

void TestSettings::unconvertibleValueGivesZero()
{
    QFETCH(QByteArray, fileText);
    QFETCH(QString, key);
    QFETCH(QVariant, zero);
    replaceStoreFile(fileText);
    // Shows that the text was parsed into the intended key. Otherwise a mistake in the row could
    // pass as a missing setting.
    QCOMPARE(QSettings().allKeys(), QStringList{key});

    // Borrows the getter from the main table by key, so the rows need no accessor of their own. A
    // key that is not in the table fails at the next check.
    const auto found = std::find_if(keyCases().begin(), keyCases().end(),
                                    [&](const KeyCase& c) { return c.key == key; });
    QVERIFY(found != keyCases().end());
    QCOMPARE(found->get(), zero);
}

void TestSettings::syncWritesToTheUserFile()
{
    settings().setPlayerVolume(77);
    settings().setStickerDockShowPrompt(false);
    // QSettings writes changes back with a delay, so without this the file read below might not
    // hold them yet.
    settings().sync();

    // Native format, user scope, placed by the organisation and application.
    const QString path = OrvantaTest::homePath() + "/.config/quorlane/Orvanta Pro.conf";
    // The organisation names the directory and the application names the file, below the home
    // directory that the test support supplies.
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray text = file.readAll();
    // One value from a group and one top-level value are checked, so both ways of writing a key
    // are covered.
    QVERIFY2(text.contains("[player]") && text.contains("volume=77"), text.constData());
    QVERIFY2(text.contains("stickerDcokPrompt=false"), text.constData());
}

void TestSettings::removeRestoresDefault()
{
    settings().setTheme("dark");
    settings().setPlayerVolume(3);
    settings().remove("theme");
    QCOMPARE(settings().theme(), QString("light"));
    QCOMPARE(settings().playerVolume(), 3);
    // The removed key is really gone; writing "light" in its place would satisfy the getter too,
    // but would show up here.
    QCOMPARE(QSettings().allKeys(), QStringList{"player/volume"});
}

void TestSettings::qmlBindingsFollowNotifyingProperties()
{
    // Declared first and so destroyed last, after the component and the object that were created
    // with it.
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("settings", &settings());
    QQmlComponent component(&engine);
    component.setData("import QtQml 2.15\n"
                      "QtObject {\n"
                      "  property bool gpu: settings.playerGPU\n"
                      "  property bool waveforms: settings.timelineShowWaveforms\n"
                      "  property real audioIn: settings.audioInDuration\n"
                      "  property string language: settings.language\n"
                      "}\n",
                      QUrl());
    // create() returns null if the QML does not compile, and the check then prints the component's
    // error text.
    QScopedPointer<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(object->property("gpu").toBool(), false);
    // Remembered so that the value can be compared after the setter has changed the stored
    // language.
    const QString language = object->property("language").toString();
    QCOMPARE(language, QLocale::system().name());

    settings().setPlayerGPU(true);
    settings().setTimelineShowWaveforms(false);
    settings().setAudioInDuration(2.5);
    // The bindings are re-evaluated while the setters emit, so no event loop has to run before
    // these checks.
    QCOMPARE(object->property("gpu").toBool(), true);
    QCOMPARE(object->property("waveforms").toBool(), false);
    QCOMPARE(object->property("audioIn").toDouble(), 2.5);

    // The language only changes after a restart: the property is constant,
    // so existing bindings keep the value they read.
    settings().setLanguage("xx_YY");
    QCOMPARE(object->property("language").toString(), language);
    // The getter returns the new value at once; it is only the QML binding that stays on the old
    // one.
    QCOMPARE(settings().language(), QString("xx_YY"));
}

void TestSettings::qmlCannotWriteReadOnlyProperties()
{
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("settings", &settings());
    // Spans all three expressions, so the last count also proves that the two rejected writes
    // emitted nothing.
    AllSignalsSpy spy(&settings());

    QQmlExpression writeGpu(engine.rootContext(), nullptr, "settings.playerGPU = true");
    writeGpu.evaluate();
    // The failed assignment is reported through the expression and not as a C++ exception, so it
    // has to be asked for.
    QVERIFY(writeGpu.hasError());
    QCOMPARE(settings().playerGPU(), false);

    QQmlExpression writeLanguage(engine.rootContext(), nullptr, "settings.language = 'xx'");
    writeLanguage.evaluate();
    QVERIFY(writeLanguage.hasError());
    QCOMPARE(settings().language(), QLocale::system().name());
    // The extra parentheses keep the comma in the template arguments from splitting the macro's
    // arguments.
    QCOMPARE(spy.counts(), (QMap<QString, int>()));

    // A writable property goes through its setter, signal included.
    QQmlExpression writeRipple(engine.rootContext(), nullptr,
                               "settings.timelineRippleAllTracks = true");
    writeRipple.evaluate();
    QVERIFY2(!writeRipple.hasError(), qPrintable(writeRipple.error().toString()));
    QCOMPARE(settings().timelineRippleAllTracks(), true);
    QCOMPARE(spy.counts(), (QMap<QString, int>{{"timelineRippleAllTracksChanged", 1}}));
}

void TestSettings::warnsWhenMadeBeforeApplicationNames()
{
    // Child processes are needed because a singleton is created once per process, and in this one
    // the earlier tests have already used it.
    QVERIFY(childrenRegistered);
    const OrvantaTest::ChildResult early = OrvantaTest::runChild("settings-without-organisation");
    QVERIFY(early.finished);
    // Exit code 0 here means that the store kept the value although it was made too early; the
    // warning is checked separately.
    QCOMPARE(early.exitCode, 0);
    QVERIFY2(early.standardError.contains("Warning")
                 && early.standardError.contains("before the organisation and application names"),
             early.standardError.constData());

    const OrvantaTest::ChildResult inOrder = OrvantaTest::runChild("settings-with-names");
    QVERIFY(inOrder.finished);
    QCOMPARE(inOrder.exitCode, 0);
    // Looks for a shorter piece of the same message, so any output that would satisfy the check
    // above fails this one.
    QVERIFY2(!inOrder.standardError.contains("before the organisation"),
             inOrder.standardError.constData());
}

// The test class is declared in this source file and not in a header, so its moc output has to be
// included below.
ORVANTA_TEST_CORE_MAIN(TestSettings)
#include "tst_settings.moc"
