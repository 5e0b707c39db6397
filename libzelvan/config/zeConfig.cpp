/*
 * Holds a configuration's live parameters, hands out their data as numbers, texts, objects or
 * texture ids, and keeps them in step with a declaration. A read goes from a reference or a name
 * to a parameter, then to its datum; the object getters put a shared fallback in place of an
 * object of the wrong kind. FixConfig creates declared parameters that are absent and makes
 * indexes equal positions, which the preconfigs rely on, since they store such indexes. Two
 * cursors, the current parameter and the current preconfig, start at -1 for "none chosen", and the
 * editing methods read position -1 as the current parameter.
 */
#include "config/zeConfig.h"

#include "config/zeMathExpression.h"
#include "config/zeTextEscape.h"
#include "foundation/zeAbstract.h"
#include "render/zeFont.h"
#include "render/zeSceneNode.h"
#include "render/zeTexture.h"
#include "render/zeTextureBuffer.h"

// ---- Shared fallback objects ----------------------------------------------------

zeFont* zeConfig::m_pFont = new zeFont();
// The fallback objects are static, so all configurations share them, and the getters hand them out
// as writable pointers: a caller that changes one changes what later failed reads get, in other
// configurations too.
zeParserFunction* zeConfig::m_pFun = new zeParserFunction();
zeTextureBuffer* zeConfig::m_pTextureBuffer = new zeTextureBuffer(0);
zeSceneNode* zeConfig::m_pModel = new zeSceneNode();
// The vector fallbacks hold zeros, so a parameter of another kind reads as a zero vector instead
// of ending in a null pointer.
zeVector2<double>* zeConfig::m_pVector2d = new zeVector2<double>(0.0, 0.0);
zeVector2<long>* zeConfig::m_pVector2i = new zeVector2<long>(0L, 0L);
zeVector3<double>* zeConfig::m_pVector3d = new zeVector3<double>(0.0, 0.0, 0.0);
zeVector3<long>* zeConfig::m_pVector3i = new zeVector3<long>(0L, 0L, 0L);
zeVector4<double>* zeConfig::m_pVector4d = new zeVector4<double>(0.0, 0.0, 0.0, 0.0);
zeVector4<long>* zeConfig::m_pVector4i = new zeVector4<long>(0L, 0L, 0L, 0L);
zeDatas* zeConfig::m_pMessage = new zeDatas();
zeDataMessages* zeConfig::m_pMessages = new zeDataMessages();
// The one fallback that is null: callers of Sound() must test the pointer, while the other object
// getters here replace a null with an object.
zeSound* zeConfig::m_pSound = nullptr;
zeTexture* zeConfig::m_pTexture = new zeTexture();

// ---- Construction -----------------------------------------------------------------

zeConfig::zeConfig()
    : m_bLoaded(0), m_MajorVersion(0), m_MinorVersion(0), m_CurrentParam(-1), m_CurrentPreConfig(-1)
{
}

// The fallback objects are not deleted here: they belong to the class, and other configurations
// still hand them out after this one is gone.
zeConfig::~zeConfig() {}

// ---- Resolving parameters -----------------------------------------------------------

zeParam& zeConfig::GetParam(const zeText0& name)
{
    // An unknown name reaches GetRef as -1 and ends at the fallback parameter, so the caller gets
    // a usable reference but no sign that the name was absent. Where that matters, ask
    // GetParamIndex first.
    return m_Params.GetRef(GetParamIndex(name));
}

// Walks the list from the front and compares whole names, so the first of two equal names wins and
// -1 means none. The getters that take a name repeat this walk at every call.
int zeConfig::GetParamIndex(const zeText0& name) const
{
    for (unsigned int i = 0; i < m_Params.Count(); i++)
        if (m_Params.Get(static_cast<int>(i)).GetParamDefinition().GetName() == name)
            return static_cast<int>(i);
    return -1;
}

