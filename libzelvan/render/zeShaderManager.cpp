/*
 * Supplies a built-in GLSL program for drawing objects and keeps a list of shaders loaded from
 * configuration files, in which a shader's position is its id. Init connects the GL and
 * framebuffer managers, the texture filter index and the built-in program, so it has to run before
 * filters are used. A lookup by name goes through GetShaderIndex to AddShader, which reads the
 * configuration, resolves the source paths, builds the program and attaches grid and
 * configuration. Two lists hold the same pointers: m_Shaders gives the ids and may have null
 * slots, while m_Created owns the objects until the destructor.
 */
#include "render/zeShaderManager.h"

#include <algorithm>
#include <string>

#include "config/zeConfig.h"
#include "foundation/zeDebugManager.h"
#include "foundation/zeFileManager.h"
#include "render/zeFBOManager.h"
#include "render/zeGLManager.h"
#include "render/zeRenderManager.h"
#include "render/zeTextureFilterIndex.h"
#include "render/zeTextureManager.h"
#include "resources/zeResourceManager.h"

namespace
{

// The single matrix has to carry the whole transform from object to clip space. Normals pass
// through untransformed, so a_light must be given in the same space as the normals. Input names
// must match the strings looked up in BuildRenderShader, and the varyings must be declared alike
// in the fragment program.
const char* const kRenderVertexProgram = R"(attribute vec4 position;
attribute vec3 colors;
attribute vec2 t_coordedge;
attribute vec2 t_coord;
attribute vec3 normal;

uniform mat4 projmatrix;

varying vec3 colorVarying;
varying vec3 v_normal;
varying vec2 v_texcoord;
varying vec2 v_texcoordedge;

void main()
{
    colorVarying = colors;
    v_normal = normal;
    v_texcoord = t_coord;
    v_texcoordedge = t_coordedge;
    gl_Position = projmatrix * position;
}
)";

// Later assignments win: grid lines cover the corner dots, and a negative width replaces both.
// Lines are found from the distance to the cell's lower edge. With wseg 4 and width 0.01, x =
// 0.255 lies 0.005 past the edge at 0.25 and is on a line; x = 0.495 lies 0.245 past it, more than
// 0.25 - 0.01, and is on the next line. The corner dots then have radius 0.1. A surface turned
// away from the light keeps intensity 0.6.
const char* const kRenderFragmentProgram = R"(varying vec3 colorVarying;
varying vec3 v_normal;
varying vec2 v_texcoord;
varying vec2 v_texcoordedge;

uniform sampler2D t_image;
uniform float wseg;
uniform float hseg;
uniform float wireframe_width;
uniform vec3 a_light;
uniform vec3 color;
uniform float opacity;

void main()
{
    vec4 texcolor = texture2D(t_image, v_texcoord);
    float intensity = 0.6 + 0.4 * abs(max(0.0, dot(v_normal, -a_light)));

    float A = distance(v_texcoord, vec2(0.0, 0.0));
    float B = distance(v_texcoord, vec2(1.0, 0.0));
    float C = distance(v_texcoord, vec2(1.0, 1.0));
    float D = distance(v_texcoord, vec2(0.0, 1.0));

    // The cell lines are measured on the edge coordinates (the render
    // manager hands the texture coordinates for both).
    float xd = abs(v_texcoordedge.x - floor(v_texcoordedge.x * wseg) / wseg);
    float yd = abs(v_texcoordedge.y - floor(v_texcoordedge.y * hseg) / hseg);

    float corner = 10.0 * wireframe_width;
    if (A < corner)
        texcolor = vec4(1.0, 0.0, 0.0, 1.0);
    if (B < corner)
        texcolor = vec4(0.0, 1.0, 0.0, 1.0);
    if (C < corner)
        texcolor = vec4(0.0, 0.0, 1.0, 1.0);
    if (D < corner)
        texcolor = vec4(1.0, 1.0, 1.0, 1.0);
    if (xd < wireframe_width || yd < wireframe_width || xd > 1.0 / wseg - wireframe_width ||
        yd > 1.0 / hseg - wireframe_width)
        texcolor = vec4(0.0, 1.0, 0.0, 1.0);
    // A negative width shows the vertex colours in place of the texture.
    if (wireframe_width < 0.0)
        texcolor = vec4(colorVarying, 1.0);

    gl_FragColor = intensity * vec4(color.r, color.g, color.b, opacity) * texcolor;
}
)";

