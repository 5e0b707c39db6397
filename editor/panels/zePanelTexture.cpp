/*
 * Shows a texture or video value in the inspector and sends edits of it up the action chain.
 * Inspect keeps the value and reads the name, details and a thumbnail of its texture once;
 * UpdateDetails then draws the page from that cache. Typed and imported names take one route: the
 * text field's change event writes the name into the first sub-value and sends the whole value
 * through SetValue. The filter control's edits pass through SetValue too, so the kept value stays
 * current for both. GLEW is included first because it has to precede the system's GL header.
 */
#include <GL/glew.h>

#include "zePanelTexture.h"

#include <algorithm>
#include <vector>

#include <wx/button.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "media/zeVideoManager.h"
#include "render/zeTexture.h"
#include "render/zeTextureAnimated.h"
#include "wxTreeMultiCtrl.h"
#include "wxZeColourPanel.h"
#include "zeConductorText.h"
#include "zeMediaFiles.h"
#include "zeShaderCtrl.h"

const long zePanelTexture::ID_TEXTCTRLMEDIA = wxNewId();
const long zePanelTexture::ID_BUTTONIMPORT = wxNewId();
const long zePanelTexture::ID_IMPORTPANEL = wxNewId();
const long zePanelTexture::ID_IMAGEPANEL = wxNewId();
const long zePanelTexture::ID_SHADERCTRL = wxNewId();

// The table is empty because the constructor connects the handlers at run time.
wxBEGIN_EVENT_TABLE(zePanelTexture, zeScrolledPage) wxEND_EVENT_TABLE()

    namespace
{

    // Each filter is a description and its patterns, separated by a bar. The patterns are listed
    // in lower and upper case because matching depends on case on some platforms.
    const char* const kWildcard =
        "Image/Video files "
        "(*.jpg;*.tga;*.png;*.tif;*.xpm;*.avi;*.mov;*.mp4;*.ogg;*.mkv;*.mpg)|"
        "*.jpg;*.png;*.tga;*.tif;*.xpm;*.avi;*.mov;*.mp4;*.ogg;*.mkv;*.mpg;"
        "*.JPG;*.PNG;*.TGA;*.TIF;*.XPM;*.AVI;*.MOV;*.MP4;*.OGG;*.MKV;*.MPG|"
        "Image files(*.jpg;*.tga;*.png;*.tif;*.xpm;)|"
        "*.jpg;*.png;*.tga;*.tif;*.xpm;*.JPG;*.PNG;*.TGA;*.TIF;*.XPM;|"
        "Video files (*.avi;*.mov;*.mp4;*.ogg;*.mkv;*.mpg)|"
        "*.avi;*.mov;*.mp4;*.ogg;*.mkv;*.mpg;*.AVI;*.MOV;*.MP4;*.OGG;*.MKV;*.MPG|"
        "All files (*.*)|*.*";

    // Frames of an animated texture, with the rest of its line.
    zeText0 Frames(zeTexture & texture, bool timing)
    {
        // The object's real class decides here, not its GetType() number. A texture that is not
        // animated gives an empty text, so Details can append the result without checking.
        zeTextureAnimated* animated = dynamic_cast<zeTextureAnimated*>(&texture);
        if (animated == nullptr)
            return zeText0();
        const unsigned int frames = animated->GetFrameCount();
        zeText0 text = zeText0("\nFrames: ") + IntToStr(frames);
        if (timing)
        {
            const double fps = animated->GetFramesPerSecond();
            text += zeText0(" fps: ") + FloatToStr(fps) +
                    "\nDuration: " + zeVideoManager::FramesToTimecode(frames, fps);
        }
        return text;
    }

} // namespace

