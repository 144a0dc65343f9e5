#include "gifadapter.h"

#include <gif_lib.h>

#include <stdlib.h>
#include <string.h>

/* The shortest file with a header and a logical screen descriptor. */
#define HEADER_SIZE 13

/* giflib reads through this cursor over the file's bytes kept in memory. */
typedef struct {
    const unsigned char *data;
    size_t size;
    size_t position;
    bool short_read; /* a read asked for bytes past the end */
} reader;

static int read_bytes(GifFileType *file, GifByteType *out, int length)
{
    reader *input = (reader *) file->UserData;
    if (length <= 0)
        return 0;
    const size_t left = input->size - input->position;
    const size_t count = (size_t) length < left ? (size_t) length : left;
    memcpy(out, input->data + input->position, count);
    input->position += count;
    if (count < (size_t) length)
        input->short_read = true;
    return (int) count;
}

static GifFileType *open_reader(reader *input, const gif_animation *gif, int *error)
{
    input->data = gif->data;
    input->size = gif->size;
    input->position = 0;
    input->short_read = false;
    *error = 0;
    return DGifOpen(input, read_bytes, error);
}

void gif_create(gif_animation *gif, const gif_bitmap_callback_vt *callbacks)
{
    memset(gif, 0, sizeof(*gif));
    gif->bitmap_callbacks = *callbacks;
    gif->decoded_frame = -1;
}

static void clip(const gif_animation *gif, const gif_frame *frame, unsigned int *x0,
                 unsigned int *y0, unsigned int *x1, unsigned int *y1)
{
    /* Both fields come from 16 bits, so their sums cannot overflow. */
    const unsigned int right = frame->left + frame->width;
    const unsigned int bottom = frame->top + frame->height;
    *x0 = frame->left < gif->width ? frame->left : gif->width;
    *y0 = frame->top < gif->height ? frame->top : gif->height;
    *x1 = right < gif->width ? right : gif->width;
    *y1 = bottom < gif->height ? bottom : gif->height;
}

static bool covers_canvas(const gif_animation *gif, const gif_frame *frame)
{
    return frame->left == 0 && frame->top == 0 && frame->width >= gif->width
           && frame->height >= gif->height;
}

static size_t clipped_area(const gif_animation *gif, const gif_frame *frame)
{
    unsigned int x0, y0, x1, y1;
    clip(gif, frame, &x0, &y0, &x1, &y1);
    if (x0 >= x1 || y0 >= y1)
        return 0;
    return (size_t) (x1 - x0) * (y1 - y0);
}

static gif_result add_frame(gif_animation *gif, const gif_frame *frame)
{
    if (gif->frame_count == gif->frame_capacity) {
        const unsigned int capacity = gif->frame_capacity ? gif->frame_capacity * 2 : 16;
        if (capacity < gif->frame_capacity)
            return VGIF_INSUFFICIENT_MEMORY;
        gif_frame *frames = (gif_frame *) realloc(gif->frames, (size_t) capacity * sizeof(gif_frame));
        if (!frames)
            return VGIF_INSUFFICIENT_MEMORY;
        gif->frames = frames;
        gif->frame_capacity = capacity;
    }
    gif->frames[gif->frame_count++] = *frame;
    if (frame->width > gif->max_frame_width)
        gif->max_frame_width = frame->width;
    return VGIF_OK;
}

/* After complete frames, a file may end without its trailer: what is there
 * plays. A record that is cut short is not a frame, and the file is refused
 * as incomplete. */
static gif_result read_failure(const GifFileType *file, const reader *input)
{
    if (input->short_read)
        return VGIF_INSUFFICIENT_FRAME_DATA;
    if (file->Error == D_GIF_ERR_NOT_ENOUGH_MEM)
        return VGIF_INSUFFICIENT_MEMORY;
    return VGIF_DATA_ERROR;
}

static gif_result skip_sub_blocks(GifFileType *file, const reader *input)
{
    GifByteType *block = NULL;
    do {
        if (DGifGetCodeNext(file, &block) == GIF_ERROR)
            return read_failure(file, input);
    } while (block);
    return VGIF_OK;
}

/* Walks the records without decoding any pixel: the graphic control block
 * in front of a frame gives its timing, disposal and transparency, the image
 * descriptor its rectangle and where its data starts; the data blocks are
 * only stepped over. */
