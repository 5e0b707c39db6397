// The GL parameters of a texture and the kinds of textures.
//
// zeTexParam holds the six GL enumerants a texture is created with: its
// target, its internal format, its two filters and its two wrap modes. It is
// passed and returned by value. Two presets are shared by the whole system:
// ZE_TEXPARAM_2D_DEFAULT (a linear, repeating RGBA 2D texture), which every
// texture starts with and which "default parameters" always means, and
// ZE_TEXPARAM_UNDEFINED (target 0, every other field all bits set), which
// stands for "no parameters".
//
// The header names the GL values by number so that it can be included before
// or after any GL header.
#ifndef ZE_RENDER_ZETEXPARAM_H
#define ZE_RENDER_ZETEXPARAM_H

#include <cstdint>

struct zeTexParam
{
    uint32_t target;         // GL_TEXTURE_2D or GL_TEXTURE_RECTANGLE
    uint32_t internalFormat; // internal format of the storage
    uint32_t minFilter;      // GL_TEXTURE_MIN_FILTER
    uint32_t magFilter;      // GL_TEXTURE_MAG_FILTER
    uint32_t wrapS;          // GL_TEXTURE_WRAP_S
    uint32_t wrapT;          // GL_TEXTURE_WRAP_T

    bool operator==(const zeTexParam& other) const
    {
        return target == other.target && internalFormat == other.internalFormat &&
               minFilter == other.minFilter && magFilter == other.magFilter &&
               wrapS == other.wrapS && wrapT == other.wrapT;
    }
    bool operator!=(const zeTexParam& other) const { return !(*this == other); }
};

// GL_TEXTURE_2D, GL_RGBA, GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT.
const zeTexParam ZE_TEXPARAM_2D_DEFAULT = {3553u, 6408u, 9729u, 9729u, 10497u, 10497u};
// Target 0 and all bits set elsewhere: no parameters.
const zeTexParam ZE_TEXPARAM_UNDEFINED = {0u,          0xFFFFFFFFu, 0xFFFFFFFFu,
                                          0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};

// The kinds of textures. The texture manager creates the class by the code;
// the object itself reports the code of its class, so a memory texture
// reports ZE_TEXTURE_PLAIN and a circular video buffer ZE_TEXTURE_VIDEOBUFFER.
// Code 5 is not assigned.
enum zeTextureType : uint32_t
{
    ZE_TEXTURE_PLAIN = 0,              // zeTexture
    ZE_TEXTURE_MULTIPLE = 1,           // zeTextureMultiple
    ZE_TEXTURE_FILM = 2,               // zeMovie
    ZE_TEXTURE_VIDEOBUFFER = 3,        // zeVideoBuffer
    ZE_TEXTURE_MEMORY = 4,             // zeTextureMemory (creation code)
    ZE_TEXTURE_CIRCULARVIDEOBUFFER = 6 // zeCircularVideoBuffer (creation code)
};

#endif
