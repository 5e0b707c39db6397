// Configuration files and parameter reads.
//   BM_LoadProject       loads every configuration file of a 50-object project
//                        (the project file and one .cfg per object, each with
//                        its declaration), written into a temporary folder.
//   BM_ReadNum           one read of a NUM parameter's current value through
//                        its reference number (what objects do every frame).
//   BM_ReadInterpolated  the same for an ALPHA parameter with a linear
//                        interpolation (evaluated and interpolated per read).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "config/zeConfig.h"

namespace
{

// Measures configuration work at two scales: loading a whole generated project from disk, and
// reading one parameter of a configuration already in memory. Declare gives a configuration its
// parameters, and WriteProject uses it to produce the object files that Project keeps in a
// temporary folder until the benchmark function returns. The read benchmarks tie a reference
// number to a parameter name before the timed loop, then read through that number alone.
const int Objects = 50;

// The declaration of an effect of the project.
void Declare(zeConfig& config)
{
    zeConfigDefinition* d = config.GetConfigDefinition();
    d->Add("inlet", ZE_PARAM_INLET, -1, zeValue(), "");
    d->Add("outlet", ZE_PARAM_OUTLET, -1, zeValue(), "");
    d->Add("script", ZE_PARAM_SCRIPT, -1, zeValue(), "");
    d->Add("alpha", ZE_PARAM_ALPHA, -1, zeValue(), "");
    d->Add("color", ZE_PARAM_COLOR, -1, zeValue(), "");
    d->Add("syncro", ZE_PARAM_SYNC, -1, zeValue(), "");
    d->Add("phase", ZE_PARAM_PHASE, -1, zeValue(), "");
    d->Add("guides", ZE_PARAM_NUM, -1, zeValue(), "");
    const char* names[] = {"count", "speed",  "size",  "texture", "rotation",
                           "depth", "spread", "label", "mode",    "scale"};
    const zeParamType types[] = {ZE_PARAM_NUM,      ZE_PARAM_FUNCTION, ZE_PARAM_FUNCTION,
                                 ZE_PARAM_TEXTURE,  ZE_PARAM_ROTATEZ,  ZE_PARAM_TRANSLATEZ,
                                 ZE_PARAM_FUNCTION, ZE_PARAM_TEXT,     ZE_PARAM_BLENDING,
                                 ZE_PARAM_SCALEX};
    // The two tables pair up by position, so they must keep the same order and length. The index
    // is also passed as the number: count gets 0 and scale gets 9, while the entries above pass
    // -1.
    for (int i = 0; i < 10; i++)
        d->Add(names[i], types[i], i, zeValue(), "");
}

// Writes the project into folder: one default file per object, then a few
// values and preconfigs more, as a performer's project has them.
std::vector<std::string> WriteProject(const std::string& folder)
{
    std::vector<std::string> files;
    zeConfig project;
    zeConfigDefinition* d = project.GetConfigDefinition();
    d->Add("effect", ZE_PARAM_TEXT, -1, zeValue(), "");
    d->Add("outputresolution", ZE_PARAM_TEXT, -1, zeValue(zeText0("1920x1080"), zeText0("TXT")),
           "");
    project.Set("project", "zeConsole");
    project.CreateDefault(zeText0((folder + "/project.zel").c_str()));
    project.LoadConfig(zeText0((folder + "/project.zel").c_str()));
    for (int i = 0; i < Objects; i++)
    {
        std::string file = folder + "/effect" + std::to_string(i) + ".cfg";
        // For i = 0 the entry holds tunnel0 with the sub-value effect0, the same name as the
        // object's file without its extension.
        zeValue entry(zeText0(("tunnel" + std::to_string(i)).c_str()), zeText0("TXT"));
        entry.AddSubValue(zeText0(("effect" + std::to_string(i)).c_str()), zeText0("TXT"));
        project.AddValue(project.GetParamIndex("effect"), entry);

        zeConfig config;
        Declare(config);
        config.Set(zeText0(("effect" + std::to_string(i)).c_str()), "zeTunnel");
        config.CreateDefault(zeText0(file.c_str()));
        config.LoadConfig(zeText0(file.c_str()));
        // Adds three values to each parameter: 10, 20 and 30 to count, and sin(t*1) to sin(t*3) to
        // speed.
        for (int v = 1; v < 4; v++)
        {
            zeValue number(zeText0(std::to_string(v * 10).c_str()), zeText0("NUM"));
            config.AddValue(config.GetParamIndex("count"), number);
            zeValue f(zeText0(("sin(t*" + std::to_string(v) + ")").c_str()), zeText0("FUNCTION"));
            config.AddValue(config.GetParamIndex("speed"), f);
        }
        config.AddPreconfig(3);
        // The additions so far exist in memory, so they must be saved here for the benchmarks to
        // find them in the file.
        config.SaveConfig();
        files.push_back(file);
    }
    project.SaveConfig();
    // The project file goes to the front: index 0 is the project and indices 1 to 50 are the
    // objects, an order the benchmarks rely on.
    files.insert(files.begin(), folder + "/project.zel");
    return files;
}

class Project
{
public:
    Project()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zelvan-bench-XXXXXX").string();
        // mkdtemp replaces the trailing X characters in the string's own buffer, so pattern holds
        // the real folder name afterwards.
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_Folder = pattern;
        m_Files = WriteProject(m_Folder);
    }
    ~Project()
    {
        // The error_code overload reports a failed removal without throwing, which matters in a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_Folder, ec);
    }
    const std::vector<std::string>& Files() const { return m_Files; }

private:
    std::string m_Folder;
    std::vector<std::string> m_Files;
};

