/*
 * Turns filter texts into texture filters and keeps them in a list that can be drawn by position
 * or all at once. A text is a row of items: source textures, then a shader item, then destination
 * names mixed with "res:" sizes. The loaders collect the items from a value, a parameter, a
 * configuration or plain lines, and ReadFilterText makes one filter from them. SetupDestTexFBO
 * then gives the destinations their framebuffer objects. The managers have to be set before
 * loading, since the item loaders fail without them. The list holds plain pointers; the filters
 * themselves belong to a store shared by every index.
 */
#include "render/zeTextureFilterIndex.h"

#include <GL/glew.h>

#include <memory>
#include <string>
#include <vector>

#include "config/zeConfig.h"
#include "config/zeParam.h"
#include "config/zeValue.h"
#include "foundation/zeDebug.h"
#include "render/zeFBO.h"
#include "render/zeFBOManager.h"
#include "render/zeRenderManager.h"
#include "render/zeShader.h"
#include "render/zeShaderManager.h"
#include "render/zeTexture.h"
#include "render/zeTextureInterpolation.h"
#include "render/zeTextureManager.h"
#include "resources/zeResourceManager.h"

namespace
{

// The size of created destinations when a text gives none and the render
// manager has no render size.
const unsigned int kFallbackSize = 256;

// Every filter made by any index, alive until the process ends: typed data,
// animated textures and plug-ins keep pointers to them.
std::vector<std::unique_ptr<zeTextureFilter>>& Filters()
{
    // Built on first use, so it exists whenever a caller needs it. The elements are unique_ptrs,
    // so growth of the vector moves only the owners and a filter's address stays the same for
    // those who hold it.
    static std::vector<std::unique_ptr<zeTextureFilter>> filters;
    return filters;
}

std::string Str(const zeText0& text)
{
    // Copies by length, not up to a terminator, so the tests and searches below see every
    // character of the text.
    return std::string(static_cast<const char*>(text), text.Length());
}

// The last three characters are "cfg" (a shorter item compared whole).
bool IsShaderItem(const zeText0& item)
{
    const std::string s = Str(item);
    // "blur.cfg" and "cfg" both match, "cfg2" does not. The length test comes first because size()
    // - 3 would wrap around for a shorter string.
    return s.size() <= 3 ? s == "cfg" : s.compare(s.size() - 3, 3, "cfg") == 0;
}

// The first four characters are "res:" (a shorter item compared whole).
bool IsResolutionItem(const zeText0& item)
{
    const std::string s = Str(item);
    // "res:" alone matches too; LoadDestTexResolution then refuses it for having no size.
    return s.size() <= 4 ? s == "res:" : s.compare(0, 4, "res:") == 0;
}

// The leading decimal digits of s from position from (0 when there are
// none); values beyond 32 bits stay at the largest one.
unsigned int LeadingNumber(const std::string& s, size_t from)
{
    uint64_t n = 0;
    for (size_t i = from; i < s.size() && s[i] >= '0' && s[i] <= '9'; i++)
    {
        n = n * 10 + static_cast<uint64_t>(s[i] - '0');
        // Clamping at each digit keeps the 64-bit product from overflowing on long digit runs. It
        // also matters to the size check: 4294967297 would wrap to 1 in 32 bits and pass as a tiny
        // texture, but here it becomes 4294967295.
        if (n > 0xFFFFFFFFull)
            n = 0xFFFFFFFFull;
    }
    return static_cast<unsigned int>(n);
}

const char* StatusError(int status)
{
    switch (status)
    {
        case ZE_FILTER_STATUS_NO_SHADER:
            return "Error in creating filter: cannot load shader";
        case ZE_FILTER_STATUS_NO_SOURCE:
            return "Error in creating filter: cannot load source texture";
        case ZE_FILTER_STATUS_BAD_RESOLUTION:
            return "Error in creating filter: cannot read resolution of destination texture";
        case ZE_FILTER_STATUS_NO_DEST_TEXTURE:
            return "Error in creating filter: cannot create destination texture";
        case ZE_FILTER_STATUS_TOO_MANY_SOURCES:
            // The 8 here and the 256 below are written out by hand, so they must follow
            // ZE_FILTER_MAX_SOURCES and ZE_FILTER_MAX_UNIFORMS when those change.
            return "Error in creating filter: more than 8 source textures";
        case ZE_FILTER_STATUS_NO_DESTINATION:
            return "Error in creating filter: no destination texture";
        case ZE_FILTER_STATUS_TOO_MANY_UNIFORMS:
            return "Error in creating filter: more than 256 uniform values in the shader "
                   "configuration";
        // ZE_FILTER_STATUS_NOT_CREATED ends up here, the status set when the filter's own Init
        // refuses.
        default:
            return "Error in creating filter: the filter could not be initialised";
    }
}

// The filter index of a resource manager's shader manager; null when there
// is none.
zeTextureFilterIndex* IndexOf(zeResourceManager* resources)
{
    if (resources == nullptr)
        return nullptr;
    zeShaderManager* shaders = resources->GetShaderMan();
    return shaders != nullptr ? shaders->GetTextureFilterIndex() : nullptr;
}

// The passes of frame interpolation (zeTextureInterpolation.h), run by the
// texture filters of the shader manager's index.
class FilterPasses : public zeTextureInterpolationPasses
{
public:
    zeTextureFilter* LoadFilter(zeResourceManager* resources, const zeText0& text) override
    {
        zeTextureFilterIndex* index = IndexOf(resources);
        // A text that was loaded before yields the filter already in the list, so asking again
        // with the same text makes no second one.
        return index != nullptr ? index->LoadFilterLine(text) : nullptr;
    }
    void Apply(zeTextureFilter* filter, unsigned int frame, float fade,
               const zeTextFilterParam& param) override
    {
        // A null filter draws nothing, so the result of a failed LoadFilter can be passed on
        // without a test.
        if (filter != nullptr)
            filter->Apply(frame, fade, param);
    }
    void Apply(zeTextureFilter* filter, float cycle, float fade,
               const zeTextFilterParam& param) override
    {
        if (filter != nullptr)
            filter->Apply(cycle, fade, param);
    }
    zeTextFilterParam GetTextFilterParam(zeTextureFilter* filter) override
    {
        // Returns a copy. It carries the uniform locations found by the filter's Init only until a
        // pass replaces the stored set, so a caller that needs them should fetch it before the
        // first Apply.
        return filter != nullptr ? filter->GetTextFilterParam() : zeTextFilterParam();
    }
};

// Must stay defined before s_Registration: objects of one source file are destroyed in reverse
// order, so the passes outlive the registration that withdraws them.
FilterPasses s_Passes;

// Offers the passes while the library is loaded (a host may install its own).
struct PassesRegistration
{
    PassesRegistration()
    {
        // A provider that is already installed is left in place.
        if (zeTextureInterpolationPasses::GetProvider() == nullptr)
            zeTextureInterpolationPasses::SetProvider(&s_Passes);
    }
    ~PassesRegistration()
    {
        // Withdraws the passes only while they are still the installed ones; otherwise a provider
        // set later by a host would be removed, and without the withdrawal a pointer into an
        // unloaded library would remain.
        if (zeTextureInterpolationPasses::GetProvider() == &s_Passes)
            zeTextureInterpolationPasses::SetProvider(nullptr);
    }
};

PassesRegistration s_Registration;

} // namespace

