// The sticker dock over a folder of stickers and animations the test makes,
// with a program side that keeps the clip documents it is handed: how the
// class type places the picture, what reaches the program on a preview, an
// add, a drag and a change of animation, and the tip shown when the dock
// appears.

#include "dockfixture.h"
#include "fakemaininterface.h"
#include "testsupport.h"

#include "baselistview.h"
#include "helptipdialog.h"
#include "layoutcheck.h"
#include "stickerdocument.h"
#include "stickerdockwidget.h"
#include "stickeritemmodel.h"
#include "tamselsettings.h"
#include "util.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QStandardItem>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace DockFixture;

namespace {

const char* const kStaticRect = "0.1 0.7 0.5 0.5 1";
// Two keys one second apart: the position moves from 0 0 to 0.5 0.5 while the size stays 0.5 0.5.
// The tests expect type B to leave this text untouched, which tells it apart from kStaticRect in a
// built document.
const char* const kKeyframes = "00:00:00.000~=0 0 0.5 0.5 1;00:00:01.000~=0.5 0.5 0.5 0.5 1";

// An animation document: one producer with placeholder resource and hash,
// and a size-and-position filter with the rectangle. extraFilter goes after
// it, producerExtra before the producer's resource.
QByteArray animation(const QString& rect, const QString& extraFilter = QString(),
                     const QString& producerExtra = QString(),
                     const QString& hash = QStringLiteral("<property name=\"orvanta:hash\">0</property>"))
{
    // The four texts go in through one arg() call, which replaces all places in a single pass, so
    // a percent sign inside an inserted text is not taken for another place. The distort value
    // starts at 5 because types A and B are expected to write 1 and 0; a 5 in the result therefore
    // means the filter was left alone. An empty hash argument leaves the property out altogether,
    // which is not the same as passing an empty property element.
    return QStringLiteral(
               "<mlt><producer id=\"p\">%3"
               "<property name=\"resource\">placeholder.png</property>"
               "<property name=\"mlt_service\">pixbuf</property>%4"
               "<filter><property name=\"mlt_service\">affine</property>"
               "<property name=\"orvanta:filter\">affineSizePosition</property>"
               "<property name=\"transition.distort\">5</property>"
               "<property name=\"transition.rect_anim_relative\">%1</property></filter>%2"
               "</producer></mlt>")
        .arg(rect, extraFilter, producerExtra, hash)
        .toUtf8();
}

// A 64 x 48 picture of the colour with transparent corners.
bool drawPicture(const QString& path, const QColor& colour)
{
    // A new QImage has undefined pixels, so the transparent fill has to come before the ellipse.
    // The ellipse leaves the four corners clear, and layout() reads one of them to see the
    // background behind the picture. The size 64 x 48 comes back in placement() as the expected
    // image width and height.
    QImage image(64, 48, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(image.rect());
    // The painter has to let go of the image before it is saved. The file format follows from the
    // suffix of the path, and mkpath also succeeds for a folder that already exists.
    painter.end();
    return QDir().mkpath(QFileInfo(path).absolutePath()) && image.save(path);
}

// The value of the first property of that name in the element.
QString valueOf(const QDomElement& element, const QString& name)
{
    // elementsByTagName goes through all descendants in document order, so for a producer this
    // also sees the properties inside its filters. The name must match exactly: "filter.resource"
    // does not answer a search for "resource". Called on the document element, it finds the first
    // match in the whole document.
    const QDomNodeList properties = element.elementsByTagName(QStringLiteral("property"));
    for (int i = 0; i < properties.size(); ++i) {
        const QDomElement property = properties.at(i).toElement();
        if (property.attribute(QStringLiteral("name")) == name)
            return property.text();
    }
    // A marker instead of an empty string, so that a missing property and one that is present but
    // empty give different results. documentEdges() relies on this for the empty hash.
    return QStringLiteral("<none>");
}

QDomElement filterOf(const QDomDocument& document, int index = 0)
{
    return document.elementsByTagName(QStringLiteral("filter")).at(index).toElement();
}

// The names of the producer's own properties, in order.
QStringList propertyNames(const QDomElement& producer)
{
    // Walks direct children only, unlike valueOf(), so the properties of filters inside the
    // producer stay out of the list and the order can be compared exactly.
    QStringList names;
    for (QDomElement child = producer.firstChildElement(QStringLiteral("property"));
         !child.isNull(); child = child.nextSiblingElement(QStringLiteral("property")))
        names << child.attribute(QStringLiteral("name"));
    return names;
}

// Answers every tip that opens while it lives with the action, and counts
// them.
class TipAnswerer : public QObject
{
public:
    // A modal tip holds up the code that opened it, so the test cannot answer it with its next
    // statement. The timer keeps firing inside the tip's own event loop and runs the action from
    // there. The action has to close the tip, or the test stays blocked.
    explicit TipAnswerer(std::function<void(HelpTipDialog*)> action)
        : m_action(std::move(action))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto tip = qobject_cast<HelpTipDialog*>(QApplication::activeModalWidget());
            if (!tip || tip == m_last)
                return;
            // Remembers the tip while the action runs, because the action may process events and
            // let the timer fire again with the same tip still active; without this it would be
            // counted and answered twice. It is cleared afterwards so that a later tip at the same
            // address counts as a new one.
            m_last = tip;
            ++shown;
            m_action(tip);
            m_last = nullptr;
        });
        m_timer.start(5);
    }

    int shown = 0;

