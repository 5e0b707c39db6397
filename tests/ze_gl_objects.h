// Counting the GL objects alive in the current context, to see that what a
// project made is deleted when it closes. GL names are handed out from small
// numbers up, so the live objects of each kind are among the first names.
#pragma once

#include <GL/gl.h>
#include <GL/glx.h>

namespace zetest
{

// The textures, buffers, framebuffers, renderbuffers, programs and shaders
// among the first `names` names of each kind.
inline long LiveGLObjects(GLuint names = 4096)
{
    using IsFn = GLboolean (*)(GLuint);
    auto entry = [](const char* name)
    { return reinterpret_cast<IsFn>(glXGetProcAddress(reinterpret_cast<const GLubyte*>(name))); };
    static const IsFn kinds[] = {entry("glIsTexture"),     entry("glIsBuffer"),
                                 entry("glIsFramebuffer"), entry("glIsRenderbuffer"),
                                 entry("glIsProgram"),     entry("glIsShader")};
    long count = 0;
    for (IsFn is : kinds)
        if (is != nullptr)
            for (GLuint name = 1; name < names; name++)
                count += is(name) ? 1 : 0;
    return count;
}

} // namespace zetest
