#ifndef PLAYER_P_H
#define PLAYER_P_H

// What the source files of Player share: the look of its buttons, the zoom
// steps, the unity gain of the volume slider and the engine it shows. For
// the player's own sources only.

#include <mltcontroller.h>

#include <QLatin1String>
#include <QString>

namespace PlayerPrivate {

const char* const kIconFolder = ":/icons/light/32x32/";
const float kZoomTable[] = {0.1f, 0.25f, 0.5f, 1.0f, 2.0f};
const int kZoomCount = int(sizeof(kZoomTable) / sizeof(kZoomTable[0]));
const QString kDurationMarkup = QStringLiteral("<h4><font color=#7e7e7e>%1</font></h4>");
// Slider value of unity gain.
const double kUnityVolume = 88.0;
// How long after a clip opens the player starts playing it: the engine
// needs that long to start pulling frames from the new producer.
const int kAfterOpenMilliseconds = 500;

inline QString iconPath(const QString& name)
{
    return QLatin1String(kIconFolder) + name + QLatin1String(".png");
}

// The border images of a flat button: the image, and its "-pressed"
// variant while pressed when there is one.
inline QString buttonStyle(const QString& image, bool withPressed = true)
{
    QString style = QStringLiteral("QPushButton{border-image:url(%1);}").arg(iconPath(image));
    if (withPressed) {
        style += QStringLiteral("QPushButton:pressed{border-image:url(%1);}")
                     .arg(iconPath(image + QLatin1String("-pressed")));
    }
    return style;
}

inline Mlt::Controller* engine()
{
    return Mlt::Controller::singleton();
}

inline bool hasValidProducer()
{
    Mlt::Producer* producer = engine()->producer();
    return producer && producer->is_valid();
}

} // namespace PlayerPrivate

#endif // PLAYER_P_H