zePanelTexture::zePanelTexture(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
{
    // The base is constructed without a window, so Create has to run before the page is given a
    // colour, a sizer or children.
    Create(parent, wxID_ANY, wxDefaultPosition, wxSize(378, 224), wxTAB_TRAVERSAL | wxCLIP_CHILDREN,
           "wxID_ANY");
    zeInitScrolledPage(this);
    SetBackgroundColour(*wxBLACK);
    // One column of three rows: import controls, preview, tree. Row numbers start at 0, so the
    // import row keeps its height while the preview and the tree share what is left over.
    wxFlexGridSizer* sizer = new wxFlexGridSizer(3, 1, 1, 1);
    sizer->AddGrowableCol(0);
    sizer->AddGrowableRow(1);
    sizer->AddGrowableRow(2);

    m_pImportPanel = new wxPanel(this, ID_IMPORTPANEL, wxPoint(120, 8), wxSize(264, 80),
                                 wxTAB_TRAVERSAL, "ID_IMPORTPANEL");
    m_pImportPanel->SetBackgroundColour(*wxBLACK);
    m_pTextCtrlMedia =
        new wxTextCtrl(m_pImportPanel, ID_TEXTCTRLMEDIA, wxEmptyString, wxPoint(66, 0),
                       wxSize(176, 21), 0, wxDefaultValidator, "ID_TEXTCTRLMEDIA");
    m_pButtonImport = new wxButton(m_pImportPanel, ID_BUTTONIMPORT, _("Import"), wxPoint(2, 0),
                                   wxSize(56, 23), wxBORDER_SIMPLE | wxBORDER_NONE | wxBU_EXACTFIT,
                                   wxDefaultValidator, "ID_BUTTONIMPORT");
    m_pButtonImport->SetForegroundColour(*wxWHITE);
    m_pButtonImport->SetBackgroundColour(*wxBLACK);
    sizer->Add(m_pImportPanel, 1, wxALL | wxEXPAND, 5);

    m_pImagePanel = new wxZeColourPanel(this, ID_IMAGEPANEL, wxDefaultPosition, wxSize(100, 50),
                                        wxTAB_TRAVERSAL, "ID_IMAGEPANEL");
    m_pImagePanel->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE));
    sizer->Add(m_pImagePanel, 0, wxEXPAND, 1);
    SetSizer(sizer);
    sizer->FitInside(this);

    // The field and the button are children of the import panel, but command events travel up to
    // parent windows, so the page can catch them here by identifier.
    Connect(ID_TEXTCTRLMEDIA, wxEVT_COMMAND_TEXT_UPDATED,
            wxCommandEventHandler(zePanelTexture::OnTextCtrlMediaText));
    Connect(ID_BUTTONIMPORT, wxEVT_COMMAND_BUTTON_CLICKED,
            wxCommandEventHandler(zePanelTexture::OnButtonImportClick));
    m_pImagePanel->SetColour(*wxWHITE);

    m_pTreeMultiCtrl = new wxTreeMultiCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                           wxBORDER_SIMPLE, wxDefaultValidator, "wxTreeMultiCtrl");
    m_pTreeMultiCtrl->SetForegroundColour(*wxWHITE);
    m_pTreeMultiCtrl->SetBackgroundColour(*wxBLACK);
    sizer->Add(m_pTreeMultiCtrl, 1, wxALL | wxEXPAND, 5);
    const wxTreeMultiItem details = m_pTreeMultiCtrl->AddRoot(_("Details"), wxEmptyString);
    const wxTreeMultiItem filters = m_pTreeMultiCtrl->AddRoot(_("Filters"), wxEmptyString);

    m_pShaderCtrl = new zeShaderCtrl(m_pTreeMultiCtrl, ID_SHADERCTRL);
    m_pDetailsText = new wxStaticText(m_pTreeMultiCtrl, wxID_ANY, "-", wxPoint(0, 0),
                                      wxSize(300, 60), wxBORDER_NONE, "staticText");
    m_pDetailsText->SetForegroundColour(*wxWHITE);
    m_pDetailsText->SetBackgroundColour(*wxBLACK);
    const wxTreeMultiWindowInfo info(wxTMC_BG_ADJUST_CNT, 8, 8, false);
    m_pTreeMultiCtrl->AppendWindow(details, m_pDetailsText, wxEmptyString, info);
    // The page becomes the filter control's next handler, which is how a filter edit reaches
    // SetValue below before it goes further up.
    m_pShaderCtrl->SetNextActionHandler(this);
    m_pTreeMultiCtrl->AppendWindow(filters, m_pShaderCtrl, wxEmptyString, info);
    m_pTreeMultiCtrl->Collapse(details, true);
    m_pTreeMultiCtrl->Collapse(filters, true);
    // The tree keeps the height of its two captions: squeezed below it in a
    // short pane, it would hide the second caption and leave the toolkit no
    // room for its scroll bars. The page scrolls instead.
    const wxRect last = m_pTreeMultiCtrl->GetCaptionRect(filters);
    // GetBottom() is the last row inside the rectangle, so 1 is added to make it a height: a
    // bottom of 39, a spacing of 4 and borders of 2 give 46. The caption is measured after both
    // nodes are collapsed, and the -1 leaves the width unconstrained.
    m_pTreeMultiCtrl->SetMinSize(
        wxSize(-1, last.GetBottom() + 1 + m_pTreeMultiCtrl->GetSpacingY() +
                       m_pTreeMultiCtrl->GetWindowBorderSize().GetHeight()));
    // The filter control stays disabled until Inspect accepts a value. The text field is not
    // disabled here, which is why its handler checks for a value itself.
    m_pShaderCtrl->Disable();
}