// Works without the locale, so bytes outside A to Z, accented letters included, compare exactly.
char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(const zeText0& a, const zeText0& b)
{
    // Equal lengths let one index run safely over both texts.
    if (a.Length() != b.Length())
        return false;
    const char* pa = a;
    const char* pb = b;
    for (unsigned i = 0; i < a.Length(); i++)
        if (AsciiLower(pa[i]) != AsciiLower(pb[i]))
            return false;
    return true;
}

// The typed manager of the resource manager, or the first resource of its
// type.
template <class T>
T* ManagerOf(zeResourceManager* rm, T* typed, zeResourceType type)
{
    if (typed != nullptr)
        return typed;
    // The cast gives null when the resource found is not a T, so callers see a missing and a
    // mistyped manager alike.
    return dynamic_cast<T*>(rm->GetResourceByType(type));
}

} // namespace

zeShaderManager::zeShaderManager()
    : m_pGLMan(nullptr), m_pFBMan(nullptr), m_RSHColor(-1), m_RSHOpacity(-1), m_RSHColors(-1),
      m_RSHPosition(-1), m_RSHTexture(-1), m_RSHNormal(-1), m_RSHProjectionMatrix(-1),
      m_RSHTexCoord(-1), m_RSHTexCoordEdge(-1), m_RSHWireframeWidth(-1), m_RSHTexWSegments(-1),
      m_RSHTexHSegments(-1), m_RSHLight(-1), m_pTextureFilterIndex(nullptr)
{
    SetResourceType(ZE_RESOURCE_SHADER);
    SetName("shadermanager");
    SetLabelName("shadermanager");
    m_Shaders.Init(0, nullptr);
    m_Created.Init(0, nullptr);
}

zeShaderManager::~zeShaderManager()
{
    // Finish deletes the filter index first, because filters keep pointers to the shaders deleted
    // below. It only empties m_Shaders, and m_Created holds each shader once, so none is deleted
    // twice. The render shader is a member and goes after this body, so the GL context must still
    // be current.
    Finish();
    for (int i = 0; i < static_cast<int>(m_Created.Count()); i++)
        delete m_Created.Get(i);
    m_Created.Empty();
}

const char* zeShaderManager::RenderVertexProgram()
{
    return kRenderVertexProgram;
}

const char* zeShaderManager::RenderFragmentProgram()
{
    return kRenderFragmentProgram;
}

