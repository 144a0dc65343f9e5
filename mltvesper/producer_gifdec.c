#include "producer_gifdec.h"

#include "gifadapter.h"

#include <errno.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

/* The canvas is copied into every frame; more than 4096 x 3072 pixels is
 * beyond what we keep for a clip. */
#define MAX_CANVAS_PIXELS 12582912LL
/* The whole file stays in memory for the clip's life; a larger one is no
 * animation anybody edits and is refused before any allocation. */
#define MAX_FILE_SIZE (1LL << 30)
/* What web browsers give every frame of an animation whose frames all say 0. */
#define ZERO_PASS_DELAY 10

/* Times in hundredths of a second are multiplied by frame rates and
 * positions; a 128-bit product never overflows. */
typedef __int128 wide;

typedef struct producer_gifdec_s
{
    struct mlt_producer_s parent;
    gif_animation gif;
    unsigned char *data;
    size_t size;
    /* The frame rate the producer was made for, when its service has none. */
    int rate_num;
    int rate_den;
    /* Every frame says 0: each shows for ZERO_PASS_DELAY. */
    int zero_pass;
} *producer_gifdec;

static void *bitmap_create(int width, int height)
{
    if (width <= 0 || height <= 0 || (long long) width * height > MAX_CANVAS_PIXELS)
        return NULL;
    return calloc((size_t) width * height, 4);
}

static void bitmap_destroy(void *bitmap)
{
    free(bitmap);
}

static unsigned char *bitmap_get_buffer(void *bitmap)
{
    return (unsigned char *) bitmap;
}

static void bitmap_set_opaque(void *bitmap, bool opaque)
{
    (void) bitmap;
    (void) opaque;
}

static bool bitmap_test_opaque(void *bitmap)
{
    (void) bitmap;
    return false;
}

static void bitmap_modified(void *bitmap)
{
    (void) bitmap;
}

static void gif_warning(const char *name, gif_result code)
{
    const char *text = NULL;
    switch (code) {
    case VGIF_INSUFFICIENT_MEMORY:
        text = "GIF_INSUFFICIENT_MEMORY";
        break;
    case VGIF_DATA_ERROR:
        text = "GIF_DATA_ERROR";
        break;
    case VGIF_INSUFFICIENT_DATA:
        text = "GIF_INSUFFICIENT_DATA";
        break;
    case VGIF_FRAME_DATA_ERROR:
        text = "GIF_FRAME_DATA_ERROR";
        break;
    case VGIF_INSUFFICIENT_FRAME_DATA:
        text = "GIF_INSUFFICIENT_FRAME_DATA";
        break;
    default:
        break;
    }
    /* One write a line: several consumer threads may report at once. */
    if (text)
        fprintf(stderr, "%s failed: %s\n", name, text);
    else
        fprintf(stderr, "%s failed: unknown code %i\n", name, (int) code);
}

static unsigned int frame_delay(producer_gifdec self, unsigned int index)
{
    return self->zero_pass ? ZERO_PASS_DELAY : self->gif.frames[index].delay;
}

/* One pass through the animation, in hundredths of a second. */
static long long get_one_loop_duration(producer_gifdec self)
{
    long long total = 0;
    for (unsigned int i = 0; i < self->gif.frame_count; ++i)
        total += frame_delay(self, i);
    return total;
}

/* The pass in profile frames, to the nearest, halves to even. Integers
 * throughout: sums of hundredths as doubles drift off the frame boundaries
 * (0.1 + 0.2 > 0.3). A pass that lasts at all is at least one frame long, so
 * that no clip comes out empty. */
static mlt_position pass_length(long long hundredths, int num, int den)
{
    const wide scaled = (wide) hundredths * num;
    const wide unit = (wide) 100 * den;
    wide frames = scaled / unit;
    const wide twice_rest = 2 * (scaled % unit);
    if (twice_rest > unit || (twice_rest == unit && (frames & 1)))
        ++frames;
    if (frames == 0 && hundredths > 0)
        frames = 1;
    return frames > INT_MAX ? INT_MAX : (mlt_position) frames;
}

/* The frame on screen at a position: the last one whose start is at or
 * before the position's time, compared as start * num <= position * 100 *
 * den. A frame of delay 0 starts with the next one and is passed over; past
 * the end the last frame stays, and the pass does not loop. */
static unsigned int convert_pos_to_gif_frame(producer_gifdec self, mlt_position position, int num,
                                             int den)
{
    if (position < 0)
        return 0;
    const wide now = (wide) position * 100 * den;
    long long start = 0;
    unsigned int shown = 0;
    for (unsigned int i = 1; i < self->gif.frame_count; ++i) {
        start += frame_delay(self, i - 1);
        if ((wide) start * num > now)
            break;
        shown = i;
    }
    return shown;
}