private:
    std::function<void(HelpTipDialog*)> m_action;
    QTimer m_timer;
    HelpTipDialog* m_last = nullptr;
};

// The addresses the desktop was asked to open.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // Qt calls the handler by its slot name through the meta-object, so open() has to stay a slot
    // with a single QUrl argument and the class needs Q_OBJECT. Only https addresses come here.
    // The destructor takes the registration back, since QDesktopServices would otherwise keep
    // pointing at a destroyed object.
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }
};

} // namespace

// Runs the dock, its models and the document builder against one folder tree written in
// initTestCase(). The resources path, the language and the tip prompt are shared by the whole
// process, so a test that changes one sets it back for those after it. Most dock tests follow one
// path: make a FakeMainInterface, build the dock on it, act on a list or the animation box, then
// compare the recorded calls and the clip documents. The fake is declared before the dock so that
// the dock is destroyed first.
class TestStickerDock : public QObject
{
    Q_OBJECT

private:
    // m_root holds the full set of animations, classes and pictures; m_bare gets a single picture
    // and no animation, for noAnimations(). Both folders vanish with the test object.
    QTemporaryDir m_root;
    QTemporaryDir m_bare;

    QString sticker(const QString& relative) const
    {
        // The dock is expected to hand out paths spelled exactly like this, as layout() compares
        // one with the box's item data, so the text must not be built in another form.
        return m_root.filePath("template/sticker/" + relative);
    }

    // The resources path and language in force during this call decide what the dock lists. Tests
    // with a folder of their own set the path just before it and put the shared one back right
    // after. The dock is not shown here; tests that click call showDock() first.
    std::unique_ptr<StickerDockWidget> makeDock(FakeMainInterface* fake)
    {
        std::unique_ptr<StickerDockWidget> dock(new StickerDockWidget(fake));
        dock->setupUi();
        return dock;
    }

    // The list of the class with that section label.
    static BaseListView* classView(StickerDockWidget* dock, int section)
    {
        // The sections follow the order layout() checks: 0 is "Full frame", 1 "plain" and 2
        // "Quarter". A number out of range gives a null pointer.
        return listViews(dock).value(section);
    }

