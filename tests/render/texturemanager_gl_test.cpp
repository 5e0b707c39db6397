// The texture manager: predefined textures, lookups, creation by kind, files
// and values, deletion.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <FreeImage.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>

#include "config/zeValue.h"
#include "render/zeTexture.h"
#include "render/zeTextureAnimated.h"
#include "render/zeTextureManager.h"
#include "render/zeTextureMemory.h"

#include "texture_test_env.h"
#include "ze_picture_bomb.h"

using namespace textest;

namespace
{

// The loop goes on after a match, so every call empties the queue whatever it finds. A second call
// after the same action sees nothing: two expected lines need the action repeated, and LogHas("")
// serves as a plain reset, its result ignored.
bool LogHas(const std::string& needle)
{
    bool found = false;
    while (zeAbstract::ZEDebug2->Count() > 0)
    {
        const zeText0 text = zeAbstract::ZEDebug2->Pop();
        if (std::string(static_cast<const char*>(text)).find(needle) != std::string::npos)
            found = true;
    }
    return found;
}

// The GL context is a member, so it is made before SetUp and outlives TearDown; textures destroyed
// along with env still have a context to be deleted in. The fixture never deletes manager itself,
// because the resource manager inside env owns it from SetUp on.
class TextureManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here leaves env null and skips the test body, but TearDown still
        // runs; deleting a null pointer does nothing.
        ASSERT_TRUE(ctx.ok());
        manager = new zeTextureManager();
        env = new Env(false, manager); // the resource manager initialises it
    }
    void TearDown() override { delete env; }

    zetest::GLContext ctx;
    zeTextureManager* manager = nullptr;
    Env* env = nullptr;
};

TEST_F(TextureManagerTest, PredefinedTexturesComeFromTheIcons)
{
    EXPECT_TRUE(static_cast<zeAbstract*>(manager)->Initialized());
    EXPECT_EQ(7, static_cast<int>(manager->GetResourceType()));
    EXPECT_STREQ("Texture Manager", manager->GetName());
    EXPECT_STREQ("texturemanager", manager->GetLabelName());

    // The predefined textures take ids 0 to 3, which is why the first texture a test adds itself
    // is expected at id 4.
    ASSERT_EQ(4u, manager->GetTextureCount());
    const struct
    {
        const char* name;
        bool fromFile;
    } predefined[] = {{"preview_texture", false},
                      {"default", true},
                      {"zelvannegro", true},
                      {"zelvantrans", true}};
    for (unsigned int id = 0; id < 4; id++)
    {
        zeTexture* texture = manager->GetTexture(id);
        ASSERT_NE(nullptr, texture);
        EXPECT_STREQ(predefined[id].name, texture->GetName());
        EXPECT_EQ(id, texture->GetZEId());
        EXPECT_EQ(predefined[id].fromFile, texture->IsBuildedFromFile()) << predefined[id].name;
        EXPECT_NE(0u, manager->GetGLId(id));
    }
    EXPECT_EQ(0, manager->m_PreviewTextureId);
    EXPECT_EQ(1024u, manager->GetTexture(0)->GetWidth());

    // The logo draws: left of its centre lies the green of the mark.
    Draw(*manager->GetTexture(1));
    unsigned char rgba[4];
    ctx.ReadPixel(58, 128, rgba);
    EXPECT_GT(rgba[1], rgba[0] + 50);
    EXPECT_GT(rgba[1], rgba[2] + 50);

    // Init again: a fresh list with the same four.
    EXPECT_TRUE(manager->Init());
    EXPECT_EQ(4u, manager->GetTextureCount());

    // Without a resource manager nothing happens.
    zeTextureManager alone;
    // This manager was never handed to an Env, so Init fails and leaves the list empty instead of
    // half filled.
    EXPECT_FALSE(alone.Init());
    EXPECT_EQ(0u, alone.GetTextureCount());
}

