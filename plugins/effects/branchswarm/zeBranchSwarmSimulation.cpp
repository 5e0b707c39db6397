// The branchswarm simulation: the textures and filters of the grid, the
// render shader, and the frame step (ping-pong passes, read-backs, time
// step, script hooks, drawing settings).
#include "zeEffectBranchSwarm.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "config/zeConfig.h"
#include "config/zeData.h"
#include "config/zeParam.h"
#include "foundation/zeFileManager.h"
#include "render/zeShaderManager.h"
#include "render/zeTexture.h"
#include "render/zeTextureBuffer.h"
#include "render/zeTextureFilter.h"
#include "render/zeTextureFilterIndex.h"
#include "render/zeTextureManager.h"
#include "resources/zeDataManager.h"
#include "resources/zeResourceManager.h"

namespace
{

// Every simulation texture: 2D, four 32-bit floats per texel, no filtering.
const zeTexParam s_SimTexParam = {GL_TEXTURE_2D, GL_RGBA32F, GL_NEAREST,
                                  GL_NEAREST,    GL_REPEAT,  GL_REPEAT};

// The filter lines. A source is a texture of a pair (upper case: C cell code,
// M cell memory, S state, L colour, V velocity, P position, N normal, A
// scale, O orientation; the swap filter reads the main textures, the main
// filter the swap textures) or an environment texture by name (lower case:
// m medium, a altitude, v variability, c confidence). Rows in the order of
// the frame step's pairs.
struct FilterRow
{
    // Starts with a slash because FilterLine appends it straight to the effect's label, so
    // Birth.cfg for a label "x" becomes "x/Birth.cfg".
    const char* config;
    // One letter per source slot, read left to right by FilterLine. The order of the letters is
    // the order of the names in the filter line, so moving a letter moves that texture to another
    // slot.
    const char* sources;
};
// The row number is the pair number used by Pair(), by the FilterStep tables and by StepPairs, so
// a row cannot be moved on its own.
const FilterRow s_Filters[9] = {
    {"/CellCode.cfg", "CMSmavc"}, {"/CellMemory.cfg", "CMSmavc"}, {"/Birth.cfg", "SCMA"},
    {"/Color.cfg", "SLmavcCM"},   {"/Velocity.cfg", "SCVPmavc"},  {"/Position.cfg", "SVPCmOAM"},
    {"/Normal.cfg", "SVPNACMO"},  {"/Scale.cfg", "SPAmaCM"},      {"/Orientation.cfg", "SVPOCMN"},
};
// The position of a letter is its pair number: V stands at index 4, and row 4 of s_Filters is the
// velocity filter. Both tables have to keep the same order.
const char s_PairCodes[] = "CMSLVPNAO";

// The filter steps in build order: the pair, which filter, the heading
// logged before it (none: null), the confirmation and whether a dashes line
// follows.
struct FilterStep
{
    // Used both as a row of s_Filters and as the argument of Pair().
    int pair;
    // True for the filter that writes the pair's swap texture, false for the one that writes the
    // main texture.
    bool swap;
    const char* heading;
    const char* confirmation;
    bool dashes;
};
const char* const s_Dashes = "-------------------------------------------";
// Cell code, cell memory and birth filters.
const FilterStep s_AutomatonSteps[] = {
    {0, true, "SHADER: CELL CODE SWAP   ======================",
     "filter loaded m_pTFilter_CellCodeTextureSwap: ", true},
    {0, false, "SHADER: CELL CODE        ======================",
     "filter loaded m_pTFilter_CellCodeTexture: ", true},
    {1, true, "SHADER: CELL MEMORY SWAP   ======================",
     "filter loaded m_pTFilter_CellMemoryTextureSwap: ", true},
    {1, false, "SHADER: CELL MEMORY        ======================",
     "filter loaded m_pTFilter_CellMemoryTexture: ", true},
    {2, true, "SHADER: BIRTH SWAP   ======================",
     "filter loaded m_pTFilter_StateTextureSwap: ", true},
    {2, false, "SHADER: BIRTH        ======================",
     "filter loaded m_pTFilter_StateTexture: ", true},
};
const FilterStep s_ColorSteps[] = {
    {3, false,
     "SHADER: COLOR SWAP ======================", "filter loaded m_pTFilter_ColorTexture: ", true},
    {3, true, "SHADER: COLOR ===========================",
     "filter loaded m_pTFilter_ColorTextureSwap: ", true},
};
const FilterStep s_ScaleSteps[] = {
    {7, true, "SHADER: SCALE SWAP ========================",
     "filter loaded m_pTFilter_ScaleTextureSwap: ", true},
    {7, false, "SHADER: SCALE =============================",
     "filter loaded m_pTFilter_ScaleTexture: ", true},
};
// These steps come last in InitBranchSwarm because their filters name velocity, position, normal,
// scale and orientation textures, and a filter line with a missing texture is not built at all.
const FilterStep s_MotionSteps[] = {
    {8, true, nullptr, "filter loaded m_pTFilter_OrientationTextureSwap: ", false},
    {8, false, nullptr, "filter loaded m_pTFilter_OrientationTexture: ", false},
    {4, false, "SHADER: VELOCITY SWAP ====================",
     "filter loaded m_pTFilter_VelocityTexture: ", true},
    {4, true, "SHADER: VELOCITY ==========================",
     "filter loaded m_pTFilter_VelocityTextureSwap: ", true},
    {5, true, "SHADER: POSITION SWAP =====================",
     "filter loaded m_pTFilter_PositionTextureSwap: ", true},
    {5, false, "SHADER: POSITION =========================",
     "filter loaded m_pTFilter_PositionTexture: ", true},
    {6, true, "SHADER: NORMAL SWAP =====================",
     "filter loaded m_pTFilter_NormalTextureSwap: ", true},
    {6, false,
     "SHADER: NORMAL =========================", "filter loaded m_pTFilter_NormalTexture: ", true},
};

// The geometry file of each geometry mode.
const char* const s_GeometryFiles[10] = {
    "rsGeometryPoints.glsl",   "rsGeometryLines.glsl",   "rsGeometryTriangles.glsl",
    "rsGeometryQuads.glsl",    "rsGeometryFeather.glsl", "rsGeometryTetra.glsl",
    "rsGeometryTree.glsl",     "rsGeometryCone.glsl",    "rsGeometryVoronoi.glsl",
    "rsGeometryInstance.glsl",
};

// The render shader's inputs in the order of the location table; true for
// the five attributes.
struct ShaderInput
{
    const char* name;
    bool attribute;
};
// Row k names the input whose location is kept in m_Locations[k], so the rows must follow the enum
// behind LocationCount. A location added there without a row here would leave a null name, which
// the strcmp in InputIndex cannot take.
const ShaderInput s_Inputs[zeEffectBranchSwarm::LocationCount] = {
    {"color", false},
    {"opacity", false},
    {"colors", true},
    {"t_cellmem", false},
    {"t_cellstate", false},
    {"t_position", false},
    {"t_scale", false},
    {"t_orientation", false},
    {"scale", true},
    {"scalev", false},
    {"position", true},
    {"orientation", true},
    {"t_image", false},
    {"texture_mode", false},
    {"texture_opacity", false},
    {"texture_off_x", false},
    {"texture_off_y", false},
    {"texture_scale_x", false},
    {"texture_scale_y", false},
    {"texture_rotation", false},
    {"t_image_2", false},
    {"texture_2_mode", false},
    {"texture_2_opacity", false},
    {"texture_2_off_x", false},
    {"texture_2_off_y", false},
    {"texture_2_scale_x", false},
    {"texture_2_scale_y", false},
    {"texture_2_rotation", false},
    {"diffmax", false},
    {"t_normal", false},
    {"t_array", false},
    {"normal", true},
    {"projmatrix", false},
    {"a_light", false},
    {"eye", false},
    {"feather_segments", false},
    {"feather_head", false},
    {"feather_length", false},
    {"feather_dynamic", false},
    {"mcols", false},
    {"mrows", false},
};

// Linear search by exact name. An unknown name gives -1, which is no valid index into m_Locations,
// so callers that index with the result must pass names from s_Inputs.
int InputIndex(const char* name)
{
    for (int k = 0; k < zeEffectBranchSwarm::LocationCount; k++)
        if (std::strcmp(s_Inputs[k].name, name) == 0)
            return k;
    return -1;
}

// The three ints are parameter references, not coordinates; each is evaluated through the config
// and narrowed to float.
zeVector3<float> Vec3(zeConfig& config, int x, int y, int z)
{
    return zeVector3<float>(static_cast<float>(config.Eval(zeParamReference(x))),
                            static_cast<float>(config.Eval(zeParamReference(y))),
                            static_cast<float>(config.Eval(zeParamReference(z))));
}

} // namespace

