// What the console tests start a project from: a temporary project folder
// with its data folder, a temporary modules folder holding the console test
// plug-ins, builders of the project file and of the objects' configuration
// files, a console that counts the frames its loaders draw, and files that
// are no regular file for the saves that must leave them be.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "console/zeConsole.h"
#include "foundation/zeTimer.h"
#include "objects/zeEvent.h"
#include "objects/zeIODeviceManager.h"
#include "resources/plugins/ze_plugin_test_util.h"
#include "ze_config_util.h"
#include "ze_log_util.h"
#include "ze_object_util.h"
#include "ze_test_util.h"

namespace zetest
{

// A console that counts the frames drawn during start-up and finish.
class CountingConsole : public zeConsole
{
public:
    void Draw() override
    {
        m_Draws++;
        zeConsole::Draw();
    }
    int m_Draws = 0;
};

// One project entry: plug-in name, configuration name, label and the
// optional preconfig, activation and key.
typedef std::vector<std::string> Entry;

// A project folder with the console's test plug-ins in a modules folder.
class ConsoleRig : public TempDataFolder
{
public:
    ConsoleRig()
    {
        const char* plugins[][2] = {{"effects", "consoletesteffect"},
                                    {"effects", "consoletestbare"},
                                    {"preeffects", "erase"},
                                    {"preeffects", "consoletestpre"},
                                    {"posteffects", "debug"},
                                    {"posteffects", "consoletestpost"},
                                    {"mastereffects", "lantern"},
                                    {"mastereffects", "consoletestmaster"},
                                    {"iodevices", "oscreceiver"},
                                    {"iodevices", "oscsender"},
                                    {"iodevices", "tuioreceiver"},
                                    {"iodevices", "tuiosender"},
                                    {"iodevices", "consoletestdevice"},
                                    {"resources", "consoletestresource"}};
        for (auto& p : plugins)
            modules.Add(p[0], p[1]);
        project = data + "/project.zel";
    }

    // The project's lists and its other parameters (name -> values, each a
    // list of texts).
    std::map<std::string, std::vector<Entry>> lists;
    std::map<std::string, std::vector<Entry>> params;

    // Writes the project file from lists and params.
    void WriteProject() const
    {
        std::string body;
        for (const auto& [name, entries] : lists)
        {
            std::string values;
            for (const Entry& e : entries)
            {
                values += "<VAL>";
                for (size_t i = 0; i < e.size(); i++)
                    values += D(e[i], i == 3 || i == 4 ? "INT" : "TXT");
                values += "</VAL>";
            }
            body += Param(name, "ZELVANOBJECT", values);
        }
        for (const auto& [name, entries] : params)
        {
            std::string values;
            for (const Entry& e : entries)
                values += Val(e);
            body += Param(name, "TEXT", values);
        }
        WriteFile(project, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n"
                           "<ZECONFIG majorversion=\"2\" minorversion=\"7\">"
                           "<DEFINITION name=\"console\" class=\"zeConsole\" /><UPDATE />"
                           "<CONFIGPARAMS>" +
                               body + "</CONFIGPARAMS><PRECONFIGS /></ZECONFIG>\n");
    }

    // An object configuration with an "alpha" parameter of three values,
    // three preconfigs choosing each of them, and the given parameters.
    void WriteObject(const std::string& name, const std::string& extra = "") const
    {
        WriteConfig(name, ConfigFile(name,
                                     Param("alpha", "ALPHA",
                                           "<VAL>" + D("1", "FUNCTION") + "</VAL><VAL>" +
                                               D("0.5", "FUNCTION") + "</VAL><VAL>" +
                                               D("0.25", "FUNCTION") + "</VAL>") +
                                         extra,
                                     "<PRE name=\"p0\"><P name=\"alpha\">0</P></PRE>"
                                     "<PRE name=\"p1\"><P name=\"alpha\">1</P></PRE>"
                                     "<PRE name=\"p2\"><P name=\"alpha\">2</P></PRE>"));
    }

