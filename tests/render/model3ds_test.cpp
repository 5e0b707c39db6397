// The 3DS model reader on small files written byte by byte: what it reads
// (names, counts, axes, faces, texture coordinates, materials, normals), and
// truncated or corrupted files, which it refuses with a log line and without
// touching the model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/zeDebug.h"
#include "render/zeModel3DS.h"
#include "ze_log_util.h"
#include "ze_test_util.h"

namespace
{

std::string U16(uint16_t v)
{
    // Low byte first, as 3DS files store numbers: 0x4110 becomes the bytes 10 41.
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

std::string U32(uint32_t v)
{
    std::string s;
    for (int i = 0; i < 4; i++)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

std::string F32(float f)
{
    // Copies the bit pattern instead of converting the value: 1.0f is 0x3F800000 and is written as
    // 00 00 80 3F.
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return U32(bits);
}

std::string Str(const std::string& s)
{
    // The terminator is added as a string of length one, because appending the literal "\0" would
    // add nothing.
    return s + std::string(1, '\0');
}

// A chunk: id, length (header included), data.
std::string Chunk(uint16_t id, const std::string& data)
{
    // The 6 is the header itself, two bytes of id and four of length, so a chunk holding one U32
    // has length 10.
    return U16(id) + U32(static_cast<uint32_t>(6 + data.size())) + data;
}

// What the fixture is made of; each corrupt variant changes one thing.
struct Parts
{
    // Counts and the amount of data are separate fields so that a variant can make them disagree.
    // The defaults agree: 4 vertices of 3 floats are 12, and 4 coordinate pairs are 8.
    uint16_t vertexCount = 4;
    int vertexFloats = 12;
    uint16_t faceCount = 2;
    uint16_t lastIndex = 2;
    uint16_t uvCount = 4;
    int uvFloats = 8;
    uint32_t objectLengthExtra = 0; // added to the object chunk's length field
    bool zeroObjectLength = false;  // the object chunk's length field 0
    uint32_t version = 3;
    std::string faceMaterial = "red"; // the material the object's faces name
    bool withMaterial = true;         // the material chunk before the object
};

// Builds the file from the innermost chunks outwards, since a chunk's length is taken from its
// finished data.
std::string Model(const Parts& p)
{
    // (0,0,0), (1,0,0), (0,1,0) in the file's axes, and an unused (1,2,3).
    const float xyz[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 2, 3};
    std::string vertices = U16(p.vertexCount);
    for (int i = 0; i < p.vertexFloats; i++)
        vertices += F32(xyz[i % 12]);
    std::string faces = U16(p.faceCount);
    // Two faces are written whatever faceCount says, each as three indices and a flag word of 7.
    for (int f = 0; f < 2; f++)
        faces += U16(0) + U16(1) + U16(p.lastIndex) + U16(7);
    // The material chunk sits inside the face chunk, behind the faces: a name, the number of faces
    // using it, then their indices 0 and 1.
    faces += Chunk(0x4130, Str(p.faceMaterial) + U16(2) + U16(0) + U16(1));
    std::string uv = U16(p.uvCount);
    // The values repeat 0, 0.25, 0.5, 0.75, so the second pair is (0.5, 0.75).
    for (int i = 0; i < p.uvFloats; i++)
        uv += F32(0.25f * static_cast<float>(i % 4));

    const std::string mesh = Chunk(0x4110, vertices) + Chunk(0x4120, faces) + Chunk(0x4140, uv) +
                             Chunk(0x4160, std::string(48, '\0')); // local axes: skipped
    std::string object = Chunk(0x4000, Str("tri") + Chunk(0x4100, mesh));
    const uint32_t objectLength =
        p.zeroObjectLength ? 0u : static_cast<uint32_t>(object.size()) + p.objectLengthExtra;
    // Overwrites the four length bytes that follow the id. The enclosing chunks are built
    // afterwards from the real size, so only the object's own length is wrong.
    object.replace(2, 4, U32(objectLength));

    // The explicit size 3 is needed because the zero bytes would otherwise end the text after its
    // first byte.
    const std::string colour = Chunk(0x0011, std::string("\x80\x00\x00", 3)) +
                               Chunk(0x0012, std::string("\x40\x00\x00", 3));
    const std::string map = Chunk(0xA200, Chunk(0xA300, Str("tex.png")) + Chunk(0xA356, F32(2.0f)) +
                                              Chunk(0xA35A, F32(0.5f)));
    const std::string material =
        Chunk(0xAFFF, Chunk(0xA000, Str("red")) + Chunk(0xA020, colour) + map);
    // The material goes before the object because the reader can only match an object's material
    // name against materials it has already read.
    const std::string editor =
        Chunk(0x3D3D, Chunk(0x3D3E, U32(3)) + (p.withMaterial ? material : "") + object);
    return Chunk(0x4D4D,
                 Chunk(0x0002, U32(p.version)) + editor + Chunk(0xB000, std::string(20, 'k')));
}

// Whether the recent-message queue holds a text containing needle (emptied).
bool LogHas(const std::string& needle)
{
    return zetest::Logged(zetest::TakeLog(), needle);
}

class Model3DSTest : public ::testing::Test
{
protected:
    void TearDown() override { ze3DSReleaseModel(&model); }

    bool Import(const std::string& bytes)
    {
        const std::string path = dir / "model.3ds";
        zetest::WriteFile(path, bytes);
        // Each import gets a new loader, so whatever carries over from one to the next is in the
        // fixture's model.
        CLoad3DS loader;
        return loader.Import3DS(&model, path.c_str());
    }

    zetest::TempDir dir;
    ze3DSModel model;
};

TEST_F(Model3DSTest, ReadsObjectsMaterialsAndNormals)
{
    ASSERT_TRUE(Import(Model(Parts())));
    ASSERT_EQ(model.objectCount, 1);
    ASSERT_EQ(model.objects.size(), 1u);
    const ze3DSObject& o = model.objects[0];
    EXPECT_STREQ(o.name, "tri");
    EXPECT_EQ(o.vertexCount, 4);
    EXPECT_EQ(o.faceCount, 2);
    EXPECT_EQ(o.texCoordCount, 4);

    // z-up to y-up: (x, y, z) -> (x, z, -y).
    EXPECT_FLOAT_EQ(o.vertices[2].y, 0.0f);
    // Vertex 2 is (0, 1, 0) in the file and becomes (0, 0, -1); vertex 3 goes from (1, 2, 3) to
    // (1, 3, -2).
    EXPECT_FLOAT_EQ(o.vertices[2].z, -1.0f);
    EXPECT_FLOAT_EQ(o.vertices[3].x, 1.0f);
    EXPECT_FLOAT_EQ(o.vertices[3].y, 3.0f);
    EXPECT_FLOAT_EQ(o.vertices[3].z, -2.0f);
    // The face flags are dropped; texture-coordinate indices stay 0.
    EXPECT_EQ(o.faces[1].vertIndex[0], 0);
    EXPECT_EQ(o.faces[1].vertIndex[1], 1);
    EXPECT_EQ(o.faces[1].vertIndex[2], 2);
    EXPECT_EQ(o.faces[1].coordIndex[2], 0);
    EXPECT_FLOAT_EQ(o.texCoords[1].y, 0.75f);

    // Smooth normals: the face normal (0, -1, 0), negated and normalised; an
    // unused vertex has none.
    for (int v = 0; v < 3; v++)
    {
        EXPECT_FLOAT_EQ(o.normals[v].x, 0.0f);
        EXPECT_FLOAT_EQ(o.normals[v].y, 1.0f);
        EXPECT_FLOAT_EQ(o.normals[v].z, 0.0f);
    }
    EXPECT_FALSE(std::isfinite(o.normals[3].y));

    ASSERT_EQ(model.materialCount, 1);
    const ze3DSMaterialInfo& m = model.materials[0];
    EXPECT_STREQ(m.name, "red");
    // The first colour sub-chunk only.
    EXPECT_EQ(m.diffuse[0], 128);
    // 128 is the 0x80 of the first sub-chunk; had the second one overwritten it, the red value
    // would be 64.
    EXPECT_EQ(m.diffuse[1], 0);
    ASSERT_EQ(m.textureMaps.size(), 1u);
    EXPECT_EQ(m.textureMaps[0].mapKind, 0xA200);
    EXPECT_STREQ(m.textureMaps[0].fileName, "tex.png");
    EXPECT_FLOAT_EQ(m.textureMaps[0].uScale, 2.0f);
    EXPECT_FLOAT_EQ(m.textureMaps[0].vOffset, 0.5f);
    EXPECT_EQ(m.textureMaps[0].textureId, 0);
    EXPECT_EQ(o.materialIndex, 0);
    EXPECT_EQ(o.hasTexture, 1);

    // A newer version still loads; a second file appends.
    Parts newer;
    newer.version = 4;
    ASSERT_TRUE(Import(Model(newer)));
    // The model was not released in between, so the second import adds its object and material to
    // the first ones.
    EXPECT_EQ(model.objectCount, 2);
    EXPECT_EQ(model.materialCount, 2);
}

TEST_F(Model3DSTest, ObjectMaterialsMatchOnlyMaterialsReadBefore)
{
    // A failed match gives -1 only when there were materials to compare with. Without any the
    // index is 0, so an index of 0 alone does not prove a match; materialCount must be checked
    // too.
    const struct
    {
        const char* what;
        const char* faceMaterial;
        bool withMaterial;
        int32_t index;
        uint8_t hasTexture;
    } cases[] = {
        {"unknown after a material", "blue", true, -1, 0},
        {"unknown without materials", "blue", false, 0, 0},
        {"matched by exact bytes", "Red", true, -1, 0},
    };
    for (const auto& c : cases)
    {
        Parts p;
        p.faceMaterial = c.faceMaterial;
        p.withMaterial = c.withMaterial;
        ASSERT_TRUE(Import(Model(p))) << c.what;
        ASSERT_EQ(model.objects.size(), 1u) << c.what;
        EXPECT_EQ(model.materialCount, c.withMaterial ? 1 : 0) << c.what;
        EXPECT_EQ(model.objects[0].materialIndex, c.index) << c.what;
        EXPECT_EQ(model.objects[0].hasTexture, c.hasTexture) << c.what;
        // Imports append, so without this release the next case would find two objects, and
        // materials left from an earlier case.
        ze3DSReleaseModel(&model);
    }
}

TEST_F(Model3DSTest, CorruptFilesAreRefusedAndLeaveTheModelAlone)
{
    // This good model is the state that each refused import below must leave as it is.
    ASSERT_TRUE(Import(Model(Parts())));
    const std::string good = Model(Parts());

    struct Case
    {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"truncated", good.substr(0, good.size() / 2)});
    // Four bytes hold the id and half of the length, two short of a header.
    cases.push_back({"only part of a header", good.substr(0, 4)});
    Parts p;
    p.objectLengthExtra = 1000;
    cases.push_back({"chunk longer than its parent", Model(p)});
    // Parts is reset before each variant; a flaw left from the previous one could cause the
    // refusal in place of the one being tested.
    p = Parts();
    p.zeroObjectLength = true;
    cases.push_back({"chunk shorter than its header", Model(p)});
    p = Parts();
    // With four vertices the valid indices are 0 to 3.
    p.lastIndex = 9;
    cases.push_back({"face index past the vertex count", Model(p)});
    p = Parts();
    p.uvFloats = 6;
    cases.push_back({"more texture coordinates than data", Model(p)});
    p = Parts();
    // Here the count and the data agree, three pairs in six floats, and only the object's four
    // vertices contradict them.
    p.uvCount = 3;
    p.uvFloats = 6;
    cases.push_back({"texture coordinates not one per vertex", Model(p)});
    p = Parts();
    p.vertexFloats = 9;
    cases.push_back({"more vertices than data", Model(p)});
    p = Parts();
    // 200 faces of 8 bytes need 1600, while the chunk holds 32 after its count: two faces and the
    // 16 byte material chunk.
    p.faceCount = 200;
    cases.push_back({"more faces than data", Model(p)});
    std::string nested = Chunk(0x3D3E, U32(3));
    // Each round wraps the previous chunk in another 0x3D3D. The lengths are all correct, so the
    // depth is the only thing to refuse.
    for (int i = 0; i < 100; i++)
        nested = Chunk(0x3D3D, Chunk(0x3D3E, U32(3)) + nested);
    cases.push_back({"nested too deep", Chunk(0x4D4D, nested)});

    for (const Case& c : cases)
    {
        // Discards older messages, including the previous case's refusal, which would otherwise
        // satisfy the log check.
        LogHas("");
        EXPECT_FALSE(Import(c.bytes)) << c.what;
        EXPECT_TRUE(LogHas("corrupt 3DS file refused")) << c.what;
        // These two stop the test when they fail, because the checks below index objects[0].
        ASSERT_EQ(model.objectCount, 1) << c.what;
        ASSERT_EQ(model.objects.size(), 1u) << c.what;
        EXPECT_EQ(model.materialCount, 1) << c.what;
        EXPECT_EQ(model.objects[0].vertexCount, 4) << c.what;
        EXPECT_FLOAT_EQ(model.objects[0].vertices[3].z, -2.0f) << c.what;
    }

    // Not a 3DS file, or no file: refused too.
    EXPECT_FALSE(Import(Chunk(0x1234, U32(0))));
    // Uses the loader directly because the fixture's Import writes the file first and could not
    // test a missing one.
    CLoad3DS loader;
    EXPECT_FALSE(loader.Import3DS(&model, (dir / "missing.3ds").c_str()));
    EXPECT_EQ(model.objectCount, 1);
}

} // namespace
