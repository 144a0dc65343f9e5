#ifndef THUMBNAILPROVIDER_H
#define THUMBNAILPROVIDER_H

#include <Mlt.h>

#include <QImage>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>

// Pictures of clip frames for the timeline view, added to its QML engine
// under the name "thumbnail". An image source
//     image://thumbnail/<hash>/<service>/<resource>#<frame>
// asks for frame <frame> (in the project's frame rate) of the clip whose
// media is <resource>, opened with the MLT service <service>; <hash>
// identifies the media independently of its path and may be empty.
//
// Every picture made is kept in the thumbnail cache (Database), so that a
// frame is rendered once and then served from the cache, also in later
// runs. Requests run on the QML engine's image-loading thread, never on the
// GUI thread.
class ThumbnailProvider : public QQuickImageProvider
{
public:
    ThumbnailProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

protected:
    // The two steps that touch the media. Virtual so that tests can see
    // what is opened and disturb the rendering.
    virtual Mlt::Producer* openProducer(const char* service, const char* resource);
    virtual QImage makeThumbnail(Mlt::Producer& producer, int frameNumber,
                                 const QSize& requestedSize);

private:
    // Whether a picture request may open a producer of this service on this
    // resource: only the services a timeline clip can have are made.
    static bool isAllowedService(const QString& service, const QString& resource);
    QString cacheKey(Mlt::Properties& properties, const QString& service,
                     const QString& resource, const QString& hash, int frameNumber);

    // Pictures are made on a profile of their own whatever the project's
    // video mode is, so that a cached picture does not depend on it.
    Mlt::Profile m_profile;
};

#endif // THUMBNAILPROVIDER_H
