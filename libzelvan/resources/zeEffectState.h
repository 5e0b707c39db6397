// The drawing state of an effect: activation and selection (from the object
// state), the on, synchronisation and enabling switches, three intensities,
// a tint held both as hue/saturation/value and as red/green/blue, the stereo
// flags, a debug switch, three mouse values and the tempo the effect is drawn
// with.
//
// States are copied by value: the console copies effect states while it
// handles input and draws, preset rows keep copies and an effect may adopt a
// parent's state while drawing. A state writes itself as a one-line
// JSON-like text (remote API) and as an XML element (session files), which
// Set reads back.
//
// Switches (ZEswitch) are 1 for on and -1 for off.
#ifndef ZE_RESOURCES_ZEEFFECTSTATE_H
#define ZE_RESOURCES_ZEEFFECTSTATE_H

#include <cstdint>

#include "foundation/zeTempo.h"
#include "foundation/zeText0.h"
#include "objects/zeZobDefinition.h"

class zeEffectState : public zeZobState
{
public:
    // Runs Init(): every field at its default, the tempo started.
    zeEffectState();
    zeEffectState(const zeEffectState& other);
    // Copies every field but the JSON and XML texts.
    zeEffectState& operator=(const zeEffectState& other);
    ~zeEffectState() override;

    // Every field but activated, selected and the two texts back to its
    // default; the tempo is initialised again, which restarts its timer.
    bool Init() override;
    bool Init(ZEswitch fulldebug);

    // The red, green and blue of the tint; hue, saturation and value stay.
    void SetColorRGB(float r, float g, float b);
    // Hue (a fraction of a turn), saturation and value; red, green and blue
    // follow.
    void SetColorCSV(float c, float s, float v);
    // Recomputes tintr, tintg and tintb from tintc, tints and tint.
    void CSV2RGB();

    // The one-line texts; both measure the tempo while they write it.
    virtual zeText0& ToJSON();
    virtual zeText0& ToXML();
    // Reads an XML text written by ToXML: 0, or -1 (and a log-file line)
    // when it holds no zeEffectState element; the state then stays as it was.
    int Set(const zeText0& xml);

    zeTempo tempo;
    ZEswitch on;
    ZEswitch synchronized;
    ZEswitch enabled;
    float magnitude;
    float amplitude;
    float alpha;
    float tint;
    float tintr;
    float tintg;
    float tintb;
    float tintc;
    float tints;
    ZEswitch fulldebug;
    ZEswitch stereo;
    int32_t stereoside;
    float mousex;
    float mousey;
    float mousefactor;

protected:
    zeText0 m_JSON;
    zeText0 m_XML;
};

#endif