    // Starts the console on the project with the given managers and sizes.
    bool Start(zeConsole& console, zeIODeviceManager* devices = nullptr,
               zeResourceManager* resources = nullptr,
               zeRenderManagerMode mode = RENDERMANAGER_MODE_NORMAL, int sw = 320, int sh = 240,
               int rw = 320, int rh = 240)
    {
        return console.Init("", data.c_str(), project.c_str(), devices, resources, mode, sw, sh, rw,
                            rh, nullptr, nullptr);
    }

    ModulesFolder modules;
    std::string project;
};

// The benchmarks' project of 50 objects (5 devices, 5 resources, 5 pre-,
// 5 post-, 25 plain and 5 master effects, each from a test plug-in with its
// own .cfg) and the remote-control devices' files. Answers the objects'
// configuration files.
inline std::vector<std::string> WriteFiftyObjectProject(ConsoleRig& rig)
{
    std::vector<std::string> files;
    const struct
    {
        const char* list;
        const char* plugin;
        int count;
    } kinds[] = {{"devices", "consoletestdevice", 5}, {"resources", "consoletestresource", 5},
                 {"preeffect", "consoletestpre", 5},  {"posteffect", "consoletestpost", 5},
                 {"effect", "consoletesteffect", 25}, {"mastereffect", "consoletestmaster", 5}};
    for (const auto& k : kinds)
        for (int i = 0; i < k.count; i++)
        {
            const std::string name = std::string(k.list) + std::to_string(i);
            rig.WriteObject(name);
            rig.lists[k.list].push_back({k.plugin, name, name, "0", "1"});
            files.push_back(rig.data + "/" + name + ".cfg");
        }
    rig.WriteObject("zelvanapioscin");
    rig.WriteObject("zelvanapioscout");
    rig.WriteProject();
    return files;
}

// Posts a remote-control request (its texts) on the console's event list as
// the OSC receiver posts one, and runs the frame update that answers it.
inline void PostRequest(zeConsole& console, const std::vector<std::string>& texts)
{
    zeDatas* request = new zeDatas();
    for (const std::string& text : texts)
        request->Add(zeData(zeText0(text.c_str())));
    console.GetIODeviceManager()->GetEvents()->Add(new zeEvent(ZE_IODEVICE_CONSOLE,
                                                               ZE_ACTION_ZELVANAPI_EVENT_RECEIVE,
                                                               100, 0, 0, ZE_DATAMESSAGE, request));
    console.Update();
}

// Whether the console's clock is the real one again: the two reads may fall
// on either side of a millisecond.
inline ::testing::AssertionResult OnTheRealClock()
{
    const uint32_t real = zeGetTicksAbsolute(true);
    const uint32_t ticks = zeGetTicksAbsolute(false);
    if (ticks >= real && ticks - real <= 1000)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the clock reads " << ticks << ", the real one " << real;
}

// What a save must not replace with a regular file: a device node made like
// /dev/null (only root may make one: left out otherwise), a FIFO and a
// folder, each with its type, in a folder of their own. The FIFO has a reader
// open for as long as the object lives, so that it can be opened for
// writing. Whether all were made: Made().
class IrregularFiles
{
public:
    IrregularFiles()
    {
        if (mknod((nodes / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
            targets.push_back({nodes / "null", S_IFCHR});
        if (mkfifo((nodes / "fifo").c_str(), 0666) != 0)
            return;
        targets.push_back({nodes / "fifo", S_IFIFO});
        std::error_code ec;
        std::filesystem::create_directory(nodes / "folder", ec);
        targets.push_back({nodes / "folder", S_IFDIR});
        reader = open((nodes / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
    }
    ~IrregularFiles()
    {
        if (reader >= 0)
            close(reader);
    }
    IrregularFiles(const IrregularFiles&) = delete;
    IrregularFiles& operator=(const IrregularFiles&) = delete;

    ::testing::AssertionResult Made() const
    {
        if (reader < 0)
            return ::testing::AssertionFailure() << "no FIFO with a reader in " << nodes.str();
        if (!std::filesystem::is_directory(nodes / "folder"))
            return ::testing::AssertionFailure() << "no folder in " << nodes.str();
        return ::testing::AssertionSuccess();
    }

    TempDir nodes;
    std::vector<std::pair<std::string, mode_t>> targets;
    int reader = -1;
};

} // namespace zetest
