#include "audio/plugin/gui/settings/CPluginSettingsDialog.h"

#include "core/Core/TCommand.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"
#include "gui/CWidgetLayoutCell.h"
#include "gui/EStandardCursor.h"
#include "gui/ICursor.h"
#include "gui/PlatformServices.h"
#include "layout/CGroupLayoutCell.h"
#include "layout/CLayoutOptions.h"
#include "layout/ELayoutType.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Orvex::Audio::Plugin
{

namespace
{

const int kRootMargin = 4;
const int kRootSpacing = 4;
const int kButtonRowMargin = 2;
const int kButtonRowSpacing = 5;
const int kStateVersion = 0;

} // namespace

const Core::C2DPoint CPluginSettingsDialog::kTabSize(680, 540);
const Core::C2DPoint CPluginSettingsDialog::kPageSize(665, 510);

CPluginSettingsDialog::CPluginSettingsDialog(
    IConstMIDICCMessage* lastMessage, DataModel::TICaptureValue<const char*>* skinPath,
    const IConstSettingsParams* inputParams, Containers::IVector<IMIDICCSetting>* inputCCSettings,
    const IConstSettingsParams* outputParams, Containers::IVector<IMIDICCSetting>* outputCCSettings,
    Containers::IVector<IAutomationSetting>* automationSettings, Core::TValue<double>* refreshRate,
    Core::TValue<bool>* useGlobalSkin, Core::TValue<bool>* inputUseGlobal,
    Core::TValue<bool>* outputUseGlobal, Core::TValue<bool>* automationUseGlobal)
    : CWidgetEventsTarget(windowEventsHandler), okListener(nullptr), cancelListener(nullptr),
      tabWidget(), generalPane(skinPath, useGlobalSkin, refreshRate),
      midiInputPane(lastMessage, inputParams, inputCCSettings, inputUseGlobal),
      midiOutputPane(lastMessage, outputParams, outputCCSettings, outputUseGlobal),
      automationPane(outputParams, automationSettings, automationUseGlobal), okButton(),
      cancelButton(), result(false)
{
    midiOutputPane.SetOutput(true);
    SetCloseOnEscape(true);
}

CPluginSettingsDialog::~CPluginSettingsDialog()
{
    // Still open when its modal run was ended from outside (a signal to the host): closed with
    // its events while the pages are there, as every other way of closing it does.
    if (HasSystemObject())
        DestroySystemObject();
    okButton.GetClickedEventProvider().RemoveAndDeleteListener(okListener, true);
    cancelButton.GetClickedEventProvider().RemoveAndDeleteListener(cancelListener, true);
}

bool CPluginSettingsDialog::ShowModal()
{
    RunModal();
    return result;
}

bool CPluginSettingsDialog::Serialize(Serialization::IWriteDataStream& stream) const
{
    // Reading the selection asks the native tab view, which is not a change of the dialog.
    const int tab = const_cast<GUI::Widgets::CTabWidget&>(tabWidget).GetSelectedTab();
    const bool versionWritten = stream.WriteInt("v", kStateVersion);
    const bool tabWritten = stream.WriteInt("tab", tab);
    return versionWritten && tabWritten;
}

bool CPluginSettingsDialog::DeSerialize(const Serialization::IReadDataStream& stream)
{
    int version = 0;
    int tab = 0;
    if (!stream.ReadInt("v", version) || !stream.ReadInt("tab", tab))
        return false;
    tabWidget.SelectTab(tab);
    return true;
}

bool CPluginSettingsDialog::CreateNativeWindow(NSWindow* parent)
{
    return CreateNativeTitledWindow(parent);
}

GUI::IWidgetEventsTarget* CPluginSettingsDialog::GetWindowEventsHandler()
{
    return static_cast<GUI::CWidgetEventsTarget*>(this);
}

bool CPluginSettingsDialog::OnCreate(const GUI::IEvent& event)
{
    id previousCursor = GUI::GetCurrentSystemCursor();
    std::unique_ptr<GUI::ICursor> working(GUI::CreateStandardCursor(GUI::kWorkingCursor));
    if (working != nullptr)
        GUI::SetSystemCursor(working->GetSystemHandle());
    const bool built = CWidgetEventsTarget::OnCreate(event) && BuildContent();
    GUI::SetSystemCursor(previousCursor);
    return built;
}

bool CPluginSettingsDialog::BuildContent()
{
    GUI::IWidget* content = GetContentWidget();
    if (content == nullptr)
        return false;
    GUI::CWidgetLayoutCell root(content, kRootMargin, kRootMargin, kRootSpacing,
                                Layout::kColumnLayout);
    root.SetFitWidth(true);
    root.SetFitHeight(true);

    tabWidget.CreateInWidget(content);
    root.AddCell(new GUI::CWidgetLayoutCell(&tabWidget, 0, 0, 0, Layout::kColumnLayout),
                 Layout::CLayoutOptions(), 1);
    std::vector<GUI::Widgets::CScrollablePane*> pages = {&generalPane};
    generalPane.SetSize(kPageSize);
    tabWidget.AddTab(&generalPane, "General");
    if (midiInputPane.GetSettings() != nullptr && midiInputPane.GetSettings()->GetCount() > 0)
    {
        midiInputPane.SetSize(kPageSize);
        tabWidget.AddTab(&midiInputPane, "MIDI Input");
        pages.push_back(&midiInputPane);
    }
    // The automation tab goes with the output mappings: both are one per output parameter.
    if (midiOutputPane.GetSettings() != nullptr && midiOutputPane.GetSettings()->GetCount() > 0)
    {
        midiOutputPane.SetSize(kPageSize);
        tabWidget.AddTab(&midiOutputPane, "MIDI Output");
        automationPane.SetSize(kPageSize);
        tabWidget.AddTab(&automationPane, "Automation Output");
        pages.push_back(&midiOutputPane);
        pages.push_back(&automationPane);
    }
    FitPagesToContent(pages);

    okButton.CreateInWidget(content);
    okButton.SetTitle("Ok");
    cancelButton.CreateInWidget(content);
    cancelButton.SetTitle("Cancel");
    Layout::CGroupLayoutCell* buttons = new Layout::CGroupLayoutCell(
        0, 0, kButtonRowMargin, kButtonRowMargin, kButtonRowSpacing, Layout::kRowLayout);
    buttons->AddCell(new GUI::CWidgetLayoutCell(&okButton, 0, 0, 0, Layout::kColumnLayout),
                     Layout::CLayoutOptions(), 1);
    buttons->AddCell(new GUI::CWidgetLayoutCell(&cancelButton, 0, 0, 0, Layout::kColumnLayout),
                     Layout::CLayoutOptions(), 1);
    Layout::CLayoutOptions right;
    right.SetHAlign(Core::Align::kRight);
    root.AddCell(buttons, right, 1);
    root.Relayout();
    // Return (and the keypad's Enter) presses Ok, wherever the focus is, and Ok shows it.
    okButton.SetDefault(true);

    if (okListener == nullptr)
    {
        okListener = new Core::TCommand<CPluginSettingsDialog>(this, &CPluginSettingsDialog::OnOk);
        okButton.GetClickedEventProvider().AddListener(okListener);
    }
    if (cancelListener == nullptr)
    {
        cancelListener =
            new Core::TCommand<CPluginSettingsDialog>(this, &CPluginSettingsDialog::OnCancel);
        cancelButton.GetClickedEventProvider().AddListener(cancelListener);
    }
    return true;
}

// The dialog is as large as its content needs: every page takes the size of the largest page's
// content (the pages built their controls when they were added), at most the full page size,
// beyond which a page scrolls; each page's content fills its page, and the tab widget is the
// page with the tab view's frame around it.
void CPluginSettingsDialog::FitPagesToContent(
    const std::vector<GUI::Widgets::CScrollablePane*>& pages)
{
    Core::C2DPoint page(0, 0);
    for (GUI::Widgets::CScrollablePane* pane : pages)
    {
        if (GUI::IWidget* shown = pane->GetContentWidget())
        {
            const Core::C2DPoint size = shown->GetSize();
            page = Core::C2DPoint(std::max(page.x, size.x), std::max(page.y, size.y));
        }
    }
    page = Core::C2DPoint(page.x > 0 ? std::min(page.x, kPageSize.x) : kPageSize.x,
                          page.y > 0 ? std::min(page.y, kPageSize.y) : kPageSize.y);
    for (GUI::Widgets::CScrollablePane* pane : pages)
    {
        pane->SetSize(page);
        if (GUI::IWidget* shown = pane->GetContentWidget())
        {
            const Core::C2DPoint size = shown->GetSize();
            shown->SetSize(Core::C2DPoint(std::max(size.x, page.x), std::max(size.y, page.y)));
        }
    }
    // The tab widget frames the page with what its native tab view takes around a page (the
    // tab row and the frame), so that each page is given the size it was fitted to: one pixel
    // less would show a scroller over the content's right column.
    tabWidget.SetSize(kTabSize);
    const Core::C2DPoint area = tabWidget.GetPageArea();
    const Core::C2DPoint frame = area.x > 0 && area.y > 0
                                     ? Core::C2DPoint(kTabSize.x - area.x, kTabSize.y - area.y)
                                     : Core::C2DPoint(kTabSize.x - kPageSize.x,
                                                      kTabSize.y - kPageSize.y);
    tabWidget.SetSize(Core::C2DPoint(page.x + frame.x, page.y + frame.y));
}

void CPluginSettingsDialog::OnDestroy(const GUI::IEvent& event)
{
    tabWidget.RemoveAllTabs();
    CWidgetEventsTarget::OnDestroy(event);
}

void CPluginSettingsDialog::OnOk()
{
    result = true;
    CWindowBase::DestroySystemObject();
}

void CPluginSettingsDialog::OnCancel()
{
    result = false;
    CWindowBase::DestroySystemObject();
}

} // namespace Orvex::Audio::Plugin