zeTextureFilterIndex::zeTextureFilterIndex()
    : m_pGLMan(nullptr), m_pFBMan(nullptr), m_pShaderMan(nullptr), m_pTextureMan(nullptr),
      m_pRenderMan(nullptr)
{
    m_TextureFilters.Init(0, nullptr);
}

zeTextureFilterIndex::~zeTextureFilterIndex()
{
    Finish();
}

bool zeTextureFilterIndex::Finish()
{
    // Drops the pointers only. The filters live on in Filters(), because other objects may still
    // point to them.
    m_TextureFilters.Empty();
    return true;
}

void zeTextureFilterIndex::SetManagers(zeGLManager* glMan, zeFBManager* fbMan,
                                       zeShaderManager* shaderMan, zeTextureManager* textureMan,
                                       zeRenderManager* renderMan)
{
    // The managers are borrowed, never released here. A null one is accepted: the shader and
    // texture loaders then report a failure status, and SetupDestTexFBO makes no framebuffer
    // objects.
    m_pGLMan = glMan;
    m_pFBMan = fbMan;
    m_pShaderMan = shaderMan;
    m_pTextureMan = textureMan;
    m_pRenderMan = renderMan;
}

bool zeTextureFilterIndex::Init(zeGLManager* glMan, zeFBManager* fbMan, zeShaderManager* shaderMan,
                                zeTextureManager* textureMan, zeRenderManager* renderMan)
{
    // Loads nothing, so unlike the other forms it succeeds with an empty list.
    SetManagers(glMan, fbMan, shaderMan, textureMan, renderMan);
    return true;
}

