/*
 * Starts GLEW and turns its extension flags into yes/no answers and log lines. InitGLEW has to run
 * first on a thread with a current GL context, because it fills in the flags and entry points that
 * the other functions read. The helpers at the top format one value each for LogCapabilities,
 * which makes real GL calls for its limits, while the support queries only read flags already in
 * memory.
 */
#include "render/zeRenderCaps.h"

#include <GL/glew.h>

#include <cstdint>
#include <cstdio>

#include "foundation/zeAbstract.h"

namespace
{

// Set on the first success and not cleared afterwards, not even by a later InitGLEW that fails.
bool g_bGlewInitialized = false;

// The label of a capability line, as the render manager's start-up logs it.
zeText0 CapLine(const char* label)
{
    return zeText0("zeRenderManager::Init >       ") + label;
}

zeText0 Flag(GLboolean flag)
{
    return IntToStr(flag ? 1 : 0);
}

// Logs an entry point as a decimal number; 0 means that the driver did not supply the function.
zeText0 Address(const void* entry)
{
    return IntToStr(static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(entry)));
}

zeText0 Limit(GLenum name)
{
    // A driver that does not know the name raises a GL error and leaves the value alone, so such a
    // limit is logged as 0.
    GLint value = 0;
    glGetIntegerv(name, &value);
    return IntToStr(static_cast<int>(value));
}

} // namespace

bool zeRenderCaps::MultiTextureSupported()
{
    return GLEW_ARB_multitexture != GL_FALSE;
}

bool zeRenderCaps::FramebufferObjectSupported()
{
    return GLEW_EXT_framebuffer_object != GL_FALSE;
}

bool zeRenderCaps::ShadersSupported()
{
    // The shader objects, both shader stages and the language are separate extensions, so one
    // missing flag is enough to answer false.
    return GLEW_ARB_shader_objects && GLEW_ARB_vertex_shader && GLEW_ARB_fragment_shader &&
           GLEW_ARB_shading_language_100;
}

bool zeRenderCaps::IsTextureNonPowerOf2Disabled()
{
    return GLEW_ARB_texture_non_power_of_two == GL_FALSE;
}

bool zeRenderCaps::InitGLEW()
{
    zeLogMessage("zeRenderManager::Init > Initializing glew.");
    GLenum err = glewInit();
    if (err != GLEW_OK)
    {
        const char* text = reinterpret_cast<const char*>(glewGetErrorString(err));
        // Guards the uses below, as neither the text concatenation nor printf's %s can be given a
        // null pointer.
        if (text == nullptr)
            text = "";
        // The debug log may not exist yet; the message still reaches standard output below.
        if (zeAbstract::ZEDebug2 != nullptr)
            zeAbstract::ZEDebug2->Error(zeText0("zeRenderManager::Init > GLEW Error: ") + text);
        std::printf("%s\n", text);
        // Flushed at once so that the text is not held in the buffer if the program ends soon
        // after the failure.
        std::fflush(stdout);
        return false;
    }
    g_bGlewInitialized = true;
    zeLogMessage("zeRenderManager::Init > glew initialized succesfully!");
    const char* version = reinterpret_cast<const char*>(glewGetString(GLEW_VERSION));
    zeLogMessage(zeText0("zeRenderManager::Init > Using GLEW ") +
                 (version != nullptr ? version : ""));
    return true;
}

bool zeRenderCaps::GLEWInitialized()
{
    return g_bGlewInitialized;
}

void zeRenderCaps::LogCapabilities()
{
    // GLEW's function names stand for pointer variables, so this logs the address that was loaded
    // and does not call the function.
    zeLogMessage(CapLine("glActiveTextureARB: ") +
                 Address(reinterpret_cast<const void*>(glActiveTextureARB)));
    zeLogMessage(CapLine("glMultiTexCoord2fARB: ") +
                 Address(reinterpret_cast<const void*>(glMultiTexCoord2fARB)));
    zeLogMessage(CapLine("GLEW_ARB_texture_non_power_of_two: ") +
                 Flag(GLEW_ARB_texture_non_power_of_two));
    zeLogMessage(CapLine("GLEW_ARB_color_buffer_float: ") + Flag(GLEW_ARB_color_buffer_float));
    zeLogMessage(CapLine("GLEW_ARB_multitexture: ") + Flag(GLEW_ARB_multitexture));
    zeLogMessage(CapLine("GL_EXT_gpu_shader4: ") + Flag(GLEW_EXT_gpu_shader4));
    zeLogMessage(CapLine("GLEW_EXT_geometry_shader4: ") + Flag(GLEW_EXT_geometry_shader4));
    zeLogMessage(CapLine("GLEW_ARB_imaging: ") + Flag(GLEW_ARB_imaging));
    zeLogMessage(CapLine("GLEW_ARB_shading_language_100: ") + Flag(GLEW_ARB_shading_language_100));
    zeLogMessage(CapLine("GLEW_EXT_framebuffer_object: ") + Flag(GLEW_EXT_framebuffer_object));
    zeLogMessage(CapLine("GL_MAX_FRAGMENT_UNIFORM_COMPONENTS_ARB: ") +
                 Limit(GL_MAX_FRAGMENT_UNIFORM_COMPONENTS_ARB));
    zeLogMessage(CapLine("GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS_ARB: ") +
                 Limit(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS_ARB));
    zeLogMessage(CapLine("GL_MAX_COLOR_ATTACHMENTS: ") + Limit(GL_MAX_COLOR_ATTACHMENTS));
    zeLogMessage(CapLine("Max Texture Size: ") + Limit(GL_MAX_TEXTURE_SIZE));
    zeLogMessage(CapLine("Max Texture Rectangle Size: ") +
                 Limit(GL_MAX_RECTANGLE_TEXTURE_SIZE_ARB));
    zeLogMessage(CapLine("Max Texture Buffer Size: ") + Limit(GL_MAX_TEXTURE_BUFFER_SIZE));
}
