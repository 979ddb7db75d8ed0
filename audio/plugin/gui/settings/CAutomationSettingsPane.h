#pragma once

// The "Automation Output" tab of the settings dialog: per output parameter a check box that
// switches its publication to the host as automation, an "All Parameters " box that sets every
// row, and, in the current-preset form, a "Use global setting" box that disables the table while
// it is set. The settings, parameters and flag are borrowed and must outlive the pane; the
// settings are edited at once. Controls are built when the view is created and go with it.
// Main (GUI) thread.

#include "audio/plugin/IAutomationSetting.h"
#include "audio/plugin/gui/settings/CConstParamsAdapter.h"
#include "core/Containers/IVector.h"
#include "core/Core/TValue.h"
#include "gui/CLightWidgetAdapter.h"
#include "gui/CWidgetEventsTarget.h"
#include "gui/Widgets/CScrollablePane.h"

#include <list>
#include <vector>

namespace Orvex
{
namespace Core
{
class IEnable;
}
namespace DataModel
{
namespace Objects
{
class CCaptureParam;
}
namespace GUIWidgets
{
class CGUISysParamCheckBox;
}
} // namespace DataModel
} // namespace Orvex

namespace Orvex::Audio::Plugin
{

namespace SettingsPanes
{
class CPaneLink;
struct CPaneParts;
} // namespace SettingsPanes

class CAutomationSettingsPane : public GUI::Widgets::CScrollablePane,
                                public GUI::CWidgetEventsTarget
{
public:
    typedef Containers::IVector<IAutomationSetting> TSettings;

    // useGlobal may be null (the global form).
    CAutomationSettingsPane(const IConstSettingsParams* parameters, TSettings* settings,
                            Core::TValue<bool>* useGlobal);
    ~CAutomationSettingsPane() override;
    CAutomationSettingsPane(const CAutomationSettingsPane&) = delete;
    CAutomationSettingsPane& operator=(const CAutomationSettingsPane&) = delete;

    // With a use-global flag: the control's enabled state follows the link (written at once).
    void AddGlobalSettingDependent(Core::IEnable& control, SettingsPanes::CPaneLink& link);

    GUI::IWidgetEventsTarget* GetWidgetEventsHandler() override;
    bool OnCreate(const GUI::IEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;

    GUI::CLightWidgetAdapter& GetBackground() { return background; }
    DataModel::GUIWidgets::CGUISysParamCheckBox* GetUseGlobalBox() const { return useGlobalBox; }
    DataModel::Objects::CCaptureParam* GetAllEnable() const { return allEnable; }
    DataModel::GUIWidgets::CGUISysParamCheckBox* GetAllEnableBox() const { return allEnableBox; }
    // The rows' check boxes, owned by the pane (for inspection).
    const std::vector<DataModel::GUIWidgets::CGUISysParamCheckBox*>& GetRowBoxes() const
    {
        return rowBoxes;
    }

private:
    // The background and the owning lists, for the shared building steps.
    SettingsPanes::CPaneParts Parts();
    void TakeDown();

    const IConstSettingsParams* parameters;
    TSettings* settings;
    Core::TValue<bool>* useGlobal;
    GUI::CLightWidgetAdapter background;
    std::list<GUI::IWidget*> widgets; // owned
    std::list<DataModel::TIConstCaptureObject<float, DataModel::Objects::IConstParamInfo>*>
        valueObjects;                           // owned
    std::list<SettingsPanes::CPaneLink*> links; // owned

    DataModel::GUIWidgets::CGUISysParamCheckBox* useGlobalBox;
    DataModel::Objects::CCaptureParam* allEnable;
    DataModel::GUIWidgets::CGUISysParamCheckBox* allEnableBox;
    std::vector<DataModel::GUIWidgets::CGUISysParamCheckBox*> rowBoxes;
};

} // namespace Orvex::Audio::Plugin
