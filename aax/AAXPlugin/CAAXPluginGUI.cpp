/*
 * Shows an editor obtained from the instance's parameters object inside a view the host supplies.
 * The methods look the editor up anew through FindEditor and cope with finding none. GetViewSize
 * may come before CreateViewContainer and then opens the editor in the hidden frame window;
 * CreateViewContainer moves it to the host's view and registers sizeListener, which passes later
 * size changes to the container. DeleteViewContainer undoes both.
 */
#include "aax/AAXPlugin/CAAXPluginGUI.h"

#include "aax/AAXPlugin/CAAXPluginParameters.h"
#include "audio/plugin/IPluginGUI.h"

#include "AAX_IViewContainer.h"
#include "gui/IWidget.h"

#include <AppKit/NSView.h>

namespace OrvexExt::AAXPlugin
{

CAAXPluginGUI::CAAXPluginGUI() : frameWindow(), sizeListener(nullptr)
{
    frameWindow.SetVisible(false);
}

CAAXPluginGUI::~CAAXPluginGUI()
{
    // The listener normally went with DeleteViewContainer; the editor, if it can still be
    // found, must not keep a pointer to it.
    if (Orvex::Audio::Plugin::IPluginGUI* editor = FindEditor())
    {
        RemoveSizeListener(*editor);
    }
    delete sizeListener;
}

AAX_Result CAAXPluginGUI::Uninitialize()
{
    // An editor still open in the hidden frame window (a host that asked for the size and never
    // gave a view) is closed while it can be found, so it keeps no view of a window that goes
    // with this object.
    if (Orvex::Audio::Plugin::IPluginGUI* editor = FindEditor())
    {
        NSView* view = static_cast<NSView*>(editor->GetSystemHandle());
        NSWindow* hidden = frameWindow.GetNativeWindow();
        // Only an editor still sitting in the hidden window is closed here; one in the host's view
        // is left to DeleteViewContainer.
        if (view != nullptr && hidden != nullptr && view->window() == hidden)
        {
            RemoveSizeListener(*editor);
            editor->Close();
        }
    }
    return AAX_CEffectGUI::Uninitialize();
}

Orvex::Audio::Plugin::IPluginGUI* CAAXPluginGUI::FindEditor() const
{
    AAX_IEffectParameters* parameters = GetEffectParameters();
    if (parameters == nullptr)
    {
        return nullptr;
    }
    Orvex::Audio::Plugin::IPluginGUI* editor = nullptr;
    uint32_t written = 0;
    // The parameters object writes the pointer itself into editor, so the written count must be
    // exactly the size of a pointer; anything else counts as no editor. The pointer is borrowed
    // and not deleted in this class.
    if (parameters->GetCustomData(kAAXPluginGUICustomDataID, sizeof(editor), &editor, &written) !=
            AAX_SUCCESS ||
        written != sizeof(editor))
    {
        return nullptr;
    }
    return editor;
}

AAX_Result CAAXPluginGUI::GetViewSize(AAX_Point* size) const
{
    if (size == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    Orvex::Audio::Plugin::IPluginGUI* editor = FindEditor();
    if (editor == nullptr)
    {
        size->vert = 0.0f;
        size->horz = 0.0f;
        return AAX_SUCCESS;
    }
    // A null handle is taken as not open yet; an editor already open is only asked for its size
    // and stays where it is.
    if (editor->GetSystemHandle() == nullptr)
    {
        if (frameWindow.GetNativeWindow() == nullptr)
        {
            frameWindow.Create(nullptr);
        }
        Orvex::GUI::IWidget* content = frameWindow.GetContentWidget();
        if (content != nullptr)
        {
            editor->Open(content->GetSystemHandle());
        }
    }
    const Orvex::Core::C2DPoint editorSize = editor->GetSize();
    size->horz = float(editorSize.x);
    size->vert = float(editorSize.y);
    return AAX_SUCCESS;
}

void CAAXPluginGUI::CreateViewContents() {}

void CAAXPluginGUI::RemoveSizeListener(Orvex::Audio::Plugin::IPluginGUI& editor)
{
    if (sizeListener != nullptr)
    {
        editor.GetSizeChangedEventProvider().RemoveListener(sizeListener);
        delete sizeListener;
        // Null marks the listener as removed, so a later call, or the delete in the destructor,
        // does nothing.
        sizeListener = nullptr;
    }
}

void CAAXPluginGUI::CreateViewContainer()
{
    Orvex::Audio::Plugin::IPluginGUI* editor = FindEditor();
    AAX_IViewContainer* container = GetViewContainer();
    if (editor == nullptr || container == nullptr ||
        container->GetType() != AAX_eViewContainer_Type_NSView)
    {
        return;
    }
    // A second call without DeleteViewContainer in between would otherwise overwrite the pointer
    // and leave the old command registered.
    RemoveSizeListener(*editor);
    sizeListener =
        new Orvex::Core::TCommand<CAAXPluginGUI>(this, &CAAXPluginGUI::OnEditorSizeChanged);
    // Registered before Open, so a size change raised while opening already reaches the container.
    editor->GetSizeChangedEventProvider().AddListener(sizeListener);
    // Moves the editor out of the hidden frame window when it was opened there.
    editor->Open(container->GetPtr());
    editor->SetVisible(true);
}

void CAAXPluginGUI::DeleteViewContainer()
{
    Orvex::Audio::Plugin::IPluginGUI* editor = FindEditor();
    if (editor == nullptr)
    {
        return;
    }
    // Removed before closing, so no size event raised by Close is passed on to the container.
    RemoveSizeListener(*editor);
    editor->Close();
}

void CAAXPluginGUI::OnEditorSizeChanged()
{
    Orvex::Audio::Plugin::IPluginGUI* editor = FindEditor();
    AAX_IViewContainer* container = GetViewContainer();
    if (editor == nullptr || container == nullptr)
    {
        return;
    }
    // x becomes horz and y becomes vert: an editor of 800 by 600 gives horz 800 and vert 600.
    const Orvex::Core::C2DPoint editorSize = editor->GetSize();
    AAX_Point size;
    size.vert = float(editorSize.y);
    size.horz = float(editorSize.x);
    container->SetViewSize(size);
}

} // namespace OrvexExt::AAXPlugin

AAX_IEffectGUI* AAXPluginCreateGUI()
{
    return new OrvexExt::AAXPlugin::CAAXPluginGUI();
}