bool zeShaderManager::Init()
{
    zeResourceManager* rm = dynamic_cast<zeResourceManager*>(GetResourceManager());
    if (rm == nullptr)
        return false;
    zeGLManager* gl = ManagerOf(rm, rm->GetGLMan(), ZE_RESOURCE_GL);
    zeFBManager* fb = ManagerOf(rm, rm->GetFBMan(), ZE_RESOURCE_FRAMEBUFFER);
    if (gl == nullptr || fb == nullptr)
        return false;
    // Stored only once both are found, so a failed Init leaves the former pointers as they were.
    m_pGLMan = gl;
    m_pFBMan = fb;

    if (m_pTextureFilterIndex == nullptr)
        m_pTextureFilterIndex = new zeTextureFilterIndex();

    // Ids count from 0 again after this, so ids obtained before a repeated Init no longer name
    // their shaders. The shader objects themselves stay in m_Created.
    m_Shaders.Init(0, nullptr);

    // Must come before the IsConfigLoaded test below, since this call loads the manager's own
    // configuration.
    zeResource::Init();

    // Unlike the GL and framebuffer managers, these two may be null and are handed on without
    // failing Init.
    zeTextureManager* textures = ManagerOf(rm, rm->GetTextureMan(), ZE_RESOURCE_TEXTURE);
    zeRenderManager* render = ManagerOf(rm, rm->GetRenderMan(), ZE_RESOURCE_RENDER);
    if (GetConfig().IsConfigLoaded())
        m_pTextureFilterIndex->Init(&GetConfig(), 0, m_pGLMan, m_pFBMan, this, textures, render);
    else
        m_pTextureFilterIndex->Init(m_pGLMan, m_pFBMan, this, textures, render);

    // Shader programs are core from GL 2.0. When the entry points are unavailable,
    // BuildRenderShader returns before initialising the shader, so a later Init can try again.
    // Init succeeds either way.
    if (m_pGLMan->GetGLMajorVersion() > 1 && !m_RenderShader.Initialized())
        BuildRenderShader();
    return true;
}

void zeShaderManager::BuildRenderShader()
{
    if (!zeShaderGLSL::Available())
    {
        zeLogError("zeShaderManager::Init > GL shader objects are not available (GLEW not "
                   "initialised); no basic Render Shader.");
        return;
    }
    zeLogMessage("zeShaderManager::Init > Creating basic Render Shader...");
    m_RenderShader.Init();
    m_RenderShader.CreateShader(kRenderVertexProgram, kRenderFragmentProgram);
    m_RenderShader.PrintVertShaderLog();
    m_RenderShader.PrintFragShaderLog();

    // Locations are fixed by the link, so the lookups follow CreateShader and must be repeated if
    // this program is ever built again.
    m_RSHPosition = m_RenderShader.GetAttribID("position");
    m_RSHColors = m_RenderShader.GetAttribID("colors");
    m_RSHTexCoord = m_RenderShader.GetAttribID("t_coord");
    m_RSHTexCoordEdge = m_RenderShader.GetAttribID("t_coordedge");
    m_RSHNormal = m_RenderShader.GetAttribID("normal");
    m_RSHColor = m_RenderShader.GetUniformID("color");
    m_RSHOpacity = m_RenderShader.GetUniformID("opacity");
    m_RSHTexture = m_RenderShader.GetUniformID("t_image");
    m_RSHProjectionMatrix = m_RenderShader.GetUniformID("projmatrix");
    m_RSHWireframeWidth = m_RenderShader.GetUniformID("wireframe_width");
    m_RSHTexWSegments = m_RenderShader.GetUniformID("wseg");
    m_RSHTexHSegments = m_RenderShader.GetUniformID("hseg");
    m_RSHLight = m_RenderShader.GetUniformID("a_light");

    zeLogMessage(
        "zeShaderManager::Init > m_RenderShader Attrib IDs, position:" + IntToStr(m_RSHPosition) +
        " normal:" + IntToStr(m_RSHNormal) + " color:" + IntToStr(m_RSHColor) +
        " opacity:" + IntToStr(m_RSHOpacity) + " t_coord:" + IntToStr(m_RSHTexCoord) +
        " t_coordedge:" + IntToStr(m_RSHTexCoordEdge));
    // The first literal is wrapped in zeText0 because C++ cannot add two string literals.
    zeLogMessage(zeText0("zeShaderManager::Init > m_RenderShader Uniform IDs,") +
                 " projmatrix:" + IntToStr(m_RSHProjectionMatrix) +
                 " wireframe_width:" + IntToStr(m_RSHWireframeWidth) +
                 " wseg:" + IntToStr(m_RSHTexWSegments) + " hseg:" + IntToStr(m_RSHTexHSegments) +
                 " a_light:" + IntToStr(m_RSHLight) + " t_image:" + IntToStr(m_RSHTexture));
}

