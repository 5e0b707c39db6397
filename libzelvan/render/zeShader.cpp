/*
 * Builds GLSL programs from source text or files through the shader calls that GLEW loads, and
 * binds them for drawing. A load reads each file into text and hands it to the matching create
 * method, which starts an empty program, compiles and attaches the stages and then links; the link
 * result is what the caller gets. The program and stage handles are the shared state: 0 means
 * none, and compiling and linking refuse to run without a program. The GL context must be current
 * on the calling thread, also for Finish and the destructor, which delete the objects.
 */
#include "render/zeShader.h"

#include "foundation/zeFileManager.h"

#include <GL/glew.h>

#include <cstdio>
#include <sys/stat.h>
#include <iostream>
#include <string>
#include <vector>

namespace
{

// Whether GLEW has the shader-object entry points this file calls.
bool EntryPointsReady()
{
    // GLEW leaves these pointers null until it is initialised and where the driver lacks the call,
    // and calling a null one would crash. The list mixes ARB names with the core glGetShaderiv and
    // glGetShaderInfoLog, so both sets must be there.
    return glCreateProgramObjectARB != nullptr && glCreateShaderObjectARB != nullptr &&
           glShaderSourceARB != nullptr && glCompileShaderARB != nullptr &&
           glGetShaderiv != nullptr && glGetShaderInfoLog != nullptr &&
           glAttachObjectARB != nullptr && glDetachObjectARB != nullptr &&
           glDeleteObjectARB != nullptr && glLinkProgramARB != nullptr &&
           glGetObjectParameterivARB != nullptr && glGetInfoLogARB != nullptr &&
           glUseProgramObjectARB != nullptr && glGetUniformLocationARB != nullptr &&
           glGetAttribLocationARB != nullptr;
}

// The info log of a shader object, at most `size` - 1 characters.
zeText0 ShaderLog(GLuint object, GLint size)
{
    if (size < 1)
        return zeText0();
    std::vector<char> buffer(static_cast<size_t>(size) + 1, '\0');
    GLsizei written = 0;
    glGetShaderInfoLog(object, size, &written, buffer.data());
    if (written < 0)
        written = 0;
    // GL's size counts the closing null but written does not: a size of 13 gives a 14-byte buffer,
    // up to 12 characters and the end mark at index 12. The bound keeps the write inside the
    // buffer.
    buffer[static_cast<size_t>(written) < buffer.size() ? static_cast<size_t>(written)
                                                        : buffer.size() - 1] = '\0';
    return zeText0(buffer.data());
}

} // namespace

// ---- zeShader -------------------------------------------------------------------

zeShader::zeShader()
    : m_Type(ZE_SHADER_GLSL), m_bActive(false), m_VertErrorCode(0), m_FragErrorCode(0),
      m_GeomErrorCode(0), m_TessErrorCode(0)
{
}

zeShader::~zeShader()
{
    zeShader::Finish();
}

bool zeShader::Init()
{
    return zeAbstract::Init();
}

bool zeShader::Finish()
{
    m_VertErrorCode = 0;
    m_FragErrorCode = 0;
    if (ShaderActive())
        StopShader();
    return true;
}

void zeShader::StartShader()
{
    m_bActive = true;
}

void zeShader::StopShader()
{
    m_bActive = false;
}

zeText0 zeShader::LoadShaderSource(const zeText0& file)
{
    zeText0 path = file;
    path.ReplaceChar("\\", "/");
    std::string raw;
    zeText0 why;
    if (!zeFileManager::ReadWhole(path, raw, why))
    {
        zeLogError("Shader source file " + file +
                   (why == "missing" ? zeText0(" not found") : zeText0(" refused, ") + why));
        return zeText0();
    }

    // Windows line ends become plain newlines, as a Windows text-mode read
    // gives them.
    std::string text;
    text.reserve(raw.size());
    // Only a carriage return directly before a newline is dropped; a lone one stays in the text.
    for (size_t i = 0; i < raw.size(); i++)
        if (raw[i] != '\r' || i + 1 >= raw.size() || raw[i + 1] != '\n')
            text += raw[i];
    // The conversion goes through a C string, so the text ends at the first null byte of the file.
    return zeText0(text.c_str());
}