// The common gate of the methods that edit values: it turns position into a parameter of the list
// or logs an error and returns null, so that an edit never lands in the fallback parameter. The
// operation's name appears only in the message.
zeParam* zeConfig::EditedParam(int position, const char* operation)
{
    // With no current parameter, m_CurrentParam is itself -1, so resolved stays negative and the
    // range check below refuses the edit.
    int resolved = (position == -1) ? static_cast<int>(m_CurrentParam) : position;
    if (resolved < 0 || resolved >= static_cast<int>(m_Params.Count()))
    {
        // The message shows the position as it was passed, not the resolved one: "parameter -1"
        // therefore means that the current parameter was asked for and was not in the list.
        zeAbstract::ZEDebug2->Error(zeText0("zeConfig::") + operation + " > parameter " +
                                    IntToStr(position) + " out of range (" +
                                    IntToStr(static_cast<int>(m_Params.Count())) +
                                    " parameters) in " + m_Definition.GetObjectName());
        return nullptr;
    }
    return &m_Params.GetRef(resolved);
}

// ---- Typed getters --------------------------------------------------------------------

int zeConfig::Int(zeParamReference reference)
{
    return Resolve(reference).GetData().Int();
}

int zeConfig::Int(const zeText0& name)
{
    return GetParam(name).GetData().Int();
}

double zeConfig::Double(zeParamReference reference)
{
    return Resolve(reference).GetData().Double();
}

double zeConfig::Double(const zeText0& name)
{
    return GetParam(name).GetData().Double();
}

zeText0 zeConfig::Text(zeParamReference reference)
{
    return Resolve(reference).GetData().Text();
}

zeText0 zeConfig::Text(const zeText0& name)
{
    return GetParam(name).GetData().Text();
}

zeText0 zeConfig::Text(int position)
{
    return GetParam(position).GetData().Text();
}

// A parameter whose interpolation is on evaluates its datum while it delivers
// it; evaluating it again would run the expression twice per read (and draw
// its random numbers twice).
// Every effect reads its parameters this way every frame. A parameter that
// interpolates delivers its interpolated datum, evaluated by GetData; one
// whose interpolation is off or has no function (a FUNCTION parameter's, by
// default) delivers its source datum as it is: that is evaluated at once.
static double EvalDelivered(zeParam& param)
{
    const zeParamInterpolation& interpolation = param.GetParamDefinition().GetInterpolation();
    // Both conditions are needed: with interpolation on but no function, GetData delivers the
    // source datum without evaluating it, and LastEval would then return the result of some
    // earlier evaluation.
    if (interpolation.IsOn() && interpolation.GetFunction() != ZE_INTERPOLATION_NONE)
        return param.GetData().LastEval();
    return param.GetSourceData().Eval();
}

double zeConfig::Eval(zeParamReference reference)
{
    return EvalDelivered(Resolve(reference));
}

double zeConfig::Eval(const zeText0& name)
{
    return EvalDelivered(GetParam(name));
}

double zeConfig::Eval(zeParamReference reference, double x, ...)
{
    return Resolve(reference).GetData().Eval(x);
}

double zeConfig::Eval(const zeText0& name, double x, ...)
{
    return GetParam(name).GetData().Eval(x);
}

// Reads a colour as four numbers, one from each sub-value. A value with any other number of
// sub-values, three for instance, gives opaque black (0, 0, 0, 1) and is not evaluated at all.
zeVector4<double> zeConfig::EvalColor(zeParamReference reference)
{
    // The -1 asks for the same value as GetCurrentValue does. The four components are sub-values
    // of one value, so the single datum that GetData delivers would not be enough here.
    zeValue& value = Resolve(reference).GetValue(-1);
    if (value.GetSubValueCount() != 4)
        return zeVector4<double>(0.0, 0.0, 0.0, 1.0);
    return zeVector4<double>(value.GetSubValue(0).Eval(), value.GetSubValue(1).Eval(),
                             value.GetSubValue(2).Eval(), value.GetSubValue(3).Eval());
}

// As the form without x, with the same opaque black for a value that has not got four sub-values,
// but each of the four expressions is evaluated at x.
zeVector4<double> zeConfig::EvalColor(zeParamReference reference, double x, ...)
{
    zeValue& value = Resolve(reference).GetValue(-1);
    if (value.GetSubValueCount() != 4)
        return zeVector4<double>(0.0, 0.0, 0.0, 1.0);
    return zeVector4<double>(value.GetSubValue(0).Eval(x), value.GetSubValue(1).Eval(x),
                             value.GetSubValue(2).Eval(x), value.GetSubValue(3).Eval(x));
}

