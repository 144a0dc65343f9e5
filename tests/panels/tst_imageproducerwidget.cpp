// The still-image clip panel: what it shows of a picture, the pixel aspect
// ratio it writes, numbered image sequences (found, counted and played),
// the duration, and the clip it rebuilds for the player or the timeline.

#include "imageproducerwidget.h"
#include "imagesequence.h"
#include "mediaclipproducer.h"
#include "testsupport.h"

#include <mltcontroller.h>
#include <tamselsettings.h>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(Mlt::Producer*)

namespace {

template<typename T> T* child(QObject& parent, const char* name)
{
    return parent.findChild<T*>(QString::fromLatin1(name));
}

QString text(Mlt::Producer& producer, const char* name)
{
    return QString::fromUtf8(producer.get(name));
}

// The red of the k-th picture of a sequence made by the test: far enough
// apart to survive the player's conversions.
int redOf(int k)
{
    return (k * 50) % 250;
}

// The red in the middle of the picture a producer shows at a position (the
// edges may be the black bars of a picture of another shape).
int redAt(Mlt::Producer& producer, int position)
{
    producer.seek(position);
    std::unique_ptr<Mlt::Frame> frame(producer.get_frame());
    mlt_image_format format = mlt_image_rgb;
    int width = 0;
    int height = 0;
    const uint8_t* image = frame->get_image(format, width, height);
    if (!image || width <= 0 || height <= 0)
        return -1;
    return image[((height / 2) * width + width / 2) * 3];
}

// Edits a spin box as a person does: the value, then the end of the edit.
void type(QSpinBox* box, int value)
{
    box->setValue(value);
    emit box->editingFinished();
}

} // namespace

