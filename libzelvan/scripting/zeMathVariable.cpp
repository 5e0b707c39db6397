/*
 * Holds the named doubles that a compiled expression reads in place, and creates them while it is
 * being compiled. Binding stores a source pointer and a name, then pulls the datum at once through
 * GetValue; later reads pull it again, so a value is only as fresh as its last refresh or
 * SetValue.
 */
#include "scripting/zeMathVariable.h"

#include "config/zeParam.h"
#include "objects/zeConnector.h"

zeMathVariable::zeMathVariable() : m_Value(0.0), m_pParam(nullptr), m_pInlet(nullptr) {}

zeMathVariable::zeMathVariable(const char* name, double value)
    : m_Name(name), m_Value(value), m_pParam(nullptr), m_pInlet(nullptr)
{
}

zeMathVariable::zeMathVariable(zeParam* param) : zeMathVariable()
{
    SetParam(param);
}

zeMathVariable::zeMathVariable(zeInlet* inlet) : zeMathVariable()
{
    SetInlet(inlet);
}

zeMathVariable::~zeMathVariable() {}

void zeMathVariable::SetParam(zeParam* param)
{
    if (param == nullptr)
        return;
    m_pParam = param;
    m_Name = param->GetParamDefinition().GetName();
    GetValue();
}

void zeMathVariable::SetInlet(zeInlet* inlet)
{
    if (inlet == nullptr)
        return;
    m_pInlet = inlet;
    m_Name = inlet->GetConnectorLabelName();
    // With a parameter bound as well, this read still takes the parameter's datum, although the
    // name is now the inlet's.
    GetValue();
}

double zeMathVariable::GetValue()
{
    // A bound parameter wins over a bound inlet; no data keeps the value.
    if (m_pParam != nullptr)
        m_Value = m_pParam->GetData().Double();
    else if (m_pInlet != nullptr)
    {
        zeData* data = m_pInlet->GetData();
        if (data != nullptr)
            m_Value = data->Double();
    }
    return m_Value;
}

double* zeMathVariable::GetValuePointer()
{
    GetValue();
    return &m_Value;
}

zeMathVariableFactory::zeMathVariableFactory(zeMathVariableArray* parameters,
                                             zeMathVariableArray* variables)
    : m_pParameters(parameters), m_pVariables(variables)
{
}

zeMathVariableFactory::~zeMathVariableFactory() {}

double* zeMathVariableFactory::CreateNewVariable(const char* name)
{
    zeMathVariable* variable = new zeMathVariable(name, 0.0);
    if (name != nullptr && name[0] == '_')
        m_pParameters->Add(variable);
    else
        m_pVariables->Add(variable);
    // The variable is a heap object of its own, so the address handed out stays put while the
    // lists grow; still unbound, it holds 0.
    return variable->GetValuePointer();
}
