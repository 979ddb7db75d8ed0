#pragma once

// The plug-in's settings window: a modal dialog with the tabs "General", "MIDI Input" (only with
// input mappings), "MIDI Output" and "Automation Output" (only with output mappings) over the
// editor's working copies, and the buttons "Ok" and "Cancel". The pages change the copies while
// the user works; ShowModal only answers whether the user confirmed. Escape and the close box
// count as "Cancel". Its serialized state is the selected tab, so that the editor can reopen it
// where it was closed. Nothing given to the constructor is owned; every object must outlive the
// dialog. Main (GUI) thread.

#include "audio/plugin/IAutomationSetting.h"
#include "audio/plugin/IMIDICCSetting.h"
#include "audio/plugin/gui/settings/CAutomationSettingsPane.h"
#include "audio/plugin/gui/settings/CConstParamsAdapter.h"
#include "audio/plugin/gui/settings/CGeneralSettingsPane.h"
#include "audio/plugin/gui/settings/CMIDICCSettingsPane.h"
#include "core/Serialization/ISerializable.h"
#include "gui/CWidgetEventsTarget.h"
#include "gui/CWindow.h"
#include "gui/Widgets/CButton.h"
#include "gui/Widgets/CTabWidget.h"

#include <vector>

namespace Orvex
{
namespace Core
{
class ICommand;
}
} // namespace Orvex

namespace Orvex::Audio::Plugin
{

class IConstMIDICCMessage;

class CPluginSettingsDialog : public virtual Serialization::ISerializable,
                              public GUI::CWindow,
                              public GUI::CWidgetEventsTarget
{
public:
    // Tab widget 680 x 540, every page 665 x 510, at the most: the dialog fits its content.
    static const Core::C2DPoint kTabSize;
    static const Core::C2DPoint kPageSize;

    // refreshRate, useGlobalSkin and the three use-global flags may be null.
    CPluginSettingsDialog(IConstMIDICCMessage* lastMessage,
                          DataModel::TICaptureValue<const char*>* skinPath,
                          const IConstSettingsParams* inputParams,
                          Containers::IVector<IMIDICCSetting>* inputCCSettings,
                          const IConstSettingsParams* outputParams,
                          Containers::IVector<IMIDICCSetting>* outputCCSettings,
                          Containers::IVector<IAutomationSetting>* automationSettings,
                          Core::TValue<double>* refreshRate, Core::TValue<bool>* useGlobalSkin,
                          Core::TValue<bool>* inputUseGlobal, Core::TValue<bool>* outputUseGlobal,
                          Core::TValue<bool>* automationUseGlobal);
    ~CPluginSettingsDialog() override;

    // Runs the modal loop until the window closes; true only when it closed with "Ok".
    virtual bool ShowModal();

    // "v" (0) and "tab" (the selected tab's index).
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Selects tab "tab" when both "v" and "tab" were read.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // A titled window with a close box, attached to the parent when there is one.
    bool CreateNativeWindow(NSWindow* parent) override;
    GUI::IWidgetEventsTarget* GetWindowEventsHandler() override;
    // Builds the tabs and the buttons and sizes the window to them.
    bool OnCreate(const GUI::IEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;

    void OnOk();
    void OnCancel();

    GUI::Widgets::CTabWidget& GetTabWidget() { return tabWidget; }
    CGeneralSettingsPane& GetGeneralPane() { return generalPane; }
    CMIDICCSettingsPane& GetMIDIInputPane() { return midiInputPane; }
    CMIDICCSettingsPane& GetMIDIOutputPane() { return midiOutputPane; }
    CAutomationSettingsPane& GetAutomationPane() { return automationPane; }
    GUI::Widgets::CButton& GetOkButton() { return okButton; }
    GUI::Widgets::CButton& GetCancelButton() { return cancelButton; }
    bool GetResult() const { return result; }

private:
    // The layout of the tabs and buttons; false without a content widget.
    bool BuildContent();
    void FitPagesToContent(const std::vector<GUI::Widgets::CScrollablePane*>& pages);

    Core::ICommand* okListener;     // owned
    Core::ICommand* cancelListener; // owned
    GUI::Widgets::CTabWidget tabWidget;
    CGeneralSettingsPane generalPane;
    CMIDICCSettingsPane midiInputPane;
    CMIDICCSettingsPane midiOutputPane;
    CAutomationSettingsPane automationPane;
    GUI::Widgets::CButton okButton;
    GUI::Widgets::CButton cancelButton;
    bool result;
};

} // namespace Orvex::Audio::Plugin
