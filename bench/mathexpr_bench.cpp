// Reading a FUNCTION parameter's value (what an effect does every frame:
// the configuration's datum evaluated through its math function, its variable
// refreshed from the object's inlet) against evaluating the same expression
// with the expression parser directly.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <muParserDLL.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "config/zeConfig.h"
#include "objects/zeZelvanObject.h"
#include "scripting/zeMathManager.h"
#include "scripting/zeMathParserFunction.h"

namespace
{

const char* const Expression = "0.5 + 0.5*cos(4*t)";

enum
{
    ALPHA = 0,
};

class Services : public zeObjectServices
{
public:
    explicit Services(const std::string& path) : m_Path(path.c_str()) {}
    bool GetDataPath(zeText0& path) override
    {
        path = m_Path;
        return true;
    }
    zeMathManager* GetMathManager() override { return &m_Manager; }

private:
    zeText0 m_Path;
    zeMathManager m_Manager;
};

void BM_FunctionParameter(benchmark::State& state)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "zelvan-mathexpr-bench";
    std::filesystem::create_directories(dir);
    {
        std::ofstream out(dir / "fx.cfg");
        out << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n"
               "<ZECONFIG majorversion=\"1\" minorversion=\"0\"><DEFINITION name=\"fx\" "
               "class=\"zeEffect\" /><UPDATE /><CONFIGPARAMS>"
               "<PARAM name=\"inlet\" type=\"INLET\"><VAL><D type=\"TXT\">t</D><D "
               "type=\"TXT\">DOUBLE</D></VAL></PARAM>"
               "<PARAM name=\"outlet\" type=\"OUTLET\"><VAL /></PARAM>"
               "<PARAM name=\"script\" type=\"SCRIPT\"><VAL><D type=\"TXT\"></D></VAL></PARAM>"
               "<PARAM name=\"alpha\" type=\"FUNCTION\"><VAL><D type=\"FUNCTION\">"
            << Expression << "</D></VAL></PARAM></CONFIGPARAMS><PRECONFIGS /></ZECONFIG>\n";
    }
    Services services(dir.string());
    zeZelvanObject object;
    object.SetName("fx");
    object.SetConfigName("fx");
    object.SetLabelName("fx");
    if (!object.Init(&services) || !object.CreateConnectors())
    {
        state.SkipWithError("the object did not load");
        return;
    }
    zeConfig& config = object.GetConfig();
    config.DefineParamIndex(ALPHA, "alpha");
    // The inlet's value is set once: writing a datum also formats its text,
    // which is the sender's cost, not the reader's.
    object.GetInlets()[object.GetInletIndex("t")]->GetData()->SetDouble(0.3);

    // The value read is shown beside the times: every benchmark here must
    // compute the same (0.5 + 0.5*cos(1.2)).
    if (state.range(0) == 0)
    {
        // Through the configuration, as objects read their parameters.
        for (auto _ : state)
            benchmark::DoNotOptimize(config.Eval(zeParamReference(ALPHA)));
        state.counters["value"] = config.Eval(zeParamReference(ALPHA));
    }
    else
    {
        // The parameter's datum alone.
        zeData& datum = config.GetParam(zeText0("alpha")).GetValue(0).GetSubValue(0);
        for (auto _ : state)
            benchmark::DoNotOptimize(datum.Eval());
        state.counters["value"] = datum.Eval();
    }
    object.Finish();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FunctionParameter)->ArgName("datum")->Arg(0)->Arg(1);

// The parser's own interface, reached in the parser library that the core
// library already loaded (the benchmark is not linked to it).
struct ParserLibrary
{
    ParserLibrary()
    {
        void* lib = dlopen("libmuparser.so.2", RTLD_NOW | RTLD_NOLOAD);
        if (lib == nullptr)
            lib = dlopen("libmuparser.so.2", RTLD_NOW);
        if (lib == nullptr)
            return;
        create = reinterpret_cast<decltype(create)>(dlsym(lib, "mupCreate"));
        release = reinterpret_cast<decltype(release)>(dlsym(lib, "mupRelease"));
        defineVar = reinterpret_cast<decltype(defineVar)>(dlsym(lib, "mupDefineVar"));
        setExpr = reinterpret_cast<decltype(setExpr)>(dlsym(lib, "mupSetExpr"));
        eval = reinterpret_cast<decltype(eval)>(dlsym(lib, "mupEval"));
    }
    bool Complete() const
    {
        return create != nullptr && release != nullptr && defineVar != nullptr &&
               setExpr != nullptr && eval != nullptr;
    }

    decltype(&mupCreate) create = nullptr;
    decltype(&mupRelease) release = nullptr;
    decltype(&mupDefineVar) defineVar = nullptr;
    decltype(&mupSetExpr) setExpr = nullptr;
    decltype(&mupEval) eval = nullptr;
};

void BM_ParserDirect(benchmark::State& state)
{
    static ParserLibrary mu;
    if (!mu.Complete())
    {
        state.SkipWithError("the parser library was not found");
        return;
    }
    muParserHandle_t parser = mu.create(muBASETYPE_FLOAT);
    double t = 0.3;
    mu.defineVar(parser, "t", &t);
    mu.setExpr(parser, Expression);
    for (auto _ : state)
        benchmark::DoNotOptimize(mu.eval(parser));
    state.counters["value"] = mu.eval(parser);
    mu.release(parser);
}
BENCHMARK(BM_ParserDirect);

// The function alone: compiled by the same class, its variable unbound, so
// the refresh reads nothing.
void BM_ParserFunctionUnbound(benchmark::State& state)
{
    zeParserFunction f;
    f.Init(zeText0(Expression), nullptr);
    f.Eval(0.3);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.Eval());
    state.counters["value"] = f.Eval();
}
BENCHMARK(BM_ParserFunctionUnbound);

} // namespace
