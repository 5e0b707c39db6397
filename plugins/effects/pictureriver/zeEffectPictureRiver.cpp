#include "zeEffectPictureRiver.h"

#include <GL/glew.h>

#include <cmath>

#include "config/zeConfig.h"
#include "config/zeConfigDefinition.h"
#include "render/zeRenderManager.h"
#include "resources/zePlugin.h"
#include "zeEffectFrame.h"

namespace
{

struct Binding
{
    int reference;
    const char* name;
};

// Every bound reference with its parameter's name, in binding order.
const Binding s_Bindings[] = {
    {zeEffectPictureRiver::ALPHA, "alpha"},
    {zeEffectPictureRiver::COLOR, "color"},
    {zeEffectPictureRiver::SYNCRO, "syncro"},
    {zeEffectPictureRiver::PHASE, "phase"},
    {zeEffectPictureRiver::BLENDING, "blending"},
    {zeEffectPictureRiver::IMAGES, "images"},
    {zeEffectPictureRiver::VELOCITY, "velocity"},
    {zeEffectPictureRiver::FLOW_MODE, "flow_mode"},
    {zeEffectPictureRiver::TRANSLATEX, "translatex"},
    {zeEffectPictureRiver::TRANSLATEY, "translatey"},
    {zeEffectPictureRiver::TRANSLATEZ, "translatez"},
    {zeEffectPictureRiver::ROTATEX, "rotatex"},
    {zeEffectPictureRiver::ROTATEY, "rotatey"},
    {zeEffectPictureRiver::ROTATEZ, "rotatez"},
    {zeEffectPictureRiver::SCALEX, "scalex"},
    {zeEffectPictureRiver::SCALEY, "scaley"},
    {zeEffectPictureRiver::SCALEZ, "scalez"},
};

// A perspective projection of fovy degrees multiplied into the current
// matrix.
void Perspective(double fovy, double aspect, double znear, double zfar)
{
    const double top = znear * std::tan(fovy * M_PI / 360.0);
    const double right = top * aspect;
    glFrustum(-right, right, -top, top, znear, zfar);
}

// One textured quad of four (s, t, x, y) corners. An image without a
// texture is left out (drawn, it would be a plain quad in the drawing colour
// over whatever lies below): the layers below show on its side.
void Quad(unsigned int texture, const float (&corners)[4][4])
{
    if (texture == 0)
        return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    for (const float* c : corners)
    {
        glTexCoord2f(c[0], c[1]);
        glVertex2f(c[2], c[3]);
    }
    glEnd();
}

} // namespace

zeEffectPictureRiver::zeEffectPictureRiver()
    : m_iFlowMode(0), m_iImageA(0), m_iImageB(0), m_GLIdA(0), m_GLIdB(0), m_fSeam(0.0f),
      m_fVelocity(0.0f), m_fSpeed(0.0f), m_fLastSpeed(0.0f), m_fLeft(0.0f), m_fRight(0.0f),
      m_fBottom(0.0f), m_fTop(0.0f)
{
    SetName("pictureriver");
}

zeEffectPictureRiver::~zeEffectPictureRiver()
{
    zeEffectPictureRiver::Finish();
}

zeConfigDefinition* zeEffectPictureRiver::GetDefinition(zeConfigDefinition* definition)
{
    zeConfigDefinition* def = zeEffect::GetDefinition(definition);
    if (def == nullptr)
        return def;
    const zeValue invalid(zeText0("INVALID"), ZE_VALUE_UNDEFINED);
    def->Add("images", ZE_PARAM_TEXTURE, IMAGES, invalid, "");
    def->Add("blending", ZE_PARAM_BLENDING, BLENDING, invalid, "");
    def->Add("velocity", ZE_PARAM_FUNCTION, VELOCITY, zeValue("0.001", "FUNCTION"), "");
    def->Add("flow_mode", ZE_PARAM_NUM, FLOW_MODE, zeValue("0", "INT"), "");
    def->Add("translatex", ZE_PARAM_TRANSLATEX, TRANSLATEX, zeValue("0.0", "FUNCTION"), "");
    def->Add("translatey", ZE_PARAM_TRANSLATEY, TRANSLATEY, zeValue("0.0", "FUNCTION"), "");
    def->Add("translatez", ZE_PARAM_TRANSLATEZ, TRANSLATEZ, zeValue("-1.0", "FUNCTION"), "");
    def->Add("rotatex", ZE_PARAM_ROTATEX, ROTATEX, zeValue("0", "FUNCTION"), "");
    def->Add("rotatey", ZE_PARAM_ROTATEY, ROTATEY, zeValue("0.0", "FUNCTION"), "");
    def->Add("rotatez", ZE_PARAM_ROTATEZ, ROTATEZ, zeValue("0.0", "FUNCTION"), "");
    def->Add("scalex", ZE_PARAM_SCALEX, SCALEX, zeValue("1.0", "FUNCTION"), "");
    def->Add("scaley", ZE_PARAM_SCALEY, SCALEY, zeValue("1.0", "FUNCTION"), "");
    def->Add("scalez", ZE_PARAM_SCALEZ, SCALEZ, zeValue("1.0", "FUNCTION"), "");
    return def;
}