bool zeShaderManager::Finish()
{
    // Goes first, while the managers and the shader list it was initialised with are still in
    // place.
    delete m_pTextureFilterIndex;
    m_pTextureFilterIndex = nullptr;
    m_Shaders.Empty();
    m_pGLMan = nullptr;
    m_pFBMan = nullptr;
    zeResource::Finish();
    return true;
}

int zeShaderManager::GetShaderIndex(zeText0 name, unsigned int create)
{
    for (int i = 0; i < static_cast<int>(m_Shaders.Count()); i++)
    {
        zeShader* shader = m_Shaders.Get(i);
        // Names are compared as text, not as paths: "shaders/Copy.cfg" and "shaders\Copy.cfg"
        // count as two shaders. Empty slots are skipped, so asking for a deleted name with create
        // set loads it again under a new id.
        if (shader != nullptr && SameIgnoringCase(shader->GetName(), name))
            return i;
    }
    // A failed load registers nothing, so the next request with create set tries the file again.
    return create != 0 ? AddShader(name) : -1;
}

zeText0 zeShaderManager::DataPath()
{
    // Stays empty when there is no resource manager.
    zeText0 path;
    zeResourceManager* rm = dynamic_cast<zeResourceManager*>(GetResourceManager());
    if (rm != nullptr)
        rm->GetDataPath(path);
    path.ReplaceChar("\\", "/");
    return path;
}

bool zeShaderManager::ResolveSource(const zeText0& asked, const zeText0& name, zeText0& path)
{
    path = zeText0();
    zeText0 file = name;
    file.ReplaceChar("\\", "/");
    // An empty name is not an error: the empty path tells AddShader to leave that stage out.
    if (file.Length() == 0)
        return true;
    // Beside the configuration: its folder, relative to the data path.
    std::string config = static_cast<const char*>(asked);
    std::replace(config.begin(), config.end(), '\\', '/');
    // The folder keeps its slash and loses leading ones: "/shaders/Copy.cfg" gives "shaders/", so
    // "copy.frag" becomes "shaders/copy.frag". A configuration name without a slash gives an empty
    // folder, and the file is then sought directly under the data path.
    const size_t slash = config.find_last_of('/');
    const std::string folder = slash != std::string::npos ? config.substr(0, slash + 1) : "";
    const size_t start = folder.find_first_not_of('/');
    const zeText0 besideName =
        zeText0((start != std::string::npos ? folder.substr(start) : std::string()).c_str()) + file;
    zeText0 beside;
    // A file that is missing here, or whose joined name leads outside, is no failure yet; the
    // plain name is tried next and only that refusal is logged.
    if (zeFileManager::InsideFolder(DataPath(), besideName, beside) &&
        zeFileManager::FileExists(beside))
    {
        path = beside;
        return true;
    }
    zeText0 why;
    if (zeFileManager::CheckedPath(DataPath(), file, path, why, zeFileManager::KIND_FILE,
                                   zeFileManager::ROOT_DROPPED))
        return true;
    zeDebugManager::Error("zeShaderManager::AddShader >> refused, " + why + ": " + name);
    return false;
}

