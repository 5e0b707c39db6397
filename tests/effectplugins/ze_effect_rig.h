// What the effect plug-in tests run on: a render manager on a real GL
// context (tests/render/ze_render_rig.h), an effect manager that makes
// objects of the real plug-ins through the core's loaders, and a device
// manager with the test key bank "zetestkeys". The loaders read a modules
// folder of the test's own, whose kind folders link to the built plug-ins
// of the run tree and to the test plug-ins.
//
// Include after gtest (X11 defines None and Bool).
#pragma once

#include <FreeImage.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/zeConfig.h"
#include "foundation/zeTempo.h"
#include "objects/zeIODevice.h"
#include "objects/zeIODeviceManager.h"
#include "render/zeTexParam.h"
#include "render/ze_render_rig.h"
#include "resources/zeDataManager.h"
#include "resources/zeEffect.h"
#include "resources/zeEffectManager.h"
#include "ze_config_util.h"
#include "ze_log_util.h"
#include "ze_test_util.h"

namespace zetest
{

// A modules folder whose kind folders hold links to every built plug-in of
// the run tree and every test plug-in; the loaders use it while it exists.
class LinkedModules
{
public:
    LinkedModules() : m_Saved(zeDataManager::GetModulesDir())
    {
        namespace fs = std::filesystem;
        for (const char* kind :
             {"preeffects", "posteffects", "mastereffects", "effects", "iodevices", "resources"})
        {
            fs::create_directories(m_Dir.path() / kind);
            for (const std::string& root :
                 {std::string(ZE_TEST_RUN_PLUGIN_DIR), std::string(ZE_TEST_PLUGIN_DIR)})
            {
                const fs::path from = fs::path(root) / kind;
                std::error_code ec;
                if (!fs::is_directory(from, ec))
                    continue;
                for (const fs::directory_entry& e : fs::directory_iterator(from))
                    if (e.path().extension() == ".so" &&
                        !fs::exists(m_Dir.path() / kind / e.path().filename()))
                        fs::create_symlink(e.path(), m_Dir.path() / kind / e.path().filename());
            }
        }
        zeDataManager::GetModulesDir() = m_Dir.str().c_str();
    }
    ~LinkedModules() { zeDataManager::GetModulesDir() = m_Saved; }
    LinkedModules(const LinkedModules&) = delete;
    LinkedModules& operator=(const LinkedModules&) = delete;

    std::string Path(const std::string& kind, const std::string& name) const
    {
        return (m_Dir.path() / kind / (name + ".so")).string();
    }

private:
    TempDir m_Dir;
    zeText0 m_Saved;
};

inline const char* KindFolder(zeZelvanObjectType type)
{
    switch (type)
    {
        case ZE_ZOB_PREEFFECT:
            return "preeffects";
        case ZE_ZOB_POSTEFFECT:
            return "posteffects";
        case ZE_ZOB_MASTEREFFECT:
            return "mastereffects";
        default:
            return "effects";
    }
}

class EffectRig
{
public:
    // A window of width x height; Start sets the managers up.
    EffectRig(int width = 64, int height = 64) : m_Render(width, height) {}
    ~EffectRig()
    {
        // Objects of plug-ins go back to their libraries; the lists then
        // forget whatever the test added itself.
        for (zeEffect* e : m_Made)
            if (e != nullptr)
                Remove(e);
        m_Effects.Finish();
        while (m_Devices.IODevices().Count() > 0)
            m_Devices.RemoveIODevice(0);
        m_Devices.Finish();
    }
    EffectRig(const EffectRig&) = delete;
    EffectRig& operator=(const EffectRig&) = delete;

    bool ok() const { return m_Render.ok(); }