TEST_F(TextureManagerTest, LooksTexturesUpByNameAndGLName)
{
    ASSERT_TRUE(Save(Pattern(16, 16), FIF_PNG, env->path("logo.png")));
    // The second argument decides what happens when no texture has the name: 1 loads the file and
    // appends it, 0 only searches. With four textures present, the new one gets id 4.
    const int created = manager->GetTextureZEId("logo.png", 1, false);
    ASSERT_EQ(4, created);
    EXPECT_TRUE(manager->GetTexture(4)->IsBuildedFromFile());
    // The name is trimmed and compared without regard to case, so this finds id 4 although the
    // flag forbids loading.
    EXPECT_EQ(4, manager->GetTextureZEId("  Logo.PNG ", 0, false));
    EXPECT_EQ(4, manager->GetTextureZEId(manager->GetGLId(4)));
    EXPECT_EQ(-1, manager->GetTextureZEId("   ", 1, false));
    EXPECT_EQ(-1, manager->GetTextureZEId("unknown.png", 0, false));
    // The unsigned argument selects the lookup by GL name; a name that no texture in the list
    // holds gives -1.
    EXPECT_EQ(-1, manager->GetTextureZEId(123456u));

    // Of two textures with one name the lower id wins.
    const int twin = manager->AddTexture("LOGO.png", 8, 8, ZE_TEXPARAM_2D_DEFAULT);
    // Adding by size does not search for the name first, so a second texture is appended under a
    // name that already matches id 4 in the lookup.
    EXPECT_EQ(5, twin);
    EXPECT_EQ(4, manager->GetTextureZEId("logo.png", 0, false));

    // A parameter value names a file in its first sub-value.
    ASSERT_TRUE(Save(Pattern(8, 8), FIF_BMP, env->path("value.bmp")));
    zeValue value;
    value.AddSubValue("value.bmp", "TXT");
    const int fromValue = manager->GetTextureZEId(&value, 1);
    ASSERT_EQ(6, fromValue);
    EXPECT_STREQ("value.bmp", manager->GetTexture(6)->GetName());
    // With loading switched off, the value is still resolved by the name in its first sub-value,
    // now that the texture is in the list.
    EXPECT_EQ(6, manager->GetTextureZEId(&value, 0));

    // Missing files give -1 and add nothing.
    EXPECT_EQ(-1, manager->AddTexture(zeText0("missing.png")));
    zeValue missing;
    missing.AddSubValue("missing.png", "TXT");
    EXPECT_EQ(-1, manager->AddTexture(&missing));
    // Four predefined textures plus logo.png, its twin and value.bmp make seven; the two failed
    // additions left no empty slot behind.
    EXPECT_EQ(7u, manager->GetTextureCount());

    EXPECT_EQ(nullptr, manager->GetTextureBuffer(0));
}

TEST_F(TextureManagerTest, ValuesNamingFilesOutsideTheDataFolderAreRefusedByName)
{
    // Real files beside the data folder, which a value must not reach.
    zetest::TempDir outside;
    ASSERT_TRUE(Save(Pattern(8, 8), FIF_PNG, outside / "pic.png"));
    zetest::WriteFile(outside / "clip.webm", "not read");
    // The path climbs out of the data folder and down into the sibling one. Since pic.png and
    // clip.webm really exist there, a result of -1 for them cannot be put down to a missing file.
    const std::string up = "../" + outside.path().filename().string() + "/";
    LogHas(""); // drops what the set-up logged
    for (const std::string& name : {up + "pic.png", up + "clip.webm", std::string("../../x.png")})
    {
        SCOPED_TRACE(name);
        zeValue value;
        value.AddSubValue(name.c_str(), "TXT");
        EXPECT_EQ(-1, manager->AddTexture(&value));
        EXPECT_TRUE(LogHas(name)) << "no line names the refused file";
    }
    EXPECT_EQ(4u, manager->GetTextureCount());
}

