#pragma once

// The editor object the host creates to show an instance's editor. It builds no interface of
// its own: it fetches the instance's editor object from the effect-parameters object (custom
// data 'igui') and works through it. Until the plug-in's editor can open in a native view, the
// view size is 0 by 0 and a view container only hands the view over. Main thread.

#include "AAX_CEffectGUI.h"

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

    // The instance's editor object, or null.
    Orvex::Audio::Plugin::IPluginGUI* FindEditor() const;

protected:
    ~CAAXPluginGUI() override;

    void CreateViewContents() override;
    void CreateViewContainer() override;
    void DeleteViewContainer() override;
};

} // namespace OrvexExt::AAXPlugin

// Creation procedure kAAX_ProcPtrID_Create_EffectGUI: a new editor object, owned by the host.
AAX_IEffectGUI* AAXPluginCreateGUI();