// ---------------------------------------------------------------- build

int zeEffectBranchSwarm::GridSide(int width, int height)
{
    // Negative sizes become 0 before the cast, since -1 as an unsigned int would turn into a huge
    // side.
    const unsigned int w = static_cast<unsigned int>(std::max(width, 0));
    const unsigned int h = static_cast<unsigned int>(std::max(height, 0));
    // The larger of the two rounded sides serves for both directions, so the grid textures are
    // square even when width and height differ. They can therefore hold more texels than the grid
    // has cells, which ReadTexture and UploadTexture allow for.
    return static_cast<int>(std::max(zeTexture::NextPowerOf2(w), zeTexture::NextPowerOf2(h)));
}

// Gives back the manager's texture, or null after logging the failure. The sizeText argument only
// goes into the log; w and h set the real size.
zeTexture* zeEffectBranchSwarm::CreateSimTexture(const char* prefix, int w, int h,
                                                 const zeText0& sizeText)
{
    // The label goes into the name, so a label "x" gives "bs_state_fx#x_". InitBranchSwarm
    // compares names built in the same way to recognise its own textures; if the two patterns
    // drift apart, a repeated call creates the textures again.
    const zeText0 name = zeText0(prefix) + GetLabelName() + "_";
    // Without a texture manager the id is -1, which leads into the same error branch as a refused
    // creation.
    const int id = m_pTextureMan != nullptr
                       ? m_pTextureMan->AddTexture(name, static_cast<unsigned int>(w),
                                                   static_cast<unsigned int>(h), s_SimTexParam)
                       : -1;
    zeTexture* texture =
        id >= 0 ? m_pTextureMan->GetTexture(static_cast<unsigned int>(id)) : nullptr;
    if (texture == nullptr)
    {
        zeLogError("zeEffectBranchSwarm::InitBranchSwarm > Couldn't create texture: " + name + " " +
                   sizeText);
        return nullptr;
    }
    zeLogMessage("zeEffectBranchSwarm::InitBranchSwarm > " + name + " texture created!! " +
                 sizeText);
    return texture;
}

