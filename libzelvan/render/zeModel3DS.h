// The 3DS model reader and the scene node that draws what it reads.
//
// CLoad3DS reads a 3DS file into a ze3DSModel: its named mesh objects
// (vertices, faces, texture coordinates, material assignment) and its
// materials (name, ambient, diffuse and specular colours, texture maps with
// file name, scale, offset and rotation), and computes smooth per-vertex
// normals. Vertices are turned from the file's z-up axes to y-up:
// (x, y, z) becomes (x, z, -y).
//
// A 3DS file is a tree of chunks, each a 6-byte little-endian header (16-bit
// id, 32-bit length counting the whole chunk) followed by data or sub-chunks.
// Files come from outside, so the reader checks everything it reads against
// what it holds: a chunk longer than the chunk around it (or than the file), a
// count of vertices, faces or texture coordinates larger than its chunk, a
// face that names a vertex the object does not have, texture coordinates
// that are not one per vertex, a name without its end, or chunks nested
// deeper than any real file nests them. Such a file is refused with a log
// line, and the model is left as it was before the import.
//
// Typical use:
//     ze3DSModel model;
//     CLoad3DS loader;
//     if (loader.Import3DS(&model, path))
//         node.Init(&model);          // a ze3DSModelSceneNode
//     ...
//     ze3DSReleaseModel(&model);      // frees the arrays the reader made
#ifndef ZE_RENDER_ZEMODEL3DS_H
#define ZE_RENDER_ZEMODEL3DS_H

#include <cstdint>
#include <cstdio>
#include <vector>

#include "render/zeSceneNode.h"

class zeEffectState;

// The reader's chunk record: id and length from the file, and the bytes of
// the chunk consumed so far (the header's 6 included).
struct tChunk
{
    uint16_t ID;
    uint32_t length;
    uint32_t bytesRead;
};

struct CVector3
{
    float x, y, z;
};

// A texture coordinate (u, v).
struct CVector2
{
    float x, y;
};

// Three vertex indices, then three texture-coordinate indices (left 0).
struct tFace
{
    int32_t vertIndex[3];
    int32_t coordIndex[3];
};

struct ze3DSTextureMapInfo
{
    // The id of the chunk that declared the map (0xA200 texture map 1, ...).
    uint16_t mapKind;
    char fileName[258];
    // Left 0 by the reader; the model node binds it.
    int32_t textureId;
    float uScale;
    float vScale;
    float uOffset;
    float vOffset;
    float rotation;
};

struct ze3DSMaterialInfo
{
    ze3DSMaterialInfo();

    char name[258];
    uint8_t ambient[3];
    uint8_t diffuse[3];
    uint8_t specular[3];
    std::vector<ze3DSTextureMapInfo> textureMaps;
};

// A plain record; ze3DSReleaseModel frees its arrays.
struct ze3DSObject
{
    int32_t vertexCount;
    int32_t faceCount;
    int32_t texCoordCount;
    // The position of its material in the model; -1 when its material name
    // matched none; 0 when the model has no materials.
    int32_t materialIndex;
    // Set when its material has at least one texture map.
    uint8_t hasTexture;
    char name[255];
    CVector3* vertices;
    CVector3* normals;
    CVector2* texCoords;
    tFace* faces;
};

struct ze3DSModel
{
    ze3DSModel() : objectCount(0), materialCount(0) {}

    int32_t objectCount;
    int32_t materialCount;
    std::vector<ze3DSMaterialInfo> materials;
    std::vector<ze3DSObject> objects;
};

// Frees the arrays of every object and empties the model.
void ze3DSReleaseModel(ze3DSModel* model);

// Vector helpers.
CVector3 Vector(CVector3 a, CVector3 b);    // a - b
CVector3 AddVector(CVector3 a, CVector3 b); // a + b
CVector3 DivideVectorByScaler(CVector3 v, float s);
CVector3 Cross(CVector3 a, CVector3 b);
// v divided by its length (computed in double precision); a zero vector
// gives non-finite components.
CVector3 Normalize(CVector3 v);

class CLoad3DS
{
public:
    // Chunks nested deeper than this are refused.
    static const int MaxDepth = 32;