zePanelTexture::~zePanelTexture() {}

zeText0 zePanelTexture::Details(zeTexture& texture)
{
    const unsigned int width = texture.GetWidth();
    const unsigned int height = texture.GetHeight();
    zeText0 text = zeText0("Name: ") + texture.GetName() + "\nWidth: " + IntToStr(width) +
                   " Height: " + IntToStr(height);
    // A height of 0 leaves the proportion out instead of dividing by it. The casts matter because
    // both sizes are integers: 1920 by 1080 would otherwise give 1 rather than about 1.78.
    if (height != 0)
        text += zeText0(" Proportion: ") +
                FloatToStr(static_cast<double>(width) / static_cast<double>(height));
    text += "\nType: ";
    // An unknown type leaves the text after "Type: " blank. Timing is asked for with type 2 alone;
    // the other animated kinds show just their frame count.
    switch (texture.GetType())
    {
        case 0:
            text += "texture";
            break;
        case 1:
            text += zeText0("texture multiple") + Frames(texture, false);
            break;
        case 2:
            text += zeText0("movie/video") + Frames(texture, true);
            break;
        case 3:
            text += zeText0("video buffer") + Frames(texture, false);
            break;
        case 4:
            text += "texture memory";
            break;
        case 5:
            text += "texture buffer";
            break;
        case 6:
            text += zeText0("circular video buffer") + Frames(texture, false);
            break;
        default:
            break;
    }
    return text;
}

