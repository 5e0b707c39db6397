/*
 * Builds and copies the values the 3D renderer draws: materials, objects and cameras. The material
 * copy constructors set defaults and then assign, so a material's operator= is the one list of
 * fields to copy. zeObject3D lists its fields in both its copy constructor and its operator=, and
 * a new field must be added to both.
 */
#include "render/zeObject3D.h"

// zeMaterialBase

zeMaterialBase::zeMaterialBase()
    : m_Id(-1), m_TypeText("MaterialBase"), m_Opacity(1.0f), m_bFlag(true), m_Values{0, 0, 0, 0},
      m_bFlag2(true), m_bFlag3(true), m_WireframeWidth(0.0f), m_TexWSegments(1.0f),
      m_TexHSegments(1.0f),
      m_Light(-1.0f, -1.0f, -1.0f), m_Values2{0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}
{
}

zeMaterialBase::zeMaterialBase(int id, const zeText0& name) : zeMaterialBase()
{
    m_Id = id;
    m_Name = name;
}

zeMaterialBase::zeMaterialBase(const zeMaterialBase& other) : zeMaterialBase()
{
    *this = other;
}

// The zeResourceElement part is not assigned, so the target keeps its own. A field left out here
// would silently keep its default in every copy-constructed material.
zeMaterialBase& zeMaterialBase::operator=(const zeMaterialBase& other)
{
    if (this == &other)
        return *this;
    m_Id = other.m_Id;
    m_Name = other.m_Name;
    m_TypeText = other.m_TypeText;
    m_Opacity = other.m_Opacity;
    m_bFlag = other.m_bFlag;
    for (int i = 0; i < 4; i++)
        m_Values[i] = other.m_Values[i];
    m_bFlag2 = other.m_bFlag2;
    m_bFlag3 = other.m_bFlag3;
    m_WireframeWidth = other.m_WireframeWidth;
    m_TexWSegments = other.m_TexWSegments;
    m_TexHSegments = other.m_TexHSegments;
    m_Light = other.m_Light;
    for (int i = 0; i < 6; i++)
        m_Values2[i] = other.m_Values2[i];
    return *this;
}

zeMaterialBase::~zeMaterialBase() {}

// zeMaterial

zeMaterial::zeMaterial()
    : m_Vector1(0.0f, 0.0f, 0.0f), m_Vector2(0.0f, 0.0f, 0.0f), m_Color(1.0f, 1.0f, 1.0f),
      m_pTexture(nullptr), m_TextureGLId(-1), m_PolygonMode(ZE_POLYGON_FILL), m_Value(0)
{
    // Set in the body because a constructor cannot initialise a base class's member in its own
    // initialiser list.
    m_TypeText = "Material";
}

zeMaterial::zeMaterial(const zeMaterial& other) : zeMaterial()
{
    *this = other;
}

zeMaterial& zeMaterial::operator=(const zeMaterial& other)
{
    if (this == &other)
        return *this;
    zeMaterialBase::operator=(other);
    m_Vector1 = other.m_Vector1;
    m_Vector2 = other.m_Vector2;
    m_Color = other.m_Color;
    // Copies the pointer alone, so both materials then refer to the same texture.
    m_pTexture = other.m_pTexture;
    m_TextureGLId = other.m_TextureGLId;
    m_PolygonMode = other.m_PolygonMode;
    m_Value = other.m_Value;
    return *this;
}

zeMaterial::~zeMaterial() {}

// zeObject3D

zeObject3D::zeObject3D()
    : m_Position(0.0f, 0.0f, 0.0f), m_Scale(1.0f, 1.0f, 1.0f), m_Rotation(0.0f, 0.0f, 0.0f)
{
}

zeObject3D::zeObject3D(const zeGeometry& geometry, const zeMaterial& material) : zeObject3D()
{
    m_Geometry = geometry;
    m_Material = material;
}

// The base is named explicitly: a hand-written copy constructor would otherwise default-construct
// the scene node part and lose its state.
zeObject3D::zeObject3D(const zeObject3D& other)
    : zeSceneNode(other), m_Geometry(other.m_Geometry), m_Material(other.m_Material),
      m_Position(other.m_Position), m_Scale(other.m_Scale), m_Rotation(other.m_Rotation)
{
}

zeObject3D& zeObject3D::operator=(const zeObject3D& other)
{
    if (this == &other)
        return *this;
    zeSceneNode::operator=(other);
    m_Geometry = other.m_Geometry;
    m_Material = other.m_Material;
    m_Position = other.m_Position;
    m_Scale = other.m_Scale;
    m_Rotation = other.m_Rotation;
    return *this;
}

zeObject3D::~zeObject3D() {}

zeMesh::zeMesh(const zeGeometry& geometry, const zeMaterial& material)
    : zeObject3D(geometry, material)
{
}

zeMesh::~zeMesh() {}

// No constructor is declared, so points start with the default geometry and material, to be filled
// in through the getters.
zePoints::~zePoints() {}

// zeCamera3D

zeCamera3D::zeCamera3D() : zeGLMatrixf(true), m_Eye(0.0f, 0.0f, -10.0f), m_Target(0.0f, 0.0f, 0.0f)
{
}

// The other camera's matrix is not read, so a copy needs a projection assigned before it draws
// anything useful.
zeCamera3D::zeCamera3D(const zeCamera3D& other)
    : zeGLMatrixf(true), m_Eye(other.m_Eye), m_Target(other.m_Target)
{
}

zeCamera3D& zeCamera3D::operator=(const zeCamera3D& other)
{
    m_Eye = other.m_Eye;
    m_Target = other.m_Target;
    return *this;
}

// The overload follows the static type of the right-hand side: assigning a zeCamera3D picks the
// operator above and leaves the matrix alone, while the same camera passed as a const zeGLMatrixf&
// comes here and copies just the matrix.
zeCamera3D& zeCamera3D::operator=(const zeGLMatrixf& matrix)
{
    zeGLMatrixf::operator=(matrix);
    return *this;
}

zeCamera3D::~zeCamera3D() {}
