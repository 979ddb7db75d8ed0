#pragma once

// The "MIDI Input" and "MIDI Output" tabs of the settings dialog: a table of the parameters'
// control-change mappings (channel, controller number, on/off, Learn, response curve, the values
// of the lowest and highest controller value), an "All Parameters " row that sets the channel,
// the on/off state or the response of every row, and, in the current-preset form, a "Use global
// setting" check box that disables the table while it is set. Learn makes a row take the
// channel and controller of every message received until it is released or another row learns.
// The output form (SetOutput) accepts the channels 1 to 16, the input form 0 (any) to 16.
//
// The mappings, parameters, last message and flag are borrowed and must outlive the pane; the
// mappings are edited at once. Controls, links and bindings are built when the view is created
// and go when it goes. Main (GUI) thread.

#include "audio/plugin/IMIDICCSetting.h"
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
class CCaptureParamLink;
} // namespace Objects
namespace GUIWidgets
{
class CGUIParamTextControl;
class CGUISysParamCheckBox;
class CGUISysParamDropDownList;
class CGUISysParamTextEditBox;
} // namespace GUIWidgets
} // namespace DataModel
namespace Layout
{
class CTableLayoutCell;
}
} // namespace Orvex

namespace Orvex::Audio::Plugin
{

class IConstMIDICCMessage;

namespace SettingsPanes
{
class CPaneLink;
struct CPaneFonts;
struct CPaneParts;
} // namespace SettingsPanes

class CMIDICCSettingsPane : public GUI::Widgets::CScrollablePane, public GUI::CWidgetEventsTarget
{
public:
    typedef Containers::IVector<IMIDICCSetting> TSettings;

    // The controls of one parameter row, owned by the pane (for inspection).
    struct CRowControls
    {
        DataModel::GUIWidgets::CGUISysParamTextEditBox* channel;
        DataModel::GUIWidgets::CGUISysParamTextEditBox* controlNumber;
        DataModel::GUIWidgets::CGUISysParamCheckBox* enable;
        DataModel::GUIWidgets::CGUISysParamCheckBox* learn;
        DataModel::GUIWidgets::CGUISysParamDropDownList* response;
        DataModel::GUIWidgets::CGUIParamTextControl* min;
        DataModel::GUIWidgets::CGUIParamTextControl* max;
        DataModel::Objects::CCaptureParam* learnParam;
    };

    // useGlobal may be null (the global form): no "Use global setting" box, nothing disabled.
    CMIDICCSettingsPane(IConstMIDICCMessage* lastMessage, const IConstSettingsParams* parameters,
                        TSettings* settings, Core::TValue<bool>* useGlobal);
    ~CMIDICCSettingsPane() override;
    CMIDICCSettingsPane(const CMIDICCSettingsPane&) = delete;
    CMIDICCSettingsPane& operator=(const CMIDICCSettingsPane&) = delete;

    void SetOutput(bool isOutput) { output = isOutput; }
    bool IsOutput() const { return output; }
    TSettings* GetSettings() const { return settings; }

    // With a use-global flag: the control's enabled state follows the link (written at once).
    void AddGlobalSettingDependent(Core::IEnable& control, SettingsPanes::CPaneLink& link);

    GUI::IWidgetEventsTarget* GetWidgetEventsHandler() override;
    bool OnCreate(const GUI::IEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;

    // The thirteen response curve names, "Fast 5" to "Slow 5", "Linear" at index 6.
    static const char* const kResponseNames[13];

    GUI::CLightWidgetAdapter& GetBackground() { return background; }
    DataModel::GUIWidgets::CGUISysParamCheckBox* GetUseGlobalBox() const { return useGlobalBox; }
    DataModel::Objects::CCaptureParam* GetAllChannel() const { return allChannel; }
    DataModel::Objects::CCaptureParam* GetAllEnable() const { return allEnable; }
    DataModel::Objects::CCaptureParam* GetAllResponse() const { return allResponse; }
    DataModel::GUIWidgets::CGUISysParamTextEditBox* GetAllChannelField() const
    {
        return allChannelField;
    }
    DataModel::GUIWidgets::CGUISysParamCheckBox* GetAllEnableBox() const { return allEnableBox; }
    DataModel::GUIWidgets::CGUISysParamDropDownList* GetAllResponseList() const
    {
        return allResponseList;
    }
    const std::vector<CRowControls>& GetRows() const { return rows; }
    // The header texts as built, in order (for inspection).
    const std::vector<const char*>& GetHeaderTexts() const { return headerTexts; }

private:
    void BuildHeader(Layout::CTableLayoutCell& table, const SettingsPanes::CPaneFonts& fonts);
    void BuildAllParametersRow(Layout::CTableLayoutCell& table,
                               const SettingsPanes::CPaneFonts& fonts);
    void BuildRow(Layout::CTableLayoutCell& table, const SettingsPanes::CPaneFonts& fonts,
                  int index);
    // The background and the owning lists, for the shared building steps.
    SettingsPanes::CPaneParts Parts();
    // A number field ("{value}", 30 by 20) or a response list over the value in a new cell of
    // the table, a dependent of the use-global link.
    DataModel::GUIWidgets::CGUISysParamTextEditBox*
    AddNumberField(Layout::CTableLayoutCell& table,
                   DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo>& value);
    DataModel::GUIWidgets::CGUISysParamDropDownList*
    AddResponseList(Layout::CTableLayoutCell& table,
                    DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo>& value,
                    const SettingsPanes::CPaneFonts& fonts);
    // The All link over a value-set binding of the parameter (kept in front of the value
    // objects), so that setting the same value again applies it to every row again.
    SettingsPanes::CPaneLink* AddValueSetLink(DataModel::Objects::CCaptureParam& param);
    void TakeDown();

    IConstMIDICCMessage* lastMessage;
    const IConstSettingsParams* parameters;
    TSettings* settings;
    bool output;
    Core::TValue<bool>* useGlobal;
    GUI::CLightWidgetAdapter background;
    std::list<GUI::IWidget*> widgets; // owned
    std::list<DataModel::TIConstCaptureObject<float, DataModel::Objects::IConstParamInfo>*>
        valueObjects;                                             // owned
    std::list<DataModel::Objects::CCaptureParamLink*> learnLinks; // owned
    std::list<SettingsPanes::CPaneLink*> links;                   // owned

    // Set while the controls exist; they belong to the lists above.
    SettingsPanes::CPaneLink* useGlobalLink;
    SettingsPanes::CPaneLink* learnLink;
    SettingsPanes::CPaneLink* allChannelLink;
    SettingsPanes::CPaneLink* allEnableLink;
    SettingsPanes::CPaneLink* allResponseLink;
    DataModel::TIConstCaptureObject<float, DataModel::Objects::IConstParamInfo>* learnChannel;
    DataModel::TIConstCaptureObject<float, DataModel::Objects::IConstParamInfo>* learnController;
    DataModel::GUIWidgets::CGUISysParamCheckBox* useGlobalBox;
    DataModel::Objects::CCaptureParam* allChannel;
    DataModel::Objects::CCaptureParam* allEnable;
    DataModel::Objects::CCaptureParam* allResponse;
    DataModel::GUIWidgets::CGUISysParamTextEditBox* allChannelField;
    DataModel::GUIWidgets::CGUISysParamCheckBox* allEnableBox;
    DataModel::GUIWidgets::CGUISysParamDropDownList* allResponseList;
    std::vector<CRowControls> rows;
    std::vector<const char*> headerTexts;
};

} // namespace Orvex::Audio::Plugin
