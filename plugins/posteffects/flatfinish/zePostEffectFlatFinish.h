// flatfinish: a post-effect that lays one texture over the output as a flat
// quad, placed, turned and scaled by its parameters, which input devices move
// and stretch through four device-code actions:
//   0  x offset = device value
//   1  y offset = render height - device value
//   2  x scale += device value / 256
//   3  y scale += device value / 256
// Offsets are added to the translation as they are (view units; the view is
// one unit wide). Offsets and scales live in the object only; Init resets them.
#ifndef ZE_PLUGINS_ZEPOSTEFFECTFLATFINISH_H
#define ZE_PLUGINS_ZEPOSTEFFECTFLATFINISH_H

#include <cstdint>

#include "resources/zeEffect.h"

class zePostEffectFlatFinish : public zePostEffect
{
public:
    zePostEffectFlatFinish();
    ~zePostEffectFlatFinish() override;

    bool Init() override;
    bool Finish() override;
    void Update(zeEventList* events) override;
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition) override;
    void Draw(zeTempo* tempo, zeEffectState* parent) override;
    void Interaction(zeIODeviceManager* devices) override;

    int32_t GetOffsetX() const { return m_OffsetX; }
    int32_t GetOffsetY() const { return m_OffsetY; }
    float GetScaleX() const { return m_ScaleX; }
    float GetScaleY() const { return m_ScaleY; }

private:
    void Perform(int action, int value);

    int32_t m_OffsetX;
    int32_t m_OffsetY;
    float m_ScaleX;
    float m_ScaleY;
};

#endif
