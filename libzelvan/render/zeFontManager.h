// zeFontManager: the resource (type 10, name and label "fontmanager") that
// loads fonts by file name, keeps them in a list and hands out the default
// font, font 0: "fonts/Tuffy.ttf" of the application data folder as an
// outline font of size 16, in the list even when it could not be loaded.
//
// Font names are files of the data folder; a name that is not there is tried
// once more under "../../art/fonts/" (from the working folder). Names that
// are absolute or climb out of the data folder are refused. A font is found
// again by the path it was loaded from, whatever type and size are asked for;
// "Default" (also "default", "DEFAULT") names font 0.
//
// The list grows only: fonts are appended by Init (font 0) and by LoadFont.
// Init and Finish empty it; the fonts the manager made stay alive (holders
// may still draw with them) until the manager is destroyed, which finishes
// and deletes them. Fonts appended with AddFont(zeFont*) belong to the
// caller. Frame thread only, with the GL context current.
#ifndef ZE_RENDER_ZEFONTMANAGER_H
#define ZE_RENDER_ZEFONTMANAGER_H

#include "foundation/zeArrays.h"
#include "foundation/zeText0.h"
#include "render/zeFont.h"
#include "resources/zeResource.h"

class zeObjectServices;
class zeValue;

class zeFontManager : public zeResource
{
public:
    // Resource type 10, "fontmanager", an empty list.
    zeFontManager();
    // Finish, then finishes and deletes every font the manager made.
    ~zeFontManager() override;

    zeFontManager(const zeFontManager&) = delete;
    zeFontManager& operator=(const zeFontManager&) = delete;

    using zeResource::Init;
    // Empties the list and appends the default font, loaded or not; true.
    bool Init() override;
    // Empties the list; true.
    bool Finish() override;

    zeFonts& GetFonts() { return m_Fonts; }

    // Appends a font (the caller keeps it).
    void AddFont(zeFont* font);
    // The font of that file (trimmed), found or loaded; null for a blank
    // name (not logged) or when it cannot be loaded. The type text is read
    // with GetFontType.
    zeFont* AddFont(zeText0 name, zeText0 type, float size);
    zeFont* AddFont(zeText0 name, zeFontType type, float size);

    // The font of that name (trimmed): font 0 for "Default", "default" or
    // "DEFAULT"; else the first font loaded from exactly that path; else,
    // with create, the file of the data folder (or of "../../art/fonts/")
    // loaded as the type at the size. Null, logged, for a blank name.
    zeFont* GetFont(zeText0 name, bool create, zeFontType type, float size);
    // The font at the index; null outside the list.
    zeFont* GetFont(int index);
    // GetFont by a parameter value: sub-value 0 the name, sub-value 1 (when
    // there) the type as a number, sub-value 2 (when there) the size as an
    // integer. Type OUTLINE and size 12 by default; null for a value of no or
    // of more than three sub-values.
    zeFont* GetFont(zeValue& value, bool create);

    // Makes a font of the file, appends it and returns it. A GLBUILD font
    // takes its character texture from the texture manager (the image at the
    // path) and is appended even when that fails; a font of another type is
    // appended only when it loads (null otherwise).
    zeFont* LoadFont(zeText0 path, zeFontType type, float size);

    // The type whose text equals the text exactly ("OUTLINE", ...,
    // "GLBUILD", "UNDEFINED"); -1 for any other text.
    static zeFontType GetFontType(zeText0 text);

    // The font manager of an object's resource manager; null when there is
    // none.
    static zeFontManager* FromServices(zeObjectServices* services);

private:
    zeFonts m_Fonts;
    // Every font the manager made, destroyed with the manager.
    zeFonts m_MadeFonts;
};

#endif
