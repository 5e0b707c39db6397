/*
 * Compiles expression texts with muParser, extended by random, fast trigonometric and other math
 * functions, and evaluates them. The parser reads each variable through its address, so refreshing
 * or assigning the variables is all that an evaluation needs beforehand, and the parser must be
 * deleted before them. Init reads the text once to create the variables, then binds them to the
 * owner's configuration and checks their number. Without a parser, evaluation returns the last
 * value.
 */
#include "scripting/zeMathParserFunction.h"

#include <muParser.h>

#include "math/zeMath.h"
#include "objects/zeZelvanObject.h"
#include "scripting/zeMathRefresh.h"

namespace
{

typedef zeMath<double> M;

double UnitRandom(double seed)
{
    return M::UnitRandom(seed);
}

double SymmetricRandom(double seed)
{
    return M::SymmetricRandom(seed);
}

double IntervalRandom(double min, double max, double seed)
{
    return M::IntervalRandom(min, max, seed);
}

// DefineFun takes plain function pointers; the lambdas in the table convert to them because they
// capture nothing.
struct zeUnaryFunction
{
    const char* name;
    double (*fun)(double);
};

// The one-argument functions after the random ones, in definition order.
const zeUnaryFunction kUnaryFunctions[] = {
    {"FastSin0", [](double x) { return M::FastSin0(x); }},
    {"FastSin1", [](double x) { return M::FastSin1(x); }},
    {"FastCos0", [](double x) { return M::FastCos0(x); }},
    {"FastCos1", [](double x) { return M::FastCos1(x); }},
    {"FastTan0", [](double x) { return M::FastTan0(x); }},
    {"FastTan1", [](double x) { return M::FastTan1(x); }},
    {"FastInvSin0", [](double x) { return M::FastInvSin0(x); }},
    {"FastInvSin1", [](double x) { return M::FastInvSin1(x); }},
    {"FastInvCos0", [](double x) { return M::FastInvCos0(x); }},
    {"FastInvCos1", [](double x) { return M::FastInvCos1(x); }},
    {"FastInvTan0", [](double x) { return M::FastInvTan0(x); }},
    {"FastInvTan1", [](double x) { return M::FastInvTan1(x); }},
    {"FastInvSqrt", [](double x) { return M::FastInvSqrt(x); }},
    {"FastNegExp0", [](double x) { return M::FastNegExp0(x); }},
    {"FastNegExp1", [](double x) { return M::FastNegExp1(x); }},
    {"FastNegExp2", [](double x) { return M::FastNegExp2(x); }},
    {"FastNegExp3", [](double x) { return M::FastNegExp3(x); }},
    {"DegToRad", [](double x) { return M::DegToRad(x); }},
    {"RadToDeg", [](double x) { return M::RadToDeg(x); }},
};

// The line reads label > expression:message. A function without an owner, such as those
// LoadFunctions asks for, shows "undefined ZOB" as its label.
zeText0 ErrorLine(zeZelvanObject* owner, const mu::Parser::exception_type& e)
{
    zeText0 label = owner != nullptr ? zeText0(owner->GetLabelName()) : zeText0("undefined ZOB");
    return label + " > " + e.GetExpr().c_str() + ":" + e.GetMsg().c_str();
}

} // namespace

zeParserFunction::zeParserFunction() : m_pParser(nullptr) {}

zeParserFunction::~zeParserFunction()
{
    // The parser holds the addresses of the variables: it goes first.
    delete m_pParser;
    m_pParser = nullptr;
}

// muParser calls this for a name it does not know and reads the variable from the returned address
// from then on. factory is the pointer given to SetVarFactory in Init.
double* zeParserFunction::AddParserVariableFunction(const char* name, void* factory)
{
    return static_cast<zeMathVariableFactory*>(factory)->CreateNewVariable(name);
}

bool zeParserFunction::Init(const zeText0& expression, zeZelvanObject* object)
{
    // The parser holds the addresses of the variables: it goes first. A
    // function compiled again starts from empty lists.
    delete m_pParser;
    m_pParser = nullptr;
    DeleteLists();
    m_pParser = new mu::Parser();
    m_pOwner = object;
    m_pConfig = object != nullptr ? &object->GetConfig() : nullptr;

    bool compiled = true;
    {
        zeMathVariableFactory factory(&m_Parameters, &m_Variables);
        try
        {
            m_pParser->SetVarFactory(AddParserVariableFunction, &factory);
            // Functions and constants must be defined before the text is read, or a name such as
            // PI would reach the factory and become a variable.
            AddMathFunctions();
            AddMathConstants();
            SetExpression(expression);
            m_pParser->SetExpr(static_cast<const char*>(m_Expression));
            // Reading the whole expression creates its variables; the value
            // is not kept.
            m_pParser->Eval();
        }
        catch (const mu::Parser::exception_type& e)
        {
            zeAbstract::ZEDebug2->Error(ErrorLine(m_pOwner, e));
            compiled = false;
        }
        // The factory goes with this block; the parser must not call it again.
        m_pParser->SetVarFactory(nullptr, nullptr);
    }
    if (!compiled)
    {
        // Nothing to evaluate: the function keeps its last value (0).
        Finish();
        return false;
    }

    // Binding waits until here because the variables exist only once the expression has been read.
    if (m_pConfig != nullptr)
        BindVariables("zeParserFunction::Init", true);

    if (!CheckVariables())
    {
        Finish();
        return false;
    }
    return true;
}

