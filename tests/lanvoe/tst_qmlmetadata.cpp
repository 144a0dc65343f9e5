/*
 * Checks the filter metadata types from QML documents and through direct C++ calls: declared
 * values, defaults, change signals, stored favourites, file addresses and the version gate.
 * initTestCase must register the types first, because createFromQml puts an import of their module
 * in front of each document. Signal tests write properties by name and compare a spy's count,
 * which shows which setters emit on a real change, on any write or not at all. The favourite tests
 * go through the persistent settings store, so their rows use different identifiers to keep one
 * row's word from reaching another.
 */
#include "testsupport.h"

#include "lanvoe.h"
#include "qmlkeyframesmetadata.h"
#include "qmlkeyframesparameter.h"
#include "qmlmetadata.h"
#include "tamselsettings.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQmlProperty>
#include <QScopedPointer>
#include <QSettings>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Puts the module import in front of the body, so a document passed in starts at its root type and
// errors count the import as line one. The object is created in the engine's root context and
// belongs to the caller. A document that fails gives null and a warning.
QObject* createFromQml(const QByteArray& body)
{
    QQmlComponent component(Lanvoe::sharedEngine());
    component.setData("import com.orvanta.qml 1.0\n" + body, QUrl());
    QObject* object = component.create();
    if (!object)
        qWarning("%s", qPrintable(component.errorString()));
    return object;
}

// Lists the stored favourite keys, so that a test can show a call added none. allKeys returns full
// paths with their groups, which is why a prefix test is enough.
QStringList favoriteKeys()
{
    QSettings settings;
    QStringList keys;
    for (const QString& key : settings.allKeys()) {
        if (key.startsWith("filter/favorite"))
            keys << key;
    }
    return keys;
}

} // namespace

class TestQmlMetadata : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test recognises this name and runs it once before the first test.
    void initTestCase();

    void documentDescribesFilter();
    void defaults_data();
    void defaults();
    void objectNameOfParameterIsItsOwn();

    void uniqueId_data();
    void uniqueId();
    void loadSettings_data();
    void loadSettings();
    void setIsFavorite_data();
    void setIsFavorite();
    void filePaths_data();
    void filePaths();
    void metadataSignals_data();
    void metadataSignals();

    void keyframesSignalOnlyOnChange_data();
    void keyframesSignalOnlyOnChange();
    void parameterList();
    void supportAnimation_data();
    void supportAnimation();
    void checkVersion_data();
    void checkVersion();

    void parameterSignalsOnlyOnChange_data();
    void parameterSignalsOnlyOnChange();
};

void TestQmlMetadata::initTestCase()
{
    // As the program registers them.
    qmlRegisterType<QmlMetadata>("com.orvanta.qml", 1, 0, "Metadata");
    // Without a QML name, a document cannot create this type itself, but it can still set values
    // on the object that Metadata offers as keyframes.
    qmlRegisterAnonymousType<QmlKeyframesMetadata>("com.orvanta.qml", 1);
    qmlRegisterType<QmlKeyframesParameter>("com.orvanta.qml", 1, 0, "Parameter");
}