    // Builds the document of the rect's animation for a picture of the
    // class type.
    QDomDocument build(const QByteArray& animationText, const QString& classType,
                       const QString& picture, QString* text = nullptr)
    {
        // One file serves all calls and is overwritten each time, so a document has to be built
        // before the next animation is written.
        const QString path = m_root.filePath("documents/animation.mlt");
        writeFile(path, animationText);
        const QString xml = StickerDocument::build(path, picture, classType);
        if (text)
            *text = xml;
        // A refused build gives an empty text, setContent then fails and the document stays null.
        // That is why callers check isNull() and why the parse result is not looked at here. The
        // raw text goes out through the pointer for checks that a parsed tree cannot answer.
        QDomDocument document;
        document.setContent(xml);
        return document;
    }

private slots:
    void initTestCase()
    {
        // The path has to be set before a dock is built. English is fixed because the tests
        // compare displayed names, and the prompt is switched off because a modal tip on showing a
        // dock would block the tests that do not answer it.
        QVERIFY(m_root.isValid() && m_bare.isValid());
        BaseDockWidget::setResourcesPath(m_root.path());
        TamselSettings::singleton().setLanguage(QStringLiteral("en"));
        TamselSettings::singleton().setStickerDockShowPrompt(false);

        QVERIFY(writeFile(sticker("animation/a_static.mlt"), animation(kStaticRect)));
        QVERIFY(writeFile(sticker("animation/b_keys.mlt"), animation(kKeyframes)));
        // The hidden file must not appear in the animation box, where layout() counts two entries.
        // The a_ and b_ prefixes give the order of the other two.
        QVERIFY(writeFile(sticker("animation/.hidden.mlt"), animation(kStaticRect)));
        QVERIFY(writeTranslations(sticker("animation_name_translation_info.json"),
                                  {{"a_static", "静止", "Still"}, {"b_keys", "移动", "Move"}}));

        // "plain" is left out on purpose, so the dock has to fall back on the folder name for it.
        QVERIFY(writeTranslations(sticker("imageclass_name_translation_info.json"),
                                  {{"full", "全屏", "Full frame"}, {"quarter", "四分之一", "Quarter"}}));
        // "lower" and "odd" have a type but no picture folder: classTypes() reads them, while the
        // dock lists no class for them. "plain" is the reverse, a folder with pictures but no
        // type.
        QVERIFY(writeFile(sticker("imageclass_property_info.json"),
                          R"({"full": {"type": "A"}, "quarter": {"type": "B"},
                              "lower": {"type": "b"}, "odd": {"type": 3}})"));
        QVERIFY(drawPicture(sticker("image/full/frame.png"), QColor(220, 30, 30)));
        QVERIFY(drawPicture(sticker("image/quarter/star.png"), QColor(30, 200, 40)));
        // A name with two dots: the list shows "a", the part before the first dot, while the calls
        // to the program carry the full "a.b.png".
        QVERIFY(drawPicture(sticker("image/quarter/a.b.png"), QColor(30, 60, 220)));
        QVERIFY(writeFile(sticker("image/quarter/broken.png"), "not a picture"));
        QVERIFY(drawPicture(sticker("image/plain/dot.png"), QColor(240, 240, 40)));
    }

    void cleanupTestCase()
    {
        // The path is static and would otherwise outlast the temporary folder it names.
        BaseDockWidget::setResourcesPath(QString());
    }

