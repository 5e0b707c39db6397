/*
 * Keeps triangle meshes as indexed arrays and unrolls them into flat vertex buffers for drawing.
 * The constructors of the derived classes fill the arrays, and one face index then selects the
 * position, UV, colour and normal at the same place in four parallel arrays. GetVerticesBuffer has
 * to run before the other buffer getters, because it alone allocates and fills what they return.
 * The geometry owns these buffers: a rebuild or the destructor frees them, so callers must neither
 * delete them nor keep them past that point.
 */
#include "render/zeGeometry.h"

#include "math/zeMath.h"
#include "render/zeGLMatrix.h"

// zeAttribute

zeAttribute::zeAttribute(void* data, long value1, long value2)
    : m_pData(data), m_Value1(value1), m_Value2(value2)
{
}

// Copies the pointer, not the data behind it, and the destructor frees nothing, so whoever
// supplied the data keeps ownership.
zeAttribute::zeAttribute(const zeAttribute& other)
    : zeResourceElement(other), m_pData(other.m_pData), m_Value1(other.m_Value1),
      m_Value2(other.m_Value2)
{
}

zeAttribute& zeAttribute::operator=(const zeAttribute& other)
{
    zeResourceElement::operator=(other);
    m_pData = other.m_pData;
    m_Value1 = other.m_Value1;
    m_Value2 = other.m_Value2;
    return *this;
}

zeAttribute::~zeAttribute() {}

// zeGeometry

namespace
{

// Indexed directly by the enum value, so the order must match zeGeometryType; the "unset" at 12
// keeps the entries 13 to 15 in place.
const char* const g_GeometryTypeTexts[] = {
    "PointGeometry",  "BoxGeometry",         "CircleGeometry",      "CylinderGeometry",
    "ShapeGeometry",  "PlaneGeometry",       "ExtrudeGeometry",     "RingGeometry",
    "SphereGeometry", "PolyhedronGeometry",  "IcosahedronGeometry", "DodecahedronGeometry",
    "unset",          "TetrahedronGeometry", "TextGeometry",        "TubeGeometry"};

// Element k of an array, or its fallback element when k is not a position of
// it (face indices are long and may lie far outside the int range).
template <typename A>
const typename A::ElementType& At(const A& array, long k)
{
    // Tested while k is still a long: where long has 64 bits, 4294967296 would typically narrow to
    // 0 and pass for the first element.
    if (k < 0 || k >= static_cast<long>(array.Count()))
        return array.Get(-1);
    return array.Get(static_cast<int>(k));
}

zeText0 JSONEntry(bool first, float x, float y, float z)
{
    // The comma goes in front of every entry but the first, so a list never ends with one.
    zeText0 t = first ? "" : ",";
    t += "    {";
    t += FloatToStr(x, 2, 2);
    t += ",";
    t += FloatToStr(y, 2, 2);
    t += ",";
    t += FloatToStr(z, 2, 2);
    t += "}";
    return t;
}

} // namespace

zeGeometry::zeGeometry()
    : m_Type(ZE_GEOMETRY_UNDEFINED), m_pVerticesBuffer(nullptr), m_pNormalsBuffer(nullptr),
      m_pVerticesUVBuffer(nullptr), m_pColorBuffer(nullptr), m_BufferFaces(0)
{
    ZeroFallbacks();
}

zeGeometry::zeGeometry(zeGeometryType type)
    : m_Type(type), m_pVerticesBuffer(nullptr), m_pNormalsBuffer(nullptr),
      m_pVerticesUVBuffer(nullptr), m_pColorBuffer(nullptr), m_BufferFaces(0)
{
    ZeroFallbacks();
}

// The buffer pointers must be null before the object is used, since the assignment in the body
// leaves them alone and the destructor deletes them. The attributes are not copied and start
// empty.
zeGeometry::zeGeometry(const zeGeometry& other)
    : zeResourceElement(other), m_Type(ZE_GEOMETRY_UNDEFINED), m_pVerticesBuffer(nullptr),
      m_pNormalsBuffer(nullptr), m_pVerticesUVBuffer(nullptr), m_pColorBuffer(nullptr),
      m_BufferFaces(0)
{
    ZeroFallbacks();
    *this = other;
}

