// zeFont: draws texts in the GL context. A font is either a FreeType face
// drawn by one of FTGL's glyph renderers (outline, bitmap, texture, pixmap,
// extruded or polygon glyphs), or, for the type GLBUILD, a bitmap font of
// 256 display lists cut from a 16 x 16 character texture.
//
// The character texture holds 16 rows of 16 cells, character row 0 at the
// top of the image; each character is drawn as a 16 x 16 quad in an 800 x 600
// orthographic space and advances 10 units. Texts are drawn from the list
// base - 32 (+ 128 for the second set), so that the texture starts at the
// space character.
//
// Copying a font copies its five fields: the glyph renderer is then shared,
// and only Finish (never the destructor) deletes it. The font manager
// creates, keeps and finally destroys the fonts it loads.
//
// Texts are 8-bit: a text that is valid UTF-8 is drawn as UTF-8, any other
// text byte by byte as Latin-1 characters.
#ifndef ZE_RENDER_ZEFONT_H
#define ZE_RENDER_ZEFONT_H

#include <cstdint>

#include "foundation/zeAbstract.h"
#include "foundation/zeText0.h"

class FTFont;

// The font types, by the texts configurations write them with
// (zeFontManager::GetFontType).
enum zeFontType : int32_t
{
    ZE_FONT_UNDEFINED = -1,         // "UNDEFINED": nothing loads
    ZE_FONT_OUTLINE = 0,            // "OUTLINE": glyph outlines as lines
    ZE_FONT_TRANSLUCENT = 1,        // "TRANSLUCENT": bitmaps (glBitmap)
    ZE_FONT_TRANSLUCENTTEXTURE = 2, // "TRANSLUCENTTEXTURE": textured quads
    ZE_FONT_GRAYSCALE = 3,          // "GRAYSCALE": anti-aliased pixmaps
    ZE_FONT_MONOCHROME = 4,         // "MONOCHROME": anti-aliased pixmaps
    ZE_FONT_SOLID = 5,              // "SOLID": extruded glyphs
    ZE_FONT_FILLED = 6,             // "FILLED": filled polygons
    ZE_FONT_GLBUILD = 7             // "GLBUILD": display lists over a character texture
};

class zeFont : public zeAbstract
{
public:
    // No name, size 12, no renderer, no lists, texture -1 (all bits set).
    zeFont();
    // Copies the five fields; the renderer is shared.
    zeFont(const zeFont& other);
    zeFont& operator=(const zeFont& other);
    // Destroys the name only: the renderer and the display lists stay.
    ~zeFont() override;

    // True.
    bool Init() override;
    // Deletes the glyph renderer; true.
    bool Finish() override;
    // Loads the font file at the path as the type. For GLBUILD the texture is
    // the GL name of the character texture and the display lists are built;
    // for the other types an FTGL renderer of that type is made at the size,
    // 20 units deep, with the Unicode character map. False, logged, for a
    // missing file, an undefined type, a face that cannot be read, a GLBUILD
    // font without texture (-1) or a face without a Unicode map (that font
    // keeps its renderer and name).
    virtual bool Init(zeFontType type, zeText0 path, int size, unsigned int texture);

    // Stores the size; with a renderer also sets the face size (truncated
    // toward zero, 72 dpi). A size below 1 leaves the face size as it is.
    void SetSize(float size);
    float GetSize() const { return m_Size; }
    // The current GL colour.
    void SetForegroundColor(float r, float g, float b);
    // Not available: a message, nothing changed.
    void SetHorizontalJustification(int justification);
    void SetStringRotation(float rotation);

    // Draws the text with the font's own size, set 0, no scale, no rotation.
    void Draw(float x, float y, zeText0& text);
    // With a renderer: at (x, y, 0) in the current modelview space at the
    // size; set, scale and rotation are ignored. Pixel-based renderers
    // (TRANSLUCENT, GRAYSCALE, MONOCHROME) move from the current raster
    // position. Without a renderer: glPrint at the truncated position.
    void Draw(float x, float y, zeText0& text, float size, int set, float sx, float sy,
              float rotation);

    // What the text takes at the size, in the renderer's units (pixels in a
    // view of one unit a pixel): its advance from the pen, and the face's
    // extent above and below the baseline (the descent is a depth, 0 or
    // more). All 0 without a renderer.
    float Advance(const zeText0& text, float size);
    float Ascent(float size);
    float Descent(float size);

    // The path the font was loaded from; empty until a successful Init.
    zeText0 GetName() const { return m_Name; }
    FTFont* GetRenderer() const { return m_pFont; }
    unsigned int GetListBase() const { return m_Base; }
    unsigned int GetTexture() const { return m_Texture; }

    // ---- The bitmap-font path --------------------------------------------------
    // Makes the 256 display lists over the character texture and enables
    // blending.
    void BuildFont();
    // Draws the text's bytes from the list set (0 or 1; above 1 counts as
    // 1) in an 800 x 600 orthographic space, rotated about z by rotation
    // degrees, moved to (x, y) and scaled by (sx, sy). Leaves the depth test
    // disabled and the matrix mode at modelview.
    void glPrint(int x, int y, char* text, int set, float sx, float sy, float rotation);
    // Deletes the 256 display lists (when there are any).
    void KillFont();

protected:
    zeText0 m_Name;
    float m_Size;
    FTFont* m_pFont;
    unsigned int m_Base;
    unsigned int m_Texture;
};

#endif