// Builds the one-line filter description: source names separated by blanks, then label and config
// path, then the destination. For the birth swap filter of a label "x" that is "bs_state_fx#x_
// bs_cellcode_fx#x_ bs_cellmem_fx#x_ bs_scale_fx#x_ x/Birth.cfg bs_state_swap_fx#x_". An empty
// result means that the filter cannot be built yet.
zeText0 zeEffectBranchSwarm::FilterLine(int pair, bool swap) const
{
    if (pair < 0 || pair >= 9)
        return zeText0();
    // The effect's own pairs, as const: Pair() hands out writable slots.
    zeEffectBranchSwarm& self = const_cast<zeEffectBranchSwarm&>(*this);
    // Picks the side of the pair that this filter does not write. Reading and writing the same
    // texture in one pass is undefined in OpenGL, so sources and destination must stay on opposite
    // sides.
    const auto textureOf = [&](char code) -> zeTexture*
    {
        // The code must be one of the letters in s_PairCodes; strchr gives null for another one
        // and the index would be meaningless.
        const char* at = std::strchr(s_PairCodes, code);
        zeBranchSwarmPair p = self.Pair(static_cast<int>(at - s_PairCodes));
        return swap ? *p.main : *p.swap;
    };
    // A name that would split the line (empty, or with a blank) stands for
    // the medium texture's own name, so that every source keeps its slot.
    const auto envName = [&](const zeText0& name) -> zeText0
    {
        if (name.Length() > 0 && std::strchr(static_cast<const char*>(name), ' ') == nullptr)
            return name;
        // With no medium texture either, the name stays empty and the check after the switch gives
        // up the whole line.
        return m_pMediumTexture != nullptr ? m_pMediumTexture->GetName() : zeText0();
    };
    zeText0 line;
    for (const char* s = s_Filters[pair].sources; *s != '\0'; s++)
    {
        zeText0 item;
        switch (*s)
        {
            case 'm':
                item = envName(m_MediumTextureName);
                break;
            case 'a':
                item = envName(m_AltitudeTextureName);
                break;
            case 'v':
                item = envName(m_VariabilityTextureName);
                break;
            case 'c':
                item = envName(m_ConfidenceTextureName);
                break;
            default:
            {
                zeTexture* t = textureOf(*s);
                if (t != nullptr)
                    item = t->GetName();
            }
        }
        // A missing source cancels the line instead of being left out, because a dropped name
        // would shift the later sources into the wrong slots.
        if (item.Length() == 0)
            return zeText0();
        line = line + item + " ";
    }
    zeBranchSwarmPair own = self.Pair(pair);
    // The opposite choice to textureOf: a swap filter reads main textures and writes the swap
    // texture, a main filter the reverse.
    zeTexture* destination = swap ? *own.swap : *own.main;
    if (destination == nullptr)
        return zeText0();
    return line + GetLabelName() + s_Filters[pair].config + " " + destination->GetName();
}

// Builds one filter of a pair unless it already exists, so it can be called repeatedly. True means
// the filter is there, whether new or old; false means that something it needs is missing or the
// load failed, and the member stays null for another attempt.
bool zeEffectBranchSwarm::LoadPairFilter(int pair, bool swap, const char* heading,
                                         const char* confirmation, bool dashes)
{
    zeBranchSwarmPair p = Pair(pair);
    // A reference to the effect's own pointer, so assigning the loaded filter below stores it in
    // the effect and not in a local copy.
    zeTextureFilter*& member = swap ? *p.swapFilter : *p.mainFilter;
    if (member != nullptr)
        return true;
    // The velocity filter that writes the main texture also waits for the
    // colour pair's swap texture.
    if (pair == 4 && !swap && m_pColorTextureSwap == nullptr)
        return false;
    const zeText0 line = FilterLine(pair, swap);
    zeResourceManager* resources = Resources();
    zeShaderManager* shaders = resources != nullptr ? resources->GetShaderMan() : nullptr;
    zeTextureFilterIndex* index = shaders != nullptr ? shaders->GetTextureFilterIndex() : nullptr;
    if (line.Length() == 0 || index == nullptr)
        return false;
    // Logged only once the line and the filter index are known to be there, so a postponed filter
    // leaves no heading in the log.
    if (heading != nullptr)
        zeLogMessage(heading);
    member = index->LoadFilterLine(line);
    if (member == nullptr)
        return false;
    zeLogMessage(confirmation + member->GetTextureFilterLabelName());
    if (dashes)
        zeLogMessage(s_Dashes);
    return true;
}