// The resource base part is not assigned here; the copy constructor copies it separately.
// m_BufferFaces stays with the old buffers, so the count still describes their size even when the
// new faces differ in number.
zeGeometry& zeGeometry::operator=(const zeGeometry& other)
{
    if (this == &other)
        return *this;
    m_Vertices = other.m_Vertices;
    m_VerticesUV = other.m_VerticesUV;
    m_Colors = other.m_Colors;
    m_Normals = other.m_Normals;
    m_Faces = other.m_Faces;
    m_FacesUV = other.m_FacesUV;
    m_Name = other.m_Name;
    m_Type = other.m_Type;
    return *this;
}

zeGeometry::~zeGeometry()
{
    ReleaseBuffers();
}

void zeGeometry::ZeroFallbacks()
{
    // Position -1 addresses an array's fallback element, the one At returns for an index out of
    // range.
    m_Vertices.GetRef(-1) = zeVector3<float>(0.0f, 0.0f, 0.0f);
    m_Normals.GetRef(-1) = zeVector3<float>(0.0f, 0.0f, 0.0f);
    m_Colors.GetRef(-1) = zeVector3<float>(0.0f, 0.0f, 0.0f);
    m_VerticesUV.GetRef(-1) = zeVector2<float>(0.0f, 0.0f);
    m_FacesUV.GetRef(-1) = zeVector2<float>(0.0f, 0.0f);
    m_Faces.GetRef(-1) = zeVector3<long>(0, 0, 0);
}

void zeGeometry::ReleaseBuffers()
{
    delete[] m_pVerticesBuffer;
    delete[] m_pNormalsBuffer;
    delete[] m_pVerticesUVBuffer;
    delete[] m_pColorBuffer;
    // Cleared together with the face count, so a second release deletes only nulls and ToJSON sees
    // that there is nothing to list.
    m_pVerticesBuffer = nullptr;
    m_pNormalsBuffer = nullptr;
    m_pVerticesUVBuffer = nullptr;
    m_pColorBuffer = nullptr;
    m_BufferFaces = 0;
}

bool zeGeometry::Init(zeResourceManager* manager)
{
    SetResourceManager(manager);
    return manager != nullptr;
}

bool zeGeometry::Finish()
{
    return true;
}

void zeGeometry::applyMatrix(const zeGLMatrixf& matrix)
{
    (void)matrix;
}

zeText0 zeGeometry::TypeToStr(zeGeometryType type)
{
    // Has to come before the range test, which would also catch -1 and answer "unset".
    if (type == ZE_GEOMETRY_UNDEFINED)
        return "undefined Geometry";
    if (type < 0 || type > ZE_GEOMETRY_TUBE)
        return "unset";
    return g_GeometryTypeTexts[type];
}

float* zeGeometry::GetVerticesBuffer()
{
    const int faces = static_cast<int>(m_Faces.Count());
    // Leaves before the release below, so buffers built earlier survive a call made without faces.
    if (faces == 0)
        return nullptr;
    // From here on, pointers returned by an earlier call are invalid.
    ReleaseBuffers();
    // Two faces, as in the plane, take 18 floats each for positions, colours and normals and 12
    // for UVs.
    m_pVerticesBuffer = new float[9 * faces];
    m_pVerticesUVBuffer = new float[6 * faces];
    m_pColorBuffer = new float[9 * faces];
    m_pNormalsBuffer = new float[9 * faces];
    m_BufferFaces = faces;
    for (int i = 0; i < faces; i++)
    {
        const zeVector3<long>& face = m_Faces.Get(i);
        for (int j = 0; j < 3; j++)
        {
            // A vertex shared by several faces is written once for each corner that uses it. An
            // array with no element at k supplies zeros, so a mesh without colours comes out with
            // all colour components 0.
            const long k = face[j];
            const zeVector3<float>& p = At(m_Vertices, k);
            // Taken from the per-vertex UVs; m_FacesUV plays no part in the buffers.
            const zeVector2<float>& uv = At(m_VerticesUV, k);
            const zeVector3<float>& c = At(m_Colors, k);
            const zeVector3<float>& n = At(m_Normals, k);
            // Nine floats a face and three a corner: corner 2 of face 1 starts at 9 + 6 = 15, and
            // its UV pair at 6 + 4 = 10.
            float* pv = m_pVerticesBuffer + 9 * i + 3 * j;
            float* pt = m_pVerticesUVBuffer + 6 * i + 2 * j;
            float* pc = m_pColorBuffer + 9 * i + 3 * j;
            float* pn = m_pNormalsBuffer + 9 * i + 3 * j;
            for (int c3 = 0; c3 < 3; c3++)
            {
                pv[c3] = p[c3];
                pc[c3] = c[c3];
                pn[c3] = n[c3];
            }
            pt[0] = uv[0];
            pt[1] = uv[1];
        }
    }
    return m_pVerticesBuffer;
}

