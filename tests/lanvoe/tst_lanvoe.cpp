/*
 * Checks how the QML folder is derived from an executable's location, that the shared engine and
 * the application object are single instances, and what QML reads through the common context
 * properties. The folder lookup is tested in process against made-up trees, then through a copied
 * executable that prints its own answer as a child process. The QML tests make a context below the
 * shared engine's root context, call setCommonProperties on it and only then create a small inline
 * document in it. Locale, cursor and palette are process-wide, so the tests that depend on them
 * set or restore them.
 */
#include "testsupport.h"

#include "lanvoe.h"
#include "qmlapplication.h"
#include "qmlview.h"
#include "tamselsettings.h"
#include "treepaths.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QScopedPointer>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <clocale>
#include <cstdio>

namespace {

// Prints the QML folder the running executable derives; run from a copy of
// this executable placed in a temporary application tree.
const bool printQmlDirRegistered = OrvantaTest::registerChild("printQmlDir", [](int, char**) {
    // The path goes out in the file system encoding and without a line end, so the parent can
    // decode the whole output as one path.
    const QByteArray path = QFile::encodeName(Lanvoe::qmlDir().absolutePath());
    std::fputs(path.constData(), stdout);
    std::fflush(stdout);
    return 0;
});

// Builds an object from inline QML, or warns with the component's errors and returns null. The
// caller owns the object and must keep the context alive longer, since bindings look up names
// there; the tests do so by declaring the context before the scoped pointer.
QObject* createFromQml(QQmlContext* context, const QByteArray& qml)
{
    QQmlComponent component(Lanvoe::sharedEngine());
    component.setData(qml, QUrl());
    QObject* object = component.create(context);
    if (!object)
        qWarning("%s", qPrintable(component.errorString()));
    return object;
}

} // namespace

class TestLanvoe : public QObject
{
    Q_OBJECT

private slots:
    void qmlDirFollowsLayout_data();
    void qmlDirFollowsLayout();
    void qmlDirStartsAtRunningExecutable();
    void sharedEngineIsOne();
    void applicationIsOne();
    void applicationPropertiesInQml_data();
    void applicationPropertiesInQml();
    void commonProperties();
    void toolTipColoursFollowPalette();
    void viewPosFollowsWindow();
};

// The columns are folders and files to create, the executable's folder and the expected result,
// all relative to a temporary root. Taken together, the rows describe a walk that starts at the
// parent of the executable folder and tries Resources, share, orvanta and qml in turn, entering
// those that exist.
void TestLanvoe::qmlDirFollowsLayout_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("executableDir");
    QTest::addColumn<QString>("expected");

    QTest::newRow("application tree")
        << QStringList{"app/bin", "app/Resources/share/orvanta/qml"} << QStringList()
        << "app/bin" << "app/Resources/share/orvanta/qml";
    QTest::newRow("prefix install without Resources")
        << QStringList{"usr/bin", "usr/share/orvanta/qml"} << QStringList()
        << "usr/bin" << "usr/share/orvanta/qml";
    QTest::newRow("both present: Resources wins")
        << QStringList{"p/bin", "p/Resources/share/orvanta/qml", "p/share/orvanta/qml"}
        << QStringList() << "p/bin" << "p/Resources/share/orvanta/qml";
    QTest::newRow("macOS bundle")
        << QStringList{"Orvanta.app/Contents/MacOS",
                       "Orvanta.app/Contents/Resources/share/orvanta/qml"}
        << QStringList() << "Orvanta.app/Contents/MacOS"
        << "Orvanta.app/Contents/Resources/share/orvanta/qml";
    QTest::newRow("nothing there: parent of the executable folder")
        << QStringList{"p/bin"} << QStringList() << "p/bin" << "p";
    QTest::newRow("stops at the deepest folder reached")
        << QStringList{"p/bin", "p/Resources/share"} << QStringList() << "p/bin"
        << "p/Resources/share";
    // Without share, orvanta is still looked for directly below Resources, so one gap does not end
    // the walk.
    QTest::newRow("a missing level is skipped")
        << QStringList{"p/bin", "p/Resources/orvanta/qml"} << QStringList() << "p/bin"
        << "p/Resources/orvanta/qml";
    // p/Resources exists but is a plain file, so the walk stays at p and goes on to share.
    QTest::newRow("a file is not a level")
        << QStringList{"p/bin", "p/share/orvanta/qml"} << QStringList{"p/Resources"} << "p/bin"
        << "p/share/orvanta/qml";
    QTest::newRow("qml beside the executable is not looked at")
        << QStringList{"p/bin/qml"} << QStringList() << "p/bin" << "p";
}