bool zeTextureFilterIndex::Init(zeParam* param, zeGLManager* glMan, zeFBManager* fbMan,
                                zeShaderManager* shaderMan, zeTextureManager* textureMan,
                                zeRenderManager* renderMan)
{
    SetManagers(glMan, fbMan, shaderMan, textureMan, renderMan);
    LoadFilters(param);
    // Judges by the list, not by the result of LoadFilters: with three texts of which one is bad,
    // two filters are usable and Init returns true.
    return Count() > 0;
}

bool zeTextureFilterIndex::Init(zeConfig* config, unsigned int index, zeGLManager* glMan,
                                zeFBManager* fbMan, zeShaderManager* shaderMan,
                                zeTextureManager* textureMan, zeRenderManager* renderMan)
{
    SetManagers(glMan, fbMan, shaderMan, textureMan, renderMan);
    LoadFilters(config, index);
    return Count() > 0;
}

bool zeTextureFilterIndex::Init(zeTextArray* lines, zeGLManager* glMan, zeFBManager* fbMan,
                                zeShaderManager* shaderMan, zeTextureManager* textureMan,
                                zeRenderManager* renderMan)
{
    SetManagers(glMan, fbMan, shaderMan, textureMan, renderMan);
    LoadFilters(lines);
    return Count() > 0;
}

// ---- The list ---------------------------------------------------------------------------

int zeTextureFilterIndex::Add(zeTextureFilter* filter)
{
    // Takes no ownership; whoever calls this keeps the filter alive for as long as the index lists
    // it.
    m_TextureFilters.Add(filter);
    return static_cast<int>(m_TextureFilters.Count()) - 1;
}

zeTextureFilter* zeTextureFilterIndex::Get(unsigned int index)
{
    // Silent on a bad index, unlike ValidIndex, so it suits loops and lookups. A null result can
    // also mean a null entry in the list.
    if (index >= m_TextureFilters.Count())
        return nullptr;
    return m_TextureFilters.Get(static_cast<int>(index));
}

bool zeTextureFilterIndex::ValidIndex(unsigned int index)
{
    if (index < m_TextureFilters.Count())
        return true;
    zeLogError("Error(zeTextureIndex): the index: " + IntToStr(index) + " does not exists.");
    return false;
}

void zeTextureFilterIndex::Apply(unsigned int index, unsigned int frame, float fade,
                                 const zeTextFilterParam& param)
{
    // An index out of range is logged by ValidIndex; a null entry is passed over without a
    // message.
    if (ValidIndex(index) && Get(index) != nullptr)
        Get(index)->Apply(frame, fade, param);
}

void zeTextureFilterIndex::Apply(unsigned int index, float cycle, float fade,
                                 const zeTextFilterParam& param)
{
    if (ValidIndex(index) && Get(index) != nullptr)
        Get(index)->Apply(cycle, fade, param);
}

void zeTextureFilterIndex::Apply(unsigned int index, zeTempo* tempo, float fade,
                                 const zeTextFilterParam& param)
{
    if (ValidIndex(index) && Get(index) != nullptr)
        Get(index)->Apply(tempo, fade, param);
}

void zeTextureFilterIndex::Apply(zeTempo* tempo, float fade, const zeTextFilterParam& param)
{
    // List order is drawing order, so a filter can read a texture that an earlier one in the list
    // has just written.
    for (unsigned int i = 0; i < Count(); i++)
        if (Get(i) != nullptr)
            Get(i)->Apply(tempo, fade, param);
}

// ---- Labels ------------------------------------------------------------------------------

zeText0 zeTextureFilterIndex::MakeTextureFilterLabelName(zeValue* value)
{
    zeText0 label;
    if (value == nullptr)
        return label;
    // Joins the sub-values in order, so "a.png", "blur.cfg" and "out" give "a.png::blur.cfg::out".
    // This label is the identity of a filter: the same items in another order count as a different
    // filter.
    for (int i = 0; i < value->GetSubValueCount(); i++)
    {
        if (i > 0)
            label += "::";
        label += value->GetSubValue(i).Text();
    }
    return label;
}

