/*
 * Draws an information window, a tinted rectangle with text lines over it, straight into the
 * current GL context, and keeps the host's window and display handles. DisplayInfoWindow builds a
 * temporary zeWindow, hands it the manager, rectangle and lines, and draws it once. Init must come
 * before Draw, because the font is reached through the stored resource manager. The remaining
 * widget methods are empty or return fixed results.
 */
#include "render/zeGuiManager.h"

#include <GL/glew.h>

#include "foundation/zeDebug.h"
#include "render/zeFont.h"
#include "render/zeFontManager.h"
#include "resources/zeResourceManager.h"

// zeGuiObject

zeGuiObject::zeGuiObject() : m_pResourceManager(nullptr) {}

zeGuiObject::~zeGuiObject() {}

bool zeGuiObject::Finish()
{
    return false;
}

bool zeGuiObject::Init(zeResourceManager* manager)
{
    m_pResourceManager = manager;
    zeAbstract::Init();
    return true;
}

zeWidget::~zeWidget() {}

// zeWindow

namespace
{

// The first font of the font manager's list; null when there is none.
zeFont* FirstFont(zeResourceManager* manager)
{
    if (manager == nullptr || manager->GetFontMan() == nullptr)
        return nullptr;
    return manager->GetFontMan()->GetFonts().Get(0);
}

} // namespace

zeWindow::zeWindow() : m_X(0.0f), m_Y(0.0f), m_Width(0.0f), m_Height(0.0f) {}

zeWindow::~zeWindow() {}

bool zeWindow::Init(zeResourceManager* manager, float x, float y, float width, float height)
{
    zeGuiObject::Init(manager);
    m_X = x;
    m_Y = y;
    m_Width = width;
    m_Height = height;
    return true;
}

void zeWindow::SetInfo(zeTextArray& lines)
{
    m_Lines = lines;
}

bool zeWindow::Draw()
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Texture 0 replaces whatever texture the host left bound, so that the rectangle shows its
    // plain colour.
    glBindTexture(GL_TEXTURE_2D, 0);

    glColor4f(0.3f, 0.3f, 0.3f, 0.75f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(m_X, m_Y);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(m_X + m_Width, m_Y);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(m_X + m_Width, m_Y + m_Height);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(m_X, m_Y + m_Height);
    glEnd();

    zeFont* font = FirstFont(m_pResourceManager);
    // The rectangle is already drawn at this point. The height test is written negated so that a
    // NaN height is refused too; a height of 0 would make s zero and the divisions below
    // meaningless.
    if (font == nullptr || m_Lines.Count() == 0 || !(m_Height > 0.0f))
        return false;

    // Each line one unit of the scaled space high, 1.2 units between starts.
    // The scale is undone afterwards, so that later drawing (another window
    // included) is not scaled with it.
    const float s = m_Height / static_cast<float>(m_Lines.Count());
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    GLint matrixMode = GL_MODELVIEW;
    // The pop has to act on the same matrix stack as the push, even if font->Draw leaves another
    // matrix mode selected.
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    glPushMatrix();
    glScalef(s, s, s);
    for (int i = 0; i < static_cast<int>(m_Lines.Count()); i++)
    {
        zeText0 line = m_Lines.Get(i);
        font->Draw(m_X / s, m_Y / s + 1.2f * static_cast<float>(i), line, 1.0f, 0, 1.0f, 1.0f,
                   0.0f);
    }
    glMatrixMode(static_cast<GLenum>(matrixMode));
    glPopMatrix();
    return true;
}

void zeWindow::Interaction() {}

void zeWindow::Update() {}

// ze3dWidget

ze3dWidget::ze3dWidget() {}

ze3dWidget::~ze3dWidget() {}

bool ze3dWidget::Draw()
{
    return false;
}

void ze3dWidget::Interaction() {}

void ze3dWidget::Update() {}

// zeGUIManager

zeGUIManager::zeGUIManager() : m_pDisplay(nullptr), m_OpWindow(nullptr), m_VisWindow(nullptr)
{
    SetResourceType(ZE_RESOURCE_GUI);
    SetName("guimanager");
    SetLabelName("guimanager");
}

zeGUIManager::~zeGUIManager() {}

bool zeGUIManager::Init()
{
    return true;
}

bool zeGUIManager::Finish()
{
    return true;
}

bool zeGUIManager::Init(zeWindowHandle window, void* display)
{
    m_pDisplay = display;
    m_OpWindow = window;
    return true;
}

zeWindow* zeGUIManager::NewWindow(float x, float y, float width, float height, zeTextHeap& heap)
{
    if (ZEDebug2 != nullptr)
        ZEDebug2->Message(zeText0("zeGUIManager::NewWindow NOT IMPLEMENTED > x: ") + FloatToStr(x) +
                          " y: " + FloatToStr(y) + " width: " + FloatToStr(width) +
                          " height: " + FloatToStr(height));
    heap.Push("NewWindow");
    return nullptr;
}

bool zeGUIManager::DisplayInfoWindow(float x, float y, float width, float height,
                                     zeTextArray& lines)
{
    zeWindow window;
    // A failed cast passes null: the rectangle is still drawn, but no font is found and the result
    // is false.
    if (!window.Init(dynamic_cast<zeResourceManager*>(GetResourceManager()), x, y, width, height))
        return false;
    window.SetInfo(lines);
    return window.Draw();
}
