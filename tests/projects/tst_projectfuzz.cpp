/*
 * Builds a small project as a tree of nodes, damages it at random, writes it to disk and passes it
 * through MltXmlChecker. One Mutator per test row picks and applies the changes, then serialise
 * turns the tree into bytes, which may also be cut short. A refused file must leave an error and
 * no copy. For an accepted one, the copy must hold as many elements as the input before play
 * renders frames from it. HangWatch runs beside the loop on its own thread and shares only the
 * case name and a counter with it, under a mutex. initTestCase has to come first, because it
 * starts the MLT factory and shows that the undamaged project passes.
 */
#include "mltxmlchecker.h"
#include "testsupport.h"

#include <Mlt.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

// Projects mutated at random, checked and, when the checker lets them
// through, loaded and played a little by MLT: the checker is the engine's
// gate, so nothing it lets through may crash or hang the engine, and
// nothing it refuses may leave a copy behind.
//
// Each row runs its cases from a fixed seed, so a failure comes back on
// every run. ORVANTA_FUZZ_SEED and ORVANTA_FUZZ_CASES give other seeds and
// more cases, for a longer search by hand.
namespace {

// A project as a tree of elements, easy to mutate and to write out.
struct Node
{
    QString name;
    QVector<QPair<QString, QString>> attributes;
    // The text of a property.
    QString text;
    // Children are held by value, so a copied node is an independent subtree. A reference to a
    // child lasts only until its parent's vector is changed.
    QVector<Node> children;
};

Node element(const QString& name, const QVector<QPair<QString, QString>>& attributes = {},
             const QVector<Node>& children = {})
{
    return Node{name, attributes, QString(), children};
}

Node property(const QString& name, const QString& value)
{
    return Node{QStringLiteral("property"), {{QStringLiteral("name"), name}}, value, {}};
}

// Frame positions are inclusive, so a length of 50 gives in 0 and out 49. Filters go after the
// properties, inside the producer.
Node colour(const QString& id, const QString& colour, int length,
            const QVector<Node>& filters = {})
{
    Node producer = element(QStringLiteral("producer"),
                            {{"id", id}, {"in", "0"}, {"out", QString::number(length - 1)}},
                            {property("length", QString::number(length)),
                             property("eof", "pause"), property("resource", colour),
                             property("mlt_service", "color")});
    producer.children += filters;
    return producer;
}

// The project every case starts from: a tractor of a background and two
// tracks of colour clips with blanks, a transition between the tracks and
// a filter on a clip, in a small video mode.
Node baseProject()
{
    Node filter = element("filter", {{"id", "brightness0"}},
                          {property("mlt_service", "brightness"), property("level", "0.5")});
    // One entry of frames 0 to 49 fills the whole 50 frames of the tractor.
    Node background = element("playlist", {{"id", "background"}},
                              {element("entry", {{"producer", "black"}, {"in", "0"}, {"out", "49"}})});
    // 10 frames of red, 5 blank and 15 of blue make 30 frames.
    Node v1 = element("playlist", {{"id", "playlist0"}},
                      {property("orvanta:video", "1"),
                       element("entry", {{"producer", "red"}, {"in", "0"}, {"out", "9"}}),
                       element("blank", {{"length", "5"}}),
                       element("entry", {{"producer", "blue"}, {"in", "0"}, {"out", "14"}})});
    // After 3 blank frames the clip covers frames 3 to 12, so it overlaps both red and the blank
    // of playlist0.
    Node v2 = element("playlist", {{"id", "playlist1"}},
                      {property("orvanta:video", "1"), element("blank", {{"length", "3"}}),
                       element("entry", {{"producer", "blue"}, {"in", "2"}, {"out", "11"}})});
    // Track numbers follow the order of the track elements in the tractor, from 0: background,
    // playlist0, playlist1. This transition therefore joins the two clip tracks, and the next one
    // joins the background and playlist0.
    Node transition = element("transition", {{"id", "transition0"}},
                              {property("a_track", "1"), property("b_track", "2"),
                               property("mlt_service", "luma"), property("softness", "0.1")});
    Node mix = element("transition", {{"id", "transition1"}},
                       {property("a_track", "0"), property("b_track", "1"),
                        property("mlt_service", "mix"), property("always_active", "1")});
    Node tractor = element("tractor", {{"id", "tractor0"}, {"in", "0"}, {"out", "49"}},
                           {property("orvanta", "1"), element("track", {{"producer", "background"}}),
                            element("track", {{"producer", "playlist0"}}),
                            element("track", {{"producer", "playlist1"}, {"hide", "audio"}}),
                            transition, mix});
    Node profile = element("profile", {{"description", "fuzz"},
                                       {"width", "64"},
                                       {"height", "36"},
                                       {"progressive", "1"},
                                       {"sample_aspect_num", "1"},
                                       {"sample_aspect_den", "1"},
                                       {"display_aspect_num", "16"},
                                       {"display_aspect_den", "9"},
                                       {"frame_rate_num", "25"},
                                       {"frame_rate_den", "1"},
                                       {"colorspace", "709"}});
    // The profile stays first because ExtremeProfile looks for it there. Producers come before the
    // playlists that name them, and playlists before the tractor, since MLT resolves references
    // while it reads.
    return element("mlt", {{"LC_NUMERIC", "C"}, {"version", "7.12.0"}, {"root", ""}},
                   {profile, colour("black", "black", 50), colour("red", "#ffff0000", 25, {filter}),
                    colour("blue", "#ff0000ff", 25), background, v1, v2, tractor});
}

// Recurses once per level of the tree. Attributes must follow the start tag directly, because
// QXmlStreamWriter accepts them only until text or a child is written.
void write(QXmlStreamWriter& writer, const Node& node)
{
    writer.writeStartElement(node.name);
    for (const auto& attribute : node.attributes)
        writer.writeAttribute(attribute.first, attribute.second);
    if (!node.text.isEmpty())
        writer.writeCharacters(node.text);
    for (const Node& child : node.children)
        write(writer, child);
    writer.writeEndElement();
}

QByteArray serialise(const Node& root)
{
    QByteArray data;
    QXmlStreamWriter writer(&data);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    write(writer, root);
    writer.writeEndDocument();
    return data;
}

// Every element of the tree, as a path of child indexes from the root.
void collect(const Node& node, QVector<int>& path, QVector<QVector<int>>& paths)
{
    // Parents come before their children, so the root's empty path is at index 0. Mutator::mutate
    // relies on that to leave the root out of its targets.
    paths.append(path);
    for (int i = 0; i < node.children.size(); ++i) {
        // One path vector serves the whole walk: the index is added for the child and taken off
        // again afterwards, and the append above stores a copy.
        path.append(i);
        collect(node.children.at(i), path, paths);
        path.removeLast();
    }
}

// Follows the indexes down from the root: in the base project {5, 2} is the blank in playlist0,
// and an empty path is the root itself. Indexes aren't checked, so a path must come from collect
// on the tree as it stands now.
Node& at(Node& root, const QVector<int>& path)
{
    Node* node = &root;
    for (int i : path)
        node = &node->children[i];
    return *node;
}

// Gathers ids parent first and keeps duplicates, so an id that a mutation doubled is listed twice.
QStringList ids(const Node& node)
{
    QStringList list;
    for (const auto& attribute : node.attributes) {
        if (attribute.first == QLatin1String("id"))
            list.append(attribute.second);
    }
    for (const Node& child : node.children)
        list += ids(child);
    return list;
}

// Replaces a value in place and appends only when the name is absent. A second attribute of the
// same name would make the XML ill-formed, and the case would test nothing but the parser.
void setAttribute(Node& node, const QString& name, const QString& value)
{
    for (auto& attribute : node.attributes) {
        if (attribute.first == name) {
            attribute.second = value;
            return;
        }
    }
    node.attributes.append({name, value});
}

enum Mutation {
    Truncate,
    Duplicate,
    Drop,
    SwapIds,
    ExtremeNumber,
    ExtremeProfile,
    DeepNesting,
    SelfReference,
    Move,
    MutationCount
};

// All random choices of a row, the truncation length included, come from this one generator in
// sequence. A case therefore depends on every draw before it: it can't be replayed alone, and
// adding or reordering a draw changes all later cases.
class Mutator
{
public:
    explicit Mutator(quint32 seed) : m_random(seed) {}