// The object getters check the datum's type: a datum's raw getters hand out
// whatever its number field holds, which is no object unless the type says so.
namespace
{

// Picks between a datum's object and the fallback. The caller has already run the raw getter when
// this is called, so object may be a meaningless pointer: it may be compared, but not followed,
// until the type has matched.
template <typename T>
T* OfKind(zeData& data, zeDataType kind, T* object, T* fallback)
{
    // The type alone is not enough, as a datum of the right kind may still hold no object.
    if (data.Type() == kind && object != nullptr)
        return object;
    return fallback;
}

} // namespace

// Does not return null: a reference of -1, or a datum without a function, gives the shared m_pFun,
// so the result can be called without a test.
zeMathFunction* zeConfig::Fun(zeParamReference reference)
{
    // -1 stands for no parameter at all and is answered before Resolve is asked to look anything
    // up.
    if (reference.m_Reference == -1)
        return m_pFun;
    zeMathFunction* f = Resolve(reference).GetData().Fun();
    return f != nullptr ? f : m_pFun;
}

zeFont* zeConfig::Font(zeParamReference reference)
{
    // The datum is fetched once and kept by reference, here and in the getters below: its type and
    // its pointer must come from the same datum, and a second GetData would evaluate an
    // interpolated parameter again.
    zeData& d = Resolve(reference).GetData();
    return OfKind(d, ZE_DATA_FONT, d.Font(), m_pFont);
}

zeTextureBuffer* zeConfig::TextureBuffer(zeParamReference reference)
{
    zeData& d = Resolve(reference).GetData();
    return OfKind(d, ZE_DATA_TEXTURE_BUFFER, d.TextureBuffer(), m_pTextureBuffer);
}

zeSceneNode* zeConfig::Model(zeParamReference reference)
{
    zeData& d = Resolve(reference).GetData();
    return OfKind(d, ZE_DATA_SCENENODE, d.Model(), m_pModel);
}

zeVector2<double>* zeConfig::Vector2d(zeParamReference reference)
{
    zeData& d = Resolve(reference).GetData();
    return OfKind(d, ZE_DATA_VECTOR2F, d.Vector2d(), m_pVector2d);
}

zeVector2<long>* zeConfig::Vector2i(zeParamReference reference)
{
    zeData& d = Resolve(reference).GetData();
    return OfKind(d, ZE_DATA_VECTOR2I, d.Vector2i(), m_pVector2i);
}

zeVector3<double>* zeConfig::Vector3d(zeParamReference reference)
{
    zeData& d = Resolve(reference).GetData();
    return OfKind(d, ZE_DATA_VECTOR3F, d.Vector3d(), m_pVector3d);
}

zeVector3<long>* zeConfig::Vector3i(zeParamReference reference)
{
    zeData& d = Resolve(reference).GetData();
    return OfKind(d, ZE_DATA_VECTOR3I, d.Vector3i(), m_pVector3i);
}

zeVector4<double>* zeConfig::Vector4d(zeParamReference reference)
{
    zeData& d = Resolve(reference).GetData();
    return OfKind(d, ZE_DATA_VECTOR4F, d.Vector4d(), m_pVector4d);
}

zeVector4<long>* zeConfig::Vector4i(zeParamReference reference)
{
    zeData& d = Resolve(reference).GetData();
    return OfKind(d, ZE_DATA_VECTOR4I, d.Vector4i(), m_pVector4i);
}

zeDatas* zeConfig::Message(zeParamReference reference)
{
    zeData& d = Resolve(reference).GetData();
    return OfKind(d, ZE_DATA_MESSAGE, d.Message(), m_pMessage);
}

zeDataMessages* zeConfig::Messages(zeParamReference reference)
{
    zeData& d = Resolve(reference).GetData();
    return OfKind(d, ZE_DATA_MESSAGES, d.Messages(), m_pMessages);
}