    // Screen and render size; by default the render manager draws straight
    // into the window.
    bool Start(int screenWidth, int screenHeight, int renderWidth, int renderHeight,
               zeRenderManagerMode mode = RENDERMANAGER_MODE_NORMAL)
    {
        if (!m_Render.ok() ||
            !m_Render.Start(mode, screenWidth, screenHeight, renderWidth, renderHeight))
            return false;
        m_Effects.Init();
        m_Effects.SetResourceManager(&m_Render.Resources());
        m_Devices.Init();
        return true;
    }

    // Writes data/<config>.cfg.
    void WriteConfig(const std::string& config, const std::string& text)
    {
        const std::filesystem::path file =
            std::filesystem::path(m_Render.DataPath()) / (config + ".cfg");
        std::filesystem::create_directories(file.parent_path());
        WriteFile(file.string(), text);
    }
    // Writes data/<name>, a white picture of 4 x 4 pixels, and answers the
    // "texture" parameter that names it: a quad drawn with it shows its
    // colour unchanged (the default texture is the logo).
    std::string WhiteTexture(const std::string& name = "white.png")
    {
        FIBITMAP* image = FreeImage_Allocate(4, 4, 24);
        for (unsigned y = 0; y < 4; y++)
        {
            BYTE* row = FreeImage_GetScanLine(image, static_cast<int>(y));
            for (unsigned i = 0; i < 12; i++)
                row[i] = 255;
        }
        const std::string file = m_Render.DataPath() + "/" + name;
        FreeImage_Save(FIF_PNG, image, file.c_str(), 0);
        FreeImage_Unload(image);
        return Param("texture", "TEXTURE", "<VAL>" + D(name, "TXT") + "</VAL>");
    }
    std::string ConfigPath(const std::string& config) const
    {
        return m_Render.DataPath() + "/" + config + ".cfg";
    }

    // An object of the plug-in made by the effect manager, with the
    // configuration file data/<config>.cfg; a master effect gets the
    // effect manager. Not initialised.
    zeEffect* Make(zeZelvanObjectType type, const std::string& plugin, const std::string& config)
    {
        zeEffect* e = m_Effects.NewEffect(plugin.c_str(), config.c_str(), config.c_str(),
                                          config.c_str(), type, 0, 0, true);
        if (e == nullptr)
            return nullptr;
        m_Made.push_back(e);
        if (type == ZE_ZOB_MASTEREFFECT)
            static_cast<zeMasterEffect*>(e)->Set(&m_Effects, nullptr);
        return e;
    }
    // Make, Init (null when it fails), and the device codes bound.
    zeEffect* Load(zeZelvanObjectType type, const std::string& plugin, const std::string& config)
    {
        zeEffect* e = Make(type, plugin, config);
        if (e == nullptr || !e->Init())
            return nullptr;
        e->LoadCodes(&m_Devices);
        return e;
    }
    // Gives the object back to its plug-in through the effect manager.
    bool Remove(zeEffect* e)
    {
        auto find = [e](auto& list) -> int
        {
            for (int i = 0; i < static_cast<int>(list.Count()); i++)
                if (list.Get(i) == e)
                    return i;
            return -1;
        };
        int index = -1;
        switch (e->GetType())
        {
            case ZE_ZOB_PREEFFECT:
                index = find(m_Effects.PreEffects());
                break;
            case ZE_ZOB_POSTEFFECT:
                index = find(m_Effects.PostEffects());
                break;
            case ZE_ZOB_MASTEREFFECT:
                index = find(m_Effects.MasterEffects());
                break;
            default:
                index = find(m_Effects.Effects());
                break;
        }
        for (zeEffect*& made : m_Made)
            if (made == e)
                made = nullptr;
        return index >= 0 && m_Effects.RemoveEffect(index, e->GetType());
    }

    // The test key bank, made by the device manager from its plug-in.
    zeIODevice* Keys()
    {
        if (m_pKeys == nullptr)
            m_pKeys = static_cast<zeIODevice*>(m_Devices.NewIODevice(
                "zetestkeys", "keys", "keys", "keys", ZE_ZOB_IODEVICE, 0, 0, true));
        return m_pKeys;
    }
    // Key n's status and value.
    void Press(int n, signed char status, int value = 0)
    {
        Keys()->SetStatus(n, status);
        Keys()->SetValue(n, value);
    }

