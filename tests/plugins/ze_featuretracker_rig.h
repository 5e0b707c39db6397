// The feature tracker loaded as the real plug-in from the run tree's modules
// folder by the resource manager, on a GL context, with its configuration
// written into a temporary data folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/zeTimer.h"
#include "media/zeTrackerData.h"
#include "objects/zeConnector.h"
#include "render/zeFBOManager.h"
#include "render/zeGLManager.h"
#include "render/zeRenderManager.h"
#include "render/zeTextureManager.h"
#include "resources/zeDataManager.h"
#include "resources/zeResource.h"
#include "resources/zeResourcePlugin.h"
#include "resources/zeResourceManager.h"
#include "ze_gl_context.h"
#include "ze_log_util.h"
#include "ze_test_util.h"

namespace fttest
{

// Builds tracker configurations as XML text and runs them through a test fixture that owns the GL
// context, temporary folder and resource manager. Config joins the fragments from Num and System
// with a fixed header, and Make writes the result to disk, creates the resource and initialises it
// from that file. Published then reads what the tracker put on its outlet. SetUp must have
// succeeded before Make is called, and TearDown takes the plug-in resources out before the manager
// finishes.
typedef std::vector<std::pair<std::string, std::string>> Params;

// The value goes in as text, unescaped, so Num("0.5") keeps exactly those digits and callers must
// pass text that is valid inside XML.
inline std::string Num(const std::string& v)
{
    return "<VAL><D type=\"NUM\">" + v + "</D></VAL>";
}

// One tracker system: name, live source, active flag, output texture.
inline std::string System(const std::string& name, int active, const std::string& out)
{
    return "<VAL><D type=\"TXT\">" + name + "</D><D type=\"TXT\">live</D><D type=\"INT\">" +
           std::to_string(active) + "</D><D type=\"TXT\">" + out + "</D></VAL>";
}

// A configuration of the feature tracker: the texture, outlet 0 "FEATURES"
// carrying a pointer, the given parameters and the systems at the end.
inline std::string Config(const std::string& texture, const Params& params,
                          const std::vector<std::string>& systems)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n"
                       "<ZECONFIG majorversion=\"2\" minorversion=\"7\">\n"
                       "<DEFINITION name=\"featuretracker\" class=\"zeResource\" />\n<UPDATE />\n"
                       "<CONFIGPARAMS>\n"
                       "<PARAM name=\"inlet\" type=\"INLET\"><VAL><D "
                       "type=\"UNDEFINED\">INVALID</D></VAL></PARAM>\n"
                       "<PARAM name=\"outlet\" type=\"OUTLET\"><VAL><D type=\"TXT\">FEATURES</D>"
                       "<D type=\"TXT\">POINTER</D></VAL></PARAM>\n"
                       "<PARAM name=\"script\" type=\"SCRIPT\"><VAL><D "
                       "type=\"UNDEFINED\">INVALID</D></VAL></PARAM>\n"
                       "<PARAM name=\"texture\" type=\"TEXTURE\"><VAL><D type=\"TXT\">" +
                       texture + "</D></VAL></PARAM>\n";
    // Parameters keep the caller's order, and each one is declared as NUM whatever its text holds.
    for (const auto& p : params)
        text += "<PARAM name=\"" + p.first + "\" type=\"NUM\">" + Num(p.second) + "</PARAM>\n";
    // With no systems the parameter is left out entirely, not written empty. Otherwise all systems
    // become sibling VAL entries of one parameter, in the order given.
    if (!systems.empty())
    {
        text += "<PARAM name=\"trackersystems\" type=\"TEXT\">";
        for (const std::string& s : systems)
            text += s;
        text += "</PARAM>\n";
    }
    return text + "</CONFIGPARAMS>\n<PRECONFIGS />\n</ZECONFIG>\n";
}

class Rig : public ::testing::Test
{
protected:
    static constexpr int kSize = 64;