// Creates the textures and filters in an interleaved order. Filter lines refer to textures by
// name, so each group of steps has to come after the textures that its filters read or write.
void zeEffectBranchSwarm::InitBranchSwarm(int width, int height, bool)
{
    const int S = GridSide(width, height);
    // Each cell owns a square block of m_iCode by m_iCode texels in the cell code texture: with S
    // = 128 and a code side of 3 the texture is 384 on a side. The lower bound of 1 keeps a zero
    // setting from giving an empty texture. Cell memory works the same way.
    const int code = S * std::max(m_iCode, 1);
    const int memory = S * std::max(m_iMemory, 1);
    const zeText0 sizeText = IntToStr(S) + "x" + IntToStr(S);
    // A texture made by an earlier call is kept (a repeated call only makes
    // what is still missing). A member that holds another texture is not one
    // of ours: the frame step puts the texture of "texture_medium" into the
    // medium member before the first call, and the medium texture of the
    // grid is still made.
    const zeText0 suffix = GetLabelName() + "_";
    const auto make = [&](zeTexture*& member, const char* prefix, int side)
    {
        if (member != nullptr && member->GetName() == zeText0(prefix) + suffix)
            return;
        // A failed creation leaves the member as it was.
        if (zeTexture* made = CreateSimTexture(prefix, side, side, sizeText))
            member = made;
    };
    // The results are dropped on purpose of the loop: one filter that fails does not stop the
    // others. Its member stays null, and StepPairs checks for that before applying it.
    const auto steps = [&](const FilterStep* list, size_t count)
    {
        for (size_t k = 0; k < count; k++)
            LoadPairFilter(list[k].pair, list[k].swap, list[k].heading, list[k].confirmation,
                           list[k].dashes);
    };

    make(m_pMediumTextureSwap, "bs_medium_swap_fx#", S);
    make(m_pMediumTexture, "bs_medium_fx#", S);
    make(m_pCellCodeTexture, "bs_cellcode_fx#", code);
    if (m_pCellCodeTexture != nullptr)
        m_pCellCodeTextureCurrent = m_pCellCodeTexture;
    make(m_pCellCodeTextureSwap, "bs_cellcode_swap_fx#", code);
    // Runs after the same assignment for the main texture, so the swap texture is the current one
    // when both exist, until StepPairs chooses again.
    if (m_pCellCodeTextureSwap != nullptr)
        m_pCellCodeTextureCurrent = m_pCellCodeTextureSwap;
    make(m_pCellMemoryTexture, "bs_cellmem_fx#", memory);
    make(m_pCellMemoryTextureSwap, "bs_cellmem_swap_fx#", memory);
    make(m_pStateTextureSwap, "bs_state_swap_fx#", S);
    make(m_pStateTexture, "bs_state_fx#", S);
    // The scale textures are made ahead of the automaton steps because the birth filters read
    // scale (the A in "SCMA").
    make(m_pScaleTexture, "bs_scale_fx#", S);
    make(m_pScaleTextureSwap, "bs_scale_swap_fx#", S);
    // The count must match the length of s_AutomatonSteps, as steps() receives a bare pointer and
    // cannot check it.
    steps(s_AutomatonSteps, 6);
    make(m_pColorTexture, "bs_color_fx#", S);
    make(m_pColorTextureSwap, "bs_color_swap_fx#", S);
    steps(s_ColorSteps, 2);
    make(m_pVelocityTexture, "bs_velocity_fx#", S);
    make(m_pVelocityTextureSwap, "bs_velocity_swap_fx#", S);
    // Position has to exist before the scale steps further down, as the scale filters read it (the
    // P in "SPAmaCM").
    make(m_pPositionTexture, "bs_position_fx#", S);
    make(m_pPositionTextureSwap, "bs_position_swap_fx#", S);
    make(m_pNormalTexture, "bs_normal_fx#", S);
    make(m_pNormalTextureSwap, "bs_normal_swap_fx#", S);
    steps(s_ScaleSteps, 2);
    make(m_pOrientationTexture, "bs_orien_fx#", S);
    make(m_pOrientationTextureSwap, "bs_orien_swap_fx#", S);
    for (const FilterStep& s : s_MotionSteps)
    {
        // Remembers whether the filter was there before this call. The slots are looked up only
        // for a newly built filter, while the texture names just used in its line are still the
        // current ones; a kept filter keeps the slot found earlier.
        const bool had = (s.pair == 4 && !s.swap && m_pTFilter_VelocityTexture != nullptr) ||
                         (s.pair == 5 && s.swap && m_pTFilter_PositionTextureSwap != nullptr);
        if (!LoadPairFilter(s.pair, s.swap, s.heading, s.confirmation, s.dashes) || had)
            continue;
        // The slots into which the frame step puts the live variability and
        // medium textures.
        if (s.pair == 4)
            m_iVariabilitySrcIndex = m_pTFilter_VelocityTexture->GetSrcTex()->GetTextureIdByName(
                m_VariabilityTextureName);
        else if (s.pair == 5)
            m_iMediumSrcIndex = m_pTFilter_PositionTextureSwap->GetSrcTex()->GetTextureIdByName(
                m_MediumTextureName);
    }
}

// ---------------------------------------------------------------- render shader

void zeEffectBranchSwarm::UpdateRenderShader()
{
    zeResourceManager* resources = Resources();
    zeDataManager* data = resources != nullptr ? resources->GetDataMan() : nullptr;
    // A change of geometry mode comes here with a program already built, which is released before
    // Init starts the next one.
    if (m_RenderShader.Initialized())
        m_RenderShader.Finish();
    zeLogMessage("zeBranchSwarm::UpdateRenderShader > Creating basic Render Shader...");
    const zeText0 folder =
        (data != nullptr ? data->GetDataPath() : zeText0()) + "/" + GetLabelName() + "/";
    const zeText0 vertex = folder + "rsVertex.glsl";
    const zeText0 fragment = folder + "rsFragment.glsl";
    // The fallback name, kept when the mode lies outside 0 to 9 or when the folder lacks the
    // mode's own file. Mode 4 gives rsGeometryFeather.glsl if that file exists, and
    // rsGeometry.glsl otherwise.
    zeText0 geometry = folder + "rsGeometry.glsl";
    if (m_iGeometryMode >= 0 && m_iGeometryMode < 10)
    {
        const zeText0 candidate = folder + s_GeometryFiles[m_iGeometryMode];
        if (zeFileManager::FileExists(candidate))
            geometry = candidate;
    }
    zeLogMessage("loading from:" + vertex + " " + fragment + " " + geometry);
    // A new object's folder is empty: the programs come with a project (the
    // branchswarm sample has them).
    if (!m_bToldMissingPrograms &&
        (!zeFileManager::FileExists(vertex) || !zeFileManager::FileExists(fragment)))
    {
        // The flag limits the warning to once per effect object, although this method runs again
        // at each change of mode. The load below is attempted either way.
        m_bToldMissingPrograms = true;
        zeLogWarning(zeText0("branchswarm \"") + GetLabelName() +
                     "\": no cell programs in the data folder's " + GetLabelName() +
                     "/ (rsVertex.glsl, rsFragment.glsl and the cells' .cfg files): nothing is "
                     "drawn until they are there (the branchswarm sample has them)");
    }
    // The program links the vertex and fragment stages and draws the grid
    // as points; the geometry file is named for the shader's authors.
    m_RenderShader.Init();
    m_RenderShader.LoadShader(vertex, fragment);
    m_RenderShader.PrintVertShaderLog();
    m_RenderShader.PrintFragShaderLog();
    // OpenGL numbers attributes and uniforms separately, so the flag in s_Inputs decides which
    // query is made. Locations belong to one linked program, which is why the whole table is
    // filled again after each build.
    for (int k = 0; k < LocationCount; k++)
        m_Locations[k] = s_Inputs[k].attribute ? m_RenderShader.GetAttribID(s_Inputs[k].name)
                                               : m_RenderShader.GetUniformID(s_Inputs[k].name);
    m_iRenderShaderBuilds++;
    // Accepts only names listed in s_Inputs, because the index is used without a check.
    const auto loc = [&](const char* name) { return IntToStr(m_Locations[InputIndex(name)]); };
    zeLogMessage("zeEffectBranchSwarm::UpdateRenderShader > m_RenderShader Attrib IDs, position:" +
                 loc("position") + " scale:" + loc("scale") + " orientation:" + loc("orientation") +
                 " colors:" + loc("colors"));
    zeText0 uniforms =
        "zeEffectBranchSwarm::UpdateRenderShader > m_RenderShader Uniform IDs, color:" +
        loc("color");
    for (const char* name : {"normal",
                             "opacity",
                             "scalev",
                             "projmatrix",
                             "a_light",
                             "t_normal",
                             "t_image",
                             "texture_mode",
                             "texture_opacity",
                             "texture_off_x",
                             "texture_off_y",
                             "texture_scale_x",
                             "texture_scale_y",
                             "texture_rotation",
                             "t_image_2",
                             "texture_2_mode",
                             "texture_2_opacity",
                             "texture_2_off_x",
                             "texture_2_off_y",
                             "texture_2_scale_x",
                             "texture_2_scale_y",
                             "texture_2_rotation",
                             "diffmax",
                             "t_array",
                             "t_cellmem",
                             "t_cellstate",
                             "t_position",
                             "eye",
                             "t_scale",
                             "t_orientation"})
        uniforms = uniforms + " " + name + ":" + loc(name);
    zeLogMessage(uniforms);
}