// ---- zeShaderGLSL ----------------------------------------------------------------

zeShaderGLSL::zeShaderGLSL()
    : m_Program(0), m_FragmentShader(0), m_VertexShader(0), m_GeometryShader(0),
      m_TessellationShader(0)
{
    m_Type = ZE_SHADER_GLSL;
}

zeShaderGLSL::~zeShaderGLSL()
{
    zeShaderGLSL::Finish();
}

bool zeShaderGLSL::Available()
{
    return EntryPointsReady();
}

bool zeShaderGLSL::Init()
{
    return zeShader::Init();
}

// Leaves every handle at 0, so a second call, as from Finish and then the destructor, finds
// nothing to delete.
void zeShaderGLSL::ReleaseObjects()
{
    uint32_t* stages[] = {&m_VertexShader, &m_FragmentShader, &m_GeometryShader,
                          &m_TessellationShader};
    for (uint32_t* stage : stages)
    {
        if (*stage == 0)
            continue;
        // GL only marks a shader object for deletion while it is attached to a program, so it is
        // detached first.
        if (glDetachObjectARB != nullptr && m_Program != 0)
            glDetachObjectARB(m_Program, *stage);
        if (glDeleteObjectARB != nullptr)
            glDeleteObjectARB(*stage);
        *stage = 0;
    }
    if (m_Program != 0)
    {
        if (glDeleteObjectARB != nullptr)
            glDeleteObjectARB(m_Program);
        m_Program = 0;
    }
}

bool zeShaderGLSL::Finish()
{
    // A program that is still bound is only marked for deletion here; GL frees it once it is no
    // longer in use.
    ReleaseObjects();
    return zeShader::Finish();
}

bool zeShaderGLSL::NewProgram()
{
    if (!EntryPointsReady())
    {
        zeLogError("zeShaderGLSL > GL shader objects are not available (GLEW not initialised "
                   "or no driver support): (" +
                   m_Name + ")");
        m_VertErrorCode = m_FragErrorCode = m_GeomErrorCode = m_TessErrorCode = 0;
        return false;
    }
    // A rebuild drops the old program and its stages first. The new program is not bound, so a
    // shader that was in use needs StartShader again, and uniform and attribute ids must be asked
    // for again after the link.
    ReleaseObjects();
    m_Program = glCreateProgramObjectARB();
    return true;
}

bool zeShaderGLSL::CompileStage(unsigned int kind, unsigned int& object, const char* label,
                                const zeText0& source)
{
    if (!EntryPointsReady() || m_Program == 0)
        return false;
    // The handle goes into the caller's member at once, so ReleaseObjects also deletes a stage
    // that fails to compile. The member should be 0 on entry, as NewProgram leaves it; otherwise
    // the older handle is lost.
    object = glCreateShaderObjectARB(kind);
    const GLcharARB* text = source;
    glShaderSourceARB(object, 1, &text, nullptr);
    glCompileShaderARB(object);

    GLint status = 0;
    glGetShaderiv(object, GL_COMPILE_STATUS, &status);
    if (status == 0)
    {
        GLint length = 0;
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
        zeLogError(zeText0(label) + " Shader compile error:" + "(" + m_Name + ")" +
                   ShaderLog(object, length));
    }
    // A stage that failed to compile is attached too. The link then fails, which is how the create
    // methods report the error although they ignore this result.
    glAttachObjectARB(m_Program, object);
    return status != 0;
}

