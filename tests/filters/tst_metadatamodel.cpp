/*
 * Exercises the catalogue's list model with entries made in code, so no filter document is loaded.
 * Tests describe entries as plain `Entry` values, turn them into metadata objects, add them to a
 * model of their own and read back ids, roles or visible rows. Filtering never removes a row here;
 * it only changes what `isVisible` answers, which is why row counts and visible ids are checked
 * separately. Settings are shared by the whole process, so they are put back to a known state
 * before each test.
 */
#include "testsupport.h"

#include "metadatamodel.h"

#include <qmlmetadata.h>
#include <tamselsettings.h>

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The text members are borrowed pointers and must stay valid until `makeEntry` has copied them.
// The three without a default come first, so that an entry can be written as `{"blur", "Blur", "4
// Denoise and Blur"}`.
struct Entry
{
    const char* id;
    const char* name;
    const char* filterType;
    bool isAudio = false;
    bool isHidden = false;
    bool needsGpu = false;
    const char* gpuAlt = "";
    bool isClipOnly = false;
    bool isFavorite = false;
};

// The result has no parent, so the caller owns it until `MetadataModel::add` makes the model its
// parent. The id becomes the object name, which is what `ids` and `visibleIds` read back.
QmlMetadata* makeEntry(const Entry& entry)
{
    auto* meta = new QmlMetadata;
    meta->setObjectName(QString::fromUtf8(entry.id));
    meta->setName(QString::fromUtf8(entry.name));
    meta->set_mlt_service(QStringLiteral("brightness"));
    meta->setFilterType(QString::fromUtf8(entry.filterType));
    meta->setIsAudio(entry.isAudio);
    meta->setIsHidden(entry.isHidden);
    meta->setNeedsGPU(entry.needsGpu);
    meta->setGpuAlt(QString::fromUtf8(entry.gpuAlt));
    meta->setIsClipOnly(entry.isClipOnly);
    if (entry.isFavorite)
        meta->setIsFavorite(true);
    return meta;
}

QStringList ids(const MetadataModel& model)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result << model.get(row)->objectName();
    return result;
}

// Unlike `ids`, this leaves out rows the model reports as not visible, though they still count in
// `rowCount`.
QStringList visibleIds(const MetadataModel& model)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.isVisible(row))
            result << model.get(row)->objectName();
    }
    return result;
}

} // namespace

