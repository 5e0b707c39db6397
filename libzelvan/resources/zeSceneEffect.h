// The built-in effect "scene": it gathers other effects into a scene. It owns
// an effect manager of its own holding child pre-effects, effects and
// post-effects (made from its "preeffect", "effect" and "posteffect"
// parameters), draws them inside its own drawing with its alpha and its
// clock, and switches between scene states (its "scene_states" parameter),
// each of which hides, shows, starts, stops or pauses children and selects
// their preconfigs. A child named "scene" is a scene again.
//
// A value of "preeffect", "effect" or "posteffect" describes one child: 0
// plug-in name, 1 configuration name, 2 label, 3 preconfig to select, 4
// activation. A value of "scene_states" holds the state's name and its XML:
//   <zeSceneState mode='auto' in='0' out='0' action='hideall'>
//     <zeKey label_name='a' preconfig='1' active='1' action='play'/>
//   </zeSceneState>
// The action of a state is "hideall", "showall" or anything else; the action
// of a key "stop", "play", "pause" or anything else.
//
// The scene releases its children when it finishes.
#ifndef ZE_RESOURCES_ZESCENEEFFECT_H
#define ZE_RESOURCES_ZESCENEEFFECT_H

#include <cstdint>

#include "foundation/zeArray.h"
#include "foundation/zeText0.h"
#include "foundation/zeTimer.h"
#include "resources/zeEffect.h"
#include "resources/zeEffectManager.h"

// One key of a scene state: what the state does to one child.
class zeKeyEffect
{
public:
    // Label "undefined", preconfig 0, inactive, no action.
    zeKeyEffect();
    zeKeyEffect(const zeKeyEffect& other);
    zeKeyEffect& operator=(const zeKeyEffect& other);
    virtual ~zeKeyEffect();

    // Reads <D><zeKey label_name preconfig active action/></D>: 0, or -1 (and
    // nothing changes) when either element is missing.
    int Set(const zeText0& xml);

    // The label of the child the key addresses.
    zeText0 m_LabelName;
    // The preconfig to select on the child; negative selects none.
    int32_t m_PreConfig;
    // Above 0 activates the child.
    int32_t m_Active;
    zeText0 m_Action;
};

ZE_ARRAY(zeKeys, zeKeyEffect);

class zeSceneState
{
public:
    // No name, mode "auto", in and out -1, no action, no keys, timer stopped.
    zeSceneState();
    zeSceneState(const zeSceneState& other);
    zeSceneState& operator=(const zeSceneState& other);
    virtual ~zeSceneState();

    // Reads the first zeSceneState element of the text and appends its keys
    // to those already held: 0, or -1 (a log-file line, nothing changes) when
    // there is no such element.
    int Set(const zeText0& xml);

    zeText0 m_StateName;
    zeText0 m_Mode;
    int32_t m_In;
    int32_t m_Out;
    zeText0 m_Action;
    zeKeys m_Keys;
    // Started each time the state is applied.
    zeTimer m_Timer;
};

ZE_ARRAY(zeSceneStates, zeSceneState);

class zeSceneEffect : public zeMasterEffect
{
public:
    // The scene's reference numbers of its parameters.
    enum Params
    {
        INLET = 0,
        OUTLET,
        SCRIPT,
        ALPHA,
        COLOR,
        SYNCRO,
        PHASE,
        PREEFFECT,
        EFFECT,
        POSTEFFECT,
        SCENE_STATES,
        SEQUENCE_MODE,
        SEQUENCE_DURATION,
        SEQUENCE_LOOP,
        CREATE_LAYER,
        PARAMS_COUNT
    };

    // Name "scene", kind effect, no children, no states.
    zeSceneEffect();
    // Finish.
    ~zeSceneEffect() override;

    // Builds the children and the states; false when PreInit fails (no
    // effect manager given with Set).
    bool Init() override;
    // Finishes and removes every child, empties the own manager, then the
    // effect base's PreFinish.
    bool Finish() override;
    // UpdateParameters, then the object base's Update.
    void Update(zeEventList* events) override;
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition) override;
    // Draws the active children with the scene's alpha and clock.
    void Draw(zeTempo* tempo, zeEffectState* parentstate) override;
    // Nothing: children get no interaction through the scene.
    void Interaction(zeIODeviceManager* devices) override;
    void LoadCodes(zeIODeviceManager* devices) override;

    // Applies the state selected by "scene_states" when it changed.
    int UpdateParameters();
    // Applies state index: 0, or -1 when there is no such state.
    int SetSceneState(int index);
    // Applies the state after index, looping when "sequence_loop" is above
    // 0; -1 at the end.
    int NextSceneState(int index);
    // The per-frame call for an unchanged state: index (0 below 1).
    int UpdateSceneState(int index);

    // The object id of the child with that label, -1 when none.
    int GetObjectId(zeText0 label);
    // Gives every child (and, depth first, every grandchild) an object id
    // after the entries of objects and appends it there. Returns 0.
    int UpdateZelvanIds(zeZelvanObjects& objects);
    zeEffectManager* GetEffectManager() { return &m_EffectManager; }

    int GetCurrentState() const { return m_CurrentState; }
    int GetStateCount() const { return m_StateCount; }
    // State i; a default state outside 0..GetStateCount() - 1.
    const zeSceneState& GetSceneState(int i) const { return m_SceneStates.Get(i); }

protected:
    // Creates the children listed by the parameter, of the kind.
    void CreateChildren(const char* param, zeZelvanObjectType type);
    // Draws one child between the render manager's effect brackets.
    void DrawChild(zeEffect* child);
    // Finishes and removes every child of the own manager.
    void ReleaseChildren();

    int32_t m_CurrentState;
    int32_t m_StateCount;
    zeSceneStates m_SceneStates;
    zeEffectManager m_EffectManager;
    // Whether the reference numbers of "scene_states" and "sequence_loop"
    // were bound.
    bool m_bStatesBound;
    bool m_bLoopBound;
};

#endif