float* zeGeometry::GetNormalsBuffer()
{
    return m_pNormalsBuffer;
}

float* zeGeometry::GetColorBuffer()
{
    return m_pColorBuffer;
}

float* zeGeometry::GetVerticesUVBuffer()
{
    return m_pVerticesUVBuffer;
}

zeText0 zeGeometry::ToJSON()
{
    zeText0 text = "{";
    text += "'name': ";
    text += m_Name;
    text += ",'type': ";
    text += TypeToStr(m_Type);
    text += "',vertices': [";
    for (int i = 0; i < static_cast<int>(m_Vertices.Count()); i++)
    {
        const zeVector3<float>& v = m_Vertices.Get(i);
        text += JSONEntry(i == 0, v[0], v[1], v[2]);
    }
    text += "],";
    text += "'verticesBuffer': [";
    if (m_pVerticesBuffer != nullptr)
    {
        // The buffer holds three triples a face of the faces it was built for.
        int n = static_cast<int>(m_Vertices.Count());
        if (n > 3 * m_BufferFaces)
            n = 3 * m_BufferFaces;
        // The triples are face corners, not vertices. The plane has 4 vertices and 6 corners, so n
        // is 4 and the entries are vertices 0, 1, 2 and 2 again.
        for (int j = 0; j < n; j++)
        {
            const float* p = m_pVerticesBuffer + 3 * j;
            text += JSONEntry(j == 0, p[0], p[1], p[2]);
        }
    }
    text += "],";
    text += "}";
    return text;
}

// zeBoxGeometry

namespace
{

// One side of the unit cube: centre + (s - 0.5) * U + (t - 0.5) * V for s, t
// in [0, 1] on an a x b grid, with U x V the outward normal.
void AddBoxSide(zeVector3fArray& vertices, zeVector3fArray& normals, zeVector2fArray& uvs,
                zeVector3fArray& colors, zeVector3iArray& faces, const float n[3], const float u[3],
                const float v[3], int a, int b)
{
    // Indices of this side start after the vertices already present. Sides share no vertices, so
    // each keeps its own flat normal along the cube's edges; one segment per axis gives 24
    // vertices and 12 faces.
    const long base = vertices.Count();
    for (int j = 0; j <= b; j++)
    {
        // a and b must be at least 1, which the box constructor ensures; 0 would divide by zero.
        const float t = static_cast<float>(j) / static_cast<float>(b);
        for (int i = 0; i <= a; i++)
        {
            const float s = static_cast<float>(i) / static_cast<float>(a);
            float p[3];
            // On the +x side, with U = (0, 0, -1) and V = (0, 1, 0), s = t = 0 gives the corner
            // (0.5, -0.5, 0.5).
            for (int c = 0; c < 3; c++)
                p[c] = 0.5f * n[c] + (s - 0.5f) * u[c] + (t - 0.5f) * v[c];
            vertices.Add(zeVector3<float>(p[0], p[1], p[2]));
            normals.Add(zeVector3<float>(n[0], n[1], n[2]));
            uvs.Add(zeVector2<float>(s, 1.0f - t));
            colors.Add(zeVector3<float>(1.0f, 1.0f, 1.0f));
        }
    }
    for (int j = 0; j < b; j++)
    {
        for (int i = 0; i < a; i++)
        {
            // A grid row holds a + 1 points. With base 0, a = 2, j = 1 and i = 1 the four corners
            // are 4, 5, 7 and 8.
            const long p00 = base + j * (a + 1) + i;
            const long p10 = p00 + 1;
            const long p01 = p00 + (a + 1);
            const long p11 = p01 + 1;
            // Both triangles share the diagonal p00 to p11 and turn from U towards V, which is
            // counter-clockwise from outside because U x V points outward.
            faces.Add(zeVector3<long>(p00, p10, p11));
            faces.Add(zeVector3<long>(p00, p11, p01));
        }
    }
}

} // namespace

