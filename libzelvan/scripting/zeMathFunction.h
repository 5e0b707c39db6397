// zeMathFunction: the base of every math function. A function has named
// parameters that shape it (set only by the program, through SetParameters),
// named variables that it is evaluated at, and an expression text that
// identifies it. Both lists belong to the function; their order is the order
// in which values passed to SetParameters, Eval and DEval are assigned.
//
// Variables may be bound by name to the owning object's parameters and inlets
// (Init); Eval() refreshes every bound variable before evaluating, Eval(x, ...)
// assigns the given values instead. Passing fewer values than there are
// entries leaves the remaining entries as they are; extra values are ignored.
//
// The kinds: zeParserFunction (an expression compiled with the expression
// parser), zeCubicInterpolant and zeTautInterpolant (built in, made by
// BuiltInMathFunctionFactory).
#ifndef ZE_SCRIPTING_ZEMATHFUNCTION_H
#define ZE_SCRIPTING_ZEMATHFUNCTION_H

#include "foundation/zeAbstract.h"
#include "foundation/zeArrays.h"
#include "foundation/zeText0.h"
#include "scripting/zeMathVariable.h"

class zeConfig;
class zeZelvanObject;

class zeMathFunction : public zeAbstract
{
public:
    zeMathFunction();
    // Finishes (this class's own Finish) and deletes the variables of both
    // lists.
    ~zeMathFunction() override;

    zeMathFunction(const zeMathFunction&) = delete;
    zeMathFunction& operator=(const zeMathFunction&) = delete;

    using zeAbstract::Init;
    bool Finish() override;

    // Stores the expression, builds both lists and, when the object is not
    // null, records it as owner and binds every variable to the owner's
    // parameters and inlets of the same name. Never fails. Initialised again,
    // a function drops its former lists (and so the parameters set on them)
    // and its former owner.
    virtual bool Init(const zeText0& expression, zeZelvanObject* object);

    virtual void SetExpression(const zeText0& expression);
    virtual zeText0& GetExpression();

    // Assigns values to the parameters in list order, then OnParamUpdate
    // (also when there are no parameters or no values).
    virtual void SetParameterValues(const double* values, int count);
    // Refreshes every variable in list order, then OnFuncEval.
    virtual double Eval();
    // Assigns values to the variables in list order (no refresh), then
    // OnFuncEval.
    virtual double EvalValues(const double* values, int count);
    // Assigns values to the variables in list order, then OnDerivEval(order).
    virtual double DEvalValues(int order, const double* values, int count);

    virtual void OnParamUpdate() = 0;
    virtual double OnFuncEval() = 0;
    virtual double OnDerivEval(int order) = 0;
    virtual void BuildParamList() = 0;
    virtual void BuildVarList() = 0;

    // The same operations with the values written out: f.SetParameters(0, 0,
    // 0, 1, 1, 1), f.Eval(x), f(x, y), f.DEval(1, x).
    template <typename... T>
    void SetParameters(T... values)
    {
        const double v[] = {static_cast<double>(values)..., 0.0};
        SetParameterValues(v, static_cast<int>(sizeof...(T)));
    }
    template <typename... T>
    double Eval(double x, T... rest)
    {
        const double v[] = {x, static_cast<double>(rest)...};
        return EvalValues(v, static_cast<int>(1 + sizeof...(T)));
    }
    template <typename... T>
    double operator()(double x, T... rest)
    {
        return Eval(x, rest...);
    }
    template <typename... T>
    double DEval(int order, T... values)
    {
        const double v[] = {static_cast<double>(values)..., 0.0};
        return DEvalValues(order, v, static_cast<int>(sizeof...(T)));
    }

    // The value stored by the last evaluation, without evaluating.
    double LastEval() const { return m_LastValue; }

    int GetParameterCount() const { return static_cast<int>(m_Parameters.Count()); }
    int GetVariableCount() const { return static_cast<int>(m_Variables.Count()); }
    // The entry's name; an empty name for a missing entry.
    zeText0& GetParameterName(int i);
    zeText0& GetVariableName(int i);
    // The entry's refreshed value; 0 for a missing entry.
    double GetParameterValue(int i);
    double GetVariableValue(int i);
    // The entry itself; null for a missing entry. The function owns it.
    zeMathVariable* GetParameter(int i) { return m_Parameters.Get(i); }
    zeMathVariable* GetVariable(int i) { return m_Variables.Get(i); }

    zeConfig* GetConfig() const { return m_pConfig; }
    zeZelvanObject* GetOwner() const { return m_pOwner; }

protected:
    // Binds every variable, in list order, to each configuration parameter
    // whose name equals the variable's (in configuration order) and then to
    // each inlet of the owner with that label name. `who` begins the log
    // lines ("zeMathFunction::Init"); the parameter bindings are logged only
    // when logParams is set.
    void BindVariables(const char* who, bool logParams);
    // Appends a new unbound variable of that name and value 0 to a list.
    static zeMathVariable* AddVariable(zeMathVariableArray& list, const char* name);
    // Deletes the variables of both lists and empties them.
    void DeleteLists();

    zeText0 m_EmptyName;
    zeText0 m_Expression;
    zeMathVariableArray m_Parameters;
    zeMathVariableArray m_Variables;
    double m_LastValue;
    zeConfig* m_pConfig;
    zeZelvanObject* m_pOwner;
};

// A new built-in function for the exact names "CubicInterpolant(x)" and
// "TautInterpolant(x)"; null for any other text. The caller owns the result
// and still has to initialise it.
zeMathFunction* BuiltInMathFunctionFactory(const zeText0& name);
// Whether the factory makes a function for the name.
bool IsBuiltInMathFunctionName(const zeText0& name);

#endif