class TestImageProducerWidget : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    QString m_picture;

    Mlt::Controller& engine() { return *Mlt::Controller::singleton(); }

    // A numbered sequence of pictures whose red channel is redOf(k) for the
    // k-th picture, so a frame tells which picture it shows.
    QString makeSequence(const QString& folder, const QString& before, int first, int count,
                         int width, const QString& after = QStringLiteral(".png"))
    {
        QDir().mkpath(m_folder.filePath(folder));
        QString firstPath;
        for (int k = 0; k < count; ++k) {
            const QString name =
                before + QStringLiteral("%1").arg(first + k, width, 10, QLatin1Char('0')) + after;
            const QString path = OrvantaTest::Media::solidPng(
                m_folder.filePath(folder), name, 32, 24, QColor(redOf(k), 128, 0).name());
            if (path.isEmpty())
                return QString();
            if (k == 0)
                firstPath = path;
        }
        return firstPath;
    }

    Mlt::Producer* picture(const QString& path)
    {
        auto producer = new Mlt::Producer(engine().profile(), nullptr, path.toUtf8().constData());
        producer->set("out", 99);
        return producer;
    }

    // The picture opened in the player as the window opens a file.
    Mlt::Producer* openInPlayer(const QString& path)
    {
        if (engine().setProducer(picture(path), false) != 0)
            return nullptr;
        return engine().producer();
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<Mlt::Producer*>();
        QVERIFY(m_folder.isValid());
        engine().setProfile(QStringLiteral("atsc_720p_25"));
        m_picture = OrvantaTest::Media::solidPng(m_folder.path(), "still.png", 64, 48, "#ff0000");
        QVERIFY(!m_picture.isEmpty());
    }

    // The consumer's threads must be gone before MLT's modules unload at
    // the end of the process.
    void cleanupTestCase() { Mlt::Controller::destroy(); }

    void init() { TamselSettings::singleton().setImageDuration(4.0); }

    // The last run of digits numbers the pictures; the pattern holds the
    // run itself, which MLT's image producers read as the first number and
    // its width.
    void sequenceNames_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("next");
        QTest::newRow("first picture") << "/pics/img_0001.png" << "0001" << "/pics/img_%0001d.png"
                                       << "/pics/img_0002.png";
        QTest::newRow("two runs") << "/pics/shot2_007.png" << "007" << "/pics/shot2_%007d.png"
                                  << "/pics/shot2_008.png";
        QTest::newRow("digit in the extension") << "/pics/photo.jp2" << "2" << "/pics/photo.jp%2d"
                                                << "/pics/photo.jp3";
        QTest::newRow("carry keeps the width") << "/a/f0099.png" << "0099" << "/a/f%0099d.png"
                                               << "/a/f0100.png";
        QTest::newRow("carry widens") << "/a/f99.png" << "99" << "/a/f%99d.png" << "/a/f100.png";
        QTest::newRow("bare name") << "img7.png" << "7" << "img%7d.png" << "img8.png";
        // Any decimal digit counts; the following names are written in
        // ASCII digits.
        QTest::newRow("other digits") << QString::fromUtf8("/a/p\u0661\u0669.png")
                                      << QString::fromUtf8("\u0661\u0669")
                                      << QString::fromUtf8("/a/p%\u0661\u0669d.png") << "/a/p20.png";
        QTest::newRow("no digits") << "/pics/still.png" << "" << "" << "";
    }

    void sequenceNames()
    {
        QFETCH(QString, file);
        QFETCH(QString, digits);
        QFETCH(QString, pattern);
        QFETCH(QString, next);
        const ImageSequence sequence(file);
        QCOMPARE(sequence.isValid(), !digits.isEmpty());
        QCOMPARE(sequence.digits(), digits);
        QCOMPARE(sequence.pattern(), pattern);
        if (sequence.isValid())
            QCOMPARE(sequence.fileAt(1), next);
    }

    // The panel shows the picture's name and size and the clip's duration,
    // and holds a separate working copy.
    void fill()
    {
        std::unique_ptr<Mlt::Producer> clip(picture(m_picture));
        ImageProducerWidget panel;
        // Wide enough for the whole path: narrower, it is cut at the left.
        panel.resize(1400, 330);
        panel.setProducer(clip.get());
        QCOMPARE(child<QLabel>(panel, "filenameLabel")->text(), m_picture);
        QCOMPARE(child<QLineEdit>(panel, "widthLineEdit")->text(), QString("64"));
        QCOMPARE(child<QLineEdit>(panel, "heightLineEdit")->text(), QString("48"));
        QCOMPARE(child<QSpinBox>(panel, "durationSpinBox")->value(), 100);
        QVERIFY(!child<QCheckBox>(panel, "sequenceCheckBox")->isChecked());
        QVERIFY(!child<QSpinBox>(panel, "repeatSpinBox")->isEnabled());
        // A single picture is held for the clip's whole duration.
        QCOMPARE(child<QSpinBox>(panel, "repeatSpinBox")->value(), 1);
        QVERIFY(!child<QPushButton>(panel, "cancelButton")->isVisibleTo(&panel));
        Mlt::Producer* temp = panel.temporaryProducer();
        QVERIFY(temp && temp->is_valid());
        QVERIFY(temp->get_producer() != clip->get_producer());
        QCOMPARE(panel.heldProducer()->get_producer(), clip->get_producer());

        // An empty panel: nothing held, nothing to apply.
        panel.setProducer(nullptr);
        QVERIFY(!panel.temporaryProducer());
        QVERIFY(!panel.heldProducer());
        child<QPushButton>(panel, "okButton")->click();
    }

    // The ratio shown, and that showing it writes nothing to the working
    // copy: a ratio read back as 1066:1000 is not the clip's 16:15.
    void aspectShown_data()
    {
        QTest::addColumn<QString>("forced");
        QTest::addColumn<QString>("num");
        QTest::addColumn<QString>("den");
        QTest::addColumn<int>("shownNum");
        QTest::addColumn<int>("shownDen");
        QTest::newRow("square") << "" << "" << "" << 1 << 1;
        QTest::newRow("forced 16:15") << QString::number(16.0 / 15.0, 'g', 17) << "" << "" << 1066
                                      << 1000;
        QTest::newRow("forced 0.9") << "0.9" << "" << "" << 900 << 1000;
        QTest::newRow("entered 8:9") << "0.888889" << "8" << "9" << 8 << 9;
    }

    void aspectShown()
    {
        QFETCH(QString, forced);
        QFETCH(QString, num);
        QFETCH(QString, den);
        QFETCH(int, shownNum);
        QFETCH(int, shownDen);
        std::unique_ptr<Mlt::Producer> clip(picture(m_picture));
        if (!forced.isEmpty())
            clip->set("force_aspect_ratio", forced.toUtf8().constData());
        if (!num.isEmpty()) {
            clip->set("orvanta_aspect_num", num.toUtf8().constData());
            clip->set("orvanta_aspect_den", den.toUtf8().constData());
        }
        ImageProducerWidget panel;
        panel.setProducer(clip.get());
        QCOMPARE(child<QSpinBox>(panel, "aspectNumSpinBox")->value(), shownNum);
        QCOMPARE(child<QSpinBox>(panel, "aspectDenSpinBox")->value(), shownDen);
        Mlt::Producer* temp = panel.temporaryProducer();
        QCOMPARE(text(*temp, "force_aspect_ratio"), forced);
        QCOMPARE(text(*temp, "orvanta_aspect_num"), num);
        QCOMPARE(text(*temp, "orvanta_aspect_den"), den);
    }

    // An edited ratio is written with what was entered; one equal to the
    // picture's own ratio is not written while none is forced.
    void aspectEdited()
    {
        std::unique_ptr<Mlt::Producer> clip(picture(m_picture));
        ImageProducerWidget panel;
        panel.setProducer(clip.get());
        Mlt::Producer* temp = panel.temporaryProducer();
        temp->set("aspect_ratio", 0.9);
        {
            const QSignalBlocker quiet(child<QSpinBox>(panel, "aspectNumSpinBox"));
            child<QSpinBox>(panel, "aspectNumSpinBox")->setValue(9);
        }
        child<QSpinBox>(panel, "aspectDenSpinBox")->setValue(10);
        QVERIFY(!temp->get("force_aspect_ratio"));

        child<QSpinBox>(panel, "aspectNumSpinBox")->setValue(32);
        child<QSpinBox>(panel, "aspectDenSpinBox")->setValue(27);
        QCOMPARE(text(*temp, "force_aspect_ratio"), QString("1.18519"));
        QCOMPARE(text(*temp, "orvanta_aspect_num"), QString("32"));
        QCOMPARE(text(*temp, "orvanta_aspect_den"), QString("27"));
        // Once forced, even the picture's own ratio is written.
        child<QSpinBox>(panel, "aspectNumSpinBox")->setValue(9);
        child<QSpinBox>(panel, "aspectDenSpinBox")->setValue(10);
        QCOMPARE(text(*temp, "force_aspect_ratio"), QString("0.9"));
    }

    // Ticking "Image sequence" on a numbered picture makes the working copy
    // play the whole run of numbered files from it.
    void sequence_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("patternName");
        QTest::addColumn<int>("length");
        QTest::newRow("img_0001 to img_0120") << "pics" << "img_" << 1 << 120 << 4 << "0001"
                                              << "img_%0001d.png" << 120;
        QTest::newRow("last run of two") << "shots" << "shot2_" << 7 << 3 << 3 << "007"
                                         << "shot2_%007d.png" << 3;
        QTest::newRow("starting at 500") << "late" << "frame" << 500 << 4 << 4 << "0500"
                                         << "frame%0500d.png" << 4;
    }

    void sequence()
    {
        QFETCH(QString, folder);
        QFETCH(QString, before);
        QFETCH(int, first);
        QFETCH(int, files);
        QFETCH(int, width);
        QFETCH(QString, begin);
        QFETCH(QString, patternName);
        QFETCH(int, length);
        const QString path = makeSequence(folder, before, first, files, width);
        QVERIFY(!path.isEmpty());
        QVERIFY(openInPlayer(path));
        ImageProducerWidget panel;
        panel.setProducer(engine().producer());
        QSignalSpy messages(&panel, &ImageProducerWidget::showStatusMessage);
        child<QCheckBox>(panel, "sequenceCheckBox")->click();

        Mlt::Producer* temp = panel.temporaryProducer();
        QCOMPARE(text(*temp, "begin"), begin);
        QCOMPARE(text(*temp, "resource"), m_folder.filePath(folder + "/" + patternName));
        QCOMPARE(text(*temp, "orvanta_resource"), path);
        QCOMPARE(temp->get_int("orvanta_sequence"), 1);
        QCOMPARE(temp->get_int("length"), length);
        QCOMPARE(child<QSpinBox>(panel, "durationSpinBox")->value(), length);
        QVERIFY(child<QSpinBox>(panel, "repeatSpinBox")->isEnabled());
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.at(0).at(0).toString(), QString("Getting length of image sequence..."));
        QCOMPARE(messages.at(1).at(0).toString(), QString("Reloading image sequence..."));
        QCOMPARE(messages.at(0).at(1).toInt(), 5);

        // Applied, the player plays the pictures one after another, and the
        // panel keeps showing the first picture's name.
        QSignalSpy reopened(&panel, &ImageProducerWidget::producerReopened);
        child<QPushButton>(panel, "okButton")->click();
        QCOMPARE(reopened.count(), 1);
        Mlt::Producer* shown = engine().producer();
        QCOMPARE(text(*shown, "resource"), m_folder.filePath(folder + "/" + patternName));
        QCOMPARE(shown->get_out(), length - 1);
        // Saved and read back as a project does, it plays the pictures one
        // after another (the player's own copy is the consumer's to pull).
        Mlt::Producer saved(engine().profile(), "xml-string", engine().XML(shown).toUtf8().constData());
        QVERIFY(saved.is_valid());
        for (int k : {0, 1, files - 1})
            QVERIFY2(qAbs(redAt(saved, k) - redOf(k)) <= 4, qPrintable(QString::number(k)));
        QVERIFY(child<QCheckBox>(panel, "sequenceCheckBox")->isChecked());
        QVERIFY(child<QLabel>(panel, "filenameLabel")->text().endsWith(QFileInfo(path).fileName()));

        // Unticked, the clip is the single picture again, at the default
        // duration.
        child<QCheckBox>(panel, "sequenceCheckBox")->click();
        temp = panel.temporaryProducer();
        QCOMPARE(text(*temp, "resource"), path);
        QCOMPARE(temp->get_int("orvanta_sequence"), 0);
        QCOMPARE(temp->get_int("length"), 25 * 600);
        QCOMPARE(child<QSpinBox>(panel, "durationSpinBox")->value(), 100);
        child<QPushButton>(panel, "okButton")->click();
        shown = engine().producer();
        QCOMPARE(text(*shown, "resource"), path);
        QCOMPARE(shown->get_out(), 99);
        Mlt::Producer single(engine().profile(), "xml-string", engine().XML(shown).toUtf8().constData());
        QVERIFY(qAbs(redAt(single, 1) - redOf(0)) <= 4);
    }

    // A sequence whose pictures are held for several frames lasts that many
    // times longer, whenever the repeat is set.
    void sequenceRepeat()
    {
        const QString path = makeSequence("held", "held_", 1, 5, 2);
        QVERIFY(!path.isEmpty());
        std::unique_ptr<Mlt::Producer> clip(picture(path));
        ImageProducerWidget panel;
        panel.setProducer(clip.get());
        QSpinBox* repeat = child<QSpinBox>(panel, "repeatSpinBox");
        repeat->setValue(3);
        child<QCheckBox>(panel, "sequenceCheckBox")->click();
        QCOMPARE(panel.temporaryProducer()->get_int("ttl"), 3);
        QCOMPARE(panel.temporaryProducer()->get_int("length"), 15);
        QCOMPARE(child<QSpinBox>(panel, "durationSpinBox")->value(), 15);
        type(repeat, 10);
        QCOMPARE(panel.temporaryProducer()->get_int("ttl"), 10);
        QCOMPARE(panel.temporaryProducer()->get_int("length"), 50);
        QCOMPARE(child<QSpinBox>(panel, "durationSpinBox")->value(), 50);
    }

    // Without digits there is nothing to number: the flags are set and the
    // clip stays the one picture. A first picture gone since the clip was
    // opened counts no picture.
    void sequenceWithoutPictures_data()
    {
        QTest::addColumn<bool>("numbered");
        QTest::newRow("no digits") << false;
        QTest::newRow("first picture gone") << true;
    }

    void sequenceWithoutPictures()
    {
        QFETCH(bool, numbered);
        const QString path = numbered ? makeSequence("gone", "gone_", 1, 2, 2) : m_picture;
        QVERIFY(!path.isEmpty());
        std::unique_ptr<Mlt::Producer> clip(picture(path));
        ImageProducerWidget panel;
        panel.setProducer(clip.get());
        if (numbered)
            QVERIFY(QFile::remove(path));
        QSignalSpy messages(&panel, &ImageProducerWidget::showStatusMessage);
        child<QCheckBox>(panel, "sequenceCheckBox")->click();
        Mlt::Producer* temp = panel.temporaryProducer();
        QCOMPARE(temp->get_int("orvanta_sequence"), 1);
        QCOMPARE(text(*temp, "orvanta_resource"), path);
        if (numbered) {
            QCOMPARE(temp->get_int("length"), 0);
            QCOMPARE(child<QSpinBox>(panel, "durationSpinBox")->value(), 1);
            QCOMPARE(messages.count(), 2);
        } else {
            QCOMPARE(text(*temp, "resource"), path);
            QCOMPARE(messages.count(), 0);
            QCOMPARE(child<QSpinBox>(panel, "durationSpinBox")->value(), 100);
        }
    }

    // Set Default stores the shown duration in seconds at the project's
    // rate; the player's out point sets the duration Apply gives the clip.
    void duration_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("frames");
        QTest::addColumn<double>("seconds");
        QTest::newRow("25 fps") << "atsc_720p_25" << 100 << 4.0;
        QTest::newRow("29.97 fps") << "atsc_720p_2997" << 150 << 150 * 1001 / 30000.0;
    }

    void duration()
    {
        QFETCH(QString, profile);
        QFETCH(int, frames);
        QFETCH(double, seconds);
        engine().setProfile(profile);
        Mlt::Producer* clip = openInPlayer(m_picture);
        QVERIFY(clip);
        ImageProducerWidget panel;
        panel.setProducer(clip);
        child<QSpinBox>(panel, "durationSpinBox")->setValue(frames);
        child<QPushButton>(panel, "defaultDurationButton")->click();
        QCOMPARE(TamselSettings::singleton().imageDuration(), seconds);

        panel.setOutPoint(49);
        QCOMPARE(child<QSpinBox>(panel, "durationSpinBox")->value(), 50);
        QSignalSpy changed(&panel, &ImageProducerWidget::producerChanged);
        child<QPushButton>(panel, "okButton")->click();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(engine().producer()->get_out(), 49);
        QCOMPARE(engine().producer()->get_in(), 0);
        QCOMPARE(panel.heldProducer()->get_producer(), engine().producer()->get_producer());
        engine().setProfile(QStringLiteral("atsc_720p_25"));
    }

    // Apply in the player: the rebuilt clip carries the panel's edits and
    // the clip's filters, not the normalising ones of MLT's loader.
    void applyInThePlayer()
    {
        Mlt::Producer* clip = openInPlayer(m_picture);
        QVERIFY(clip);
        Mlt::Filter brightness(engine().profile(), "brightness");
        clip->attach(brightness);
        ImageProducerWidget panel;
        panel.setProducer(clip);
        child<QSpinBox>(panel, "aspectNumSpinBox")->setValue(2);
        QSignalSpy reopened(&panel, &ImageProducerWidget::producerReopened);
        QList<mlt_producer> changed;
        connect(&panel, &ImageProducerWidget::producerChanged, this,
                [&](Mlt::Producer* producer) { changed << producer->get_producer(); });
        child<QPushButton>(panel, "okButton")->click();
        QCOMPARE(reopened.count(), 1);
        QCOMPARE(changed.size(), 1);
        Mlt::Producer* shown = engine().producer();
        QCOMPARE(changed.first(), shown->get_producer());
        QCOMPARE(text(*shown, "force_aspect_ratio"), QString("2"));
        QCOMPARE(text(*shown, "orvanta_aspect_num"), QString("2"));
        QStringList filters;
        for (int i = 0; i < shown->filter_count(); ++i) {
            std::unique_ptr<Mlt::Filter> filter(shown->filter(i));
            if (!filter->get_int("_loader"))
                filters << QString::fromUtf8(filter->get("mlt_service"));
        }
        QCOMPARE(filters, QStringList {"brightness"});
        QCOMPARE(child<QSpinBox>(panel, "aspectNumSpinBox")->value(), 2);
    }

    // A clip of the timeline goes back to the timeline once, with its mark,
    // its filters and the duration; the player keeps what it shows.
    void applyOnTheTimeline()
    {
        Mlt::Producer* shownBefore = openInPlayer(m_picture);
        QVERIFY(shownBefore);
        const mlt_producer shown = shownBefore->get_producer();
        std::unique_ptr<Mlt::Producer> clip(picture(m_picture));
        clip->set_in_and_out(0, 74);
        clip->set(MediaClipProducer::kTimelineMark, 1);
        Mlt::Filter brightness(engine().profile(), "brightness");
        clip->attach(brightness);
        ImageProducerWidget panel;
        panel.setProducer(clip.get());
        QCOMPARE(child<QSpinBox>(panel, "durationSpinBox")->value(), 75);
        child<QSpinBox>(panel, "durationSpinBox")->setValue(40);
        QStringList handed;
        connect(&panel, &ImageProducerWidget::producerChanged, this, [&](Mlt::Producer* producer) {
            handed << QStringLiteral("%1 %2 %3 %4")
                          .arg(producer->get_in())
                          .arg(producer->get_out())
                          .arg(producer->get_int(MediaClipProducer::kTimelineMark))
                          .arg(producer->filter_count() > 0 ? "filtered" : "bare");
        });
        QSignalSpy reopened(&panel, &ImageProducerWidget::producerReopened);
        child<QPushButton>(panel, "okButton")->click();
        QCOMPARE(handed, QStringList {"0 39 1 filtered"});
        QCOMPARE(reopened.count(), 0);
        QCOMPARE(engine().producer()->get_producer(), shown);
        QCOMPARE(clip->get_out(), 74);
    }

    // Reset goes back to the plain picture at the default duration, with
    // the clip's filters and place kept for the next Apply.
    void reset()
    {
        engine().setProfile(QStringLiteral("atsc_720p_2997"));
        Mlt::Producer* clip = openInPlayer(m_picture);
        QVERIFY(clip);
        Mlt::Filter brightness(engine().profile(), "brightness");
        clip->attach(brightness);
        ImageProducerWidget panel;
        panel.setProducer(clip);
        child<QSpinBox>(panel, "aspectNumSpinBox")->setValue(3);
        QSignalSpy changed(&panel, &ImageProducerWidget::producerChanged);
        child<QPushButton>(panel, "resetButton")->click();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(engine().producer()->get_producer(), clip->get_producer());
        // 4 s at 29.97 fps is 119.88 frames: 120 whole frames.
        QCOMPARE(text(*panel.heldProducer(), "out"), QString("119"));
        QCOMPARE(child<QSpinBox>(panel, "durationSpinBox")->value(), 120);
        QCOMPARE(child<QSpinBox>(panel, "aspectNumSpinBox")->value(), 1);
        QVERIFY(!panel.temporaryProducer()->get("force_aspect_ratio"));

        child<QPushButton>(panel, "okButton")->click();
        QCOMPARE(changed.count(), 1);
        Mlt::Producer* shown = engine().producer();
        QCOMPARE(shown->get_out(), 119);
        QVERIFY(!shown->get("force_aspect_ratio"));
        int userFilters = 0;
        for (int i = 0; i < shown->filter_count(); ++i) {
            std::unique_ptr<Mlt::Filter> filter(shown->filter(i));
            userFilters += filter->get_int("_loader") ? 0 : 1;
        }
        QCOMPARE(userFilters, 1);
        engine().setProfile(QStringLiteral("atsc_720p_25"));
    }

    // A picture gone since the clip was opened: nothing is handed on, the
    // player keeps its clip, and the user is told.
    void vanishedPicture()
    {
        const QString path = m_folder.filePath("going.png");
        QVERIFY(QFile::copy(m_picture, path));
        Mlt::Producer* clip = openInPlayer(path);
        QVERIFY(clip);
        const mlt_producer shown = clip->get_producer();
        ImageProducerWidget panel;
        panel.setProducer(clip);
        QVERIFY(QFile::remove(path));
        QSignalSpy changed(&panel, &ImageProducerWidget::producerChanged);
        QSignalSpy messages(&panel, &ImageProducerWidget::showStatusMessage);
        child<QPushButton>(panel, "okButton")->click();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().first().toString(), "Failed to open " + path);
        QCOMPARE(engine().producer()->get_producer(), shown);
        QVERIFY(panel.heldProducer());
    }
};

ORVANTA_TEST_MAIN(TestImageProducerWidget)

#include "tst_imageproducerwidget.moc"
