// GPU programs. zeShader describes a program of up to four stages (vertex,
// fragment, geometry, tessellation) with its own configuration, its name and
// the grid a filter pass draws with it; zeShaderGLSL is the one
// implementation, built with GL's shader-object entry points
// (GL_ARB_shader_objects through GLEW).
//
// Shaders come from the shader manager (from shader configuration files, or
// the built-in render shader it owns), from texture filters (which take the
// manager's shaders, look up their uniforms and draw their grid) and from
// effects, which make their own:
//   zeShaderGLSL shader;
//   shader.Init();
//   shader.LoadShader("shaders/a.vert", "shaders/a.frag");
//   if (shader.FragErrorCode() != 0) { ... GetUniformID("t") ... }
//   shader.StartShader(); draw; shader.StopShader();   // every frame
//   shader.Finish();                                   // or destruction
//
// Results: every link stores the program's link status in all four result
// codes (non-zero = linked); nothing is thrown. A stage that fails to compile
// is still attached, so the link fails and the codes become 0; compile and
// link failures are logged as errors with the driver's own message, the
// vertex stage's compile log as a message and the info logs of
// PrintXxxShaderLog to the log file only.
//
// Building again (any create or load call) makes a new program with new stage
// objects; the former program and stage objects are deleted. Finish detaches
// and deletes the stage objects and deletes the program.
//
// Every operation that touches GL needs the GL context current on the calling
// thread and GLEW initialised; without GLEW's shader entry points a build is
// refused (logged, result codes 0). The header includes no GL header.
#ifndef ZE_RENDER_ZESHADER_H
#define ZE_RENDER_ZESHADER_H

#include <cstdint>

#include "config/zeConfig.h"
#include "foundation/zeAbstract.h"
#include "foundation/zeText0.h"
#include "render/zeTexturedGrid.h"

// The shader kinds; GLSL is the only one that exists.
enum zeShaderType
{
    ZE_SHADER_GLSL = 0
};

class zeShader : public zeAbstract
{
public:
    zeShader();
    // Finish.
    ~zeShader() override;

    zeShader(const zeShader&) = delete;
    zeShader& operator=(const zeShader&) = delete;

    bool Init() override;
    // Sets the vertex and fragment result codes to 0 (geometry and
    // tessellation keep theirs) and stops the shader when it is active; true.
    bool Finish() override;

    // Single-stage builds: a new program with that one stage, linked. True
    // when the program linked.
    virtual bool CreateVertShader(const zeText0& source) = 0;
    virtual bool CreateFragShader(const zeText0& source) = 0;
    virtual bool CreateGeomShader(const zeText0& source) = 0;
    // Compiles nothing: links a program without stages.
    virtual bool CreateTessShader(const zeText0& source) = 0;
    // A new program with the stages in this order, then the link. An
    // exception while building is caught ("error shader" on standard output).
    virtual bool CreateShader(const zeText0& vertex, const zeText0& fragment) = 0;
    virtual bool CreateShader(const zeText0& vertex, const zeText0& fragment,
                              const zeText0& geometry) = 0;
    virtual bool CreateShader(const zeText0& vertex, const zeText0& fragment,
                              const zeText0& geometry, const zeText0& tessellation) = 0;
    // The same from source files (LoadShaderSource of each, in argument
    // order).
    virtual bool LoadVertShader(const zeText0& file) = 0;
    virtual bool LoadFragShader(const zeText0& file) = 0;
    virtual bool LoadGeomShader(const zeText0& file) = 0;
    virtual bool LoadTessShader(const zeText0& file) = 0;
    virtual bool LoadShader(const zeText0& vertex, const zeText0& fragment) = 0;
    virtual bool LoadShader(const zeText0& vertex, const zeText0& fragment,
                            const zeText0& geometry) = 0;
    virtual bool LoadShader(const zeText0& vertex, const zeText0& fragment, const zeText0& geometry,
                            const zeText0& tessellation) = 0;

    // Set and clear the active flag (zeShaderGLSL also selects its program).
    virtual void StartShader();
    virtual void StopShader();
    virtual bool ShaderActive() { return m_bActive; }

    // Compile one stage of the current program and attach it, whether it
    // compiled or not; true when it compiled.
    virtual bool compileVertShader(const zeText0& source) = 0;
    virtual bool compileFragShader(const zeText0& source) = 0;
    virtual bool compileGeomShader(const zeText0& source) = 0;
    virtual bool compileTessShader(const zeText0& source) = 0;

    // The text of a source file ("\" taken as "/"), with Windows line ends
    // made plain newlines. A file that cannot be opened logs "Shader source
    // file <file> not found" and gives an empty text.
    virtual zeText0 LoadShaderSource(const zeText0& file);

    int VertErrorCode() const { return m_VertErrorCode; }
    int FragErrorCode() const { return m_FragErrorCode; }
    int GeomErrorCode() const { return m_GeomErrorCode; }
    int TessErrorCode() const { return m_TessErrorCode; }