    // Gives 0 to n - 1, or 0 without using up a draw when n is not positive, so callers may pass
    // the size of an empty list.
    int bounded(int n) { return n > 0 ? int(m_random.bounded(quint32(n))) : 0; }

    QString extremeNumber()
    {
        // Kept as text, since several of these fit no integer type: 4294967296 is one past the
        // unsigned 32-bit range and 99999999999999999999 exceeds 64 bits. Others are not numbers
        // at all, or use a comma as the decimal mark.
        static const char* const values[] = {"0", "-1", "1", "2147483647", "-2147483648",
                                             "4294967296", "99999999999999999999", "nan", "NaN",
                                             "-nan", "inf", "-inf", "1e308", "-1e308", "1e-308",
                                             "", "0.000001", "00:00:00.000", "99:99:99:99",
                                             "0/0", "0x0", ",", "25,5", "-0"};
        return QString::fromLatin1(values[bounded(int(sizeof values / sizeof *values))]);
    }

    // Applies one mutation to the tree; a truncation is left to the bytes.
    void mutate(Node& root, Mutation mutation)
    {
        QVector<QVector<int>> paths;
        QVector<int> path;
        collect(root, path, paths);
        // A root without children offers no target. Past this point the target path has at least
        // one index, so it has a parent and a last entry.
        if (paths.size() < 2)
            return;
        // Skips index 0, the root: with 5 paths the draw gives 0 to 3 and the target is 1 to 4.
        const QVector<int> target = paths.at(1 + bounded(paths.size() - 1));
        Node& node = at(root, target);
        const QVector<int> parentPath = target.mid(0, target.size() - 1);
        Node& parent = at(root, parentPath);
        const int index = target.last();
        const QStringList known = ids(root);
        switch (mutation) {
        case Duplicate: {
            // Copied first, because node refers into the very vector that the insertion shifts or
            // reallocates. The copy keeps its ids, so they now occur twice.
            const Node copy = node;
            parent.children.insert(index + bounded(2), copy);
            break;
        }
        case Drop:
            // References to the dropped element stay: without the producer red, the first entry of
            // playlist0 names nothing.
            parent.children.remove(index);
            break;
        case SwapIds: {
            // An id or a reference takes another element's id.
            const QString other = known.value(bounded(known.size()));
            static const char* const names[] = {"id", "producer", "id", "producer"};
            // Only this element changes, so an id it takes over now occurs twice rather than
            // trading places. An element without the attribute gains it, so even a blank can end
            // up with a producer.
            setAttribute(node, QLatin1String(names[bounded(4)]), other);
            break;
        }
        case ExtremeNumber:
            // A property has its text changed half the time; otherwise it falls through to the
            // next branch, which changes its name attribute.
            if (node.name == QLatin1String("property") && bounded(2)) {
                node.text = extremeNumber();
            } else if (!node.attributes.isEmpty()) {
                node.attributes[bounded(node.attributes.size())].second = extremeNumber();
            } else {
                // Every element of the base project has attributes, so this branch serves the bare
                // layers that DeepNesting adds.
                static const char* const names[] = {"in", "out", "length"};
                setAttribute(node, QLatin1String(names[bounded(3)]), extremeNumber());
            }
            break;
        case ExtremeProfile: {
            // Ignores the drawn target. An earlier mutation of the same case may have dropped or
            // moved the profile, hence the check of the name.
            Node& profile = root.children.first();
            if (profile.name == QLatin1String("profile") && !profile.attributes.isEmpty())
                profile.attributes[bounded(profile.attributes.size())].second = extremeNumber();
            break;
        }
        case DeepNesting: {
            // Around an element, layers of an element name that projects
            // use, up to twice as deep as the checker takes.
            // Playlists and entries nest in turn, as MLT takes them.
            static const char* const names[] = {"tractor", "playlist", "filter", "mlt"};
            const QString name = QLatin1String(names[bounded(4)]);
            Node wrapped = node;
            const int depth = 1 + bounded(2 * MltXmlChecker::MaxDepth);
            for (int i = 0; i < depth; ++i) {
                // Layers are added from the inside out, with entry on even steps: a depth of 4
                // gives playlist, entry, playlist, entry and then the element.
                const bool entry = name == QLatin1String("playlist") && i % 2 == 0;
                wrapped = element(entry ? QStringLiteral("entry") : name, {}, {wrapped});
            }
            // Assigning in place keeps the position among the siblings; the original lives on as
            // the innermost layer.
            node = wrapped;
            break;
        }
        case SelfReference: {
            // An entry or track inside an element names it or one around it.
            QStringList around;
            // Goes from the root, at depth 0, to the target itself, at its full length. For the
            // first entry of playlist0 the only id found is playlist0, so the entry gains a child
            // that refers back to the playlist around it.
            for (int depth = 0; depth <= target.size(); ++depth) {
                const Node& outer = at(root, target.mid(0, depth));
                for (const auto& attribute : outer.attributes) {
                    if (attribute.first == QLatin1String("id"))
                        around.append(attribute.second);
                }
            }
            // With no id on the way down, any id of the project is used, which need not form a
            // loop.
            const QString id = around.isEmpty() ? known.value(bounded(known.size()))
                                                : around.at(bounded(around.size()));
            node.children.append(element(bounded(2) ? "entry" : "track", {{"producer", id}}));
            break;
        }
        case Move: {
            Node moved = node;
            parent.children.remove(index);
            QVector<QVector<int>> others;
            QVector<int> start;
            // Paths are collected again because the removal shifted the indexes of later siblings.
            // As the element is already out of the tree, it can't be put inside itself. The root
            // is allowed as a destination here.
            collect(root, start, others);
            Node& into = at(root, others.at(bounded(others.size())));
            into.children.insert(bounded(into.children.size() + 1), moved);
            break;
        }
        default:
            break;
        }
    }