static gif_result read_structure(gif_animation *gif, GifFileType *file, reader *input)
{
    gif_frame next;
    memset(&next, 0, sizeof(next));
    next.transparent = -1;
    for (;;) {
        const size_t record = input->position;
        if (record >= input->size)
            return VGIF_OK;
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        /* A byte that starts no record ends the animation as the trailer
         * would: encoders leave garbage after the last frame. */
        if (DGifGetRecordType(file, &type) == GIF_ERROR || type == TERMINATE_RECORD_TYPE)
            return VGIF_OK;

        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType *block = NULL;
            if (DGifGetExtension(file, &code, &block) == GIF_ERROR)
                return read_failure(file, input);
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
                const unsigned int flags = block[1];
                const unsigned int method = (flags >> 2) & 7;
                next.delay = block[2] | (block[3] << 8);
                next.transparent = (flags & 1) ? block[4] : -1;
                next.disposal = method == 2   ? VGIF_DISPOSE_BACKGROUND
                                : method == 3 ? VGIF_DISPOSE_PREVIOUS
                                              : VGIF_DISPOSE_NONE;
            }
            while (block) {
                if (DGifGetExtensionNext(file, &block) == GIF_ERROR)
                    return read_failure(file, input);
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            return VGIF_OK;

        const int described = DGifGetImageDesc(file);
        if (input->short_read)
            return VGIF_INSUFFICIENT_FRAME_DATA;
        /* giflib refuses a code size over 8 after reading the descriptor,
         * and that is the only failure left that is no short read: the frame
         * keeps its place in the timing and draws nothing. Sizes under 1
         * make no sense for an LZW stream either. */
        if (described == GIF_ERROR && file->Error != D_GIF_ERR_READ_FAILED)
            return read_failure(file, input);
        const unsigned int code_size = input->data[input->position - 1];
        next.offset = record;
        next.left = (unsigned int) file->Image.Left;
        next.top = (unsigned int) file->Image.Top;
        next.width = (unsigned int) file->Image.Width;
        next.height = (unsigned int) file->Image.Height;
        next.interlaced = file->Image.Interlace;
        next.broken = described == GIF_ERROR || code_size < 1 || code_size > 8;
        /* giflib keeps a copy of every descriptor it reads; the walk needs
         * none of them, and a long animation would pile them up. */
        GifFreeSavedImages(file);
        file->ImageCount = 0;

        gif_result result = skip_sub_blocks(file, input);
        if (result != VGIF_OK)
            return result;
        result = add_frame(gif, &next);
        if (result != VGIF_OK)
            return result;
        memset(&next, 0, sizeof(next));
        next.transparent = -1;
    }
}

static void release(gif_animation *gif)
{
    if (gif->frame_image && gif->bitmap_callbacks.bitmap_destroy)
        gif->bitmap_callbacks.bitmap_destroy(gif->frame_image);
    free(gif->frames);
    free(gif->line);
    free(gif->saved);
    free(gif->restart);
    const gif_bitmap_callback_vt callbacks = gif->bitmap_callbacks;
    gif_create(gif, &callbacks);
}

/* The canvas is the logical screen. Some encoders write a screen of 0 x 0;
 * then the frames' rectangles, from the origin, make it. */
static gif_result make_canvas(gif_animation *gif, unsigned int screen_width,
                              unsigned int screen_height)
{
    unsigned int width = screen_width;
    unsigned int height = screen_height;
    if (width == 0 || height == 0) {
        width = height = 0;
        for (unsigned int i = 0; i < gif->frame_count; ++i) {
            const gif_frame *frame = &gif->frames[i];
            if (frame->left + frame->width > width)
                width = frame->left + frame->width;
            if (frame->top + frame->height > height)
                height = frame->top + frame->height;
        }
        if (width == 0 || height == 0)
            return VGIF_DATA_ERROR;
    }
    /* The callback refuses a canvas too large to keep. */
    gif->frame_image = gif->bitmap_callbacks.bitmap_create((int) width, (int) height);
    if (!gif->frame_image)
        return VGIF_INSUFFICIENT_MEMORY;
    gif->width = width;
    gif->height = height;
    return VGIF_OK;
}

/* The working memory of decoding, fixed from here on: one row of indexes,
 * room for what a frame disposed to "previous" covers, and for each frame
 * the first frame from which it can be drawn on a clear canvas. */