    zeText0 GetName() const { return m_Name; }
    void SetName(const zeText0& name) { m_Name = name; }
    unsigned int GetType() const { return m_Type; }
    void SetType(unsigned int type) { m_Type = type; }

    // The shader's own configuration (loaded by the shader manager from the
    // shader's configuration file; texture filters read its "uniform"
    // parameter).
    zeConfig& GetConfig() { return m_Config; }

    void SetGrid(zeTexturedGrid grid) { m_Grid = grid; }
    const zeTexturedGrid& GetGrid() const { return m_Grid; }
    // Draws the grid scaled to w x h with texture coordinates for `layers`
    // texture units.
    void DrawGrid(int w, int h, int layers) { m_Grid.Draw(w, h, layers); }

protected:
    zeConfig m_Config;
    uint32_t m_Type;
    zeText0 m_Name;
    zeTexturedGrid m_Grid;
    bool m_bActive;
    int32_t m_VertErrorCode;
    int32_t m_FragErrorCode;
    int32_t m_GeomErrorCode;
    int32_t m_TessErrorCode;
};

class zeShaderGLSL : public zeShader
{
public:
    // Type GLSL, no program, no stage objects.
    zeShaderGLSL();
    // Finish, then the base part.
    ~zeShaderGLSL() override;

    bool Init() override;
    // Detaches and deletes the stage objects (vertex, fragment, geometry,
    // tessellation), deletes the program, then the base Finish.
    bool Finish() override;

    bool CreateVertShader(const zeText0& source) override;
    bool CreateFragShader(const zeText0& source) override;
    bool CreateGeomShader(const zeText0& source) override;
    bool CreateTessShader(const zeText0& source) override;
    bool CreateShader(const zeText0& vertex, const zeText0& fragment) override;
    bool CreateShader(const zeText0& vertex, const zeText0& fragment,
                      const zeText0& geometry) override;
    bool CreateShader(const zeText0& vertex, const zeText0& fragment, const zeText0& geometry,
                      const zeText0& tessellation) override;
    bool LoadVertShader(const zeText0& file) override;
    bool LoadFragShader(const zeText0& file) override;
    bool LoadGeomShader(const zeText0& file) override;
    bool LoadTessShader(const zeText0& file) override;
    bool LoadShader(const zeText0& vertex, const zeText0& fragment) override;
    bool LoadShader(const zeText0& vertex, const zeText0& fragment,
                    const zeText0& geometry) override;
    bool LoadShader(const zeText0& vertex, const zeText0& fragment, const zeText0& geometry,
                    const zeText0& tessellation) override;

    // Sets the active flag, then uses the program.
    void StartShader() override;
    // Uses program 0, then clears the active flag.
    void StopShader() override;

    bool compileVertShader(const zeText0& source) override;
    bool compileFragShader(const zeText0& source) override;
    bool compileGeomShader(const zeText0& source) override;
    // Does nothing; false.
    bool compileTessShader(const zeText0& source) override;

    // Locations in the linked program; -1 when it has no such active
    // uniform or attribute.
    int GetUniformID(const zeText0& name);
    int GetAttribID(const zeText0& name);

    // The info log of a stage object, to the log file; nothing when the stage
    // has no object.
    void PrintVertShaderLog();
    void PrintFragShaderLog();
    void PrintGeomShaderLog();
    void PrintTessShaderLog();

    // Links the program and stores its status in the four result codes; a
    // failed link logs "Shader program could not be linked: <name> Type:<n>"
    // and the program's info log. True when linked.
    bool linkProgram();
    // Writes an object's info log to the log file (nothing for an empty log).
    void printInfoLog(unsigned int object);

    // Whether GLEW offers the shader-object entry points (false before GLEW
    // is initialised).
    static bool Available();

    unsigned int GetProgram() const { return m_Program; }
    unsigned int GetVertexShaderObject() const { return m_VertexShader; }
    unsigned int GetFragmentShaderObject() const { return m_FragmentShader; }
    unsigned int GetGeometryShaderObject() const { return m_GeometryShader; }
    unsigned int GetTessellationShaderObject() const { return m_TessellationShader; }

private:
    // Deletes the former program and stage objects and makes a new program.
    // False (logged, result codes 0) without GL's shader entry points.
    bool NewProgram();
    // Detaches and deletes the stage objects, deletes the program.
    void ReleaseObjects();
    // Compiles one fragment or geometry stage (the two behave alike).
    bool CompileStage(unsigned int kind, unsigned int& object, const char* label,
                      const zeText0& source);

    uint32_t m_Program;
    uint32_t m_FragmentShader;
    uint32_t m_VertexShader;
    uint32_t m_GeometryShader;
    uint32_t m_TessellationShader;
};

#endif