// Follows one document through the C++ getters, the QML list, path resolution and the version
// gate. The gate comes last because it turns enabled off, which the earlier checks expect to be
// on.
void TestQmlMetadata::documentDescribesFilter()
{
    // The keyframes block is a grouped property: it sets values on the existing keyframes object
    // and does not replace it.
    QScopedPointer<QObject> root(createFromQml(R"(
Metadata {
    type: Metadata.Transition
    objectName: "blurPro"
    name: "Blur"
    mlt_service: "boxblur"
    qml: "ui.qml"
    vui: "vui.qml"
    needsGPU: true
    isAudio: true
    gpuAlt: "movit.blur"
    allowMultiple: false
    isClipOnly: true
    isGpuCompatible: false
    thumbnail: "blur.png"
    filterType: "4"
    keyframes {
        allowTrim: false
        allowAnimateIn: true
        allowAnimateOut: true
        simpleProperties: ["hori", "vert"]
        minimumVersion: "2.1"
        parameters: [
            Parameter {
                name: "Width"
                property: "hori"
                isSimple: true
                minimum: 0
                maximum: 99.5
                paraType: "double"
                defaultValue: "2"
                factorFunc: ["a", "b"]
                supportAnimationFlag: "1"
            },
            Parameter {
                name: "Height"
                property: "vert"
                isCurve: true
                controlType: "slider"
            }
        ]
    }
}
)"));
    QVERIFY(root);
    auto* meta = qobject_cast<QmlMetadata*>(root.data());
    QVERIFY(meta);

    QCOMPARE(meta->type(), QmlMetadata::Transition);
    QCOMPARE(meta->objectName(), QString("blurPro"));
    // The document declares no identifier; it is derived, and objectName is preferred to the
    // service name boxblur.
    QCOMPARE(meta->uniqueId(), QString("blurPro"));
    QCOMPARE(meta->name(), QString("Blur"));
    QCOMPARE(meta->mlt_service(), QString("boxblur"));
    QCOMPARE(meta->qml(), QString("ui.qml"));
    QCOMPARE(meta->vui(), QString("vui.qml"));
    QVERIFY(meta->needsGPU());
    QVERIFY(meta->isAudio());
    QCOMPARE(meta->gpuAlt(), QString("movit.blur"));
    QVERIFY(!meta->allowMultiple());
    QVERIFY(meta->isClipOnly());
    QVERIFY(!meta->isGpuCompatible());
    QCOMPARE(meta->thumbnail(), QString("blur.png"));
    QCOMPARE(meta->filterType(), QString("4"));

    QmlKeyframesMetadata* keyframes = meta->keyframes();
    QCOMPARE(root->property("keyframes").value<QmlKeyframesMetadata*>(), keyframes);
    QVERIFY(!keyframes->allowTrim());
    QVERIFY(keyframes->allowAnimateIn());
    QVERIFY(keyframes->allowAnimateOut());
    QCOMPARE(keyframes->simpleProperties(), QStringList({"hori", "vert"}));
    QCOMPARE(keyframes->minimumVersion(), QString("2.1"));
    QVERIFY(keyframes->enabled());
    QCOMPARE(keyframes->paramCount(), 2);
    // QQmlProperty follows the dotted path into the keyframes object, which QObject::property does
    // not do.
    QCOMPARE(QQmlProperty::read(root.data(), "keyframes.parameterCount").toInt(), 2);
    // Width declares the flag as 1 and Height keeps the default 0; one animated parameter is
    // enough.
    QVERIFY(keyframes->supportAnimation());

    QmlKeyframesParameter* width = keyframes->paramAt(0);
    QmlKeyframesParameter* height = keyframes->paramAt(1);
    QVERIFY(width && height);
    QCOMPARE(width->name(), QString("Width"));
    QCOMPARE(width->property(), QString("hori"));
    QVERIFY(width->isSimple());
    QCOMPARE(width->maximum(), 99.5);
    QCOMPARE(width->paraType(), QString("double"));
    QCOMPARE(width->defaultValue(), QString("2"));
    QCOMPARE(width->factorFunc(), QStringList({"a", "b"}));
    QCOMPARE(width->supportAnimationFlag(), QString("1"));
    QCOMPARE(height->name(), QString("Height"));
    QVERIFY(height->isCurve());
    QCOMPARE(height->controlType(), QString("slider"));
    // Height declares no paraType, so this is the default.
    QCOMPARE(height->paraType(), QString("string"));

    // The list reads back in QML in declaration order.
    QQmlListReference list(keyframes, "parameters");
    QVERIFY(list.isValid());
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.at(0), width);
    QCOMPARE(list.at(1), height);

    // Panel files resolve against the folder the catalogue sets.
    meta->setPath(QDir("/x/filters/blur"));
    // The folder is set after the document stored its file names, so an address must follow the
    // folder as it is when read.
    QCOMPARE(root->property("qmlFilePath").toUrl(), QUrl("file:///x/filters/blur/ui.qml"));
    QCOMPARE(root->property("vuiFilePath").toUrl(), QUrl("file:///x/filters/blur/vui.qml"));

    // The version gate works on what the document declared.
    keyframes->checkVersion("2.0");
    // The version 2.0 is below the declared minimum 2.1: the first parts are equal and 0 is less
    // than 1.
    QVERIFY(!keyframes->enabled());
}

