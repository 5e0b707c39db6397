// Geometry generators and the flat buffers handed to GL: vertex and face
// counts of the sphere, box and plane, the contents of the buffers, the
// assignment rules and the JSON listing. The drawing of these buffers is
// tested with the 3D objects (object3d_gl_test).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "math/zeMath.h"
#include "render/zeGeometry.h"

namespace
{

const float PI = zeMath<float>::PI;

// The tolerance is absolute, 1e-5 for each component, so it suits values around 1 and not large
// ones. The checks are EXPECTs, so one call can report all three components; the label says which
// vector failed.
void ExpectVec3(const zeVector3<float>& v, float x, float y, float z, const char* what)
{
    EXPECT_NEAR(v[0], x, 1e-5f) << what;
    EXPECT_NEAR(v[1], y, 1e-5f) << what;
    EXPECT_NEAR(v[2], z, 1e-5f) << what;
}

// Twice the area of face i, as a vector: (p1 - p0) x (p2 - p0).
zeVector3<float> FaceCross(const zeGeometry& g, int i)
{
    // Faces hold long indices while Get takes an int, hence the casts. With counter-clockwise
    // corners the result points at the viewer: (0,0,0), (1,0,0), (0,1,0) give (0,0,1), whose
    // length 1 is twice the area 0.5.
    const zeVector3<long>& f = g.GetFaces().Get(i);
    const zeVector3<float>& p0 = g.GetVertices().Get(static_cast<int>(f[0]));
    const zeVector3<float>& p1 = g.GetVertices().Get(static_cast<int>(f[1]));
    const zeVector3<float>& p2 = g.GetVertices().Get(static_cast<int>(f[2]));
    return (p1 - p0).Cross(p2 - p0);
}

} // namespace

TEST(Geometry, TypeTexts)
{
    // The types are plain ints so that values without a name of their own can be cast too. -1 has
    // its own text, while the gaps 12 and 16 and values beyond both ends read "unset".
    struct
    {
        int type;
        const char* text;
    } cases[] = {{-1, "undefined Geometry"},
                 {0, "PointGeometry"},
                 {1, "BoxGeometry"},
                 {5, "PlaneGeometry"},
                 {8, "SphereGeometry"},
                 {9, "PolyhedronGeometry"},
                 {11, "DodecahedronGeometry"},
                 {12, "unset"},
                 {13, "TetrahedronGeometry"},
                 {15, "TubeGeometry"},
                 {16, "unset"},
                 {99, "unset"},
                 {-2, "unset"}};
    for (const auto& c : cases)
        EXPECT_STREQ(static_cast<char*>(zeGeometry::TypeToStr(static_cast<zeGeometryType>(c.type))),
                     c.text)
            << c.type;
}

TEST(Geometry, PlaneArraysAndBuffers)
{
    // The segment counts 8 x 8 have no effect on a plane: it still has 4 vertices and 2 faces.
    // Width and height do count, so vertex 0 lies at (-2/2, -1/2, 0).
    zePlaneGeometry plane(2.0f, 1.0f, 8, 8);
    EXPECT_EQ(plane.GetType(), ZE_GEOMETRY_PLANE);
    EXPECT_TRUE(plane.GetName() == "MyPlane");
    ASSERT_EQ(plane.GetVertices().Count(), 4u);
    ASSERT_EQ(plane.GetFaces().Count(), 2u);
    EXPECT_EQ(plane.GetFacesUV().Count(), 6u);
    ExpectVec3(plane.GetVertices().Get(0), -1.0f, -0.5f, 0.0f, "vertex 0");
    EXPECT_FLOAT_EQ(plane.GetVerticesUV().Get(0)[0], 0.0f);
    EXPECT_FLOAT_EQ(plane.GetVerticesUV().Get(0)[1], 1.0f);
    ExpectVec3(plane.GetColors().Get(0), 1.0f, 0.0f, 0.0f, "colour 0");

    // These checks must come before the first GetVerticesBuffer. That call builds all four
    // buffers; the other three getters only hand out what is already there, and return null until
    // then.
    EXPECT_EQ(plane.GetNormalsBuffer(), nullptr);
    EXPECT_EQ(plane.GetColorBuffer(), nullptr);
    EXPECT_EQ(plane.GetVerticesUVBuffer(), nullptr);
    const float* v = plane.GetVerticesBuffer();
    ASSERT_NE(v, nullptr);
    // Faces (0, 1, 2) and (2, 3, 1).
    const float wantV[18] = {-1, -0.5f, 0, -1, 0.5f, 0, 1,  -0.5f, 0,
                             1,  -0.5f, 0, 1,  0.5f, 0, -1, 0.5f,  0};
    // One pair per face corner, in the corner order 0, 1, 2, 2, 3, 1. Vertices 0 to 3 have the
    // pairs (0,1), (0,0), (1,1) and (1,0), so shared vertices 1 and 2 are written twice, as are
    // their colours below.
    const float wantUV[12] = {0, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0};
    const float wantC[18] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 1, 1, 1, 0, 1, 0};
    for (int i = 0; i < 18; i++)
    {
        EXPECT_FLOAT_EQ(v[i], wantV[i]) << "position " << i;
        EXPECT_FLOAT_EQ(plane.GetColorBuffer()[i], wantC[i]) << "colour " << i;
        // Index 2 of each triple is z, so all six corners carry the normal (0, 0, 1).
        EXPECT_FLOAT_EQ(plane.GetNormalsBuffer()[i], i % 3 == 2 ? 1.0f : 0.0f) << "normal " << i;
    }
    for (int i = 0; i < 12; i++)
        EXPECT_FLOAT_EQ(plane.GetVerticesUVBuffer()[i], wantUV[i]) << "uv " << i;
    EXPECT_EQ(plane.GetBufferFacesCount(), 2);
}

