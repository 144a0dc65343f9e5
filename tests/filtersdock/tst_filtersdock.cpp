#include "attachedfiltersmodel.h"
#include "filtersdock.h"
#include "lanvoe.h"
#include "logcapture.h"
#include "metadatamodel.h"
#include "mltcontroller.h"
#include "qmlfilter.h"
#include "qmlmetadata.h"
#include "testsupport.h"
#include "treepaths.h"

#include <Mlt.h>

#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest/QtTest>

namespace {

// An object that is no QmlFilter but has the same change signal: the dock
// must neither show it as the filter nor relay its signal.
class LookAlikeFilter : public QObject
{
    Q_OBJECT

signals:
    void filterPropertyValueChanged();
};

// What makes a filter page's document.
enum class Need
{
    Shown,
    Asked
};

enum class Announced
{
    Nothing,
    LookAlike,
    Filter
};

} // namespace

Q_DECLARE_METATYPE(Announced)

// The filters dock with the models it is given and a recording document in
// place of the filter view.
class TestFiltersDock : public QObject
{
    Q_OBJECT

private:
    static QDir fixtureDir()
    {
        return QDir(OrvantaTest::inSourceTree(ORVANTA_FILTERSDOCK_QML_DIR));
    }

    FiltersDock* makeDock(bool video = true, const QDir& qmlDir = fixtureDir())
    {
        auto* dock = new FiltersDock(&m_metadataModel, &m_attachedModel, video, qmlDir);
        m_docks << dock;
        return dock;
    }

    QmlFilter* makeFilter()
    {
        auto* filter = new QmlFilter(
            new Mlt::Filter(Mlt::Controller::singleton()->profile(), "brightness"), m_metadata);
        m_filters << filter;
        return filter;
    }

    // What the controller announces in a case: nothing, an object that is
    // no filter, or a filter.
    QObject* announcedObject(Announced announced, LookAlikeFilter& lookAlike)
    {
        if (announced == Announced::LookAlike)
            return &lookAlike;
        return announced == Announced::Filter ? makeFilter() : nullptr;
    }

    static QVariant root(FiltersDock* dock, const char* property)
    {
        return dock->rootObject()->property(property);
    }

    static QObject* rootObject(FiltersDock* dock, const char* property)
    {
        return root(dock, property).value<QObject*>();
    }

    static QObject* contextObject(FiltersDock* dock, const char* name)
    {
        return dock->qmlContext()->contextProperty(QString::fromLatin1(name)).value<QObject*>();
    }

    // A name's value as the dock's document sees it.
    static QVariant evaluate(FiltersDock* dock, const QString& expression)
    {
        QQmlExpression qml(dock->qmlContext(), dock->rootObject(), expression);
        return qml.evaluate();
    }

    static void call(FiltersDock* dock, const char* function, const QVariant& argument = QVariant())
    {
        if (argument.isValid())
            QVERIFY(
                QMetaObject::invokeMethod(dock->rootObject(), function, Q_ARG(QVariant, argument)));
        else
            QVERIFY(QMetaObject::invokeMethod(dock->rootObject(), function));
    }

    MetadataModel m_metadataModel;
    AttachedFiltersModel m_attachedModel;
    QmlMetadata* m_metadata = nullptr;
    QList<QPointer<FiltersDock>> m_docks;
    QList<QPointer<QmlFilter>> m_filters;

private slots:
    void initTestCase()
    {
        LogCapture::instance();
        QVERIFY(Mlt::Controller::singleton());
        m_metadata = new QmlMetadata(this);
        m_metadata->setObjectName(QStringLiteral("brightness"));
        m_metadata->setName(QStringLiteral("Brightness"));
        m_metadata->set_mlt_service(QStringLiteral("brightness"));
        QVERIFY(QFileInfo::exists(fixtureDir().filePath("views/filter/filterview.qml")));
    }

    void init() { LogCapture::instance()->clear(); }

    void cleanup()
    {
        // The controller deletes its filter objects after announcing the
        // next one; deleting them before the docks does the same here.
        qDeleteAll(m_filters);
        m_filters.clear();
        qDeleteAll(m_docks);
        m_docks.clear();
    }