zeSound* zeConfig::Sound(zeParamReference reference)
{
    zeData& d = Resolve(reference).GetData();
    return OfKind(d, ZE_DATA_SOUNDSAMPLE, d.Sound(), m_pSound);
}

// Needs no OfKind test, unlike the getters above, because several datum types count as textures
// and the datum sorts them out itself; null becomes the shared m_pTexture.
zeTexture* zeConfig::Texture(zeParamReference reference)
{
    // The datum answers only for its texture kinds and null otherwise.
    zeTexture* texture = Resolve(reference).GetData().Texture();
    return texture != nullptr ? texture : m_pTexture;
}

// ---- Texture names ----------------------------------------------------------------------

unsigned int zeConfig::GetGLId(zeParamReference reference, zeZelvanObject* object, zeTempo* tempo,
                               float fade, const zeTextFilterParam& param)
{
    return Resolve(reference).GetData().GetGLId(object, tempo, fade, param);
}

unsigned int zeConfig::GetGLId(zeParamReference reference, zeZelvanObject* object, zeTempo* tempo)
{
    return Resolve(reference).GetData().GetGLId(object, tempo);
}

unsigned int zeConfig::GetGLId(zeParamReference reference, zeZelvanObject* object)
{
    return Resolve(reference).GetData().GetGLId(object);
}

unsigned int zeConfig::GetGLId(zeParamReference reference, float cycle, float fade,
                               const zeTextFilterParam& param)
{
    return Resolve(reference).GetData().GetGLId(cycle, fade, param);
}

unsigned int zeConfig::GetGLId(zeParamReference reference, zeTempo* tempo, float fade,
                               const zeTextFilterParam& param)
{
    return Resolve(reference).GetData().GetGLId(tempo, fade, param);
}

unsigned int zeConfig::GetGLId(zeParamReference reference, unsigned int frame, float fade,
                               const zeTextFilterParam& param)
{
    return Resolve(reference).GetData().GetGLId(frame, fade, param);
}

unsigned int zeConfig::GetGLId(zeParamReference reference, float fade,
                               const zeTextFilterParam& param)
{
    return Resolve(reference).GetData().GetGLId(fade, param);
}

unsigned int zeConfig::GetGLId(zeParamReference reference, float cycle)
{
    return Resolve(reference).GetData().GetGLId(cycle, 1.0f, zeTextFilterParam());
}

unsigned int zeConfig::GetGLId(zeParamReference reference, zeTempo* tempo)
{
    return Resolve(reference).GetData().GetGLId(tempo, 1.0f, zeTextFilterParam());
}

unsigned int zeConfig::GetGLId(zeParamReference reference, unsigned int frame)
{
    return Resolve(reference).GetData().GetGLId(frame, 1.0f, zeTextFilterParam());
}

unsigned int zeConfig::GetGLId(zeParamReference reference)
{
    return Resolve(reference).GetData().GetGLId(1.0f, zeTextFilterParam());
}

// ---- Parameters by position -----------------------------------------------------------

int zeConfig::GetValuesCount(int position)
{
    return m_Params.GetRef(position).GetValuesCount();
}

zeValue& zeConfig::GetValue(const zeText0& name, int value)
{
    return GetParam(name).GetValue(value);
}

zeValue& zeConfig::GetValue(int position, int value)
{
    return GetParam(position).GetValue(value);
}

// ---- Current parameter and current value ----------------------------------------------

void zeConfig::FirstParam()
{
    m_CurrentParam = m_Params.Count() > 0 ? 0 : -1;
}

// Stops at the last parameter instead of wrapping round. From -1 it moves to 0, so a walk may
// begin here without FirstParam; an emptied list sets the cursor back to -1.
void zeConfig::NextParam()
{
    int count = static_cast<int>(m_Params.Count());
    if (count == 0)
        m_CurrentParam = -1;
    else if (m_CurrentParam < count - 1)
        m_CurrentParam++;
}

// Stops at the first parameter. Unlike NextParam it does not leave -1 while the list has
// parameters: there is nothing before "none".
void zeConfig::PrevParam()
{
    if (m_Params.Count() == 0)
        m_CurrentParam = -1;
    else if (m_CurrentParam > 0)
        m_CurrentParam--;
}