TEST(Geometry, SphereCounts)
{
    // Vertices are (w + 1) * (h + 1) and faces 2 * w * h, less w for each end row that touches a
    // pole. For 13 x 13 that is 14 * 14 = 196 vertices and 338 - 26 = 312 faces; for the 4 x 2
    // hemisphere 16 - 4 = 12.
    struct
    {
        int w, h;
        float thetaStart, thetaLength;
        unsigned vertices, faces;
    } cases[] = {
        {1, 1, 0, PI, 12, 6},       // raised to 3 x 2; 3 faces skipped at each pole
        {13, 13, 0, PI, 196, 312},  // the test screen's sphere
        {4, 2, 0, PI / 2, 15, 12},  // hemisphere: the last row's faces stay
        {4, 3, 0.5f, 1.0f, 20, 24}, // a band: no row skipped
        {5, 2, 0.5f, PI, 18, 15},   // ends past the south pole: last row skipped
    };
    for (const auto& c : cases)
    {
        zeSphereGeometry s(0.5f, c.w, c.h, 0, 2 * PI, c.thetaStart, c.thetaLength);
        EXPECT_EQ(s.GetVertices().Count(), c.vertices) << c.w << "x" << c.h;
        EXPECT_EQ(s.GetNormals().Count(), c.vertices);
        EXPECT_EQ(s.GetVerticesUV().Count(), c.vertices);
        EXPECT_EQ(s.GetColors().Count(), c.vertices);
        EXPECT_EQ(s.GetFaces().Count(), c.faces) << c.w << "x" << c.h;
        // Unlike the plane, the sphere leaves the per-face UV list empty and only fills the
        // per-vertex one.
        EXPECT_EQ(s.GetFacesUV().Count(), 0u);
        EXPECT_EQ(s.GetType(), ZE_GEOMETRY_SPHERE);
        EXPECT_TRUE(s.GetName() == "MySphere");
    }
}