    // Both pages on the one engine: each document loads and sees its own
    // dock, not the page made after it.
    void bothDocksLoadWithTheirOwnContext()
    {
        FiltersDock* video = makeDock(true);
        FiltersDock* audio = makeDock(false);
        QCOMPARE(video->objectName(), QString("videoFiltersDock"));
        QCOMPARE(audio->objectName(), QString("audioFiltersDock"));
        for (FiltersDock* dock : {video, audio}) {
            QVERIFY(dock->rootObject());
            QCOMPARE(dock->quickView()->engine(), Lanvoe::sharedEngine());
            QCOMPARE(rootObject(dock, "dockSeen"), dock);
            QCOMPARE(root(dock, "isVideoSeen").toBool(), dock->isVideo());
            QCOMPARE(contextObject(dock, "metadatamodel"), &m_metadataModel);
            QCOMPARE(contextObject(dock, "attachedfiltersmodel"), &m_attachedModel);
            for (const char* name : {"settings", "application", "view"})
                QVERIFY2(contextObject(dock, name), name);
            // Nothing is current yet, and loading asked for no filter: the
            // page chooses its filter when it is shown.
            QCOMPARE(root(dock, "hasFilter").toBool(), false);
            QCOMPARE(root(dock, "hasMetadata").toBool(), false);
            QCOMPARE(root(dock, "requestsHeard").toList(), QVariantList{});
        }
        // The document's own folder serves its imports.
        const QStringList imports = Lanvoe::sharedEngine()->importPathList();
        QVERIFY2(imports.contains(fixtureDir().filePath("views/filter")),
                 qPrintable(imports.join('\n')));

        // An object the window adds is seen by that page's document only.
        QObject window;
        video->setExtraQmlContextProperty(QStringLiteral("mainwindow"), &window);
        QCOMPARE(video->extraQmlContextProperty(QStringLiteral("mainwindow")), &window);
        QCOMPARE(evaluate(video, "mainwindow").value<QObject*>(), &window);
        QCOMPARE(evaluate(audio, "typeof mainwindow").toString(), QString("undefined"));
        QVERIFY(!audio->extraQmlContextProperty(QStringLiteral("mainwindow")));
    }

    // The document's choice reaches whoever listens to the dock.
    void viewRequestsAreRelayed()
    {
        FiltersDock* dock = makeDock();
        QSignalSpy requested(dock, &FiltersDock::currentFilterRequested);
        call(dock, "choose", 3);
        QCOMPARE(requested.count(), 1);
        QCOMPARE(requested.first().first().toInt(), 3);
    }

    void announcedFilter_data()
    {
        QTest::addColumn<Announced>("announced");
        QTest::addColumn<bool>("withMetadata");
        QTest::addColumn<int>("index");
        QTest::newRow("nothing, no row") << Announced::Nothing << false << -1;
        QTest::newRow("look-alike object") << Announced::LookAlike << true << 2;
        QTest::newRow("filter") << Announced::Filter << true << 1;
    }

    // Whatever the controller announces, the document's function runs once
    // with the row and the context holds the filter only when it is one.
    void announcedFilter()
    {
        QFETCH(Announced, announced);
        QFETCH(bool, withMetadata);
        QFETCH(int, index);
        FiltersDock* dock = makeDock();
        LookAlikeFilter lookAlike;
        QObject* given = announcedObject(announced, lookAlike);
        QObject* expectedFilter = announced == Announced::Filter ? given : nullptr;
        QmlMetadata* meta = withMetadata ? m_metadata : nullptr;

        QSignalSpy changed(dock, &FiltersDock::currentFilterChanged);
        QSignalSpy parameter(dock, &FiltersDock::filterParameterChanged);
        dock->setCurrentFilter(given, meta, index);

        QCOMPARE(changed.count(), 1);
        QCOMPARE(root(dock, "setCount").toInt(), 1);
        QCOMPARE(root(dock, "lastSetIndex").toInt(), index);
        QCOMPARE(rootObject(dock, "filterAtSet"), expectedFilter);
        QCOMPARE(rootObject(dock, "metadataAtSet"), meta);
        QCOMPARE(contextObject(dock, "filter"), expectedFilter);
        QCOMPARE(contextObject(dock, "metadata"), meta);
        QCOMPARE(dock->currentFilter(), expectedFilter);

        if (announced == Announced::Filter)
            emit static_cast<QmlFilter*>(given)->filterPropertyValueChanged();
        else
            emit lookAlike.filterPropertyValueChanged();
        QCOMPARE(parameter.count(), announced == Announced::Filter ? 1 : 0);
    }

