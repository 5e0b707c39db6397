/*
 * Implements an effect that contains other effects and switches them between states. Init binds
 * the parameters, creates the children in m_EffectManager from the preeffect, effect and
 * posteffect values, and reads one state per scene_states value. Each Update compares the current
 * value index of scene_states with m_CurrentState, and a change makes SetSceneState activate,
 * configure, play or stop children. Draw draws the active ones between a save and a restore of
 * both matrices. Init has to run first, since it fills the state list and the flags that guard
 * parameter access; Finish, also called by the destructor, releases the children.
 */
#include "resources/zeSceneEffect.h"

#include <cstdlib>

#include <GL/glew.h>
#include <tinyxml.h>

#include "foundation/zeDebugManager.h"
#include "render/zeRenderManager.h"
#include "resources/zeResourceManager.h"

namespace
{

const char* Attr(const TiXmlElement* element, const char* name)
{
    const char* text = element->Attribute(name);
    return text != nullptr ? text : "";
}

// Missing and non-numeric attributes both give 0. That matters for preconfig: a key without it
// selects preconfiguration 0, and only a written negative number such as -1 leaves the child's
// choice alone.
int AttrInt(const TiXmlElement* element, const char* name)
{
    const char* text = element->Attribute(name);
    return text != nullptr ? std::atoi(text) : 0;
}

void ReadKey(const TiXmlElement* element, zeKeyEffect& key)
{
    key.m_LabelName = Attr(element, "label_name");
    key.m_PreConfig = AttrInt(element, "preconfig");
    key.m_Active = AttrInt(element, "active");
    key.m_Action = Attr(element, "action");
}

// Sub-value k of a child description as a text; "" when missing.
zeText0 SubText(zeValue& value, int k)
{
    if (k >= value.GetSubValueCount())
        return zeText0("");
    return value.GetSubValue(k).Text();
}

// Sub-value k as an integer, a text read as a decimal number; 0 when missing.
int SubInt(zeValue& value, int k)
{
    if (k >= value.GetSubValueCount())
        return 0;
    zeValueBase& sub = value.GetSubValue(k);
    if (sub.Type() == ZE_DATA_TEXT)
        return std::atoi(static_cast<char*>(sub.Text()));
    return sub.Int();
}

// The render manager of the scene's resource manager, null when there is
// none.
zeRenderManager* RenderManager(zeObjectServices* services)
{
    zeResourceManager* resources = dynamic_cast<zeResourceManager*>(services);
    return resources != nullptr ? resources->GetRenderMan() : nullptr;
}

} // namespace

// ---------------------------------------------------------------- keys and states

zeKeyEffect::zeKeyEffect() : m_LabelName("undefined"), m_PreConfig(0), m_Active(0) {}

zeKeyEffect::zeKeyEffect(const zeKeyEffect& other)
    : m_LabelName(other.m_LabelName), m_PreConfig(other.m_PreConfig), m_Active(other.m_Active),
      m_Action(other.m_Action)
{
}

zeKeyEffect& zeKeyEffect::operator=(const zeKeyEffect& other)
{
    m_LabelName = other.m_LabelName;
    m_PreConfig = other.m_PreConfig;
    m_Active = other.m_Active;
    m_Action = other.m_Action;
    return *this;
}

zeKeyEffect::~zeKeyEffect() {}

// Expects a zeKey element inside a D element and reads only the first one. On -1 the key keeps its
// old fields; on 0 all four are replaced, absent attributes included.
int zeKeyEffect::Set(const zeText0& xml)
{
    TiXmlDocument doc;
    doc.Parse(static_cast<char*>(xml), nullptr, TIXML_ENCODING_LEGACY);
    const TiXmlElement* d = doc.FirstChildElement("D");
    if (d == nullptr)
        return -1;
    const TiXmlElement* key = d->FirstChildElement("zeKey");
    if (key == nullptr)
        return -1;
    ReadKey(key, *this);
    return 0;
}

zeSceneState::zeSceneState() : m_Mode("auto"), m_In(-1), m_Out(-1) {}

zeSceneState::zeSceneState(const zeSceneState& other)
    : m_StateName(other.m_StateName), m_Mode(other.m_Mode), m_In(other.m_In), m_Out(other.m_Out),
      m_Action(other.m_Action), m_Keys(other.m_Keys), m_Timer(other.m_Timer)
{
}

