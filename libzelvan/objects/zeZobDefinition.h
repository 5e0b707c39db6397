// The identity and the state of a project object (a ZOB): its kind, the
// identity record that the console and the managers keep for it, the record
// of where the console's configuration lists it, and its two-flag state.
//
// The JSON-like texts built here are the object descriptions sent over the
// remote-control interface: keys, order and quoting are fixed.
#ifndef ZE_OBJECTS_ZEZOBDEFINITION_H
#define ZE_OBJECTS_ZEZOBDEFINITION_H

#include <cstdint>

#include "foundation/zeAbstract.h"
#include "foundation/zeText0.h"

// The on/off switch of object states, effect states and device statuses: a
// switch counts as on only when it is exactly ZE_ON.
typedef signed char ZEswitch;
const ZEswitch ZE_ON = 1;
const ZEswitch ZE_OFF = -1;

// The kinds of objects. Values outside -1..6 convert like ZE_ZOB_UNDEFINED.
enum zeZelvanObjectType : int32_t
{
    ZE_ZOB_UNDEFINED = -1,
    ZE_ZOB_EFFECT = 0,
    ZE_ZOB_PREEFFECT = 1,
    ZE_ZOB_POSTEFFECT = 2,
    ZE_ZOB_MASTEREFFECT = 3,
    ZE_ZOB_IODEVICE = 4,
    ZE_ZOB_RESOURCE = 5,
    ZE_ZOB_CONSOLE = 6
};

// The kind a text names: "effect"/"zeEffect" 0, "preeffect"/"zePreEffect" 1,
// "posteffect"/"zePostEffect" 2, "mastereffect"/"zeMasterEffect" 3,
// "iodevice"/"zeIODevice" 4, "resource"/"zeResource" 5, "console"/"zeConsole"
// 6; -1 for any other text (case matters).
zeZelvanObjectType zeGetStrType(const zeText0& text);

// Where the console's configuration lists an object: the position of the
// parameter that lists it and the object's place among that parameter's
// values; -1 when not set.
class zeZobIndex : public zeAbstract
{
public:
    zeZobIndex();
    zeZobIndex(int paramIndex, int valueIndex);
    zeZobIndex(const zeZobIndex& other);
    zeZobIndex& operator=(const zeZobIndex& other);
    virtual ~zeZobIndex();

    int GetParamIndex() const { return m_ParamIndex; }
    int GetValueIndex() const { return m_ValueIndex; }
    void SetParamIndex(int index) { m_ParamIndex = index; }
    void SetValueIndex(int index) { m_ValueIndex = index; }

protected:
    int32_t m_ParamIndex;
    int32_t m_ValueIndex;
};

// Whether an object is activated and whether it is selected; both off (-1)
// at construction.
class zeZobState : public zeAbstract
{
public:
    zeZobState();
    // Copies both flags; the JSON text is not copied.
    zeZobState(const zeZobState& other);
    zeZobState& operator=(const zeZobState& other);
    virtual ~zeZobState();

    void Activate() { m_Activated = ZE_ON; }
    void Deactivate() { m_Activated = ZE_OFF; }
    void Select() { m_Selected = ZE_ON; }
    void Unselect() { m_Selected = ZE_OFF; }
    bool Activated() const { return m_Activated == ZE_ON; }
    bool Selected() const { return m_Selected == ZE_ON; }

    // {'activated': A,'selected': S} with both flags as signed numbers.
    zeText0& ToJSON();

protected:
    ZEswitch m_Activated;
    ZEswitch m_Selected;
    zeText0 m_JSON;
};

// The identity of an object: plug-in name, label, configuration name, kind,
// object id (by which messages are addressed), console index, father (the
// scene that holds it), description, key name and activate flag.
class zeZobDefinition
{
public:
    // Object id, kind and father id -1, every text empty, index (-1, -1),
    // activate false.
    zeZobDefinition();
    // Plug-in name, configuration name, kind, label, object id and index;
    // father id -1, father label, description and key name empty, activate
    // true.
    zeZobDefinition(const zeText0& name, const zeText0& configName, zeZelvanObjectType type,
                    const zeText0& labelName, int id, const zeZobIndex& index);
    // The copy has an empty description and JSON text.
    zeZobDefinition(const zeZobDefinition& other);
    // Copies every field but the description and the JSON text, which stay
    // as they were.
    zeZobDefinition& operator=(const zeZobDefinition& other);
    virtual ~zeZobDefinition();

    const zeText0& GetName() const { return m_Name; }
    void SetName(const zeText0& name) { m_Name = name; }
    const zeText0& GetConfigName() const { return m_ConfigName; }
    void SetConfigName(const zeText0& name) { m_ConfigName = name; }
    const zeText0& GetLabelName() const { return m_LabelName; }
    void SetLabelName(const zeText0& name) { m_LabelName = name; }
    zeZelvanObjectType GetType() const { return m_Type; }
    void SetType(zeZelvanObjectType type) { m_Type = type; }
    int GetZelvanId() const { return m_ZelvanId; }
    void SetZelvanId(int id) { m_ZelvanId = id; }
    int GetZelvanFatherId() const { return m_ZelvanFatherId; }
    void SetZelvanFatherId(int id) { m_ZelvanFatherId = id; }
    const zeText0& GetFatherLabelName() const { return m_FatherLabelName; }
    void SetFatherLabelName(const zeText0& name) { m_FatherLabelName = name; }
    const zeText0& GetDescription() const { return m_Description; }
    void SetDescription(const zeText0& description) { m_Description = description; }
    const zeText0& GetKeyName() const { return m_KeyName; }
    void SetKeyName(const zeText0& name) { m_KeyName = name; }
    bool GetActivate() const { return m_bActivate; }
    void SetActivate(bool activate) { m_bActivate = activate; }
    const zeZobIndex& GetZobIndex() const { return m_Index; }
    void SetConsoleParamIndex(int index) { m_Index.SetParamIndex(index); }
    void SetConsoleValueIndex(int index) { m_Index.SetValueIndex(index); }

    // True when both the kind and the object id are set (not -1).
    bool IsValid() const;
    // The class name of the definition's kind.
    zeText0 GetTypeStr() const;
    zeZelvanObjectType GetStrToType(const zeText0& text) const;
    // "zeEffect" ... "zeConsole"; "ZOB class undefined" for any other value.
    static zeText0 GetTypeToClass(zeZelvanObjectType type);
    // The console's list name: "effect", "preeffect", "posteffect",
    // "mastereffect", "devices", "resources", "console"; "undefined" else.
    static zeText0 GetTypeToName(zeZelvanObjectType type);

    // {'zelvanid': '..','name': '..', ... ,'key': '..'} (texts unescaped).
    zeText0& ToJSON();

protected:
    int32_t m_ZelvanFatherId;
    zeText0 m_FatherLabelName;
    int32_t m_ZelvanId;
    zeText0 m_LabelName;
    zeZelvanObjectType m_Type;
    zeText0 m_Name;
    zeText0 m_ConfigName;
    zeText0 m_Description;
    zeZobIndex m_Index;
    zeText0 m_KeyName;
    bool m_bActivate;
    zeText0 m_JSON;
};

#endif
