// The named numbers of math functions.
//
// zeMathVariable is one named double. It may be bound to a parameter of an
// object's configuration and to an inlet of the object; reading it
// (GetValue, GetValuePointer) then refreshes it from the bound datum, the
// parameter winning over the inlet. A bound source without data leaves the
// previous value.
//
// zeMathVariableFactory is the variable factory of one function while its
// expression is compiled: every new name of the expression becomes a variable,
// a parameter of the function when the name begins with "_", a variable
// otherwise.
#ifndef ZE_SCRIPTING_ZEMATHVARIABLE_H
#define ZE_SCRIPTING_ZEMATHVARIABLE_H

#include "foundation/zeAbstract.h"
#include "foundation/zeArrays.h"
#include "foundation/zeText0.h"

class zeParam;
class zeInlet;

class zeMathVariable : public zeAbstract
{
public:
    // Empty name, value 0, unbound.
    zeMathVariable();
    zeMathVariable(const char* name, double value);
    // Bound to the parameter (named after its definition) or to the inlet
    // (named after its label); the value is read once.
    explicit zeMathVariable(zeParam* param);
    explicit zeMathVariable(zeInlet* inlet);
    ~zeMathVariable() override;

    // The parser keeps the address of the value: a variable never moves.
    zeMathVariable(const zeMathVariable&) = delete;
    zeMathVariable& operator=(const zeMathVariable&) = delete;

    // Binds the parameter, takes its name and reads the value; null changes
    // nothing.
    void SetParam(zeParam* param);
    // Binds the inlet, takes its label name and reads the value; null changes
    // nothing.
    void SetInlet(zeInlet* inlet);

    // Refreshes from the bound parameter or inlet, then returns the value.
    double GetValue();
    // Refreshes, then returns the address of the value, valid for the
    // variable's whole life.
    double* GetValuePointer();
    // Stores a value; a bound variable is overwritten at its next refresh.
    void SetValue(double value) { m_Value = value; }

    zeText0& GetName() { return m_Name; }
    zeParam* GetParam() const { return m_pParam; }
    zeInlet* GetInlet() const { return m_pInlet; }

private:
    zeText0 m_Name;
    double m_Value;
    zeParam* m_pParam;
    zeInlet* m_pInlet;
};

class zeMathVariableFactory : public zeAbstract
{
public:
    // Neither list is owned; the variables created belong to the function
    // that owns the lists.
    zeMathVariableFactory(zeMathVariableArray* parameters, zeMathVariableArray* variables);
    ~zeMathVariableFactory() override;

    zeMathVariableFactory(const zeMathVariableFactory&) = delete;
    zeMathVariableFactory& operator=(const zeMathVariableFactory&) = delete;

    // A new variable of that name with value 0, appended to the parameter
    // list when the name begins with "_", to the variable list otherwise (a
    // null name makes an unnamed variable). Returns the address of its value.
    double* CreateNewVariable(const char* name);

private:
    zeMathVariableArray* m_pParameters;
    zeMathVariableArray* m_pVariables;
};

#endif