    void classTypes_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("type");
        QTest::newRow("full frame") << "full" << "A";
        QTest::newRow("quarter") << "quarter" << "B";
        QTest::newRow("lower case kept as written") << "lower" << "b";
        QTest::newRow("a type that is no string") << "odd" << "";
        QTest::newRow("a class without a type") << "plain" << "";
    }

    void classTypes()
    {
        QFETCH(QString, folder);
        QFETCH(QString, type);
        // The type is looked up by folder name under the resources path and needs no dock. A
        // missing class and the number 3 both give an empty string, which placement() treats as no
        // type.
        QCOMPARE(StickerDockWidget::getImageClassType(folder), type);
    }

    // How the class type places the picture in the size-and-position
    // filter.
    void placement_data()
    {
        // Types A and B each change two values, the rectangle and the distort. A replaces the
        // rectangle with the full frame even over keyframes. B keeps the position and sets the
        // size to 0.25, but only for a plain rectangle; keyframes and the lone "0.5" stay as they
        // are while distort still becomes 0. The match is case-sensitive, so "b" behaves like no
        // type and leaves the 5.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("rect");
        QTest::addColumn<QString>("distort");
        QTest::addColumn<QString>("placed");
        QTest::newRow("A: the whole frame") << "A" << kStaticRect << "1" << "0.0 0.0 1.0 1.0 1";
        QTest::newRow("A: also over an animation") << "A" << kKeyframes << "1" << "0.0 0.0 1.0 1.0 1";
        QTest::newRow("B: a quarter where the animation puts it")
            << "B" << kStaticRect << "0" << "0.1 0.7 0.25 0.25 1";
        QTest::newRow("B: an animation stays") << "B" << kKeyframes << "0" << kKeyframes;
        QTest::newRow("B: a rectangle without a position stays") << "B" << "0.5" << "0" << "0.5";
        QTest::newRow("lower-case b: the animation's own")
            << "b" << kStaticRect << "5" << kStaticRect;
        QTest::newRow("no type: the animation's own") << "" << kStaticRect << "5" << kStaticRect;
    }

    void placement()
    {
        QFETCH(QString, type);
        QFETCH(QString, rect);
        QFETCH(QString, distort);
        QFETCH(QString, placed);
        const QString picture = sticker("image/quarter/star.png");
        const QDomDocument document = build(animation(rect), type, picture);
        QVERIFY(!document.isNull());
        const QDomElement filter = filterOf(document);
        QCOMPARE(valueOf(filter, "transition.distort"), distort);
        QCOMPARE(valueOf(filter, "transition.rect_anim_relative"), placed);

        const QDomElement producer = document.elementsByTagName("producer").at(0).toElement();
        // The placeholder resource gives way to the full path of the picture, and the hash is that
        // of the picture, not of the animation file. mlt_service is expected to keep its place
        // between them.
        QCOMPARE(valueOf(producer, "resource"), picture);
        QCOMPARE(valueOf(producer, "orvanta:hash"), Util::getFileHash(picture));
        // The three marks come after everything the producer held.
        QCOMPARE(propertyNames(producer),
                 (QStringList {"resource", "mlt_service", "orvanta:hash", "orvanta:template",
                               "orvanta:imageW", "orvanta:imageH"}));
        QCOMPARE(valueOf(producer, "orvanta:template"), QString("template"));
        QCOMPARE(valueOf(producer, "orvanta:imageW"), QString("64"));
        QCOMPARE(valueOf(producer, "orvanta:imageH"), QString("48"));
    }

    void documentEdges()
    {
        const QString picture = sticker("image/quarter/star.png");

        // Only the first size-and-position filter places the sticker.
        const QString second = QStringLiteral(
            "<filter><property name=\"orvanta:filter\">affineSizePosition</property>"
            "<property name=\"transition.distort\">5</property>"
            "<property name=\"transition.rect_anim_relative\">0.5 0.5 0.5 0.5 1</property>"
            "</filter>");
        // The second filter is of the same kind and also starts with distort 5, so its unchanged 5
        // and rectangle show that the builder stopped after the first.
        QDomDocument document = build(animation(kStaticRect, second), "A", picture);
        QCOMPARE(valueOf(filterOf(document, 0), "transition.rect_anim_relative"),
                 QString("0.0 0.0 1.0 1.0 1"));
        QCOMPARE(valueOf(filterOf(document, 1), "transition.rect_anim_relative"),
                 QString("0.5 0.5 0.5 0.5 1"));
        QCOMPARE(valueOf(filterOf(document, 1), "transition.distort"), QString("5"));

        // An empty hash property stays empty; the clip is made all the same.
        document = build(animation(kStaticRect, {}, {}, "<property name=\"orvanta:hash\"/>"), "B",
                         picture);
        QVERIFY(!document.isNull());
        QCOMPARE(valueOf(document.documentElement(), "orvanta:hash"), QString());

        // A filter property whose name holds "resource" does not take the
        // producer's picture.
        const QString sourceFilter = QStringLiteral(
            "<filter><property name=\"mlt_service\">mask_start</property>"
            "<property name=\"filter.resource\">luma.pgm</property></filter>");
        // The extra filter is put in front of the producer's own resource, so a search that took
        // the first name containing "resource" would write the picture into luma.pgm's property
        // instead.
        document = build(animation(kStaticRect, {}, sourceFilter), "B", picture);
        const QDomElement producer = document.elementsByTagName("producer").at(0).toElement();
        QCOMPARE(valueOf(producer, "resource"), picture);
        QCOMPARE(valueOf(producer, "filter.resource"), QString("luma.pgm"));

        // Every producer of the document gets the picture, in one clip.
        QString text;
        // The closing tag is replaced by a second producer plus the closing tag, which keeps the
        // text well-formed. This producer has just the resource and the hash, the two properties
        // whose absence makes build() refuse in documentRefusals().
        const QByteArray two =
            animation(kStaticRect).replace("</mlt>", "<producer id=\"q\"><property name=\"resource\">"
                                                     "x</property><property name=\"orvanta:hash\">"
                                                     "0</property></producer></mlt>");
        document = build(two, "B", picture, &text);
        const QDomNodeList producers = document.elementsByTagName("producer");
        QCOMPARE(producers.size(), 2);
        QCOMPARE(valueOf(producers.at(1).toElement(), "resource"), picture);
        // Counted in the raw text, to show that two producers do not lead to two documents written
        // one after the other.
        QCOMPARE(text.count("<mlt"), 1);

        // A picture that cannot be read still makes a clip, of size 0.
        document = build(animation(kStaticRect), "B", sticker("image/quarter/broken.png"));
        QCOMPARE(valueOf(document.documentElement(), "orvanta:imageW"), QString("0"));
        QCOMPARE(valueOf(document.documentElement(), "orvanta:imageH"), QString("0"));
    }

    void documentRefusals_data()
    {
        // The second column tells whether the builder writes to the debug log: it does for text
        // that does not parse, and stays quiet for a document that merely lacks a needed part.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("logged");
        QTest::newRow("not well-formed") << QByteArray("<mlt><producer>") << true;
        QTest::newRow("no producer") << QByteArray("<mlt><playlist/></mlt>") << false;
        QTest::newRow("no hash property")
            << animation(kStaticRect, {}, {}, QString()) << false;
        QTest::newRow("no resource property")
            << QByteArray("<mlt><producer><property name=\"orvanta:hash\">0</property>"
                          "</producer></mlt>")
            << false;
    }

    void documentRefusals()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, logged);
        const QString path = m_root.filePath("documents/refused.mlt");
        QVERIFY(writeFile(path, content));
        if (logged) {
            // Both expectations have to be set before build() runs, and the test fails if either
            // message does not come. The first is matched as exact text, full-width mark included;
            // the second accepts whatever parser message follows.
            QTest::ignoreMessage(QtDebugMsg, "Error::QDomDocument error!！");
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression(".+"));
        }
        QCOMPARE(StickerDocument::build(path, sticker("image/quarter/star.png"), "B"), QString());

        FakeMainInterface fake;
        // Three more refusals: an animation file that does not exist, no program side, and no
        // picture. The empty call list afterwards shows that the two made with the fake were
        // turned down before it was asked for anything.
        QVERIFY(!StickerDockWidget::createFileHandle(&fake, m_root.filePath("documents/gone.mlt"),
                                                     sticker("image/quarter/star.png")));
        QVERIFY(!StickerDockWidget::createFileHandle(nullptr, sticker("animation/a_static.mlt"),
                                                     sticker("image/quarter/star.png")));
        QVERIFY(!StickerDockWidget::createFileHandle(&fake, sticker("animation/a_static.mlt"),
                                                     QString()));
        QVERIFY(fake.calls.isEmpty());
    }

    // The animation box and the classes with their pictures.
    void layout()
    {
        FakeMainInterface fake;
        std::unique_ptr<StickerDockWidget> dock = makeDock(&fake);
        QComboBox* box = dock->animationComboBox();
        QVERIFY(box);
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(0), QString("Still"));
        QCOMPARE(box->itemText(1), QString("Move"));
        QCOMPARE(box->itemData(1).toString(), sticker("animation/b_keys.mlt"));
        QCOMPARE(box->itemData(1, Qt::ToolTipRole).toString(), QString("Move"));
        QCOMPARE(box->currentIndex(), 0);
        // The style sheet's least width counts the text; the box with its
        // drop-down area is never narrower than 160.
        QVERIFY(qMax(box->minimumWidth(), box->minimumSizeHint().width()) >= 160);

        // The order follows the folder names full, plain, quarter and not the displayed texts'
        // letter case. The other tests' section number 2 depends on it.
        QCOMPARE(comboEntries(dock.get()), (QStringList {"Full frame", "plain", "Quarter"}));
        QCOMPARE(names(classView(dock.get(), 2)), (QStringList {"a", "broken", "star"}));
        QStandardItem* named = item(classView(dock.get(), 2), 0);
        QCOMPARE(named->toolTip(), QString("a"));

        // The picture over the list's dark grey; a picture that cannot be
        // read gives a field of the palette's Base colour.
        QCOMPARE(iconColour(item(classView(dock.get(), 0), 0)), QColor(220, 30, 30));
        // The corner of the icon lies outside the ellipse, so it shows the colour painted behind
        // the picture.
        const QImage corner = item(classView(dock.get(), 0), 0)->icon().pixmap(120, 80).toImage();
        QCOMPARE(corner.pixelColor(0, 0), QColor(39, 46, 52));
        QCOMPARE(iconColour(item(classView(dock.get(), 2), 1)),
                 QApplication::palette().color(QPalette::Current, QPalette::Base));
        QVERIFY(fake.calls.isEmpty());
    }

    // What reaches the program for each gesture on the sticker star.png of
    // the quarter class with the first animation.
    void gestures_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QStringList>("calls");
        // A gesture makes the handle first, uses it, and destroys it last, also for a drag, where
        // the XML and play time are read in between. When the program refuses the document there
        // is no handle, so the list ends after the first call with nothing to destroy.
        const QString made = "createFileWithXMLForDragAndDrop(star.png)";
        QTest::newRow("click plays")
            << "click" << false << QStringList {made, "playFile(star.png)", "destroyFileHandle(star.png)"};
        QTest::newRow("add button adds")
            << "add" << false
            << QStringList {made, "addToTimeLine(star.png)", "destroyFileHandle(star.png)"};
        QTest::newRow("double click adds")
            << "double" << false
            << QStringList {made, "addToTimeLine(star.png)", "destroyFileHandle(star.png)"};
        QTest::newRow("drag carries the clip")
            << "drag" << false
            << QStringList {made, "getXMLMimeTypeForDragDrop", "getXmlForDragDrop(star.png)",
                            "getPlayTime(star.png)", "destroyFileHandle(star.png)"};
        QTest::newRow("a clip the program refuses plays nothing")
            << "click" << true << QStringList {made};
        QTest::newRow("a clip the program refuses drags nothing")
            << "drag" << true << QStringList {made};
    }

    void gestures()
    {
        QFETCH(QString, gesture);
        QFETCH(bool, refused);
        QFETCH(QStringList, calls);
        FakeMainInterface fake;
        fake.refuseDocuments = refused;
        std::unique_ptr<StickerDockWidget> dock = makeDock(&fake);
        QVERIFY(showDock(dock.get()));
        BaseListView* view = classView(dock.get(), 2);
        if (gesture == QLatin1String("drag")) {
            // Asks the model for the drag data directly, without a real drag. Row 2 is star.png,
            // after "a" and "broken". The caller owns the returned object, hence the unique_ptr,
            // and a refused clip gives a null one.
            std::unique_ptr<QMimeData> data(view->model()->mimeData({view->model()->index(2, 0)}));
            QCOMPARE(bool(data), !refused);
            if (data) {
                const QString path = sticker("image/quarter/star.png");
                QCOMPARE(data->data(fake.mimeType), FakeMainInterface::xmlFor(path).toUtf8());
                QCOMPARE(data->text(), QString::number(FakeMainInterface::playTimeFor(path)));
            }
        } else {
            QVERIFY(perform(view, gesture, 2));
        }
        QCOMPARE(fake.calls, calls);
        QVERIFY(fake.handlesBalanced());
        // The fake keeps the document even when it refuses it, so this and the check of the
        // rectangle hold for the refused rows too.
        QCOMPARE(fake.documents.size(), 1);
        QDomDocument document;
        QVERIFY(document.setContent(fake.documents.first()));
        QCOMPARE(valueOf(filterOf(document), "transition.rect_anim_relative"),
                 QString("0.1 0.7 0.25 0.25 1"));
    }

    // Choosing an animation: before any preview nothing plays, and drags
    // use it; after a preview the sticker plays again with it.
    void animationChoice()
    {
        FakeMainInterface fake;
        std::unique_ptr<StickerDockWidget> dock = makeDock(&fake);
        QVERIFY(showDock(dock.get()));
        QComboBox* box = dock->animationComboBox();
        BaseListView* view = classView(dock.get(), 2);

        // setCurrentIndex does not send activated, which Qt keeps for a choice by the user, so the
        // test sends it itself.
        box->setCurrentIndex(1);
        emit box->activated(1);
        QVERIFY(fake.calls.isEmpty());
        std::unique_ptr<QMimeData> data(view->model()->mimeData({view->model()->index(2, 0)}));
        QVERIFY(data);
        QDomDocument document;
        QVERIFY(document.setContent(fake.documents.last()));
        QCOMPARE(valueOf(filterOf(document), "transition.rect_anim_relative"), QString(kKeyframes));

        // Previews a.b.png with the moving animation, after star.png was only dragged. The replay
        // below must therefore name a.b.png: a drag does not count as the last preview.
        QVERIFY(perform(view, "click", 0));
        fake.clearCalls();
        fake.documents.clear();
        box->setCurrentIndex(0);
        emit box->activated(0);
        QCOMPARE(fake.calls, (QStringList {"createFileWithXMLForDragAndDrop(a.b.png)",
                                           "playFile(a.b.png)", "destroyFileHandle(a.b.png)"}));
        // The rectangle is the static one again in its type B form, which shows that the clip was
        // built anew with the chosen animation and not reused from the preview.
        QVERIFY(document.setContent(fake.documents.last()));
        QCOMPARE(valueOf(filterOf(document), "transition.rect_anim_relative"),
                 QString("0.1 0.7 0.25 0.25 1"));
        QCOMPARE(static_cast<StickerItemModel*>(view->model())->currentAnimationFile(),
                 sticker("animation/a_static.mlt"));
        QVERIFY(fake.handlesBalanced());

        // A resize tells the models the animation again and names it in
        // the box's tip.
        box->setToolTip(QString());
        dock->resize(dock->width() + 40, dock->height());
        QTRY_COMPARE(box->toolTip(), QString("Still"));
    }

    // Without animations the stickers show, and nothing they are asked
    // for reaches the program.
    void noAnimations()
    {
        // The bare folder is in force just while the dock is built and is replaced before the next
        // check, because a failing check returns from the test at once.
        BaseDockWidget::setResourcesPath(m_bare.path());
        const QString folder = m_bare.filePath("template/sticker/image/quarter/");
        QVERIFY(drawPicture(folder + "star.png", Qt::green));
        FakeMainInterface fake;
        std::unique_ptr<StickerDockWidget> dock = makeDock(&fake);
        BaseDockWidget::setResourcesPath(m_root.path());
        QVERIFY(showDock(dock.get()));
        QCOMPARE(dock->animationComboBox()->count(), 0);
        BaseListView* view = listViews(dock.get()).first();
        for (const char* gesture : {"click", "add", "double"})
            QVERIFY(perform(view, gesture));
        // Without an animation no clip can be made, so the drag has no data, just as for a clip
        // the program refuses.
        QVERIFY(!view->model()->mimeData({view->model()->index(0, 0)}));
        QVERIFY(fake.calls.isEmpty());
    }

    // With the program's style sheet, whose combo boxes may shrink to
    // 50 px, the animation box still reads its names whole and is at least
    // 160 px wide, in the dock at the width the left container gives it at
    // the window's default size, in either language.
    void animationBoxReadsWhole_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("Chinese") << "zh_CN";
    }

    void animationBoxReadsWhole()
    {
        QFETCH(QString, language);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString folder = root.filePath("template/sticker/");
        QVERIFY(writeFile(folder + "animation/1_static.mlt", animation(kStaticRect)));
        QVERIFY(writeFile(folder + "animation/3_zoom_in.mlt", animation(kKeyframes)));
        QVERIFY(writeTranslations(folder + "animation_name_translation_info.json",
                                  {{"1_static", "静止", "Static"}, {"3_zoom_in", "放大", "Zoom In"}}));
        QVERIFY(drawPicture(folder + "image/quarter/star.png", Qt::green));
        QFile sheet(QStringLiteral(":/src/qss/mainstylesheet.qss"));
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        // The style sheet applies to the whole application. From here until it is cleared no check
        // may return early, so the results are gathered in variables and verified at the end.
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
        TamselSettings::singleton().setLanguage(language);
        BaseDockWidget::setResourcesPath(root.path());
        FakeMainInterface fake;
        std::unique_ptr<StickerDockWidget> dock = makeDock(&fake);
        BaseDockWidget::setResourcesPath(m_root.path());
        TamselSettings::singleton().setLanguage(QStringLiteral("en"));
        dock->resize(290, 600);
        dock->show();
        const bool exposed = QTest::qWaitForWindowExposed(dock.get());
        QComboBox* box = dock->animationComboBox();
        QStringList faults;
        for (int i = 0; exposed && box && i < box->count(); ++i) {
            // Each name is made the current one in turn, and events are processed so that the box
            // is laid out for it before its text is measured.
            box->setCurrentIndex(i);
            QCoreApplication::processEvents();
            faults << LayoutCheck::faults(box);
        }
        // Width and count are copied out before the dock is destroyed, as the box goes with it.
        // The dock is destroyed before the style sheet is cleared, and the checks follow once the
        // shared state is back.
        const int width = box ? box->width() : 0;
        const int count = box ? box->count() : 0;
        dock.reset();
        qApp->setStyleSheet(QString());
        QVERIFY(exposed);
        QCOMPARE(count, 2);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        QVERIFY2(width >= 160, qPrintable(QString::number(width)));
    }

    // The tip shows each time the dock appears until its box is ticked.
    void tipOnShowing()
    {
        TamselSettings::singleton().setStickerDockShowPrompt(true);
        // Captured by reference, so the same answerer closes the first tip unticked and the second
        // one ticked.
        bool tick = false;
        TipAnswerer answerer([&tick](HelpTipDialog* tip) {
            tip->findChild<QCheckBox*>("checkBox")->setChecked(tick);
            tip->reject();
        });
        FakeMainInterface fake;
        std::unique_ptr<StickerDockWidget> dock = makeDock(&fake);
        QVERIFY(showDock(dock.get()));
        // Three showings give two tips: the first is closed unticked and leaves the prompt on, the
        // second is ticked and turns it off although the dialog is rejected, and the third brings
        // none. Events are processed before the last count so that a late tip would still be seen.
        QTRY_COMPARE(answerer.shown, 1);
        dock->hide();
        tick = true;
        QVERIFY(showDock(dock.get()));
        QTRY_COMPARE(answerer.shown, 2);
        QCOMPARE(TamselSettings::singleton().stickerDockShowPrompt(), false);
        dock->hide();
        QVERIFY(showDock(dock.get()));
        QCoreApplication::processEvents();
        QCOMPARE(answerer.shown, 2);
    }

    void tipDialog_data()
    {
        // The prompt is expected to follow the state of the box at closing, whichever way the
        // dialog goes: ticked and then unticked leaves it on. Only the guide button opens an
        // address and ends the dialog as accepted.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("prompt");
        QTest::addColumn<bool>("guideOpened");
        QTest::newRow("ticked, then Escape") << QStringList {"tick", "escape"} << false << false;
        QTest::newRow("ticked, then closed") << QStringList {"tick", "close"} << false << false;
        QTest::newRow("ticked and unticked")
            << QStringList {"tick", "untick", "escape"} << true << false;
        QTest::newRow("the guide button") << QStringList {"button"} << true << true;
        QTest::newRow("closed untouched") << QStringList {"close"} << true << false;
    }

    void tipDialog()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, prompt);
        QFETCH(bool, guideOpened);
        TamselSettings::singleton().setStickerDockShowPrompt(true);
        UrlCatcher catcher;
        HelpTipDialog tip;
        QCOMPARE(tip.size(), QSize(400, 150));
        QCOMPARE(tip.windowTitle(), QString("Tips"));
        auto box = tip.findChild<QCheckBox*>("checkBox");
        QVERIFY(box && !box->isChecked());
        // Queued before show(), which does not return until the dialog is closed; the steps run in
        // its event loop. The last step in each row closes the dialog. Capturing by reference
        // works because the locals are still there while show() waits.
        QTimer::singleShot(0, &tip, [&] {
            // A picture of the tip to look at (ORVANTA_PANEL_SCREENSHOTS).
            const QString pictures = qEnvironmentVariable("ORVANTA_PANEL_SCREENSHOTS");
            if (!pictures.isEmpty())
                tip.grab().save(QDir(pictures).filePath("stickertip.png"));
            for (const QString& step : steps) {
                // One click serves for both steps because it toggles the box, which is why the box
                // has to start unchecked.
                if (step == QLatin1String("tick") || step == QLatin1String("untick"))
                    box->click();
                else if (step == QLatin1String("escape"))
                    QTest::keyClick(&tip, Qt::Key_Escape);
                else if (step == QLatin1String("close"))
                    tip.close();
                else if (step == QLatin1String("button"))
                    QTest::mouseClick(tip.findChild<QPushButton*>("pushButton"), Qt::LeftButton);
            }
        });
        tip.show();
        // The dialog is already closed when show() returns, so the setting, the caught address and
        // the result can be read straight away.
        QVERIFY(!tip.isVisible());
        QCOMPARE(TamselSettings::singleton().stickerDockShowPrompt(), prompt);
        QCOMPARE(catcher.opened,
                 guideOpened ? QList<QUrl> {QUrl(HelpTipDialog::guideUrl())} : QList<QUrl>());
        QCOMPARE(tip.result(), int(guideOpened ? QDialog::Accepted : QDialog::Rejected));
        // Back to the value set in initTestCase(), so that docks shown by later tests open no tip.
        TamselSettings::singleton().setStickerDockShowPrompt(false);
    }
};

ORVANTA_TEST_MAIN(TestStickerDock)

#include "tst_stickerdock.moc"
