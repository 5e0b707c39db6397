// Fuzzes the 3DS model reader. Any bytes given as a 3DS file must load or be
// refused cleanly: no crash, no leak, no read outside what the reader holds.
// A refused file leaves the model as it was (empty here); a file that loads
// gives a model whose counts, indices and arrays agree with each other, which
// is what the model node relies on when it draws.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "render/zeModel3DS.h"
#include "ze_fuzz_util.h"

namespace
{

bool Terminated(const char* text, size_t size)
{
    return memchr(text, '\0', size) != nullptr;
}

// Reads every value the reader stored, so that the sanitizer sees any array
// shorter than its count.
float Touch(const ze3DSModel& model)
{
    float sum = 0.0f;
    for (const ze3DSObject& o : model.objects)
    {
        zefuzz::Check(o.vertexCount >= 0 && o.faceCount >= 0 && o.texCoordCount >= 0,
                      "negative count");
        zefuzz::Check(Terminated(o.name, sizeof(o.name)), "object name without its end");
        zefuzz::Check(o.vertexCount == 0 || (o.vertices != nullptr && o.normals != nullptr),
                      "vertices without their array or their normals");
        zefuzz::Check(o.texCoordCount == 0 || o.texCoordCount == o.vertexCount,
                      "texture coordinates not one per vertex");
        zefuzz::Check(o.materialIndex >= -1 &&
                          (o.materialIndex < model.materialCount || o.materialIndex == 0),
                      "material index beyond the materials");
        for (int i = 0; i < o.vertexCount; i++)
            sum += o.vertices[i].x + o.vertices[i].y + o.vertices[i].z + o.normals[i].x +
                   o.normals[i].y + o.normals[i].z;
        for (int i = 0; i < o.texCoordCount; i++)
            sum += o.texCoords[i].x + o.texCoords[i].y;
        for (int f = 0; f < o.faceCount; f++)
            for (int j = 0; j < 3; j++)
            {
                const int32_t v = o.faces[f].vertIndex[j];
                zefuzz::Check(v >= 0 && v < o.vertexCount, "face index beyond the vertex list");
                zefuzz::Check(o.faces[f].coordIndex[j] == 0, "texture-coordinate index set");
            }
    }
    for (const ze3DSMaterialInfo& m : model.materials)
    {
        zefuzz::Check(Terminated(m.name, sizeof(m.name)), "material name without its end");
        sum += static_cast<float>(m.ambient[0] + m.diffuse[1] + m.specular[2]);
        for (const ze3DSTextureMapInfo& map : m.textureMaps)
        {
            zefuzz::Check(Terminated(map.fileName, sizeof(map.fileName)),
                          "map file name without its end");
            zefuzz::Check(map.textureId == 0, "texture id set by the reader");
            sum += map.uScale + map.vScale + map.uOffset + map.vOffset + map.rotation;
        }
    }
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = zefuzz::WorkFolder("3ds");
    static const std::string input = folder + "/input.3ds";

    zefuzz::WriteInput(input, data, size);

    ze3DSModel model;
    CLoad3DS loader;
    const bool loaded = loader.Import3DS(&model, input.c_str());
    zefuzz::Check(model.objectCount == static_cast<int32_t>(model.objects.size()),
                  "object count differs from the objects");
    zefuzz::Check(model.materialCount == static_cast<int32_t>(model.materials.size()),
                  "material count differs from the materials");
    if (!loaded)
        zefuzz::Check(model.objects.empty() && model.materials.empty(),
                      "a refused file left data behind");
    volatile float sink = Touch(model);
    (void)sink;
    ze3DSReleaseModel(&model);
    return 0;
}
