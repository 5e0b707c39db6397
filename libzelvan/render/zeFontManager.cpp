/*
 * Turns font names into zeFont objects and tracks them in two lists: m_Fonts, which the lookups
 * search, and m_MadeFonts, which records what the destructor must delete. The AddFont overloads
 * that take a name, and GetFont for a value, all end in the four-argument GetFont, which searches
 * the loaded fonts and on a miss resolves a path for LoadFont. Finish and Init reset only the
 * search list, so pointers handed out earlier outlive both calls. A font made here has to enter
 * both lists, while one passed in by pointer enters m_Fonts alone.
 */
#include "render/zeFontManager.h"

#include "config/zeValue.h"
#include "foundation/zeDebug.h"
#include "foundation/zeFileManager.h"
#include "render/zeTexture.h"
#include "render/zeTextureManager.h"
#include "resources/zeDataManager.h"
#include "resources/zeResourceManager.h"

namespace
{

struct FontTypeName
{
    const char* text;
    zeFontType type;
};

// Searched from the top by GetFontType with an exact, case-sensitive comparison.
const FontTypeName s_FontTypes[] = {
    {"OUTLINE", ZE_FONT_OUTLINE},
    {"TRANSLUCENT", ZE_FONT_TRANSLUCENT},
    {"TRANSLUCENTTEXTURE", ZE_FONT_TRANSLUCENTTEXTURE},
    {"GRAYSCALE", ZE_FONT_GRAYSCALE},
    {"MONOCHROME", ZE_FONT_MONOCHROME},
    {"SOLID", ZE_FONT_SOLID},
    {"FILLED", ZE_FONT_FILLED},
    {"GLBUILD", ZE_FONT_GLBUILD},
    {"UNDEFINED", ZE_FONT_UNDEFINED},
};

// The folder fonts missing from the data folder are looked for in, from the
// working folder.
const char* const kArtFonts = "../../art/fonts/";

zeDataManager* DataManager(zeResourceManager* rm)
{
    return rm != nullptr ? rm->GetDataMan() : nullptr;
}

// A size as whole points, truncated toward zero (0 for what no int holds).
int Points(float size)
{
    // Written as a negated range test so that NaN, which fails both comparisons, also gives 0.
    // Converting a float outside the int range is undefined in C++, so the test has to precede the
    // cast. 12.9 gives 12 and -3.7 gives -3.
    if (!(size > -2147483520.0f && size < 2147483520.0f))
        return 0;
    return static_cast<int>(size);
}

// Finishes and deletes a font the manager made, with its display lists.
void Destroy(zeFont* font)
{
    if (font == nullptr)
        return;
    // The zeFont destructor frees neither the display lists nor the glyph renderer, so both calls
    // must come before the delete.
    font->KillFont();
    font->Finish();
    delete font;
}

} // namespace

zeFontManager::zeFontManager()
{
    SetResourceType(ZE_RESOURCE_FONT);
    SetName("fontmanager");
    SetLabelName("fontmanager");
    m_Fonts.Init(0, nullptr);
    m_MadeFonts.Init(0, nullptr);
}

zeFontManager::~zeFontManager()
{
    // Empties m_Fonts first, so the search list holds no pointer to a font while the loop below
    // deletes it.
    zeFontManager::Finish();
    for (unsigned int i = 0; i < m_MadeFonts.Count(); i++)
        Destroy(m_MadeFonts.Get(static_cast<int>(i)));
    m_MadeFonts.Empty();
}

zeFontManager* zeFontManager::FromServices(zeObjectServices* services)
{
    zeResourceManager* rm = dynamic_cast<zeResourceManager*>(services);
    return rm != nullptr ? rm->GetFontMan() : nullptr;
}

bool zeFontManager::Init()
{
    m_Fonts.Init(0, nullptr);

    zeDataManager* data = DataManager(dynamic_cast<zeResourceManager*>(GetResourceManager()));
    const zeText0 folder = data != nullptr ? data->GetAppDataPath() : zeDataManager::GetDataDir();

    // The result of the font's Init is ignored on purpose of the index: font 0 must exist for
    // "Default" even when the file does not load. On a repeated Init the earlier default font
    // stays in m_MadeFonts and a new one takes index 0.
    zeFont* font = new zeFont();
    m_MadeFonts.Add(font);
    font->Init(ZE_FONT_OUTLINE, folder + "/fonts/Tuffy.ttf", 16, 0);
    m_Fonts.Add(font);

    zeAbstract::m_bInitialized = true;
    return true;
}

bool zeFontManager::Finish()
{
    m_Fonts.Init(0, nullptr);
    zeAbstract::m_bInitialized = false;
    return true;
}

void zeFontManager::AddFont(zeFont* font)
{
    m_Fonts.Add(font);
}

zeFont* zeFontManager::AddFont(zeText0 name, zeText0 type, float size)
{
    return AddFont(name, GetFontType(type), size);
}

