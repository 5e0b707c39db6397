/*
 * Turns expression texts into function objects, keeps them in an indexed list and runs them by
 * index; a second class keeps the functions of one configuration parameter's values in value
 * order. m_Functions and m_Private run in parallel, so a new entry must extend both, and the flag
 * decides whether RebuildFunction may recompile an entry in place. The second class only borrows
 * pointers, so its entries must not be evaluated after the manager's Finish.
 */
#include "scripting/zeMathManager.h"

#include "config/zeConfig.h"
#include "scripting/zeMathParserFunction.h"

zeMath<double>* zeMathManager::mathfd = new zeMath<double>();

// ---- Math manager -----------------------------------------------------------------

zeMathManager::zeMathManager()
{
    SetResourceType(ZE_RESOURCE_MATH);
    SetName("mathmanager");
    SetLabelName("mathmanager");
}

zeMathManager::~zeMathManager()
{
    zeMathManager::Finish();
}

bool zeMathManager::Init()
{
    m_Functions.Empty();
    m_Private.clear();
    return true;
}

bool zeMathManager::Finish()
{
    for (unsigned i = 0; i < m_Functions.Count(); i++)
    {
        zeMathFunction* f = m_Functions[static_cast<int>(i)];
        if (f == nullptr)
            continue;
        // A virtual call, so a parser function drops its parser here. The entry is nulled after
        // the deletion so that ValidFunction rejects it until the list is emptied.
        f->Finish();
        delete f;
        m_Functions.Set(static_cast<int>(i), nullptr);
    }
    m_Functions.Empty();
    m_Private.clear();
    return true;
}

int zeMathManager::AddFunction(const zeText0& expression, unsigned force, zeZelvanObject* object)
{
    if (expression.Length() == 0)
        return -1;
    if (force == 0)
    {
        // The search also finds forced entries. If two of them hold the same text at 2 and 5,
        // index 2 is handed out and only that one loses its private flag.
        int existing = GetFunctionIdx(expression);
        if (existing >= 0)
        {
            // Handed out: it may no longer be built again for its owner.
            m_Private[static_cast<size_t>(existing)] = false;
            return existing;
        }
    }
    zeMathFunction* f = BuiltInMathFunctionFactory(expression);
    if (f == nullptr)
        f = new zeParserFunction();
    // A function that fails is deleted before it gets an index, so a failed addition leaves the
    // list as it was.
    if (!f->Init(expression, object))
    {
        delete f;
        return -1;
    }
    m_Functions.Add(f);
    // Brings the flags to the list's new length before the last one is set for the new entry.
    m_Private.resize(m_Functions.Count(), false);
    m_Private.back() = force != 0;
    return static_cast<int>(m_Functions.Count()) - 1;
}

bool zeMathManager::Builds(const zeText0& expression, zeText0* message)
{
    if (message != nullptr)
        *message = "";
    if (expression.Length() == 0)
        return false;
    // Made only to test the name and deleted at once. No trial Init is needed, since the base Init
    // that a built-in function gets never fails.
    zeMathFunction* builtIn = BuiltInMathFunctionFactory(expression);
    if (builtIn != nullptr)
    {
        delete builtIn;
        return true;
    }
    return zeParserFunction::Compiles(expression, message);
}

bool zeMathManager::Rebuildable(unsigned index, const zeText0& expression,
                                const zeZelvanObject* object)
{
    if (!ValidFunction(index) || index >= m_Private.size() || !m_Private[index])
        return false;
    zeMathFunction* f = m_Functions[static_cast<int>(index)];
    if (f->GetOwner() != object)
        return false;
    // An object's kind is fixed when it is created: a parser function built for "sin(x)" can take
    // "cos(x)", but "TautInterpolant(x)" needs another class and so a new entry through
    // AddFunction.
    if (dynamic_cast<zeParserFunction*>(f) != nullptr)
        return !IsBuiltInMathFunctionName(expression);
    // A built-in function serves its own name only.
    return f->GetExpression() == expression;
}

bool zeMathManager::RebuildFunction(unsigned index, const zeText0& expression,
                                    zeZelvanObject* object)
{
    if (!Rebuildable(index, expression, object))
        return false;
    zeMathFunction* f = m_Functions[static_cast<int>(index)];
    // When a parser function fails here, its private flag stays set and its owner is the same
    // object, so a later call with a valid text can revive the entry.
    if (!f->Init(expression, object))
    {
        // No text finds a function that does not build.
        f->SetExpression(zeText0());
        return false;
    }
    // A built-in function's coefficients follow its parameters, which the
    // new start has put back to 0: as a new one it evaluates to 0.
    if (dynamic_cast<zeParserFunction*>(f) == nullptr)
        f->SetParameterValues(nullptr, 0);
    return true;
}

int zeMathManager::GetFunctionIdx(const zeText0& expression)
{
    // Exact texts only: names are case-sensitive, so texts that differ in
    // letter case are different expressions.
    for (unsigned i = 0; i < m_Functions.Count(); i++)
    {
        zeMathFunction* f = m_Functions[static_cast<int>(i)];
        if (f != nullptr && f->GetExpression() == expression)
            return static_cast<int>(i);
    }
    return -1;
}

zeMathFunction* zeMathManager::GetFunction(unsigned index)
{
    return ValidFunction(index) ? m_Functions[static_cast<int>(index)] : nullptr;
}

bool zeMathManager::ValidFunction(unsigned index)
{
    // A -1 from AddFunction becomes the largest unsigned number and fails the range test, so
    // evaluating with it gives 0 and setting parameters with it does nothing.
    return index < m_Functions.Count() && m_Functions[static_cast<int>(index)] != nullptr;
}

