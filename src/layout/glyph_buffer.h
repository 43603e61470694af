/*
 * glyph_buffer.h - room for one glyph bitmap at a time, reused by every
 * glyph of a draw call: small glyphs fit the inline block, larger ones grow
 * one heap block that lives until the call ends.
 */
#ifndef LAYOUT_GLYPH_BUFFER_H
#define LAYOUT_GLYPH_BUFFER_H

#include <stdint.h>
#include <stdlib.h>

enum { GLYPH_BUFFER_INLINE = 4096 };

struct GlyphBuffer {
    uint32_t inlineBlock[GLYPH_BUFFER_INLINE / 4]; /* words keep rows aligned */
    uint8_t *heap;
    size_t heapSize;
};

static inline void InitGlyphBuffer(struct GlyphBuffer *buffer)
{
    buffer->heap = nullptr;
    buffer->heapSize = 0;
}

/* `size` bytes of room, or null when the heap has none. */
static inline uint8_t *ReserveGlyphBuffer(struct GlyphBuffer *buffer, size_t size)
{
    if (size <= sizeof buffer->inlineBlock)
        return reinterpret_cast<uint8_t *>(buffer->inlineBlock);
    if (size > buffer->heapSize) {
        free(buffer->heap);
        buffer->heap = static_cast<uint8_t *>(malloc(size));
        buffer->heapSize = buffer->heap ? size : 0;
    }
    return buffer->heap;
}

static inline void FreeGlyphBuffer(struct GlyphBuffer *buffer)
{
    if (buffer->heap)
        free(buffer->heap);  // most draws have none: no call
    buffer->heap = nullptr;
    buffer->heapSize = 0;
}

#endif /* LAYOUT_GLYPH_BUFFER_H */
