#include "logcapture.h"
#include "ovlanvoe.h"
#include "qmlhtmleditor.h"
#include "qmltextmetadata.h"
#include "testsupport.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopedPointer>
#include <QtTest/QtTest>

// The text template record and the text editor a panel's document makes.
class TestPanelTypes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LogCapture::instance();
        OvLanvoe::registerCommonTypes();
    }

    void textMetadata_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");
        QTest::newRow("name") << "name" << QString::fromUtf8("Titre défilant");
        QTest::newRow("mlt_service") << "mlt_service"
                                     << "dynamictext";
        QTest::newRow("thumbnail") << "thumbnail"
                                   << "qrc:/icons/text/title 1.png";
        QTest::newRow("empty") << "name"
                               << "";
    }

    // Written by the document, read back unchanged by the program, and the
    // other way round.
    void textMetadata()
    {
        QFETCH(QString, property);
        QFETCH(QString, value);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick 2.12\nimport com.orvanta.qml 1.0\n"
                          "TextMetadata { id: meta\n"
                          "  function write(name, value) { meta[name] = value }\n"
                          "  function read(name) { return meta[name] } }\n",
                          QUrl());
        QScopedPointer<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto* meta = qobject_cast<QmlTextMetaData*>(object.data());
        QVERIFY(meta);
        QVERIFY(meta->name().isEmpty() && meta->mlt_service().isEmpty()
                && meta->thumbnail().isEmpty());

        QVERIFY(QMetaObject::invokeMethod(meta, "write", Q_ARG(QVariant, property),
                                          Q_ARG(QVariant, value)));
        const QString read = property == "name" ? meta->name()
            : property == "mlt_service"         ? meta->mlt_service()
                                                : meta->thumbnail();
        QCOMPARE(read, value);

        const QString other = value + " 2";
        QVERIFY(meta->setProperty(property.toLatin1().constData(), other));
        QVariant fromQml;
        QVERIFY(QMetaObject::invokeMethod(meta, "read", Q_RETURN_ARG(QVariant, fromQml),
                                          Q_ARG(QVariant, property)));
        QCOMPARE(fromQml.toString(), other);
    }

    // A text panel hands its file to the editor and listens for the end of
    // the edit; with no editor window the call is taken and nothing ends.
    void htmlEditorTakesAnEdit()
    {
        LogCapture::instance()->clear();
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(
            "import QtQuick 2.12\nimport com.orvanta.qml 1.0\n"
            "Item { property int ends: 0; property bool asked: false\n"
            "  HtmlEditor { id: editor; onClosed: ends++; onSaved: ends++ }\n"
            "  Component.onCompleted: { editor.edit('/tmp/text.html'); asked = true } }\n",
            QUrl());
        QScopedPointer<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QVERIFY(object->property("asked").toBool());
        QCoreApplication::processEvents();
        QCOMPARE(object->property("ends").toInt(), 0);
        QVERIFY2(LogCapture::instance()->records(Logger::Warning).isEmpty(),
                 qPrintable(LogCapture::instance()->messages().join('\n')));
    }
};

ORVANTA_TEST_MAIN(TestPanelTypes)

#include "tst_paneltypes.moc"