// Each row pairs a document that sets nothing with a property path and the value it must then
// have. A changed default alters every document that leaves the property out.
void TestQmlMetadata::defaults_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("expected");

    const QByteArray metadata = "Metadata {}";
    const QByteArray parameter = "Parameter {}";
    // Enum values are written as int, and the test converts what it reads to the same type.
    QTest::newRow("type") << metadata << "type" << QVariant(int(QmlMetadata::Filter));
    QTest::newRow("needsGPU") << metadata << "needsGPU" << QVariant(false);
    QTest::newRow("isFavorite") << metadata << "isFavorite" << QVariant(false);
    QTest::newRow("allowMultiple") << metadata << "allowMultiple" << QVariant(true);
    QTest::newRow("isClipOnly") << metadata << "isClipOnly" << QVariant(false);
    QTest::newRow("isGpuCompatible") << metadata << "isGpuCompatible" << QVariant(true);
    // With no file name the address is an empty URL, not the address of a folder.
    QTest::newRow("qmlFilePath") << metadata << "qmlFilePath" << QVariant(QUrl());
    QTest::newRow("keyframes.allowTrim") << metadata << "keyframes.allowTrim" << QVariant(true);
    QTest::newRow("keyframes.allowAnimateIn") << metadata << "keyframes.allowAnimateIn" << QVariant(false);
    QTest::newRow("keyframes.enabled") << metadata << "keyframes.enabled" << QVariant(true);
    QTest::newRow("keyframes.parameterCount") << metadata << "keyframes.parameterCount" << QVariant(0);
    QTest::newRow("keyframes.supportAnimation") << metadata << "keyframes.supportAnimation" << QVariant(false);
    QTest::newRow("paraType") << parameter << "paraType" << QVariant(QString("string"));
    QTest::newRow("supportAnimationFlag") << parameter << "supportAnimationFlag" << QVariant(QString("0"));
    QTest::newRow("minimum") << parameter << "minimum" << QVariant(0.0);
    QTest::newRow("objectName") << parameter << "objectName" << QVariant(QString());
}

void TestQmlMetadata::defaults()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, property);
    QFETCH(QVariant, expected);

    QScopedPointer<QObject> object(createFromQml(document));
    QVERIFY(object);
    // Needed for the dotted keyframes paths. A name that does not exist gives an invalid property,
    // and the next line reports it by name.
    QQmlProperty qmlProperty(object.data(), property);
    QVERIFY2(qmlProperty.isValid(), qPrintable(property));
    QVariant value = qmlProperty.read();
    QVERIFY(value.convert(expected.userType()));
    QCOMPARE(value, expected);
}

// A parameter carries two names: the declared objectName of its own class and the one inherited
// from QObject. Which one is reached depends on the static type of the pointer, so code holding a
// plain QObject pointer sees the inherited name.
void TestQmlMetadata::objectNameOfParameterIsItsOwn()
{
    QScopedPointer<QObject> root(createFromQml(R"(
Metadata {
    keyframes.parameters: [ Parameter { objectName: "sizeControl"; name: "Size" } ]
}
)"));
    QVERIFY(root);
    auto* meta = qobject_cast<QmlMetadata*>(root.data());
    QmlKeyframesParameter* parameter = meta->keyframes()->paramAt(0);
    QVERIFY(parameter);

    QCOMPARE(parameter->objectName(), QString("sizeControl"));
    // Lookup by property name finds the derived class's objectName ahead of the inherited one.
    QCOMPARE(parameter->property("objectName").toString(), QString("sizeControl"));
    // The object's own name is untouched, so the name is not found by findChild.
    QVERIFY(static_cast<QObject*>(parameter)->objectName().isEmpty());
    QVERIFY(!root->findChild<QObject*>("sizeControl"));

    QSignalSpy spy(parameter, &QmlKeyframesParameter::parameterChanged);
    // Writing the inherited name must neither change the declared one nor emit parameterChanged.
    static_cast<QObject*>(parameter)->setObjectName("tree");
    QCOMPARE(parameter->objectName(), QString("sizeControl"));
    QCOMPARE(spy.count(), 0);
}

// The identifier is the object name if there is one, else the service name, else empty. Favourites
// are stored under it, so giving an object name to a filter known by its service changes where its
// favourite is looked up.
void TestQmlMetadata::uniqueId_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("expected");

    QTest::newRow("object name wins") << "a" << "b" << "a";
    QTest::newRow("service without object name") << "" << "b" << "b";
    QTest::newRow("object name without service") << "a" << "" << "a";
    QTest::newRow("neither") << "" << "" << "";
}

