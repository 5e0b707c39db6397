// zeTextureFilterIndex: the list of the system's texture filters and the
// reader of filter texts. The shader manager owns the one index of the system
// (zeShaderManager::GetTextureFilterIndex) and loads the filters of
// parameter 0 of its own configuration into it at start-up; typed data,
// animated textures and plug-ins load more filter texts at run time.
//
// A filter text is a list of items (words without spaces), read in order:
//   - the source textures' names (at most 8), found by name or loaded from
//     the image file of that name in the data folder;
//   - the shader configuration, an item ending in "cfg" (case-sensitive),
//     found by name or loaded by the shader manager; it ends the sources, a
//     later one replaces it;
//   - resolution options "res:WxH" (lower-case x): the size of the
//     destination textures created by the items after it; a side above the
//     driver's largest texture side is refused with status 3;
//   - the destination textures' names (at least 1): an existing texture keeps
//     its own size, a missing one is created empty (RGBA, linear, repeat) at
//     the size of the last option, else of the source texture at item 0,
//     else of the render manager's render size (256 x 256 without one).
// Example: srcA srcB shaders/Mix.cfg res:320x240 mixed. The filter's label
// is its items joined with "::" (srcA::srcB::shaders/Mix.cfg::res:320x240::
// mixed); filters with equal labels (case-sensitive) are the same filter.
//
// A text that fails makes no filter: the error of its status is logged
// ("Error in creating filter: ..."), and the textures and shaders it loaded
// stay loaded. After every load each filter whose first destination has no
// framebuffer object gets one of its own, with its destinations attached in
// order.
//
// The index never destroys its filters (other objects keep pointers to them
// for the rest of the run); they are freed when the process ends. GL thread
// only; no lock.
#ifndef ZE_RENDER_ZETEXTUREFILTERINDEX_H
#define ZE_RENDER_ZETEXTUREFILTERINDEX_H

#include "config/zeTextFilterParam.h"
#include "foundation/zeAbstract.h"
#include "foundation/zeArrays.h"
#include "foundation/zeText0.h"
#include "render/zeTextureFilter.h"

class zeConfig;
class zeFBManager;
class zeGLManager;
class zeParam;
class zeRenderManager;
class zeShader;
class zeShaderManager;
class zeTempo;
class zeTextureManager;
class zeValue;

// Status of reading a filter text (and of its item loaders).
enum zeTextureFilterStatus
{
    ZE_FILTER_STATUS_OK = 0,
    ZE_FILTER_STATUS_NO_SHADER = 1,         // shader not loaded
    ZE_FILTER_STATUS_NO_SOURCE = 2,         // source texture not loaded
    ZE_FILTER_STATUS_BAD_RESOLUTION = 3,    // resolution option unreadable
    ZE_FILTER_STATUS_NO_DEST_TEXTURE = 4,   // destination texture not created
    ZE_FILTER_STATUS_TOO_MANY_SOURCES = 5,  // more than 8 source textures
    ZE_FILTER_STATUS_NO_DESTINATION = 6,    // the text names no destination
    ZE_FILTER_STATUS_TOO_MANY_UNIFORMS = 7, // more than 256 "uniform" values
    ZE_FILTER_STATUS_NOT_CREATED = 8        // the filter refused its Init
};

// What LoadFilter and LoadFilters return when a text could not make a filter.
const int ZE_FILTER_LOAD_FAILED = -1;

class zeTextureFilterIndex : public zeAbstract
{
public:
    // Empty list, managers unset.
    zeTextureFilterIndex();
    // Finish.
    ~zeTextureFilterIndex() override;

    zeTextureFilterIndex(const zeTextureFilterIndex&) = delete;
    zeTextureFilterIndex& operator=(const zeTextureFilterIndex&) = delete;

    using zeAbstract::Init;
    // Empties the list; the filters stay alive. True.
    bool Finish() override;
    // Store the managers, then (but for the plain form) load the filters of
    // the parameter, of the configuration's parameter at that position, or of
    // the text lines. The plain form returns true; the others true when the
    // list then holds at least one filter.
    virtual bool Init(zeParam* param, zeGLManager* glMan, zeFBManager* fbMan,
                      zeShaderManager* shaderMan, zeTextureManager* textureMan,
                      zeRenderManager* renderMan);
    virtual bool Init(zeGLManager* glMan, zeFBManager* fbMan, zeShaderManager* shaderMan,
                      zeTextureManager* textureMan, zeRenderManager* renderMan);
    virtual bool Init(zeConfig* config, unsigned int index, zeGLManager* glMan, zeFBManager* fbMan,
                      zeShaderManager* shaderMan, zeTextureManager* textureMan,
                      zeRenderManager* renderMan);
    virtual bool Init(zeTextArray* lines, zeGLManager* glMan, zeFBManager* fbMan,
                      zeShaderManager* shaderMan, zeTextureManager* textureMan,
                      zeRenderManager* renderMan);