// A position outside the list is refused and the cursor stays where it was; -1 is refused too, so
// this cannot be used to clear the choice.
bool zeConfig::SetCurrentParamIndex(int position)
{
    if (position < 0 || position >= static_cast<int>(m_Params.Count()))
        return false;
    m_CurrentParam = position;
    return true;
}

// An unknown name becomes -1, which SetCurrentParamIndex refuses, so the former choice survives a
// misspelt name.
bool zeConfig::SetCurrentParam(const zeText0& name)
{
    return SetCurrentParamIndex(GetParamIndex(name));
}

zeParam& zeConfig::GetCurrentParam()
{
    return m_Params.GetRef(m_CurrentParam);
}

zeValue& zeConfig::GetCurrentValue()
{
    return GetCurrentParam().GetValue(-1);
}

// Like NextValue and PreviousValue, it returns whether there was a value to go to; on false
// nothing has changed, which lets a caller loop until the end is reached.
bool zeConfig::FirstValue()
{
    if (m_CurrentParam < 0)
        return false;
    zeParam& param = GetCurrentParam();
    if (param.GetValuesCount() == 0)
        return false;
    param.FirstValue();
    return true;
}

bool zeConfig::NextValue()
{
    if (m_CurrentParam < 0)
        return false;
    zeParam& param = GetCurrentParam();
    // With three values, index 1 moves on to 2 and index 2 returns false. With no values the limit
    // is -1, so an index of -1 or more is refused as well.
    if (param.GetIndexValue() >= param.GetValuesCount() - 1)
        return false;
    param.NextValue();
    return true;
}

bool zeConfig::PreviousValue()
{
    if (m_CurrentParam < 0)
        return false;
    zeParam& param = GetCurrentParam();
    if (param.GetValuesCount() == 0 || param.GetIndexValue() <= 0)
        return false;
    param.PrevValue();
    return true;
}

// A position outside the list is passed over in silence. SetCurrentPreConf relies on this: an
// entry for a parameter that is no longer there does not stop the entries after it.
void zeConfig::SetCurrentValueIndex(int position, int value)
{
    // Not through GetRef: the fallback parameter must stay as it is.
    if (position < 0 || position >= static_cast<int>(m_Params.Count()))
        return;
    m_Params.GetRef(position).SetIndexValue(value);
}

int zeConfig::GetCurrentValueIndex(int position)
{
    return m_Params.Get(position).GetIndexValue();
}

// ---- Editing values -----------------------------------------------------------------------

bool zeConfig::AddValue(int position, zeValue& value)
{
    zeParam* param = EditedParam(position, "AddValue");
    if (param == nullptr)
        return false;
    param->AddValue(value);
    return true;
}

// Position chooses the parameter and index the place among its values; the returned bool speaks
// only of the parameter.
bool zeConfig::InsertValue(int position, int index, zeValue& value)
{
    zeParam* param = EditedParam(position, "InsertValue");
    if (param == nullptr)
        return false;
    param->GetValues().Insert(index, value);
    return true;
}

// Overwrites the value in place by assignment, so the number of values and the parameter's current
// index are not touched here.
bool zeConfig::SetValue(int position, int index, zeValue& value)
{
    zeParam* param = EditedParam(position, "SetValue");
    if (param == nullptr)
        return false;
    param->GetValue(index) = value;
    return true;
}

bool zeConfig::DeleteValue(int position, int index)
{
    zeParam* param = EditedParam(position, "DeleteValue");
    if (param == nullptr)
        return false;
    param->DeleteValue(index);
    return true;
}

// ---- State and summary ------------------------------------------------------------------

void zeConfig::UnloadConfig()
{
    m_Params.Empty();
    m_bLoaded = 0;
}