// Every picture a value names that gives no texture is logged with the file
// and the reason in words; the effects that draw it then draw their quad
// white, and the log tells the performer why.
TEST_F(TextureManagerTest, APictureThatMakesNoTextureIsLoggedWithItsFileAndWhy)
{
    zetest::TempDir outside;
    ASSERT_TRUE(Save(Pattern(8, 8), FIF_PNG, outside / "pic.png"));
    // Opening a fifo for reading normally waits for a writer, and none ever comes here. The kind
    // of file has to be checked before it is opened, or the test would hang.
    ASSERT_EQ(mkfifo(env->path("fifo.png").c_str(), 0644), 0);
    std::filesystem::create_directory(env->path("folder.png"));
    zetest::WriteFile(env->path("notes.png"), "not a picture");
    zetest::WriteFile(env->path("bomb.png"), zetest::PictureBombPng());
    struct Case
    {
        std::string name;
        std::string logged;
    };
    // Each entry gives a name and a part of one log line. notes.png is listed twice because it
    // logs two lines, one from the image load with the full path and one from the manager with the
    // name as given, and LogHas drops the whole queue after one question. The bomb's text stops
    // just before the limit, so the limit can change without touching this table.
    const Case cases[] = {
        {outside / "pic.png",
         "zeTextureManager::AddTexture > refused, not inside the data folder: " +
             outside / "pic.png"},
        {"../x.png",
         "zeTextureManager::AddTexture > refused, not inside the data folder: ../x.png"},
        {"fifo.png", "zeTextureManager::AddTexture > refused, not a regular file: fifo.png"},
        {"folder.png", "zeTextureManager::AddTexture > refused, not a regular file: folder.png"},
        {"missing.png",
         "zeTextureManager::AddTexture > value: missing.png made no texture (missing)"},
        {"notes.png", "Error at image load: " + env->path("notes.png") + " (not a picture)"},
        {"notes.png", "value: notes.png made no texture (not a picture)"},
        {"bomb.png", "Error at image load: " + env->path("bomb.png") +
                         " (too large (60000 x 60000 pixels, more than the "},
    };
    LogHas("");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        zeValue value;
        value.AddSubValue(c.name.c_str(), "TXT");
        EXPECT_EQ(-1, manager->AddTexture(&value));
        EXPECT_TRUE(LogHas(c.logged));
    }
    EXPECT_EQ(4u, manager->GetTextureCount());
}

TEST_F(TextureManagerTest, CreatesTexturesByKind)
{
    // CreateTexture hands back a texture that is not in the list, so the caller deletes it. Its id
    // is only the next free position: after the delete, the memory texture below gets 4 as well.
    zeTexture* plain = manager->CreateTexture(ZE_TEXTURE_PLAIN, " plain ", ZE_TEXPARAM_2D_DEFAULT);
    ASSERT_NE(nullptr, plain);
    EXPECT_STREQ("plain", plain->GetName());
    EXPECT_EQ(4u, plain->GetZEId()); // the id it gets when appended
    EXPECT_TRUE(plain->Initialized());
    delete plain;

    const int memory = manager->AddTexture(ZE_TEXTURE_MEMORY, "memory", ZE_TEXPARAM_2D_DEFAULT);
    ASSERT_EQ(4, memory);
    EXPECT_NE(nullptr, dynamic_cast<zeTextureMemory*>(manager->GetTexture(4)));
    EXPECT_EQ(0, manager->GetType(4)); // a memory texture reports the plain kind
    // No pixels have been given to it yet, so there is no GL name; 0 is also the answer for an
    // empty slot.
    EXPECT_EQ(0u, manager->GetGLId(4));

    zeTexture* multiple = manager->CreateTexture(1, "multiple", ZE_TEXPARAM_2D_DEFAULT);
    ASSERT_NE(nullptr, multiple);
    EXPECT_EQ(1u, multiple->GetType());
    delete multiple;
    // Movies and video buffers: the animated kinds of the media subsystem.
    for (unsigned int kind : {2u, 3u, 6u})
    {
        zeTexture* animated = manager->CreateTexture(kind, "animated", ZE_TEXPARAM_2D_DEFAULT);
        ASSERT_NE(nullptr, dynamic_cast<zeTextureAnimated*>(animated)) << kind;
        // Kind 6 reports itself as 3, so the kind asked for and the kind read back may differ.
        EXPECT_EQ(kind == 2u ? 2u : 3u, animated->GetType()) << kind;
        delete animated;
    }
    EXPECT_EQ(nullptr, manager->CreateTexture(5, "five", ZE_TEXPARAM_2D_DEFAULT));
    // An unsupported kind uses up no id: the texture made from pixels further down still gets 5,
    // right after the memory texture.
    EXPECT_EQ(-1, manager->AddTexture(5, "five", ZE_TEXPARAM_2D_DEFAULT));
    LogHas("");
    EXPECT_EQ(nullptr, manager->CreateTexture(0, " \t ", ZE_TEXPARAM_2D_DEFAULT));
    EXPECT_TRUE(LogHas("zeTextureManager::CreateTexture > untitled texture name."));

    // From a pixel buffer.
    unsigned char pixels[16 * 4 * 4] = {};
    // Only the first byte is set, and back starts uninitialised, so reading 200 shows that the
    // pixels went to GL and came back. Rows are 16 x 4 = 64 bytes, a multiple of GL's default
    // alignment of 4, so no padding shifts them.
    pixels[0] = 200;
    const int fromBuffer = manager->AddTexture("buffer", 16, 4, pixels, GL_RGBA, GL_UNSIGNED_BYTE,
                                               ZE_TEXPARAM_2D_DEFAULT);
    ASSERT_EQ(5, fromBuffer);
    unsigned char back[16 * 4 * 4];
    ASSERT_TRUE(manager->GetTexture(5)->GetBuffer(back, GL_RGBA, GL_UNSIGNED_BYTE));
    EXPECT_EQ(200, back[0]);

    // An image extension outweighs the "multiple" prefix (multiple.png is 0), but a movie
    // extension does not (multiple.avi is 1, clip.webm is 2). Case is ignored, and an unknown
    // extension such as .txt falls back to 0.
    const struct
    {
        const char* file;
        unsigned int type;
    } types[] = {{"multiple.png", 0}, {"multiple", 1},  {"MULTIPLE_a", 1}, {"multiple.avi", 1},
                 {"clip.webm", 2},    {"clip.web", 2},  {"clip.MOV", 2},   {"clip.m2ts", 2},
                 {"notes.txt", 0},    {"photo.TIF", 0}, {"photo.jpeg", 0}};
    for (const auto& t : types)
        EXPECT_EQ(t.type, manager->GetTypeForFile(t.file)) << t.file;
    // Names of the multiple kind are not files.
    EXPECT_EQ(-1, manager->AddTexture(zeText0("multiple")));
}

