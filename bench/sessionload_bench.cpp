// Loading a recorded session: a session file of 100,000 keys (what one long
// show may record), as the session writes it, read back into keys.
//   BM_SessionLoad      the session's LoadFromFile: the file parsed into the
//                       session configuration and every key read from it.
//   BM_SessionParseXML  TinyXML parsing the same file alone (the floor: no
//                       configuration, no keys).
//   BM_SessionMemory    the heap a save (SaveToFile) and a read
//                       (LoadFromFile) of the keys take at their peak, per
//                       key, above what the session held before
//                       (save_peak_B_per_key, read_peak_B_per_key); "whole"
//                       the same done through the whole document, every key a
//                       value of the configuration's "keys" parameter
//                       (SaveConfig, LoadConfig), as sessions were once
//                       written and read. read_kept_B_per_key: the keys read.
//   BM_SessionReadEdited the heap the session's read (LoadFromFile) of a saved
//                       file edited by hand (a comment put after its first
//                       line) takes at its peak, per key: such a file is read
//                       as a whole document.
// The keys mix the shapes a performance records: value sets with their value,
// preconfig sets, effect plays and effect states. Quote the pair as a ratio.
#include <benchmark/benchmark.h>

#include <tinyxml.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "config/zeValue.h"
#include "console/zeDataSession.h"
#include "console/zeReactionListener.h"
#include "resources/zeEffect.h"

namespace
{

// ZE_BENCH_SESSION_KEYS sets another number of keys (to compare sizes).
const int Keys = std::getenv("ZE_BENCH_SESSION_KEYS") != nullptr
                     ? std::atoi(std::getenv("ZE_BENCH_SESSION_KEYS"))
                     : 100000;

// A temporary data folder holding a session file of Keys keys.
class SessionFile
{
public:
    SessionFile()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zelvan-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_Folder = pattern;
        m_File = m_Folder + "/sesion.zes";

        // The keys as the session writes them: one VAL per key, the key's
        // element inside an XML datum (laid out here more tightly than a
        // save lays it out, and saved again below).
        std::string keys;
        zeEffectState state;
        for (int i = 0; i < Keys; i++)
        {
            const int t = i * 40;
            std::unique_ptr<zeDataSessionKey> key;
            switch (i % 4)
            {
                case 0:
                    key = std::make_unique<zeDataSessionKey>(
                        t, ZE_ACTION_VALUE_SET, 101 + i % 7, 3, i % 3,
                        zeValue(zeText0(std::to_string(i % 100 / 100.0).c_str()),
                                ZE_VALUE_FUNCTION));
                    break;
                case 1:
                    key = std::make_unique<zeDataSessionKey>(t, ZE_ACTION_PRECONFIG_SET,
                                                             101 + i % 7, i % 5);
                    break;
                case 2:
                    key = std::make_unique<zeDataSessionKey>(t, ZE_ACTION_EFFECT_PLAY, 101 + i % 7);
                    break;
                default:
                    state.alpha = static_cast<float>(i % 10) / 10.0f;
                    key = std::make_unique<zeDataSessionKey>(t, ZE_ACTION_EFFECT_SETSTATE,
                                                             101 + i % 7, state);
                    break;
            }
            keys += "<VAL><D type=\"XML\">";
            keys += static_cast<const char*>(key->ToXML());
            keys += "</D></VAL>\n";
        }
        std::ofstream out(m_File, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n"
               "<ZECONFIG majorversion=\"0\" minorversion=\"0\">\n"
               "<DEFINITION name=\"session\" class=\"zeDataSession\" />\n<UPDATE />\n"
               "<CONFIGPARAMS>\n"
               "<PARAM name=\"project\" type=\"TEXT\"><VAL><D type=\"TXT\">"
            << m_Folder
            << "/console.zel</D></VAL></PARAM>\n"
               "<PARAM name=\"resolution\" type=\"TEXT\"><VAL><D "
               "type=\"TXT\">1024x768</D></VAL></PARAM>\n"
               "<PARAM name=\"render_folder\" type=\"TEXT\"><VAL><D "
               "type=\"TXT\"></D></VAL></PARAM>\n"
               "<PARAM name=\"length\" type=\"NUM\"><VAL><D type=\"NUM\">0</D></VAL></PARAM>\n"
               "<PARAM name=\"keys\" type=\"TEXT\">\n"
            << keys
            << "</PARAM>\n"
               "<PARAM name=\"eventkeys\" type=\"TEXT\"><VAL><D "
               "type=\"XML\"><zeDataSessionEventKey /></D></VAL></PARAM>\n"
               "</CONFIGPARAMS>\n<PRECONFIGS />\n</ZECONFIG>\n";
        out.close();
        // Saved again by the session itself: the file laid out as a save
        // lays it out, which a read takes key by key.
        zeDataSessionConfig config("", m_Folder.c_str(), "console.zel", "sesion.zes", "sesion.mp4",
                                   10000, 3600000, 0, 0);
        zeDataSession session;
        session.Set("session 0", &config, ZE_DATASESSION_MODE_DEFAULT, ZE_DATASESSION_RECORD_KEYS,
                    ZE_DATASESSION_PLAYBACK_KEYS, nullptr);
        if (!session.LoadFromFile(zeText0()) || session.GetKeyCount() != Keys ||
            !session.SaveToFile(zeText0()))
            std::abort();
    }
    ~SessionFile()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_Folder, ec);
    }
    const std::string& Folder() const { return m_Folder; }
    const std::string& File() const { return m_File; }

private:
    std::string m_Folder;
    std::string m_File;
};

SessionFile& File()
{
    static SessionFile file;
    return file;
}

