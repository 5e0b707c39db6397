// The declaration of an object's parameters: the parameter definitions that
// the object understands (names, types, default values, options), the object's
// name and class, and the parameter-index table that maps the object's own
// parameter numbers (zeParamReference) to positions in its loaded
// configuration (zeParamIndex).
//
// An object declares its parameters with Add (in GetDefinition), loads its
// file, and then binds each parameter number to the loaded position
// (zeConfig::DefineParamIndex); from then on it reads parameters through its
// numbers without any lookup by name.
#ifndef ZE_CONFIG_ZECONFIGDEFINITION_H
#define ZE_CONFIG_ZECONFIGDEFINITION_H

#include "config/zeParamDefinition.h"
#include "config/zeParamIndex.h"
#include "config/zeValue.h"
#include "foundation/zeAbstract.h"
#include "foundation/zeText0.h"

class zeConfigDefinition : public zeAbstract
{
public:
    zeConfigDefinition();
    zeConfigDefinition(const zeConfigDefinition& other);
    zeConfigDefinition& operator=(const zeConfigDefinition& other);
    virtual ~zeConfigDefinition();

    bool Init() override;
    bool Finish() override;

    // Declares a parameter. index is the object's reference number for it, or
    // -1 for parameters addressed by name only; it is also appended to the
    // parameter-index table as a placeholder until binding. A name already
    // declared is logged and dropped.
    void Add(const zeText0& name, zeParamType type, int index, const zeValue& value,
             const zeText0& options);
    // Whether a parameter of exactly this name is declared.
    bool Exists(zeText0 name) const;
    // The first declared definition of that name; the definitions' fallback
    // element when there is none.
    zeParamDefinition& GetParamDefinition(const zeText0& name);
    // Sets the index of the named definition and appends it to the table.
    bool SetIndex(zeText0 name, int index);
    // Binds reference number `reference` to position `index`.
    bool SetParamIndex(int reference, zeParamIndex index);

    // {'objectname': 'NAME','objectclass': 'CLASS'}
    zeText0& ToJSON();

    void Set(zeText0 name, zeText0 objectclass);
    zeText0& GetObjectName() { return m_ObjectName; }
    zeText0& GetObjectClass() { return m_ObjectClass; }
    zeParamDefinitions& GetParamDefinitions() { return m_ParamDefinitions; }
    zeParamIndexes& ParamIndexes() { return m_ParamIndexes; }

protected:
    zeParamDefinitions m_ParamDefinitions;
    zeParamIndexes m_ParamIndexes;
    zeText0 m_ObjectName;
    zeText0 m_ObjectClass;
    zeText0 m_JSON;
};

#endif
