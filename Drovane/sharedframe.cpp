/*
 * Wraps an MLT frame in a reference-counted record and reads everything through it. The record
 * pointer is set by both constructors and is never null, so the accessors follow it without a
 * check; emptiness shows only in the frame inside. Copies share that one frame and never detach.
 * clone() is the way to an independent frame: it inherits the properties first, then replaces the
 * audio, image and alpha entries with fresh buffers or zeros.
 */
#include "sharedframe.h"

#include <QSharedData>

#include <cstring>

class SharedFrameData : public QSharedData
{
public:
    SharedFrameData() = default;
    explicit SharedFrameData(Mlt::Frame& frame)
        : frame(frame)
    {
    }

    // MLT's accessors are not const; reading a property or the rendered
    // image does not change the frame.
    mutable Mlt::Frame frame;
};

namespace {

// Copies the data property name of source into a buffer of MLT's memory
// pool on target, which frees it with the frame. A stored size of 0 means
// the data came without one; fallbackSize is then the size it must have.
bool copyData(mlt_properties source, mlt_properties target, const char* name, int fallbackSize)
{
    int size = 0;
    void* data = mlt_properties_get_data(source, name, &size);
    if (!data)
        return false;
    // A positive stored size wins over the fallback. Stereo 16-bit audio of 1920 samples stored
    // with size 0 gets 1920 * 2 * 2 = 7680 bytes from clone().
    if (size <= 0)
        size = fallbackSize;
    // With neither size known the length to copy is unknown, so the data counts as missing and the
    // caller zeroes its entry.
    if (size <= 0)
        return false;
    void* copy = mlt_pool_alloc(size);
    if (!copy)
        return false;
    std::memcpy(copy, data, size_t(size));
    mlt_properties_set_data(target, name, copy, size, mlt_pool_release, nullptr);
    return true;
}

} // namespace

SharedFrame::SharedFrame()
    : d(new SharedFrameData)
{
}

SharedFrame::SharedFrame(Mlt::Frame& frame)
    : d(new SharedFrameData(frame))
{
}

// Defaulted here rather than in the header, because copying or releasing the shared pointer needs
// the complete SharedFrameData.
SharedFrame::SharedFrame(const SharedFrame& other) = default;

SharedFrame& SharedFrame::operator=(const SharedFrame& other) = default;

SharedFrame::~SharedFrame() = default;

bool SharedFrame::is_valid() const
{
    return d->frame.is_valid();
}

Mlt::Frame SharedFrame::clone(bool audio, bool image, bool alpha) const
{
    // Past this point the source pointer is dereferenced directly, which an empty frame could not
    // survive.
    if (!is_valid())
        return Mlt::Frame();
    mlt_frame source = d->frame.get_frame();
    mlt_properties from = MLT_FRAME_PROPERTIES(source);
    mlt_frame copy = mlt_frame_init(nullptr);
    mlt_properties to = MLT_FRAME_PROPERTIES(copy);
    // Has to come before the settings below, which overwrite inherited values.
    mlt_properties_inherit(to, from);

    // Borrowed: the producer and the GPU converter outlive the frames they
    // made, so the clone neither copies nor frees them.
    mlt_properties_set_data(to, "_producer", mlt_properties_get_data(from, "_producer", nullptr), 0,
                            nullptr, nullptr);
    mlt_properties_set_data(to, "movit.convert",
                            mlt_properties_get_data(from, "movit.convert", nullptr), 0, nullptr,
                            nullptr);
    // The converters are members of the frame struct, not properties, so inheriting does not bring
    // them along.
    copy->convert_image = source->convert_image;
    copy->convert_audio = source->convert_audio;

    const int audioSize = mlt_audio_format_size(
        mlt_audio_format(mlt_properties_get_int(from, "audio_format")),
        mlt_properties_get_int(from, "audio_samples"), mlt_properties_get_int(from, "audio_channels"));
    // When audio is not wanted, the short circuit skips the copy. The descriptive values are
    // zeroed together with the data, so the clone does not announce samples it has no buffer for.
    if (!audio || !copyData(from, to, "audio", audioSize)) {
        mlt_properties_set_int(to, "audio", 0);
        mlt_properties_set_int(to, "audio_format", 0);
        mlt_properties_set_int(to, "audio_channels", 0);
        mlt_properties_set_int(to, "audio_frequency", 0);
        mlt_properties_set_int(to, "audio_samples", 0);
    }

    // Taken from the source, so the alpha size below stays right even after the clone's own width
    // and height are zeroed.
    const int width = mlt_properties_get_int(from, "width");
    const int height = mlt_properties_get_int(from, "height");
    const int imageSize = mlt_image_format_size(
        mlt_image_format(mlt_properties_get_int(from, "format")), width, height, nullptr);
    if (!image || !copyData(from, to, "image", imageSize)) {
        mlt_properties_set_int(to, "image", 0);
        mlt_properties_set_int(to, "image_format", 0);
        mlt_properties_set_int(to, "width", 0);
        mlt_properties_set_int(to, "height", 0);
    }

    // Alpha is one byte per pixel: 1920 x 1080 without a stored size copies 2073600 bytes.
    if (!alpha || !copyData(from, to, "alpha", width * height))
        mlt_properties_set_int(to, "alpha", 0);

    // The wrapper takes its own reference; the one from mlt_frame_init goes,
    // so the returned frame holds the only one.
    Mlt::Frame result(copy);
    mlt_frame_close(copy);
    return result;
}

int SharedFrame::get_audio_format() const
{
    return d->frame.get_int("audio_format");
}

int SharedFrame::get_audio_samples() const
{
    return d->frame.get_int("audio_samples");
}

int SharedFrame::get_audio_channels() const
{
    return d->frame.get_int("audio_channels");
}

int SharedFrame::get_audio_frequency() const
{
    return d->frame.get_int("audio_frequency");
}

int SharedFrame::get_image_format() const
{
    // Same property that clone() uses to work out the image size.
    return d->frame.get_int("format");
}

int SharedFrame::get_image_width() const
{
    return d->frame.get_int("width");
}

int SharedFrame::get_image_height() const
{
    return d->frame.get_int("height");
}

int SharedFrame::get_int(const char* name) const
{
    return d->frame.get_int(name);
}

bool SharedFrame::property_exists(const char* name) const
{
    return d->frame.property_exists(name);
}

int64_t SharedFrame::get_int64(const char* name) const
{
    return d->frame.get_int64(name);
}

double SharedFrame::get_double(const char* name) const
{
    return d->frame.get_double(name);
}

int SharedFrame::get_position() const
{
    return d->frame.get_position();
}

const uint8_t* SharedFrame::get_image() const
{
    if (!is_valid())
        return nullptr;
    // MLT takes format, width and height by reference and may write to them, hence the locals.
    // Starting from the frame's own values asks for no conversion, and the final 0 requests a
    // read-only image. The pixels belong to the frame, so a caller must keep a SharedFrame copy
    // while using them.
    mlt_image_format format = mlt_image_format(get_image_format());
    int width = get_image_width();
    int height = get_image_height();
    return d->frame.get_image(format, width, height, 0);
}

const void* SharedFrame::get_audio() const
{
    if (!is_valid())
        return nullptr;
    // Locals again, for the same by-reference reason as in get_image().
    mlt_audio_format format = mlt_audio_format(get_audio_format());
    int frequency = get_audio_frequency();
    int channels = get_audio_channels();
    int samples = get_audio_samples();
    return d->frame.get_audio(format, frequency, channels, samples);
}
