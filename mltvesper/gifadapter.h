/*
 * An animated GIF decoder over giflib with a small call set: create the
 * animation state with the bitmap callbacks, initialise it from the bytes of
 * a whole file, decode any frame onto the canvas, finalise.
 *
 * Initialising reads the file's structure only (screen, colour maps,
 * graphic control blocks, image descriptors and where each frame's data
 * starts); pixels are decoded when a frame is asked for. The canvas is one
 * block of width x height pixels, 4 bytes each (R, G, B, A), made through
 * bitmap_create once the frames are known; it keeps its size and address
 * until gif_finalise. After gif_decode_frame(k) the canvas holds the picture
 * that is on screen while frame k shows: earlier frames composited with
 * their disposal and transparency.
 *
 * giflib already defines GIF_OK and GIF_ERROR as macros, so the result codes
 * carry a prefix of their own.
 */
#ifndef MLTVESPER_GIFADAPTER_H
#define MLTVESPER_GIFADAPTER_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    VGIF_WORKING = 1,
    VGIF_OK = 0,
    VGIF_INSUFFICIENT_FRAME_DATA = -1,
    VGIF_FRAME_DATA_ERROR = -2,
    VGIF_INSUFFICIENT_DATA = -3,
    VGIF_DATA_ERROR = -4,
    VGIF_INSUFFICIENT_MEMORY = -5
} gif_result;

/* The canvas callbacks, in this order. */
typedef struct {
    void *(*bitmap_create)(int width, int height);
    void (*bitmap_destroy)(void *bitmap);
    unsigned char *(*bitmap_get_buffer)(void *bitmap);
    void (*bitmap_set_opaque)(void *bitmap, bool opaque);
    bool (*bitmap_test_opaque)(void *bitmap);
    void (*bitmap_modified)(void *bitmap);
} gif_bitmap_callback_vt;

typedef enum {
    VGIF_DISPOSE_NONE = 0, /* none given, or "do not dispose": the frame stays */
    VGIF_DISPOSE_BACKGROUND = 2, /* its rectangle becomes transparent */
    VGIF_DISPOSE_PREVIOUS = 3 /* what was under it comes back */
} gif_disposal;

typedef struct {
    size_t offset; /* of the image separator in the file's bytes */
    unsigned int delay; /* hundredths of a second; 0 without a graphic control block */
    int transparent; /* palette index not drawn, or -1 */
    gif_disposal disposal;
    /* The rectangle as the file gives it; drawing clips it to the canvas. */
    unsigned int left, top, width, height;
    bool interlaced;
    /* The frame's data could not be set up for decoding (its code size is
     * out of range); it draws nothing and decoding it fails. */
    bool broken;
} gif_frame;

typedef struct {
    gif_bitmap_callback_vt bitmap_callbacks;
    unsigned int width; /* canvas, in pixels */
    unsigned int height;
    unsigned int frame_count; /* complete frames */
    gif_frame *frames;
    void *frame_image; /* the canvas bitmap, or null while there is none */
    int decoded_frame; /* the frame the canvas shows, -1 for none */

    /* Private to the decoder. */
    const unsigned char *data;
    size_t size;
    unsigned int frame_capacity;
    unsigned int max_frame_width;
    unsigned char *line; /* one row of palette indexes */
    unsigned char *saved; /* the canvas under a frame disposed to "previous" */
    unsigned int *restart; /* per frame: the first frame to draw on a clear canvas */
    bool initialised;
} gif_animation;

void gif_create(gif_animation *gif, const gif_bitmap_callback_vt *callbacks);
/* VGIF_OK once the structure is read (the frame count may be 0, and then
 * there is no canvas); a negative result otherwise. The bytes must stay
 * valid until gif_finalise. */
gif_result gif_initialise(gif_animation *gif, size_t size, const unsigned char *data);
/* VGIF_OK, or the first failure met on the way; the canvas shows whatever
 * was drawn. */
gif_result gif_decode_frame(gif_animation *gif, unsigned int frame);
void gif_finalise(gif_animation *gif);

#ifdef __cplusplus
}
#endif

#endif /* MLTVESPER_GIFADAPTER_H */