TEST_F(TextureManagerTest, DeletingLeavesAnEmptySlot)
{
    const int a = manager->AddTexture("a", 8, 8, ZE_TEXPARAM_2D_DEFAULT);
    const int b = manager->AddTexture("b", 8, 8, ZE_TEXPARAM_2D_DEFAULT);
    ASSERT_EQ(4, a);
    ASSERT_EQ(5, b);
    zeTexture* textureB = manager->GetTexture(5);
    // The GL name is kept before the deletion, because afterwards the manager answers 0 for this
    // id and glIsTexture could not be asked about the old name.
    const unsigned int glidA = manager->GetGLId(4);

    EXPECT_TRUE(manager->DeleteTexture(4));
    EXPECT_FALSE(glIsTexture(glidA));
    // The count is of slots, empty ones included, so it stays at 4 + 2 = 6 and can be larger than
    // the number of living textures. Code that walks the ids must expect null from GetTexture.
    EXPECT_EQ(6u, manager->GetTextureCount());
    EXPECT_EQ(nullptr, manager->GetTexture(4));
    EXPECT_FALSE(manager->ValidTexture(4));
    // An empty slot gives -1 because 0 is a real kind, the plain one.
    EXPECT_EQ(-1, manager->GetType(4));
    EXPECT_EQ(0u, manager->GetGLId(4));
    EXPECT_EQ(ZE_TEXPARAM_UNDEFINED, manager->GetTexParam(4));
    EXPECT_EQ(-1, manager->GetTextureZEId("a", 0, false));
    // The later texture keeps its id.
    EXPECT_EQ(textureB, manager->GetTexture(5));
    EXPECT_EQ(5u, textureB->GetZEId());
    // The search by name has to step over the empty slot 4 to reach this texture.
    EXPECT_EQ(5, manager->GetTextureZEId("b", 0, false));

    EXPECT_FALSE(manager->DeleteTexture(4));
    // Id 6 is one past the last slot, whereas 4 above is a slot already emptied; both are refused.
    EXPECT_FALSE(manager->DeleteTexture(6));
    // New textures are appended after the empty slot.
    EXPECT_EQ(6, manager->AddTexture("c", 8, 8, ZE_TEXPARAM_2D_DEFAULT));
    manager->RefreshAll(); // passes the empty slot by
    EXPECT_EQ(7u, manager->GetTextureCount());
}

} // namespace