static gif_result prepare_decoding(gif_animation *gif)
{
    gif->line = (unsigned char *) malloc(gif->max_frame_width ? gif->max_frame_width : 1);
    gif->restart = (unsigned int *) malloc((size_t) gif->frame_count * sizeof(unsigned int));
    if (!gif->line || !gif->restart)
        return VGIF_INSUFFICIENT_MEMORY;
    size_t saved = 0;
    for (unsigned int i = 0; i < gif->frame_count; ++i) {
        const gif_frame *frame = &gif->frames[i];
        if (frame->disposal == VGIF_DISPOSE_PREVIOUS) {
            const size_t area = clipped_area(gif, frame);
            if (area > saved)
                saved = area;
        }
        /* Frame i starts on a clear canvas when the frame before cleared
         * the whole canvas, or put back a canvas that was clear. */
        if (i == 0)
            gif->restart[i] = 0;
        else {
            const gif_frame *before = &gif->frames[i - 1];
            const bool cleared = (before->disposal == VGIF_DISPOSE_BACKGROUND
                                  && covers_canvas(gif, before))
                                 || (before->disposal == VGIF_DISPOSE_PREVIOUS
                                     && gif->restart[i - 1] == i - 1);
            gif->restart[i] = cleared ? i : gif->restart[i - 1];
        }
    }
    if (saved) {
        gif->saved = (unsigned char *) malloc(saved * 4);
        if (!gif->saved)
            return VGIF_INSUFFICIENT_MEMORY;
    }
    return VGIF_OK;
}

gif_result gif_initialise(gif_animation *gif, size_t size, const unsigned char *data)
{
    if (gif->initialised)
        return VGIF_OK;
    if (!data || size < HEADER_SIZE)
        return VGIF_INSUFFICIENT_DATA;
    if (memcmp(data, "GIF", 3) != 0)
        return VGIF_DATA_ERROR;
    gif->data = data;
    gif->size = size;

    reader input;
    int error = 0;
    GifFileType *file = open_reader(&input, gif, &error);
    if (!file) {
        gif->data = NULL;
        gif->size = 0;
        if (error == D_GIF_ERR_NOT_ENOUGH_MEM)
            return VGIF_INSUFFICIENT_MEMORY;
        /* The header is there; a global colour map cut short is not. */
        return input.short_read ? VGIF_INSUFFICIENT_DATA : VGIF_DATA_ERROR;
    }
    const unsigned int screen_width = (unsigned int) file->SWidth;
    const unsigned int screen_height = (unsigned int) file->SHeight;
    gif_result result = read_structure(gif, file, &input);
    DGifCloseFile(file, NULL);

    /* No frame, no canvas: nothing may be drawn or read. */
    if (result == VGIF_OK && gif->frame_count > 0) {
        result = make_canvas(gif, screen_width, screen_height);
        if (result == VGIF_OK)
            result = prepare_decoding(gif);
    }
    if (result != VGIF_OK) {
        release(gif);
        return result;
    }
    gif->initialised = true;
    return VGIF_OK;
}

static void dispose(gif_animation *gif, unsigned char *canvas, unsigned int index)
{
    const gif_frame *frame = &gif->frames[index];
    if (frame->disposal == VGIF_DISPOSE_NONE)
        return;
    unsigned int x0, y0, x1, y1;
    clip(gif, frame, &x0, &y0, &x1, &y1);
    if (x0 >= x1 || y0 >= y1)
        return;
    const size_t row = (size_t) (x1 - x0) * 4;
    for (unsigned int y = y0; y < y1; ++y) {
        unsigned char *pixels = canvas + ((size_t) y * gif->width + x0) * 4;
        if (frame->disposal == VGIF_DISPOSE_BACKGROUND)
            memset(pixels, 0, row);
        else
            memcpy(pixels, gif->saved + (size_t) (y - y0) * row, row);
    }
}

static void save_under(gif_animation *gif, const unsigned char *canvas, unsigned int index)
{
    unsigned int x0, y0, x1, y1;
    clip(gif, &gif->frames[index], &x0, &y0, &x1, &y1);
    if (x0 >= x1 || y0 >= y1)
        return;
    const size_t row = (size_t) (x1 - x0) * 4;
    for (unsigned int y = y0; y < y1; ++y)
        memcpy(gif->saved + (size_t) (y - y0) * row,
               canvas + ((size_t) y * gif->width + x0) * 4, row);
}

/* Draws one frame over the canvas. Rows come in the file's order; an
 * interlaced frame sends rows 0, 8, 16... then 4, 12... then 2, 6... then
 * 1, 3, 5... Only the part inside the canvas is written, and decoding stops
 * once no later row can show. */
