/*
 * Reads a 3DS file into a ze3DSModel and draws such a model with immediate-mode GL. Import3DS
 * checks the primary chunk, then three recursive walkers descend through general, object and
 * material chunks, each child confined to the bytes its parent has left. An error goes through
 * Fail, whose flag stops further reading and makes Import3DS take back what it added. Normals are
 * computed once the whole file has been accepted. The scene node borrows the finished model and
 * draws it with the tint of an effect state.
 */
#include "render/zeModel3DS.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <string>

#include "foundation/zeDebug.h"
#include "foundation/zeFileManager.h"
#include "resources/zeEffectState.h"

namespace
{

// Chunk ids.
const uint16_t PRIMARY = 0x4D4D;
const uint16_t VERSION = 0x0002;
const uint16_t OBJECTINFO = 0x3D3D;
const uint16_t OBJECT = 0x4000;
const uint16_t MATERIAL = 0xAFFF;
const uint16_t OBJECT_MESH = 0x4100;
const uint16_t OBJECT_VERTICES = 0x4110;
const uint16_t OBJECT_FACES = 0x4120;
const uint16_t OBJECT_MATERIAL = 0x4130;
const uint16_t OBJECT_UV = 0x4140;
const uint16_t MATNAME = 0xA000;
const uint16_t MATAMBIENT = 0xA010;
const uint16_t MATDIFFUSE = 0xA020;
const uint16_t MATSPECULAR = 0xA030;
const uint16_t MATMAPFILE = 0xA300;
const uint16_t MATMAP_VSCALE = 0xA354;
const uint16_t MATMAP_USCALE = 0xA356;
const uint16_t MATMAP_UOFFSET = 0xA358;
const uint16_t MATMAP_VOFFSET = 0xA35A;
const uint16_t MATMAP_ROTATION = 0xA35C;

// These ids are containers: ProcessNextMaterialChunk adds a texture map record for each one and
// then descends into it.
bool IsMapChunk(uint16_t id)
{
    switch (id)
    {
        case 0xA200: // texture map 1
        case 0xA204: // specular map
        case 0xA210: // opacity map
        case 0xA220: // reflection map
        case 0xA230: // bump map
        case 0xA33A: // texture map 2
        case 0xA33C: // shininess map
        case 0xA33D: // self-illumination map
            return true;
        default:
            return false;
    }
}

// Gives 0 instead of wrapping around when more was read than the length allows. A chunk of length
// 20 with only its header read has 20 - 6 = 14 bytes left.
uint32_t Remaining(const tChunk* chunk)
{
    return chunk->bytesRead < chunk->length ? chunk->length - chunk->bytesRead : 0;
}

// The object owns its four arrays through plain pointers. Setting them to null makes a second
// release of the same record harmless, but the counts keep their values, so the record must be
// dropped or refilled afterwards.
void ReleaseObject(ze3DSObject& object)
{
    delete[] object.vertices;
    delete[] object.normals;
    delete[] object.texCoords;
    delete[] object.faces;
    object.vertices = nullptr;
    object.normals = nullptr;
    object.texCoords = nullptr;
    object.faces = nullptr;
}

} // namespace

// ---- Model records ------------------------------------------------------------------

ze3DSMaterialInfo::ze3DSMaterialInfo()
{
    // The members are cleared one by one because the record also holds the textureMaps container,
    // which a memset over the whole structure would corrupt.
    std::memset(name, 0, sizeof(name));
    std::memset(ambient, 0, sizeof(ambient));
    std::memset(diffuse, 0, sizeof(diffuse));
    std::memset(specular, 0, sizeof(specular));
}

// Frees the contents but not the model itself, which stays usable as an empty model for another
// import.
void ze3DSReleaseModel(ze3DSModel* model)
{
    if (model == nullptr)
        return;
    for (ze3DSObject& object : model->objects)
        ReleaseObject(object);
    model->objects.clear();
    model->materials.clear();
    model->objectCount = 0;
    model->materialCount = 0;
}

// ---- Vector helpers -----------------------------------------------------------------

CVector3 Vector(CVector3 a, CVector3 b)
{
    // The difference a - b, so the result points from b to a.
    return CVector3{a.x - b.x, a.y - b.y, a.z - b.z};
}