    QRandomGenerator m_random;
};

// Counts start tags and reports through wellFormed whether the file opened and parsed to its end.
// After a parse error the count covers only what came before it.
int countElements(const QString& fileName, bool* wellFormed)
{
    QFile file(fileName);
    int count = 0;
    *wellFormed = file.open(QIODevice::ReadOnly);
    if (!*wellFormed)
        return 0;
    QXmlStreamReader reader(&file);
    // atEnd also turns true on a parse error, so broken input ends the loop.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            ++count;
    }
    *wellFormed = !reader.hasError();
    return count;
}

// Aborts the test with the case at hand when one case takes far longer
// than any should: a hang in the engine shows as a failure that names its
// case, not as the test's time-out.
class HangWatch
{
public:
    explicit HangWatch(int seconds) : m_seconds(seconds), m_thread([this] { watch(); }) {}
    // The flag is set under the lock so that the watcher can't miss it between its test and its
    // wait. The lock is released before the join, because the watcher needs the mutex to return.
    ~HangWatch()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    // Doesn't wake the watcher, which only compares the counter when its wait runs out.
    void beginCase(const QByteArray& name)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_case = name;
        ++m_progress;
    }

private:
    // Wakes every m_seconds and aborts if no case has begun since the last look. A case that hangs
    // just after a look is caught at the second one, so with 120 seconds the abort comes after 120
    // to 240 seconds.
    void watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stop) {
            const quint64 seen = m_progress;
            // The mutex is released while waiting, so beginCase isn't held up. The result is true
            // only when the destructor asked for a stop.
            if (m_wake.wait_for(lock, std::chrono::seconds(m_seconds), [&] { return m_stop; }))
                return;
            if (m_progress == seen && !m_case.isEmpty()) {
                fprintf(stderr, "FAIL: no progress for %d s in %s\n", m_seconds, m_case.constData());
                fflush(stderr);
                // The hung call can't be interrupted from this thread, so the whole process ends.
                // The message is flushed first because abort need not write out buffered output.
                std::abort();
            }
        }
    }

    const int m_seconds;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    quint64 m_progress = 0;
    QByteArray m_case;
    // Declared last so that the mutex, the condition and the flags exist before the thread starts
    // to use them.
    std::thread m_thread;
};

} // namespace