TEST(Geometry, SphereVertices)
{
    const int W = 8, H = 6;
    const float r = 2.0f;
    zeSphereGeometry s(r, W, H, 0, 2 * PI, 0, PI);
    // Vertex 0 is the north pole, the last one the south pole.
    ExpectVec3(s.GetVertices().Get(0), 0.0f, r, 0.0f, "north");
    // Rows run from north to south with W + 1 vertices each, the seam vertex being stored twice.
    // The last index is 9 * 7 - 1 = 62.
    ExpectVec3(s.GetVertices().Get((W + 1) * (H + 1) - 1), 0.0f, -r, 0.0f, "south");
    // On the equator at u = 1/4: phi = pi/2, position (0, 0, r).
    const int k = (W + 1) * (H / 2) + W / 4;
    // k = 9 * 3 + 2 = 29: the third of six rows down, two of eight steps round. That gives v = 3/6
    // and u = 2/8, as checked below.
    ExpectVec3(s.GetVertices().Get(k), 0.0f, 0.0f, r, "equator");
    EXPECT_NEAR(s.GetVerticesUV().Get(k)[0], 0.25f, 1e-6f);
    EXPECT_NEAR(s.GetVerticesUV().Get(k)[1], 0.5f, 1e-6f);
    for (int i = 0; i < static_cast<int>(s.GetVertices().Count()); i++)
    {
        const zeVector3<float>& p = s.GetVertices().Get(i);
        EXPECT_NEAR(p.Length(), r, 1e-5f) << i;
        // The sphere is centred on the origin, so the unit normal is simply the position divided
        // by the radius.
        ExpectVec3(s.GetNormals().Get(i), p[0] / r, p[1] / r, p[2] / r, "normal");
        ExpectVec3(s.GetColors().Get(i), 1, 1, 1, "colour");
    }
    // A full sphere has no degenerate triangles, all counter-clockwise seen
    // from outside.
    for (int i = 0; i < static_cast<int>(s.GetFaces().Count()); i++)
    {
        // All vertices of a pole row coincide, so a triangle with two corners there would have a
        // cross product of zero length. The bound fails if such a face is not skipped.
        const zeVector3<float> n = FaceCross(s, i);
        EXPECT_GT(n.Length(), 1e-4f) << "face " << i;
        const zeVector3<long>& f = s.GetFaces().Get(i);
        // With the centre at the origin, a corner's position serves as the outward direction. A
        // positive dot product means that the face is wound to look outwards.
        EXPECT_GT(n.Dot(s.GetVertices().Get(static_cast<int>(f[0]))), 0.0f) << "face " << i;
    }
}

TEST(Geometry, BoxLayout)
{
    // Each side has its own vertices, so that edges can have a different normal per side: 6 * 4 =
    // 24 for one segment each way. For 2, 3, 4 the sides give 2 * (12 + 15 + 20) = 94 vertices and
    // 4 * (6 + 8 + 12) = 104 faces.
    struct
    {
        int ws, hs, ds;
        unsigned vertices, faces;
    } cases[] = {
        {1, 1, 1, 24, 12},
        {0, -3, 0, 24, 12}, // raised to 1
        {2, 3, 4, 2 * (3 * 4 + 3 * 5 + 5 * 4), 4 * (2 * 3 + 2 * 4 + 4 * 3)},
    };
    for (const auto& c : cases)
    {
        // The sizes 10, 20 and 30 do not reach the vertices, which stay within half a unit of the
        // origin on every axis.
        zeBoxGeometry box(10.0f, 20.0f, 30.0f, c.ws, c.hs, c.ds);
        EXPECT_EQ(box.GetType(), ZE_GEOMETRY_BOX);
        EXPECT_TRUE(box.GetName() == "oneBox");
        // Fatal, because the loops below use the expected counts as their index limits.
        ASSERT_EQ(box.GetVertices().Count(), c.vertices) << c.ws << c.hs << c.ds;
        ASSERT_EQ(box.GetFaces().Count(), c.faces);
        for (int i = 0; i < static_cast<int>(c.vertices); i++)
        {
            const zeVector3<float>& p = box.GetVertices().Get(i);
            const zeVector3<float>& n = box.GetNormals().Get(i);
            // On the unit cube, on the side its normal names.
            for (int a = 0; a < 3; a++)
                EXPECT_LE(std::fabs(p[a]), 0.5f + 1e-6f);
            // The dot product picks the coordinate along the normal: for (0.5, y, z) with normal
            // (1, 0, 0) it is 0.5. A vertex on the opposite side would give -0.5.
            EXPECT_NEAR(p.Dot(n), 0.5f, 1e-6f) << i;
            ExpectVec3(box.GetColors().Get(i), 1, 1, 1, "colour");
        }
        // Every face counter-clockwise seen from outside.
        for (int i = 0; i < static_cast<int>(c.faces); i++)
        {
            const zeVector3<float> cross = FaceCross(box, i);
            const zeVector3<long>& f = box.GetFaces().Get(i);
            EXPECT_GT(cross.Dot(box.GetNormals().Get(static_cast<int>(f[0]))), 0.0f) << i;
        }
    }
}

