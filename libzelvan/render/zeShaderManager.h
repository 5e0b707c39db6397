// zeShaderManager: the resource (type 15, "shadermanager") that holds the
// system's shaders. It builds the built-in render shader with which the render
// manager draws 3D objects and keeps that shader's thirteen input locations;
// it loads shaders described by shader configuration files, registered under
// the name they were asked for; and it owns the texture filter index, which
// turns filter texts into texture filters and asks this manager for their
// shaders.
//
// Shader configuration file (the system's configuration form, usually under
// "shaders/" in the data folder, e.g. "shaders/Copy.cfg"):
//   type      integer, 0 = GLSL (required; any other kind fails the load)
//   vertex    vertex program source file
//   fragment  fragment program source file (at least one of the two)
//   grid      optional grid (see zeTexturedGrid); a single quad without it
//   uniform   optional, one value per uniform: its name, then "FLOAT" or
//             "INT" (read by texture filters from the shader's configuration)
// The configuration is the data path + "/" + the name asked for. A source
// file is looked for in the configuration's folder, then under the data path.
// Configurations and sources are read only from inside the data folder: a
// name that is absolute or climbs out of it with ".." is refused (logged).
//
// Ids: a shader's id is its position in the list and stays its id for the
// whole run: DeleteShader leaves an empty slot, so ids held elsewhere keep
// naming the same shader, and a new shader always gets a new id.
//
// Ownership: the manager owns the render shader, the filter index and every
// shader it creates. Removing a shader from the list or finishing the manager
// leaves the shader alive (filters keep pointers to theirs); the shaders are
// deleted when the manager itself is destroyed. Never delete one yourself.
//
// GL-thread only; Init needs the GL context current and GLEW initialised for
// the render shader to be built.
#ifndef ZE_RENDER_ZESHADERMANAGER_H
#define ZE_RENDER_ZESHADERMANAGER_H

#include <cstdint>

#include "foundation/zeArrays.h"
#include "foundation/zeText0.h"
#include "render/zeShader.h"
#include "render/zeTexturedGrid.h"
#include "resources/zeResource.h"

class zeFBManager;
class zeGLManager;
class zeTextureFilterIndex;

class zeShaderManager : public zeResource
{
public:
    // Empty list, no filter index, no managers; name and label
    // "shadermanager"; the render shader's locations -1.
    zeShaderManager();
    // Deletes the filter index and every shader the manager created.
    ~zeShaderManager() override;

    zeShaderManager(const zeShaderManager&) = delete;
    zeShaderManager& operator=(const zeShaderManager&) = delete;

    // Takes the GL and framebuffer managers from the resource manager (false
    // without either, or without a resource manager), creates and initialises
    // the filter index, empties the list, loads the manager's own
    // configuration when the project names one, and builds the render shader
    // once when GL 2 or later is present. True.
    bool Init() override;
    using zeResource::Init;
    // Deletes the filter index, empties the list (the shaders stay alive),
    // forgets both managers; true. The render shader stays built.
    bool Finish() override;

    // The id of the first shader whose name equals `name` ignoring the case
    // of ASCII letters; when none, AddShader(name) if create is non-zero,
    // else -1.
    int GetShaderIndex(zeText0 name, unsigned int create);
    // Loads a shader configuration file (data path + "/" + name) and
    // registers the shader under `name`; its id, or -1 (logged).
    int AddShader(zeText0 name);
    // A new, initialised, empty GLSL shader of that name (type 0); its id.
    // -1 for any other type.
    int AddShader(unsigned int type, zeText0 name);
    // AddShader(type, name), then the program from the source files (an empty
    // vertex gives a fragment-only program, an empty fragment a vertex-only
    // one) and the grid. A shader whose program fails to link stays
    // registered. Its id, or -1.
    int AddShader(unsigned int type, zeText0 name, zeText0 vertex, zeText0 fragment,
                  zeTexturedGrid grid);
    // Empties the slot at index; the shader object stays alive and every
    // other id is unchanged. False for an index outside the list or an empty
    // slot.
    bool DeleteShader(int index);
    // The shader with that id; null outside the list or for an empty slot.
    zeShader* GetShader(unsigned int index);
    // The number of slots (empty ones included).
    int GetShaderCount() const { return static_cast<int>(m_Shaders.Count()); }

    // The render shader draws the texture of unit "t_image" at "t_coord",
    // tinted by "color", faded by "opacity" and shaded by the light
    // direction "a_light" (0.6 to 1.0 of full brightness along the normal);
    // a positive "wireframe_width" overlays the lines of a "wseg" x "hseg"
    // grid, measured on "t_coordedge", and coloured dots around the corners
    // of texture space; a negative one shows the vertex colours ("colors") in
    // place of the texture.
    zeShaderGLSL* GetRenderShader() { return &m_RenderShader; }
    // Null before Init and after Finish.
    zeTextureFilterIndex* GetTextureFilterIndex() { return m_pTextureFilterIndex; }

    zeGLManager* GetGLManager() const { return m_pGLMan; }
    zeFBManager* GetFBManager() const { return m_pFBMan; }

    // The render shader's input locations (-1 until it is built, or for an
    // input the driver reports inactive).
    int GetRSHColorIndex() const { return m_RSHColor; }
    int GetRSHOpacityIndex() const { return m_RSHOpacity; }
    int GetRSHColorsIndex() const { return m_RSHColors; }
    int GetRSHPositionIndex() const { return m_RSHPosition; }
    int GetRSHTextureIndex() const { return m_RSHTexture; }
    int GetRSHNormalIndex() const { return m_RSHNormal; }
    int GetRSHProjectionMatrixIndex() const { return m_RSHProjectionMatrix; }
    int GetRSHTexCoordIndex() const { return m_RSHTexCoord; }
    int GetRSHTexCoordEdgeIndex() const { return m_RSHTexCoordEdge; }
    int GetRSHWireframeWidthIndex() const { return m_RSHWireframeWidth; }
    int GetRSHTexWSegmentsIndex() const { return m_RSHTexWSegments; }
    int GetRSHTexHSegmentsIndex() const { return m_RSHTexHSegments; }
    int GetRSHLightIndex() const { return m_RSHLight; }

    // The built-in render programs (GLSL without a version line).
    static const char* RenderVertexProgram();
    static const char* RenderFragmentProgram();

private:
    // Builds the render shader and looks its locations up.
    void BuildRenderShader();
    // Where a source file named in the configuration asked for as `asked`
    // (relative to the data path) lies: beside the configuration when it
    // exists there, else under the data path; empty for an empty name. False,
    // logged, when the name leads out of the data folder.
    bool ResolveSource(const zeText0& asked, const zeText0& name, zeText0& path);
    zeText0 DataPath();

    zeGLManager* m_pGLMan;
    zeFBManager* m_pFBMan;
    zeShaderGLSL m_RenderShader;
    int32_t m_RSHColor;
    int32_t m_RSHOpacity;
    int32_t m_RSHColors;
    int32_t m_RSHPosition;
    int32_t m_RSHTexture;
    int32_t m_RSHNormal;
    int32_t m_RSHProjectionMatrix;
    int32_t m_RSHTexCoord;
    int32_t m_RSHTexCoordEdge;
    int32_t m_RSHWireframeWidth;
    int32_t m_RSHTexWSegments;
    int32_t m_RSHTexHSegments;
    int32_t m_RSHLight;
    zeTextureFilterIndex* m_pTextureFilterIndex;
    zeShaderArray m_Shaders;
    // Every shader the manager created, deleted with the manager.
    zeShaderArray m_Created;
};

#endif
