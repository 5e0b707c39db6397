// One frame of a synthetic project against the 16.7 ms of a 60 Hz frame: 50
// objects with 20 parameters each, loaded from real configuration files, 100
// connections (each object's parameter outlet feeds two other objects) and 200
// device events; the frame is the devices' events, Update of every object and
// the device manager's purge.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "config/zeConfigDefinition.h"
#include "config/zeValue.h"
#include "objects/zeConnector.h"
#include "objects/zeEvent.h"
#include "objects/zeIODeviceManager.h"
#include "objects/zeZelvanObject.h"

namespace
{

// A frame has kObjects * 2 = 100 connections to serve. BM_Frame checks that number, so a change to
// the outlets in ConfigOf has to be carried over there.
constexpr int kObjects = 50;
constexpr int kParams = 20;
constexpr int kEvents = 200;

class BenchServices : public zeObjectServices
{
public:
    explicit BenchServices(const std::string& data) : m_Data(data.c_str()) {}
    bool GetDataPath(zeText0& path) override
    {
        path = m_Data;
        return true;
    }
    zeText0 m_Data;
};

// An effect-like object with parameters p0 ... p19.
class BenchObject : public zeZelvanObject
{
public:
    // The label is also the configuration name: object 7 is "obj7", which has to agree with the
    // file obj7.cfg that Project writes and with the destination labels that ConfigOf puts into
    // the outlets.
    BenchObject(int id)
    {
        const std::string label = "obj" + std::to_string(id);
        SetName("benchfx");
        SetType(ZE_ZOB_EFFECT);
        SetLabelName(label.c_str());
        SetConfigName(label.c_str());
        SetId(id);
    }
    // Extends the base definition, so the inherited parameters stay in it. The default is 1 for
    // each added parameter, while the file gives p7 the value 7.
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition) override
    {
        definition = zeZelvanObject::GetDefinition(definition);
        for (int p = 0; p < kParams; p++)
        {
            const std::string name = "p" + std::to_string(p);
            definition->Add(name.c_str(), ZE_PARAM_NUM, p, zeValue(zeText0("1"), zeText0("NUM")),
                            "");
        }
        return definition;
    }
    // The connectors are created only after the base Init has succeeded; a failure of either step
    // reaches Project as false.
    bool Init() override { return zeZelvanObject::Init() && CreateConnectors(); }
};

// The text goes in unescaped, so it must not contain markup characters.
std::string D(const std::string& text, const std::string& type)
{
    return "<D type=\"" + type + "\">" + text + "</D>";
}

// Object i sends its p0 to the p1 of objects i + 1 and i + 2.
std::string ConfigOf(int i)
{
    std::string params;
    params += "<PARAM name=\"inlet\" type=\"INLET\"><VAL>" + D("INVALID", "TXT") + "</VAL></PARAM>";
    // The outlet's value is the source parameter and its type, followed by one label and parameter
    // pair per destination. The modulo closes the ring: object 49 feeds obj0 and obj1.
    params += "<PARAM name=\"outlet\" type=\"OUTLET\"><VAL>" + D("p0", "TXT") + D("NUM", "TXT") +
              D("obj" + std::to_string((i + 1) % kObjects), "TXT") + D("p1", "TXT") +
              D("obj" + std::to_string((i + 2) % kObjects), "TXT") + D("p1", "TXT") +
              "</VAL></PARAM>";
    params +=
        "<PARAM name=\"script\" type=\"SCRIPT\"><VAL>" + D("INVALID", "TXT") + "</VAL></PARAM>";
    for (int p = 0; p < kParams; p++)
        params += "<PARAM name=\"p" + std::to_string(p) + "\" type=\"NUM\"><VAL>" +
                  D(std::to_string(p), "NUM") + "</VAL></PARAM>";
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n"
           "<ZECONFIG majorversion=\"2\" minorversion=\"7\">"
           "<DEFINITION name=\"benchfx\" class=\"zeEffect\" /><UPDATE /><CONFIGPARAMS>" +
           params + "</CONFIGPARAMS><PRECONFIGS /></ZECONFIG>\n";
}

// The project: configuration files in a temporary data folder, the objects
// loaded from them and their connections resolved as the console does.
class Project
{
public:
    Project()
    {
        // mkdtemp replaces the six X in place, so the string has to be writable and holds the real
        // folder name afterwards.
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "zelvan-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data()) != nullptr)
            m_Dir = tmpl;
        for (int i = 0; i < kObjects; i++)
            std::ofstream(m_Dir + "/obj" + std::to_string(i) + ".cfg") << ConfigOf(i);
        m_pServices = std::make_unique<BenchServices>(m_Dir);
        for (int i = 0; i < kObjects; i++)
        {
            m_Objects.push_back(std::make_unique<BenchObject>(i));
            m_Objects.back()->SetResourceManager(m_pServices.get());
            // Init stands left of the && so that it runs for every object, even after an earlier
            // one has failed.
            m_bLoaded = m_Objects.back()->Init() && m_bLoaded;
        }
        // Connections name their destinations by label, and an object may point to one created
        // after it, so ids are filled in only when all objects exist. Only matched labels are
        // counted.
        for (auto& from : m_Objects)
            for (unsigned o = 0; o < from->GetOutlets().Count(); o++)
            {
                zeConnections& cs = from->GetOutlets().Get(static_cast<int>(o))->GetConnections();
                for (unsigned c = 0; c < cs.Count(); c++)
                {
                    zeConnection* connection = cs.Get(static_cast<int>(c));
                    for (auto& to : m_Objects)
                        if (to->GetLabelName() == connection->GetDestinationZelvanLabelName())
                        {
                            connection->SetDestinationZelvanId(to->GetId());
                            connection->SetDestinationConnectorId(
                                to->GetInletIndex(connection->GetDestinationConnectorLabelName()));
                            m_Connections++;
                        }
                }
            }
        m_Manager.Init();
    }
    ~Project()
    {
        // The objects go first, before their folder is removed and before the services they were
        // given a pointer to.
        m_Objects.clear();
        // With an error code remove_all reports a file system failure instead of throwing out of
        // the destructor.
        std::error_code ec;
        if (!m_Dir.empty())
            std::filesystem::remove_all(m_Dir, ec);
    }

    void Frame()
    {
        zeEventList* events = m_Manager.GetEvents();
        // The first argument alternates between 0 and 1, the second runs from 1024 to 1223 and the
        // third from 0 to 199.
        for (int e = 0; e < kEvents; e++)
            events->Add(e & 1, 1024 + e, e, 0, 0, 0, nullptr);
        for (auto& object : m_Objects)
            object->Update(events);
        // Purged only after the last Update, since every object is handed the same list.
        m_Manager.PurgeEvents();
    }

    bool m_bLoaded = true;
    int m_Connections = 0;
    zeIODeviceManager m_Manager;

private:
    std::string m_Dir;
    std::unique_ptr<BenchServices> m_pServices;
    std::vector<std::unique_ptr<BenchObject>> m_Objects;
};

void BM_Frame(benchmark::State& state)
{
    Project project;
    // A partly connected project would do less work and give a flattering time, so anything but 2
    // * 50 = 100 resolved connections skips the benchmark.
    if (!project.m_bLoaded || project.m_Connections != 2 * kObjects)
    {
        state.SkipWithError("the project did not load");
        return;
    }
    project.Frame(); // the messages of a running project are on the list
    for (auto _ : state)
        project.Frame();
    // Read after the last frame's purge, so this is what the purge leaves on the list.
    state.counters["events_left"] = project.m_Manager.GetEvents()->Count();
    state.counters["connections"] = project.m_Connections;
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

} // namespace
