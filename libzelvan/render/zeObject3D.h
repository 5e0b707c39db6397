// What the small 3D renderer (zeRender3D) draws: a 3D object is a scene node
// carrying a geometry and a material by value; the material says how to shade
// it (colour, opacity, texture, light direction, wireframe width, texture
// segmentation, polygon mode); the camera is the matrix that takes the
// object's model coordinates to clip space (model * camera, row vectors).
//
// Typical use, within one frame:
//     zeMesh mesh(zeSphereGeometry(0.5f, 13, 13, 0, 2 * pi, 0, pi), material);
//     mesh.SetModelMatrix(model);
//     zeCamera3D camera;
//     camera = projection;           // a zeGLMatrixf
//     render.Render(&mesh, &camera);
//
// A material does not own its texture (the texture manager does); callers set
// the texture pointer and the GL name to bind separately.
#ifndef ZE_RENDER_ZEOBJECT3D_H
#define ZE_RENDER_ZEOBJECT3D_H

#include <cstdint>

#include "foundation/zeText0.h"
#include "math/zeVector.h"
#include "render/zeGLMatrix.h"
#include "render/zeGeometry.h"
#include "render/zeSceneNode.h"
#include "resources/zeResource.h"

class zeTexture;

// How a material's faces are drawn.
enum zeMaterialPolygonMode : int32_t
{
    ZE_POLYGON_FILL = 0,  // filled triangles (also any value but 1 and 2)
    ZE_POLYGON_LINES = 1, // each face a closed line loop of its three corners
    ZE_POLYGON_POINTS = 2 // every face corner a point
};

class zeMaterialBase : public zeResourceElement
{
public:
    // Id -1, no name, type text "MaterialBase", opacity 1, wireframe width 0,
    // texture segments 1 x 1, light (-1, -1, -1).
    zeMaterialBase();
    zeMaterialBase(int id, const zeText0& name);
    zeMaterialBase(const zeMaterialBase& other);
    // Copies id, name, type text and every value; not the resource manager.
    zeMaterialBase& operator=(const zeMaterialBase& other);
    ~zeMaterialBase() override;

    int GetId() const { return m_Id; }
    const zeText0& GetName() const { return m_Name; }
    const zeText0& GetTypeText() const { return m_TypeText; }

    float GetOpacity() const { return m_Opacity; }
    void SetOpacity(float opacity) { m_Opacity = opacity; }
    float GetWireframeWidth() const { return m_WireframeWidth; }
    void SetWireframeWidth(float width) { m_WireframeWidth = width; }
    float GetTexWSegments() const { return m_TexWSegments; }
    float GetTexHSegments() const { return m_TexHSegments; }
    void SetTexSegments(float w, float h)
    {
        m_TexWSegments = w;
        m_TexHSegments = h;
    }
    // The light direction (callers give a normalised vector).
    zeVector3<float>& GetLight() { return m_Light; }
    const zeVector3<float>& GetLight() const { return m_Light; }
    void SetLight(const zeVector3<float>& light) { m_Light = light; }

protected:
    int m_Id;
    zeText0 m_Name;
    zeText0 m_TypeText;
    float m_Opacity;
    // Stored and copied; nothing in the system reads them.
    bool m_bFlag;
    int32_t m_Values[4];
    bool m_bFlag2;
    bool m_bFlag3;
    float m_WireframeWidth;
    float m_TexWSegments;
    float m_TexHSegments;
    zeVector3<float> m_Light;
    // Stored and copied; nothing in the system reads them.
    float m_Values2[6];
};

class zeMaterial : public zeMaterialBase
{
public:
    // The base defaults, type text "Material", colour white, no texture (GL
    // name -1), filled triangles.
    zeMaterial();
    zeMaterial(const zeMaterial& other);
    // Copies every field of both classes; not the resource manager.
    zeMaterial& operator=(const zeMaterial& other);
    ~zeMaterial() override;

    // RGB, each 0 to 1.
    zeVector3<float>& GetColor() { return m_Color; }
    const zeVector3<float>& GetColor() const { return m_Color; }
    void SetColor(const zeVector3<float>& color) { m_Color = color; }

    // Not owned. When set, the renderer enables texturing and binds the GL
    // name below on texture unit 0.
    zeTexture* GetTexture() const { return m_pTexture; }
    void SetTexture(zeTexture* texture) { m_pTexture = texture; }
    int GetTextureGLId() const { return m_TextureGLId; }
    void SetTextureGLId(int glid) { m_TextureGLId = glid; }

    int GetPolygonMode() const { return m_PolygonMode; }
    void SetPolygonMode(int mode) { m_PolygonMode = mode; }

protected:
    // Stored and copied; nothing in the system reads them.
    zeVector3<float> m_Vector1;
    zeVector3<float> m_Vector2;
    zeVector3<float> m_Color;
    zeTexture* m_pTexture;
    int m_TextureGLId;
    int m_PolygonMode;
    // Stored and copied; nothing in the system reads it.
    int32_t m_Value;
};

// A scene node with a geometry and a material. The transform drawn is the
// node's model matrix; position, scale and rotation are only stored.
class zeObject3D : public zeSceneNode
{
public:
    // Empty geometry (type -1), default material, position (0, 0, 0), scale
    // (1, 1, 1), rotation (0, 0, 0), identity model matrix, id 0.
    zeObject3D();
    // The same, then copies of the geometry and the material.
    zeObject3D(const zeGeometry& geometry, const zeMaterial& material);
    zeObject3D(const zeObject3D& other);
    zeObject3D& operator=(const zeObject3D& other);
    ~zeObject3D() override;

    zeGeometry& GetGeometry() { return m_Geometry; }
    zeMaterial& GetMaterial() { return m_Material; }
    zeVector3<float>& GetPosition() { return m_Position; }
    zeVector3<float>& GetScale() { return m_Scale; }
    zeVector3<float>& GetRotation() { return m_Rotation; }

protected:
    zeGeometry m_Geometry;
    zeMaterial m_Material;
    zeVector3<float> m_Position;
    zeVector3<float> m_Scale;
    zeVector3<float> m_Rotation;
};

// A 3D object built from a geometry and a material.
class zeMesh : public zeObject3D
{
public:
    zeMesh(const zeGeometry& geometry, const zeMaterial& material);
    ~zeMesh() override;
};

class zePoints : public zeObject3D
{
public:
    ~zePoints() override;
};

// The camera: the matrix the renderer multiplies the object's model matrix
// with (model * camera). It starts as the zero matrix, which maps every
// vertex to the origin: assign a projection (operator= with a zeGLMatrixf)
// before drawing. The eye and target positions are stored and copied only.
class zeCamera3D : public zeGLMatrixf
{
public:
    // Zero matrix, eye (0, 0, -10), target (0, 0, 0).
    zeCamera3D();
    // Zero matrix and the other camera's eye and target.
    zeCamera3D(const zeCamera3D& other);
    // Copies the eye and target; the matrix stays as it was.
    zeCamera3D& operator=(const zeCamera3D& other);
    // Copies the sixteen entries; eye and target stay as they were.
    zeCamera3D& operator=(const zeGLMatrixf& matrix);
    ~zeCamera3D() override;

    zeVector3<float>& GetEye() { return m_Eye; }
    zeVector3<float>& GetTarget() { return m_Target; }

protected:
    zeVector3<float> m_Eye;
    zeVector3<float> m_Target;
};

#endif