// Builds the whole text in a local first and then stores it in m_JSON. The caller gets a reference
// to that member, so the next call replaces the text it sees; copy it to keep it. Strings stand in
// single quotes, and names go through zeJSONEscape so that they cannot end their string early.
zeText0& zeConfig::ToJSON()
{
    zeText0 json = zeText0("{'configdefinition': ") + m_Definition.ToJSON() +
                   ",'currentpreconfig':" + IntToStr(static_cast<int>(m_CurrentPreConfig)) +
                   ",'parameters': {";
    // Inlets and outlets are left out, so the loop index cannot decide on the comma: with an inlet
    // at 0 and a parameter at 1, a test for i > 0 would put a comma before the first entry. The
    // preconfigs below skip nothing and can use the index.
    bool first = true;
    for (unsigned int i = 0; i < m_Params.Count(); i++)
    {
        const zeParamDefinition& definition =
            m_Params.Get(static_cast<int>(i)).GetParamDefinition();
        if (definition.GetType() == ZE_PARAM_INLET || definition.GetType() == ZE_PARAM_OUTLET)
            continue;
        if (!first)
            json += ",";
        first = false;
        json += zeText0("'") + zeJSONEscape(definition.GetName()) + "': {}";
    }
    json += "},'preconfigs': [";
    for (unsigned int i = 0; i < m_PreConfigs.Count(); i++)
    {
        if (i > 0)
            json += ",";
        json +=
            zeText0("{'n': '") + zeJSONEscape(m_PreConfigs.Get(static_cast<int>(i)).m_Name) + "'}";
    }
    json += "]}";
    m_JSON = json;
    return m_JSON;
}

// ---- Declaration ------------------------------------------------------------------------

void zeConfig::FixConfig()
{
    // The three passes depend on their order: the first may append parameters, the second numbers
    // the finished list, and the third finds each parameter through those numbers.
    zeParamDefinitions& declared = m_Definition.GetParamDefinitions();
    int declaredCount = static_cast<int>(declared.Count());

    // 1. Every declared parameter exists, with the declared type and options.
    for (int d = 0; d < declaredCount; d++)
    {
        zeParamDefinition& definition = declared.GetRef(d);
        int position = GetParamIndex(definition.GetName());
        if (position < 0)
        {
            // Created from a copy: the declared index changes in the next pass.
            zeParamDefinition copy = definition;
            // CreateParam writes the new position into the definition it is given; the copy takes
            // that write, and the declared one is numbered in pass 2 with the rest.
            CreateParam(copy);
            continue;
        }
        // An existing parameter is mended in place, so it keeps its position in the list, even
        // where that differs from the order of declaration.
        zeParam& param = m_Params.GetRef(position);
        if (param.GetParamDefinition().GetType() != definition.GetType())
            param.FixType(definition.GetType());
        if (param.GetParamDefinition().GetOptions().Count() != definition.GetOptions().Count())
            param.FixOptions(definition.GetOptions());
    }

    // 2. Indexes are positions.
    for (int j = 0; j < static_cast<int>(m_Params.Count()); j++)
    {
        // With parameters "b", "a" and a declaration "a", "b", the declared "a" gets index 1 and
        // "b" gets 0. A parameter that is not declared still gets its own position as index.
        zeParam& param = m_Params.GetRef(j);
        zeText0 name = param.GetParamDefinition().GetName();
        for (int d = 0; d < declaredCount; d++)
        {
            if (declared.GetRef(d).GetName() == name)
            {
                declared.GetRef(d).SetIndex(j);
                break;
            }
        }
        param.GetParamDefinition().SetIndex(j);
    }

    // 3. Code names come from the declaration.
    for (int d = 0; d < declaredCount; d++)
    {
        zeParamDefinition& definition = declared.GetRef(d);
        int position = definition.GetIndex();
        // Pass 2 stops at the first declaration of a name, so a second one with the same name
        // keeps its old index, which need not lie in the list.
        if (position < 0 || position >= static_cast<int>(m_Params.Count()))
            continue;
        const zeValue& defaults = definition.GetDefaultValue();
        zeValues& values = m_Params.GetRef(position).GetValues();
        // All values of the parameter get the names, not just the current one, since any of them
        // may become current later.
        for (int v = 0; v < static_cast<int>(values.Count()); v++)
        {
            zeValue& value = values.GetRef(v);
            for (int m = 0; m < value.GetSubValueCount(); m++)
                value.GetSubValue(m).SetCodeName(defaults.GetSubValue(m).GetCodeName());
        }
    }
}