void TestQmlMetadata::uniqueId()
{
    QFETCH(QString, objectName);
    QFETCH(QString, service);
    QFETCH(QString, expected);

    QmlMetadata meta;
    meta.setObjectName(objectName);
    meta.set_mlt_service(service);
    QCOMPARE(meta.uniqueId(), expected);
}

// The stored word is matched exactly: yes sets the flag, no clears it, and another word or a
// missing entry leaves the flag as it was. YES starts from false and No from true, so a comparison
// that ignored case would flip the flag and fail the row.
void TestQmlMetadata::loadSettings_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");

    QTest::newRow("yes sets") << "load.yes" << QVariant("yes") << false << true;
    QTest::newRow("no clears") << "load.no" << QVariant("no") << true << false;
    QTest::newRow("YES leaves it unset") << "load.YES" << QVariant("YES") << false << false;
    QTest::newRow("No leaves it set") << "load.No" << QVariant("No") << true << true;
    QTest::newRow("absent leaves it unset") << "load.absent1" << QVariant() << false << false;
    QTest::newRow("absent leaves it set") << "load.absent2" << QVariant() << true << true;
}

void TestQmlMetadata::loadSettings()
{
    QFETCH(QString, id);
    QFETCH(QVariant, stored);
    QFETCH(bool, before);
    QFETCH(bool, after);

    // An invalid variant stands for an entry that was never written, so nothing is stored for it.
    if (stored.isValid())
        TamselSettings::singleton().setFilterFavorite(id, stored.toString());

    // Without an identifier yet, setting the flag leaves the stored word alone.
    QmlMetadata meta;
    meta.setIsFavorite(before);
    // The identifier is set after the flag on purpose. The other way round, setIsFavorite would
    // store its own yes or no under this id and overwrite the row's word.
    meta.set_mlt_service(id);
    // For an absent entry both sides are empty strings.
    QCOMPARE(TamselSettings::singleton().filterFavorite(id), stored.toString());

    QSignalSpy spy(&meta, &QmlMetadata::changed);
    meta.loadSettings();
    QCOMPARE(meta.isFavorite(), after);
    // Loading is silent even when it flips the flag, as in the first two rows, so a listener on
    // changed does not hear of it.
    QCOMPARE(spy.count(), 0);
}

// The key column is the identifier the word must be stored under; an empty key means nothing may
// be stored. With object name fav.a and service fav.b, the word goes to fav.a.
void TestQmlMetadata::setIsFavorite_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("service");
    QTest::addColumn<bool>("favorite");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("word");

    QTest::newRow("by object name") << "fav.a" << "fav.b" << true << "fav.a" << "yes";
    QTest::newRow("by service") << "" << "fav.c" << true << "fav.c" << "yes";
    QTest::newRow("unmarked") << "fav.d" << "" << false << "fav.d" << "no";
    QTest::newRow("no identifier") << "" << "" << true << "" << "";
}