zeSceneState& zeSceneState::operator=(const zeSceneState& other)
{
    m_StateName = other.m_StateName;
    m_Mode = other.m_Mode;
    m_In = other.m_In;
    m_Out = other.m_Out;
    m_Action = other.m_Action;
    m_Keys = other.m_Keys;
    m_Timer = other.m_Timer;
    return *this;
}

zeSceneState::~zeSceneState() {}

// The state's name is not read here and is left to the caller. Keys are added to those already
// held, so call it on a fresh state. Absent attributes overwrite the constructor's values: the
// default state text, which has only an action, ends with an empty mode and with in and out at 0
// instead of -1.
int zeSceneState::Set(const zeText0& xml)
{
    TiXmlDocument doc;
    doc.Parse(static_cast<char*>(xml), nullptr, TIXML_ENCODING_LEGACY);
    const TiXmlElement* element = doc.FirstChildElement("zeSceneState");
    if (element == nullptr)
    {
        zeDebugManager::Log(zeText0("No XML zeSceneState in: ") + xml);
        return -1;
    }
    m_Mode = Attr(element, "mode");
    m_In = AttrInt(element, "in");
    m_Out = AttrInt(element, "out");
    m_Action = Attr(element, "action");
    for (const TiXmlElement* k = element->FirstChildElement("zeKey"); k != nullptr;
         k = k->NextSiblingElement("zeKey"))
    {
        zeKeyEffect key;
        ReadKey(k, key);
        m_Keys.Add(key);
    }
    return 0;
}

// ---------------------------------------------------------------- the scene

zeSceneEffect::zeSceneEffect()
    : m_CurrentState(-1), m_StateCount(0), m_bStatesBound(false), m_bLoopBound(false)
{
    SetType(ZE_ZOB_EFFECT);
    // UpdateZelvanIds recognises nested scenes by this name.
    SetName("scene");
}

zeSceneEffect::~zeSceneEffect()
{
    Finish();
}

zeConfigDefinition* zeSceneEffect::GetDefinition(zeConfigDefinition* definition)
{
    zeConfigDefinition* def = zeEffect::GetDefinition(definition);
    if (def == nullptr)
        return def;
    const zeValue invalid(zeText0("INVALID"), ZE_VALUE_UNDEFINED);
    def->Add("preeffect", ZE_PARAM_TEXT, PREEFFECT, invalid, "");
    def->Add("effect", ZE_PARAM_TEXT, EFFECT, invalid, "");
    def->Add("posteffect", ZE_PARAM_TEXT, POSTEFFECT, invalid, "");
    def->Add("scene_states", ZE_PARAM_TEXT, SCENE_STATES,
             zeValue("State A", "TXT", "<zeSceneState action=\"showall\"/>", "XML"), "");
    def->Add("sequence_mode", ZE_PARAM_NUM, SEQUENCE_MODE, zeValue("0", ZE_VALUE_NUM), "");
    def->Add("sequence_loop", ZE_PARAM_NUM, SEQUENCE_LOOP, zeValue("0", ZE_VALUE_NUM), "");
    def->Add("sequence_duration", ZE_PARAM_NUM, SEQUENCE_DURATION, zeValue("0", ZE_VALUE_NUM), "");
    def->Add("create_layer", ZE_PARAM_NUM, CREATE_LAYER, zeValue("0", ZE_VALUE_NUM), "");
    return def;
}