// Appends a parameter made from definition and writes its position into both the stored parameter
// and the caller's definition. The caller must therefore expect its argument to change.
void zeConfig::CreateParam(zeParamDefinition& definition)
{
    zeParam param(definition);
    zeValue& defaults = definition.GetDefaultValue();
    // The declared default is used only when its first sub-value has a type; an empty or undefined
    // one leaves the choice of a starting value to the parameter itself.
    if (defaults.GetSubValueCount() >= 1 && defaults.GetSubValue(0).GetType() != ZE_VALUE_UNDEFINED)
        param.AddValue(defaults);
    else
        param.SetDefaultValue();
    m_Params.Add(param);
    // The new parameter is the last one: with three already there, the count is now 4 and the
    // position 3. The index goes to the element in the list, as the local param ends with this
    // method.
    int position = static_cast<int>(m_Params.Count()) - 1;
    m_Params.GetRef(position).GetParamDefinition().SetIndex(position);
    definition.SetIndex(position);
}

// Connects each declared index with the position where a parameter of that name is found. It
// creates nothing, unlike FixConfig: a parameter that is absent is logged and passed over, and the
// rest are still connected.
void zeConfig::Indexation()
{
    zeParamDefinitions& declared = m_Definition.GetParamDefinitions();
    for (unsigned int d = 0; d < declared.Count(); d++)
    {
        zeParamDefinition& definition = declared.GetRef(static_cast<int>(d));
        zeText0 where = zeText0("zeConfig::Indexation > <ze") + m_Definition.GetObjectClass() +
                        "::" + m_Definition.GetObjectName() + ">";
        int position = GetParamIndex(definition.GetName());
        if (position < 0)
        {
            zeAbstract::ZEDebug2->Error(where + " > Parameter \"" + definition.GetName() +
                                        "\" not found.");
            continue;
        }
        // The index the definition carries is the key and the position the target. Right after
        // FixConfig the two are equal for a name declared once, so each index then leads to
        // itself.
        if (!m_Definition.SetParamIndex(definition.GetIndex(), zeParamIndex(position)))
            zeAbstract::ZEDebug2->Message(where + " Parameter \"" + definition.GetName() +
                                          "\"  warning. Bad indexation could cause errors.");
    }
}

// Connects one reference of the caller's choice with the parameter called name. False covers both
// a name that is not found, logged as an error, and a reference the definition refuses, logged as
// a warning.
bool zeConfig::DefineParamIndex(int reference, const zeText0& name)
{
    int position = GetParamIndex(name);
    if (position < 0)
    {
        zeAbstract::ZEDebug2->Error(m_Definition.GetObjectClass() + ": " +
                                    m_Definition.GetObjectName() + " parameter \"" + name +
                                    "\" not found.");
        return false;
    }
    if (!m_Definition.SetParamIndex(reference, zeParamIndex(position)))
    {
        zeAbstract::ZEDebug2->Warning(zeText0("<") + m_Definition.GetObjectClass() + ">[" +
                                      m_Definition.GetObjectName() +
                                      "]::Init()_zeDefineParamIndex > Config parameter \"" + name +
                                      "\"  warning. Bad indexation could cause errors.");
        return false;
    }
    return true;
}

// ---- Preconfigs ---------------------------------------------------------------------------

void zeConfig::SetCurrentPreConf(int i)
{
    if (i < 0 || i >= static_cast<int>(m_PreConfigs.Count()))
        return;
    const zePreconfigIndexes& entries = m_PreConfigs.Get(i).m_Indexes;
    for (unsigned int k = 0; k < entries.Count(); k++)
    {
        const zePreconfigParamIndex& entry = entries.Get(static_cast<int>(k));
        SetCurrentValueIndex(entry.m_ParamIndex, entry.m_ValueIndex);
    }
    m_CurrentPreConfig = i;
}

void zeConfig::PreConfFirst()
{
    if (m_PreConfigs.Count() > 0)
        SetCurrentPreConf(0);
}

// Stops at the last preconfig. With none chosen it does nothing, unlike NextParam, so PreConfFirst
// or SetCurrentPreConf has to come first.
void zeConfig::PreConfNext()
{
    int c = m_CurrentPreConfig;
    if (c != -1 && c < static_cast<int>(m_PreConfigs.Count()) - 1)
        SetCurrentPreConf(c + 1);
}

