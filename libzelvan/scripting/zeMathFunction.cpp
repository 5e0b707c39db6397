/*
 * Keeps the named parameters and variables of an expression and leaves the computing to
 * OnParamUpdate, OnFuncEval and OnDerivEval. Init comes first: it stores the text, has both lists
 * built and binds the variables to the owner object's parameters and inlets of the same name. Eval
 * then refreshes the variables before computing, while EvalValues and DEvalValues take their
 * values from the caller.
 */
#include "scripting/zeMathFunction.h"

#include "config/zeConfig.h"
#include "objects/zeZelvanObject.h"
#include "scripting/zeMathInterpolant.h"
#include "scripting/zeMathRefresh.h"

zeMathFunction::zeMathFunction() : m_LastValue(0.0), m_pConfig(nullptr), m_pOwner(nullptr) {}

zeMathFunction::~zeMathFunction()
{
    // Called by its qualified name: the derived part is already gone here, so no override could
    // run.
    zeMathFunction::Finish();
    DeleteLists();
}

// The lists own their entries, so a pointer to a variable obtained earlier dangles after this, and
// so after a second Init.
void zeMathFunction::DeleteLists()
{
    for (unsigned i = 0; i < m_Parameters.Count(); i++)
        delete m_Parameters[static_cast<int>(i)];
    for (unsigned i = 0; i < m_Variables.Count(); i++)
        delete m_Variables[static_cast<int>(i)];
    m_Parameters.Empty();
    m_Variables.Empty();
}

bool zeMathFunction::Finish()
{
    return true;
}

bool zeMathFunction::Init(const zeText0& expression, zeZelvanObject* object)
{
    // A function initialised again starts from empty lists.
    DeleteLists();
    // Stored before the builders run, so that they can read the new text; m_pOwner and m_pConfig
    // still hold their earlier values then.
    SetExpression(expression);
    BuildParamList();
    BuildVarList();
    m_pOwner = object;
    m_pConfig = object != nullptr ? &object->GetConfig() : nullptr;
    if (m_pConfig == nullptr)
        return true;
    BindVariables("zeMathFunction::Init", false);
    return true;
}

// Neither search stops at its first match: a variable named like both a parameter and an inlet
// gets SetParam, then SetInlet.
void zeMathFunction::BindVariables(const char* who, bool logParams)
{
    zeText0 prefix = zeText0(who) + " > assigning variable [";
    for (unsigned v = 0; v < m_Variables.Count(); v++)
    {
        zeMathVariable* variable = m_Variables[static_cast<int>(v)];
        if (variable == nullptr)
            continue;
        // A copy: binding renames the variable (to the same text).
        zeText0 name = variable->GetName();
        if (m_pConfig != nullptr)
        {
            zeParams& params = m_pConfig->GetParams();
            for (unsigned p = 0; p < params.Count(); p++)
            {
                zeParam& param = params[static_cast<int>(p)];
                if (param.GetParamDefinition().GetName() != name)
                    continue;
                if (logParams)
                    zeAbstract::ZEDebug2->Log(prefix + name + " to parameter with the same name.");
                variable->SetParam(&param);
            }
        }
        if (m_pOwner == nullptr)
            continue;
        zeInlets& inlets = m_pOwner->GetInlets();
        for (unsigned i = 0; i < inlets.Count(); i++)
        {
            zeInlet* inlet = inlets[static_cast<int>(i)];
            if (inlet == nullptr || inlet->GetConnectorLabelName() != name)
                continue;
            zeAbstract::ZEDebug2->Log(
                prefix + name +
                "] to inlet with the same name. Inlet index is: " + IntToStr(static_cast<int>(i)));
            variable->SetInlet(inlet);
        }
    }
}

zeMathVariable* zeMathFunction::AddVariable(zeMathVariableArray& list, const char* name)
{
    zeMathVariable* variable = new zeMathVariable(name, 0.0);
    list.Add(variable);
    return variable;
}

void zeMathFunction::SetExpression(const zeText0& expression)
{
    m_Expression = expression;
}

zeText0& zeMathFunction::GetExpression()
{
    return m_Expression;
}

// With 3 parameters and a count of 2, the first two are set and the third keeps its value.
// OnParamUpdate runs even when nothing was set.
void zeMathFunction::SetParameterValues(const double* values, int count)
{
    int n = GetParameterCount();
    for (int i = 0; i < count && i < n; i++)
        m_Parameters[i]->SetValue(values[i]);
    OnParamUpdate();
}

double zeMathFunction::Eval()
{
    zeRefreshMathVariables(m_Variables);
    return OnFuncEval();
}

// Skips the refresh that Eval does; variables beyond count keep their last values.
double zeMathFunction::EvalValues(const double* values, int count)
{
    int n = GetVariableCount();
    for (int i = 0; i < count && i < n; i++)
        m_Variables[i]->SetValue(values[i]);
    return OnFuncEval();
}

double zeMathFunction::DEvalValues(int order, const double* values, int count)
{
    int n = GetVariableCount();
    for (int i = 0; i < count && i < n; i++)
        m_Variables[i]->SetValue(values[i]);
    return OnDerivEval(order);
}

// When Get finds no entry, the result refers to m_EmptyName, which GetVariableName shares, so
// callers must not write to it.
zeText0& zeMathFunction::GetParameterName(int i)
{
    zeMathVariable* p = m_Parameters.Get(i);
    return p != nullptr ? p->GetName() : m_EmptyName;
}

zeText0& zeMathFunction::GetVariableName(int i)
{
    zeMathVariable* v = m_Variables.Get(i);
    return v != nullptr ? v->GetName() : m_EmptyName;
}

double zeMathFunction::GetParameterValue(int i)
{
    zeMathVariable* p = m_Parameters.Get(i);
    return p != nullptr ? p->GetValue() : 0.0;
}

double zeMathFunction::GetVariableValue(int i)
{
    zeMathVariable* v = m_Variables.Get(i);
    return v != nullptr ? v->GetValue() : 0.0;
}

// The caller owns the new object and still has to call Init on it. Other names give null; a name
// added here belongs in IsBuiltInMathFunctionName too.
zeMathFunction* BuiltInMathFunctionFactory(const zeText0& name)
{
    if (name == "CubicInterpolant(x)")
        return new zeCubicInterpolant();
    if (name == "TautInterpolant(x)")
        return new zeTautInterpolant();
    return nullptr;
}

bool IsBuiltInMathFunctionName(const zeText0& name)
{
    return name == "CubicInterpolant(x)" || name == "TautInterpolant(x)";
}