static int get_image(mlt_frame frame, uint8_t **buffer, mlt_image_format *format, int *width,
                     int *height, int writable)
{
    (void) writable;
    producer_gifdec self = (producer_gifdec) mlt_frame_pop_service(frame);
    mlt_service service = MLT_PRODUCER_SERVICE(&self->parent);

    /* The canvas is shared by every frame of the producer and decoded in
     * place: one decode and copy at a time. */
    mlt_service_lock(service);
    *format = mlt_image_rgba;
    *width = (int) self->gif.width;
    *height = (int) self->gif.height;
    const int size = mlt_image_format_size(*format, *width, *height, NULL);
    uint8_t *image = (uint8_t *) mlt_pool_alloc(size);
    if (!image) {
        mlt_service_unlock(service);
        return 1;
    }
    mlt_frame_set_image(frame, image, size, mlt_pool_release);
    *buffer = image;

    int num = self->rate_num;
    int den = self->rate_den;
    const mlt_profile profile = mlt_service_profile(service);
    if (profile && profile->frame_rate_num > 0 && profile->frame_rate_den > 0) {
        num = profile->frame_rate_num;
        den = profile->frame_rate_den;
    }
    mlt_position position = mlt_frame_original_position(frame);
    /* A clip longer than one pass either holds the last frame or, with
     * "loop" set, plays the animation again from its start. */
    if (mlt_properties_get_int(MLT_PRODUCER_PROPERTIES(&self->parent), "loop") && position > 0) {
        const mlt_position pass = pass_length(get_one_loop_duration(self), num, den);
        if (pass > 0)
            position %= pass;
    }
    const unsigned int index = convert_pos_to_gif_frame(self, position, num, den);
    const gif_result code = gif_decode_frame(&self->gif, index);
    if (code != VGIF_OK)
        gif_warning("gif_decode_frame", code);
    memcpy(image, self->gif.bitmap_callbacks.bitmap_get_buffer(self->gif.frame_image),
           (size_t) *width * *height * 4);
    mlt_service_unlock(service);
    return 0;
}

static int get_frame(mlt_producer producer, mlt_frame_ptr frame, int index)
{
    (void) index;
    producer_gifdec self = (producer_gifdec) producer->child;
    *frame = mlt_frame_init(MLT_PRODUCER_SERVICE(producer));
    if (*frame) {
        mlt_properties properties = MLT_FRAME_PROPERTIES(*frame);
        mlt_properties_set_int(properties, "test_image", 0);
        mlt_properties_set_int(properties, "width", (int) self->gif.width);
        mlt_properties_set_int(properties, "height", (int) self->gif.height);
        mlt_properties_set_int(properties, "progressive", 1);
        /* GIF pixels are square unless the clip says otherwise. */
        const double forced
            = mlt_properties_get_double(MLT_PRODUCER_PROPERTIES(producer), "force_aspect_ratio");
        mlt_properties_set_double(properties, "aspect_ratio", forced > 0.0 ? forced : 1.0);
        mlt_frame_push_service(*frame, self);
        mlt_frame_push_get_image(*frame, get_image);
        mlt_frame_set_position(*frame, mlt_producer_position(producer));
    }
    mlt_producer_prepare_next(producer);
    return 0;
}

static void producer_close(mlt_producer producer)
{
    producer_gifdec self = (producer_gifdec) producer->child;
    gif_finalise(&self->gif);
    /* MLT's own close would call back here. */
    producer->close = NULL;
    mlt_producer_close(producer);
    free(self->data);
    free(self);
}

static int load_file(const char *path, unsigned char **data, size_t *size)
{
    FILE *file = fopen(path, "rb");
    if (!file) {
        perror(path);
        return 1;
    }
    struct stat info;
    if (fstat(fileno(file), &info) != 0) {
        perror(path);
        fclose(file);
        return 1;
    }
    const long long length = (long long) info.st_size;
    if (length > MAX_FILE_SIZE) {
        fprintf(stderr, "%s: %lld bytes, more than the %lld a GIF may have\n", path, length,
                MAX_FILE_SIZE);
        fclose(file);
        return 1;
    }
    unsigned char *bytes = (unsigned char *) malloc(length > 0 ? (size_t) length : 1);
    if (!bytes) {
        fprintf(stderr, "Unable to allocate %lld bytes\n", length);
        fclose(file);
        return 1;
    }
    errno = 0;
    if (length > 0 && fread(bytes, 1, (size_t) length, file) != (size_t) length) {
        /* A file that shrank since its size was read sets no error. */
        if (errno == 0)
            errno = EIO;
        perror(path);
        free(bytes);
        fclose(file);
        return 1;
    }
    fclose(file);
    *data = bytes;
    *size = (size_t) length;
    return 0;
}