void zeConfig::PreConfPrev()
{
    int c = m_CurrentPreConfig;
    if (c != -1 && c > 0)
        SetCurrentPreConf(c - 1);
}

zePreConfig& zeConfig::GetPreconfig(int i)
{
    return m_PreConfigs.GetRef(i);
}

void zeConfig::AddPreconfig(zePreconfigIndexes& entries)
{
    m_PreConfigs.Add(zePreConfig(entries));
}

// Grows the list until preconfig i exists and does nothing if it already does. With n = 2 and i =
// 4, k is 3 and the new preconfigs are 2, 3 and 4.
void zeConfig::AddPreconfig(int i)
{
    int n = static_cast<int>(m_PreConfigs.Count());
    int k = i - n + 1;
    for (int j = 0; j < k; j++)
    {
        zePreconfigIndexes entries;
        for (unsigned int p = 0; p < m_Params.Count(); p++)
        {
            zeParam& param = m_Params.GetRef(static_cast<int>(p));
            zeParamDefinition& definition = param.GetParamDefinition();
            int values = param.GetValuesCount();
            zeText0 name = definition.GetName();
            // A parameter with a single value offers no choice and is listed only when the call
            // asks for index 0, where the first preconfig is to record all parameters but those
            // named "inlet" and "outlet".
            bool listed = values > 1 || (i == 0 && name != "inlet" && name != "outlet");
            if (!listed)
                continue;
            // The new preconfig's own number, n + j, chooses the value, held to the last one: for
            // preconfigs 2, 3 and 4, a parameter with four values gets 2, 3 and 3. n must stay the
            // count from before the loop, as the list grows with each round.
            int choice = n + j < values - 1 ? n + j : values - 1;
            // The index stored here is later used as a position by SetCurrentValueIndex, so the
            // definitions must be numbered, by CreateParam or FixConfig, before preconfigs are
            // made.
            entries.Add(zePreconfigParamIndex(definition.GetName(), definition.GetIndex(), choice));
        }
        AddPreconfig(entries);
    }
}

namespace
{

// Accepts only the number of an existing preconfig and logs anything else, so with an empty list
// every i is refused.
bool PreconfigInRange(zePreConfigs& preconfigs, int i, const char* operation, const zeText0& object)
{
    if (i >= 0 && i < static_cast<int>(preconfigs.Count()))
        return true;
    zeAbstract::ZEDebug2->Error(zeText0("zeConfig::") + operation + " > preconfig " + IntToStr(i) +
                                " out of range (" + IntToStr(static_cast<int>(preconfigs.Count())) +
                                " preconfigs) in " + object);
    return false;
}

} // namespace

// Inserts at the place of an existing preconfig. An i equal to the count is refused, so adding at
// the end is left to AddPreconfig.
bool zeConfig::InsertPreconfig(int i, zePreconfigIndexes& entries)
{
    if (!PreconfigInRange(m_PreConfigs, i, "InsertPreconfig", m_Definition.GetObjectName()))
        return false;
    m_PreConfigs.Insert(i, zePreConfig(entries));
    return true;
}

// Replaces what preconfig i lists without applying it: the parameters change only when
// SetCurrentPreConf is called.
bool zeConfig::SetPreconfig(int i, zePreconfigIndexes& entries)
{
    if (!PreconfigInRange(m_PreConfigs, i, "SetPreconfig", m_Definition.GetObjectName()))
        return false;
    zePreConfig preconfig(entries);
    // The new preconfig is built from the entries alone, so the name has to be carried over from
    // the old one before Set replaces it.
    preconfig.m_Name = m_PreConfigs.Get(i).m_Name;
    m_PreConfigs.Set(i, preconfig);
    return true;
}

// Takes only the stored choice away; the parameters keep the values that are current at that
// moment.
bool zeConfig::DeletePreconfig(int i)
{
    if (!PreconfigInRange(m_PreConfigs, i, "DeletePreconfig", m_Definition.GetObjectName()))
        return false;
    m_PreConfigs.Remove(i);
    return true;
}