int zeTextureFilterIndex::TextureFilterExists(zeValue* value)
{
    const zeText0 label = MakeTextureFilterLabelName(value);
    // Returns the first match. Parameters and configurations may add several filters with one
    // label, and the later ones are then reachable only by position.
    for (unsigned int i = 0; i < Count(); i++)
    {
        zeTextureFilter* filter = Get(i);
        if (filter != nullptr && filter->GetTextureFilterLabelName() == label)
            return static_cast<int>(i);
    }
    return -1;
}

// ---- Item loaders --------------------------------------------------------------------------

int zeTextureFilterIndex::LoadShader(zeText0& name, zeShader** shader)
{
    if (m_pShaderMan == nullptr)
        return ZE_FILTER_STATUS_NO_SHADER;
    const int index = m_pShaderMan->GetShaderIndex(name, 1);
    if (index < 0)
        return ZE_FILTER_STATUS_NO_SHADER;
    zeShader* found = m_pShaderMan->GetShader(static_cast<unsigned int>(index));
    if (found == nullptr)
        return ZE_FILTER_STATUS_NO_SHADER;
    // Written only on success, so a failed item leaves the pointer from an earlier shader item as
    // it was; the returned status still makes the whole text fail.
    if (shader != nullptr)
        *shader = found;
    return ZE_FILTER_STATUS_OK;
}

int zeTextureFilterIndex::LoadSourceTexture(zeText0& name, zeTextureArray& sources,
                                            unsigned int first, unsigned int& width,
                                            unsigned int& height)
{
    if (m_pTextureMan == nullptr)
        return ZE_FILTER_STATUS_NO_SOURCE;
    const int id = m_pTextureMan->GetTextureZEId(name, 1, false);
    // The sign is tested before the cast, since a negative id would become a huge unsigned index.
    zeTexture* texture =
        id >= 0 ? m_pTextureMan->GetTexture(static_cast<unsigned int>(id)) : nullptr;
    if (texture == nullptr)
        return ZE_FILTER_STATUS_NO_SOURCE;
    sources.Add(texture);
    zeLogMessage("zeTextureFilterIndex::LoadSourceTexture > Added source texture Name:" +
                 texture->GetName());
    // Only the first item of a text hands its size on, as the default for destinations created
    // later; further sources leave width and height alone.
    if (first != 0)
    {
        width = texture->GetWidth();
        height = texture->GetHeight();
    }
    return ZE_FILTER_STATUS_OK;
}

int zeTextureFilterIndex::LoadDestTexResolution(const zeText0& option, unsigned int& width,
                                                unsigned int& height)
{
    const std::string s = Str(option);
    // The search starts after the four characters of "res:". In "res:640x480" the 'x' is at 7, so
    // the width is read from 4 as 640 and the height from 8 as 480.
    const size_t x = s.size() > 4 ? s.find('x', 4) : std::string::npos;
    if (x == std::string::npos)
        return ZE_FILTER_STATUS_BAD_RESOLUTION;
    const unsigned int w = LeadingNumber(s, 4);
    const unsigned int h = LeadingNumber(s, x + 1);
    // Filter texts arrive with project files: a size no texture can have is
    // refused here rather than allocated by the destinations.
    const unsigned int largest = zeTexture::MaxTextureSize();
    if (w > largest || h > largest)
    {
        zeLogError("zeTextureFilterIndex::LoadDestTexResolution > " + option +
                   " is larger than the largest texture side " +
                   IntToStr(static_cast<unsigned long>(largest)));
        return ZE_FILTER_STATUS_BAD_RESOLUTION;
    }
    // Written only after both checks, so a refused item leaves the previous size in force for the
    // destinations that follow.
    width = w;
    height = h;
    return ZE_FILTER_STATUS_OK;
}