void BM_LoadProject(benchmark::State& state)
{
    // Built before the loop, so writing the files is not timed.
    Project project;
    for (auto _ : state)
    {
        zeConfig console;
        if (console.LoadConfig(zeText0(project.Files()[0].c_str())) != 0)
            state.SkipWithError("project does not load");
        for (size_t i = 1; i < project.Files().size(); i++)
        {
            // A new configuration per file puts its construction, declaration and destruction
            // inside the measured time too.
            zeConfig config;
            Declare(config);
            if (config.LoadConfig(zeText0(project.Files()[i].c_str())) != 0)
                state.SkipWithError("object does not load");
            benchmark::DoNotOptimize(config.GetParamsCount());
        }
    }
    // The count is 51, the project file plus 50 objects; dividing the iteration time by it gives a
    // mean cost per file.
    state.counters["files"] = static_cast<double>(project.Files().size());
}
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond);

void BM_ReadNum(benchmark::State& state)
{
    Project project;
    zeConfig config;
    Declare(config);
    config.LoadConfig(zeText0(project.Files()[1].c_str()));
    // The number here must match the one given to the zeParamReference below.
    config.DefineParamIndex(0, "count");
    zeParamReference count(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(config.Int(count));
}
BENCHMARK(BM_ReadNum);

void BM_ReadInterpolated(benchmark::State& state)
{
    zeConfig config;
    Declare(config);
    zeConfigDefinition* d = config.GetConfigDefinition();
    // Number 10 is the first one free after the 0 to 9 that Declare hands out.
    d->Add("fade", ZE_PARAM_ALPHA, 10, zeValue(), "");
    zeParamDefinition fade(zeText0("fade"), zeText0("ALPHA"), zeText0(), zeText0(),
                           zeText0("linear"), zeText0("500"), zeText0());
    config.CreateParam(fade);
    zeValue half(zeText0("0.5"), zeText0("FUNCTION"));
    config.AddValue(config.GetParamIndex("fade"), half);
    config.DefineParamIndex(10, "fade");
    zeParamReference ref(10);
    // Counts reads: the value index becomes 1 at read 65536, 0 at 131072, and so on. The counter's
    // own small cost is part of each measured read.
    int i = 0;
    for (auto _ : state)
    {
        // Switch values now and then so that transitions run.
        if ((++i & 0xFFFF) == 0)
            config.SetCurrentValueIndex(config.GetParamIndex("fade"), (i >> 16) & 1);
        benchmark::DoNotOptimize(config.Double(ref));
    }
}
BENCHMARK(BM_ReadInterpolated);

} // namespace

// Expands to the program's main function, so only one source file linked into a benchmark
// executable may contain it.
BENCHMARK_MAIN();