void TestLanvoe::qmlDirFollowsLayout()
{
    QFETCH(QStringList, folders);
    QFETCH(QStringList, files);
    QFETCH(QString, executableDir);
    QFETCH(QString, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    for (const QString& folder : folders)
        QVERIFY(QDir(root.path()).mkpath(folder));
    // Opening for writing creates an empty file, which needs its parent folder to exist already;
    // hence the folders come first.
    for (const QString& file : files) {
        QFile f(root.filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    const QDir dir = Lanvoe::qmlDirForExecutableDir(root.filePath(executableDir));
    // Cleaning both paths keeps a leftover ".." or doubled separator from counting as a
    // difference.
    QCOMPARE(QDir::cleanPath(dir.absolutePath()), QDir::cleanPath(root.filePath(expected)));
}

void TestLanvoe::qmlDirStartsAtRunningExecutable()
{
    // A copy of this executable in <tmp>/app/bin must find <tmp>/app/Resources/...
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir(root.path()).mkpath("app/bin"));
    QVERIFY(QDir(root.path()).mkpath("app/Resources/share/orvanta/qml"));
    const QString copy = root.filePath("app/bin/tst_lanvoe");
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The test support library starts a child function by this variable.
    env.insert("ORVANTA_TEST_CHILD", "printQmlDir");
    // The copy has left the build tree, so the library folder is put in front of any inherited
    // search path. An empty old path is not appended, because a trailing colon would add the
    // current folder to the search.
    const QString libraries = OrvantaTest::inBuildTree(LANVOE_TEST_LIBRARY_DIR);
    const QString oldPath = env.value("LD_LIBRARY_PATH");
    env.insert("LD_LIBRARY_PATH", oldPath.isEmpty() ? libraries : libraries + ':' + oldPath);
    process.setProcessEnvironment(env);
    process.start(copy, QStringList());
    QVERIFY(process.waitForStarted(10000));
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(QDir::cleanPath(QFile::decodeName(process.readAllStandardOutput())),
             QDir::cleanPath(root.filePath("app/Resources/share/orvanta/qml")));
}

void TestLanvoe::sharedEngineIsOne()
{
    QQmlEngine* engine = Lanvoe::sharedEngine();
    QVERIFY(engine);
    QCOMPARE(Lanvoe::sharedEngine(), engine);
    QVERIFY(!engine->parent());
}

void TestLanvoe::applicationIsOne()
{
    QmlApplication* application = &QmlApplication::singleton();
    QCOMPARE(&QmlApplication::singleton(), application);
    QVERIFY(!application->parent());
}

void TestLanvoe::applicationPropertiesInQml_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("expected");

    QString os;
#if defined(Q_OS_MACOS)
    os = "OS X";
#elif defined(Q_OS_WIN)
    os = "Windows";
#elif defined(Q_OS_LINUX)
    os = "Linux";
#endif
    // On a platform not listed above the string stays empty and the row is left out.
    if (!os.isEmpty())
        QTest::newRow("OS names the running platform") << "OS" << QVariant(os);
#ifndef Q_OS_MACOS
    QTest::newRow("dialogs are window-modal") << "dialogModality" << QVariant(int(Qt::WindowModal));
#endif
    QTest::newRow("numeric locale") << "numericLocale" << QVariant(QString("C"));
    // The test moves the cursor to this point before it reads the property.
    QTest::newRow("mouse position") << "mousePos" << QVariant(QPoint(41, 53));
}

void TestLanvoe::applicationPropertiesInQml()
{
    QFETCH(QString, property);
    QFETCH(QVariant, expected);

    std::setlocale(LC_NUMERIC, "C");
    QCursor::setPos(41, 53);

    QQmlContext context(Lanvoe::sharedEngine()->rootContext());
    Lanvoe::setCommonProperties(&context);
    // Component.onCompleted runs before create returns, so value is already filled when it is read
    // below. It is a plain assignment, not a binding, and keeps what application held at that
    // moment.
    QScopedPointer<QObject> object(createFromQml(
        &context, "import QtQuick 2.0\nQtObject { property var value\n"
                  "Component.onCompleted: value = application." + property.toLatin1() + " }"));
    QVERIFY(object);
    QVariant value = object->property("value");
    // A var property may hand back another type than the row holds, so both sides are brought to
    // the row's type before comparing.
    QVERIFY(value.convert(expected.userType()));
    QCOMPARE(value, expected);
}

void TestLanvoe::commonProperties()
{
    QQmlContext context(Lanvoe::sharedEngine()->rootContext());
    Lanvoe::setCommonProperties(&context);
    QCOMPARE(context.contextProperty("settings").value<QObject*>(),
             static_cast<QObject*>(&TamselSettings::singleton()));
    QCOMPARE(context.contextProperty("application").value<QObject*>(),
             static_cast<QObject*>(&QmlApplication::singleton()));

    // Null is tolerated.
    Lanvoe::setCommonProperties(nullptr);
}

// Checks that QML bindings read the new tooltip colours once paletteChanged is emitted. The test
// emits the signal itself and so does not depend on the platform announcing the palette change.
void TestLanvoe::toolTipColoursFollowPalette()
{
    const QPalette original = QGuiApplication::palette();

    QQmlContext context(Lanvoe::sharedEngine()->rootContext());
    Lanvoe::setCommonProperties(&context);
    QScopedPointer<QObject> object(createFromQml(&context,
        "import QtQuick 2.0\n"
        "QtObject {\n"
        "    property color base: application.toolTipBaseColor\n"
        "    property color text: application.toolTipTextColor\n"
        "}\n"));
    QVERIFY(object);
    QCOMPARE(object->property("base").value<QColor>(),
             original.color(QPalette::Current, QPalette::ToolTipBase));
    QCOMPARE(object->property("text").value<QColor>(),
             original.color(QPalette::Current, QPalette::ToolTipText));

    QPalette themed = original;
    themed.setColor(QPalette::ToolTipBase, QColor("#123456"));
    themed.setColor(QPalette::ToolTipText, QColor("#fedcba"));
    QGuiApplication::setPalette(themed);
    // The spy starts after setPalette, so its count covers just the emission on the next line.
    QSignalSpy spy(&QmlApplication::singleton(), &QmlApplication::paletteChanged);
    emit QmlApplication::singleton().paletteChanged();
    QCOMPARE(spy.count(), 1);

    QCOMPARE(object->property("base").value<QColor>(), QColor("#123456"));
    QCOMPARE(object->property("text").value<QColor>(), QColor("#fedcba"));

    // The palette belongs to the whole application, so it is put back for the tests that follow,
    // and the signal makes live bindings read it again.
    QGuiApplication::setPalette(original);
    emit QmlApplication::singleton().paletteChanged();
}

void TestLanvoe::viewPosFollowsWindow()
{
    // Declared outside the block so that it outlives the window and can show that the view was
    // destroyed.
    QPointer<QmlView> view;
    {
        QWindow window;
        window.setGeometry(100, 120, 200, 150);
        window.show();
        view = new QmlView(&window);
        QCOMPARE(view->parent(), &window);

        const QPoint before = view->property("pos").toPoint();
        QCOMPARE(before, window.mapToGlobal(QPoint(0, 0)));
        // Only the difference is checked, since the window system may have placed the window
        // elsewhere than asked.
        window.setPosition(window.position() + QPoint(70, 30));
        QCOMPARE(view->property("pos").toPoint(), before + QPoint(70, 30));
    }
    // The view is the window's child and goes with it.
    QVERIFY(view.isNull());
}

// The Q_OBJECT class is declared in this source file, so moc's output is included after it.
ORVANTA_TEST_GUI_MAIN(TestLanvoe)
#include "tst_lanvoe.moc"
