#ifndef MLTCONTROLLER_H
#define MLTCONTROLLER_H

#include "drovane_global.h"
#include "eventwaiter.h"
#include "seekframewatch.h"
#include "transportcontrol.h"

#include <Mlt.h>

#include <QImage>
#include <QMetaType>
#include <QScopedPointer>
#include <QFileInfo>
#include <QString>
#include <QUuid>

#include <functional>

class QObject;
class QQmlContext;

namespace Mlt {

// The MIME type under which MLT XML travels in drag and drop.
DROVANE_EXPORT extern const QString XmlMimeType;

// The one facade over MLT: the factory, the single video mode every
// service is made with, the current producer and the playback consumer.
//
// Abstract: the video display supplies the consumer set-up and its
// geometry, and singleton() makes that display. Everything runs on the GUI
// thread unless an operation says otherwise.
class DROVANE_EXPORT Controller
{
public:
    // Makes the object singleton() returns; given the parent passed to the
    // first singleton() call.
    using DisplayFactory = std::function<Controller*(QObject* parent)>;

    // The one controller, made by the display factory on the first call
    // (and on the first call after destroy()); later calls ignore parent.
    static Controller* singleton(QObject* parent = nullptr);
    // Deletes the singleton; the next singleton() call makes a new one.
    static void destroy();
    // Replaces the factory singleton() uses; an empty function restores the
    // default. Takes effect at the next creation.
    static void setFactory(DisplayFactory factory);

    // Creates or re-creates and configures the playback consumer; 0 or an
    // error code (2: no valid consumer).
    virtual int reconfigure(bool isMulti) = 0;
    virtual ~Controller();
    virtual QObject* videoWidget() = 0;
    // Makes producer current (the controller owns it whatever the result);
    // 0, or 1 for a null or invalid producer.
    virtual int setProducer(Mlt::Producer* producer, bool isMulti = false);
    // Opens a media or project file as the current producer; 0, or 1 when
    // it could not be opened (nothing is current then; errorString() says
    // why when more is known than that MLT refused it).
    virtual int open(const QString& url);
    // open() in three steps, so that the slow one can run on another
    // thread. closeForLoad() closes what is open and stops the consumer.
    // load() makes the producer, with the video mode taken from it unless
    // one was chosen; it may run on any thread, but it reads and changes
    // the profile, so nothing else may use the engine until it returns. It
    // gives null when the file cannot be opened, with the reason in error.
    // adopt() makes its result current (GUI thread); 0 or 1 as open().
    void closeForLoad();
    Mlt::Producer* load(const QString& url, QString* error = nullptr);
    // load() under a profile of the caller's instead of the engine's, and
    // never for GPU processing: a load made while the engine is in use.
    // The profile takes the mode as load() takes it into the engine's.
    static Mlt::Producer* loadUnder(Mlt::Profile& profile, const QString& url,
                                    QString* error = nullptr);
    // Brings what loadUnder() made under loadedUnder into the engine, in
    // place of load(): the engine takes loadedUnder's mode, and every service
    // of producer reads the engine's profile from then on. As load(),
    // nothing else may use the engine meanwhile. Returns producer, for
    // adopt(); loadedUnder must outlive any service the walk over producer
    // cannot reach (ProfileTransfer). servicesRead is the profile the
    // services read now: loadedUnder (null), or the engine's when the loading
    // thread moved them onto it already, which leaves only the mode to take.
    Mlt::Producer* takeLoaded(Mlt::Producer* producer, Mlt::Profile& loadedUnder,
                              mlt_profile servicesRead = nullptr);
    // Whether load() makes its producers for GPU processing.
    bool loadsWithGpu() const { return m_loadWithGpu; }
    int adopt(const QString& url, Mlt::Producer* producer, const QString& error = QString());
    // Why the last open() or adopt() failed, when known; else empty.
    const QString& errorString() const { return m_errorString; }
    // Why path cannot be opened as a file, or an empty string when nothing
    // stands in the way. Only a local path that exists is refused: one that
    // is no regular file (a named pipe, socket or device would block MLT's
    // readers for good, and a folder is no media), and a picture whose
    // header claims more pixels than can be opened (ImageHeader), which
    // MLT's image producers would allocate before finding out. MLT services
    // ("color:red", "count"), URLs, devices named with a scheme and image
    // sequences are no local files and pass.
    static QString refusalOf(const QString& path);
    // The same for a file already looked at.
    static QString refusalOf(const QFileInfo& info);
    // Removes the scratch files of saves that a process of ours left when
    // it ended mid-save: those of processes no longer running, and those
    // named without a process that are older than a day. The scratch
    // files of another running instance stay.
    static void removeStaleScratchFiles();
    virtual void close();
    virtual int displayWidth() const = 0;
    virtual int displayHeight() const = 0;
    virtual void play(double speed = 1.0);
    virtual void pause();
    virtual void seek(int position);
    virtual void setCommonProperties(QQmlContext* context) = 0;

