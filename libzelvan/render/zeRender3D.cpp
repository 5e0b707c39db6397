/*
 * Draws a tree of 3D objects and adapts two kinds of shader to the single interface the drawing
 * uses. For each object, zeRender3D::Render first recurses into the children, then fetches the
 * shader's input locations, starts the shader, sets the uniforms, points the attributes at the
 * geometry's buffers, draws, and switches the arrays off again. The order matters: uniform calls
 * act on the program in use, and the attribute pointers are read only when the draw call runs. The
 * calling thread needs the GL context.
 */
#include "render/zeRender3D.h"

#include "render/zeGLMatrix.h"
#include "render/zeObject3D.h"
#include "render/zeShader.h"
#include "render/zeShaderManager.h"

zeRender3DShader::~zeRender3DShader() {}

// zeRender3DProgram

zeRender3DProgram::~zeRender3DProgram() {}

bool zeRender3DProgram::IsInitialized()
{
    // The name is tested before the link status is asked for, because glGetProgramiv raises a GL
    // error for a name that is not a program.
    if (m_Program == 0 || glIsProgram(m_Program) == GL_FALSE)
        return false;
    // Starts as GL_FALSE so that a query that fails and writes nothing counts as not linked.
    GLint linked = GL_FALSE;
    glGetProgramiv(m_Program, GL_LINK_STATUS, &linked);
    return linked == GL_TRUE;
}

zeRender3DLocations zeRender3DProgram::GetLocations()
{
    zeRender3DLocations l;
    // GL refuses location queries on a program that is not linked, so the defaults of -1 are
    // returned without asking.
    if (!IsInitialized())
        return l;
    // An input that is declared but that the linker dropped as unused also comes back as -1.
    l.position = glGetAttribLocation(m_Program, "position");
    l.colors = glGetAttribLocation(m_Program, "colors");
    l.texcoord = glGetAttribLocation(m_Program, "t_coord");
    l.texcoordedge = glGetAttribLocation(m_Program, "t_coordedge");
    l.normal = glGetAttribLocation(m_Program, "normal");
    l.color = glGetUniformLocation(m_Program, "color");
    l.opacity = glGetUniformLocation(m_Program, "opacity");
    l.texture = glGetUniformLocation(m_Program, "t_image");
    l.projmatrix = glGetUniformLocation(m_Program, "projmatrix");
    l.wireframewidth = glGetUniformLocation(m_Program, "wireframe_width");
    l.wseg = glGetUniformLocation(m_Program, "wseg");
    l.hseg = glGetUniformLocation(m_Program, "hseg");
    l.light = glGetUniformLocation(m_Program, "a_light");
    return l;
}

void zeRender3DProgram::StartShader()
{
    glUseProgram(m_Program);
}

void zeRender3DProgram::StopShader()
{
    // A program that was in use before StartShader is not brought back; a caller that had one must
    // select it again.
    glUseProgram(0);
}

// zeRender3DRenderShader

zeRender3DRenderShader::~zeRender3DRenderShader() {}

bool zeRender3DRenderShader::IsInitialized()
{
    return m_pManager != nullptr && m_pManager->GetRenderShader()->Initialized();
}

zeRender3DLocations zeRender3DRenderShader::GetLocations()
{
    zeRender3DLocations l;
    // Without a manager the defaults of -1 stand, which reads as a shader with no inputs.
    if (m_pManager == nullptr)
        return l;
    l.color = m_pManager->GetRSHColorIndex();
    l.opacity = m_pManager->GetRSHOpacityIndex();
    l.colors = m_pManager->GetRSHColorsIndex();
    l.position = m_pManager->GetRSHPositionIndex();
    l.normal = m_pManager->GetRSHNormalIndex();
    l.texcoord = m_pManager->GetRSHTexCoordIndex();
    l.texcoordedge = m_pManager->GetRSHTexCoordEdgeIndex();
    l.projmatrix = m_pManager->GetRSHProjectionMatrixIndex();
    l.texture = m_pManager->GetRSHTextureIndex();
    l.wireframewidth = m_pManager->GetRSHWireframeWidthIndex();
    l.wseg = m_pManager->GetRSHTexWSegmentsIndex();
    l.hseg = m_pManager->GetRSHTexHSegmentsIndex();
    l.light = m_pManager->GetRSHLightIndex();
    return l;
}

void zeRender3DRenderShader::StartShader()
{
    if (m_pManager != nullptr)
        m_pManager->GetRenderShader()->StartShader();
}