bool zeEffectPictureRiver::Init()
{
    if (!PreInit())
        return false;
    // A missing parameter is logged by the binding; the effect goes on.
    for (const Binding& b : s_Bindings)
        m_Config.DefineParamIndex(b.reference, b.name);
    updateParameters();

    // The strip starts with its first image filling the frame and the next
    // one waiting at the edge it will enter from: the low edge for a
    // forward (or still) flow, the high edge for a backward one.
    SetFrame();
    const float low = m_iFlowMode == 0 ? m_fLeft : m_fBottom;
    const float high = m_iFlowMode == 0 ? m_fRight : m_fTop;
    const int n = ImageCount();
    const unsigned int next = n > 1 ? 1u : 0u;
    if (m_fVelocity >= 0.0f)
    {
        m_fSeam = low;
        m_iImageA = next;
        m_iImageB = 0;
    }
    else
    {
        m_fSeam = high;
        m_iImageA = 0;
        m_iImageB = next;
    }
    m_GLIdA = ImageGLId(m_iImageA);
    m_GLIdB = ImageGLId(m_iImageB);
    TellMissingImages();

    m_fSpeed = m_fVelocity;
    m_fLastSpeed = m_fSpeed;
    return true;
}

bool zeEffectPictureRiver::Finish()
{
    return PreFinish();
}

void zeEffectPictureRiver::Interaction(zeIODeviceManager*) {}

void zeEffectPictureRiver::updateParameters()
{
    m_fVelocity = static_cast<float>(m_Config.Eval(zeRef(VELOCITY), m_EffectState.tempo.m_Angle));
    m_iFlowMode = m_Config.Int(zeRef(FLOW_MODE));
}

int zeEffectPictureRiver::ImageCount()
{
    return m_Config[zeRef(IMAGES)].GetValuesCount();
}

unsigned int zeEffectPictureRiver::ImageGLId(unsigned int position)
{
    zeParam& images = m_Config[zeRef(IMAGES)];
    if (static_cast<int>(position) >= images.GetValuesCount())
        return 0;
    return images.GetValue(static_cast<int>(position)).GetSubValue(0).GetGLId(&m_EffectState.tempo);
}

int zeEffectPictureRiver::ShownImageCount()
{
    int shown = 0;
    for (int i = 0; i < ImageCount(); i++)
        shown += ImageGLId(static_cast<unsigned int>(i)) != 0;
    return shown;
}

void zeEffectPictureRiver::TellMissingImages()
{
    const int n = ImageCount();
    if (ShownImageCount() > 0)
        return;
    // A new object's "images" holds one value without a name; a value may
    // also name a picture the data folder lacks.
    const zeText0 why =
        n == 0   ? zeText0("it has no value")
        : n == 1 ? zeText0("its one value names no picture of the project")
                 : zeText0("none of its ") + IntToStr(n) + " values names a picture of the project";
    zeLogWarning(zeText0("pictureriver \"") + GetLabelName() + "\": \"images\" holds no image (" +
                 why + "): nothing is drawn until \"images\" names a picture of the data folder");
}

float zeEffectPictureRiver::SetFrame()
{
    zeRenderManager* render = zeFrameRenderManager(*this);
    const int w = render != nullptr ? render->ScreenWidth() : 0;
    const int h = render != nullptr ? render->ScreenHeight() : 0;
    const float ratio = (w != 0 && h != 0) ? static_cast<float>(h) / static_cast<float>(w) : 1.0f;
    m_fLeft = -0.5f;
    m_fRight = 0.5f;
    m_fBottom = -0.5f * ratio;
    m_fTop = 0.5f * ratio;
    return ratio;
}