// The filter catalogue's list model: its order, what each row shows and
// which rows the panels list.
class TestMetadataModel : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Stored settings outlast a test, so a favourite saved by one could otherwise show up in
        // the next.
        QSettings().clear();
        TamselSettings::singleton().setPlayerGPU(false);
    }

    void sortedByCategoryThenName_data()
    {
        // `added` gives the order of loading, `expected` the order of the rows that results.
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("expected");
        // Each item: id|name|category. Ids tell equal keys apart.
        QTest::newRow("category first, then name")
            << QStringList({"t|Title|2 Text", "b|Blur|1 Basic Processing", "a|Zoom|1 Basic Processing"})
            << QStringList({"b", "a", "t"});
        // Lower-casing makes the categories of x and y equal, so the names decide and Alpha comes
        // before Beta. Compared with case, "A Effect2" would precede "a effect2" and put x ahead
        // of y.
        QTest::newRow("codes compared lower-cased")
            << QStringList({"x|Beta|A Effect2", "y|Alpha|a effect2", "z|Gamma|9 Effect"})
            << QStringList({"z", "y", "x"});
        // Compared with case, "ALPHA2" would come before "Alpha", as capitals have lower codes;
        // lower-cased, "alpha" is a prefix of "alpha2" and goes first.
        QTest::newRow("names compared lower-cased")
            << QStringList({"u|beta|C Other", "v|Alpha|C Other", "w|ALPHA2|C Other"})
            << QStringList({"v", "w", "u"});
        // A new entry has to be placed behind those with an equal key, not ahead of them.
        QTest::newRow("equal keys keep loading order")
            << QStringList({"first|Glow|6 Light", "second|glow|6 light", "third|GLOW|6 LIGHT"})
            << QStringList({"first", "second", "third"});
        // An empty category is less than any text, so Mmm and Zzz both precede Aaa, and the name
        // still orders the two.
        QTest::newRow("no category sorts first")
            << QStringList({"v|Aaa|1 Basic Processing", "a|Zzz|", "b|Mmm|"})
            << QStringList({"b", "a", "v"});
    }

    void sortedByCategoryThenName()
    {
        QFETCH(QStringList, added);
        QFETCH(QStringList, expected);
        MetadataModel model;
        // Watches the model's signals during every insertion and fails the test if they break the
        // rules of Qt's item models.
        QAbstractItemModelTester tester(&model);
        QList<QPointer<QmlMetadata>> entries;
        for (const QString& item : added) {
            // `split` keeps empty parts, so "a|Zzz|" still gives three and `at(2)` is valid.
            const QStringList parts = item.split(QLatin1Char('|'));
            // The byte arrays are named variables because `Entry` only holds pointers into them;
            // temporaries would be gone before `makeEntry` reads the text.
            const QByteArray id = parts.at(0).toUtf8();
            const QByteArray name = parts.at(1).toUtf8();
            const QByteArray type = parts.at(2).toUtf8();
            QmlMetadata* meta = makeEntry({id.constData(), name.constData(), type.constData()});
            entries << meta;
            model.add(meta);
            // As parent, the model deletes the entry when it is destroyed.
            QCOMPARE(meta->parent(), &model);
        }
        QCOMPARE(ids(model), expected);
        // A null entry is ignored and adds no row.
        model.add(nullptr);
        QCOMPARE(model.rowCount(), added.size());
    }

    void rolesShowTheEntry()
    {
        MetadataModel model;
        Entry entry{"glow", "Glow", "6 Light"};
        entry.needsGpu = true;
        QmlMetadata* meta = makeEntry(entry);
        meta->setThumbnail(QStringLiteral("qrc:///icons/filters/Glow.jpg"));
        model.add(meta);
        const QModelIndex index = model.index(0);
        const QHash<int, QByteArray> names = model.roleNames();
        // Looks a role number up by its name. An unknown name gives -1, which no role uses.
        auto role = [&names](const QByteArray& name) { return names.key(name, -1); };
        QCOMPARE(model.data(index, Qt::DisplayRole).toString(), QStringLiteral("Glow"));
        QCOMPARE(model.data(index, role("name")).toString(), QStringLiteral("Glow"));
        QCOMPARE(model.data(index, role("hidden")).toBool(), false);
        QCOMPARE(model.data(index, role("favorite")).toBool(), false);
        QCOMPARE(model.data(index, role("service")).toString(), QStringLiteral("brightness"));
        QCOMPARE(model.data(index, role("isAudio")).toBool(), false);
        QCOMPARE(model.data(index, role("needsGpu")).toBool(), true);
        // A new model lists favourites, and this entry is not one; it also needs the GPU, which
        // `init` has switched off.
        QCOMPARE(model.data(index, role("isVisible")).toBool(), false);
        QCOMPARE(model.data(index, role("thumbnail")).toString(),
                 QStringLiteral("qrc:///icons/filters/Glow.jpg"));
        QCOMPARE(model.data(index, role("filterTypeDisplay")).toString(), QStringLiteral("6 Light"));
        QCOMPARE(role("display"), int(Qt::DisplayRole));
        QCOMPARE(role("name"), Qt::UserRole + 1);
        QCOMPARE(role("filterTypeDisplay"), Qt::UserRole + 9);
        QVERIFY(!model.data(model.index(0), Qt::DecorationRole).isValid());
        // With a single entry the valid rows are just 0, so -1 and 1 are the nearest values out of
        // range on either side.
        QVERIFY(!model.get(-1));
        QVERIFY(!model.get(model.rowCount()));
        QVERIFY(!model.isVisible(-1));
        QVERIFY(!model.isVisible(1));
    }

    // The favourite flag is the one thing a view changes; it is stored at
    // once and announced for its row alone.
    void favouriteStoredAndAnnounced()
    {
        MetadataModel model;
        QAbstractItemModelTester tester(&model);
        // Added first, yet it ends up at row 1, because category "4 ..." sorts behind "1 ...". The
        // edits below rely on that row.
        model.add(makeEntry({"blur", "Blur", "4 Denoise and Blur"}));
        model.add(makeEntry({"crop", "Crop", "1 Basic Processing"}));
        model.setMetadataFilterType(MetadataModel::FavoritesFilter);
        QCOMPARE(visibleIds(model), QStringList());
        QCOMPARE(model.rowCount(), 2);

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        const int favorite = model.roleNames().key("favorite");
        QVERIFY(model.setData(model.index(1), true, favorite));
        QCOMPARE(changed.count(), 1);
        // First and last index of the announced range are the same row, so a view has nothing else
        // to refresh.
        QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(1));
        QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(1));
        // The setting is stored under the entry's object name, not its display name.
        QCOMPARE(TamselSettings::singleton().filterFavorite(QStringLiteral("blur")), QStringLiteral("yes"));
        QCOMPARE(visibleIds(model), QStringList({"blur"}));

        // Only the favourite flag can be edited: an edit of another role is
        // refused, not reported as done.
        QVERIFY(!model.setData(model.index(1), QStringLiteral("Other"), model.roleNames().key("name")));
        QCOMPARE(model.get(1)->name(), QStringLiteral("Blur"));
        QCOMPARE(changed.count(), 1);
        QVERIFY(!model.setData(QModelIndex(), true, favorite));
        QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
        QVERIFY(model.flags(model.index(0)) & Qt::ItemIsEditable);
        QVERIFY(model.flags(model.index(0)) & Qt::ItemIsSelectable);
    }

    void visibility_data()
    {
        // The filter kind travels as an int and is cast back to the enum in `visibility`.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("gpu");
        QTest::addColumn<bool>("clipProducer");
        QTest::addColumn<QStringList>("visible");
        using M = MetadataModel;
        // Rows in catalogue order: the audio entry (no category) first.
        QTest::newRow("all, no GPU") << int(M::NoFilter) << false << true
                                     << QStringList({"audio", "video", "favorite", "clipOnly", "withAlt"});
        // Turning the GPU on swaps two entries: gpuOnly appears, and withAlt, which names a GPU
        // alternative, drops out.
        QTest::newRow("all, GPU") << int(M::NoFilter) << true << true
                                  << QStringList({"audio", "video", "favorite", "gpuOnly", "clipOnly"});
        QTest::newRow("video") << int(M::VideoFilter) << false << true
                               << QStringList({"video", "favorite", "clipOnly", "withAlt"});
        QTest::newRow("audio") << int(M::AudioFilter) << false << true << QStringList({"audio"});
        // The hidden entry is a favourite as well and still does not appear, so being hidden
        // outweighs the flag.
        QTest::newRow("favourites, audio and video alike")
            << int(M::FavoritesFilter) << false << true << QStringList({"audio", "favorite"});
        // Compared with the first row only clipOnly is missing, as it needs a clip to be selected.
        QTest::newRow("no clip selected") << int(M::NoFilter) << false << false
                                          << QStringList({"audio", "video", "favorite", "withAlt"});
    }

    void visibility()
    {
        QFETCH(int, kind);
        QFETCH(bool, gpu);
        QFETCH(bool, clipProducer);
        QFETCH(QStringList, visible);
        TamselSettings::singleton().setPlayerGPU(gpu);
        MetadataModel model;
        QAbstractItemModelTester tester(&model);
        // Categories and names are chosen so that the rows come out as audio, video, favorite,
        // hidden, gpuOnly, clipOnly, withAlt. The expected lists follow that order, not the order
        // of adding.
        Entry video{"video", "A", "1"};
        Entry audio{"audio", "B", ""};
        audio.isAudio = true;
        audio.isFavorite = true;
        Entry favorite{"favorite", "C", "2"};
        favorite.isFavorite = true;
        Entry hidden{"hidden", "D", "2"};
        hidden.isHidden = true;
        hidden.isFavorite = true;
        Entry gpuOnly{"gpuOnly", "E", "3"};
        gpuOnly.needsGpu = true;
        Entry clipOnly{"clipOnly", "F", "3"};
        clipOnly.isClipOnly = true;
        Entry withAlt{"withAlt", "G", "4"};
        withAlt.gpuAlt = "movit.blur";
        for (const Entry& entry : {video, audio, favorite, hidden, gpuOnly, clipOnly, withAlt})
            model.add(makeEntry(entry));
        model.setIsClipProducer(clipProducer);
        model.setMetadataFilterType(MetadataModel::MetadataFilterType(kind));
        QCOMPARE(model.metadataFilterType(), MetadataModel::MetadataFilterType(kind));
        QCOMPARE(visibleIds(model), visible);
        // The role and the method must agree on every row, including those that are not visible.
        const int role = model.roleNames().key("isVisible");
        for (int row = 0; row < model.rowCount(); ++row)
            QCOMPARE(model.data(model.index(row), role).toBool(), model.isVisible(row));
    }

    // Both settings reset the model so a view re-reads every row's
    // visibility: the kind on every write, the clip flag only on a change.
    void resets()
    {
        MetadataModel model;
        model.add(makeEntry({"a", "A", "1"}));
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy kindChanged(&model, &MetadataModel::metadataFilterTypeChanged);
        QCOMPARE(model.metadataFilterType(), MetadataModel::FavoritesFilter);
        // The kind is already favourites, so this writes the same value and still counts as one
        // reset and one signal.
        model.setMetadataFilterType(MetadataModel::FavoritesFilter);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(kindChanged.count(), 1);
        QVERIFY(model.isClipProducer());
        // The flag starts out true, so this changes nothing and the reset count stays at 1. The
        // repeated false further down checks the same in the other direction.
        model.setIsClipProducer(true);
        QCOMPARE(reset.count(), 1);
        model.setIsClipProducer(false);
        QCOMPARE(reset.count(), 2);
        model.setIsClipProducer(false);
        QCOMPARE(reset.count(), 2);
    }
};

ORVANTA_TEST_CORE_MAIN(TestMetadataModel)
#include "tst_metadatamodel.moc"
