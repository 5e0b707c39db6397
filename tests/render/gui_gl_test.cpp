// The GUI manager and its widgets: the handles it keeps, the window creation
// it refuses, and the information window drawn on a real GL context with its
// pixels and the GL state it leaves read back.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <string>

#include "foundation/zeAbstract.h"
#include "foundation/zeDebug.h"
#include "render/zeGuiManager.h"

#include "ze_gl_context.h"

namespace
{

// Pops the log's recent-message queue; true when one of them is text.
bool LoggedAndDrained(const std::string& text)
{
    bool found = false;
    // The loop runs until the queue is empty instead of stopping at a match, so nothing left over
    // can satisfy a later check. Calling it with an empty text and ignoring the result is a plain
    // drain.
    while (zeAbstract::ZEDebug2->Count() > 0)
    {
        zeText0 t = zeAbstract::ZEDebug2->Pop();
        if (std::string(static_cast<char*>(t)) == text)
            found = true;
    }
    return found;
}

zeTextArray Lines(int n)
{
    zeTextArray lines;
    for (int i = 0; i < n; i++)
        lines.Add(zeText0("line ") + IntToStr(i));
    return lines;
}

} // namespace

TEST(GuiManager, HandlesAndIdentity)
{
    zeGUIManager gui;
    EXPECT_EQ(gui.GetResourceType(), ZE_RESOURCE_GUI);
    EXPECT_EQ(static_cast<int>(gui.GetType()), 5);
    EXPECT_TRUE(gui.GetName() == "guimanager");
    EXPECT_TRUE(gui.GetLabelName() == "guimanager");
    EXPECT_EQ(gui.GetOpWindowHandle(), nullptr);
    EXPECT_EQ(gui.GetVisWindowHandle(), nullptr);
    EXPECT_EQ(gui.GetDisplay(), nullptr);
    EXPECT_EQ(gui.GetGuiObjects().Count(), 0u);

    // Only the addresses of these three matter. They differ, so a handle stored in the wrong place
    // fails the comparison.
    int window = 0, display = 0, vis = 0;
    EXPECT_TRUE(gui.Init(static_cast<zeWindowHandle>(&window), &display));
    EXPECT_EQ(gui.GetOpWindowHandle(), &window);
    EXPECT_EQ(gui.GetDisplay(), &display);
    EXPECT_EQ(gui.GetVisWindowHandle(), nullptr);
    gui.SetVisWindowHandle(&vis);
    EXPECT_EQ(gui.GetVisWindowHandle(), &vis);
    // Neither Init without arguments nor Finish clears the handles set before.
    EXPECT_TRUE(gui.Init());
    EXPECT_TRUE(gui.Finish());
    EXPECT_EQ(gui.GetOpWindowHandle(), &window);
}

TEST(GuiManager, NewWindowIsNotAvailable)
{
    zeGUIManager gui;
    zeTextHeap heap(2);
    // Empties the queue so that the message found below can only come from this NewWindow call.
    LoggedAndDrained("");
    EXPECT_EQ(gui.NewWindow(1, 2, 3, 4, heap), nullptr);
    EXPECT_TRUE(LoggedAndDrained("zeGUIManager::NewWindow NOT IMPLEMENTED > x: 1.000000 y: "
                                 "2.000000 width: 3.000000 height: 4.000000"));
    // The refused call still leaves one entry on the caller's heap, the method's name.
    EXPECT_EQ(heap.Count(), 1);
    EXPECT_STREQ(static_cast<char*>(heap.Pop()), "NewWindow");
}

TEST(GuiManager, WidgetsBasics)
{
    zeWindow window;
    EXPECT_FALSE(window.Initialized());
    EXPECT_TRUE(window.Init(nullptr, 1, 2, 3, 4));
    EXPECT_TRUE(window.Initialized());
    EXPECT_EQ(window.GetHeight(), 4.0f);
    // Finish reports false here even though Init succeeded.
    EXPECT_FALSE(window.Finish());

    zeTextArray lines = Lines(2);
    window.SetInfo(lines);
    // Changing the caller's array after SetInfo must not reach the window, which therefore has to
    // keep its own copy of the text.
    lines.Set(0, "changed");
    EXPECT_TRUE(window.GetInfo().Get(0) == "line 0");
    EXPECT_EQ(window.GetInfo().Count(), 2u);

    ze3dWidget widget;
    EXPECT_FALSE(widget.Draw());
    zeSceneNode* node = &widget;
    node->Update();
    node->Interaction();
    EXPECT_EQ(node->GetChilds().Count(), 0u);
    EXPECT_EQ(widget.GetId(), 0u);
}

TEST(GuiManager, InfoWindowDrawsItsRectangle)
{
    zetest::GLContext ctx(256, 256);
    ASSERT_TRUE(ctx.ok());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel of the 256 by 256 context, so the rectangle given to DisplayInfoWindow
    // and the positions given to ReadPixel are the same numbers.
    glOrtho(0, 256, 0, 256, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Without blending the rectangle's colour and alpha land in the buffer unmixed, which the
    // exact values below depend on.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    zeGUIManager gui;
    for (int n : {3, 0})
    {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        // Alignment and texture binding are set again in each pass, to values other than those
        // expected afterwards. Otherwise the second pass could succeed on what the first one left.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glBindTexture(GL_TEXTURE_2D, texture);
        zeTextArray lines = Lines(n);
        // No font to write with: the grey rectangle only.
        EXPECT_FALSE(gui.DisplayInfoWindow(10, 10, 200, 60, lines));

        struct
        {
            // The rectangle spans x 10 to 210 and y 10 to 70. The points lie two pixels to either
            // side of its edges, except one near the middle.
            int x, y;
            bool inside;
        } points[] = {{12, 12, true},   {208, 68, true}, {100, 40, true}, {8, 40, false},
                      {212, 40, false}, {100, 8, false}, {100, 72, false}};
        for (const auto& p : points)
        {
            unsigned char rgba[4];
            ctx.ReadPixel(p.x, p.y, rgba);
            // 0.3 * 255 is 76.5, which may round either way, hence the tolerance of 1; the alpha
            // 0.75 * 255 is 191.25, stored as 191.
            const int grey = p.inside ? 77 : 0;
            for (int c = 0; c < 3; c++)
                EXPECT_NEAR(rgba[c], grey, 1) << n << " lines at " << p.x << "," << p.y;
            EXPECT_NEAR(rgba[3], p.inside ? 191 : 0, 1) << p.x << "," << p.y;
        }

        GLint align = 0;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &align);
        EXPECT_EQ(align, 1);
        // Starts at -1 so that the expected 0 must have been written by GL.
        GLint bound = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(bound, 0);
        float color[4];
        glGetFloatv(GL_CURRENT_COLOR, color);
        EXPECT_FLOAT_EQ(color[0], 0.3f);
        EXPECT_FLOAT_EQ(color[3], 0.75f);
        float mv[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, mv);
        for (int i = 0; i < 16; i++)
            EXPECT_EQ(mv[i], i % 5 == 0 ? 1.0f : 0.0f);
    }
    // GL keeps an error flag until it is read, so one check after the loop covers both passes.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteTextures(1, &texture);
}
