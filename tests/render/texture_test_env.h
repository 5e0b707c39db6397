// What the texture tests share: a GL context, a resource manager with a GL
// manager, a framebuffer manager and a data folder of its own, image fixtures
// written with FreeImage, and drawing a texture over the whole window.
//
// Include after gtest and the library's headers (GLEW before GL).
#pragma once

#include <GL/glew.h>
#include <FreeImage.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "config/zeConfig.h"
#include "render/zeFBOManager.h"
#include "render/zeGLManager.h"
#include "render/zeTexture.h"
#include "resources/zeDataManager.h"
#include "resources/zeResource.h"
#include "resources/zeResourceManager.h"
#include "ze_gl_context.h"
#include "ze_test_util.h"

namespace textest
{

struct RGB
{
    int r, g, b;
};

const RGB kRed = {255, 0, 0};
const RGB kGreen = {0, 255, 0};
const RGB kBlue = {0, 0, 255};
const RGB kWhite = {255, 255, 255};

// Stands in for the render manager, so that textures ask whether
// non-power-of-two textures are supported, and so that the resource manager
// makes no render manager (whose render textures would join the texture
// manager's list).
class RenderStandIn : public zeResource
{
public:
    RenderStandIn()
    {
        SetResourceType(ZE_RESOURCE_RENDER);
        SetName("rendermanager");
        SetLabelName("rendermanager");
    }
};

// Sets what the driver is taken to offer for non-power-of-two textures, and
// restores it.
class NonPowerOf2Support
{
public:
    explicit NonPowerOf2Support(bool supported) : m_saved(__GLEW_ARB_texture_non_power_of_two)
    {
        __GLEW_ARB_texture_non_power_of_two = supported ? GL_TRUE : GL_FALSE;
    }
    ~NonPowerOf2Support() { __GLEW_ARB_texture_non_power_of_two = m_saved; }

private:
    GLboolean m_saved;
};

// A resource manager over a fresh data folder, with a GL manager, a
// framebuffer manager and a render manager stand-in; with powerOf2, a driver
// taken not to support non-power-of-two textures. Extra resources (a texture
// manager) are added before Init and initialised in their place.
class Env
{
public:
    explicit Env(bool powerOf2 = false, zeResource* extra = nullptr) : m_support(!powerOf2)
    {
        zeDataManager::GetDataDir() = zeText0(ZE_TEST_RUN_DIR "/data");
        m_rm.AddResource(new zeGLManager());
        m_rm.AddResource(new zeFBManager());
        m_rm.AddResource(new RenderStandIn());
        if (extra != nullptr)
            m_rm.AddResource(extra);
        m_rm.Init("", m_dir.str().c_str(), m_config, 0, 256, 256, 256, 256, nullptr, nullptr);
    }
    ~Env() { m_rm.Finish(); }

    zeResourceManager* rm() { return &m_rm; }
    std::string path(const std::string& name) const { return m_dir / name; }
    const zetest::TempDir& dir() const { return m_dir; }

private:
    NonPowerOf2Support m_support;
    zetest::TempDir m_dir;
    zeConfig m_config;
    zeResourceManager m_rm;
};

inline void SetPixel(FIBITMAP* image, unsigned int x, unsigned int yFromTop, RGB c)
{
    const unsigned int h = FreeImage_GetHeight(image);
    BYTE* p = FreeImage_GetScanLine(image, static_cast<int>(h - 1 - yFromTop)) +
              x * (FreeImage_GetBPP(image) / 8);
    p[FI_RGBA_RED] = static_cast<BYTE>(c.r);
    p[FI_RGBA_GREEN] = static_cast<BYTE>(c.g);
    p[FI_RGBA_BLUE] = static_cast<BYTE>(c.b);
    if (FreeImage_GetBPP(image) == 32)
        p[FI_RGBA_ALPHA] = 255;
}

// The colour of quadrant (right, bottom) of the test pattern: red top left,
// green top right, blue bottom left, white bottom right.
inline RGB Quadrant(bool right, bool bottom)
{
    return bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
}

// A 24-bit bitmap of the test pattern (the caller unloads it).
inline FIBITMAP* Pattern(unsigned int w, unsigned int h)
{
    FIBITMAP* image = FreeImage_Allocate(static_cast<int>(w), static_cast<int>(h), 24);
    for (unsigned int y = 0; y < h; y++)
        for (unsigned int x = 0; x < w; x++)
            SetPixel(image, x, y, Quadrant(x >= (w + 1) / 2, y >= (h + 1) / 2));
    return image;
}

// The test pattern as an 8-bit palettised bitmap.
inline FIBITMAP* PalettePattern(unsigned int w, unsigned int h)
{
    FIBITMAP* image = FreeImage_Allocate(static_cast<int>(w), static_cast<int>(h), 8);
    RGBQUAD* palette = FreeImage_GetPalette(image);
    std::memset(palette, 0, 256 * sizeof(RGBQUAD));
    const RGB colours[4] = {kRed, kGreen, kBlue, kWhite};
    for (int i = 0; i < 4; i++)
    {
        palette[i].rgbRed = static_cast<BYTE>(colours[i].r);
        palette[i].rgbGreen = static_cast<BYTE>(colours[i].g);
        palette[i].rgbBlue = static_cast<BYTE>(colours[i].b);
    }
    for (unsigned int y = 0; y < h; y++)
    {
        BYTE* line = FreeImage_GetScanLine(image, static_cast<int>(h - 1 - y));
        for (unsigned int x = 0; x < w; x++)
            line[x] = static_cast<BYTE>((y >= (h + 1) / 2 ? 2 : 0) + (x >= (w + 1) / 2 ? 1 : 0));
    }
    return image;
}

// Saves and unloads the bitmap; true when written.
inline bool Save(FIBITMAP* image, FREE_IMAGE_FORMAT fif, const std::string& path, int flags = 0)
{
    const bool saved = FreeImage_Save(fif, image, path.c_str(), flags) != FALSE;
    FreeImage_Unload(image);
    return saved;
}

// Draws the texture over the whole window with the image's top row at the top
// (texture row 0 is the image's top row).
inline void Draw(const zeTexture& texture)
{
    glViewport(0, 0, 256, 256);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture.GetGLId());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    const float s = texture.GetMaxCoordS();
    const float t = texture.GetMaxCoordT();
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-1.0f, 1.0f);
    glTexCoord2f(s, 0.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(s, t);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(0.0f, t);
    glVertex2f(-1.0f, -1.0f);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glFinish();
}

inline bool Near(const unsigned char rgba[4], RGB c, int tolerance)
{
    return std::abs(rgba[0] - c.r) <= tolerance && std::abs(rgba[1] - c.g) <= tolerance &&
           std::abs(rgba[2] - c.b) <= tolerance;
}

// A block of bytes whose end touches an inaccessible page: reading past it
// faults.
class GuardedBuffer
{
public:
    explicit GuardedBuffer(size_t size) : m_size(size)
    {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        const size_t pages = (size + page - 1) / page;
        m_mapped = (pages + 1) * page;
        void* base =
            mmap(nullptr, m_mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        m_base = static_cast<unsigned char*>(base);
        mprotect(m_base + pages * page, page, PROT_NONE);
        m_data = m_base + pages * page - size;
    }
    ~GuardedBuffer() { munmap(m_base, m_mapped); }
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    unsigned char* data() { return m_data; }
    size_t size() const { return m_size; }

private:
    size_t m_size;
    size_t m_mapped;
    unsigned char* m_base;
    unsigned char* m_data;
};

} // namespace textest