    // Only the current filter's changes are passed on, once each, however
    // often it is announced.
    void parameterChangesOfTheCurrentFilterOnly()
    {
        FiltersDock* dock = makeDock();
        QmlFilter* first = makeFilter();
        QmlFilter* second = makeFilter();
        QSignalSpy parameter(dock, &FiltersDock::filterParameterChanged);

        dock->setCurrentFilter(first, m_metadata, 0);
        // The controller announces the shown filter again to refresh its
        // panel.
        dock->setCurrentFilter(first, m_metadata, 0);
        emit first->filterPropertyValueChanged();
        QCOMPARE(parameter.count(), 1);

        // Announced without a clear in between.
        dock->setCurrentFilter(second, m_metadata, 1);
        emit first->filterPropertyValueChanged();
        QCOMPARE(parameter.count(), 1);
        emit second->filterPropertyValueChanged();
        QCOMPARE(parameter.count(), 2);

        dock->clearCurrentFilter(0);
        emit second->filterPropertyValueChanged();
        QCOMPARE(parameter.count(), 2);
    }

    // The view takes its panel down while it still sees the old filter;
    // afterwards nothing in the view refers to it, so the controller can
    // delete it.
    void clearingLeavesNoFilterInTheView()
    {
        FiltersDock* dock = makeDock();
        QmlFilter* filter = makeFilter();
        dock->setCurrentFilter(filter, m_metadata, 0);
        QCOMPARE(root(dock, "hasFilter").toBool(), true);

        dock->clearCurrentFilter(1);
        QCOMPARE(root(dock, "clearCount").toInt(), 1);
        QCOMPARE(root(dock, "lastClearIndex").toInt(), 1);
        QCOMPARE(rootObject(dock, "filterAtClear"), filter);
        QCOMPARE(rootObject(dock, "metadataAtClear"), static_cast<QObject*>(nullptr));
        QCOMPARE(contextObject(dock, "filter"), static_cast<QObject*>(nullptr));
        QCOMPARE(contextObject(dock, "metadata"), static_cast<QObject*>(nullptr));
        QCOMPARE(root(dock, "hasFilter").toBool(), false);
        QCOMPARE(root(dock, "hasMetadata").toBool(), false);
        QVERIFY(!dock->currentFilter());

        delete filter;
        QVERIFY(evaluate(dock, "filter === null").toBool());
        QVERIFY(!dock->currentFilter());
    }

    // A panel's playhead function stops with its panel; the next panel
    // connects its own.
    void panelPlayheadFunctionsEndWithThePanel()
    {
        FiltersDock* dock = makeDock();
        QmlFilter* first = makeFilter();
        QmlFilter* second = makeFilter();
        dock->setCurrentFilter(first, m_metadata, 0);
        call(dock, "followPlayhead");
        dock->onChangePosition();
        QCOMPARE(root(dock, "playheadCalls").toInt(), 1);

        dock->clearCurrentFilter(1);
        dock->setCurrentFilter(second, m_metadata, 1);
        dock->onChangePosition();
        QCOMPARE(root(dock, "playheadCalls").toInt(), 1);

        call(dock, "followPlayhead");
        dock->onChangePosition();
        QCOMPARE(root(dock, "playheadCalls").toInt(), 2);
    }

    void playheadOnlyWithACurrentFilter_data()
    {
        QTest::addColumn<Announced>("announced");
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<int>("expected");
        QTest::newRow("nothing") << Announced::Nothing << false << 0;
        QTest::newRow("look-alike object") << Announced::LookAlike << false << 0;
        QTest::newRow("filter") << Announced::Filter << false << 3;
        QTest::newRow("filter cleared") << Announced::Filter << true << 0;
    }