    Mlt::Repository* repository() const { return m_repo; }
    Mlt::Producer* producer() const { return m_producer.data(); }
    Mlt::Consumer* consumer() const { return m_consumer.data(); }
    Mlt::Profile& profile() const { return *m_profile; }
    const QString& URL() const { return m_url; }
    const TransportControllable* transportControl() const { return &m_transportControl; }
    Mlt::Producer* savedProducer() const { return m_savedProducer.data(); }

    // Opens an MLT XML file as a virtual clip. Returns false on success and
    // true on failure, the sense of open()'s 0 and 1.
    bool openXML(const QString& path);
    void setSavedProducer(Mlt::Producer* producer);
    // Lets the next project opened by open() record its path.
    void resetURL();
    void closeConsumer();

    // An MLT profile preset name, or empty for the mode of the media.
    void setProfile(const QString& name);
    void updateAvformatCaching(int trackCount);

    bool isSeekable() const;
    bool isSeekableClip() const;
    bool isClip() const;
    bool isPlaylist() const;
    bool isMultitrack() const;
    QString resource() const;
    // Whether the service shows one still picture: an image producer, or a
    // picture that avformat opened.
    static bool isImageProducer(Mlt::Service* service);
    void setImageDurationFromDefault(Mlt::Service* service) const;
    bool isAudioFilter(const QString& name);

    // Playback and transport.
    void stop();
    void refreshConsumer(bool scrubAudio = false);
    void onWindowResize();
    int realTime() const;
    void setVolume(double volume, bool muteOnPause = true);
    double volume() const;
    int consumerChanged();
    bool enableJack(bool enable = true);
    // Changes a display setting of the consumer (rescale, deinterlacer,
    // progressive) so that it applies from the next frame. Its threads read
    // these without a lock, so a running consumer is stopped around the
    // change and started again. Nothing happens without a consumer or when
    // the value is the one it has.
    void changeConsumerProperty(const char* name, const char* value);
    void onJackStarted(int position);
    void onJackStopped(int position);
    static void on_jack_started(mlt_properties owner, void* object, mlt_event_data data);
    static void on_jack_stopped(mlt_properties owner, void* object, mlt_event_data data);
    void rewind();
    void fastForward();
    void previous(int currentPosition);
    void next(int currentPosition);
    void setIn(int in);
    void setOut(int out);
    void restart();

    // MLT XML. A null service stands for the current producer.
    //
    // Writes the document next to filename and moves it into place only
    // once it is complete, so a failed or interrupted save leaves the
    // previous file as it was. True when the file was written.
    bool saveXML(const QString& filename, Mlt::Service* service, bool withRelativePaths);
    QString XML(Mlt::Service* service = nullptr);
    // From the first service element up to, not including, the last
    // "</mlt>"; a null string when there is no such part.
    static QString getXMLWithoutProfile(const QString& xml);
    // Writes only the body of the document (no declaration, "mlt" or
    // "profile" element). True when the body was written; false when
    // nothing could be written, or when the document had no body to cut, in
    // which case the whole document is written so that nothing is lost.
    bool saveXMLWithoutProfile(const QString& filename, Mlt::Service* service,
                               bool withRelativePaths);
    static QString MltXMLMimeType();