void TestQmlMetadata::setIsFavorite()
{
    QFETCH(QString, objectName);
    QFETCH(QString, service);
    QFETCH(bool, favorite);
    QFETCH(QString, key);
    QFETCH(QString, word);

    // Taken before the call, for the row without an identifier to compare against.
    const QStringList keysBefore = favoriteKeys();
    QmlMetadata meta;
    meta.setObjectName(objectName);
    meta.set_mlt_service(service);
    QSignalSpy spy(&meta, &QmlMetadata::changed);
    meta.setIsFavorite(favorite);
    QCOMPARE(meta.isFavorite(), favorite);
    // The signal is sent without comparing values: the unmarked row writes false over the default
    // false and still counts one.
    QCOMPARE(spy.count(), 1);

    // Without an identifier the flag changes in memory and the signal is sent, but the store gains
    // no key.
    if (key.isEmpty()) {
        QCOMPARE(favoriteKeys(), keysBefore);
        return;
    }
    QCOMPARE(TamselSettings::singleton().filterFavorite(key), word);
    // Reading through a separate QSettings object fixes the key layout: the identifier fav.a is
    // stored as filter/favorite/fav.a. Another layout would lose the favourites users already
    // have.
    QCOMPARE(QSettings().value("filter/favorite/" + key).toString(), word);

    // A later run reads back what was written.
    QmlMetadata again;
    again.setObjectName(objectName);
    again.set_mlt_service(service);
    // The new object starts with the flag off, so in the rows that store yes it is this call that
    // turns it on.
    again.loadSettings();
    QCOMPARE(again.isFavorite(), favorite);
}

void TestQmlMetadata::filePaths_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QUrl>("expected");

    QTest::newRow("empty file name") << "" << "/x" << QUrl();
    QTest::newRow("in the folder") << "ui.qml" << "/x" << QUrl("file:///x/ui.qml");
    QTest::newRow("below the folder") << "sub/ui.qml" << "/x" << QUrl("file:///x/sub/ui.qml");
    // An absolute file name is used as it stands and the folder is ignored.
    QTest::newRow("absolute file name") << "/y/ui.qml" << "/x" << QUrl("file:///y/ui.qml");
    // The expected value is built with fromLocalFile because in a URL string the # would start a
    // fragment and cut the file name short.
    QTest::newRow("unusual characters") << "a b#1.qml" << "/x" << QUrl::fromLocalFile("/x/a b#1.qml");
    // A null path, unlike an empty one, tells the test not to call setPath, which leaves the
    // object with its initial folder.
    QTest::newRow("no folder set: current folder")
        << "ui.qml" << QString() << QUrl::fromLocalFile(QDir::current().absoluteFilePath("ui.qml"));
}

void TestQmlMetadata::filePaths()
{
    QFETCH(QString, fileName);
    QFETCH(QString, path);
    QFETCH(QUrl, expected);

    QmlMetadata meta;
    if (!path.isNull())
        meta.setPath(QDir(path));
    // Both file names follow the same rule, so one expected value serves for both.
    meta.setQmlFileName(fileName);
    meta.setVuiFileName(fileName);
    QCOMPARE(meta.qmlFilePath(), expected);
    QCOMPARE(meta.vuiFilePath(), expected);
    // Going back to a local path shows that the name survives URL encoding, such as the space and
    // # in "a b#1.qml".
    if (!expected.isEmpty())
        QCOMPARE(meta.qmlFilePath().toLocalFile(), expected.toLocalFile());
}

// A count of 0 means the setter stores the value without emitting changed, even when the value is
// new. Code that listens to changed does not learn of such a write.
void TestQmlMetadata::metadataSignals_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("signalsPerWrite");

    // These four signal on every write, the value changed or not.
    QTest::newRow("needsGPU") << "needsGPU" << QVariant(false) << 1;
    QTest::newRow("isAudio") << "isAudio" << QVariant(false) << 1;
    QTest::newRow("isHidden") << "isHidden" << QVariant(true) << 1;
    QTest::newRow("gpuAlt") << "gpuAlt" << QVariant("x") << 1;
    QTest::newRow("type") << "type" << QVariant(int(QmlMetadata::Producer)) << 0;
    QTest::newRow("name") << "name" << QVariant("n") << 0;
    QTest::newRow("mlt_service") << "mlt_service" << QVariant("s") << 0;
    QTest::newRow("qml") << "qml" << QVariant("ui.qml") << 0;
    QTest::newRow("allowMultiple") << "allowMultiple" << QVariant(false) << 0;
    QTest::newRow("isGpuCompatible") << "isGpuCompatible" << QVariant(false) << 0;
    QTest::newRow("filterType") << "filterType" << QVariant("1") << 0;
}

