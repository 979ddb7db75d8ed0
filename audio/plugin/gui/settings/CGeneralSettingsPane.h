#pragma once

// The "General" tab of the settings dialog: the skin file (a "Use global skin" check box in the
// current-preset form, the path field and "Browse...") and, in the global form, the output data
// refresh rate. It edits the editor's working copies at once; while "Use global skin" is set the
// path field and "Browse..." are disabled. The values are borrowed and must outlive the pane.
// Controls are built when the pane's view is created. Main (GUI) thread.

#include "audio/plugin/PluginCaptureValueWrapperInstances.h"
#include "core/Core/TValue.h"
#include "datamodel/TICaptureValue.h"
#include "gui/CLightWidgetAdapter.h"
#include "gui/CWidgetEventsTarget.h"
#include "gui/LightWidgets/CTextLightWidget.h"
#include "gui/Widgets/CButton.h"
#include "gui/Widgets/CScrollablePane.h"
#include "gui/Widgets/CTextEditBoxBase.h"

#include <vector>

namespace Orvex
{
namespace Core
{
class ICommand;
class IEnable;
} // namespace Core
namespace DataModel::GUIWidgets
{
class CGUISysParamCheckBox;
class CGUISysParamTextEditBox;
} // namespace DataModel::GUIWidgets
} // namespace Orvex

namespace Orvex::Audio::Plugin
{

namespace SettingsPanes
{
class CPaneLink;
}

class CGeneralSettingsPane : public GUI::Widgets::CScrollablePane, public GUI::CWidgetEventsTarget
{
public:
    // useGlobalSkin and refreshRate (in Hz) may be null: their controls are then not built.
    CGeneralSettingsPane(DataModel::TICaptureValue<const char*>* skinPath,
                         Core::TValue<bool>* useGlobalSkin, Core::TValue<double>* refreshRate);
    ~CGeneralSettingsPane() override;
    CGeneralSettingsPane(const CGeneralSettingsPane&) = delete;
    CGeneralSettingsPane& operator=(const CGeneralSettingsPane&) = delete;

    // Makes the control's enabled state follow "Use global skin" reversed (written at once);
    // nothing without the switch.
    void AddGlobalSkinDependent(Core::IEnable& control);
    // The "Browse..." button: an open-file dialog for skin files; a chosen file becomes the path.
    void OnBrowse();

    GUI::IWidgetEventsTarget* GetWidgetEventsHandler() override;
    bool OnCreate(const GUI::IEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;

    GUI::CLightWidgetAdapter& GetBackground() { return background; }
    GUI::Widgets::CTextEditBoxBase& GetPathField() { return pathField; }
    GUI::Widgets::CButton& GetBrowseButton() { return browseButton; }
    DataModel::GUIWidgets::CGUISysParamCheckBox* GetUseGlobalSkinBox() { return useGlobalSkinBox; }
    DataModel::GUIWidgets::CGUISysParamTextEditBox* GetRefreshRateField()
    {
        return refreshRateField;
    }

private:
    // Lets the link go of the dependents, deletes them and takes the labels off the background.
    void TakeDown();

    Core::ICommand* browseListener; // owned
    GUI::CLightWidgetAdapter background;
    GUI::Widgets::CTextEditBoxBase pathField;
    GUI::LightWidgets::CTextLightWidget pathLabel;
    GUI::Widgets::CButton browseButton;
    DataModel::GUIWidgets::CGUISysParamCheckBox* useGlobalSkinBox; // owned
    GUI::LightWidgets::CTextLightWidget useGlobalSkinLabel;
    DataModel::GUIWidgets::CGUISysParamTextEditBox* refreshRateField; // owned
    GUI::LightWidgets::CTextLightWidget refreshRateLabel;
    GUI::LightWidgets::CTextLightWidget unitLabel;
    SettingsPanes::CPaneLink* useGlobalSkinLink;                    // owned
    CBoolValueCaptureValueWrapper* useGlobalSkinBinding;            // owned
    CDoubleValueCaptureValueWrapper* refreshRateBinding;            // owned
    std::vector<DataModel::CEnableCaptureValueWrapper*> dependents; // owned
};

} // namespace Orvex::Audio::Plugin