float zeEffectPictureRiver::FlowStep()
{
    const float low = m_iFlowMode == 0 ? m_fLeft : m_fBottom;
    const float high = m_iFlowMode == 0 ? m_fRight : m_fTop;
    const unsigned int n = static_cast<unsigned int>(ImageCount());

    m_fSeam += m_fSpeed;
    // A seam exactly on an edge stays; beyond it the strip advances by one
    // image, however far the seam went.
    if ((m_fSeam < low || m_fSeam > high) && n > 0)
    {
        if (m_fSpeed > 0.0f)
        {
            m_iImageB = m_iImageA;
            m_iImageA = (m_iImageA + 1) % n;
        }
        else
        {
            m_iImageA = m_iImageB;
            m_iImageB = (m_iImageB + 1) % n;
        }
        m_GLIdA = ImageGLId(m_iImageA);
        m_GLIdB = ImageGLId(m_iImageB);
        if (m_fSeam < low)
            m_fSeam = high;
        if (m_fSeam > high)
            m_fSeam = low;
    }
    return 1.0f - (m_fSeam - low) / (high - low);
}

void zeEffectPictureRiver::DrawQuads(float u)
{
    const float l = m_fLeft;
    const float r = m_fRight;
    const float b = m_fBottom;
    const float t = m_fTop;
    const float s = m_fSeam;
    if (m_iFlowMode == 0)
    {
        // Horizontal: t runs from 0 at the bottom to -1 at the top (the
        // textures repeat), so the image stands upright.
        Quad(m_GLIdA, {{u, 0.0f, l, b}, {u, -1.0f, l, t}, {1.0f, -1.0f, s, t}, {1.0f, 0.0f, s, b}});
        Quad(m_GLIdB, {{0.0f, 0.0f, s, b}, {0.0f, -1.0f, s, t}, {u, -1.0f, r, t}, {u, 0.0f, r, b}});
    }
    else
    {
        Quad(m_GLIdA, {{0.0f, 1.0f - u, l, b},
                       {0.0f, 0.0f, l, s},
                       {1.0f, 0.0f, r, s},
                       {1.0f, 1.0f - u, r, b}});
        Quad(m_GLIdB, {{0.0f, 1.0f, l, s},
                       {0.0f, 1.0f - u, l, t},
                       {1.0f, 1.0f - u, r, t},
                       {1.0f, 1.0f, r, s}});
    }
}

void zeEffectPictureRiver::Draw(zeTempo* tempo, zeEffectState* state)
{
    PreDraw(tempo, state);
    const float ratio = SetFrame();
    // Without images there is no strip to move or show.
    if (ImageCount() == 0)
        return;

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    Perspective(45.0, 1.0 / ratio, 0.1, 4000.0);
    glEnable(GL_BLEND);

    // The placement goes into the projection; the model-view stays the
    // identity.
    auto at = [this](int reference) { return static_cast<float>(m_Config.Eval(zeRef(reference))); };
    glTranslatef(at(TRANSLATEX), at(TRANSLATEY), at(TRANSLATEZ));
    glRotatef(at(ROTATEX), 1.0f, 0.0f, 0.0f);
    glRotatef(at(ROTATEY), 0.0f, 1.0f, 0.0f);
    glRotatef(at(ROTATEZ), 0.0f, 0.0f, 1.0f);
    glScalef(at(SCALEX), at(SCALEY), at(SCALEZ));

    SetColor(m_Config[zeRef(COLOR)].GetValue(-1), m_Config[zeRef(ALPHA)].GetValue(-1),
             m_EffectState);
    SetBlending(
        static_cast<zeBlendingModes>(m_Config[zeRef(BLENDING)].GetValue(-1).GetSubValue(0).Int()));

    updateParameters();
    m_fLastSpeed = m_fSpeed;
    const double d = GetTempoDelta();
    const double factor = d <= 1.0 ? d : (d - 1.0) * 10.0 + 1.0;
    m_fSpeed = static_cast<float>(factor * m_fVelocity);
    if (m_fSpeed != m_fLastSpeed)
        zeLogPush("Flow velocity: " + FloatToStr(m_fSpeed));

    DrawQuads(FlowStep());

    glBindTexture(GL_TEXTURE_2D, 0);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

ZE_EFFECT_PLUGIN(Effect, zeEffectPictureRiverFactory, zeEffectPictureRiver)
