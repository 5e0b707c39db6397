// erase: the pre-effect that starts every frame on a clean picture. It fills
// the whole output with its "color" (red, green, blue times the effect
// state's tint; alpha times "alpha" and the state's alpha) and empties the
// depth buffer, so that nothing of the previous frame shows through what the
// effects draw. A project lists it as its first pre-effect; the console and
// the lantern master effect know it by its name. Its "color" is opaque
// black unless its configuration says otherwise, so that an erase added with
// its own defaults clears as the shipped one does (the effect base's white
// would wash out the picture and the white status line).
#ifndef ZE_PLUGINS_ZEPREEFFECTERASE_H
#define ZE_PLUGINS_ZEPREEFFECTERASE_H

#include "resources/zeEffect.h"

class zePreEffectErase : public zePreEffect
{
public:
    zePreEffectErase();
    ~zePreEffectErase() override;

    bool Init() override;
    bool Finish() override;
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition) override;
    void Draw(zeTempo* tempo, zeEffectState* parent) override;
};

#endif