    // Clip identity.
    QUuid uuid(Mlt::Properties& properties) const;
    void setUuid(Mlt::Properties& properties, QUuid uid) const;
    QUuid ensureHasUuid(Mlt::Properties& properties) const;
    // The hash that identifies the clip's file (Util::getFileHash), kept
    // in the property "orvanta:hash" once known. Reads no file: until the
    // file's hash has been announced by FileHashCache::hashReady() this
    // asks the cache for it and gives an empty string; a later call then
    // has it. Empty for what is no readable file.
    QString getHash(Mlt::Properties& properties) const;
    // The file whose hash identifies the clip: the media of a speed clip,
    // the data file of a stabiliser, else the resource.
    static QString hashPath(Mlt::Properties& properties);
    static void copyFilters(Mlt::Producer& from, Mlt::Producer& to);
    // A source whose picture scales to a few rows or columns of the video
    // mode gets a hidden filter that fits it over black, as the export shows
    // it; the engine's own scaler cannot.
    static void fitExtremePicture(Mlt::Producer& producer, Mlt::Profile& profile);

    // Frame images. A null or invalid frame gives a red image of the asked
    // size; a size of 0 keeps the frame's own.
    QImage image(Mlt::Frame* frame, int width, int height);
    QImage image(Mlt::Producer& producer, int frameNumber, int width, int height);

protected:
    Controller();

    // Makes a producer for a file: with service, or through MLT's default
    // loader when service is null. Project files go to the XML loader
    // directly. Virtual so that a test can see or disturb each load.
    virtual Mlt::Producer* createProducer(const QString& path, const char* service);

    // The consumer service for the built-in audio output on this platform.
    QString audioOutputService();

    // Sets a property of the consumer, but only when its value changes. A
    // running consumer's threads copy some of its properties (rescale,
    // deinterlacer, colour transfer...) onto every frame without a lock,
    // and setting one, even to the text it already has, frees the text
    // they may be copying.
    void setConsumerProperty(const char* name, const char* value);
    void setConsumerProperty(const char* name, int value);
    // Connects the consumer to the current producer and gives it the
    // display's settings, read from the dynamic properties "progressive",
    // "rescale", "deinterlace_method" and "keyer" of display.
    void configureConsumer(bool isMulti, const QString& serviceName, const QObject& display);

    Mlt::Repository* m_repo = nullptr;
    QScopedPointer<Mlt::Producer> m_producer;
    QScopedPointer<Mlt::FilteredConsumer> m_consumer;
    QScopedPointer<Mlt::Profile> m_profile;
    QScopedPointer<Mlt::Filter> m_jackFilter;
    QScopedPointer<Mlt::Event> m_jackStarted;
    QScopedPointer<Mlt::Event> m_jackStopped;
    QString m_url;
    QString m_errorString;
    // Read for load() on the GUI thread: the settings are no thread's to share.
    bool m_loadWithGpu = false;
    double m_volume = 1.0;
    TransportControl m_transportControl;
    QScopedPointer<Mlt::Producer> m_savedProducer;
    // Asks a paused consumer again until it shows the frame a seek placed.
    SeekFrameWatch m_seekFrameWatch;

private:
    using ProducerMaker = std::function<Mlt::Producer*(const QString& path, const char* service)>;
    static Mlt::Producer* makeProducer(Mlt::Profile& profile, const QString& path,
                                       const char* service);
    static Mlt::Producer* loadWith(Mlt::Profile& profile, const QString& url, QString* error,
                                   bool withGpu, const ProducerMaker& make);
    QByteArray serialise(Mlt::Service& service, const QByteArray& target, const QString& root,
                         const QString& title);
    QByteArray fileDocument(Mlt::Service* service, const QString& filename, bool withRelativePaths);
    static bool writeDocument(const QString& filename, const QByteArray& data);
    bool isMoving() const;
    void releaseJackFilter();

    // Guards the JACK stop path against an event that never comes.
    EventWaiter m_pauseWaiter;

    Q_DISABLE_COPY(Controller)
};

} // namespace Mlt

Q_DECLARE_METATYPE(Mlt::Frame)

#endif // MLTCONTROLLER_H
