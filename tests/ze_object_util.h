// What the objects of a test are loaded from: a temporary project folder with
// its data folder for the configuration files, and a stand-in for the
// project's resource manager answering the objects' questions.
#pragma once

#include <filesystem>
#include <string>

#include "foundation/zeText0.h"
#include "objects/zeZelvanObject.h"
#include "scripting/zeMathManager.h"
#include "ze_test_util.h"

namespace zetest
{

// A temporary project folder `dir` with its data folder `data` (dir/data)
// made inside. A test fixture derives from it to have both as its own.
class TempDataFolder
{
public:
    TempDataFolder() : data(dir / "data") { std::filesystem::create_directories(data); }

    // Writes the configuration file data/<name>.cfg.
    void WriteConfig(const std::string& name, const std::string& text) const
    {
        WriteFile(data + "/" + name + ".cfg", text);
    }

    TempDir dir;
    const std::string data;
};

// Answers the objects of a test as a project's resource manager does: the data
// folder and a real math manager, and the screen size when it is given one
// (without one, as when there is no render manager).
class TestServices : public zeObjectServices
{
public:
    explicit TestServices(const std::string& data) : m_Data(data.c_str()) { m_Math.Init(); }
    TestServices(const std::string& data, double screenWidth, double screenHeight)
        : TestServices(data)
    {
        m_HasScreen = true;
        m_Width = screenWidth;
        m_Height = screenHeight;
    }

    bool GetDataPath(zeText0& path) override
    {
        path = m_Data;
        return true;
    }
    zeMathManager* GetMathManager() override { return &m_Math; }
    bool GetScreenSize(double& width, double& height) override
    {
        if (!m_HasScreen)
            return zeObjectServices::GetScreenSize(width, height);
        width = m_Width;
        height = m_Height;
        return true;
    }

private:
    zeText0 m_Data;
    zeMathManager m_Math;
    bool m_HasScreen = false;
    double m_Width = 0.0;
    double m_Height = 0.0;
};

} // namespace zetest