void TestQmlMetadata::metadataSignals()
{
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    QFETCH(int, signalsPerWrite);

    QmlMetadata meta;
    QSignalSpy spy(&meta, &QmlMetadata::changed);
    // setProperty returns false for a name the class does not declare, so a misspelt row fails
    // here instead of passing with no signals.
    QVERIFY(meta.setProperty(property.toLatin1(), value));
    QVERIFY(meta.setProperty(property.toLatin1(), value));
    // The same value is written twice, so a row with 1 expects 2 signals and a row with 0 expects
    // none. needsGPU is written with its default false, so neither write changes it, yet both must
    // signal.
    QCOMPARE(spy.count(), 2 * signalsPerWrite);
    QVariant read = meta.property(property.toLatin1());
    // The type property reads back as an enum and has to become an int before it can equal the
    // row's value.
    QVERIFY(read.convert(value.userType()));
    QCOMPARE(read, value);
}

// The second column must differ from the property's default, or the first real write would change
// nothing and the expected signal would not come.
void TestQmlMetadata::keyframesSignalOnlyOnChange_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("other");

    QTest::newRow("allowTrim") << "allowTrim" << QVariant(false);
    QTest::newRow("allowAnimateIn") << "allowAnimateIn" << QVariant(true);
    QTest::newRow("allowAnimateOut") << "allowAnimateOut" << QVariant(true);
    QTest::newRow("enabled") << "enabled" << QVariant(false);
    QTest::newRow("minimumVersion") << "minimumVersion" << QVariant("1.2");
    QTest::newRow("simpleProperties") << "simpleProperties" << QVariant(QStringList{"a"});
}

// Writes the current value, a new value and the new value again, so the running count must go 0,
// 1, 1. Comparing before emitting keeps a binding that writes back the same value from setting off
// further updates.
void TestQmlMetadata::keyframesSignalOnlyOnChange()
{
    QFETCH(QString, property);
    QFETCH(QVariant, other);

    QmlKeyframesMetadata keyframes;
    const QByteArray name = property.toLatin1();
    QSignalSpy spy(&keyframes, &QmlKeyframesMetadata::keyframesMetadataChanged);

    QVERIFY(keyframes.setProperty(name, keyframes.property(name)));
    QCOMPARE(spy.count(), 0);
    QVERIFY(keyframes.setProperty(name, other));
    QCOMPARE(spy.count(), 1);
    QVERIFY(keyframes.setProperty(name, other));
    QCOMPARE(spy.count(), 1);
}

void TestQmlMetadata::parameterList()
{
    QmlKeyframesMetadata keyframes;
    QSignalSpy spy(&keyframes, &QmlKeyframesMetadata::keyframesMetadataChanged);

    // String lists count as changed by length or by any element.
    keyframes.setSimpleProperties({"a", "b"});
    // This list is as long as the one before, so the difference between b and c alone makes it a
    // change. The fourth call repeats the third, which leaves three signals.
    keyframes.setSimpleProperties({"a", "c"});
    keyframes.setSimpleProperties({"a", "c", "d"});
    keyframes.setSimpleProperties({"a", "c", "d"});
    QCOMPARE(spy.count(), 3);
    spy.clear();

    // These live on the stack, so the list must hold plain pointers and not delete them.
    QmlKeyframesParameter first;
    QmlKeyframesParameter second;
    keyframes.appendParameter(&first);
    keyframes.appendParameter(&second);
    QCOMPARE(keyframes.paramCount(), 2);
    QCOMPARE(keyframes.property("parameterCount").toInt(), 2);
    QCOMPARE(keyframes.paramAt(0), &first);
    QCOMPARE(keyframes.paramAt(1), &second);
    // An index outside 0 to 1 gives null on either side, so callers can test the pointer instead
    // of the range.
    QVERIFY(!keyframes.paramAt(-1));
    QVERIFY(!keyframes.paramAt(2));

    // The list form QML uses sees the same list.
    QQmlListProperty<QmlKeyframesParameter> list = keyframes.parameters();
    // The static overloads have the form that QQmlListProperty calls. They reach the owner through
    // the list argument, so the parameter appended below also shows up in the object's own count.
    QCOMPARE(QmlKeyframesMetadata::paramCount(&list), 2);
    QCOMPARE(QmlKeyframesMetadata::paramAt(&list, 1), &second);
    QmlKeyframesParameter third;
    QmlKeyframesMetadata::appendParameter(&list, &third);
    QCOMPARE(keyframes.paramCount(), 3);

    // Clearing the list leaves the parameters to their owners.
    QPointer<QmlKeyframesParameter> made = new QmlKeyframesParameter;
    keyframes.appendParameter(made);
    QmlKeyframesMetadata::clearParameter(&list);
    QCOMPARE(keyframes.paramCount(), 0);
    // The guarded pointer would have turned null if clearing had deleted the parameter. It was
    // made without a parent, so the test deletes it itself.
    QVERIFY(!made.isNull());
    delete made;

    // The spy was cleared before the first append, so this covers the list operations alone:
    // appending and clearing change parameterCount without emitting keyframesMetadataChanged.
    QCOMPARE(spy.count(), 0);
}