    // ---- The list -------------------------------------------------------------------
    // Appends; the filter's index.
    int Add(zeTextureFilter* filter);
    // Null past the end.
    zeTextureFilter* Get(unsigned int index);
    unsigned int Count() const { return m_TextureFilters.Count(); }
    // index < Count(); otherwise logs "Error(zeTextureIndex): the index: "
    // + index + " does not exists." and gives false.
    bool ValidIndex(unsigned int index);

    // One pass of the filter at a valid index (see zeTextureFilter::Apply).
    void Apply(unsigned int index, unsigned int frame, float fade, const zeTextFilterParam& param);
    void Apply(unsigned int index, float cycle, float fade, const zeTextFilterParam& param);
    void Apply(unsigned int index, zeTempo* tempo, float fade, const zeTextFilterParam& param);
    // One pass of every filter, in index order.
    void Apply(zeTempo* tempo, float fade, const zeTextFilterParam& param);

    // ---- Filter texts -----------------------------------------------------------------
    // The label of a value: the texts of its sub-values joined with "::".
    zeText0 MakeTextureFilterLabelName(zeValue* value);
    // The index of the first filter with the value's label; -1 when none.
    int TextureFilterExists(zeValue* value);
    // A texture value with several sub-values: the items are its TXT
    // sub-values holding a text or a texture (others, such as a fade, are
    // skipped but count for item positions and the label). A filter with the
    // same label already listed: its index + 1, nothing loaded. Otherwise the
    // number of filters after the new one was added (its index + 1), or
    // ZE_FILTER_LOAD_FAILED when the text made no filter.
    int LoadFilter(zeValue* value);
    // One text per value (every sub-value an item), or per line (words cut
    // at runs of spaces and trimmed). Values always make new filters; a line
    // whose label is already listed adds nothing. The number of filters
    // afterwards, or ZE_FILTER_LOAD_FAILED when some text made no filter.
    int LoadFilters(zeParam* param);
    int LoadFilters(zeConfig* config, unsigned int index);
    int LoadFilters(zeTextArray* lines);
    // One text line: the filter of its label (made when it is not listed);
    // null when the line made no filter.
    zeTextureFilter* LoadFilterLine(const zeText0& line);

    // ---- Item loaders (each returns a zeTextureFilterStatus) -------------------------
    int LoadShader(zeText0& name, zeShader** shader);
    // first non-zero: width and height become the texture's size.
    int LoadSourceTexture(zeText0& name, zeTextureArray& sources, unsigned int first,
                          unsigned int& width, unsigned int& height);
    int LoadDestTexResolution(const zeText0& option, unsigned int& width, unsigned int& height);
    int LoadDestTexture(const zeText0& name, zeTextureArray& destinations, unsigned int width,
                        unsigned int height);
    // Gives every filter whose first destination has no framebuffer object
    // one of its own with its destinations attached in order; then every
    // filter checks its attach points.
    void SetupDestTexFBO();

    zeGLManager* GetGLManager() const { return m_pGLMan; }
    zeFBManager* GetFBManager() const { return m_pFBMan; }
    zeShaderManager* GetShaderManager() const { return m_pShaderMan; }
    zeTextureManager* GetTextureManager() const { return m_pTextureMan; }
    zeRenderManager* GetRenderManager() const { return m_pRenderMan; }

private:
    // One item of a text: its text, and whether it is an item at all (a
    // skipped sub-value still takes its position).
    struct Item
    {
        zeText0 text;
        bool used;
    };
    void SetManagers(zeGLManager* glMan, zeFBManager* fbMan, zeShaderManager* shaderMan,
                     zeTextureManager* textureMan, zeRenderManager* renderMan);
    // Reads one text and makes its filter under the label. With
    // onlyWhenNew, a status-0 text whose label is listed adds nothing.
    // True unless the text failed.
    bool ReadFilterText(const Item* items, unsigned int count, zeValue* label, bool onlyWhenNew);
    // The items of a line (words cut at runs of spaces, trimmed, empty ones
    // dropped), each also added to the value as a "TXT" sub-value.
    static void SplitLine(const zeText0& line, zeValue& value, zeTextArray& words);

    zeGLManager* m_pGLMan;
    zeFBManager* m_pFBMan;
    zeShaderManager* m_pShaderMan;
    zeTextureManager* m_pTextureMan;
    zeRenderManager* m_pRenderMan;
    zeTextureFilterArray m_TextureFilters;
};

#endif