namespace
{
// Every variable of a checked expression reads this one number.
double* CheckedVariable(const char*, void* storage)
{
    return static_cast<double*>(storage);
}
} // namespace

bool zeParserFunction::Compiles(const zeText0& expression, zeText0* message)
{
    zeParserFunction checked;
    mu::Parser parser;
    // checked serves only to reach AddMathFunctions and AddMathConstants. It borrows the local
    // parser, which its destructor would try to delete if the pointer were not cleared at the end.
    checked.m_pParser = &parser;
    double variable = 0.0;
    bool compiled = true;
    try
    {
        // Unknown names are accepted as variables: "_a + x" compiles with both names reading 0,
        // and no list or owner is involved.
        parser.SetVarFactory(CheckedVariable, &variable);
        checked.AddMathFunctions();
        checked.AddMathConstants();
        parser.SetExpr(static_cast<const char*>(expression));
        parser.Eval();
    }
    catch (const mu::Parser::exception_type& e)
    {
        if (message != nullptr)
            *message = e.GetMsg().c_str();
        compiled = false;
    }
    // The parser is this block's own.
    checked.m_pParser = nullptr;
    return compiled;
}

bool zeParserFunction::Finish()
{
    // Only the parser goes; variables, owner and last value stay, so the function can still be
    // evaluated or initialised again. Deleting null does nothing, so a second call has no effect.
    delete m_pParser;
    m_pParser = nullptr;
    return true;
}

// Nothing to recompute: the parser reads the parameters at their addresses in the next evaluation.
void zeParserFunction::OnParamUpdate() {}

double zeParserFunction::Eval()
{
    // The base's steps with nothing between them and the parser.
    zeRefreshMathVariables(m_Variables);
    return EvalParser();
}

double zeParserFunction::OnFuncEval()
{
    return EvalParser();
}

inline double zeParserFunction::EvalParser()
{
    // Reached after Finish or a failed Init, as when RebuildFunction is given a text that does not
    // build. It logs nothing, so a broken text does not repeat its error at every evaluation.
    if (m_pParser == nullptr)
        return m_LastValue;
    try
    {
        m_LastValue = m_pParser->Eval();
    }
    catch (const mu::Parser::exception_type& e)
    {
        zeAbstract::ZEDebug2->Error(ErrorLine(m_pOwner, e));
        // A failing evaluation also overwrites the stored value, so LastEval gives 0 afterwards
        // and not an older result.
        m_LastValue = 0.0;
    }
    return m_LastValue;
}

double zeParserFunction::OnDerivEval(int order)
{
    return static_cast<double>(order);
}

// Empty like BuildVarList, because the factory adds the entries while the expression is read.
void zeParserFunction::BuildParamList() {}

void zeParserFunction::BuildVarList() {}

void zeParserFunction::AddMathFunctions()
{
    if (m_pParser == nullptr)
        return;
    // None may be folded into a constant: UnitRandom(0) draws anew each time.
    m_pParser->DefineFun("UnitRandom", UnitRandom, false);
    m_pParser->DefineFun("SymmetricRandom", SymmetricRandom, false);
    m_pParser->DefineFun("IntervalRandom", IntervalRandom, false);
    for (const zeUnaryFunction& f : kUnaryFunctions)
        m_pParser->DefineFun(f.name, f.fun, false);
}

void zeParserFunction::AddMathConstants()
{
    if (m_pParser == nullptr)
        return;
    m_pParser->DefineConst("EPSILON", 2.220446049250313e-16);
    m_pParser->DefineConst("ZERO_TOLERANCE", 1e-08);
    m_pParser->DefineConst("MAX_REAL", 1.7976931348623157e+308);
    m_pParser->DefineConst("PI", 3.141592653589793);
    m_pParser->DefineConst("TWO_PI", 6.283185307179586);
    m_pParser->DefineConst("HALF_PI", 1.5707963267948966);
    m_pParser->DefineConst("INV_PI", 0.3183098861837907);
    m_pParser->DefineConst("INV_TWO_PI", 0.15915494309189535);
    m_pParser->DefineConst("DEG_TO_RAD", 0.017453292519943295);
    m_pParser->DefineConst("RAD_TO_DEG", 57.29577951308232);
    m_pParser->DefineConst("LN_2", M::LN_2);
    m_pParser->DefineConst("LN_10", M::LN_10);
    m_pParser->DefineConst("INV_LN_2", M::INV_LN_2);
    m_pParser->DefineConst("INV_LN_10", M::INV_LN_10);
}

bool zeParserFunction::CheckVariables()
{
    if (m_pParser == nullptr)
        return false;
    int plain = 0;
    int underscored = 0;
    // For "_a * x + x" the parser lists _a and x once each, so the function must hold one
    // parameter and one variable. Constants such as PI are not in GetVar and do not count.
    for (const auto& entry : m_pParser->GetVar())
    {
        if (!entry.first.empty() && entry.first[0] == '_')
            underscored++;
        else
            plain++;
    }
    if (plain != GetVariableCount())
    {
        zeAbstract::ZEDebug2->Push("Error in number of parser variables.");
        return false;
    }
    if (underscored != GetParameterCount())
    {
        zeAbstract::ZEDebug2->Push("Error in number of parser parameters.");
        return false;
    }
    return true;
}
