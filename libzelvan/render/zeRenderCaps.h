// What the GL driver offers, answered from GLEW's extension flags. GLEW is
// initialised once, by the render manager's Init through InitGLEW; before
// that every flag reads as absent, so the three "supported" queries answer
// false and IsTextureNonPowerOf2Disabled answers true whatever the driver
// offers. The render manager's capability queries forward here, and so may
// any code that runs on the thread holding the GL context.
//
// The header includes no GL header, so it may come before or after any.
#ifndef ZE_RENDER_ZERENDERCAPS_H
#define ZE_RENDER_ZERENDERCAPS_H

class zeRenderCaps
{
public:
    // GL_ARB_multitexture.
    static bool MultiTextureSupported();
    // GL_EXT_framebuffer_object.
    static bool FramebufferObjectSupported();
    // GL_ARB_shader_objects, GL_ARB_vertex_shader, GL_ARB_fragment_shader and
    // GL_ARB_shading_language_100, all four.
    static bool ShadersSupported();
    // True when GL_ARB_texture_non_power_of_two is not offered: texture sizes
    // are then rounded up to powers of two.
    static bool IsTextureNonPowerOf2Disabled();

    // Initialises GLEW on the current GL context, logging as the render
    // manager's start-up: "Initializing glew.", then success and GLEW's
    // version, or the error (also written bare to standard output). True on
    // success. Needs a current context.
    static bool InitGLEW();
    // Whether InitGLEW succeeded in this process.
    static bool GLEWInitialized();
    // Logs the driver's capabilities and limits, one message a line.
    static void LogCapabilities();
};

#endif