int zeTextureFilterIndex::LoadDestTexture(const zeText0& name, zeTextureArray& destinations,
                                          unsigned int width, unsigned int height)
{
    if (m_pTextureMan == nullptr)
        return ZE_FILTER_STATUS_NO_DEST_TEXTURE;
    // An existing texture of this name is used as it is and keeps its own size; width and height
    // count only when the texture has to be created below.
    int id = m_pTextureMan->GetTextureZEId(name, 0, false);
    zeTexture* texture =
        id >= 0 ? m_pTextureMan->GetTexture(static_cast<unsigned int>(id)) : nullptr;
    if (texture != nullptr)
    {
        destinations.Add(texture);
        zeLogMessage("zeTextureFilterIndex::LoadDestTexture > Added dest texture: " +
                     texture->GetName());
        return ZE_FILTER_STATUS_OK;
    }
    id = m_pTextureMan->AddTexture(name, width, height, ZE_TEXPARAM_2D_DEFAULT);
    texture = id >= 0 ? m_pTextureMan->GetTexture(static_cast<unsigned int>(id)) : nullptr;
    if (texture == nullptr)
        return ZE_FILTER_STATUS_NO_DEST_TEXTURE;
    destinations.Add(texture);
    zeLogMessage("zeTextureFilterIndex::LoadDestTexture > Created and Added Dest Texture:" +
                 texture->GetName());
    return ZE_FILTER_STATUS_OK;
}

// ---- Reading texts ---------------------------------------------------------------------------

bool zeTextureFilterIndex::ReadFilterText(const Item* items, unsigned int count, zeValue* label,
                                          bool onlyWhenNew)
{
    zeTextureArray sources;
    zeTextureArray destinations;
    sources.Init(0, nullptr);
    destinations.Init(0, nullptr);
    zeShader* shader = nullptr;
    int status = ZE_FILTER_STATUS_OK;
    // Turns false at the first shader item and stays so: names before it are sources, names after
    // it destinations.
    bool sourcePart = true;

    // The size for created destinations is settled in steps, each overriding the one before: the
    // fallback, the render size when both sides are positive, the size of the first source, then
    // each "res:" item.
    unsigned int width = kFallbackSize;
    unsigned int height = kFallbackSize;
    if (m_pRenderMan != nullptr && m_pRenderMan->RenderWidth() > 0 &&
        m_pRenderMan->RenderHeight() > 0)
    {
        width = static_cast<unsigned int>(m_pRenderMan->RenderWidth());
        height = static_cast<unsigned int>(m_pRenderMan->RenderHeight());
    }

    // For "photo.png blur.cfg res:256x128 out1 out2", item 0 becomes a source and sets the default
    // size, item 1 picks the shader, item 2 replaces the size with 256 x 128, and items 3 and 4
    // are found or created at that size. A "res:" item therefore affects only the names after it.
    for (unsigned int k = 0; k < count; k++)
    {
        if (!items[k].used)
            continue;
        // A copy, because the shader and source loaders take the name by non-const reference while
        // the items are const.
        zeText0 item = items[k].text;
        int result;
        if (IsShaderItem(item))
        {
            result = LoadShader(item, &shader);
            // Set even when the shader fails to load, so the remaining names are still read as
            // destinations and not looked up as sources.
            sourcePart = false;
        }
        else if (sourcePart)
            result = LoadSourceTexture(item, sources, k == 0 ? 1 : 0, width, height);
        else if (IsResolutionItem(item))
            result = LoadDestTexResolution(item, width, height);
        else
            result = LoadDestTexture(item, destinations, width, height);
        // Reading goes on after a failure, and a later success does not clear it. With several
        // failures the last one is reported.
        if (result != ZE_FILTER_STATUS_OK)
            status = result;
    }
    // Takes precedence over any other status: without a shader item every name was tried as a
    // source, and a message about a source texture would mislead.
    if (shader == nullptr)
        status = ZE_FILTER_STATUS_NO_SHADER;

    // The limits of a filter, refused here with a status of their own.
    if (status == ZE_FILTER_STATUS_OK)
    {
        // The shader is known to be non-null here, as a null one has just changed the status. A
        // negative index means the configuration has no "uniform" parameter, so there is nothing
        // to count.
        const int uniforms = shader->GetConfig().GetParamIndex("uniform");
        if (sources.Count() > ZE_FILTER_MAX_SOURCES)
            status = ZE_FILTER_STATUS_TOO_MANY_SOURCES;
        else if (destinations.Count() == 0)
            status = ZE_FILTER_STATUS_NO_DESTINATION;
        else if (uniforms >= 0 && static_cast<unsigned int>(shader->GetConfig().GetValuesCount(
                                      uniforms)) > ZE_FILTER_MAX_UNIFORMS)
            status = ZE_FILTER_STATUS_TOO_MANY_UNIFORMS;
    }

    if (status == ZE_FILTER_STATUS_OK)
    {
        // A repeated text counts as success though nothing is added. The test comes after the
        // items are loaded, so a repeat whose textures or shader fail to load is still reported as
        // failed.
        if (onlyWhenNew && TextureFilterExists(label) >= 0)
            return true;
        std::unique_ptr<zeTextureFilter> filter(new zeTextureFilter());
        if (filter->Init(m_pGLMan, m_pRenderMan, sources, destinations, shader,
                         zeTextFilterParam()))
        {
            filter->SetTextureFilterLabelName(MakeTextureFilterLabelName(label));
            // The raw pointer must be taken before the move below, which leaves the local one
            // null. When Init refuses, neither line runs and the filter is destroyed with its
            // unique_ptr.
            Add(filter.get());
            Filters().push_back(std::move(filter));
            return true;
        }
        status = ZE_FILTER_STATUS_NOT_CREATED;
    }
    zeLogError(StatusError(status));
    return false;
}