    void SetUp() override
    {
        m_pContext = zetest::MakeGLContext(kSize, kSize);
        // A context that exists but failed is dropped here, so the assertion below stops the
        // set-up before any GL work.
        if (!m_pContext->ok())
            m_pContext.reset();
        ASSERT_NE(m_pContext, nullptr);
        // The modules folder is static state that outlives the fixture, so it is saved before
        // being overwritten and TearDown puts it back.
        m_SavedModules = zeDataManager::GetModulesDir();
        zeDataManager::GetModulesDir() = ZE_TEST_RUN_DIR "/plugins";
        std::filesystem::create_directories(Data());
        // The test keeps plain pointers to the render and texture managers for access only; the
        // fixture never deletes them.
        m_pRender = new zeRenderManager();
        m_Resources.AddResource(new zeGLManager());
        m_Resources.AddResource(new zeFBManager());
        m_pTextures = new zeTextureManager();
        m_Resources.AddResource(m_pTextures);
        m_Resources.AddResource(m_pRender);
        m_Resources.Init(m_Dir.str().c_str(), (Data() + "/").c_str(), m_Project,
                         RENDERMANAGER_MODE_NORMAL, kSize, kSize, kSize, kSize, nullptr, nullptr);
        ASSERT_TRUE(m_pRender->Initialized());
        // A timer that is already running is left alone.
        if (zeIsTimerStopped())
            zeStartTimer();
        // Discards the messages logged during set-up, so a test reads only its own.
        zetest::TakeLog();
    }
    void TearDown() override
    {
        // The plug-in's objects go through their library, as the console
        // unloads them; the built-in managers stay for Finish.
        zeResources& list = m_Resources.Resources();
        // Walks backwards because removing entry i must not shift the entries still to be visited.
        // The signed index lets an empty list start at -1 and skip the loop.
        for (int i = static_cast<int>(list.Count()) - 1; i >= 0; i--)
        {
            zeResource* r = list.Get(i);
            bool fromPlugin = false;
            zeResourcePluginsArray& plugins = m_Resources.ResourcePlugins();
            for (int p = 0; p < static_cast<int>(plugins.Count()); p++)
                fromPlugin = fromPlugin || (plugins.Get(p) != nullptr && plugins.Get(p)->Holds(r));
            if (!fromPlugin)
                continue;
            // Finish comes first, while the object is still in the list and its library can still
            // be reached.
            r->Finish();
            m_Resources.RemoveResource(i);
        }
        m_Resources.Finish();
        zeDataManager::GetModulesDir() = m_SavedModules;
    }

    std::string Data() const { return m_Dir.str() + "/data"; }

    // Writes <label>.cfg and makes and initialises the tracker; null when
    // Init fails.
    zeResource* Make(const std::string& text, const std::string& label = "tracker")
    {
        // The label names both file and resource: the default gives data/tracker.cfg, which has to
        // exist before Init runs.
        zetest::WriteFile(Data() + "/" + label + ".cfg", text);
        zeResource* r = m_Resources.NewResource("featuretracker", label.c_str(), label.c_str(), "",
                                                -1, 0, true);
        if (r == nullptr)
            return nullptr;
        r->SetConfigName(label.c_str());
        r->SetLabelName(label.c_str());
        return r->Init() ? r : nullptr;
    }

    // The tracking data on outlet 0 while it is marked updated, else null.
    static zeTrackerSystemData* Published(zeResource* r)
    {
        zeOutlet* outlet = r->GetOutlets().Get(0);
        // The type check guards the cast below, which itself verifies nothing: it shows that the
        // outlet carries a pointer, not what it points to.
        if (outlet == nullptr || outlet->GetData() == nullptr ||
            outlet->GetData()->Type() != ZE_DATA_POINTER)
            return nullptr;
        return static_cast<zeTrackerSystemData*>(outlet->GetData()->Pointer());
    }

    // Members are destroyed in reverse order, so the context, declared first, outlives the
    // resource manager and the temporary folder.
    std::unique_ptr<zetest::GLContext> m_pContext;
    zetest::TempDir m_Dir;
    zeText0 m_SavedModules;
    zeConfig m_Project;
    zeResourceManager m_Resources;
    zeRenderManager* m_pRender = nullptr;
    zeTextureManager* m_pTextures = nullptr;
};

} // namespace fttest