// ---------------------------------------------------------------- arrays

int zeEffectBranchSwarm::ClampGridValue(double value, const char* which)
{
    // Fractions are cut off before the range test: 12.9 becomes 12, and -0.5 becomes zero and
    // passes without a message. NaN fails both comparisons and goes on to the refusal below.
    const double v = std::trunc(value);
    if (v >= 0 && v <= MaxGridSide)
        return static_cast<int>(v);
    // The value is limited to 1e15 either way before the cast, because converting a double outside
    // the range of long long is undefined. Infinities and NaN share the key -1.
    const long long key =
        std::isfinite(v) ? static_cast<long long>(std::max(std::min(v, 1e15), -1e15)) : -1;
    // This runs every frame, so a refused value is logged only the first time. The key holds just
    // the value, so the same bad number in width and height gives one message.
    if (std::find(m_RefusedValues.begin(), m_RefusedValues.end(), key) == m_RefusedValues.end())
    {
        m_RefusedValues.push_back(key);
        zeLogError(zeText0("zeEffectBranchSwarm::UpdateParameters > ") + which + " " +
                   FloatToStr(value) + " outside 0 ... " + IntToStr(MaxGridSide) + ", clamped");
    }
    // NaN compares false here and ends as 0, while positive infinity ends as MaxGridSide.
    return v > MaxGridSide ? MaxGridSide : 0;
}

int zeEffectBranchSwarm::ClampBlockValue(int value, const char* which)
{
    if (value >= 1 && value <= MaxBlockSide)
        return value;
    // Shifts block values away from the small grid values in the shared list: a block value of 0
    // gets the key -1000000, -5 gets -999995. The arithmetic is done in long long, so even the
    // smallest int does not overflow.
    const long long key = -1000000LL - value;
    if (std::find(m_RefusedValues.begin(), m_RefusedValues.end(), key) == m_RefusedValues.end())
    {
        m_RefusedValues.push_back(key);
        zeLogError(zeText0("zeEffectBranchSwarm::UpdateParameters > ") + which + " " +
                   IntToStr(value) + " outside 1 ... " + IntToStr(MaxBlockSide) + ", clamped");
    }
    return value < 1 ? 1 : MaxBlockSide;
}

void zeEffectBranchSwarm::MakeArrays()
{
    // posArray stands for the whole set: the arrays are made and freed together, and they are
    // rebuilt when one of the four sizes differs from those they were made for. A rebuild loses
    // their contents, since the new arrays start at zero.
    if (posArray != nullptr && m_iArrayWidth == m_iWidth && m_iArrayHeight == m_iHeight &&
        m_iArrayCode == m_iCode && m_iArrayMemory == m_iMemory)
        return;
    FreeArrays();
    m_iArrayWidth = m_iWidth;
    m_iArrayHeight = m_iHeight;
    m_iArrayCode = m_iCode;
    m_iArrayMemory = m_iMemory;
    // Counts the cells of the requested grid, not the texels of the square textures, which can be
    // more.
    m_nParticles = m_iWidth * m_iHeight;
    m_nQuadVertices = 4 * m_nParticles;
    const size_t n = static_cast<size_t>(m_nParticles);
    // Returns a zeroed array of at least one float, so that an empty grid still has arrays whose
    // first element can be read.
    const auto make = [](size_t floats)
    {
        float* a = new float[floats == 0 ? 1 : floats];
        std::fill(a, a + (floats == 0 ? 1 : floats), 0.0f);
        return a;
    };
    // Each cell has a block of m_iCode squared texels with four floats each: a 10 by 10 grid with
    // a code side of 3 needs 100 * 9 * 4 = 3600 floats. The count is kept because RunScript needs
    // it to clear the array.
    m_CellCodeFloats = n * static_cast<size_t>(m_iCode * m_iCode) * 4;
    m_CellMemoryFloats = n * static_cast<size_t>(m_iMemory * m_iMemory) * 4;
    m_pCellCodeArray = make(m_CellCodeFloats);
    m_pCellMemoryArray = make(m_CellMemoryFloats);
    stateArray = make(4 * n);
    zeLogPush("Reading pixels: " + IntToStr(m_nParticles));
    posArray = make(4 * n);
    zeLogPush("Created posArray: " + IntToStr(m_nParticles));
    // Four vertices per cell with four floats each, matching m_nQuadVertices.
    quadsArray = make(16 * n);
    zeLogMessage("Created quadsArray: " + IntToStr(m_nQuadVertices));
    scaleArray = make(4 * n);
    zeLogMessage("Created scaleArray: " + IntToStr(m_nParticles));
    normalArray = make(4 * n);
    zeLogMessage("normalArray: " + IntToStr(m_nParticles));
    colorArray = make(4 * n);
    zeLogMessage("colorArray: " + IntToStr(m_nParticles));
    orientationArray = make(4 * n);
    zeLogMessage("orientationArray: " + IntToStr(m_nParticles));
    // The selection points into the new arrays' first cell.
    m_iCellNumber = m_iCellRow = m_iCellColumn = m_iCellCursor = 0;
    m_iCellCursorSide = m_iCode;
}