void zeTextureFilterIndex::SplitLine(const zeText0& line, zeValue& value, zeTextArray& words)
{
    // Only the space character separates words, and runs of spaces count as one: "a.png  blur.cfg
    // out " gives three words. The words and the sub-values of value are filled in step, so the
    // label made from value matches the items that were read.
    const std::string s = Str(line);
    size_t i = 0;
    while (i < s.size())
    {
        while (i < s.size() && s[i] == ' ')
            i++;
        const size_t start = i;
        while (i < s.size() && s[i] != ' ')
            i++;
        // Reached with trailing spaces, where the end of the line comes before another word.
        if (i == start)
            continue;
        zeText0 word = s.substr(start, i - start).c_str();
        word.Trim();
        if (word.Length() == 0)
            continue;
        words.Add(word);
        value.AddSubValue(word, zeText0("TXT"));
    }
}

int zeTextureFilterIndex::LoadFilter(zeValue* value)
{
    if (value == nullptr)
        return ZE_FILTER_LOAD_FAILED;
    const int existing = TextureFilterExists(value);
    // Results are positions plus one: a filter found at position 2 gives 3, just as a new filter
    // added as the third gives a Count() of 3 below.
    if (existing >= 0)
        return existing + 1;

    std::vector<Item> items;
    for (int i = 0; i < value->GetSubValueCount(); i++)
    {
        const zeValueBase& sub = value->GetSubValue(i);
        const zeDataType type = sub.Type();
        // Other kinds of sub-value are kept in the list but marked unused. They still hold their
        // place, so when the first one is unused no source passes on its size, and they still
        // appear in the label.
        const bool used =
            sub.GetType() == ZE_VALUE_TXT && (type == ZE_DATA_TEXT || type == ZE_DATA_IMAGESAMPLE ||
                                              type == ZE_DATA_IMAGESAMPLE_FILTERED);
        items.push_back(Item{sub.Text(), used});
    }
    const bool made =
        ReadFilterText(items.data(), static_cast<unsigned int>(items.size()), value, false);
    SetupDestTexFBO();
    return made ? static_cast<int>(Count()) : ZE_FILTER_LOAD_FAILED;
}

int zeTextureFilterIndex::LoadFilters(zeParam* param)
{
    if (param == nullptr)
        return static_cast<int>(Count());
    bool failed = false;
    const int count = param->GetValuesCount();
    param->FirstValue();
    for (int v = 0; v < count; v++)
    {
        // The loop moves the parameter's own cursor with FirstValue and NextValue, and -1 asks for
        // the value at that cursor; leaving out NextValue would read one value over and over.
        zeValue& value = param->GetValue(-1);
        std::vector<Item> items;
        for (int i = 0; i < value.GetSubValueCount(); i++)
            items.push_back(Item{value.GetSubValue(i).Text(), true});
        if (!ReadFilterText(items.data(), static_cast<unsigned int>(items.size()), &value, false))
            failed = true;
        param->NextValue();
    }
    SetupDestTexFBO();
    // One bad text makes the result a failure, but the remaining texts are still read and the
    // filters made from good ones stay in the list.
    return failed ? ZE_FILTER_LOAD_FAILED : static_cast<int>(Count());
}

