#ifndef SHAREDFRAME_H
#define SHAREDFRAME_H

#include "drovane_global.h"

#include <Mlt.h>

#include <QExplicitlySharedDataPointer>
#include <QMetaType>

#include <cstdint>

class SharedFrameData;

// One MLT frame passed around by value. Copies share one record holding the
// frame, so handing a frame through a queued signal or to another thread
// costs a reference count, and the MLT frame (with its image) stays alive
// until the last copy is gone. The count is atomic: copies may be made and
// dropped on any thread.
class DROVANE_EXPORT SharedFrame
{
public:
    // Holds no frame; is_valid() is false.
    SharedFrame();
    // Takes one more reference on the frame.
    explicit SharedFrame(Mlt::Frame& frame);
    SharedFrame(const SharedFrame& other);
    SharedFrame& operator=(const SharedFrame& other);
    ~SharedFrame();

    bool is_valid() const;

    // A new MLT frame that belongs to no service, with the properties of
    // this one and its own copies of the audio, image and alpha data asked
    // for; data not asked for, or missing, reads as 0. Changing the clone
    // leaves this frame untouched.
    Mlt::Frame clone(bool audio, bool image, bool alpha) const;

    int get_audio_format() const;
    int get_audio_samples() const;
    int get_audio_channels() const;
    int get_audio_frequency() const;
    int get_image_format() const;
    int get_image_width() const;
    int get_image_height() const;
    int get_int(const char* name) const;
    int64_t get_int64(const char* name) const;
    double get_double(const char* name) const;
    int get_position() const;
    bool property_exists(const char* name) const;
    // The image in the format and size the frame holds it; not writable.
    const uint8_t* get_image() const;
    // The audio in the format, frequency, channels and samples it holds.
    const void* get_audio() const;

private:
    QExplicitlySharedDataPointer<SharedFrameData> d;
};

Q_DECLARE_METATYPE(SharedFrame)

#endif // SHAREDFRAME_H