class TestProjectFuzz : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // A Qt application on Unix takes over the locale of the environment, where the decimal
        // mark may be a comma; values such as 0.5 would then be misread.
        std::setlocale(LC_NUMERIC, "C");
        QVERIFY(Mlt::Factory::init());
        mlt_log_set_level(MLT_LOG_QUIET);
        // The project as it is loads and plays.
        const QString fileName = m_dir.filePath("base.ovp");
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(serialise(baseProject()));
        // Closed before the check so that all bytes are on disk when the checker opens the file by
        // name.
        file.close();
        MltXmlChecker checker;
        QVERIFY2(checker.check(fileName), qPrintable(checker.errorString()));
        QVERIFY(!checker.isCorrected());
        Mlt::Profile profile;
        Mlt::Producer producer(profile, "xml", QFile::encodeName(checker.tempFileName()).constData());
        QVERIFY(producer.is_valid());
        QCOMPARE(producer.get_length(), 50);
        // The width of 64 shows that the loader replaced the default profile with the one in the
        // project.
        QCOMPARE(profile.width(), 64);
    }

    void mutatedProjects_data()
    {
        QTest::addColumn<QVector<int>>("mutations");
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("cases");

        // A value that isn't an integer reads as 0, and the rows then run no cases.
        const int cases = qEnvironmentVariableIsSet("ORVANTA_FUZZ_CASES")
                              ? qEnvironmentVariableIntValue("ORVANTA_FUZZ_CASES")
                              : 400;
        // This is the base, while a case's name shows the row's own seed. To repeat a failure of
        // "ids swapped" at seed 3003, set ORVANTA_FUZZ_SEED to 3000.
        const quint32 base = qEnvironmentVariableIsSet("ORVANTA_FUZZ_SEED")
                                 ? quint32(qEnvironmentVariableIntValue("ORVANTA_FUZZ_SEED"))
                                 : 20261216u;
        // Each row adds its own offset to the base, which gives it a separate random sequence and,
        // as the file is named after the seed, a separate file.
        QTest::newRow("truncated") << QVector<int>{Truncate} << base + 1 << cases;
        QTest::newRow("duplicated and dropped")
            << QVector<int>{Duplicate, Drop} << base + 2 << cases;
        QTest::newRow("ids swapped") << QVector<int>{SwapIds} << base + 3 << cases;
        QTest::newRow("extreme numbers")
            << QVector<int>{ExtremeNumber, ExtremeProfile} << base + 4 << cases;
        // A quarter of the cases, 100 by default. The division rounds down, so asking for fewer
        // than 4 leaves this row empty.
        QTest::newRow("deep nesting") << QVector<int>{DeepNesting} << base + 5 << cases / 4;
        QTest::newRow("self references") << QVector<int>{SelfReference} << base + 6 << cases;
        QTest::newRow("moved elements") << QVector<int>{Move} << base + 7 << cases;
        QTest::newRow("everything") << QVector<int>{Truncate, Duplicate, Drop, SwapIds,
                                                    ExtremeNumber, ExtremeProfile, DeepNesting,
                                                    SelfReference, Move}
                                    << base + 8 << cases;
    }

    void mutatedProjects()
    {
        QFETCH(QVector<int>, mutations);
        QFETCH(quint32, seed);
        QFETCH(int, cases);

        Mutator mutator(seed);
        // Lives as long as the row: every return, including one from a failed check, stops and
        // joins the watcher.
        HangWatch hangWatch(120);
        const QString fileName = m_dir.filePath(QStringLiteral("%1.ovp").arg(seed));
        int checked = 0;
        for (int n = 0; n < cases; ++n) {
            const QByteArray name = QByteArray(QTest::currentDataTag()) + " case "
                                    + QByteArray::number(n) + " seed " + QByteArray::number(seed);
            hangWatch.beginCase(name);
            Node root = baseProject();
            // One to three mutations pile up on a fresh base project, each working on the result
            // of the one before.
            const int count = 1 + mutator.bounded(3);
            bool truncate = false;
            for (int i = 0; i < count; ++i) {
                const auto mutation = Mutation(mutations.at(mutator.bounded(mutations.size())));
                // Only noted here, since the cut applies to the written bytes after all tree
                // mutations. Drawing it twice still cuts once.
                if (mutation == Truncate)
                    truncate = true;
                else
                    mutator.mutate(root, mutation);
            }
            QByteArray data = serialise(root);
            // The new length is 0 to size - 1, so at least one byte goes and the file may end up
            // empty.
            if (truncate)
                data.truncate(mutator.bounded(data.size()));
            {
                // The inner scope closes the file before the checker reads it.
                QFile file(fileName);
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                QCOMPARE(file.write(data), qint64(data.size()));
            }

            MltXmlChecker checker;
            if (!checker.check(fileName)) {
                // Nothing the window would use: no copy, nothing repaired.
                QVERIFY2(!checker.isCorrected(), name.constData());
                // A size of 0 covers both an empty copy and no file at all.
                QVERIFY2(QFileInfo(checker.tempFileName()).size() == 0, name.constData());
                QVERIFY2(!checker.errorString().isEmpty(), name.constData());
                continue;
            }
            ++checked;
            // The copy holds all that the check read.
            bool readWell = false;
            bool copyWell = false;
            // Equal counts catch an element that was left out or doubled on the way into the copy.
            // The input must parse too, so a file cut in the middle of an element may not pass the
            // check.
            const int read = countElements(fileName, &readWell);
            const int copied = countElements(checker.tempFileName(), &copyWell);
            QVERIFY2(readWell && copyWell, name.constData());
            QVERIFY2(read == copied, (name + ": " + QByteArray::number(read) + " elements read, "
                                      + QByteArray::number(copied) + " copied")
                                         .constData());
            play(checker.tempFileName(), name);
            // A failed QVERIFY2 inside play returns only from play, so the loop has to ask whether
            // the test has failed.
            if (QTest::currentTestFailed())
                return;
        }
        qInfo("%d of %d cases passed the check and were played", checked, cases);
    }

