// Mesh data for the small 3D renderer (zeRender3D): vertex positions with
// per-vertex texture coordinates, normals and colours, triangles as triples of
// vertex indices with per-corner texture coordinates, and the flat float
// buffers handed to GL as vertex attribute arrays.
//
// The buffers are a non-indexed triangle list, three corners per face:
//   positions 9 floats a face, colours 9, normals 9, texture coordinates 6.
// GetVerticesBuffer builds all four anew from the arrays on every call (the
// renderer calls it on every draw); the other three getters return what the
// last GetVerticesBuffer built. A face index outside an array reads that
// array's fallback element, which a geometry keeps at zero.
//
// The generators: zePlaneGeometry (two triangles), zeSphereGeometry (a
// latitude/longitude grid without degenerate pole triangles), zeBoxGeometry
// (the unit cube, one grid per side) and zePolyhedronGeometry (vertices and
// faces as given). The other geometry kinds are declared for completeness and
// generate nothing.
#ifndef ZE_RENDER_ZEGEOMETRY_H
#define ZE_RENDER_ZEGEOMETRY_H

#include <cstdint>

#include "foundation/zeArray.h"
#include "foundation/zeText0.h"
#include "math/zeMathArrays.h"
#include "math/zeVector.h"
#include "resources/zeResource.h"

class zeGLMatrixf;

// An attribute record of a geometry: a data pointer and two values that the
// system stores and copies without interpreting.
class zeAttribute : public zeResourceElement
{
public:
    zeAttribute(void* data, long value1, long value2);
    zeAttribute(const zeAttribute& other);
    zeAttribute& operator=(const zeAttribute& other);
    ~zeAttribute() override;

    void* GetData() const { return m_pData; }
    long GetValue1() const { return m_Value1; }
    long GetValue2() const { return m_Value2; }

private:
    void* m_pData;
    long m_Value1;
    long m_Value2;
};

ZE_ARRAY_ARGS(zeAttributeArray, zeAttribute, (nullptr, 0, 0));

// A plain coordinate record: three 3-vectors, two 2-vectors and two integers.
// Nothing is set at construction.
class zeCoord
{
public:
    zeCoord() {}
    zeCoord(const zeCoord& other) = default;
    zeCoord& operator=(const zeCoord& other) = default;

    zeVector3<float> v1;
    zeVector3<float> v2;
    zeVector3<float> v3;
    zeVector2<float> t1;
    zeVector2<float> t2;
    int32_t n1;
    int32_t n2;
};

ZE_ARRAY(zeCoords, zeCoord);

// The kinds of geometry. Only the box, plane, sphere and polyhedron have
// generators.
enum zeGeometryType : int32_t
{
    ZE_GEOMETRY_UNDEFINED = -1,
    ZE_GEOMETRY_POINT = 0,
    ZE_GEOMETRY_BOX = 1,
    ZE_GEOMETRY_CIRCLE = 2,
    ZE_GEOMETRY_CYLINDER = 3,
    ZE_GEOMETRY_SHAPE = 4,
    ZE_GEOMETRY_PLANE = 5,
    ZE_GEOMETRY_EXTRUDE = 6,
    ZE_GEOMETRY_RING = 7,
    ZE_GEOMETRY_SPHERE = 8,
    ZE_GEOMETRY_POLYHEDRON = 9,
    ZE_GEOMETRY_ICOSAHEDRON = 10,
    ZE_GEOMETRY_DODECAHEDRON = 11,
    ZE_GEOMETRY_OCTAHEDRON = 12, // has no text of its own: "unset"
    ZE_GEOMETRY_TETRAHEDRON = 13,
    ZE_GEOMETRY_TEXT = 14,
    ZE_GEOMETRY_TUBE = 15
};

class zeGeometry : public zeResourceElement
{
public:
    // Empty arrays, type -1 (or the given type), no buffers.
    zeGeometry();
    explicit zeGeometry(zeGeometryType type);
    // Copies as operator= does; the copy starts without buffers.
    zeGeometry(const zeGeometry& other);
    // Copies vertices, vertex UVs, colours, normals, faces, face UVs, name and
    // type. The attributes and the buffers of this geometry stay as they were
    // until the next GetVerticesBuffer.
    zeGeometry& operator=(const zeGeometry& other);
    ~zeGeometry() override;

    using zeResourceElement::Init;
    // Stores the resource manager; true when it is not null.
    bool Init(zeResourceManager* manager) override;
    bool Finish() override;

    // Accepted and ignored.
    void applyMatrix(const zeGLMatrixf& matrix);

