// One effect layer drawn as a horizontal strip: the layer's picture, a grey
// frame and beat lines spaced by the effect's tempo factor. A click opens the
// layer's object in the inspector.
#ifndef ZE_EDITOR_ZEEFFECTLAYERTIMELINECTRL_H
#define ZE_EDITOR_ZEEFFECTLAYERTIMELINECTRL_H

#include <vector>

#include <wx/image.h>
#include <wx/panel.h>

#include "zeItemLayerCtrl.h"

class zeEffectLayerTimelineCtrl : public zeItemLayerCtrl, public wxPanel
{
public:
    explicit zeEffectLayerTimelineCtrl(wxWindow* parent);
    ~zeEffectLayerTimelineCtrl() override = default;

    // Changes nothing: the strip keeps the descriptor given to Init.
    int ZobUpdated(zeZobDescriptor zob) override;
    // A TEXTURE value of another name than the last one: asks for the
    // texture's details and repaints.
    int ValueUpdated(zeValueDescriptor value) override;
    void Init(zeZobDescriptor zob) override;

    // The x positions of the beat lines on a strip of the given width.
    std::vector<int> BeatLines(int width) const;
    const zeText0& GetTextureName() const { return m_TextureName; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouseEvent(wxMouseEvent& event);

    wxImage m_Image;
    zeText0 m_TextureName;

    wxDECLARE_EVENT_TABLE();
};

#endif