private:
    // What opening and looking at a project asks of MLT.
    void play(const QString& fileName, const QByteArray& name)
    {
        // Declared before the producer so that it is destroyed after it, as the producer keeps
        // using the profile.
        Mlt::Profile profile;
        Mlt::Producer producer(profile, "xml", QFile::encodeName(fileName).constData());
        // MLT may still turn down a project that passed the check; that isn't a failure here.
        if (!producer.is_valid())
            return;
        const int length = producer.get_length();
        QVERIFY2(profile.width() > 0 && profile.height() > 0 && profile.fps() > 0, name.constData());
        for (int position : {0, length / 2, length - 1}) {
            // Keeps the position within the project: a length of 50 gives 0, 25 and 49, while a
            // length of 0 would give -1 last and is held at 0.
            producer.seek(qBound(0, position, qMax(0, length - 1)));
            QScopedPointer<Mlt::Frame> frame(producer.get_frame());
            if (!frame)
                continue;
            // Set anew for each frame, because get_image takes all three by reference and may
            // change them.
            mlt_image_format format = mlt_image_rgba;
            int width = 64;
            int height = 36;
            // MLT does the work lazily: filters and transitions process the picture when the image
            // is asked for, not when the frame is fetched.
            frame->get_image(format, width, height);
            // Time strings as the player writes them.
            producer.frame_time(mlt_time_smpte_df);
        }
    }

    QTemporaryDir m_dir;
};

ORVANTA_TEST_GUI_MAIN(TestProjectFuzz)
#include "tst_projectfuzz.moc"
