/*
 * Creates small QML documents from strings and checks what the type registration of OvLanvoe
 * offers to them. initTestCase() registers the types once for the process; each test then builds
 * its own engine and component, so no QML object passes from one row to the next. The tests cover
 * types that can be created, types that QML may name but not create, an enumeration value, and the
 * way File splits a URL.
 */
#include "ovlanvoe.h"
#include "testsupport.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopedPointer>
#include <QtTest/QtTest>

// The QML types of the program, as a QML document sees them once the
// window registered them.
class TestQmlTypes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { OvLanvoe::registerCommonTypes(); }

    void creatable_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("className");
        const QString qml = "com.orvanta.qml 1.0";
        const QString controls = "Orvanta.Controls 1.0";
        QTest::newRow("File") << qml << "File" << "QmlFile";
        QTest::newRow("HtmlEditor") << qml << "HtmlEditor" << "QmlHtmlEditor";
        QTest::newRow("Metadata") << qml << "Metadata" << "QmlMetadata";
        QTest::newRow("TextMetadata") << qml << "TextMetadata" << "QmlTextMetaData";
        QTest::newRow("Parameter") << qml << "Parameter" << "QmlKeyframesParameter";
        QTest::newRow("Utilities") << qml << "Utilities" << "OvLanvoe";
        QTest::newRow("FileSaveDialog") << qml << "FileSaveDialog" << "FileSaveDialog";
        QTest::newRow("ColorPickerItem") << controls << "ColorPickerItem" << "ColorPickerItem";
        QTest::newRow("ColorWheelItem") << controls << "ColorWheelItem" << "ColorWheelItem";
        // For this row and the next three only the base class is named; inherits() accepts any
        // class derived from QQuickItem.
        QTest::newRow("TimelinePlayhead") << controls << "TimelinePlayhead" << "QQuickItem";
        QTest::newRow("TimelineTriangle") << controls << "TimelineTriangle" << "QQuickItem";
        QTest::newRow("TimelineTransition") << controls << "TimelineTransition" << "QQuickItem";
        QTest::newRow("TimelineWaveform") << controls << "TimelineWaveform" << "QQuickItem";
    }

    void creatable()
    {
        QFETCH(QString, module);
        QFETCH(QString, type);
        QFETCH(QString, className);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // For the first row the text becomes import com.orvanta.qml 1.0 and, on the next line,
        // File {}. The empty URL gives the document no location of its own.
        component.setData(QString("import %1\n%2 {}\n").arg(module, type).toUtf8(), QUrl());
        // Declared last, the object is destroyed before the component and the engine it depends
        // on. create() gives null on an error, with the reason in errorString().
        QScopedPointer<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QVERIFY2(object->inherits(className.toLatin1().constData()),
                 object->metaObject()->className());
    }

    void uncreatable_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("MetadataModel") << "MetadataModel";
        QTest::newRow("AttachedFiltersModel") << "AttachedFiltersModel";
    }

    void uncreatable()
    {
        QFETCH(QString, type);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(QString("import com.orvanta.qml 1.0\n%1 {}\n").arg(type).toUtf8(), QUrl());
        QScopedPointer<QObject> object(component.create());
        // Null alone would also come from a misspelt type or a failed import, so the message is
        // checked too.
        QVERIFY(!object);
        QVERIFY2(component.errorString().contains(
                     QString("You cannot create a %1 from QML.").arg(type)),
                 qPrintable(component.errorString()));
    }

    // The models' enumerations are there for the panels' bindings.
    void metadataModelEnumReachesQml()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick 2.0\nimport com.orvanta.qml 1.0\n"
                          "QtObject { property int kind: MetadataModel.AudioFilter }\n",
                          QUrl());
        QScopedPointer<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        // An enumeration name that QML cannot resolve would leave the int property at 0, so the
        // value 3 shows that the lookup worked.
        QCOMPARE(object->property("kind").toInt(), 3);
    }

    void fileKeepsOnlyThePath()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import com.orvanta.qml 1.0\n"
                          "File { url: 'file://user@host/tmp/a%20b/c.txt?x=1' }\n",
                          QUrl());
        QScopedPointer<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        // User, host and query are dropped and %20 is decoded: the URL gives c.txt as the file
        // name and /tmp/a b as the folder.
        QCOMPARE(object->property("fileName").toString(), QString("c.txt"));
        QCOMPARE(object->property("path").toString(), QString("/tmp/a b"));
    }
};

ORVANTA_TEST_MAIN(TestQmlTypes)

#include "tst_qmltypes.moc"