void BM_SessionLoad(benchmark::State& state)
{
    SessionFile& file = File();
    zeDataSessionConfig config("", file.Folder().c_str(), "console.zel", "sesion.zes", "sesion.mp4",
                               10000, 3600000, 0, 0);
    zeDataSession session;
    session.Set("session 1", &config, ZE_DATASESSION_MODE_DEFAULT, ZE_DATASESSION_RECORD_KEYS,
                ZE_DATASESSION_PLAYBACK_KEYS, nullptr);
    for (auto _ : state)
    {
        if (!session.LoadFromFile(zeText0()) || session.GetKeyCount() != Keys)
            state.SkipWithError("the session does not load every key");
    }
    state.counters["keys"] = session.GetKeyCount();
}
BENCHMARK(BM_SessionLoad)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

double HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// The most heap in use while work runs, above what was in use before it, as
// a thread looking every 10 ms sees it (each look holds the allocator).
double PeakAbove(const std::function<void()>& work)
{
    malloc_trim(0);
    const double before = HeapInUse();
    std::atomic<bool> done{false};
    double peak = before;
    std::thread watch(
        [&]()
        {
            while (!done.load())
            {
                peak = std::max(peak, HeapInUse());
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    work();
    peak = std::max(peak, HeapInUse());
    done = true;
    watch.join();
    peak = std::max(peak, HeapInUse());
    return peak - before;
}

// A session as BM_SessionLoad reads it; whole: written and read through the
// whole document.
void BM_SessionMemory(benchmark::State& state)
{
    SessionFile& file = File();
    const bool whole = state.range(0) != 0;
    const std::string saved = file.Folder() + "/saved.zes";
    zeDataSessionConfig config("", file.Folder().c_str(), "console.zel", "sesion.zes", "sesion.mp4",
                               10000, 3600000, 0, 0);
    zeDataSession session;
    session.Set("session 1", &config, ZE_DATASESSION_MODE_DEFAULT, ZE_DATASESSION_RECORD_KEYS,
                ZE_DATASESSION_PLAYBACK_KEYS, nullptr);
    if (!session.LoadFromFile(zeText0()) || session.GetKeyCount() != Keys)
    {
        state.SkipWithError("the session does not load every key");
        return;
    }
    const double keys = Keys;
    double save = 0;
    double read = 0;
    double kept = 0;
    for (auto _ : state)
    {
        save = PeakAbove(
            [&]()
            {
                if (!whole)
                {
                    session.SaveToFile(saved.c_str());
                    return;
                }
                zeParam& param = config.GetParam(zeText0("keys"));
                for (int i = 0; i < session.GetKeyCount(); i++)
                {
                    zeValue value(session.GetKey(i)->ToXML(), ZE_VALUE_XML);
                    param.AddValue(value);
                }
                config.SaveConfig(saved.c_str());
                param.GetValues().Empty();
            });
        zeDataSession loaded;
        loaded.Set("session 2", &config, ZE_DATASESSION_MODE_DEFAULT, ZE_DATASESSION_RECORD_KEYS,
                   ZE_DATASESSION_PLAYBACK_KEYS, nullptr);
        const double before = HeapInUse();
        read = PeakAbove(
            [&]()
            {
                if (!whole)
                {
                    loaded.LoadFromFile(saved.c_str());
                    return;
                }
                config.LoadConfig(saved.c_str());
                const int position = config.GetParamIndex("keys");
                for (int i = 0; i < config.GetValuesCount(position); i++)
                {
                    zeDataSessionKey key;
                    key.Set(config.GetValue(position, i).GetSubValue(0).ToText());
                    loaded.AddKey(key);
                }
                config.GetParam(zeText0("keys")).GetValues().Empty();
            });
        malloc_trim(0);
        kept = HeapInUse() - before;
        if (loaded.GetKeyCount() != Keys)
            state.SkipWithError("the saved session does not read back every key");
    }
    state.counters["keys"] = keys;
    state.counters["save_peak_B_per_key"] = save / keys;
    state.counters["read_peak_B_per_key"] = read / keys;
    state.counters["read_kept_B_per_key"] = kept / keys;
}
BENCHMARK(BM_SessionMemory)
    ->ArgName("whole")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_SessionReadEdited(benchmark::State& state)
{
    SessionFile& file = File();
    const std::string edited = file.Folder() + "/edited.zes";
    {
        std::ifstream in(file.File(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t line = text.find('\n') + 1;
        std::ofstream out(edited, std::ios::binary);
        out << text.substr(0, line) << "<!-- edited by hand -->\n" << text.substr(line);
    }
    zeDataSessionConfig config("", file.Folder().c_str(), "console.zel", "sesion.zes", "sesion.mp4",
                               10000, 3600000, 0, 0);
    double read = 0;
    for (auto _ : state)
    {
        zeDataSession loaded;
        loaded.Set("session 2", &config, ZE_DATASESSION_MODE_DEFAULT, ZE_DATASESSION_RECORD_KEYS,
                   ZE_DATASESSION_PLAYBACK_KEYS, nullptr);
        read = PeakAbove([&]() { loaded.LoadFromFile(edited.c_str()); });
        if (loaded.GetKeyCount() != Keys)
            state.SkipWithError("the edited session does not read back every key");
    }
    state.counters["keys"] = Keys;
    state.counters["read_peak_B_per_key"] = read / Keys;
}
BENCHMARK(BM_SessionReadEdited)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SessionParseXML(benchmark::State& state)
{
    SessionFile& file = File();
    for (auto _ : state)
    {
        TiXmlDocument doc;
        if (!doc.LoadFile(file.File().c_str(), TIXML_ENCODING_LEGACY))
            state.SkipWithError("the file does not parse");
        benchmark::DoNotOptimize(doc.RootElement());
    }
}
BENCHMARK(BM_SessionParseXML)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

} // namespace
