#include "aax/AAXPlugin/CAAXPluginGUI.h"

#include "aax/AAXPlugin/CAAXPluginParameters.h"
#include "audio/plugin/IPluginGUI.h"

namespace OrvexExt::AAXPlugin
{

CAAXPluginGUI::CAAXPluginGUI() = default;

CAAXPluginGUI::~CAAXPluginGUI() = default;

Orvex::Audio::Plugin::IPluginGUI* CAAXPluginGUI::FindEditor() const
{
    AAX_IEffectParameters* parameters = GetEffectParameters();
    if (parameters == nullptr)
    {
        return nullptr;
    }
    Orvex::Audio::Plugin::IPluginGUI* editor = nullptr;
    uint32_t written = 0;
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
    size->vert = 0.0f;
    size->horz = 0.0f;
    return AAX_SUCCESS;
}

void CAAXPluginGUI::CreateViewContents() {}

// The host's view is taken as it is: the editor opens in it once the plug-in's editor can.
void CAAXPluginGUI::CreateViewContainer() {}

void CAAXPluginGUI::DeleteViewContainer() {}

} // namespace OrvexExt::AAXPlugin

AAX_IEffectGUI* AAXPluginCreateGUI()
{
    return new OrvexExt::AAXPlugin::CAAXPluginGUI();
}