// Draws the texture as a single quad into a temporary framebuffer of the thumbnail's size and
// reads that back. It borrows whatever GL context is current, so state changed after the early
// return must be restored at the end, also when the framebuffer turns out incomplete.
wxImage zePanelTexture::Thumbnail(zeTexture& texture)
{
    const int width = static_cast<int>(texture.GetWidth());
    const int height = static_cast<int>(texture.GetHeight());
    // No GL context answers no version; without the framebuffer functions
    // (GL not started yet) there is nothing to draw into either.
    if (width <= 0 || height <= 0 || texture.GetGLId() == 0 || glGetString(GL_VERSION) == nullptr ||
        glGenFramebuffersEXT == nullptr)
        return wxImage();
    // The limit of 1.0 keeps small textures at their own size. A 1920 by 1080 texture gets a scale
    // of 256 / 1920 and becomes 256 by 144.
    const double scale = std::min(1.0, static_cast<double>(ThumbnailSide) /
                                           static_cast<double>(std::max(width, height)));
    // Adding 0.5 rounds to the nearest pixel, and the minimum of 1 keeps very thin textures
    // drawable: 4096 by 4 scales to a height of 0.25, which would otherwise become 0.
    const int w = std::max(1, static_cast<int>(width * scale + 0.5));
    const int h = std::max(1, static_cast<int>(height * scale + 0.5));

    // The framebuffer binding and the current program are not covered by glPushAttrib, so they are
    // queried here and put back by hand.
    GLint framebuffer = 0;
    GLint program = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);

    GLuint target = 0;
    GLuint fbo = 0;
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    // The target has one level only, while the default minifying filter expects mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffersEXT(1, &fbo);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, fbo);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, target,
                              0);
    std::vector<unsigned char> pixels;
    // If the framebuffer is incomplete, pixels stays empty; the clean-up below still runs and the
    // result is an invalid image.
    if (glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT)
    {
        // Program 0 selects the fixed pipeline, which the texture enables and the texture
        // environment below rely on.
        if (glUseProgram != nullptr)
            glUseProgram(0);
        glViewport(0, 0, w, h);
        // Any of these left on by earlier drawing could discard, tint or blend the quad or replace
        // its texture coordinates. The texture targets are switched off so that just the one
        // needed is enabled afterwards.
        for (GLenum cap : {GL_DEPTH_TEST, GL_BLEND, GL_LIGHTING, GL_CULL_FACE, GL_SCISSOR_TEST,
                           GL_ALPHA_TEST, GL_FOG, GL_STENCIL_TEST, GL_TEXTURE_1D, GL_TEXTURE_2D,
                           GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T})
            glDisable(cap);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        // With identity matrices the corners at -1 and 1 cover the viewport exactly and texture
        // coordinates pass unchanged. Each matrix is pushed separately because glPushAttrib saves
        // the matrix mode but not the matrices.
        glMatrixMode(GL_TEXTURE);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        const GLenum kind = texture.GetTexTarget() != 0 ? texture.GetTexTarget() : GL_TEXTURE_2D;
        glEnable(kind);
        glBindTexture(kind, texture.GetGLId());
        // Replacing takes colour and alpha straight from the texture, whatever the current colour
        // is.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // The far corner comes from the texture because it is not always 1: rectangle textures are
        // addressed in texels, so a full one 640 wide needs 640.
        const float s = texture.GetMaxCoordS();
        const float t = texture.GetMaxCoordT();
        // Texture row 0 lands in read-back row 0.
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(-1.0f, -1.0f);
        glTexCoord2f(s, 0.0f);
        glVertex2f(1.0f, -1.0f);
        glTexCoord2f(s, t);
        glVertex2f(1.0f, 1.0f);
        glTexCoord2f(0.0f, t);
        glVertex2f(-1.0f, 1.0f);
        glEnd();
        glDisable(kind);
        // Rows must be packed tightly to match the buffer, which for 256 by 144 holds 147456
        // bytes. A row length or skip left over from other code would make glReadPixels write
        // beyond it.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glPixelStorei(GL_PACK_SKIP_ROWS, 0);
        glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
        pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glMatrixMode(GL_TEXTURE);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
    // The caller's framebuffer is bound again before the temporary one is deleted. The attributes
    // are popped after the target is deleted, which also brings back the caller's texture binding.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(framebuffer));
    glDeleteFramebuffersEXT(1, &fbo);
    glDeleteTextures(1, &target);
    glPopClientAttrib();
    glPopAttrib();
    if (glUseProgram != nullptr)
        glUseProgram(static_cast<GLuint>(program));
    if (pixels.empty())
        return wxImage();

    // Row y of the read-back is row y of the picture.
    wxImage image(w, h, false);
    image.InitAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    // wxImage keeps colour and alpha in separate arrays. Pixel 2, for example, is read from bytes
    // 8 to 11 and goes to colour bytes 6 to 8 and alpha byte 2.
    for (size_t i = 0; i < static_cast<size_t>(w) * static_cast<size_t>(h); i++)
    {
        rgb[i * 3] = pixels[i * 4];
        rgb[i * 3 + 1] = pixels[i * 4 + 1];
        rgb[i * 3 + 2] = pixels[i * 4 + 2];
        alpha[i] = pixels[i * 4 + 3];
    }
    return image;
}

// A value of another type, or one without sub-values, returns before anything is changed, so the
// page keeps its previous value and display.
void zePanelTexture::Inspect(zeValueDescriptor value)
{
    const int type = value.m_ParameterDescriptor.m_ParamDefinition.GetType();
    if ((type != ZE_PARAM_TEXTURE && type != ZE_PARAM_VIDEO) ||
        value.m_Value.GetSubValueCount() == 0)
        return;
    m_ValueDescriptor = value;
    const zeData& first = m_ValueDescriptor.m_Value.GetSubValue(0);
    // ChangeValue raises no text event, so showing a value does not send it back as an edit.
    m_pTextCtrlMedia->ChangeValue(zeToWx(first.Text()));
    m_pShaderCtrl->Inspect(m_ValueDescriptor);
    Enable();
    m_pTextCtrlMedia->Enable();
    m_pShaderCtrl->Enable();
    // The texture is read now, while the value is fresh from its object:
    // the kept copy may outlive it (a project closed meanwhile), and typing
    // in the field shows the same texture again without reading it anew.
    m_TextureName = zeText0();
    m_Details = zeText0();
    m_Thumbnail = wxImage();
    zeTexture* texture = first.Text().Length() > 0 ? first.TextureDestination() : nullptr;
    if (texture != nullptr)
    {
        m_TextureName = texture->GetName();
        m_Details = Details(*texture);
        m_Thumbnail = Thumbnail(*texture);
    }
    UpdateDetails();
}

