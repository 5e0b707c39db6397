// The base of every layer control: a link of the editor's action chain that
// holds the descriptor of the object its layer shows. Operations it does not
// answer go on to the next handler unchanged.
#ifndef ZE_EDITOR_ZEITEMLAYERCTRL_H
#define ZE_EDITOR_ZEITEMLAYERCTRL_H

#include "zeIConductorActions.h"

class zeItemLayerCtrl : public zeIConductorActions
{
public:
    zeItemLayerCtrl() = default;
    ~zeItemLayerCtrl() override = default;

    // Gives the control the object it shows.
    virtual void Init(zeZobDescriptor zob) = 0;
    // The stored descriptor; the layers tree finds a layer by its object id.
    virtual zeZobDescriptor& GetZobDescriptor() { return m_ZobDescriptor; }

protected:
    zeZobDescriptor m_ZobDescriptor;
};

#endif
