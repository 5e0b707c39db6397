/*
 * Draws and measures text with one font, either through an FTGL renderer made from a font file or
 * through 256 display lists cut from a texture. The Init that takes a path chooses between them: a
 * non-null m_pFont sends Draw to FTGL, otherwise Draw uses glPrint and the lists at m_Base. Text
 * for FTGL is first decoded into wide characters, and SetSize brings the face to the wanted size
 * before drawing or measuring. Loading and drawing need a current GL context.
 */
#include "render/zeFont.h"

#include <GL/gl.h>
#include <FTGL/ftgl.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/zeDebug.h"
#include "foundation/zeFileManager.h"

namespace
{

// The characters of an 8-bit text: decoded as UTF-8 when the whole text is
// valid UTF-8, otherwise one character per byte (Latin-1).
std::wstring Characters(const char* s, size_t n)
{
    std::wstring out;
    out.reserve(n);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
    size_t i = 0;
    while (i < n)
    {
        const unsigned char c = p[i];
        int extra = 0;
        unsigned int cp = 0;
        unsigned int min = 0;
        if (c < 0x80)
        {
            out.push_back(static_cast<wchar_t>(c));
            i++;
            continue;
        }
        // The lead byte gives the number of continuation bytes, its own payload bits and the
        // smallest code point that length may encode. Example: C3 A9 has extra 1 and starts with
        // cp 3; the loop makes (3 << 6) | 0x29 = 0xE9.
        if ((c & 0xE0) == 0xC0)
        {
            extra = 1;
            cp = c & 0x1F;
            min = 0x80;
        }
        else if ((c & 0xF0) == 0xE0)
        {
            extra = 2;
            cp = c & 0x0F;
            min = 0x800;
        }
        else if ((c & 0xF8) == 0xF0)
        {
            extra = 3;
            cp = c & 0x07;
            min = 0x10000;
        }
        else
            break;
        // The sequence needs extra + 1 bytes. A two-byte lead as the last byte has n - i = 1, so 1
        // >= 1 stops before reading past the end.
        if (static_cast<size_t>(extra) >= n - i)
            break;
        bool valid = true;
        for (int k = 1; k <= extra; k++)
        {
            const unsigned char d = p[i + static_cast<size_t>(k)];
            if ((d & 0xC0) != 0x80)
            {
                valid = false;
                break;
            }
            cp = (cp << 6) | (d & 0x3F);
        }
        // Refuses overlong forms (C0 80 would give 0, below 0x80), surrogates and values beyond
        // Unicode.
        if (!valid || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            break;
        out.push_back(static_cast<wchar_t>(cp));
        i += static_cast<size_t>(extra) + 1;
    }
    // Each failure above leaves the loop with i < n, so reaching n proves the whole text valid; an
    // empty text returns here too.
    if (i == n)
        return out;

    // Not UTF-8: every byte is its own character.
    out.clear();
    // Sequences that had decoded well are split again: C3 A9 E9 gives three characters.
    for (size_t k = 0; k < n; k++)
        out.push_back(static_cast<wchar_t>(p[k]));
    return out;
}

} // namespace

zeFont::zeFont()
    : m_Size(12.0f), m_pFont(nullptr), m_Base(0), m_Texture(static_cast<unsigned int>(-1))
{
}

// Copies share the FTGL renderer and the display lists. Finish deletes the renderer for all of
// them, so one holder must do it when the others are done drawing.
zeFont::zeFont(const zeFont& other)
    : zeAbstract(other), m_Name(other.m_Name), m_Size(other.m_Size), m_pFont(other.m_pFont),
      m_Base(other.m_Base), m_Texture(other.m_Texture)
{
}

zeFont& zeFont::operator=(const zeFont& other)
{
    if (this != &other)
    {
        zeAbstract::operator=(other);
        m_Name = other.m_Name;
        m_Size = other.m_Size;
        m_pFont = other.m_pFont;
        m_Base = other.m_Base;
        m_Texture = other.m_Texture;
    }
    return *this;
}

zeFont::~zeFont() {}

bool zeFont::Init()
{
    return true;
}

bool zeFont::Finish()
{
    delete m_pFont;
    m_pFont = nullptr;
    return true;
}

bool zeFont::Init(zeFontType type, zeText0 path, int size, unsigned int texture)
{
    // Stays in force after Init, also when it fails, and so affects later texture uploads
    // elsewhere.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    if (!zeFileManager::FileExists(path))
    {
        zeLogError(zeText0("zeFont:Init filename ") + path + " not found.");
        return false;
    }

    // A font is loaded once; loading it again replaces what it had.
    zeFont::Finish();
    // Runs after the file check, so a missing file keeps the old font, while a later failure does
    // not. Clearing m_pFont also matters for ZE_FONT_GLBUILD, where Draw needs it null to reach
    // glPrint.
    KillFont();

    const char* file = path;
    switch (type)
    {
        case ZE_FONT_OUTLINE:
            m_pFont = new FTOutlineFont(file);
            break;
        case ZE_FONT_TRANSLUCENT:
            m_pFont = new FTBitmapFont(file);
            break;
        case ZE_FONT_TRANSLUCENTTEXTURE:
            m_pFont = new FTTextureFont(file);
            break;
        case ZE_FONT_GRAYSCALE:
        case ZE_FONT_MONOCHROME:
            m_pFont = new FTPixmapFont(file);
            break;
        case ZE_FONT_SOLID:
            m_pFont = new FTExtrudeFont(file);
            break;
        case ZE_FONT_FILLED:
            m_pFont = new FTPolygonFont(file);
            break;
        // The glyphs come from the texture alone; the file at path only has to exist.
        case ZE_FONT_GLBUILD:
            m_Texture = texture;
            BuildFont();
            break;
        case ZE_FONT_UNDEFINED:
            zeLogError(" FontManager:: UNDEFINED font type");
            break;
        default:
            break;
    }

    // An unknown type has left m_pFont null and fails in the first test; a built font fails when
    // its texture is the -1 that means none.
    const bool failed =
        (type != ZE_FONT_GLBUILD && (m_pFont == nullptr || m_pFont->Error() != 0)) ||
        type == ZE_FONT_UNDEFINED ||
        (type == ZE_FONT_GLBUILD && m_Texture == static_cast<unsigned int>(-1));
    if (failed)
    {
        zeLogError(zeText0("zeFont::Init > Could not construct face from ") + path);
        return false;
    }

    m_Name = path;
    zeLogPush(zeText0("zeFont::Init >  ") + m_Name);
    if (m_pFont == nullptr)
        return true;

    SetSize(static_cast<float>(size));
    m_pFont->Depth(20.0f);
    // Characters delivers Unicode code points, so the face must look glyphs up by them.
    if (!m_pFont->CharMap(FT_ENCODING_UNICODE))
    {
        zeLogError(zeText0("zeFont::Init > Could not set charmap to ft_encoding_unicode for ") +
                   m_Name);
        return false;
    }
    return true;
}

void zeFont::SetSize(float size)
{
    // Stored even when the face keeps its old size below. Advance, Ascent and Descent come through
    // here too, so measuring also changes the size the short Draw uses next.
    m_Size = size;
    if (m_pFont == nullptr)
        return;
    // Sizes below one point are left out: FreeType cannot make them, and a
    // renderer whose face size failed has no glyphs left to draw with. The
    // face (and its glyph cache) is only remade when the size changes.
    if (!(size >= 1.0f) || size > 65535.0f)
        return;
    // The fraction is cut off, so 12.2 and 12.7 share a 12 point face. At 72 dpi one point is one
    // pixel.
    const unsigned int points = static_cast<unsigned int>(size);
    if (m_pFont->FaceSize() != points)
        m_pFont->FaceSize(points, 72);
}

void zeFont::SetForegroundColor(float r, float g, float b)
{
    glColor3f(r, g, b);
}

void zeFont::SetHorizontalJustification(int justification)
{
    zeLogMessage(
        zeText0(
            "zeFont::SetHorizontalJustification > p_horizontal_justification NOT IMPLEMENTED : ") +
        IntToStr(justification));
}

void zeFont::SetStringRotation(float rotation)
{
    zeLogMessage(zeText0("zeFont::SetStringRotation > p_string_rotation NOT IMPLEMENTED: ") +
                 FloatToStr(rotation));
}

void zeFont::Draw(float x, float y, zeText0& text)
{
    Draw(x, y, text, m_Size, 0, 1.0f, 1.0f, 0.0f);
}

void zeFont::Draw(float x, float y, zeText0& text, float size, int set, float sx, float sy,
                  float rotation)
{
    if (m_pFont != nullptr)
    {
        // FTGL draws under the caller's matrices and ignores set, sx, sy and rotation; these serve
        // glPrint, which in turn ignores size.
        SetSize(size);
        const std::wstring characters = Characters(text, text.Length());
        m_pFont->Render(characters.c_str(), static_cast<int>(characters.size()), FTPoint(x, y, 0.0),
                        FTPoint(0.0, 0.0, 0.0), 0xFFFF);
        return;
    }
    glPrint(static_cast<int>(x), static_cast<int>(y), text, set, sx, sy, rotation);
}

float zeFont::Advance(const zeText0& text, float size)
{
    if (m_pFont == nullptr)
        return 0.0f;
    SetSize(size);
    const std::wstring characters = Characters(text, text.Length());
    return m_pFont->Advance(characters.c_str(), static_cast<int>(characters.size()));
}

float zeFont::Ascent(float size)
{
    if (m_pFont == nullptr)
        return 0.0f;
    SetSize(size);
    return std::max(0.0f, m_pFont->Ascender());
}

float zeFont::Descent(float size)
{
    if (m_pFont == nullptr)
        return 0.0f;
    SetSize(size);
    // The descender is negative below the baseline: -3 becomes a descent of 3, and a positive one
    // becomes 0.
    return std::max(0.0f, -m_pFont->Descender());
}

void zeFont::BuildFont()
{
    m_Base = glGenLists(256);
    glBindTexture(GL_TEXTURE_2D, m_Texture);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (m_Base == 0)
        return;
    // The texture is a 16 x 16 grid with row 0 at the top, hence the 1 - cy. Code 65 is column 1,
    // row 4: s runs from 0.0625 to 0.125, t from 0.6875 to 0.75.
    for (unsigned int c = 0; c < 256; c++)
    {
        const float cx = static_cast<float>(c % 16) / 16.0f;
        const float cy = static_cast<float>(c / 16) / 16.0f;
        glNewList(m_Base + c, GL_COMPILE);
        glBegin(GL_QUADS);
        glTexCoord2f(cx, 1.0f - cy - 0.0625f);
        glVertex2i(0, 0);
        glTexCoord2f(cx + 0.0625f, 1.0f - cy - 0.0625f);
        glVertex2i(16, 0);
        glTexCoord2f(cx + 0.0625f, 1.0f - cy);
        glVertex2i(16, 16);
        glTexCoord2f(cx, 1.0f - cy);
        glVertex2i(0, 16);
        glEnd();
        // Compiled into the list, so each character moves the next one 10 units right; glPrint's
        // matrix pop undoes the sum.
        glTranslated(10.0, 0.0, 0.0);
        glEndList();
    }
}

void zeFont::glPrint(int x, int y, char* text, int set, float sx, float sy, float rotation)
{
    // A set is 128 lists, so the 256 lists hold sets 0 and 1 only.
    if (set > 1)
        set = 1;
    glBindTexture(GL_TEXTURE_2D, m_Texture);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, 800.0, 0.0, 600.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Rotation precedes translation, so the text turns about the lower left corner of the 800 x
    // 600 area, not about its own start.
    glRotatef(rotation, 0.0f, 0.0f, 1.0f);
    glTranslated(static_cast<double>(x), static_cast<double>(y), 0.0);
    glScalef(sx, sy, 1.0f);
    // Cell 0 is the space: 'A' (65) calls list m_Base + 33 in set 0 and m_Base + 161 in set 1.
    glListBase(m_Base - 32u + 128u * static_cast<unsigned int>(set));
    if (text != nullptr)
        glCallLists(static_cast<GLsizei>(std::strlen(text)), GL_BYTE, text);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void zeFont::KillFont()
{
    if (m_Base == 0)
        return;
    // The count must match glGenLists in BuildFont; zeroing m_Base makes a second call do nothing.
    glDeleteLists(m_Base, 256);
    m_Base = 0;
}
