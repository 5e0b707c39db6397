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

#include "foundation/zeText0.h"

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

// The most pixels a decoded picture may have (8192 x 8192): more than any
// output of a project shows, and 256 MB as 32-bit pixels.
const unsigned long long ZE_PICTURE_PIXEL_BUDGET = 8192ULL * 8192ULL;

// Why a picture of width x height pixels is not decoded: "too large (W x H
// pixels, ...)" when a side exceeds GL's maximum texture size (asked of the
// current GL context; no bound when there is none) or the pixels exceed
// ZE_PICTURE_PIXEL_BUDGET; empty when it may be decoded.
zeText0 zeTexPictureSizeRefusal(unsigned int width, unsigned int height);

// The one reader of every picture file that a project names (textures,
// picture folders, texture buffers, circular buffers, the editor's texture
// page): the file is opened as zeFileManager::OpenForReading does (a FIFO or
// a device is refused, the open never blocks), its size is read from its
// header and the pixels are decoded only when zeTexPictureSizeRefusal lets
// them. The decoded bitmap (the caller unloads it), or null with why:
// "missing", "not a regular file", "unreadable (...)", "not a picture",
// "too large (...)".
FIBITMAP* zeTexLoadPicture(const zeText0& path, zeText0& why);
// zeTexLoadPicture for a picture of a folder (picture folders, texture
// buffers): a refusal is logged as "<who> > picture not loaded, <why>:
// <path>".
FIBITMAP* zeTexLoadFolderPicture(const zeText0& path, const char* who);
// The same for a picture held in memory (a remote file), of format fif.
FIBITMAP* zeTexLoadPictureFromMemory(FIMEMORY* data, FREE_IMAGE_FORMAT fif, zeText0& why);

#endif