static gif_result draw(gif_animation *gif, unsigned char *canvas, unsigned int index)
{
    const gif_frame *frame = &gif->frames[index];
    if (frame->broken)
        return VGIF_FRAME_DATA_ERROR;
    unsigned int x0, y0, x1, y1;
    clip(gif, frame, &x0, &y0, &x1, &y1);
    if (x0 >= x1 || y0 >= y1)
        return VGIF_OK;

    /* A handle of its own for every frame, placed at the frame's image
     * descriptor: the frame draws the same whatever was decoded before. */
    reader input;
    int error = 0;
    GifFileType *file = open_reader(&input, gif, &error);
    if (!file)
        return error == D_GIF_ERR_NOT_ENOUGH_MEM ? VGIF_INSUFFICIENT_MEMORY : VGIF_FRAME_DATA_ERROR;
    input.position = frame->offset;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(file, &type) == GIF_ERROR || type != IMAGE_DESC_RECORD_TYPE
        || DGifGetImageDesc(file) == GIF_ERROR) {
        const bool memory = file->Error == D_GIF_ERR_NOT_ENOUGH_MEM;
        DGifCloseFile(file, NULL);
        return memory ? VGIF_INSUFFICIENT_MEMORY : VGIF_FRAME_DATA_ERROR;
    }
    const ColorMapObject *map = file->Image.ColorMap ? file->Image.ColorMap : file->SColorMap;
    if (!map || !map->Colors) {
        DGifCloseFile(file, NULL);
        return VGIF_FRAME_DATA_ERROR;
    }
    /* Indexes past the colour map, and the transparent one, draw nothing. */
    unsigned char colours[256][4];
    bool shown[256];
    for (int i = 0; i < 256; ++i) {
        shown[i] = i < map->ColorCount && i != frame->transparent;
        if (shown[i]) {
            colours[i][0] = map->Colors[i].Red;
            colours[i][1] = map->Colors[i].Green;
            colours[i][2] = map->Colors[i].Blue;
            colours[i][3] = 0xff;
        }
    }

    static const unsigned int pass_start[4] = {0, 4, 2, 1};
    static const unsigned int pass_step[4] = {8, 8, 4, 2};
    const unsigned int passes = frame->interlaced ? 4 : 1;
    const unsigned int visible = x1 - x0;
    const unsigned char *first = gif->line + (x0 - frame->left);
    gif_result result = VGIF_OK;
    for (unsigned int pass = 0; pass < passes && result == VGIF_OK; ++pass) {
        const unsigned int start = frame->interlaced ? pass_start[pass] : 0;
        const unsigned int step = frame->interlaced ? pass_step[pass] : 1;
        for (unsigned int row = start; row < frame->height; row += step) {
            const unsigned int y = frame->top + row;
            if (y >= y1 && pass == passes - 1)
                break;
            if (DGifGetLine(file, gif->line, (int) frame->width) == GIF_ERROR) {
                result = VGIF_FRAME_DATA_ERROR;
                break;
            }
            if (y >= y1)
                continue;
            unsigned char *out = canvas + ((size_t) y * gif->width + x0) * 4;
            for (unsigned int x = 0; x < visible; ++x) {
                const unsigned char index = first[x];
                if (shown[index])
                    memcpy(out + (size_t) x * 4, colours[index], 4);
            }
        }
    }
    DGifCloseFile(file, NULL);
    return result;
}

gif_result gif_decode_frame(gif_animation *gif, unsigned int frame)
{
    if (!gif->initialised || !gif->frame_image || frame >= gif->frame_count)
        return VGIF_FRAME_DATA_ERROR;
    if (gif->decoded_frame == (int) frame)
        return VGIF_OK;
    unsigned char *canvas = gif->bitmap_callbacks.bitmap_get_buffer(gif->frame_image);

    /* Going forward from the frame shown costs one frame a step. Anything
     * else starts again from the last frame before it that shows on a clear
     * canvas, so that a frame looks the same in any order of requests. */
    unsigned int first;
    const int shown = gif->decoded_frame;
    if (shown >= 0 && (unsigned int) shown < frame && gif->restart[frame] <= (unsigned int) shown + 1) {
        dispose(gif, canvas, (unsigned int) shown);
        first = (unsigned int) shown + 1;
    } else {
        memset(canvas, 0, (size_t) gif->width * gif->height * 4);
        first = gif->restart[frame];
    }

    gif_result result = VGIF_OK;
    bool complete = true;
    for (unsigned int i = first; i <= frame; ++i) {
        if (i > first)
            dispose(gif, canvas, i - 1);
        if (gif->frames[i].disposal == VGIF_DISPOSE_PREVIOUS)
            save_under(gif, canvas, i);
        const gif_result drawn = draw(gif, canvas, i);
        if (drawn == VGIF_INSUFFICIENT_MEMORY)
            complete = false;
        if (drawn != VGIF_OK && result == VGIF_OK)
            result = drawn;
    }
    /* A frame left out for want of memory would stay missing from every
     * later frame drawn on top: the next request starts afresh. Frames with
     * broken data are drawn as far as they go, the same way every time. */
    gif->decoded_frame = complete ? (int) frame : -1;
    if (gif->bitmap_callbacks.bitmap_modified)
        gif->bitmap_callbacks.bitmap_modified(gif->frame_image);
    return result;
}

void gif_finalise(gif_animation *gif)
{
    release(gif);
}