zeBoxGeometry::zeBoxGeometry(float width, float height, float depth, int widthSegments,
                             int heightSegments, int depthSegments)
    : zeGeometry(ZE_GEOMETRY_BOX)
{
    (void)width;
    (void)height;
    (void)depth;
    m_Name = "oneBox";
    const int ws = widthSegments < 1 ? 1 : widthSegments;
    const int hs = heightSegments < 1 ? 1 : heightSegments;
    const int ds = depthSegments < 1 ? 1 : depthSegments;

    struct Side
    {
        // a counts the segments along u and b those along v, so each side must be given the two
        // segment counts of its own axes.
        float n[3], u[3], v[3];
        int a, b;
    };
    // Exchanging u and v in a row would reverse U x V and turn that side's triangles inward.
    const Side sides[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}, ds, hs}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, ds, hs},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}, ws, ds}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, ws, ds},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, ws, hs},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, ws, hs}};
    for (const Side& side : sides)
        AddBoxSide(m_Vertices, m_Normals, m_VerticesUV, m_Colors, m_Faces, side.n, side.u, side.v,
                   side.a, side.b);
}

zeBoxGeometry::~zeBoxGeometry() {}

// zePlaneGeometry

zePlaneGeometry::zePlaneGeometry(float width, float height, int widthSegments, int heightSegments)
    : zeGeometry(ZE_GEOMETRY_PLANE)
{
    (void)widthSegments;
    (void)heightSegments;
    m_Name = "MyPlane";
    const float w = width * 0.5f;
    const float h = height * 0.5f;

    // Bottom left, top left, bottom right, top right as seen from +z. The UVs, normals and colours
    // below must keep this order, since a face index reads all of them at the same position.
    m_Vertices.Add(zeVector3<float>(-w, -h, 0.0f));
    m_Vertices.Add(zeVector3<float>(-w, h, 0.0f));
    m_Vertices.Add(zeVector3<float>(w, -h, 0.0f));
    m_Vertices.Add(zeVector3<float>(w, h, 0.0f));

    m_VerticesUV.Add(zeVector2<float>(0.0f, 1.0f));
    m_VerticesUV.Add(zeVector2<float>(0.0f, 0.0f));
    m_VerticesUV.Add(zeVector2<float>(1.0f, 1.0f));
    m_VerticesUV.Add(zeVector2<float>(1.0f, 0.0f));

    for (int i = 0; i < 4; i++)
        m_Normals.Add(zeVector3<float>(0.0f, 0.0f, 1.0f));

    // Red, green, blue and white, one for each corner in vertex order.
    m_Colors.Add(zeVector3<float>(1.0f, 0.0f, 0.0f));
    m_Colors.Add(zeVector3<float>(0.0f, 1.0f, 0.0f));
    m_Colors.Add(zeVector3<float>(0.0f, 0.0f, 1.0f));
    m_Colors.Add(zeVector3<float>(1.0f, 1.0f, 1.0f));

    // The two triangles meet along the diagonal from vertex 1 to vertex 2. Seen from +z the first
    // runs clockwise and the second counter-clockwise.
    m_Faces.Add(zeVector3<long>(0, 1, 2));
    m_Faces.Add(zeVector3<long>(2, 3, 1));

    // One UV for each face corner, three a face: they repeat the vertex UVs of 0, 1, 2 and then of
    // 2, 3, 1.
    m_FacesUV.Add(zeVector2<float>(0.0f, 1.0f));
    m_FacesUV.Add(zeVector2<float>(0.0f, 0.0f));
    m_FacesUV.Add(zeVector2<float>(1.0f, 1.0f));
    m_FacesUV.Add(zeVector2<float>(1.0f, 1.0f));
    m_FacesUV.Add(zeVector2<float>(1.0f, 0.0f));
    m_FacesUV.Add(zeVector2<float>(0.0f, 0.0f));
}

zePlaneGeometry::~zePlaneGeometry() {}

