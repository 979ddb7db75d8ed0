/*
 * Lets the user type or browse for a skin file and, where the caller supplies them, follow the
 * global skin or set the output refresh rate. The constructor makes the optional controls with
 * their bindings, and a null argument leaves that part out. OnCreate places the controls in the
 * background and ties the path field and Browse button to the use-global link. Edits go directly
 * into the caller's objects, which must therefore outlive the pane. TakeDown undoes only what
 * belongs to one view, so the controls themselves last until the destructor.
 */
#include "audio/plugin/gui/settings/CGeneralSettingsPane.h"

#include "audio/plugin/gui/SettingsBindings.h"
#include "audio/plugin/gui/settings/SettingsPaneParts.h"
#include "core/Core/CFilePath.h"
#include "core/Core/TCommand.h"
#include "datamodel/Objects/CParamDataToText.h"
#include "gui/Dialogs/CFileOpenDialog.h"
#include "guiwidgets/CGUISysParamCheckBox.h"
#include "guiwidgets/CGUISysParamTextEditBox.h"
#include "layout/CGroupLayoutCell.h"
#include "layout/ELayoutType.h"

namespace Orvex::Audio::Plugin
{

namespace
{

using namespace SettingsPanes;

const int kRootHMargin = 15;
const int kRootVMargin = 5;
const int kRootSpacing = 5;
const int kRowSpacing = 5;
const int kPathRowSpacing = 10;
const int kPathFieldWidth = 450;
const int kPathFieldHeight = 20;
const int kRateFieldWidth = 35;

// The row is made with new and handed to the root layout with a 1, so callers do not delete it.
Layout::CGroupLayoutCell* NewRow(int spacing)
{
    return new Layout::CGroupLayoutCell(0, 0, 0, 0, spacing, Layout::kRowLayout);
}

} // namespace

CGeneralSettingsPane::CGeneralSettingsPane(DataModel::TICaptureValue<const char*>* skinPath,
                                           Core::TValue<bool>* useGlobalSkin,
                                           Core::TValue<double>* refreshRate)
    : CWidgetEventsTarget(widgetEventsHandler), browseListener(nullptr),
      background(NewBackground(), 1), pathField(skinPath), pathLabel(true), browseButton(),
      useGlobalSkinBox(nullptr), useGlobalSkinLabel(true), refreshRateField(nullptr),
      refreshRateLabel(true), unitLabel(true), useGlobalSkinLink(nullptr),
      useGlobalSkinBinding(nullptr), refreshRateBinding(nullptr)
{
    // The pointer is kept because the destructor needs it to take the listener off the button
    // again.
    browseListener =
        new Core::TCommand<CGeneralSettingsPane>(this, &CGeneralSettingsPane::OnBrowse);
    browseButton.GetClickedEventProvider().AddListener(browseListener);
    if (useGlobalSkin != nullptr)
    {
        // The link is reversed: a flag value of 1 gives its targets 0, so the path controls are
        // disabled while the global skin is in use.
        useGlobalSkinLink = new CPaneLink();
        useGlobalSkinLink->SetEnabled(true);
        useGlobalSkinLink->SetReverse(true);
        useGlobalSkinBinding = SettingsBindings::CreateUseGlobalBinding(*useGlobalSkin);
        useGlobalSkinLink->AddSource(useGlobalSkinBinding);
        useGlobalSkinBox = new DataModel::GUIWidgets::CGUISysParamCheckBox(*useGlobalSkinBinding);
    }
    if (refreshRate != nullptr)
    {
        // The field works on the binding, so the binding is made first and deleted last.
        refreshRateBinding = SettingsBindings::CreateRefreshRateBinding(*refreshRate);
        refreshRateField = new DataModel::GUIWidgets::CGUISysParamTextEditBox(*refreshRateBinding);
    }
}

// Takes things down from user to used: the content leaves the scrolling base before the background
// member dies, the link loses its targets, and each binding goes after the link and control that
// work on it. Parts that were left out are null, for which delete does nothing.
CGeneralSettingsPane::~CGeneralSettingsPane()
{
    SetContentWidget(nullptr, 0);
    browseButton.GetClickedEventProvider().RemoveAndDeleteListener(browseListener, true);
    TakeDown();
    delete useGlobalSkinLink;
    delete useGlobalSkinBox;
    delete useGlobalSkinBinding;
    delete refreshRateField;
    delete refreshRateBinding;
}

// Makes the control's enabled state follow the use-global switch. Without that switch nothing is
// bound and the control stays as it is. The binding belongs to dependents and lasts until
// TakeDown, so the control must live at least that long.
void CGeneralSettingsPane::AddGlobalSkinDependent(Core::IEnable& control)
{
    if (useGlobalSkinLink == nullptr)
        return;
    DataModel::CEnableCaptureValueWrapper* binding =
        SettingsBindings::CreateEnableBinding(control, 0.0f);
    dependents.push_back(binding);
    useGlobalSkinLink->AddTarget(binding);
}

void CGeneralSettingsPane::OnBrowse()
{
    GUI::Dialogs::CFileOpenDialog dialog;
    dialog.AddFileType("Skin Files (*.xml)", "xml");
    DataModel::TICaptureValue<const char*>* path = pathField.GetTextValue();
    if (path == nullptr)
        return;
    const char* current = path->GetValue();
    // A path that no longer exists is not offered as the starting point; the dialog then opens
    // wherever it does by itself.
    if (current != nullptr && Core::CFilePath::Exists(current))
        dialog.SetInitialPath(current);
    char* chosen = nullptr;
    // The dialog hands over a buffer on success, which is freed here once the path has been set.
    // After a cancel the path stays untouched.
    if (dialog.Show(this, chosen))
    {
        path->SetValue(chosen);
        delete[] chosen;
    }
}

GUI::IWidgetEventsTarget* CGeneralSettingsPane::GetWidgetEventsHandler()
{
    return static_cast<GUI::CWidgetEventsTarget*>(this);
}

// Parents and lays out controls that already exist, in contrast to the automation pane, which
// makes its controls here. The enabling bindings are the exception: they are made anew for every
// view.
bool CGeneralSettingsPane::OnCreate(const GUI::IEvent&)
{
    background.CreateInWidget(this);
    SetContentWidget(&background, 0);
    GUI::ILightWidget& content = *background.GetHostedLightWidget();

    Layout::CGroupLayoutCell root(0, 0, kRootHMargin, kRootVMargin, kRootSpacing,
                                  Layout::kColumnLayout);
    if (useGlobalSkinLink != nullptr)
    {
        Layout::CGroupLayoutCell* row = NewRow(kRowSpacing);
        root.AddCell(row, HAligned(Core::Align::kLeft), 1);
        useGlobalSkinBox->CreateInWidget(&background);
        useGlobalSkinBox->InvalidateAll();
        row->AddCell(NewWidgetCell(useGlobalSkinBox), Layout::CLayoutOptions(), 1);
        useGlobalSkinLabel.GetText().SetValue("Use global skin");
        // The labels are members, so they are added with 0 to keep the content from owning them.
        content.AddChild(&useGlobalSkinLabel, 0);
        row->AddCell(NewLightWidgetCell(&useGlobalSkinLabel), Layout::CLayoutOptions(), 1);
    }
    root.AddCell(NewEmptyColumn(), Layout::CLayoutOptions(), 1);

    pathLabel.GetText().SetValue("Skin file path:");
    content.AddChild(&pathLabel, 0);
    root.AddCell(NewLightWidgetCell(&pathLabel), HAligned(Core::Align::kLeft), 1);

    Layout::CGroupLayoutCell* pathRow = NewRow(kPathRowSpacing);
    root.AddCell(pathRow, HAligned(Core::Align::kLeft), 1);
    pathField.CreateInWidget(&background);
    pathField.SetSize(Core::C2DPoint(kPathFieldWidth, kPathFieldHeight));
    pathField.InvalidateAll();
    // Only the field and the Browse button follow the switch; the path label does not.
    AddGlobalSkinDependent(pathField);
    pathRow->AddCell(NewWidgetCell(&pathField), Layout::CLayoutOptions(), 1);
    browseButton.CreateInWidget(&background);
    browseButton.SetTitle("Browse...");
    browseButton.InvalidateAll();
    AddGlobalSkinDependent(browseButton);
    pathRow->AddCell(NewWidgetCell(&browseButton), Layout::CLayoutOptions(), 1);

    if (refreshRateField != nullptr)
    {
        Layout::CGroupLayoutCell* row = NewRow(kRowSpacing);
        root.AddCell(row, HAligned(Core::Align::kLeft), 1);
        refreshRateLabel.GetText().SetValue("Output data refresh rate:");
        content.AddChild(&refreshRateLabel, 0);
        row->AddCell(NewLightWidgetCell(&refreshRateLabel), Layout::CLayoutOptions(), 1);
        refreshRateField->CreateInWidget(&background);
        refreshRateField->InvalidateAll();
        // Only the width is set; the height stays the one the field has after its creation.
        refreshRateField->SetSize(Core::C2DPoint(kRateFieldWidth, refreshRateField->GetSize().y));
        DataModel::Objects::CParamDataToText& text =
            refreshRateField->GetTextControl().GetFormatter();
        // Shows whole numbers: a rate of 20.4 reads "20", though the value itself keeps its
        // fraction. The template holds the number alone because the unit has its own label.
        text.SetFormat("%.0f");
        text.SetTemplate("{value}");
        row->AddCell(NewWidgetCell(refreshRateField), Layout::CLayoutOptions(), 1);
        unitLabel.GetText().SetValue("Hz");
        content.AddChild(&unitLabel, 0);
        row->AddCell(NewLightWidgetCell(&unitLabel), Layout::CLayoutOptions(), 1);
    }

    // Relayout comes first, since the background takes its size from the finished layout. The rows
    // end with this function, and the controls keep their places.
    root.Relayout();
    background.SetSize(root.GetSize());
    return true;
}

void CGeneralSettingsPane::OnDestroy(const GUI::IEvent&)
{
    TakeDown();
}

void CGeneralSettingsPane::TakeDown()
{
    // The link would otherwise keep pointers to the bindings deleted next. The link itself stays,
    // ready for the targets of a later OnCreate.
    if (useGlobalSkinLink != nullptr)
        useGlobalSkinLink->ClearTargets();
    for (DataModel::CEnableCaptureValueWrapper* binding : dependents)
        delete binding;
    // Emptying the list lets the destructor call this again after OnDestroy without deleting a
    // binding twice.
    dependents.clear();
    // The labels outlive the view, so they are taken out of the content here and can be added
    // again by the next OnCreate.
    GUI::ILightWidget* content = background.GetHostedLightWidget();
    if (content != nullptr)
        content->RemoveAllChildren();
}

} // namespace Orvex::Audio::Plugin