    // "BoxGeometry", "PlaneGeometry", ...; "undefined Geometry" for -1 and
    // "unset" for 12 and for any value outside the table.
    static zeText0 TypeToStr(zeGeometryType type);

    // Builds the four buffers from the arrays and returns the positions; null
    // (and nothing changed) without faces.
    virtual float* GetVerticesBuffer();
    // The buffers of the last GetVerticesBuffer, or null.
    virtual float* GetNormalsBuffer();
    virtual float* GetColorBuffer();
    virtual float* GetVerticesUVBuffer();

    virtual const zeVector3fArray& GetVertices() const { return m_Vertices; }
    virtual const zeVector3fArray& GetNormals() const { return m_Normals; }
    virtual const zeVector2fArray& GetVerticesUV() const { return m_VerticesUV; }
    virtual const zeVector2fArray& GetFacesUV() const { return m_FacesUV; }
    virtual const zeVector3fArray& GetColors() const { return m_Colors; }
    virtual const zeVector3iArray& GetFaces() const { return m_Faces; }

    // A JSON-like listing of the name, the type, the vertices and the first
    // triples of the positions buffer.
    virtual zeText0 ToJSON();

    const zeText0& GetName() const { return m_Name; }
    zeGeometryType GetType() const { return m_Type; }
    const zeAttributeArray& GetAttributes() const { return m_Attributes; }
    // The number of faces the buffers were built for (0 without buffers).
    int GetBufferFacesCount() const { return m_BufferFaces; }

protected:
    // Fallback elements of the arrays set to zero, so that indices outside
    // them read defined values.
    void ZeroFallbacks();
    void ReleaseBuffers();

    zeText0 m_Name;
    zeGeometryType m_Type;
    zeVector3fArray m_Vertices;
    zeVector2fArray m_VerticesUV;
    zeVector3fArray m_Normals;
    zeVector3fArray m_Colors;
    float* m_pVerticesBuffer;
    float* m_pNormalsBuffer;
    float* m_pVerticesUVBuffer;
    float* m_pColorBuffer;
    zeVector3iArray m_Faces;
    zeVector2fArray m_FacesUV;
    zeAttributeArray m_Attributes;
    int m_BufferFaces;
};

// The unit cube from -0.5 to 0.5 on each axis (the sizes are not applied):
// every side a grid of (a + 1) x (b + 1) points for its two axes' segment
// counts, normals pointing out, UVs (u, 1 - v), two counter-clockwise
// triangles (seen from outside) per cell. Sides in the order +x, -x, +y, -y,
// +z, -z; type 1, name "oneBox", white colours.
class zeBoxGeometry : public zeGeometry
{
public:
    zeBoxGeometry(float width, float height, float depth, int widthSegments, int heightSegments,
                  int depthSegments);
    ~zeBoxGeometry() override;
};

// Two triangles in the z = 0 plane, width x height about the origin, the
// texture's v = 0 row at +y; type 5, name "MyPlane". The segment counts are
// not used. The two faces wind oppositely, so draw it without face culling.
class zePlaneGeometry : public zeGeometry
{
public:
    zePlaneGeometry(float width, float height, int widthSegments, int heightSegments);
    ~zePlaneGeometry() override;
};

// A latitude/longitude sphere of (W + 1) x (H + 1) vertices, W at least 3
// and H at least 2; angles in radians, phi around the y axis and theta from
// +y down. Type 8, name "MySphere".
class zeSphereGeometry : public zeGeometry
{
public:
    zeSphereGeometry(float radius, int widthSegments, int heightSegments, float phiStart,
                     float phiLength, float thetaStart, float thetaLength);
    ~zeSphereGeometry() override;
};

// The vertices and faces as given (radius and detail are not used); type 9.
// The default one is empty with type -1.
class zePolyhedronGeometry : public zeGeometry
{
public:
    zePolyhedronGeometry();
    zePolyhedronGeometry(const zeVector3fArray& vertices, const zeVector3iArray& faces,
                         float radius, float detail);
    ~zePolyhedronGeometry() override;
};

// Kinds declared without generators of their own.
class zeCircleGeometry : public zeGeometry
{
};
class zeCylinderGeometry : public zeGeometry
{
};
class zeShapeGeometry : public zeGeometry
{
};
class zeExtrudeGeometry : public zeGeometry
{
};
class zeRingGeometry : public zeGeometry
{
};
class zeIcosahedronGeometry : public zeGeometry
{
};
class zeDodecahedronGeometry : public zeGeometry
{
};
class zeOctahedronGeometry : public zeGeometry
{
};
class zeTetrahedronGeometry : public zeGeometry
{
};
class zeTextGeometry : public zeGeometry
{
};
class zeTubeGeometry : public zeGeometry
{
};

#endif