// The result is true as soon as one parameter has the flag text 1, wherever it stands in the list.
// The text is not parsed or trimmed, so "01" and "1 " do not count.
void TestQmlMetadata::supportAnimation_data()
{
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<bool>("expected");

    QTest::newRow("empty list") << QStringList() << false;
    QTest::newRow("none") << QStringList{"0", "0"} << false;
    QTest::newRow("first") << QStringList{"1", "0"} << true;
    QTest::newRow("second") << QStringList{"0", "1"} << true;
    QTest::newRow("only the exact text 1") << QStringList{"yes", "1 ", "01", "true"} << false;
}

void TestQmlMetadata::supportAnimation()
{
    QFETCH(QStringList, flags);
    QFETCH(bool, expected);

    QmlKeyframesMetadata keyframes;
    for (const QString& flag : flags) {
        // Appending does not pass ownership, so keyframes is also given as the parent and deletes
        // the parameter with itself.
        auto* parameter = new QmlKeyframesParameter(&keyframes);
        parameter->setSupportAnimationFlag(flag);
        keyframes.appendParameter(parameter);
    }
    QCOMPARE(keyframes.supportAnimation(), expected);
    QCOMPARE(keyframes.property("supportAnimation").toBool(), expected);
}

// Versions are compared part by part from the left as numbers, with missing or unreadable parts
// taken as zero. The disabled column is true when the version is lower than the minimum.
void TestQmlMetadata::checkVersion_data()
{
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("disabled");

    QTest::newRow("no minimum") << "" << "0.1" << false;
    QTest::newRow("equal") << "1.5" << "1.5" << false;
    // The first parts decide, 2 against 1, so the lower second part does not matter.
    QTest::newRow("newer major, lower minor") << "1.5" << "2.0" << false;
    QTest::newRow("newer minor") << "1.5" << "1.6" << false;
    QTest::newRow("older minor") << "1.5" << "1.4" << true;
    QTest::newRow("older major") << "2" << "1.9" << true;
    // As text 1.10 would sort before 1.9, but as numbers 10 is greater than 9 and the feature
    // stays on.
    QTest::newRow("numbers, not text") << "1.9" << "1.10" << false;
    QTest::newRow("extra part on the version") << "1.5" << "1.5.1" << false;
    // The version is read as 1.5.0, which is below 1.5.1.
    QTest::newRow("extra part on the minimum") << "1.5.1" << "1.5" << true;
    QTest::newRow("missing parts are zero") << "1.0.0" << "1" << false;
    // The x becomes 0, so the minimum is 1.0 and equals the version.
    QTest::newRow("invalid part reads as zero") << "1.x" << "1.0" << false;
    // An empty version reads as 0.0, which is below 0.1.
    QTest::newRow("empty version") << "0.1" << "" << true;
}

