/*
 * Fills the colour buffer with the configured colour and empties the depth buffer in one clear,
 * with no geometry; the only other thing it changes is the default colour.
 */
#include "zePreEffectErase.h"

#include <GL/glew.h>

#include "config/zeConfigDefinition.h"
#include "zeEffectFrame.h"

namespace
{

enum Ref
{
    ALPHA = 0,
    COLOR,
    REF_COUNT
};

const char* const s_Names[REF_COUNT] = {"alpha", "color"};

} // namespace

zePreEffectErase::zePreEffectErase()
{
    SetName("erase");
}

zePreEffectErase::~zePreEffectErase()
{
    Finish();
}

zeConfigDefinition* zePreEffectErase::GetDefinition(zeConfigDefinition* definition)
{
    zeConfigDefinition* def = zePreEffect::GetDefinition(definition);
    // The default is replaced only where the base has defined "color", and a null definition is
    // passed back as it is.
    if (def != nullptr && def->Exists("color"))
        def->GetParamDefinition("color").SetDefault(
            zeValue("0.0", "FUNCTION", "0.0", "FUNCTION", "0.0", "FUNCTION", "1.0", "FUNCTION"));
    return def;
}

bool zePreEffectErase::Init()
{
    if (!PreInit())
        return false;
    for (int r = 0; r < REF_COUNT; r++)
        m_Config.DefineParamIndex(r, s_Names[r]);
    return true;
}

bool zePreEffectErase::Finish()
{
    return PreFinish();
}

void zePreEffectErase::Draw(zeTempo* tempo, zeEffectState* parent)
{
    // Runs before the tint and alpha are read from m_EffectState below.
    PreDraw(tempo, parent);
    zeValue& color = m_Config[zeRef(COLOR)].GetValue(-1);
    const double alpha = m_Config[zeRef(ALPHA)].GetData().Eval();
    // Alpha is a product of three factors: a colour alpha of 1.0 with "alpha" 0.5 and a state
    // alpha of 0.5 clears to 0.25.
    glClearColor(static_cast<float>(color.GetSubValue(0).Eval() * m_EffectState.tintr),
                 static_cast<float>(color.GetSubValue(1).Eval() * m_EffectState.tintg),
                 static_cast<float>(color.GetSubValue(2).Eval() * m_EffectState.tintb),
                 static_cast<float>(color.GetSubValue(3).Eval() * alpha * m_EffectState.alpha));
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

ZE_EFFECT_PLUGIN(PreEffect, zePreEffectEraseFactory, zePreEffectErase)