// Copies the texture into the array without writing more than the given number of floats. It
// leaves the texture bound; ReadBacks clears the binding after its last call.
void zeEffectBranchSwarm::ReadTexture(zeTexture* texture, float* array, size_t floats)
{
    if (texture == nullptr || array == nullptr || floats == 0)
        return;
    const size_t texels = static_cast<size_t>(texture->GetWidth()) * texture->GetHeight();
    glBindTexture(GL_TEXTURE_2D, texture->GetGLId());
    // The texture fits, so OpenGL can write straight into the array. If the array is longer, its
    // tail keeps the old values.
    if (texels * 4 <= floats)
    {
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, array);
        return;
    }
    // glGetTexImage writes the full level whatever the array can hold, so a larger texture goes
    // through a buffer first. For 6000 cells and a 128 by 128 texture, 65536 floats are read and
    // the first 24000 kept. These are the first 6000 texels in row order, not a rectangle of the
    // grid's width and height. The buffer lives on between calls, which saves an allocation for
    // each read-back of each frame.
    static thread_local std::vector<float> staging;
    staging.resize(texels * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, staging.data());
    std::copy(staging.begin(), staging.begin() + static_cast<std::ptrdiff_t>(floats), array);
}

// The counterpart of ReadTexture: the array fills the texture from its first texel in row order,
// and the texture's width and height are passed on unchanged.
void zeEffectBranchSwarm::UploadTexture(zeTexture* texture, const float* array, size_t floats)
{
    if (texture == nullptr || array == nullptr)
        return;
    const unsigned int w = texture->GetWidth();
    const unsigned int h = texture->GetHeight();
    const size_t texels = static_cast<size_t>(w) * h;
    // BuildFromBuffer is given the full width and height, so the array may be handed over directly
    // only if it covers every texel.
    if (floats >= texels * 4)
    {
        texture->BuildFromBuffer(w, h, array, GL_RGBA, GL_FLOAT);
        return;
    }
    // A shorter array is padded with zeros, which keeps the upload from reading past its end; the
    // texels beyond the grid's cells become zero.
    std::vector<float> staging(texels * 4, 0.0f);
    std::copy(array, array + floats, staging.begin());
    texture->BuildFromBuffer(w, h, staging.data(), GL_RGBA, GL_FLOAT);
}

// ---------------------------------------------------------------- frame step

void zeEffectBranchSwarm::UpdateDt()
{
    zeTempo& tempo = m_EffectState.tempo;
    const uint32_t ticks = tempo.m_Ticks;
    // A clock that went back (the tempo was restarted) counts as no time.
    const uint32_t elapsed = ticks >= m_LastTicks ? ticks - m_LastTicks : 0u;
    // An elapsed count of 50 gives about 3 here. With BS_SYNCRO at 1 and a tempo delta of 100,
    // m_dt is then about 3 as well; a delta of 50 halves it.
    m_dtFrames = static_cast<double>(elapsed) / 16.666666;
    m_dt = m_Config.Eval(Ref(BS_SYNCRO)) * m_dtFrames * tempo.m_Delta / 100.0;
    // The tempo is also what StepPairs hands to the filters. UpdateParameters runs the passes
    // before this method, so a step stored here is there for the passes of the next frame, while
    // the script gets m_dt in the same frame.
    tempo.m_Dt = m_dt;
    // Stored even when the clock went back, so that the next difference counts from the restarted
    // clock.
    m_LastTicks = ticks;
}

void zeEffectBranchSwarm::ReInit()
{
    zeLogPush("zeEffectBranchSwarm::ReInit Face construction activated!!!!");
}

// Runs one filter per pair and frame, alternating between the two sides. While all pairs are in
// the same phase, the swap filters read only main textures and write only swap textures, so a pass
// sees the previous frame's results whatever its place in the loop.
void zeEffectBranchSwarm::StepPairs()
{
    zeTempo* tempo = &m_EffectState.tempo;
    for (int k = 0; k < 9; k++)
    {
        zeBranchSwarmPair p = Pair(k);
        // The phase is true after a main pass, which makes the swap filter next. If that filter
        // was not built, the main filter runs again instead; a pair without a usable filter keeps
        // its current texture.
        if (*p.phase && *p.swapFilter != nullptr)
        {
            *p.phase = false;
            (*p.swapFilter)->Apply(this, tempo);
            *p.current = *p.swap;
        }
        else if (*p.mainFilter != nullptr)
        {
            *p.phase = true;
            (*p.mainFilter)->Apply(this, tempo);
            *p.current = *p.main;
        }
    }
}

