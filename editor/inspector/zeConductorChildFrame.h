// The object page: one page of the files notebook per open object. Its tree
// lists the object's parameters as collapsible nodes with one value editor
// per value under each; the parameters and values arrive from the console as
// EditParameter, EditValue and ParameterUpdated when the object is opened.
// The page is a link of the action chain between its value editors and the
// main window.
#ifndef ZE_EDITOR_ZECONDUCTORCHILDFRAME_H
#define ZE_EDITOR_ZECONDUCTORCHILDFRAME_H

#include <wx/panel.h>

#include "zeIConductorActions.h"
#include "zeParametersTree.h"

class zeValueCtrl;

class zeConductorChildFrame : public wxPanel, public zeIConductorActions
{
public:
    // The text is not used (the object comes with Init).
    zeConductorChildFrame(wxWindow* parent, const wxString& text);
    // Tells the main window that the object is closed.
    ~zeConductorChildFrame() override;

    // Links the page to the main window (its next handler) and takes the
    // object; answers 1.
    int Init(zeIConductorActions* frame, zeZobDescriptor zob);
    // The descriptor names the page's object. Ids follow the objects'
    // places, so that a move or the deletion of an object before it gives
    // an object another: at the page's place (same id and father id) it is
    // the page's object while it keeps the label or the configuration file;
    // elsewhere, only with both the label and the file (and the kind). The
    // console finds objects by the same rule.
    bool IsZob(const zeZobDescriptor& zob) const;
    // The descriptor has the page's place: same id and father id.
    bool IsAt(const zeZobDescriptor& zob) const;
    zeZobDescriptor GetZob() const { return m_ZobDescriptor; }
    const zeZobDescriptor& GetZobDescriptor() const { return m_ZobDescriptor; }
    // Saves through the main window and tells the user how it went; true
    // when saved.
    bool SaveZob();
    // "Save before close" question, asked only when the object holds edits
    // that no save has written: No, and Yes when the save succeeded, answer
    // true; a page whose save failed stays open.
    bool ConfirmClose();
    // Shows the page's current value in the inspector again, when it has one.
    void InspectCurrentValue();
    // Shows a value of this object in the inspector; with select, it also
    // becomes the page's current value and its inspector page comes first.
    void Inspect(zeValueDescriptor value, bool select);

    // The page takes the object's descriptor (its place, label and file as
    // they are now), and so do its parameters and values, whose edits name
    // the object by it.
    int ZobUpdated(zeZobDescriptor zob) override;
    int EditParameter(zeParameterDescriptor parameter) override;
    int ParameterUpdated(zeParameterDescriptor parameter) override;
    int EditValue(zeValueDescriptor value) override;
    int DeleteValue(zeValueDescriptor value) override;
    int ValueUpdated(zeValueDescriptor value) override;

    zeParametersTree* GetParametersTree() const { return m_pParametersTree; }
    const zeParamTreeItemList& GetParamTreeItems() const { return m_ParamTreeItemList; }
    // The editor of value v of parameter p, null when there is none.
    zeValueCtrl* GetValueCtrl(int p, int v) const;
    const zeValueDescriptor& GetCurrentValue() const { return m_ValueDescriptor; }

private:
    // The parameter item at the descriptor's parameter index, null when
    // there is none or, with a name, when its parameter has another name.
    zeParamTreeItem* FindParam(const zeParameterDescriptor& parameter, bool sameName);
    void FitTree();
    void OnSize(wxSizeEvent& event);
    void OnSetFocus(wxFocusEvent& event);

    zeZobDescriptor m_ZobDescriptor;
    zeValueDescriptor m_ValueDescriptor;
    zeParametersTree* m_pParametersTree;
    zeIConductorActions* m_pConductorFrame = nullptr;
    zeParamTreeItemList m_ParamTreeItemList;
    wxColour m_ForegroundColour{255, 255, 255};
    wxColour m_BackgroundColour{0, 0, 0};
};

#endif