void zeRender3DRenderShader::StopShader()
{
    if (m_pManager != nullptr)
        m_pManager->GetRenderShader()->StopShader();
}

// zeRender3D

namespace
{

// Stride 0 means tightly packed floats: with size 3, vertex 2 starts at float 6. The data is
// client memory that GL reads during the draw call, so it must stay valid until then, and no
// buffer may be bound to GL_ARRAY_BUFFER, or GL would take the pointer as an offset into it.
void EnableAttribute(int location, int size, const float* data)
{
    // Cast to GLuint, -1 would become a huge index that GL rejects with an error.
    if (location < 0)
        return;
    glEnableVertexAttribArray(static_cast<GLuint>(location));
    glVertexAttribPointer(static_cast<GLuint>(location), size, GL_FLOAT, GL_FALSE, 0, data);
}

// An array left enabled would make later draws read through a pointer whose buffer may be gone.
void DisableAttribute(int location)
{
    if (location >= 0)
        glDisableVertexAttribArray(static_cast<GLuint>(location));
}

} // namespace

bool zeRender3D::Render(zeObject3D* object, zeCamera3D* camera, zeRender3DShader* shader)
{
    if (object == nullptr || camera == nullptr || shader == nullptr || !shader->IsInitialized())
        return false;

    // The recursion is complete before this object's StartShader, since each child's call stops
    // the shader at its end and the uniforms set below would then have no program to go to. A
    // child that is not a zeObject3D becomes null in the cast and is turned away by the test
    // above, together with its own children.
    zeSceneNodePointerArray& childs = object->GetChilds();
    for (int i = 0; i < static_cast<int>(childs.Count()); i++)
        Render(dynamic_cast<zeObject3D*>(childs.Get(i)), camera, shader);

    const zeGLMatrixf matrix(object->GetModelMatrix() * (*camera));
    const zeRender3DLocations in = shader->GetLocations();

    zeGeometry& geometry = object->GetGeometry();
    zeMaterial& material = object->GetMaterial();
    const int faces = static_cast<int>(geometry.GetFaces().Count());
    // The buffers hold three vertices for each face, without indices: 12 faces give 36 vertices.
    const GLsizei vertices = 3 * faces;

    shader->StartShader();

    if (material.GetTexture() != nullptr)
    {
        glEnable(GL_TEXTURE_2D);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(material.GetTextureGLId()));
    }

    glUniformMatrix4fv(in.projmatrix, 1, GL_FALSE, matrix.GetPointer());
    glUniform1i(in.texture, 0);
    glUniform1f(in.wireframewidth, material.GetWireframeWidth());
    glUniform1f(in.wseg, material.GetTexWSegments());
    glUniform1f(in.hseg, material.GetTexHSegments());
    const zeVector3<float> light = material.GetLight();
    const zeVector3<float> color = material.GetColor();
    // glUniform3fv reads three consecutive floats, so the components are copied into plain arrays
    // first.
    const float lightv[3] = {light[0], light[1], light[2]};
    const float colorv[3] = {color[0], color[1], color[2]};
    glUniform3fv(in.light, 1, lightv);
    glUniform3fv(in.color, 1, colorv);
    glUniform1f(in.opacity, material.GetOpacity());

    const float* positions = geometry.GetVerticesBuffer();
    const float* uvs = geometry.GetVerticesUVBuffer();
    EnableAttribute(in.position, 3, positions);
    EnableAttribute(in.colors, 3, geometry.GetColorBuffer());
    EnableAttribute(in.texcoord, 2, uvs);
    EnableAttribute(in.texcoordedge, 2, uvs);
    EnableAttribute(in.normal, 3, geometry.GetNormalsBuffer());

    switch (material.GetPolygonMode())
    {
        case ZE_POLYGON_LINES:
            // A line loop closes on its own first vertex, so each face needs its own call; two
            // faces are drawn with first = 0 and first = 3.
            for (GLint first = 0; first < vertices; first += 3)
                glDrawArrays(GL_LINE_LOOP, first, 3);
            break;
        case ZE_POLYGON_POINTS:
            glDrawArrays(GL_POINTS, 0, vertices);
            break;
        // Modes other than lines and points are drawn as filled triangles.
        default:
            glDrawArrays(GL_TRIANGLES, 0, vertices);
            break;
    }

    DisableAttribute(in.position);
    DisableAttribute(in.colors);
    DisableAttribute(in.texcoord);
    DisableAttribute(in.texcoordedge);
    DisableAttribute(in.normal);

    if (shader->IsInitialized())
        shader->StopShader();
    return true;
}