// Called after StepPairs, so the arrays hold the results of this frame's passes when the script
// runs. The cell code, cell memory and velocity textures are not read here.
void zeEffectBranchSwarm::ReadBacks()
{
    const size_t floats = 4 * static_cast<size_t>(m_nParticles);
    ReadTexture(m_pStateTextureCurrent, stateArray, floats);
    ReadTexture(m_pPositionTextureCurrent, posArray, floats);
    ReadTexture(m_pScaleTextureCurrent, scaleArray, floats);
    ReadTexture(m_pNormalTextureCurrent, normalArray, floats);
    ReadTexture(m_pColorTextureCurrent, colorArray, floats);
    ReadTexture(m_pOrientationTextureCurrent, orientationArray, floats);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void zeEffectBranchSwarm::RunScript()
{
    // A stopped timer or tempo puts the script side back to its start: timers reset, cell arrays
    // cleared, no script remembered. This is repeated on each frame for as long as the stop lasts.
    if (zeIsTimerStopped() || !m_EffectState.tempo.Started())
    {
        ResetTimers();
        if (m_pCellCodeArray != nullptr)
            std::fill(m_pCellCodeArray, m_pCellCodeArray + m_CellCodeFloats, 0.0f);
        if (m_pCellMemoryArray != nullptr)
            std::fill(m_pCellMemoryArray, m_pCellMemoryArray + m_CellMemoryFloats, 0.0f);
        // Forgetting the name makes the comparison below fail on the next running frame, so the
        // script is compiled again and its Init runs anew.
        m_Physics.m_ScriptName = zeText0();
        zeLogMessage("zeEffectBranchSwarm::UpdateParameters  > ResetTimers!!!");
        return;
    }
    const zeText0 script = m_Config.Text(Ref(BS_SCRIPT));
    if (script != m_Physics.m_ScriptName)
    {
        zeLogMessage("BranchSwarm script recompiling");
        // Stored before the compile, so a script that fails is reported once and not retried every
        // frame. It gets another attempt when the name changes or after a stop.
        m_Physics.m_ScriptName = script;
        zeText0 path;
        // A name that leaves the data folder is refused (and logged) by
        // ResolveDataFile.
        if (ResolveDataFile(script, path) && CompileFile(path))
        {
            zeLogMessage("BranchSwarm script loaded " + path);
            if (SelectScriptFunction("Init"))
                RunSelectedFunction(0);
            ResetTimers();
        }
        else
            zeLogError("PlainSwarm couldnt compile lua script " + path);
    }
    // Also reached in the frame that compiled the script, so the first RunSystem follows Init at
    // once. A script without this function is simply not called.
    if (IsInitialized() && ScriptHasFunction("RunSystem") && SelectScriptFunction("RunSystem"))
    {
        // The order is what the script sees: the number of cells first, then the time step.
        AddFunctionParam(m_nParticles);
        AddFunctionParam(static_cast<float>(m_dt));
        RunSelectedFunction(1);
    }
}

void zeEffectBranchSwarm::StoreDrawingSettings()
{
    zeConfig& c = m_Config;
    m_iTextureMode = c.Int(Ref(BS_TEXTURE_MODE));
    m_iTexture2Mode = c.Int(Ref(BS_TEXTURE_2_MODE));
    zeBranchSwarmPhysics& ph = m_Physics;
    ph.m_EyeVector = Vec3(c, BS_EYEX, BS_EYEY, BS_EYEZ);
    ph.m_ViewVector = Vec3(c, BS_VIEWX, BS_VIEWY, BS_VIEWZ);
    ph.m_UpViewVector = Vec3(c, BS_UPVIEWX, BS_UPVIEWY, BS_UPVIEWZ);
    ph.m_LightMode = c.Int(Ref(BS_LIGHTMODE));
    ph.m_LightVector = Vec3(c, BS_LIGHTX, BS_LIGHTY, BS_LIGHTZ);
    ph.m_EmitterType = c.Int(Ref(BS_EMITTERTYPE));
    ph.m_SizeVector = Vec3(c, BS_SIZEX, BS_SIZEY, BS_SIZEZ);
    // Entry k receives the parameter at position k of refs, so both lists must keep the same
    // order; a new setting goes into both at the same place.
    float* placement[] = {&m_fTextureOpacity,  &m_fTextureOffX,     &m_fTextureOffY,
                          &m_fTextureScaleX,   &m_fTextureScaleY,   &m_fTextureRotation,
                          &m_fTexture2Opacity, &m_fTexture2OffX,    &m_fTexture2OffY,
                          &m_fTexture2ScaleX,  &m_fTexture2ScaleY,  &m_fTexture2Rotation,
                          &m_fDiffMax,         &m_fFeatherSegments, &m_fFeatherLength,
                          &m_fFeatherHead,     &m_fFeatherDynamic};
    const int refs[] = {BS_TEXTURE_OPACITY,   BS_TEXTURE_OFF_X,     BS_TEXTURE_OFF_Y,
                        BS_TEXTURE_SCALE_X,   BS_TEXTURE_SCALE_Y,   BS_TEXTURE_ROTATION,
                        BS_TEXTURE_2_OPACITY, BS_TEXTURE_2_OFF_X,   BS_TEXTURE_2_OFF_Y,
                        BS_TEXTURE_2_SCALE_X, BS_TEXTURE_2_SCALE_Y, BS_TEXTURE_2_ROTATION,
                        BS_DIFFMAX,           BS_FEATHER_SEGMENTS,  BS_FEATHER_LENGTH,
                        BS_FEATHER_HEAD,      BS_FEATHER_DYNAMIC};
    // The count comes from refs alone, so a reference without a target in placement would write
    // through whatever lies past that list.
    for (size_t k = 0; k < sizeof(refs) / sizeof(refs[0]); k++)
        *placement[k] = static_cast<float>(c.Eval(Ref(refs[k])));
}

void zeEffectBranchSwarm::FolderTextureArray()
{
    // Uses the mode that StoreDrawingSettings has just stored, and so has to run after it. In
    // other modes the buffer pointer is dropped without being freed, and m_texture_array keeps its
    // value.
    if (m_iTextureMode != 3)
    {
        m_pTextureBuffer = nullptr;
        return;
    }
    m_pTextureBuffer = m_Config[Ref(BS_FOLDERS)].GetValue(-1).GetSubValue(0).TextureBuffer();
    if (m_pTextureBuffer == nullptr)
        return;
    m_ImagesProcessed = m_pTextureBuffer->GetImagesProcessed();
    if (!m_pTextureBuffer->LoadCompleted())
        zeLogMessage("GetImagesProcessed: " + IntToStr(m_ImagesProcessed));
    else if (m_texture_array == 0)
    {
        zeLogMessage("Completed! GetImagesProcessed: " + IntToStr(m_ImagesProcessed));
        // Built once, when loading has completed: a nonzero handle closes this branch on later
        // frames.
        m_texture_array = m_pTextureBuffer->GetTextureArray(512, 512, 9, false);
        zeLogMessage("m_texture_array: " + IntToStr(static_cast<long>(m_texture_array)));
    }
}

void zeEffectBranchSwarm::UpdateParameters()
{
    zeConfig& c = m_Config;
    // The four sizes are limited first because the textures, the arrays and the refused-grid check
    // below all work from them.
    m_iWidth = ClampGridValue(c.Eval(Ref(BS_WIDTH)), "width");
    m_iHeight = ClampGridValue(c.Eval(Ref(BS_HEIGHT)), "height");
    m_iMemory = ClampBlockValue(c.Int(Ref(BS_MEMORY)), "memory");
    m_iCode = ClampBlockValue(c.Int(Ref(BS_CODE)), "code");

    // The environment textures; the medium and the variability texture go
    // into their slots of the position and velocity filters.
    const auto env = [&](int reference, zeText0& name, zeTexture** pointer)
    {
        // The name is emptied when no texture is set, but the pointer is left alone, so the medium
        // texture made for the grid stays in use.
        zeTexture* t = c.Texture(Ref(reference));
        name = t != nullptr ? t->GetName() : zeText0();
        // The id is compared as a signed number, so a -1 held in an unsigned id is refused before
        // it reaches GetTexture.
        if (pointer != nullptr && t != nullptr && static_cast<int>(t->GetZEId()) >= 0 &&
            m_pTextureMan != nullptr)
            *pointer = m_pTextureMan->GetTexture(t->GetZEId());
    };
    // Does nothing until both filters exist and the slot was found. One slot number serves both
    // because the two filters of a pair are built from the same source row.
    const auto rebind = [](zeTextureFilter* a, zeTextureFilter* b, int slot, zeTexture* t)
    {
        if (a == nullptr || b == nullptr || slot < 0 || t == nullptr)
            return;
        for (zeTextureFilter* f : {a, b})
            f->GetSrcTex()->SetTexture(static_cast<unsigned int>(slot), t);
    };
    // The environment names are read before InitBranchSwarm, since the filter lines built there
    // contain them.
    env(BS_TEXTURE_MEDIUM, m_MediumTextureName, &m_pMediumTexture);
    rebind(m_pTFilter_PositionTexture, m_pTFilter_PositionTextureSwap, m_iMediumSrcIndex,
           m_pMediumTexture);
    env(BS_TEXTURE_ALTITUDE, m_AltitudeTextureName, nullptr);
    env(BS_TEXTURE_VARIABILITY, m_VariabilityTextureName, &m_pVariabilityTexture);
    rebind(m_pTFilter_VelocityTexture, m_pTFilter_VelocityTextureSwap, m_iVariabilitySrcIndex,
           m_pVariabilityTexture);
    env(BS_TEXTURE_CONFIDENCE, m_ConfidenceTextureName, nullptr);

    // A grid whose textures were refused is tried again only for other
    // values: the refusal is told once, not every frame.
    const int grid[4] = {m_iWidth, m_iHeight, m_iCode, m_iMemory};
    // The state texture serves as the sign that the grid was built; while it is missing, each new
    // set of the four values gets one attempt.
    if (m_pStateTexture == nullptr && !std::equal(grid, grid + 4, m_RefusedGrid))
    {
        InitBranchSwarm(m_iWidth, m_iHeight, true);
        if (m_pStateTexture == nullptr)
        {
            std::copy(grid, grid + 4, m_RefusedGrid);
            zeLogError(zeText0("zeEffectBranchSwarm::UpdateParameters > no grid of width ") +
                       IntToStr(m_iWidth) + ", height " + IntToStr(m_iHeight) +
                       " could be built; it is tried again when the size changes");
        }
    }
    // The arrays follow the grid before anything reads them.
    MakeArrays();

    m_iGeometryShaderOff = c.Int(Ref(BS_GEOMETRY_SHADER_OFF));
    // Kept before the new mode is read, since the comparison is what starts a rebuild of the
    // shader. The first frame builds it through the Initialized test even if the mode is
    // unchanged.
    const int previousMode = m_iGeometryMode;
    m_iGeometryMode = c.Int(Ref(BS_GEOMETRY_MODE));
    if (m_iGeometryMode != previousMode || !m_RenderShader.Initialized())
        UpdateRenderShader();

    // The order from here on matters: the passes choose the current textures, the read-backs copy
    // those into the arrays, and the time step is computed before the script receives it.
    StepPairs();
    ReadBacks();
    UpdateDt();
    m_bOrtho = c.Int(Ref(BS_ORTHO)) != 0;
    RunScript();
    StoreDrawingSettings();
    FolderTextureArray();
}