    // However often the timeline reports the playhead, panels hear of it
    // only while a filter is shown.
    void playheadOnlyWithACurrentFilter()
    {
        QFETCH(Announced, announced);
        QFETCH(bool, cleared);
        QFETCH(int, expected);
        FiltersDock* dock = makeDock();
        LookAlikeFilter lookAlike;
        QObject* given = announcedObject(announced, lookAlike);
        dock->setCurrentFilter(given, m_metadata, 0);
        if (cleared)
            dock->clearCurrentFilter(-1);
        // Counted from here: clearing drops every connection to the signal.
        QSignalSpy moved(dock, &FiltersDock::positionChanged);
        for (int i = 0; i < 3; ++i)
            dock->onChangePosition();
        QCOMPARE(moved.count(), expected);
    }

    void position_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QList<int>>("written");
        QTest::addColumn<QList<int>>("emitted");
        // A panel's writes always seek, the same frame again included.
        QTest::newRow("property") << "property" << QList<int>{5, 5, 0} << QList<int>{5, 5, 0};
        QTest::newRow("document") << "document" << QList<int>{7, 7, 2} << QList<int>{7, 7, 2};
        // The timeline's reports of where it is are never sent back to it
        // as seeks: while playing, each would stop it.
        QTest::newRow("timeline") << "timeline" << QList<int>{4, 4, 0, 9} << QList<int>{};
    }

    void position()
    {
        QFETCH(QString, writer);
        QFETCH(QList<int>, written);
        QFETCH(QList<int>, emitted);
        FiltersDock* dock = makeDock();
        QCOMPARE(dock->property("position").toInt(), 0);
        QCOMPARE(evaluate(dock, "filterDock.position").toInt(), 0);
        QSignalSpy seeks(dock, &FiltersDock::changePosition);
        for (int value : written) {
            if (writer == "property")
                dock->setProperty("position", value);
            else if (writer == "document")
                call(dock, "setDockPosition", value);
            else
                dock->setCurrentClipFrameFromTimeline(value);
            QCOMPARE(dock->position(), value);
        }
        QList<int> seen;
        for (const QList<QVariant>& arguments : qAsConst(seeks))
            seen << arguments.first().toInt();
        QCOMPARE(seen, emitted);
    }

    void documentMadeWhenFirstNeeded_data()
    {
        QTest::addColumn<int>("need");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("shown, filter current") << int(Need::Shown) << false;
        QTest::newRow("shown, filter cleared") << int(Need::Shown) << true;
        QTest::newRow("asked for, filter current") << int(Need::Asked) << false;
        QTest::newRow("asked for, filter cleared") << int(Need::Asked) << true;
    }

    // The document waits until the page is shown or its view is asked for;
    // it then starts from what the dock was told meanwhile (the last
    // filter and row, the fades), and making it asks for no filter.
    void documentMadeWhenFirstNeeded()
    {
        QFETCH(int, need);
        QFETCH(bool, cleared);
        FiltersDock* dock = makeDock();
        QSignalSpy requested(dock, &FiltersDock::currentFilterRequested);
        QmlFilter* filter = makeFilter();
        dock->setCurrentFilter(filter, m_metadata, 0);
        dock->setCurrentFilter(filter, m_metadata, 2);
        if (cleared)
            dock->clearCurrentFilter(1);
        dock->setFadeInDuration(25);
        QVERIFY(!dock->isViewLoaded());

        if (Need(need) == Need::Shown) {
            dock->resize(400, 300);
            dock->show();
            QVERIFY(dock->isViewLoaded());
            QTRY_COMPARE(root(dock, "reChooseCount").toInt(), 1);
        }
        QVERIFY(dock->rootObject());
        QVERIFY(dock->isViewLoaded());
        QCOMPARE(root(dock, "setCount").toInt(), cleared ? 0 : 1);
        QCOMPARE(root(dock, "clearCount").toInt(), cleared ? 1 : 0);
        if (cleared) {
            QCOMPARE(root(dock, "lastClearIndex").toInt(), 1);
        } else {
            QCOMPARE(root(dock, "lastSetIndex").toInt(), 2);
            QCOMPARE(rootObject(dock, "filterAtSet"), filter);
        }
        QObject* in = dock->rootObject()->findChild<QObject*>(QStringLiteral("fadeIn"));
        QVERIFY(in);
        QCOMPARE(in->property("duration").toInt(), 25);
        QCOMPARE(requested.count(), 0);
        dock->hide();
    }

    // The page asks the view to choose its filter again each time it comes
    // into view; going out of view calls nothing.
    void showingChoosesAgain()
    {
        FiltersDock* dock = makeDock();
        dock->resize(400, 300);
        QCOMPARE(root(dock, "reChooseCount").toInt(), 0);
        dock->show();
        QTRY_COMPARE(root(dock, "reChooseCount").toInt(), 1);
        dock->hide();
        QTRY_VERIFY(!dock->isVisible());
        dock->show();
        QTRY_COMPARE(root(dock, "reChooseCount").toInt(), 2);
        dock->hide();
        QTRY_VERIFY(!dock->isVisible());
        QCOMPARE(root(dock, "reChooseCount").toInt(), 2);
        QCOMPARE(root(dock, "setCount").toInt(), 0);
        QCOMPARE(root(dock, "clearCount").toInt(), 0);
    }

    void fades_data()
    {
        QTest::addColumn<bool>("fadeIn");
        QTest::addColumn<int>("duration");
        QTest::newRow("in") << true << 25;
        QTest::newRow("out") << false << 40;
    }

    // A fade length reaches the object of that name wherever it sits in the
    // document, and no other.
    void fades()
    {
        QFETCH(bool, fadeIn);
        QFETCH(int, duration);
        FiltersDock* dock = makeDock();
        if (fadeIn)
            dock->setFadeInDuration(duration);
        else
            dock->setFadeOutDuration(duration);
        QQuickItem* root = dock->rootObject();
        QObject* in = root->findChild<QObject*>(QStringLiteral("fadeIn"));
        QObject* out = root->findChild<QObject*>(QStringLiteral("fadeOut"));
        QVERIFY(in && out);
        QCOMPARE(in->property("duration").toInt(), fadeIn ? duration : -1);
        QCOMPARE(out->property("duration").toInt(), fadeIn ? -1 : duration);
        QCOMPARE(fadeIn ? dock->fadeInDuration() : dock->fadeOutDuration(), duration);
    }

    // A view without fade objects, or with no document at all, takes every
    // call without complaint.
    void viewWithoutFadesOrDocument_data()
    {
        QTest::addColumn<bool>("withDocument");
        QTest::newRow("document without fades") << true;
        QTest::newRow("no document") << false;
    }

    void viewWithoutFadesOrDocument()
    {
        QFETCH(bool, withDocument);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString document = QDir(folder.path()).filePath("views/filter/filterview.qml");
        if (withDocument) {
            QVERIFY(QDir().mkpath(QFileInfo(document).path()));
            QFile file(document);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("import QtQuick 2.12\nItem { signal currentFilterRequested(int index)\n"
                       "function setCurrentFilter(index) {}\n"
                       "function clearCurrentFilter(index) {}\n"
                       "function reChooseFilter() {} }\n");
        }
        QVERIFY(QDir(folder.path()).mkdir("modules"));
        FiltersDock* dock = makeDock(true, QDir(folder.path()));
        QCOMPARE(bool(dock->rootObject()), withDocument);
        // The shared modules of the QML folder serve every document.
        QVERIFY(Lanvoe::sharedEngine()->importPathList().contains(
            QDir(folder.path()).filePath("modules")));
        QCOMPARE(LogCapture::instance()->contains(Logger::Warning, document), !withDocument);
        LogCapture::instance()->clear();

        QmlFilter* filter = makeFilter();
        dock->setFadeInDuration(25);
        dock->setFadeOutDuration(25);
        dock->setCurrentFilter(filter, m_metadata, 0);
        dock->onChangePosition();
        dock->clearCurrentFilter(-1);
        dock->show();
        dock->hide();
        QCOMPARE(contextObject(dock, "filter"), static_cast<QObject*>(nullptr));
        QVERIFY2(LogCapture::instance()->records(Logger::Warning).isEmpty(),
                 qPrintable(LogCapture::instance()->messages().join('\n')));
    }
};

ORVANTA_TEST_MAIN(TestFiltersDock)

#include "tst_filtersdock.moc"
