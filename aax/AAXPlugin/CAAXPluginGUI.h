#pragma once

// The editor object the host creates to show an instance's editor. It builds no interface of
// its own: it fetches the instance's editor object from the effect-parameters object (custom
// data 'igui') and works through it: opens it in the host's view, tells the host its size and
// follows its size changes. Asked for its size before the host has a view, it opens the editor
// once in a hidden frame window of the toolkit. Main thread.

#include "AAX_CEffectGUI.h"
#include "aax/AAXPlugin/AAXPluginCreateGUI.h"
#include "core/Core/TCommand.h"
#include "gui/CFrameWindow.h"

namespace Orvex::Audio::Plugin
{
class IPluginGUI;
}

namespace OrvexExt::AAXPlugin
{

class CAAXPluginGUI : public AAX_CEffectGUI
{
public:
    CAAXPluginGUI();

    AAX_Result GetViewSize(AAX_Point* size) const override;
    AAX_Result Uninitialize() override;

    // The instance's editor object, or null.
    Orvex::Audio::Plugin::IPluginGUI* FindEditor() const;

protected:
    ~CAAXPluginGUI() override;

    void CreateViewContents() override;
    void CreateViewContainer() override;
    void DeleteViewContainer() override;

private:
    void OnEditorSizeChanged();
    void RemoveSizeListener(Orvex::Audio::Plugin::IPluginGUI& editor);

    // Mutable: the size query of the host is const, and may have to open the editor hidden.
    mutable Orvex::GUI::CFrameWindow frameWindow;
    Orvex::Core::TCommand<CAAXPluginGUI>* sizeListener;
};

} // namespace OrvexExt::AAXPlugin
