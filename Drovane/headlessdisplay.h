#ifndef HEADLESSDISPLAY_H
#define HEADLESSDISPLAY_H

#include "drovane_global.h"
#include "mltcontroller.h"

#include <QObject>

namespace Mlt {

// A display without a picture: configures the playback consumer as the
// video display does and sends the same signals, but draws nothing and
// needs no OpenGL. It serves where the engine must run without a window
// (tests, model work) and wherever no video display has been installed
// through Controller::setFactory.
//
// The player settings arrive, as on the video display, as the dynamic Qt
// properties "mlt_service", "progressive", "rescale", "deinterlace_method"
// and "keyer" of the object videoWidget() returns.
class DROVANE_EXPORT HeadlessDisplay : public QObject, public Controller
{
    Q_OBJECT

public:
    explicit HeadlessDisplay(QObject* parent = nullptr);
    ~HeadlessDisplay() override;

    int reconfigure(bool isMulti) override;
    QObject* videoWidget() override;
    int setProducer(Mlt::Producer* producer, bool isMulti = false) override;
    // The display area is the frame itself.
    int displayWidth() const override;
    int displayHeight() const override;
    void play(double speed = 1.0) override;
    void pause() override;
    void seek(int position) override;
    // Sets "settings", "application" and "profile" on the given context.
    void setCommonProperties(QQmlContext* context) override;

signals:
    void started();
    void paused();
    void playing();
};

} // namespace Mlt

#endif // HEADLESSDISPLAY_H
