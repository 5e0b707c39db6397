// The GUI manager and its widgets. zeGUIManager is the resource (type 11,
// "guimanager") that keeps the host's native window and display handles and
// offers plug-ins one drawing service: an information window, a translucent
// grey rectangle with lines of text, drawn once in the current GL context.
// Window creation is not available (NewWindow says so and returns null).
//
// The widgets: zeGuiObject (knows the resource manager), zeWidget (draws,
// interacts, updates), zeWindow (the information window) and ze3dWidget (a
// widget that is also a scene node; it does nothing yet).
//
// Drawing needs a current GL context; it works in the units of the current
// projection and leaves its colour in the GL state.
#ifndef ZE_RENDER_ZEGUIMANAGER_H
#define ZE_RENDER_ZEGUIMANAGER_H

#include "foundation/zeAbstract.h"
#include "foundation/zeArrays.h"
#include "foundation/zeText0.h"
#include "render/zePlatform.h"
#include "render/zeSceneNode.h"
#include "resources/zeResource.h"

class zeResourceManager;
class zeTextHeap;

class zeGuiObject : public zeAbstract
{
public:
    // No resource manager.
    zeGuiObject();
    ~zeGuiObject() override;

    using zeAbstract::Init;
    // Returns false and does nothing else.
    bool Finish() override;
    // Stores the resource manager and sets the initialized flag; true.
    virtual bool Init(zeResourceManager* manager);

    zeResourceManager* GetResourceManager() const { return m_pResourceManager; }

protected:
    zeResourceManager* m_pResourceManager;
};

class zeWidget : public zeGuiObject
{
public:
    ~zeWidget() override;
    // True when something was drawn.
    virtual bool Draw() = 0;
    virtual void Interaction() = 0;
    virtual void Update() = 0;
};

// A rectangle with lines of text. The rectangle is grey (0.3, 0.3, 0.3) at
// alpha 0.75; the lines fill its height, each one unit of a scale of
// height / lines high, their starts 1.2 units apart, drawn with the first
// font of the font manager.
class zeWindow : public zeWidget
{
public:
    // No lines.
    zeWindow();
    ~zeWindow() override;

    using zeGuiObject::Init;
    // zeGuiObject::Init with the manager, then stores the rectangle; true.
    virtual bool Init(zeResourceManager* manager, float x, float y, float width, float height);

    // Its lines become copies of the given ones.
    void SetInfo(zeTextArray& lines);
    const zeTextArray& GetInfo() const { return m_Lines; }

    // Draws the rectangle, then the lines when a font is loaded, there are
    // lines and the height is above 0. True when lines were drawn.
    bool Draw() override;
    void Interaction() override;
    void Update() override;

    float GetX() const { return m_X; }
    float GetY() const { return m_Y; }
    float GetWidth() const { return m_Width; }
    float GetHeight() const { return m_Height; }

protected:
    zeTextArray m_Lines;
    float m_X;
    float m_Y;
    float m_Width;
    float m_Height;
};

// A widget that is also a scene node; it draws and does nothing.
class ze3dWidget : public zeWidget, public zeSceneNode
{
public:
    ze3dWidget();
    ~ze3dWidget() override;

    using zeSceneNode::Draw;
    using zeWidget::Finish;
    using zeWidget::Init;
    bool Draw() override;
    void Interaction() override;
    void Update() override;
};

class zeGUIManager : public zeResource
{
public:
    // Resource type 11, name and label "guimanager", no handles, no objects.
    zeGUIManager();
    ~zeGUIManager() override;

    // Nothing to do; true.
    bool Init() override;
    bool Finish() override;
    using zeResource::Init;
    // Keeps the host's display handle and its window as the op window; true.
    virtual bool Init(zeWindowHandle window, void* display);

    void SetDisplay(void* display) { m_pDisplay = display; }
    void* GetDisplay() const { return m_pDisplay; }
    void SetOpWindowHandle(zeWindowHandle window) { m_OpWindow = window; }
    zeWindowHandle GetOpWindowHandle() const { return m_OpWindow; }
    void SetVisWindowHandle(zeWindowHandle window) { m_VisWindow = window; }
    zeWindowHandle GetVisWindowHandle() const { return m_VisWindow; }

    // Not available: logs that it is not implemented, pushes "NewWindow" on
    // the heap and returns null.
    zeWindow* NewWindow(float x, float y, float width, float height, zeTextHeap& heap);

    // Draws an information window once at the rectangle with the lines (see
    // zeWindow); nothing stays afterwards. True when lines were drawn.
    bool DisplayInfoWindow(float x, float y, float width, float height, zeTextArray& lines);

    zeGuiObjectArray& GetGuiObjects() { return m_GuiObjects; }

protected:
    void* m_pDisplay;
    zeWindowHandle m_OpWindow;
    zeWindowHandle m_VisWindow;
    zeGuiObjectArray m_GuiObjects;
};

#endif