int zeTextureFilterIndex::LoadFilters(zeConfig* config, unsigned int index)
{
    // Selecting the parameter must come first, because FirstValue, GetCurrentValue and NextValue
    // take no index and work on the current one. A null configuration or a refused index returns
    // the unchanged count, not the failure value.
    if (config == nullptr || !config->SetCurrentParamIndex(static_cast<int>(index)))
        return static_cast<int>(Count());
    bool failed = false;
    const int count = config->GetValuesCount(static_cast<int>(index));
    config->FirstValue();
    for (int v = 0; v < count; v++)
    {
        zeValue& value = config->GetCurrentValue();
        std::vector<Item> items;
        for (int i = 0; i < value.GetSubValueCount(); i++)
            items.push_back(Item{value.GetSubValue(i).Text(), true});
        if (!ReadFilterText(items.data(), static_cast<unsigned int>(items.size()), &value, false))
            failed = true;
        config->NextValue();
    }
    SetupDestTexFBO();
    return failed ? ZE_FILTER_LOAD_FAILED : static_cast<int>(Count());
}

int zeTextureFilterIndex::LoadFilters(zeTextArray* lines)
{
    if (lines == nullptr)
        return static_cast<int>(Count());
    bool failed = false;
    for (unsigned int l = 0; l < lines->Count(); l++)
    {
        // Fresh for each line, since SplitLine appends and would otherwise mix the previous line's
        // words into this label.
        zeValue value;
        zeTextArray words;
        SplitLine(lines->Get(static_cast<int>(l)), value, words);
        std::vector<Item> items;
        for (unsigned int i = 0; i < words.Count(); i++)
            items.push_back(Item{words.Get(static_cast<int>(i)), true});
        // Passing true skips lines whose label is already listed; the parameter and configuration
        // forms pass false and add a filter for every value.
        if (!ReadFilterText(items.data(), static_cast<unsigned int>(items.size()), &value, true))
            failed = true;
    }
    SetupDestTexFBO();
    return failed ? ZE_FILTER_LOAD_FAILED : static_cast<int>(Count());
}

zeTextureFilter* zeTextureFilterIndex::LoadFilterLine(const zeText0& line)
{
    zeTextArray lines;
    lines.Add(line);
    // A line that repeats a known filter also succeeds here, which is why the filter is then
    // looked up by label and not taken from the end of the list. An empty line has no shader, so
    // it fails and gives null.
    if (LoadFilters(&lines) == ZE_FILTER_LOAD_FAILED)
        return nullptr;
    zeValue value;
    zeTextArray words;
    SplitLine(line, value, words);
    const int index = TextureFilterExists(&value);
    return index >= 0 ? Get(static_cast<unsigned int>(index)) : nullptr;
}

// ---- Framebuffer objects ---------------------------------------------------------------------

void zeTextureFilterIndex::SetupDestTexFBO()
{
    for (unsigned int f = 0; f < Count(); f++)
    {
        zeTextureFilter* filter = Get(f);
        if (filter == nullptr || m_pFBMan == nullptr)
            continue;
        zeTextureIndex* destinations = filter->GetDestTex();
        zeTexture* first = destinations->GetTexture(0);
        // The first destination decides for the whole filter: once it has a framebuffer object
        // nothing is created, so running this after every load does not add objects for filters
        // already set up.
        if (first == nullptr || first->GetFBO() != nullptr)
            continue;
        zeFBO* fbo = m_pFBMan->GetFBO(m_pFBMan->CreateFBO());
        // Nothing has been stored on the textures yet, so the next load tries this filter again.
        if (fbo == nullptr)
            continue;
        for (unsigned int j = 0; j < destinations->Count(); j++)
        {
            zeTexture* texture = destinations->GetTexture(j);
            if (texture == nullptr)
                continue;
            texture->SetFBO(fbo);
            unsigned int slot = ZE_FBO_NONE;
            const unsigned int status =
                fbo->AddTexture(texture->GetWidth(), texture->GetHeight(), texture->GetTexParam(),
                                texture->GetGLId(), slot);
            // An incomplete framebuffer leaves the texture without an attach point.
            // CheckDestTexAttachStatus finds this below, and the filter then attaches its
            // destinations in every pass.
            texture->SetFBOAttachPoint(status == GL_FRAMEBUFFER_COMPLETE_EXT ? slot : ZE_FBO_NONE);
        }
    }
    // A separate loop after the first, because filters may share destinations: setting up a later
    // filter can change the attach points of an earlier one, so the check needs the final state of
    // them all.
    for (unsigned int f = 0; f < Count(); f++)
        if (Get(f) != nullptr)
            Get(f)->CheckDestTexAttachStatus();
}