bool zeSceneEffect::Init()
{
    if (!PreInit())
        return false;

    // Element i is bound to parameter index i, so the order must match the index constants such as
    // SCENE_STATES; a name out of place would make a later access by index read another parameter.
    static const char* const names[PARAMS_COUNT] = {"inlet",
                                                    "outlet",
                                                    "script",
                                                    "alpha",
                                                    "color",
                                                    "syncro",
                                                    "phase",
                                                    "preeffect",
                                                    "effect",
                                                    "posteffect",
                                                    "scene_states",
                                                    "sequence_mode",
                                                    "sequence_duration",
                                                    "sequence_loop",
                                                    "create_layer"};
    bool bound[PARAMS_COUNT];
    for (int i = 0; i < PARAMS_COUNT; i++)
        bound[i] = m_Config.DefineParamIndex(i, names[i]);
    m_bStatesBound = bound[SCENE_STATES];
    m_bLoopBound = bound[SEQUENCE_LOOP];

    // No state is applied yet. With the first value current, the first update compares 0 with -1,
    // sees a change and applies state 0.
    m_CurrentState = -1;
    ReleaseChildren();
    m_EffectManager.Init();
    m_EffectManager.SetSceneEffectManager(&m_EffectManager);
    m_EffectManager.SetResourceManager(m_pResourceManager);

    CreateChildren("preeffect", ZE_ZOB_PREEFFECT);
    CreateChildren("effect", ZE_ZOB_EFFECT);
    CreateChildren("posteffect", ZE_ZOB_POSTEFFECT);

    m_SceneStates.Empty();
    const int statesPosition = m_Config.GetParamIndex("scene_states");
    m_StateCount = statesPosition >= 0 ? m_Config.GetValuesCount(statesPosition) : 0;
    for (int i = 0; i < m_StateCount; i++)
    {
        zeValue& value = m_Config.GetValue(statesPosition, i);
        zeSceneState state;
        // A state is added even when its value is incomplete or its XML cannot be read, so that
        // position i in the list matches value i and m_StateCount agrees with the list. Such a
        // state has no action and no keys, and applying it changes no child.
        if (value.GetSubValueCount() > 1)
        {
            state.m_StateName = SubText(value, 0);
            state.Set(SubText(value, 1));
        }
        m_SceneStates.Add(state);
        ZEDebug2->Message(zeText0("scene_states: ") + SubText(value, 0));
    }

    if (statesPosition >= 0)
        m_Config.SetCurrentValueIndex(statesPosition, 0);
    m_Config.SetCurrentPreConf(0);
    return true;
}

void zeSceneEffect::CreateChildren(const char* param, zeZelvanObjectType type)
{
    const int position = m_Config.GetParamIndex(param);
    if (position < 0)
        return;
    const int count = m_Config.GetValuesCount(position);
    for (int i = 0; i < count; i++)
    {
        zeValue& value = m_Config.GetValue(position, i);
        // Sub-values 0 to 2 go into the child's definition, 3 is its preconfiguration and 4 its
        // active flag. With 2 and 1 in the last two, the child starts active with preconfiguration
        // 2; a value with only three sub-values gives 0 for both, so preconfiguration 0 is
        // selected and the child starts inactive.
        const zeZobDefinition definition(SubText(value, 0), SubText(value, 1), type,
                                         SubText(value, 2), -1, zeZobIndex(-1, -1));
        const int preconfig = SubInt(value, 3);
        const int active = SubInt(value, 4);
        zeEffect* child = m_EffectManager.New(definition);
        if (child == nullptr)
            continue;
        child->Init();
        if (preconfig >= 0)
            child->GetConfig().SetCurrentPreConf(preconfig);
        if (active > 0)
            child->Activate();
        else
            child->Deactivate();
    }
}

// Works in two phases: every child is finished while all of them still exist, then the list of
// each kind is emptied from the front. With no children both phases have nothing to do, so Init
// can call it on a new scene and Finish can call it again.
void zeSceneEffect::ReleaseChildren()
{
    zeEffectsArray& all = m_EffectManager.AllEffects();
    for (int i = 0; i < static_cast<int>(all.Count()); i++)
    {
        zeEffect* child = all.Get(i);
        if (child != nullptr)
            child->Finish();
    }
    const zeZelvanObjectType kinds[] = {ZE_ZOB_PREEFFECT, ZE_ZOB_EFFECT, ZE_ZOB_POSTEFFECT,
                                        ZE_ZOB_MASTEREFFECT};
    for (zeZelvanObjectType kind : kinds)
    {
        // Each pass must take slot 0 away, or the loop would not end. A null slot is cut out of
        // its list directly, because there is no object to hand to RemoveEffect.
        for (;;)
        {
            int count = 0;
            bool empty = false;
            switch (kind)
            {
                case ZE_ZOB_PREEFFECT:
                    count = static_cast<int>(m_EffectManager.PreEffects().Count());
                    empty = count > 0 && m_EffectManager.PreEffects().Get(0) == nullptr;
                    if (empty)
                        m_EffectManager.PreEffects().Remove(0);
                    break;
                case ZE_ZOB_EFFECT:
                    count = static_cast<int>(m_EffectManager.Effects().Count());
                    empty = count > 0 && m_EffectManager.Effects().Get(0) == nullptr;
                    if (empty)
                        m_EffectManager.Effects().Remove(0);
                    break;
                case ZE_ZOB_POSTEFFECT:
                    count = static_cast<int>(m_EffectManager.PostEffects().Count());
                    empty = count > 0 && m_EffectManager.PostEffects().Get(0) == nullptr;
                    if (empty)
                        m_EffectManager.PostEffects().Remove(0);
                    break;
                default:
                    count = static_cast<int>(m_EffectManager.MasterEffects().Count());
                    empty = count > 0 && m_EffectManager.MasterEffects().Get(0) == nullptr;
                    if (empty)
                        m_EffectManager.MasterEffects().Remove(0);
                    break;
            }
            if (count == 0)
                break;
            if (!empty)
                m_EffectManager.RemoveEffect(0, kind);
        }
    }
    // Objects that were only added to the list of all objects.
    m_EffectManager.AllEffects().Empty();
}