bool zeShaderGLSL::compileVertShader(const zeText0& source)
{
    if (!EntryPointsReady() || m_Program == 0)
        return false;
    std::cout << "Source:" << static_cast<const char*>(source) << std::endl;
    m_VertexShader = glCreateShaderObjectARB(GL_VERTEX_SHADER);
    const GLcharARB* text = source;
    glShaderSourceARB(m_VertexShader, 1, &text, nullptr);
    glCompileShaderARB(m_VertexShader);

    GLint status = 0;
    GLint length = 0;
    glGetShaderiv(m_VertexShader, GL_COMPILE_STATUS, &status);
    glGetShaderiv(m_VertexShader, GL_INFO_LOG_LENGTH, &length);
    std::cout << "m_VertexShader:" << m_VertexShader << std::endl;
    std::cout << "Compiled VS:" << status << std::endl;
    std::cout << " maxLength: " << length << std::endl;

    if (status == 0 && length != 0)
    {
        std::vector<char> buffer(512, '\0');
        GLsizei written = 0;
        // GL writes at most 511 characters and the null here, so a longer log is cut.
        glGetShaderInfoLog(m_VertexShader, 512, &written, buffer.data());
        buffer[511] = '\0';
        const zeText0 log(buffer.data());
        std::cout << " maxLength: " << written << " infoLog: " << buffer.data() << std::endl;
        zeLogError("Vertex Shader compile error:(" + m_Name + ")" + log);
    }
    else
    {
        zeLogMessage("Vertex Shader compile log:(" + m_Name + ")" +
                     ShaderLog(m_VertexShader, length));
    }
    glAttachObjectARB(m_Program, m_VertexShader);
    return status != 0;
}

bool zeShaderGLSL::compileFragShader(const zeText0& source)
{
    return CompileStage(GL_FRAGMENT_SHADER, m_FragmentShader, "Fragment", source);
}

bool zeShaderGLSL::compileGeomShader(const zeText0& source)
{
    return CompileStage(GL_GEOMETRY_SHADER, m_GeometryShader, "Geometry", source);
}

bool zeShaderGLSL::compileTessShader(const zeText0& source)
{
    (void)source;
    return false;
}

bool zeShaderGLSL::linkProgram()
{
    if (!EntryPointsReady() || m_Program == 0)
        return false;
    glLinkProgramARB(m_Program);
    GLint status = 0;
    glGetObjectParameterivARB(m_Program, GL_OBJECT_LINK_STATUS_ARB, &status);
    // All four codes take the link status, so non-zero means linked, and they cannot tell which
    // stage was at fault.
    m_VertErrorCode = m_FragErrorCode = m_GeomErrorCode = m_TessErrorCode = status;
    if (status == 0 && ZEDebug2 != nullptr)
    {
        zeLogError("Shader program could not be linked: " + m_Name +
                   " Type:" + IntToStr(static_cast<int>(m_Type)));
        printInfoLog(m_Program);
    }
    return status != 0;
}