void TestQmlMetadata::checkVersion()
{
    QFETCH(QString, minimum);
    QFETCH(QString, version);
    QFETCH(bool, disabled);

    QmlKeyframesMetadata keyframes;
    // Both animation flags are off by default, so they are turned on first; otherwise the test
    // could not see the gate turn them off.
    keyframes.setAllowAnimateIn(true);
    keyframes.setAllowAnimateOut(true);
    keyframes.setMinimumVersion(minimum);
    // Created after the setters, which emit on a change, so that it counts signals from
    // checkVersion alone.
    QSignalSpy spy(&keyframes, &QmlKeyframesMetadata::keyframesMetadataChanged);

    keyframes.checkVersion(version);
    QCOMPARE(keyframes.enabled(), !disabled);
    QCOMPARE(keyframes.allowAnimateIn(), !disabled);
    QCOMPARE(keyframes.allowAnimateOut(), !disabled);
    // A failed check clears enabled and both animation flags but leaves trimming allowed. As the
    // count below shows, it does so without a signal, so a listener is not told.
    QVERIFY(keyframes.allowTrim());
    QCOMPARE(spy.count(), 0);
}

void TestQmlMetadata::parameterSignalsOnlyOnChange_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();

    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    // Signals from writing the current value, the new value, and the new value again.
    QTest::addColumn<int>("sameBefore");
    QTest::addColumn<int>("changed");
    QTest::addColumn<int>("sameAfter");

    QTest::newRow("name") << "name" << QVariant("n") << 0 << 1 << 0;
    QTest::newRow("property") << "property" << QVariant("p") << 0 << 1 << 0;
    QTest::newRow("isSimple") << "isSimple" << QVariant(true) << 0 << 1 << 0;
    QTest::newRow("isCurve") << "isCurve" << QVariant(true) << 0 << 1 << 0;
    QTest::newRow("minimum") << "minimum" << QVariant(-3.5) << 0 << 1 << 0;
    QTest::newRow("maximum") << "maximum" << QVariant(7.25) << 0 << 1 << 0;
    // Not a number never equals itself.
    QTest::newRow("minimum NaN") << "minimum" << QVariant(nan) << 0 << 1 << 1;
    // With NaN the running count goes 0, 1, 2, where an ordinary number stops at 1, because the
    // repeated write compares as a change.
    QTest::newRow("maximum NaN") << "maximum" << QVariant(nan) << 0 << 1 << 1;
    QTest::newRow("explanation") << "explanation" << QVariant("e") << 0 << 1 << 0;
    // This writes the parameter's own objectName, so parameterChanged is emitted like for its
    // other properties.
    QTest::newRow("objectName") << "objectName" << QVariant("o") << 0 << 1 << 0;
    QTest::newRow("controlType") << "controlType" << QVariant("c") << 0 << 1 << 0;
    QTest::newRow("paraType") << "paraType" << QVariant("rect") << 0 << 1 << 0;
    QTest::newRow("defaultValue") << "defaultValue" << QVariant("0.5") << 0 << 1 << 0;
    QTest::newRow("value") << "value" << QVariant("1") << 0 << 1 << 0;
    QTest::newRow("factorFunc") << "factorFunc" << QVariant(QStringList{"f"}) << 0 << 1 << 0;
    // The flag is stored, and supportAnimation on the keyframes object reads it, but a later write
    // to it is not announced.
    QTest::newRow("supportAnimationFlag never signals")
        << "supportAnimationFlag" << QVariant("1") << 0 << 0 << 0;
}

// The spy is not cleared between writes, so the expected counts add up. For minimum with -3.5 the
// totals are 0, 1 and 1.
void TestQmlMetadata::parameterSignalsOnlyOnChange()
{
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    QFETCH(int, sameBefore);
    QFETCH(int, changed);
    QFETCH(int, sameAfter);

    QmlKeyframesParameter parameter;
    const QByteArray name = property.toLatin1();
    QSignalSpy spy(&parameter, &QmlKeyframesParameter::parameterChanged);

    // Writing back the value just read is the unchanged case, whatever the default is.
    QVERIFY(parameter.setProperty(name, parameter.property(name)));
    QCOMPARE(spy.count(), sameBefore);
    QVERIFY(parameter.setProperty(name, value));
    QCOMPARE(spy.count(), sameBefore + changed);
    QVERIFY(parameter.setProperty(name, value));
    QCOMPARE(spy.count(), sameBefore + changed + sameAfter);
}

ORVANTA_TEST_GUI_MAIN(TestQmlMetadata)
#include "tst_qmlmetadata.moc"