double zeMathManager::EvalFunction(unsigned index, double x)
{
    return ValidFunction(index) ? m_Functions[static_cast<int>(index)]->Eval(x) : 0.0;
}

double zeMathManager::EvalFunction(unsigned index, double x, double y)
{
    return ValidFunction(index) ? m_Functions[static_cast<int>(index)]->Eval(x, y) : 0.0;
}

double zeMathManager::EvalFunction(unsigned index, double x, double y, double z)
{
    return ValidFunction(index) ? m_Functions[static_cast<int>(index)]->Eval(x, y, z) : 0.0;
}

void zeMathManager::SetFunctionParam(unsigned index, double a)
{
    if (ValidFunction(index))
        m_Functions[static_cast<int>(index)]->SetParameters(a);
}

void zeMathManager::SetFunctionParam(unsigned index, double a, double b)
{
    if (ValidFunction(index))
        m_Functions[static_cast<int>(index)]->SetParameters(a, b);
}

void zeMathManager::SetFunctionParam(unsigned index, double a, double b, double c)
{
    // On a cubic interpolant this sets _x0, _y0 and _d0 and recomputes the coefficients with the
    // end point as it was.
    if (ValidFunction(index))
        m_Functions[static_cast<int>(index)]->SetParameters(a, b, c);
}

// ---- Function index ---------------------------------------------------------------

zeMathFunctionIndex::zeMathFunctionIndex() : m_pConfig(nullptr), m_ParamIndex(0), m_SubValueIndex(0)
{
}

zeMathFunctionIndex::~zeMathFunctionIndex()
{
    zeMathFunctionIndex::Finish();
}

bool zeMathFunctionIndex::Init(zeConfig* config, zeMathManager* manager, int param,
                               unsigned subValue)
{
    // The returned count is dropped, so a caller learns from Count, not from the result, whether
    // anything was loaded.
    LoadFunctions(config, manager, static_cast<unsigned>(param), subValue);
    return true;
}

bool zeMathFunctionIndex::Init(zeConfig* config, zeMathManager* manager, zeParamIndex param,
                               unsigned subValue)
{
    return Init(config, manager, static_cast<int>(param.m_Index), subValue);
}

bool zeMathFunctionIndex::Init(zeConfig* config, zeMathManager* manager, zeParamReference param,
                               unsigned subValue)
{
    // This start value is kept only without a configuration, and LoadFunctions then returns before
    // it reads the position.
    int position = -1;
    if (config != nullptr)
        position = config->GetConfigDefinition()->ParamIndexes().Get(param.m_Reference).m_Index;
    return Init(config, manager, position, subValue);
}

bool zeMathFunctionIndex::Finish()
{
    m_Functions.Empty();
    return true;
}

int zeMathFunctionIndex::LoadFunctions(zeConfig* config, zeMathManager* manager, unsigned param,
                                       unsigned subValue)
{
    if (config == nullptr)
        return 65535;
    m_pConfig = config;
    m_ParamIndex = param;
    m_SubValueIndex = subValue;

    int position = static_cast<int>(param);
    // A position that names no parameter loads nothing (and moves no other
    // parameter's current value).
    if (!config->SetCurrentParamIndex(position))
        return static_cast<int>(m_Functions.Count());
    config->FirstValue();
    zeParam& p = config->GetParam(position);
    int values = p.GetValuesCount();
    for (int i = 0; i < values; i++)
    {
        zeValueBase& sub = p.GetValue(i).GetSubValue(static_cast<int>(subValue));
        // A plain number is turned into text and compiled as a constant expression, so callers
        // evaluate numbers and functions in the same way. Equal texts share one function: the
        // values 0.5, 2, 0.5 give three entries but at most two new functions.
        zeText0 text = sub.GetType() == ZE_VALUE_FUNCTION ? sub.Text() : FloatToStr(sub.Float());
        int index = manager != nullptr ? manager->AddFunction(text, 0, nullptr) : -1;
        // A value that does not build keeps its place with a null entry.
        m_Functions.Add(index >= 0 ? manager->GetFunction(static_cast<unsigned>(index)) : nullptr);
        config->NextValue();
    }
    return static_cast<int>(m_Functions.Count());
}

int zeMathFunctionIndex::Add(zeText0 expression, zeMathManager* manager)
{
    int index = manager != nullptr ? manager->AddFunction(expression, 0, nullptr) : -1;
    // Unlike in LoadFunctions, a text that does not build takes no position here.
    if (index < 0)
        return -1;
    return Add(manager->GetFunction(static_cast<unsigned>(index)));
}

int zeMathFunctionIndex::Add(zeMathFunction* function)
{
    m_Functions.Add(function);
    return static_cast<int>(m_Functions.Count()) - 1;
}

zeMathFunction* zeMathFunctionIndex::GetFunction(unsigned i)
{
    return ValidIndex(i) ? m_Functions[static_cast<int>(i)] : nullptr;
}

bool zeMathFunctionIndex::ValidIndex(unsigned i)
{
    if (i < m_Functions.Count())
        return true;
    zeAbstract::ZEDebug2->Error("Error(zeMathFunctionIndex): the index: " + IntToStr(i) +
                                " does not exists.");
    return false;
}

zeMathFunction* zeMathFunctionIndex::Fun(int i)
{
    if (m_pConfig == nullptr)
        return nullptr;
    // Only -1 asks for the current value. Another negative number turns into a huge unsigned
    // index, so ValidIndex logs an error and the result is null.
    if (i == -1)
        i = m_pConfig->GetParam(static_cast<int>(m_ParamIndex)).GetIndexValue();
    return GetFunction(static_cast<unsigned>(i));
}