bool zeSceneEffect::Finish()
{
    ReleaseChildren();
    m_EffectManager.Finish();
    return PreFinish();
}

void zeSceneEffect::Update(zeEventList* events)
{
    UpdateParameters();
    zeZelvanObject::Update(events);
}

void zeSceneEffect::Interaction(zeIODeviceManager* devices)
{
    (void)devices;
}

void zeSceneEffect::LoadCodes(zeIODeviceManager* devices)
{
    zeEffect::LoadCodes(devices);
}

// ---------------------------------------------------------------- states

int zeSceneEffect::UpdateParameters()
{
    // The parameter's current value index is the master copy and m_CurrentState the last one seen,
    // so moving the parameter changes the scene on the next update. Without a bound parameter both
    // sides are the same variable and no change is ever seen.
    const int current =
        m_bStatesBound ? m_Config[zeParamReference(SCENE_STATES)].GetIndexValue() : m_CurrentState;
    if (current != m_CurrentState)
    {
        // Stored before the state is applied, so an index outside the states fails once and is not
        // tried again at each update.
        m_CurrentState = current;
        return SetSceneState(m_CurrentState);
    }
    return UpdateSceneState(m_CurrentState);
}

int zeSceneEffect::SetSceneState(int index)
{
    if (index < 0 || index >= m_StateCount)
        return -1;
    // A reference, because the timer has to start in the stored state and not in a copy.
    zeSceneState& state = m_SceneStates.GetRef(index);
    state.m_Timer.Start();

    // Keys imply hiding, so that only the children they name with active above 0 come back. With
    // showall and keys both tests are true: each child is deactivated, then activated again, and
    // ends active. With neither action nor keys the pass leaves the children as they are.
    const bool hide = state.m_Action == "hideall" || state.m_Keys.Count() > 0;
    const bool show = state.m_Action == "showall";
    zeEffectsArray& all = m_EffectManager.AllEffects();
    for (int i = 0; i < static_cast<int>(all.Count()); i++)
    {
        zeEffect* child = all.Get(i);
        if (child == nullptr)
            continue;
        if (hide)
            child->Deactivate();
        if (show)
            child->Activate();
    }

    // Keys run after the general pass and so have the last word. A key with active 0 does not
    // switch its child off, it just leaves what the pass decided; an unknown label is skipped.
    for (int k = 0; k < static_cast<int>(state.m_Keys.Count()); k++)
    {
        const zeKeyEffect& key = state.m_Keys.Get(k);
        zeEffect* child = m_EffectManager.GetEffectByLabel(key.m_LabelName, ZE_ZOB_UNDEFINED);
        if (child == nullptr)
            continue;
        if (key.m_Active > 0)
            child->Activate();
        if (key.m_PreConfig >= 0)
            child->GetConfig().SetCurrentPreConf(key.m_PreConfig);
        if (key.m_Action == "stop")
            child->Stop();
        else if (key.m_Action == "play")
            child->Play();
        else if (key.m_Action == "pause")
            child->Pause();
    }
    return 0;
}

int zeSceneEffect::NextSceneState(int index)
{
    // With three states, index 1 leads to state 2. Index 2 leads to 3, which is outside, so state
    // 0 is applied when sequence_loop is above 0 and -1 is returned otherwise. With looping on but
    // no states, SetSceneState itself answers -1.
    const int next = index + 1;
    if (next < 0 || next >= m_StateCount)
    {
        const int loop = m_bLoopBound ? m_Config.Int(zeParamReference(SEQUENCE_LOOP)) : 0;
        if (loop > 0)
        {
            ZEDebug2->Message("Looping States.");
            return SetSceneState(0);
        }
        ZEDebug2->Message("End of States reached.");
        return -1;
    }
    ZEDebug2->Message(zeText0("Next Scene State: ") + IntToStr(next));
    return SetSceneState(next);
}

