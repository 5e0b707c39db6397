// Drawing of 3D objects (zeObject3D) through a render shader: the geometry's
// flat buffers go to the shader as client-side vertex attribute arrays on
// every call, the material's values as uniforms, and the faces are drawn as
// triangles, line loops or points by the material's polygon mode. Nothing is
// cached between calls.
//
// The shader is reached through zeRender3DShader: whether it is ready, its
// thirteen input locations (looked up on every call), and starting and
// stopping it. zeRender3DRenderShader serves the shader manager's built-in
// render shader, zeRender3DProgram any linked GL program by the input names
// below.
//
// Inputs of a render shader:
//   attributes  "position" (3 floats), "colors" (3), "t_coord" (2),
//               "t_coordedge" (2, the same texture coordinates), "normal" (3)
//   uniforms    "projmatrix" (mat4: model * camera, row vectors, uploaded as
//               stored, so GLSL computes projmatrix * position), "t_image"
//               (sampler, unit 0), "wireframe_width", "wseg", "hseg" (float),
//               "a_light" and "color" (vec3), "opacity" (float)
// A location below 0 is an input the shader does not have: uniforms at -1
// are ignored by GL, attributes at -1 are skipped.
//
// Needs a current GL context with GL 2.0 entry points (GLEW initialised).
#ifndef ZE_RENDER_ZERENDER3D_H
#define ZE_RENDER_ZERENDER3D_H

#include <GL/glew.h>

class zeObject3D;
class zeCamera3D;
class zeShaderManager;

// The input locations of a render shader; -1 for an input it lacks.
struct zeRender3DLocations
{
    int color = -1;          // uniform "color"
    int opacity = -1;        // uniform "opacity"
    int colors = -1;         // attribute "colors"
    int position = -1;       // attribute "position"
    int normal = -1;         // attribute "normal"
    int texcoord = -1;       // attribute "t_coord"
    int texcoordedge = -1;   // attribute "t_coordedge"
    int projmatrix = -1;     // uniform "projmatrix"
    int texture = -1;        // uniform "t_image"
    int wireframewidth = -1; // uniform "wireframe_width"
    int wseg = -1;           // uniform "wseg"
    int hseg = -1;           // uniform "hseg"
    int light = -1;          // uniform "a_light"
};

// The render shader as the drawing sees it.
class zeRender3DShader
{
public:
    virtual ~zeRender3DShader();
    // Whether the shader is built and can draw.
    virtual bool IsInitialized() = 0;
    // The input locations, asked for on every draw.
    virtual zeRender3DLocations GetLocations() = 0;
    virtual void StartShader() = 0;
    virtual void StopShader() = 0;
};

// A render shader over a linked GL program (not owned): ready when the name
// is a program that linked; locations by the input names; started with
// glUseProgram(program) and stopped with glUseProgram(0).
class zeRender3DProgram : public zeRender3DShader
{
public:
    explicit zeRender3DProgram(GLuint program = 0) : m_Program(program) {}
    ~zeRender3DProgram() override;

    void SetProgram(GLuint program) { m_Program = program; }
    GLuint GetProgram() const { return m_Program; }

    bool IsInitialized() override;
    zeRender3DLocations GetLocations() override;
    void StartShader() override;
    void StopShader() override;

private:
    GLuint m_Program;
};

// The shader manager's built-in render shader (not owned): ready when the
// manager exists and its render shader is initialised; the locations the
// manager looked up when it built the shader.
class zeRender3DRenderShader : public zeRender3DShader
{
public:
    explicit zeRender3DRenderShader(zeShaderManager* manager) : m_pManager(manager) {}
    ~zeRender3DRenderShader() override;

    bool IsInitialized() override;
    zeRender3DLocations GetLocations() override;
    void StartShader() override;
    void StopShader() override;

private:
    zeShaderManager* m_pManager;
};

class zeRender3D
{
public:
    // Draws the object's children (depth-first, in child order, children
    // before their parent) and then the object, with the camera. False, with
    // nothing drawn, for a null object, camera or shader or a shader that is
    // not initialised; a child that is not a 3D object, or whose own call
    // fails, does not stop its parent from being drawn. Leaves GL_TEXTURE_2D
    // enabled and the texture bound when the material has a texture.
    static bool Render(zeObject3D* object, zeCamera3D* camera, zeRender3DShader* shader);
};

#endif