// zeSphereGeometry

zeSphereGeometry::zeSphereGeometry(float radius, int widthSegments, int heightSegments,
                                   float phiStart, float phiLength, float thetaStart,
                                   float thetaLength)
    : zeGeometry(ZE_GEOMETRY_SPHERE)
{
    m_Name = "MySphere";
    const int W = widthSegments < 3 ? 3 : widthSegments;
    const int H = heightSegments < 2 ? 2 : heightSegments;
    // The extra column repeats the first meridian with u = 1, so that a texture can close around a
    // full sphere; the extra row closes the grid at the end of theta. W = 3 and H = 2 give 12
    // vertices.
    const int count = (W + 1) * (H + 1);

    m_Vertices.Init(count, zeVector3<float>(0.0f, 0.0f, 0.0f));
    m_VerticesUV.Init(count, zeVector2<float>(0.0f, 0.0f));
    m_Normals.Init(count, zeVector3<float>(0.0f, 0.0f, 1.0f));
    m_Colors.Init(count, zeVector3<float>(1.0f, 1.0f, 1.0f));
    // Repeated after the arrays were filled, because the fallbacks must be zero even though
    // normals and colours were filled with other values.
    ZeroFallbacks();

    for (int y = 0; y <= H; y++)
    {
        for (int x = 0; x <= W; x++)
        {
            const float u = static_cast<float>(x) / static_cast<float>(W);
            const float v = static_cast<float>(y) / static_cast<float>(H);
            const float phi = phiStart + u * phiLength;
            const float theta = thetaStart + v * thetaLength;
            const float sinTheta = zeMath<float>::Sin(theta);
            // phi = 0 lies on -x and a quarter turn on +z; sinTheta shrinks each ring towards the
            // poles, where all its vertices coincide.
            zeVector3<float> p(-radius * zeMath<float>::Cos(phi) * sinTheta,
                               radius * zeMath<float>::Cos(theta),
                               radius * zeMath<float>::Sin(phi) * sinTheta);
            const int k = (W + 1) * y + x;
            m_Vertices.Set(k, p);
            // The sphere is centred on the origin, so the direction of the position is also the
            // outward normal for a positive radius.
            zeVector3<float> n(p);
            n.Normalize();
            m_Normals.Set(k, n);
            m_VerticesUV.Set(k, zeVector2<float>(u, 1.0f - v));
        }
    }

    const float thetaEnd = thetaStart + thetaLength;
    for (int y = 0; y < H; y++)
    {
        for (int x = 0; x < W; x++)
        {
            // a and b lie on the upper ring, c and d on the lower one, with a and d one column
            // further along phi. For positive radius and lengths both triangles run
            // counter-clockwise seen from outside.
            const long a = (W + 1) * y + x + 1;
            const long b = (W + 1) * y + x;
            const long c = (W + 1) * (y + 1) + x;
            const long d = (W + 1) * (y + 1) + x + 1;
            // When theta starts at 0, a and b of the first row are both the pole, and this
            // triangle would have no area.
            if (y != 0 || thetaStart > 0.0f)
                m_Faces.Add(zeVector3<long>(a, b, d));
            // Likewise c and d meet in the lower pole once theta reaches PI. A full sphere
            // therefore has 2 * W * (H - 1) faces: 6 for W = 3 and H = 2.
            if (y != H - 1 || thetaEnd < zeMath<float>::PI)
                m_Faces.Add(zeVector3<long>(b, c, d));
        }
    }
}

zeSphereGeometry::~zeSphereGeometry() {}

// zePolyhedronGeometry

zePolyhedronGeometry::zePolyhedronGeometry() {}

zePolyhedronGeometry::zePolyhedronGeometry(const zeVector3fArray& vertices,
                                           const zeVector3iArray& faces, float radius, float detail)
    : zeGeometry(ZE_GEOMETRY_POLYHEDRON)
{
    (void)radius;
    (void)detail;
    // Only positions and faces are supplied, so the normals, UVs and colours stay empty and are
    // written to the buffers as zeros. Indices are not checked here; At resolves those out of
    // range when the buffers are built.
    m_Vertices = vertices;
    m_Faces = faces;
}

zePolyhedronGeometry::~zePolyhedronGeometry() {}