TEST(Geometry, PolyhedronAndOutOfRangeIndices)
{
    zeVector3fArray vertices;
    vertices.Add(zeVector3<float>(1, 2, 3));
    vertices.Add(zeVector3<float>(4, 5, 6));
    zeVector3iArray faces;
    faces.Add(zeVector3<long>(0, 1, 99));
    // The last index does not fit a 32-bit int, so this needs a long of 64 bits. Together with -1
    // and 99 it covers indices below, just beyond and far beyond the array.
    faces.Add(zeVector3<long>(-1, 1, 5000000000L));
    zePolyhedronGeometry p(vertices, faces, 3.0f, 2.0f);
    EXPECT_EQ(p.GetType(), ZE_GEOMETRY_POLYHEDRON);
    EXPECT_TRUE(p.GetName() == "");
    EXPECT_EQ(p.GetVerticesUV().Count(), 0u);

    // Indices outside the arrays read zeros.
    const float* v = p.GetVerticesBuffer();
    ASSERT_NE(v, nullptr);
    // The first face reads vertices 0 and 1 and then a zero triple for 99; the second has only
    // vertex 1 in range, in its middle corner. The positions come out unscaled, whatever the last
    // two constructor arguments are.
    const float want[18] = {1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0, 4, 5, 6, 0, 0, 0};
    for (int i = 0; i < 18; i++)
    {
        EXPECT_EQ(v[i], want[i]) << i;
        // The polyhedron was given positions only, yet its colour, normal and UV buffers exist at
        // full size and are filled with zeros.
        EXPECT_EQ(p.GetColorBuffer()[i], 0.0f) << i;
        EXPECT_EQ(p.GetNormalsBuffer()[i], 0.0f) << i;
    }
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(p.GetVerticesUVBuffer()[i], 0.0f) << i;

    // Without faces there is nothing to build: even the building getter returns null.
    zePolyhedronGeometry empty;
    EXPECT_EQ(empty.GetType(), ZE_GEOMETRY_UNDEFINED);
    EXPECT_EQ(empty.GetVerticesBuffer(), nullptr);
    EXPECT_EQ(empty.GetNormalsBuffer(), nullptr);
}

TEST(Geometry, AssignmentKeepsBuffersUntilRebuilt)
{
    zePlaneGeometry plane(2.0f, 2.0f, 1, 1);
    // Assigning through the base reference uses the base class's operator, which lets a sphere be
    // copied into an object made as a plane. The type and name follow the source.
    zeGeometry& target = plane;
    ASSERT_NE(target.GetVerticesBuffer(), nullptr);
    const float before = target.GetVerticesBuffer()[0];
    EXPECT_FLOAT_EQ(before, -1.0f);

    zeSphereGeometry sphere(0.5f, 13, 13, 0, 2 * PI, 0, PI);
    target = sphere;
    EXPECT_EQ(target.GetType(), ZE_GEOMETRY_SPHERE);
    EXPECT_TRUE(target.GetName() == "MySphere");
    EXPECT_EQ(target.GetFaces().Count(), 312u);
    // The old buffers are still there, built for 2 faces.
    ASSERT_NE(target.GetNormalsBuffer(), nullptr);
    // This count belongs to the built buffers, not to the current face list. Code that walks the
    // buffers must use it: the 312 new faces would run far past buffers made for 2.
    EXPECT_EQ(target.GetBufferFacesCount(), 2);
    EXPECT_FLOAT_EQ(target.GetNormalsBuffer()[2], 1.0f);
    // Called for its effect only: it rebuilds the buffers from the arrays now held, and the buffer
    // count catches up with the faces.
    target.GetVerticesBuffer();
    EXPECT_EQ(target.GetBufferFacesCount(), 312);

    // A copy starts without buffers and is independent of its source.
    zeGeometry copy(target);
    EXPECT_EQ(copy.GetNormalsBuffer(), nullptr);
    EXPECT_EQ(copy.GetFaces().Count(), 312u);
    target = zePlaneGeometry(1, 1, 1, 1);
    EXPECT_EQ(copy.GetFaces().Count(), 312u);

    zeGeometry g;
    EXPECT_EQ(g.GetType(), ZE_GEOMETRY_UNDEFINED);
    // The typed null selects the Init that takes a resource manager; on a bare geometry it reports
    // false.
    EXPECT_FALSE(g.Init(static_cast<zeResourceManager*>(nullptr)));
    EXPECT_TRUE(g.Finish());
}