void zePanelTexture::Forget()
{
    // The filter control is given the same default value, so that it lets go of the old one along
    // with the page.
    m_ValueDescriptor = zeValueDescriptor();
    m_pShaderCtrl->Inspect(m_ValueDescriptor);
    // Nothing of the closed project's texture stays on the page.
    m_TextureName = zeText0();
    m_Details = zeText0();
    m_Thumbnail = wxImage();
    m_Preview = wxImage();
    m_pTextCtrlMedia->ChangeValue(wxEmptyString);
    m_pDetailsText->SetLabel(wxEmptyString);
    // The preview as a page shows it before its first texture.
    m_pImagePanel->Reset();
    m_pImagePanel->SetColour(*wxWHITE);
    Disable();
}

// Works from the cache alone and never touches the texture, so it can run after each typed name,
// even when the texture is gone.
void zePanelTexture::UpdateDetails()
{
    if (m_ValueDescriptor.m_Value.GetSubValueCount() == 0)
        return;
    if (m_ValueDescriptor.m_Value.GetSubValue(0).Text().Length() == 0)
    {
        LogError(zeText0("PanelTexture::Empty string"));
        return;
    }
    if (m_Details.Length() == 0)
        return;
    Log(m_TextureName);
    m_pDetailsText->SetLabel(zeToWx(m_Details));
    if (m_Thumbnail.IsOk())
    {
        // m_Preview records what the panel shows and is replaced only by a valid thumbnail.
        m_Preview = m_Thumbnail;
        m_pImagePanel->SetBitmap(wxBitmap(m_Preview));
    }
}

// A value counts as the page's own when value index, parameter index and parameter name all match;
// then its content is copied into the kept descriptor. Matching or not, the value is passed on up
// the chain.
int zePanelTexture::SetValue(zeValueDescriptor value)
{
    if (m_ValueDescriptor.m_Value.GetSubValueCount() > 0 &&
        value.m_ValueIndex == m_ValueDescriptor.m_ValueIndex &&
        value.m_ParameterDescriptor.m_ParamDefinition.GetIndex() ==
            m_ValueDescriptor.m_ParameterDescriptor.m_ParamDefinition.GetIndex() &&
        value.m_ParameterDescriptor.m_ParamDefinition.GetName() ==
            m_ValueDescriptor.m_ParameterDescriptor.m_ParamDefinition.GetName())
        m_ValueDescriptor.m_Value = value.m_Value;
    return zeIConductorActions::SetValue(value);
}

void zePanelTexture::OnTextCtrlMediaText(wxCommandEvent&)
{
    // Before the first value there is nothing to name a texture.
    if (m_ValueDescriptor.m_Value.GetSubValueCount() == 0)
        return;
    // The name is written into the kept value, which is then sent whole, so its other contents
    // travel with it.
    const zeText0 name = zeFromWx(m_pTextCtrlMedia->GetValue());
    m_ValueDescriptor.m_Value.GetSubValue(0).SetText(name);
    SetValue(m_ValueDescriptor);
    // The filter control goes on showing its filter as the user left it.
    m_pShaderCtrl->SetTextureName(name);
    UpdateDetails();
}

// SetValue on the field, unlike ChangeValue, raises the text event, and that event is what stores
// and sends the new name. If the import fails, the field and the value stay as they were.
void zePanelTexture::ImportPath(const wxString& path)
{
    wxString name;
    if (zeImportPathIntoProject(*this, zeProjectFolder(m_ValueDescriptor), path, name))
        m_pTextCtrlMedia->SetValue(name);
}

// Ends the same way as ImportPath: a successful import sets the field, whose event does the
// sending.
void zePanelTexture::OnButtonImportClick(wxCommandEvent&)
{
    wxString name;
    if (zeImportIntoProject(this, *this, zeProjectFolder(m_ValueDescriptor), kWildcard, name))
        m_pTextCtrlMedia->SetValue(name);
}
