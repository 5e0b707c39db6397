// Reading the bound variables of a math function afresh: what every
// evaluation of every expression of every object does each frame, kept
// inline for the evaluations of this folder. Internal: no public header
// includes it.
#pragma once

#include "config/zeData.h"
#include "config/zeParam.h"
#include "objects/zeConnector.h"
#include "scripting/zeMathVariable.h"

// zeMathVariable::GetValue for every variable, in list order: a bound
// parameter's datum wins over a bound inlet's; no datum keeps the value.
inline void zeRefreshMathVariables(zeMathVariableArray& variables)
{
    const int count = static_cast<int>(variables.Count());
    for (int i = 0; i < count; i++)
    {
        zeMathVariable* variable = variables.GetRef(i);
        if (variable == nullptr)
            continue;
        if (zeParam* param = variable->GetParam())
            variable->SetValue(param->GetData().Double());
        else if (zeInlet* inlet = variable->GetInlet())
        {
            const zeData* data = inlet->GetData();
            if (data != nullptr)
                variable->SetValue(data->Double());
        }
    }
}