    // One Draw of the object inside the render manager's effect bracket, as
    // the console draws it, with the rig's tempo and no parent state.
    void Draw(zeEffect* e)
    {
        m_Render.Render()->BeginDrawEffect();
        e->Draw(&m_Tempo, nullptr);
        m_Render.Render()->EndDrawEffect();
    }

    // The pixel at (x, y) of the frame drawn so far.
    void Pixel(int x, int y, unsigned char rgba[4]) { m_Render.Context().ReadPixel(x, y, rgba); }

    void Clear(float r, float g, float b)
    {
        glClearColor(r, g, b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // A w x h texture made by the texture manager from RGBA pixels, row by
    // row from the bottom.
    zeTexture* MakeTexture(const std::string& name, int w, int h, std::vector<unsigned char> pixels)
    {
        const int id = m_Render.Textures()->AddTexture(
            name.c_str(), static_cast<unsigned>(w), static_cast<unsigned>(h), pixels.data(),
            GL_RGBA, GL_UNSIGNED_BYTE, ZE_TEXPARAM_2D_DEFAULT);
        return id < 0 ? nullptr : m_Render.Textures()->GetTexture(static_cast<unsigned>(id));
    }
    // A w x h texture whose quadrants are red (bottom left), green (bottom
    // right), blue (top left) and white (top right).
    zeTexture* QuadrantTexture(int w = 64, int h = 64)
    {
        std::vector<unsigned char> pixels(static_cast<size_t>(w * h * 4));
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
            {
                unsigned char* p = &pixels[static_cast<size_t>((y * w + x) * 4)];
                const bool right = x >= w / 2;
                const bool top = y >= h / 2;
                p[0] = (!top || right) && !(right && !top) ? 255 : 0;
                p[1] = (right && !top) || (right && top) ? 255 : 0;
                p[2] = top ? 255 : 0;
                p[3] = 255;
            }
        return MakeTexture("quadrants", w, h, pixels);
    }
    // Gives the current value of the object's texture parameter the texture
    // (what binding the value's name will do).
    static void BindTexture(zeEffect* e, const char* param, zeTexture* texture)
    {
        e->GetConfig().GetParam(zeText0(param)).GetValue(-1).GetSubValue(0).SetTexture(texture);
    }

    zeEffectManager& Effects() { return m_Effects; }
    zeIODeviceManager& Devices() { return m_Devices; }
    RenderRig& Render() { return m_Render; }
    zeTempo& Tempo() { return m_Tempo; }
    const LinkedModules& Modules() const { return m_Modules; }

private:
    LinkedModules m_Modules;
    RenderRig m_Render;
    zeEffectManager m_Effects;
    zeIODeviceManager m_Devices;
    zeIODevice* m_pKeys = nullptr;
    zeTempo m_Tempo;
    std::vector<zeEffect*> m_Made;
};

// An object of one of the effect kinds that only carries a name and is
// active, for a test to add to the effect manager's lists itself.
template <class Base>
class Named : public Base
{
public:
    explicit Named(const char* name)
    {
        this->SetName(name);
        this->Activate();
    }
    bool Init() override { return true; }
    bool Finish() override { return true; }
    void Draw(zeTempo*, zeEffectState*) override {}
};

// A value of one label and further text data items (a "codes" value).
inline std::string Codes(const std::vector<std::vector<std::string>>& actions)
{
    std::string values;
    for (const std::vector<std::string>& a : actions)
        values += Val(a);
    return Param("codes", "TEXT", values);
}

// A parameter of one value holding one datum.
inline std::string One(const std::string& name, const std::string& type, const std::string& text,
                       const std::string& dataType)
{
    return Param(name, type, "<VAL>" + D(text, dataType) + "</VAL>");
}

} // namespace zetest