int zeSceneEffect::UpdateSceneState(int index)
{
    return index < 1 ? 0 : index;
}

// ---------------------------------------------------------------- drawing

void zeSceneEffect::DrawChild(zeEffect* child)
{
    // Each child draws inside an effect bracket of its own (the lock taken,
    // the GL state saved); the bracket is closed here, once, after the
    // child's Draw.
    zeRenderManager* render = RenderManager(m_pResourceManager);
    if (render != nullptr)
        render->BeginDrawEffect();
    // Only alpha is replaced in the child's state. The scene's value overrides the child's and is
    // not multiplied with it: 0.5 in the scene and 0.8 in the child hand the child 0.5.
    zeEffectState state = child->GetEffectState();
    state.alpha = m_EffectState.alpha;
    child->SetEffectState(state);
    child->Draw(&m_EffectState.tempo, nullptr);
    if (render != nullptr)
        render->EndDrawEffect();
}

void zeSceneEffect::Draw(zeTempo* tempo, zeEffectState* parentstate)
{
    zeRenderManager* render = RenderManager(m_pResourceManager);
    zeEffect::BeginDraw(tempo, parentstate);

    // The children may change both matrices; both are saved here and
    // restored after them.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    zePreEffectsArray& pre = m_EffectManager.PreEffects();
    bool drawn = false;
    // Starts at 1 because slot 0 is the fallback, drawn only when no other pre-effect was. With
    // slots 0 and 2 active only slot 2 is drawn; with slot 0 alone active it is drawn itself.
    for (int i = 1; i < static_cast<int>(pre.Count()); i++)
    {
        zePreEffect* child = pre.Get(i);
        if (child != nullptr && child->Activated())
        {
            DrawChild(child);
            drawn = true;
        }
    }
    if (!drawn && pre.Count() > 0)
    {
        // If the fallback exists but is inactive, the final texture is drawn in its place,
        // provided there is a render manager, rendering to the framebuffer object is off and the
        // render and screen resolutions differ.
        zePreEffect* first = pre.Get(0);
        if (first != nullptr && first->Activated())
            DrawChild(first);
        else if (first != nullptr && render != nullptr && !render->IsRenderToFBOEnabled() &&
                 !render->RenderResEqualScreenRes())
            render->DrawTexture(0, ZE_FINAL_TEXTURE);
    }

    zeEffectsArray& effects = m_EffectManager.Effects();
    for (int i = 0; i < static_cast<int>(effects.Count()); i++)
    {
        zeEffect* child = effects.Get(i);
        if (child != nullptr && child->Activated())
            DrawChild(child);
    }
    zePostEffectsArray& post = m_EffectManager.PostEffects();
    for (int i = 0; i < static_cast<int>(post.Count()); i++)
    {
        zePostEffect* child = post.Get(i);
        if (child != nullptr && child->Activated())
            DrawChild(child);
    }

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();

    zeEffect::EndDraw();
}

// ---------------------------------------------------------------- ids

int zeSceneEffect::GetObjectId(zeText0 label)
{
    zeEffect* child = m_EffectManager.GetEffectByLabel(label, ZE_ZOB_UNDEFINED);
    return child != nullptr ? child->GetId() : -1;
}

int zeSceneEffect::UpdateZelvanIds(zeZelvanObjects& objects)
{
    zeEffectsArray& all = m_EffectManager.AllEffects();
    for (int i = 0; i < static_cast<int>(all.Count()); i++)
    {
        zeEffect* child = all.Get(i);
        if (child == nullptr)
            continue;
        zeZobDefinition definition = child->GetZobDefinition();
        definition.SetZelvanFatherId(GetId());
        definition.SetFatherLabelName(GetLabelName());
        // The id is the list length before the add plus 10000. If seven objects are listed, the
        // child gets 10007, and if it is a scene, its own first child then gets 10008.
        definition.SetZelvanId(static_cast<int>(objects.Count()) + 10000);
        // The definition is set before the nested call because that call reads the child's new id
        // and label as the father of its own children.
        child->SetZobDefinition(definition);
        objects.Add(child);
        if (child->GetName() == "scene")
        {
            zeSceneEffect* scene = dynamic_cast<zeSceneEffect*>(child);
            if (scene != nullptr)
                scene->UpdateZelvanIds(objects);
        }
    }
    return 0;
}
