// What the texture classes share about FreeImage bitmaps: bringing a decoded
// image to a form GL takes as it lies in memory, the GL formats of such a
// bitmap, and resizing one.
//
// A prepared bitmap is one of: an 8-bit grey bitmap (uploaded as luminance),
// a 24- or 32-bit colour bitmap (uploaded in FreeImage's channel order, blue
// first on little-endian machines), a 16-bit-per-channel RGBA bitmap or a
// float RGBA bitmap. Palettised images of any depth (GIFs among them), 16-bit
// colour bitmaps, 48-bit and 96-bit images and the single-channel numeric
// types are converted to one of these.
#ifndef ZE_RENDER_ZETEXTUREIMAGE_H
#define ZE_RENDER_ZETEXTUREIMAGE_H

#include <FreeImage.h>

// The GL formats of a prepared bitmap.
struct zeTexImageFormat
{
    unsigned int internalFormat; // storage
    unsigned int format;         // pixel format of the bits
    unsigned int type;           // component type of the bits
    unsigned int bytesPerPixel;
};

// Takes the bitmap and returns the prepared bitmap to use instead: the same
// one when it already is in a prepared form, otherwise a converted copy (the
// original is unloaded). Null, with the original unloaded, when it cannot be
// converted; null for null.
FIBITMAP* zeTexPrepareBitmap(FIBITMAP* image);

// The GL formats of a prepared bitmap; false for any other bitmap.
bool zeTexBitmapFormat(FIBITMAP* image, zeTexImageFormat& format);

// The size a loaded image gets as a texture: sides below 4 become 4; with
// powerOf2, sides that are not powers of two grow to the next one; both are
// then cut down to multiples of 4.
void zeTexImageSize(unsigned int& width, unsigned int& height, bool powerOf2);

// Takes the bitmap and returns it at width x height: the same bitmap when it
// has that size already, otherwise a rescaled copy (the original is unloaded;
// enlargements of images narrower or lower than 4 pixels repeat pixels,
// other rescales are bicubic). Null, with the original unloaded, when it
// cannot be rescaled.
FIBITMAP* zeTexResizeBitmap(FIBITMAP* image, unsigned int width, unsigned int height);

// Whether the FreeImage writer of the format may be called. The JPEG-XR
// writer of the FreeImage build this system runs on never writes a file and
// copies overlapping memory on the way; it is not called.
bool zeTexWriterUsable(FREE_IMAGE_FORMAT fif);

#endif