static int load_gif(producer_gifdec self, const char *path)
{
    static const gif_bitmap_callback_vt callbacks = {
        bitmap_create,     bitmap_destroy,     bitmap_get_buffer,
        bitmap_set_opaque, bitmap_test_opaque, bitmap_modified,
    };
    gif_create(&self->gif, &callbacks);
    unsigned char *data = NULL;
    size_t size = 0;
    if (load_file(path, &data, &size))
        return 1;
    gif_result code;
    do {
        code = gif_initialise(&self->gif, size, data);
    } while (code == VGIF_WORKING);
    if (code != VGIF_OK) {
        gif_warning("gif_initialise", code);
        gif_finalise(&self->gif);
        free(data);
        return 1;
    }
    self->data = data;
    self->size = size;
    return 0;
}

/* Files that load but are no animation to play: none is made for them, and
 * MLT's loader offers a still image to its next producer. */
static int refuse_unplayable(producer_gifdec self, const char *path)
{
    if (self->gif.frame_count == 0) {
        fprintf(stderr, "%s: the GIF holds no frame\n", path);
        return 1;
    }
    if (get_one_loop_duration(self) > 0)
        return 0;
    if (self->gif.frame_count == 1) {
        fprintf(stderr, "%s: one frame without a delay is a still picture\n", path);
        return 1;
    }
    self->zero_pass = 1;
    return 0;
}

mlt_producer producer_gifdec_init(mlt_profile profile, mlt_service_type type, const char *id,
                                  char *arg)
{
    (void) type;
    (void) id;
    if (!arg)
        return NULL;
    if (!profile || profile->frame_rate_num <= 0 || profile->frame_rate_den <= 0) {
        fprintf(stderr, "%s: no frame rate to time the GIF by\n", arg);
        return NULL;
    }
    producer_gifdec self = (producer_gifdec) calloc(1, sizeof(*self));
    if (!self)
        return NULL;
    mlt_producer producer = &self->parent;
    if (mlt_producer_init(producer, self) != 0) {
        free(self);
        return NULL;
    }
    if (load_gif(self, arg)) {
        mlt_producer_close(producer);
        free(self);
        return NULL;
    }
    if (refuse_unplayable(self, arg)) {
        gif_finalise(&self->gif);
        free(self->data);
        mlt_producer_close(producer);
        free(self);
        return NULL;
    }
    self->rate_num = profile->frame_rate_num;
    self->rate_den = profile->frame_rate_den;

    mlt_properties properties = MLT_PRODUCER_PROPERTIES(producer);
    mlt_properties_set(properties, "resource", arg);
    producer->get_frame = get_frame;
    producer->close = (mlt_destructor) producer_close;
    mlt_properties_set_int(properties, "ttl", 25);
    mlt_properties_set_int(properties, "aspect_ratio", 1);
    mlt_properties_set_int(properties, "progressive", 1);
    mlt_properties_set_int(properties, "seekable", 1);
    mlt_properties_set_int(properties, "meta.media.nb_streams", 1);
    mlt_properties_set(properties, "meta.media.0.stream.type", "video");
    mlt_properties_set(properties, "meta.media.0.codec.name", "gif");
    mlt_properties_set(properties, "meta.media.0.codec.long_name", "Gif Animation");
    mlt_properties_set(properties, "meta.media.0.codec.pix_fmt", "rgba");
    mlt_properties_set_int(properties, "meta.media.width", (int) self->gif.width);
    mlt_properties_set_int(properties, "meta.media.height", (int) self->gif.height);
    mlt_properties_set_double(properties, "meta.media.sample_aspect_num", 1.0);
    mlt_properties_set_double(properties, "meta.media.sample_aspect_den", 1.0);
    mlt_properties_set_int(properties, "meta.media.frame_rate_num", profile->frame_rate_num);
    mlt_properties_set_int(properties, "meta.media.frame_rate_den", profile->frame_rate_den);
    mlt_properties_set_int(properties, "meta.media.progressive", 1);

    const mlt_position length = pass_length(get_one_loop_duration(self), profile->frame_rate_num,
                                            profile->frame_rate_den);
    mlt_properties_set_position(properties, "length", 0);
    mlt_properties_set_position(properties, "out", 0);
    mlt_properties_set_position(properties, "length", length);
    mlt_properties_set_position(properties, "out", length - 1);
    return producer;
}