int zeShaderManager::AddShader(zeText0 name)
{
    // The checks of path, configuration, stages and sources come before a shader is created, so a
    // failure in them leaves both lists unchanged.
    zeText0 path;
    zeText0 why;
    if (!zeFileManager::CheckedPath(DataPath(), name, path, why, zeFileManager::KIND_FILE,
                                    zeFileManager::ROOT_DROPPED))
    {
        zeDebugManager::Error("zeShaderManager::AddShader >> refused, " + why + ": " + name);
        return -1;
    }

    // A local copy, used only to decide what to build; the shader loads the same file into its own
    // configuration at the end.
    zeConfig config;
    if (config.LoadConfig(path) != 0)
    {
        zeDebugManager::Error("zeShaderManager::AddShader >> Could not load shader config :" +
                              path);
        return -1;
    }
    zeDebugManager::Message("zeShaderManager::AddShader >> Loaded shader config: " + path);

    if (config.GetParamIndex("type") < 0)
    {
        zeDebugManager::Error("zeShaderManager::AddShader >> In shader config :" + path +
                              " type parameter not founded.");
        return -1;
    }
    const bool hasVertex = config.GetParamIndex("vertex") >= 0;
    const bool hasFragment = config.GetParamIndex("fragment") >= 0;
    if (!hasVertex && !hasFragment)
    {
        zeDebugManager::Error("zeShaderManager::AddShader >> In shader config :" + path +
                              " fragment(pixel) shader parameter not founded.");
        zeDebugManager::Error("zeShaderManager::AddShader >> In shader config :" + path +
                              " vertex shader parameter not founded.");
        return -1;
    }
    zeText0 vertex;
    zeText0 fragment;
    if ((hasVertex && !ResolveSource(name, config.Text("vertex"), vertex)) ||
        (hasFragment && !ResolveSource(name, config.Text("fragment"), fragment)))
        return -1;

    // A missing grid parameter and one that fails to initialise both end in the single quad.
    zeTexturedGrid grid;
    const int gridIndex = config.GetParamIndex("grid");
    if (gridIndex < 0 || !grid.Init(&config, static_cast<unsigned int>(gridIndex)))
        grid.Set1QuadGrid();

    // A negative type turns into a large unsigned number, so it is refused like other unknown
    // types.
    const int id =
        AddShader(static_cast<unsigned int>(config.Int("type")), name, vertex, fragment, grid);
    zeShader* shader = id >= 0 ? GetShader(static_cast<unsigned int>(id)) : nullptr;
    if (shader != nullptr)
    {
        zeLogMessage("zeShaderManager::AddShader >> Added shader, loading config: " + path);
        shader->GetConfig().LoadConfig(path);
    }
    return id;
}

int zeShaderManager::AddShader(unsigned int type, zeText0 name)
{
    if (type != ZE_SHADER_GLSL)
        return -1;
    zeShaderGLSL* shader = new zeShaderGLSL();
    shader->SetName(name);
    shader->Init();
    // Added to both lists: this one for ownership, the next for the id. Empty slots count, so with
    // three slots, one of them empty, the new id is 3.
    m_Created.Add(shader);
    m_Shaders.Add(shader);
    return static_cast<int>(m_Shaders.Count()) - 1;
}

int zeShaderManager::AddShader(unsigned int type, zeText0 name, zeText0 vertex, zeText0 fragment,
                               zeTexturedGrid grid)
{
    const int id = AddShader(type, name);
    if (id < 0)
        return -1;
    zeShader* shader = m_Shaders.Get(id);
    // An empty path selects the single-stage build. The load results are not passed on, so callers
    // check the shader's result codes to learn whether it linked.
    if (vertex.Length() == 0)
        shader->LoadFragShader(fragment);
    else if (fragment.Length() == 0)
        shader->LoadVertShader(vertex);
    else
        shader->LoadShader(vertex, fragment);
    shader->SetGrid(grid);
    return id;
}

bool zeShaderManager::DeleteShader(int index)
{
    if (index < 0 || index >= static_cast<int>(m_Shaders.Count()) ||
        m_Shaders.Get(index) == nullptr)
        return false;
    // The slot is nulled rather than removed, which would shift later ids. After deleting 1 out of
    // 0, 1 and 2, the count stays 3 and shader 2 keeps its id.
    m_Shaders.Set(index, nullptr);
    return true;
}

zeShader* zeShaderManager::GetShader(unsigned int index)
{
    // A -1 from a failed AddShader converts to the largest unsigned value and so yields null here.
    if (index >= m_Shaders.Count())
        return nullptr;
    return m_Shaders.Get(static_cast<int>(index));
}
