// Fuzzes the configuration reader. Any bytes given as a configuration file
// must load or fail cleanly. A file that loads is written out; what was
// written must load again and be written back byte for byte.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "config/zeConfig.h"
#include "ze_fuzz_util.h"

namespace
{

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// What an object of the system declares: parameters of the common kinds, so
// that loading also brings files into line with a declaration.
void Declare(zeConfig& config)
{
    zeConfigDefinition* d = config.GetConfigDefinition();
    d->Add("inlet", ZE_PARAM_INLET, -1, zeValue(), "");
    d->Add("alpha", ZE_PARAM_ALPHA, -1, zeValue(), "");
    d->Add("color", ZE_PARAM_COLOR, -1, zeValue(), "");
    d->Add("speed", ZE_PARAM_NUM, 0, zeValue(zeText0("3"), zeText0("NUM")), "slow,fast");
    d->Add("size", ZE_PARAM_FUNCTION, 1, zeValue(zeText0("2.5"), zeText0("FUNCTION")), "");
    d->Add("label", ZE_PARAM_TEXT, 2, zeValue(zeText0("hello"), zeText0("TXT")), "");
    d->Add("layout", ZE_PARAM_COMPOSE, 3, zeValue(), "");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = zefuzz::WorkFolder("config");
    static const std::string input = folder + "/input.cfg";
    static const std::string first = folder + "/first.cfg";
    static const std::string second = folder + "/second.cfg";

    zefuzz::WriteInput(input, data, size);

    zeConfig config;
    Declare(config);
    if (config.LoadConfig(zeText0(input.c_str())) != 0)
        return 0;

    // Read what was loaded the way objects and the editor do.
    config.ToJSON();
    for (int i = 0; i < config.GetParamsCount(); i++)
    {
        config.Text(i);
        config.GetParam(i).ToJSON();
    }
    for (int i = 0; i < config.GetPreConfCount(); i++)
    {
        config.GetPreconfig(i).ToJSON();
        config.SetCurrentPreConf(i);
    }
    config.DefineParamIndex(0, "speed");
    config.Int(zeParamReference(0));
    config.EvalColor(zeParamReference(2));

    if (config.SaveConfig(zeText0(first.c_str())) != 0)
        abort();
    zeConfig again;
    Declare(again);
    if (again.LoadConfig(zeText0(first.c_str())) != 0)
    {
        fprintf(stderr, "a written configuration does not load\n");
        abort();
    }
    if (again.SaveConfig(zeText0(second.c_str())) != 0)
        abort();
    if (Read(first) != Read(second))
    {
        fprintf(stderr, "a written configuration does not come back byte for byte\n");
        abort();
    }
    return 0;
}