// Works for a program and for a single stage alike, since the ARB calls use one kind of handle for
// both.
void zeShaderGLSL::printInfoLog(unsigned int object)
{
    if (glGetObjectParameterivARB == nullptr || glGetInfoLogARB == nullptr)
        return;
    GLint length = 0;
    glGetObjectParameterivARB(object, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
    if (length < 1)
        return;
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    GLsizei written = 0;
    glGetInfoLogARB(object, length, &written, buffer.data());
    zeLogLog(zeText0(buffer.data()));
}

bool zeShaderGLSL::CreateVertShader(const zeText0& source)
{
    if (!NewProgram())
        return false;
    compileVertShader(source);
    return linkProgram();
}

bool zeShaderGLSL::CreateFragShader(const zeText0& source)
{
    if (!NewProgram())
        return false;
    compileFragShader(source);
    return linkProgram();
}

bool zeShaderGLSL::CreateGeomShader(const zeText0& source)
{
    if (!NewProgram())
        return false;
    compileGeomShader(source);
    return linkProgram();
}

bool zeShaderGLSL::CreateTessShader(const zeText0& source)
{
    if (!NewProgram())
        return false;
    compileTessShader(source);
    return linkProgram();
}

bool zeShaderGLSL::CreateShader(const zeText0& vertex, const zeText0& fragment)
{
    // An exception, for example when memory runs out while a text is built, ends as false. Objects
    // made up to then stay in the members until the next NewProgram or Finish.
    try
    {
        if (!NewProgram())
            return false;
        compileVertShader(vertex);
        compileFragShader(fragment);
        return linkProgram();
    }
    catch (...)
    {
        std::cout << "error shader" << std::endl;
    }
    return false;
}

bool zeShaderGLSL::CreateShader(const zeText0& vertex, const zeText0& fragment,
                                const zeText0& geometry)
{
    try
    {
        if (!NewProgram())
            return false;
        compileVertShader(vertex);
        compileFragShader(fragment);
        compileGeomShader(geometry);
        return linkProgram();
    }
    catch (...)
    {
        std::cout << "error shader" << std::endl;
    }
    return false;
}

bool zeShaderGLSL::CreateShader(const zeText0& vertex, const zeText0& fragment,
                                const zeText0& geometry, const zeText0& tessellation)
{
    try
    {
        if (!NewProgram())
            return false;
        compileVertShader(vertex);
        compileFragShader(fragment);
        compileGeomShader(geometry);
        compileTessShader(tessellation);
        return linkProgram();
    }
    catch (...)
    {
        std::cout << "error shader" << std::endl;
    }
    return false;
}

bool zeShaderGLSL::LoadVertShader(const zeText0& file)
{
    return CreateVertShader(LoadShaderSource(file));
}

bool zeShaderGLSL::LoadFragShader(const zeText0& file)
{
    return CreateFragShader(LoadShaderSource(file));
}

bool zeShaderGLSL::LoadGeomShader(const zeText0& file)
{
    return CreateGeomShader(LoadShaderSource(file));
}

bool zeShaderGLSL::LoadTessShader(const zeText0& file)
{
    return CreateTessShader(LoadShaderSource(file));
}

// Both files are read before any GL work. One that cannot be read is logged and passed on as an
// empty text.
bool zeShaderGLSL::LoadShader(const zeText0& vertex, const zeText0& fragment)
{
    const zeText0 vs = LoadShaderSource(vertex);
    const zeText0 fs = LoadShaderSource(fragment);
    return CreateShader(vs, fs);
}

bool zeShaderGLSL::LoadShader(const zeText0& vertex, const zeText0& fragment,
                              const zeText0& geometry)
{
    const zeText0 vs = LoadShaderSource(vertex);
    const zeText0 fs = LoadShaderSource(fragment);
    const zeText0 gs = LoadShaderSource(geometry);
    return CreateShader(vs, fs, gs);
}

bool zeShaderGLSL::LoadShader(const zeText0& vertex, const zeText0& fragment,
                              const zeText0& geometry, const zeText0& tessellation)
{
    const zeText0 vs = LoadShaderSource(vertex);
    const zeText0 fs = LoadShaderSource(fragment);
    const zeText0 gs = LoadShaderSource(geometry);
    const zeText0 ts = LoadShaderSource(tessellation);
    return CreateShader(vs, fs, gs, ts);
}

void zeShaderGLSL::StartShader()
{
    zeShader::StartShader();
    // Without a built program this passes 0, which unbinds whatever program was in use.
    if (glUseProgramObjectARB != nullptr)
        glUseProgramObjectARB(m_Program);
}

// Unbinds whichever program is current, not just this one: after A starts and then B starts,
// stopping A also unbinds B, while B still counts as active.
void zeShaderGLSL::StopShader()
{
    if (glUseProgramObjectARB != nullptr)
        glUseProgramObjectARB(0);
    zeShader::StopShader();
}

// GL itself also answers -1 for a name that is not an active uniform, such as one the linker
// dropped as unused. The program must be linked first.
int zeShaderGLSL::GetUniformID(const zeText0& name)
{
    if (glGetUniformLocationARB == nullptr || m_Program == 0)
        return -1;
    return glGetUniformLocationARB(m_Program, name);
}

int zeShaderGLSL::GetAttribID(const zeText0& name)
{
    if (glGetAttribLocationARB == nullptr || m_Program == 0)
        return -1;
    return glGetAttribLocationARB(m_Program, name);
}

// Passes the stage's own handle, so this shows the compile log, not the link log.
void zeShaderGLSL::PrintVertShaderLog()
{
    if (m_VertexShader != 0)
        printInfoLog(m_VertexShader);
}

void zeShaderGLSL::PrintFragShaderLog()
{
    if (m_FragmentShader != 0)
        printInfoLog(m_FragmentShader);
}

void zeShaderGLSL::PrintGeomShaderLog()
{
    if (m_GeometryShader != 0)
        printInfoLog(m_GeometryShader);
}

void zeShaderGLSL::PrintTessShaderLog()
{
    if (m_TessellationShader != 0)
        printInfoLog(m_TessellationShader);
}