zeFont* zeFontManager::AddFont(zeText0 name, zeFontType type, float size)
{
    name.Trim();
    if (name.Length() == 0)
        return nullptr;
    return GetFont(name, true, type, size);
}

zeFont* zeFontManager::GetFont(zeText0 name, bool create, zeFontType type, float size)
{
    name.Trim();
    if (name.Length() == 0)
    {
        zeLogError("FontManager:: empty string");
        return nullptr;
    }
    // Tested before the search and before create is looked at. The result is null while the list
    // is still empty, that is, before Init or after Finish.
    if (name == "Default" || name == "default" || name == "DEFAULT")
        return GetFont(0);

    for (unsigned int i = 0; i < m_Fonts.Count(); i++)
    {
        zeFont* font = m_Fonts.Get(static_cast<int>(i));
        if (font != nullptr && font->GetName() == name)
            return font;
    }
    if (!create)
        return nullptr;

    // Refused (absolute, climbing out, no data folder) and logged there.
    zeText0 path;
    if (!ResolveDataFile(name, path))
        return nullptr;
    if (!zeFileManager::FileExists(path))
    {
        zeLogError(zeText0("zeFontManager: filename does't exists: ") + path);
        // The fallback is built from the name as asked for, not from the resolved path:
        // "fonts\A.ttf" becomes "../../art/fonts/fonts/A.ttf". Whether that file exists is left
        // for LoadFont to find out.
        zeText0 relative = name;
        relative.ReplaceChar("\\", "/");
        path = zeText0(kArtFonts) + relative;
    }
    return LoadFont(path, type, size);
}

zeFont* zeFontManager::GetFont(int index)
{
    if (index < 0 || index >= static_cast<int>(m_Fonts.Count()))
        return nullptr;
    return m_Fonts.Get(index);
}

zeFont* zeFontManager::GetFont(zeValue& value, bool create)
{
    const zeText0 name = value.GetSubValue(0).Text();
    // The count selects how many defaults apply: a value of a name, 4 and 18 asks for a MONOCHROME
    // font of size 18, and the name with 4 alone gives the same type at size 12.
    switch (value.GetSubValueCount())
    {
        case 1:
            return GetFont(name, create, ZE_FONT_OUTLINE, 12.0f);
        case 2:
            return GetFont(name, create, static_cast<zeFontType>(value.GetSubValue(1).Int()),
                           12.0f);
        case 3:
            return GetFont(name, create, static_cast<zeFontType>(value.GetSubValue(1).Int()),
                           static_cast<float>(value.GetSubValue(2).Int()));
        default:
            return nullptr;
    }
}

// Does not search the list, so each successful call adds another font even for a path already
// loaded; GetFont then finds the first of them.
zeFont* zeFontManager::LoadFont(zeText0 path, zeFontType type, float size)
{
    zeFont* font = new zeFont();

    if (type == ZE_FONT_GLBUILD)
    {
        zeResourceManager* rm = dynamic_cast<zeResourceManager*>(GetResourceManager());
        zeTextureManager* textures = rm != nullptr ? rm->GetTextureMan() : nullptr;
        if (textures != nullptr)
        {
            // The texture manager reads images from the data folder: a path
            // inside it is handed over relative to it.
            zeText0 name = path;
            zeDataManager* data = DataManager(rm);
            if (data != nullptr)
            {
                zeText0 relative = data->MakeRelativeToData(path);
                // Drops the first character of the relative path, so "/fonts/a.png" (12
                // characters) becomes "fonts/a.png" (the last 11). A result of one character or
                // none leaves the full path in use.
                if (relative.Length() > 1)
                    name = relative.Right(relative.Length() - 1);
            }
            const int id = textures->GetTextureZEId(name, 1, false);
            zeTexture* texture =
                id >= 0 ? textures->GetTexture(static_cast<unsigned int>(id)) : nullptr;
            if (texture != nullptr)
                font->Init(ZE_FONT_GLBUILD, path, Points(size), texture->GetGLId());
        }
        zeLogPush(zeText0("Loaded Bitmap Font: ") + path);
        m_MadeFonts.Add(font);
        m_Fonts.Add(font);
        return font;
    }

    if (!font->Init(type, path, Points(size), 0))
    {
        zeLogPush(zeText0("Error: font: ") + path);
        // The font is in neither list yet, so it can be deleted here without leaving a pointer
        // behind.
        Destroy(font);
        return nullptr;
    }
    zeLogPush(zeText0("Loaded FreeType Font: ") + path);
    m_MadeFonts.Add(font);
    m_Fonts.Add(font);
    return font;
}

zeFontType zeFontManager::GetFontType(zeText0 text)
{
    for (const FontTypeName& entry : s_FontTypes)
        if (text == entry.text)
            return entry.type;
    return ZE_FONT_UNDEFINED;
}