TEST(Geometry, ToJSON)
{
    zeGeometry empty;
    EXPECT_STREQ(static_cast<char*>(empty.ToJSON()),
                 "{'name': ,'type': undefined Geometry',vertices': [],'verticesBuffer': [],}");

    // Two vertices, one face: the buffer part lists min(vertices, 3 * faces)
    // triples.
    zeVector3fArray vertices;
    vertices.Add(zeVector3<float>(1.5f, -2.0f, 0.25f));
    vertices.Add(zeVector3<float>(0.0f, 10.0f, -0.5f));
    zeVector3iArray faces;
    faces.Add(zeVector3<long>(1, 0, 1));
    zePolyhedronGeometry p(vertices, faces, 1, 0);
    const std::string head = "{'name': ,'type': PolyhedronGeometry',vertices': [    "
                             "{1.50,-2.00,0.25},    {0.00,10.00,-0.50}],'verticesBuffer': [";
    // ToJSON does not build the buffer itself, so its list stays empty until GetVerticesBuffer has
    // been called.
    EXPECT_EQ(std::string(static_cast<char*>(p.ToJSON())), head + "],}");
    p.GetVerticesBuffer();
    // Face (1, 0, 1) gives the triples of vertices 1, 0 and 1. Only min(2, 3) = 2 are listed, so
    // vertex 1 comes first and its repeat is left out.
    EXPECT_EQ(std::string(static_cast<char*>(p.ToJSON())),
              head + "    {0.00,10.00,-0.50},    {1.50,-2.00,0.25}],}");

    // More vertices than the buffer holds triples: the listing stops at the
    // buffer's end.
    for (int i = 0; i < 5; i++)
        vertices.Add(zeVector3<float>(0, 0, 0));
    // Now 7 vertices and still one face, so min(7, 3) = 3 triples are listed.
    zePolyhedronGeometry many(vertices, faces, 1, 0);
    many.GetVerticesBuffer();
    const std::string json = static_cast<char*>(many.ToJSON());
    // Cut off the vertex list first: its entries open with the same brace and would be counted as
    // well.
    const std::string buffer = json.substr(json.find("'verticesBuffer'"));
    size_t entries = 0;
    for (size_t at = buffer.find('{'); at != std::string::npos; at = buffer.find('{', at + 1))
        entries++;
    EXPECT_EQ(entries, 3u);
}

TEST(Geometry, AttributeAndCoordArrays)
{
    // A size of 2 gives two default entries, and the index -1 reads as the same default.
    zeAttributeArray attributes(2);
    for (int i = -1; i < 2; i++)
    {
        EXPECT_EQ(attributes.Get(i).GetData(), nullptr);
        EXPECT_EQ(attributes.Get(i).GetValue1(), 0);
        EXPECT_EQ(attributes.Get(i).GetValue2(), 0);
    }
    int datum = 0;
    // Add appends behind the two default entries, so the new one has index 2. Only the address of
    // the local is kept, and the copied array holds that same address.
    attributes.Add(zeAttribute(&datum, 7, -8));
    zeAttributeArray copy = attributes;
    EXPECT_EQ(copy.Get(2).GetData(), &datum);
    EXPECT_EQ(copy.Get(2).GetValue1(), 7);
    EXPECT_EQ(copy.Get(2).GetValue2(), -8);
    EXPECT_EQ(zePlaneGeometry(1, 1, 1, 1).GetAttributes().Count(), 0u);

    zeCoord c;
    // Every field gets a value of its own, so a swapped or dropped one would show after the copy
    // into the array.
    c.v1 = zeVector3<float>(1, 2, 3);
    c.v2 = zeVector3<float>(4, 5, 6);
    c.v3 = zeVector3<float>(7, 8, 9);
    c.t1 = zeVector2<float>(10, 11);
    c.t2 = zeVector2<float>(12, 13);
    c.n1 = 14;
    c.n2 = 15;
    zeCoords coords;
    coords.Add(c);
    const zeCoord& d = coords.Get(0);
    ExpectVec3(d.v3, 7, 8, 9, "v3");
    EXPECT_EQ(d.t2[1], 13.0f);
    EXPECT_EQ(d.n1, 14);
    EXPECT_EQ(d.n2, 15);
}