    CLoad3DS();
    ~CLoad3DS();

    CLoad3DS(const CLoad3DS&) = delete;
    CLoad3DS& operator=(const CLoad3DS&) = delete;

    // Reads the file into the model (objects and materials are appended).
    // False when the file cannot be opened or does not begin with the
    // primary chunk (a line on standard output), and when it is corrupt (a
    // log line; the model is then left as it was).
    bool Import3DS(ze3DSModel* model, const char* path);
    // Closes the file and frees the chunk records.
    void CleanUp();

    // Smooth normals of every object: each vertex's normal is the normalised
    // mean of the (unnormalised) normals of the faces that use it, negated.
    void ComputeNormals(ze3DSModel* model);

protected:
    // The chunk loops (see zeModel3DS.cpp).
    void ProcessNextChunk(ze3DSModel* model, tChunk* parent);
    void ProcessNextObjectChunk(ze3DSModel* model, ze3DSObject* object, tChunk* parent);
    void ProcessNextMaterialChunk(ze3DSModel* model, tChunk* parent);
    void ReadColorChunk(ze3DSMaterialInfo* material, tChunk* chunk, int id);
    void ReadVertices(ze3DSObject* object, tChunk* chunk);
    void ReadVertexIndices(ze3DSObject* object, tChunk* chunk);
    void ReadUVCoordinates(ze3DSObject* object, tChunk* chunk);
    void ReadObjectMaterial(ze3DSModel* model, ze3DSObject* object, tChunk* chunk);

    // Reads a chunk header (6 bytes, counted in the chunk as read).
    bool ReadChunk(tChunk* chunk);
    // Reads the header of the next sub-chunk of parent and checks that it
    // fits in what is left of parent.
    bool ReadSubChunk(tChunk* chunk, tChunk* parent);
    // Reads a NUL-terminated string of the chunk into a buffer of size bytes
    // (cut to fit, its rest consumed); the bytes consumed, 0 on failure.
    int GetString(char* buffer, int size, tChunk* chunk);
    // Reads n bytes of the chunk's data; false (and the import fails) when
    // the chunk or the file does not hold them.
    bool Read(void* buffer, uint32_t n, tChunk* chunk);
    // Reads a list's 16-bit item count and checks that count items of
    // itemSize bytes fit in the chunk; fails the import with tooLarge if not.
    bool ReadCount(uint16_t& count, uint32_t itemSize, const char* tooLarge, tChunk* chunk);
    // Consumes the rest of the chunk's data.
    void Skip(tChunk* chunk);
    // Reads the chunk's data into a text field of size bytes, cut to fit.
    void ReadText(char* buffer, int size, tChunk* chunk);
    // Reads one float of the chunk's data and skips the rest of the chunk.
    void ReadFloat(float* value, tChunk* chunk);
    // Checks an object once it is read: face indices and texture coordinates.
    bool CheckObject(const ze3DSObject& object);
    // Marks the import as failed, logging why (once).
    void Fail(const char* reason);

    FILE* m_FilePointer;
    tChunk* m_CurrentChunk;
    tChunk* m_TempChunk;

    const char* m_Path;
    bool m_bFailed;
    int m_Depth;
};

// A scene node that draws a model read by CLoad3DS with immediate-mode GL.
// The model is not owned.
class ze3DSModelSceneNode : public zeSceneNode
{
public:
    ze3DSModelSceneNode();
    ~ze3DSModelSceneNode() override;

    // Forgets the model; true.
    bool Init() override;
    bool Finish() override;
    // Draws each object's faces as primitives of mode (GL_TRIANGLES, ...):
    // textured objects with the texture of their material's first map (GL
    // name 1 when it has none), untextured ones in their material's diffuse
    // colour; both tinted by the state's tint and alpha.
    void Draw(zeEffectState* state, unsigned int mode) override;
    void Update() override;
    void Interaction() override;
    // Stores the model; true.
    virtual bool Init(ze3DSModel* model);

    ze3DSModel* GetModel() const { return m_pModel; }

protected:
    ze3DSModel* m_pModel;
};

#endif