CVector3 AddVector(CVector3 a, CVector3 b)
{
    return CVector3{a.x + b.x, a.y + b.y, a.z + b.z};
}

CVector3 DivideVectorByScaler(CVector3 v, float s)
{
    return CVector3{v.x / s, v.y / s, v.z / s};
}

CVector3 Cross(CVector3 a, CVector3 b)
{
    return CVector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

CVector3 Normalize(CVector3 v)
{
    const double x = v.x;
    const double y = v.y;
    const double z = v.z;
    // The squares are summed in double, so large float components do not overflow before the root
    // is taken.
    const float length = static_cast<float>(std::sqrt(x * x + y * y + z * z));
    return CVector3{v.x / length, v.y / length, v.z / length};
}

// ---- CLoad3DS -----------------------------------------------------------------------

CLoad3DS::CLoad3DS()
    : m_FilePointer(nullptr), m_CurrentChunk(new tChunk()), m_TempChunk(new tChunk()), m_Path(""),
      m_bFailed(false), m_Depth(0)
{
}

CLoad3DS::~CLoad3DS()
{
    CleanUp();
}

// Runs at the end of an import and again from the destructor. The null assignments make the second
// run do nothing, and Import3DS allocates the chunk records anew when it finds them null.
void CLoad3DS::CleanUp()
{
    if (m_FilePointer != nullptr)
        std::fclose(m_FilePointer);
    m_FilePointer = nullptr;
    delete m_CurrentChunk;
    delete m_TempChunk;
    m_CurrentChunk = nullptr;
    m_TempChunk = nullptr;
}

void CLoad3DS::Fail(const char* reason)
{
    // Only the first reason is logged; later failures are consequences of it. The flag ends the
    // walker loops and makes Read refuse further data.
    if (m_bFailed)
        return;
    m_bFailed = true;
    if (zeAbstract::ZEDebug2 != nullptr)
        zeAbstract::ZEDebug2->Error(zeText0("CLoad3DS::Import3DS > corrupt 3DS file refused: ") +
                                    m_Path + " (" + reason + ")");
}

// Adds the file's objects and materials to what the model already holds. On false the model has
// its earlier contents again. The reader can be used for several files, one after the other.
bool CLoad3DS::Import3DS(ze3DSModel* model, const char* path)
{
    if (model == nullptr || path == nullptr)
        return false;
    zeText0 why;
    const int fd = zeFileManager::OpenForReading(path, why);
    m_FilePointer = fd >= 0 ? fdopen(fd, "rb") : nullptr;
    if (m_FilePointer == nullptr)
    {
        // When fdopen fails, the descriptor still belongs to this method. Once it succeeds, the
        // fclose in CleanUp closes both.
        if (fd >= 0)
            close(fd);
        if (zeAbstract::ZEDebug2 != nullptr)
            zeAbstract::ZEDebug2->Error(zeText0("CLoad3DS::Import3DS > model not loaded, ") +
                                        (why.Length() > 0 ? why : zeText0("unreadable")) + ": " +
                                        path);
        return false;
    }
    // A second import with the same reader takes new chunk records.
    if (m_CurrentChunk == nullptr)
        m_CurrentChunk = new tChunk();
    if (m_TempChunk == nullptr)
        m_TempChunk = new tChunk();
    m_Path = path;
    m_bFailed = false;
    m_Depth = 0;

    // The -1 stays when the size cannot be determined, and the check of the primary chunk then
    // refuses the file.
    long fileSize = -1;
    if (std::fseek(m_FilePointer, 0, SEEK_END) == 0)
        fileSize = std::ftell(m_FilePointer);
    std::fseek(m_FilePointer, 0, SEEK_SET);

    *m_CurrentChunk = tChunk{0, 0, 0};
    if (!ReadChunk(m_CurrentChunk))
    {
        Fail("no chunk header");
        CleanUp();
        return false;
    }
    // Another file type is no corruption, so this goes to the console instead of Fail. Nothing has
    // been added to the model yet.
    if (m_CurrentChunk->ID != PRIMARY)
    {
        std::printf("Unable to load PRIMARY chuck from file: %s!\n", path);
        CleanUp();
        return false;
    }
    // A length counts its own 6 header bytes, so less than 6 is impossible. Holding the outermost
    // chunk to the file size bounds everything below it, since each child must fit its parent and
    // each list its chunk.
    if (m_CurrentChunk->length < 6 || fileSize < 0 ||
        static_cast<unsigned long>(m_CurrentChunk->length) > static_cast<unsigned long>(fileSize))
    {
        Fail("the primary chunk is longer than the file");
        CleanUp();
        return false;
    }

    // What the model held before, to take back whatever a corrupt file added.
    const size_t objectsBefore = model->objects.size();
    const size_t materialsBefore = model->materials.size();

    tChunk primary = *m_CurrentChunk;
    // The header is already counted in bytesRead (6), so the walker starts with the first child.
    ProcessNextChunk(model, &primary);

    if (m_bFailed)
    {
        // The arrays are freed before resize drops the records that point to them. Objects from
        // before this import are left alone.
        for (size_t i = objectsBefore; i < model->objects.size(); i++)
            ReleaseObject(model->objects[i]);
        model->objects.resize(objectsBefore);
        model->materials.resize(materialsBefore);
        model->objectCount = static_cast<int32_t>(objectsBefore);
        model->materialCount = static_cast<int32_t>(materialsBefore);
        CleanUp();
        return false;
    }
    // Covers the whole model, so objects from an earlier import get their normals computed again
    // as well.
    ComputeNormals(model);
    CleanUp();
    return true;
}

// Takes n bytes or fails the import. bytesRead grows only after a complete read, which keeps it in
// step with the file position. A request for 0 bytes succeeds without touching the file.
bool CLoad3DS::Read(void* buffer, uint32_t n, tChunk* chunk)
{
    if (m_bFailed)
        return false;
    if (n > Remaining(chunk))
    {
        Fail("data beyond the end of its chunk");
        return false;
    }
    if (n > 0 && std::fread(buffer, 1, n, m_FilePointer) != n)
    {
        Fail("the file ends inside a chunk");
        return false;
    }
    chunk->bytesRead += n;
    return true;
}

// Reads the rest of the chunk instead of seeking, because a seek past the end of the file would
// succeed and hide a truncated file. A rest of 10000 bytes is taken as 4096, 4096 and 1808.
void CLoad3DS::Skip(tChunk* chunk)
{
    const uint32_t rest = Remaining(chunk);
    if (m_bFailed || rest == 0)
        return;
    unsigned char buffer[4096];
    uint32_t left = rest;
    while (left > 0)
    {
        const uint32_t n = left < sizeof(buffer) ? left : static_cast<uint32_t>(sizeof(buffer));
        if (std::fread(buffer, 1, n, m_FilePointer) != n)
        {
            Fail("the file ends inside a chunk");
            return;
        }
        left -= n;
    }
    chunk->bytesRead += rest;
}

bool CLoad3DS::ReadChunk(tChunk* chunk)
{
    unsigned char header[6];
    if (std::fread(header, 1, sizeof(header), m_FilePointer) != sizeof(header))
        return false;
    // The file is little-endian, and shifting gives the same result on any host. The header 00 41
    // 1A 00 00 00 becomes ID 0x4100 and length 26.
    chunk->ID = static_cast<uint16_t>(header[0] | (header[1] << 8));
    chunk->length = static_cast<uint32_t>(header[2]) | (static_cast<uint32_t>(header[3]) << 8) |
                    (static_cast<uint32_t>(header[4]) << 16) |
                    (static_cast<uint32_t>(header[5]) << 24);
    chunk->bytesRead = 6;
    return true;
}

// Reads a child header and checks it against the parent. The parent's bytesRead is not advanced
// here; the caller adds the child's count after handling it. When this returns false, the import
// has already been marked as failed.
bool CLoad3DS::ReadSubChunk(tChunk* chunk, tChunk* parent)
{
    if (m_bFailed)
        return false;
    if (Remaining(parent) < 6)
    {
        Fail("a chunk header beyond the end of its parent chunk");
        return false;
    }
    if (!ReadChunk(chunk))
    {
        Fail("the file ends inside a chunk header");
        return false;
    }
    // The minimum of 6 also guarantees progress, since a smaller length could not even cover its
    // header. With a parent of length 100 and 40 bytes read, a child may be at most 60 long.
    if (chunk->length < 6 || chunk->length > Remaining(parent))
    {
        Fail("a chunk length that does not fit its parent chunk");
        return false;
    }
    return true;
}

// Returns the bytes consumed, terminator included, so an empty string gives 1 and 0 means failure.
// A name too long for the buffer is cut but still read to its end: "ABCDE" with size 4 stores
// "ABC" and returns 6. Without that, the following chunk data would be read from the wrong place.
int CLoad3DS::GetString(char* buffer, int size, tChunk* chunk)
{
    int count = 0;
    for (;;)
    {
        char c = 0;
        if (!Read(&c, 1, chunk))
            return 0;
        if (count < size - 1)
            buffer[count] = c;
        else if (size > 0)
            buffer[size - 1] = '\0';
        count++;
        if (c == '\0')
            return count;
    }
}

void CLoad3DS::ReadText(char* buffer, int size, tChunk* chunk)
{
    const uint32_t rest = Remaining(chunk);
    const uint32_t n =
        rest < static_cast<uint32_t>(size - 1) ? rest : static_cast<uint32_t>(size - 1);
    // At most size - 1 bytes are read into the zeroed buffer, so the text ends with a zero even
    // when the chunk holds none.
    std::memset(buffer, 0, static_cast<size_t>(size));
    if (Read(buffer, n, chunk))
        Skip(chunk);
}

void CLoad3DS::ReadFloat(float* value, tChunk* chunk)
{
    unsigned char bytes[4];
    if (!Read(bytes, 4, chunk))
        return;
    uint32_t bits = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                    (static_cast<uint32_t>(bytes[2]) << 16) |
                    (static_cast<uint32_t>(bytes[3]) << 24);
    // Copying the bits avoids reading an integer through a float pointer. When the read fails, the
    // value keeps what it had.
    std::memcpy(value, &bits, sizeof(float));
    Skip(chunk);
}

void CLoad3DS::ProcessNextChunk(ze3DSModel* model, tChunk* parent)
{
    // The depth is shared by the three walkers and limits the recursion a file can cause. A
    // failure here does not return early: the loop is not entered, and the decrement at the end
    // keeps the count balanced.
    if (++m_Depth > MaxDepth)
        Fail("chunks nested too deep");
    while (!m_bFailed && parent->bytesRead < parent->length)
    {
        tChunk current{0, 0, 0};
        if (!ReadSubChunk(&current, parent))
            break;
        switch (current.ID)
        {
            case VERSION:
            {
                unsigned char bytes[4];
                if (Read(bytes, 4, &current))
                {
                    const uint32_t version = static_cast<uint32_t>(bytes[0]) |
                                             (static_cast<uint32_t>(bytes[1]) << 8) |
                                             (static_cast<uint32_t>(bytes[2]) << 16) |
                                             (static_cast<uint32_t>(bytes[3]) << 24);
                    // A newer version only brings a warning; the import goes on.
                    if (version > 3)
                        std::printf("This 3DS file is over version 3 so it may load incorrectly\n");
                    Skip(&current);
                }
                break;
            }
            case OBJECTINFO:
            {
                // The mesh version chunk comes first.
                tChunk version{0, 0, 0};
                if (!ReadSubChunk(&version, &current))
                    break;
                unsigned char bytes[4] = {0, 0, 0, 0};
                // The value is read but not used, so a version chunk with fewer than 4 bytes of
                // data is accepted too.
                const uint32_t n = Remaining(&version) < 4 ? Remaining(&version) : 4;
                if (!Read(bytes, n, &version))
                    break;
                Skip(&version);
                // The version chunk was read outside the recursive call, so its bytes are counted
                // first. Otherwise the walker would expect more data than the chunk has left.
                current.bytesRead += version.bytesRead;
                ProcessNextChunk(model, &current);
                break;
            }
            case OBJECT:
            {
                ze3DSObject object;
                // Null pointers and zero counts let ReleaseObject handle this record even if the
                // import fails before its lists are read.
                std::memset(&object, 0, sizeof(object));
                model->objects.push_back(object);
                model->objectCount = static_cast<int32_t>(model->objects.size());
                // The pointer into the vector stays valid only while no object is added.
                // ProcessNextObjectChunk adds none, and must not start to.
                ze3DSObject* added = &model->objects.back();
                if (GetString(added->name, sizeof(added->name), &current) == 0)
                    break;
                ProcessNextObjectChunk(model, added, &current);
                if (!m_bFailed)
                    CheckObject(*added);
                break;
            }
            case MATERIAL:
                model->materials.push_back(ze3DSMaterialInfo());
                model->materialCount = static_cast<int32_t>(model->materials.size());
                ProcessNextMaterialChunk(model, &current);
                break;
            default: // keyframer data (0xB000) and everything else
                Skip(&current);
                break;
        }
        // Adds what was actually consumed, header included, so the parent's count follows the file
        // position.
        parent->bytesRead += current.bytesRead;
    }
    m_Depth--;
}

// Runs after the object's chunks are all read, because faces may come before the vertices they
// refer to. Valid indices run from 0 to vertexCount - 1; texture coordinates may be absent, but
// otherwise must match the vertex count.
bool CLoad3DS::CheckObject(const ze3DSObject& object)
{
    for (int f = 0; f < object.faceCount; f++)
        for (int j = 0; j < 3; j++)
        {
            const int32_t v = object.faces[f].vertIndex[j];
            if (v < 0 || v >= object.vertexCount)
            {
                Fail("a face index beyond the vertex list");
                return false;
            }
        }
    if (object.texCoordCount != 0 && object.texCoordCount != object.vertexCount)
    {
        Fail("texture coordinates that are not one per vertex");
        return false;
    }
    return true;
}

void CLoad3DS::ProcessNextObjectChunk(ze3DSModel* model, ze3DSObject* object, tChunk* parent)
{
    if (++m_Depth > MaxDepth)
        Fail("chunks nested too deep");
    while (!m_bFailed && parent->bytesRead < parent->length)
    {
        tChunk current{0, 0, 0};
        if (!ReadSubChunk(&current, parent))
            break;
        switch (current.ID)
        {
            case OBJECT_MESH:
                // The mesh is only a container, so its children are handled by the same switch and
                // fill the same object.
                ProcessNextObjectChunk(model, object, &current);
                break;
            case OBJECT_VERTICES:
                ReadVertices(object, &current);
                break;
            case OBJECT_FACES:
                // Its sub-chunks follow as siblings, read by this loop.
                ReadVertexIndices(object, &current);
                break;
            case OBJECT_MATERIAL:
                ReadObjectMaterial(model, object, &current);
                break;
            case OBJECT_UV:
                ReadUVCoordinates(object, &current);
                break;
            default:
                Skip(&current);
                break;
        }
        // Counting the bytes read instead of the chunk length is what turns the face sub-chunks
        // into siblings. A face chunk of length 50 with 2 faces has 6 + 2 + 16 = 24 bytes read;
        // the loop then meets the remaining 26 as chunks of its own.
        parent->bytesRead += current.bytesRead;
    }
    m_Depth--;
}

// Reads the 16-bit item count and checks it before the caller allocates, so a list is never larger
// than the bytes present. 100 vertices of 12 bytes need 1200 bytes left in the chunk. The product
// cannot overflow: 65535 * 12 is 786420.
bool CLoad3DS::ReadCount(uint16_t& count, uint32_t itemSize, const char* tooLarge, tChunk* chunk)
{
    unsigned char bytes[2];
    if (!Read(bytes, 2, chunk))
        return false;
    count = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    if (static_cast<uint32_t>(count) * itemSize > Remaining(chunk))
    {
        Fail(tooLarge);
        return false;
    }
    return true;
}

void CLoad3DS::ReadVertices(ze3DSObject* object, tChunk* chunk)
{
    uint16_t count = 0;
    if (!ReadCount(count, 12u, "a vertex count larger than its vertex list", chunk))
        return;
    // A repeated vertex chunk replaces the earlier list. On the first one the pointer is null,
    // which delete[] accepts.
    delete[] object->vertices;
    object->vertices = new CVector3[count]();
    object->vertexCount = count;
    // The bytes go straight into the array, so CVector3 has to be three packed 32-bit floats, and
    // the host must be little-endian like the file.
    if (!Read(object->vertices, static_cast<uint32_t>(count) * 12u, chunk))
        return;
    Skip(chunk);
    for (int i = 0; i < count; i++)
    {
        // Turns (x, y, z) into (x, z, -y), so (1, 2, 3) becomes (1, 3, -2). This is a quarter turn
        // about the x axis, not a mirroring, so the winding of the faces is kept. The old y is
        // saved because the next line overwrites it.
        const float y = object->vertices[i].y;
        object->vertices[i].y = object->vertices[i].z;
        object->vertices[i].z = -y;
    }
}

void CLoad3DS::ReadVertexIndices(ze3DSObject* object, tChunk* chunk)
{
    uint16_t count = 0;
    if (!ReadCount(count, 8u, "a face count larger than its face list", chunk))
        return;
    delete[] object->faces;
    object->faces = new tFace[count]();
    object->faceCount = count;
    for (int i = 0; i < count; i++)
    {
        unsigned char face[8];
        if (!Read(face, 8, chunk))
            return;
        // Each index is a little-endian 16-bit number: the bytes 05 01 give 5 + 256 = 261. Whether
        // it lies within the vertex list is left to CheckObject.
        for (int j = 0; j < 3; j++)
            object->faces[i].vertIndex[j] = face[2 * j] | (face[2 * j + 1] << 8);
        // face[6..7]: the face flags, dropped.
    }
}

void CLoad3DS::ReadUVCoordinates(ze3DSObject* object, tChunk* chunk)
{
    uint16_t count = 0;
    if (!ReadCount(count, 8u, "a texture coordinate count larger than its list", chunk))
        return;
    delete[] object->texCoords;
    object->texCoords = new CVector2[count]();
    object->texCoordCount = count;
    if (Read(object->texCoords, static_cast<uint32_t>(count) * 8u, chunk))
        Skip(chunk);
}

// Looks the material up by name among those read so far, so a material has to precede the objects
// that use it. The first match wins. If the object names several materials, the last name decides
// the index, while hasTexture stays set once one of them had a map.
void CLoad3DS::ReadObjectMaterial(ze3DSModel* model, ze3DSObject* object, tChunk* chunk)
{
    char name[258];
    if (GetString(name, sizeof(name), chunk) == 0)
        return;
    for (size_t i = 0; i < model->materials.size(); i++)
    {
        if (std::strcmp(name, model->materials[i].name) == 0)
        {
            object->materialIndex = static_cast<int32_t>(i);
            if (!model->materials[i].textureMaps.empty())
                object->hasTexture = 1;
            break;
        }
        // Stays -1 when no name matches, and Draw then uses no material. With an empty material
        // list the loop does not run and the index keeps its initial 0, which is why Draw also
        // tests materialCount.
        object->materialIndex = -1;
    }
    // The list of faces that use the material.
    Skip(chunk);
}

void CLoad3DS::ProcessNextMaterialChunk(ze3DSModel* model, tChunk* parent)
{
    if (++m_Depth > MaxDepth)
        Fail("chunks nested too deep");
    while (!m_bFailed && parent->bytesRead < parent->length)
    {
        tChunk current{0, 0, 0};
        if (!ReadSubChunk(&current, parent))
            break;
        // Both are fetched anew in each round, because adding a texture map can move the map
        // records in memory.
        ze3DSMaterialInfo& material = model->materials.back();
        ze3DSTextureMapInfo* map =
            material.textureMaps.empty() ? nullptr : &material.textureMaps.back();
        if (IsMapChunk(current.ID))
        {
            ze3DSTextureMapInfo added;
            // The zero textureId makes Draw bind texture 1 until a real id is stored.
            std::memset(&added, 0, sizeof(added));
            added.mapKind = current.ID;
            material.textureMaps.push_back(added);
            // Inside the recursion the newest map is the one just added, so the file name and
            // mapping values found there go to it.
            ProcessNextMaterialChunk(model, &current);
        }
        else
        {
            switch (current.ID)
            {
                case MATNAME:
                    ReadText(material.name, sizeof(material.name), &current);
                    break;
                case MATAMBIENT:
                case MATDIFFUSE:
                case MATSPECULAR:
                    ReadColorChunk(&material, &current, current.ID);
                    break;
                case MATMAPFILE:
                    // A map field that comes before any map of this material has no record to go
                    // to and is passed over.
                    if (map != nullptr)
                        ReadText(map->fileName, sizeof(map->fileName), &current);
                    else
                        Skip(&current);
                    break;
                case MATMAP_VSCALE:
                case MATMAP_USCALE:
                case MATMAP_UOFFSET:
                case MATMAP_VOFFSET:
                case MATMAP_ROTATION:
                {
                    if (map == nullptr)
                    {
                        Skip(&current);
                        break;
                    }
                    float* field = current.ID == MATMAP_VSCALE    ? &map->vScale
                                   : current.ID == MATMAP_USCALE  ? &map->uScale
                                   : current.ID == MATMAP_UOFFSET ? &map->uOffset
                                   : current.ID == MATMAP_VOFFSET ? &map->vOffset
                                                                  : &map->rotation;
                    ReadFloat(field, &current);
                    break;
                }
                default:
                    Skip(&current);
                    break;
            }
        }
        parent->bytesRead += current.bytesRead;
    }
    m_Depth--;
}

void CLoad3DS::ReadColorChunk(ze3DSMaterialInfo* material, tChunk* chunk, int id)
{
    tChunk colour{0, 0, 0};
    if (!ReadSubChunk(&colour, chunk))
        return;
    // The caller passes only these three ids, so whatever is neither ambient nor diffuse is
    // specular.
    uint8_t* target = id == MATAMBIENT   ? material->ambient
                      : id == MATDIFFUSE ? material->diffuse
                                         : material->specular;
    uint8_t rgb[3];
    if (!Read(rgb, 3, &colour))
        return;
    // The colour is replaced only after all three bytes arrived.
    std::memcpy(target, rgb, 3);
    Skip(&colour);
    // Further sub-chunks of the colour chunk are met, and skipped, by the
    // enclosing loop.
    chunk->bytesRead += colour.bytesRead;
}

// Gives every vertex the normalized sum of the normals of its faces, which shades smoothly across
// shared vertices. The face normals are not normalized before summing, so larger faces weigh more.
// Existing normals are replaced.
void CLoad3DS::ComputeNormals(ze3DSModel* model)
{
    if (model == nullptr || model->objectCount <= 0)
        return;
    for (ze3DSObject& object : model->objects)
    {
        const int vertices = object.vertexCount > 0 ? object.vertexCount : 0;
        CVector3* sums = new CVector3[vertices]();
        int* shared = new int[vertices]();
        for (int f = 0; f < object.faceCount; f++)
        {
            const int32_t* index = object.faces[f].vertIndex;
            bool valid = true;
            for (int j = 0; j < 3; j++)
                valid = valid && index[j] >= 0 && index[j] < vertices;
            // A face with an index out of range is left out altogether, since its corners could
            // not be read from the vertex array.
            if (!valid)
                continue;
            const CVector3 a = object.vertices[index[0]];
            const CVector3 b = object.vertices[index[1]];
            const CVector3 c = object.vertices[index[2]];
            // This order of operands points the normal backwards. For a = (0,0,0), b = (1,0,0) and
            // c = (0,1,0) it is (0,-1,0) x (-1,1,0) = (0,0,-1); the negative divisor below turns
            // it into (0,0,1).
            const CVector3 normal = Cross(Vector(a, c), Vector(c, b));
            // Faces are summed in their order for every vertex they use (once
            // each, even when a face names a vertex twice).
            for (int j = 0; j < 3; j++)
            {
                if ((j > 0 && index[j] == index[0]) || (j > 1 && index[j] == index[1]))
                    continue;
                sums[index[j]] = AddVector(sums[index[j]], normal);
                shared[index[j]]++;
            }
        }
        delete[] object.normals;
        object.normals = new CVector3[vertices]();
        // Normalize cancels the size of the divisor, so only its sign affects the result.
        for (int i = 0; i < vertices; i++)
            object.normals[i] =
                Normalize(DivideVectorByScaler(sums[i], -static_cast<float>(shared[i])));
        delete[] sums;
        delete[] shared;
    }
}

// ---- ze3DSModelSceneNode --------------------------------------------------------------

ze3DSModelSceneNode::ze3DSModelSceneNode() : m_pModel(nullptr) {}

// The model is borrowed and is not deleted here, so its owner must keep it alive while the node
// can still draw it.
ze3DSModelSceneNode::~ze3DSModelSceneNode() {}

bool ze3DSModelSceneNode::Init()
{
    // Detaches the node from its model without freeing it; Draw then does nothing.
    m_pModel = nullptr;
    return true;
}

bool ze3DSModelSceneNode::Init(ze3DSModel* model)
{
    m_pModel = model;
    return true;
}

bool ze3DSModelSceneNode::Finish()
{
    return true;
}

void ze3DSModelSceneNode::Update() {}

void ze3DSModelSceneNode::Interaction() {}

// Passes three vertices per face to glBegin with the given mode, so GL_TRIANGLES draws the faces
// as triangles. Needs a current GL context and leaves the colour, texture switch and texture
// binding changed. Without an effect state the tint is white and the alpha 1.
void ze3DSModelSceneNode::Draw(zeEffectState* state, unsigned int mode)
{
    if (m_pModel == nullptr)
        return;
    const float tr = state != nullptr ? state->tintr : 1.0f;
    const float tg = state != nullptr ? state->tintg : 1.0f;
    const float tb = state != nullptr ? state->tintb : 1.0f;
    const float alpha = state != nullptr ? state->alpha : 1.0f;
    const ze3DSModel& model = *m_pModel;
    // The smaller of the two counts is used, so a stored count that disagrees with the vector
    // cannot lead past its end.
    const int objects = model.objectCount < static_cast<int>(model.objects.size())
                            ? model.objectCount
                            : static_cast<int>(model.objects.size());

    for (int i = 0; i < objects && !model.objects.empty(); i++)
    {
        const ze3DSObject& object = model.objects[static_cast<size_t>(i)];
        const ze3DSMaterialInfo* material = nullptr;
        if (model.materialCount > 0 && object.materialIndex >= 0 &&
            object.materialIndex < static_cast<int>(model.materials.size()))
            material = &model.materials[static_cast<size_t>(object.materialIndex)];
        const ze3DSTextureMapInfo* map = material != nullptr && !material->textureMaps.empty()
                                             ? &material->textureMaps[0]
                                             : nullptr;

        if (object.hasTexture != 0)
        {
            // Texture switching and binding must happen before glBegin, as GL does not allow them
            // between glBegin and glEnd.
            glEnable(GL_TEXTURE_2D);
            glColor4f(tr, tg, tb, alpha);
            if (material != nullptr)
            {
                // Without a map, or with an id of 0xFFFF or below 1, texture 1 is bound. An id of
                // 7 is used as it is.
                const int id = map != nullptr ? map->textureId : -1;
                glBindTexture(GL_TEXTURE_2D,
                              id == 0xFFFF || id < 1 ? 1u : static_cast<unsigned int>(id));
            }
        }
        else
        {
            glDisable(GL_TEXTURE_2D);
            glColor4f(tr, tg, tb, alpha);
        }

        const bool texCoords = object.hasTexture != 0 && object.texCoords != nullptr;
        glBegin(mode);
        for (int f = 0; f < object.faceCount; f++)
        {
            for (int j = 0; j < 3; j++)
            {
                const int v = object.faces[f].vertIndex[j];
                if (v < 0 || v >= object.vertexCount)
                    continue;
                // Normal, colour and texture coordinate are set before glVertex3f, because the
                // vertex takes the values current at that call.
                if (object.normals != nullptr)
                    glNormal3f(object.normals[v].x, object.normals[v].y, object.normals[v].z);
                if (material != nullptr && (object.hasTexture == 0 || texCoords))
                    glColor4f(material->diffuse[0] * tr, material->diffuse[1] * tg,
                              material->diffuse[2] * tb, alpha * 255.0f);
                if (texCoords && v < object.texCoordCount)
                {
                    float s = object.texCoords[v].x;
                    float t = object.texCoords[v].y;
                    if (map != nullptr)
                    {
                        s = object.texCoords[v].x * map->vScale + map->vOffset;
                        t = object.texCoords[v].y * map->uScale + map->uOffset;
                    }
                    glTexCoord2f(s, t);
                }
                glVertex3f(object.vertices[v].x, object.vertices[v].y, object.vertices[v].z);
            }
        }
        glEnd();
    }
}
