// The layout elements COLUMN, ROW, CELL, LAYER_STACK, TABLE and TABLE_ROW, and the insertion and
// options of every cell (widget cells included).

#include "SkinEngine/CSkinParser.h"
#include "SkinEngine/ui/CSkinUIElementsHandler.h"
#include "SkinEngine/ui/SkinUIAttributes.h"
#include "SkinEngine/ui/SkinUIExports.h"
#include "core/Containers/IConstNamedAttributes.h"
#include "core/Core/CCharString.h"
#include "core/Core/IDestroy.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "layout/CGroupLayoutCell.h"
#include "layout/CLayoutOptions.h"
#include "layout/CTableLayoutCell.h"
#include "layout/ILayoutOptions.h"
#include "layout/ITableLayoutRow.h"

#include <cstring>

namespace Orvex::SkinEngine
{

namespace
{

// A table row that a collection item added to a table outside the item: unloading the item
// removes the row (with the cells in it).
class COwnedTableRow : public virtual Core::IDestroy
{
public:
    COwnedTableRow(Layout::CTableLayoutCell* table, Layout::ITableLayoutRow* row)
        : table(table), row(row)
    {
    }
    // The row is removed through the table, so the table must still exist when this object is
    // destroyed. Both pointers are borrowed.
    ~COwnedTableRow() override { table->RemoveRow(row); }

private:
    Layout::CTableLayoutCell* table;
    Layout::ITableLayoutRow* row;
};

// "50%" as 0.5; false when the text is not a percentage or its number does not parse.
bool GetPercentage(const char* text, float& ratio)
{
    // The empty check has to come before the length test: for an empty text, strlen minus 1 would
    // wrap round and index far outside the string. Null is accepted, so callers can pass an absent
    // attribute straight in.
    if (text == nullptr || text[0] == 0 || text[std::strlen(text) - 1] != '%')
    {
        return false;
    }
    float number = 0.0f;
    if (!ParseFloatText(text, number))
    {
        return false;
    }
    // Written only on success, so a failed call leaves the caller's value as it was. The result is
    // not clamped: "150%" gives 1.5.
    ratio = 0.01f * number;
    return true;
}

// Answers 0 for left, 2 for right and 1 for everything else, so an absent or unknown value means
// centred.
int ParseHAlign(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    if (IsAttribute(attributes, name, "left"))
    {
        return 0;
    }
    return IsAttribute(attributes, name, "right") ? 2 : 1;
}

// The same coding for the vertical axis: 0 top, 2 bottom, 1 for anything else.
int ParseVAlign(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    if (IsAttribute(attributes, name, "top"))
    {
        return 0;
    }
    return IsAttribute(attributes, name, "bottom") ? 2 : 1;
}

} // namespace

// COLUMN, ROW, CELL and LAYER_STACK share one end handler because their starts all go through
// OnGroupStart and so leave the same entries on the stacks. TABLE and TABLE_ROW push different
// sets and need ends of their own.
void CSkinUIElementsHandler::RegisterLayoutHandlers()
{
    RegisterStart("LOAD_FONT", &CSkinUIElementsHandler::OnLoadFontStart);
    RegisterStart("COLUMN", &CSkinUIElementsHandler::OnColumnStart);
    RegisterEnd("COLUMN", &CSkinUIElementsHandler::OnGroupEnd);
    RegisterStart("ROW", &CSkinUIElementsHandler::OnRowStart);
    RegisterEnd("ROW", &CSkinUIElementsHandler::OnGroupEnd);
    RegisterStart("CELL", &CSkinUIElementsHandler::OnCellStart);
    RegisterEnd("CELL", &CSkinUIElementsHandler::OnGroupEnd);
    RegisterStart("LAYER_STACK", &CSkinUIElementsHandler::OnLayerStackStart);
    RegisterEnd("LAYER_STACK", &CSkinUIElementsHandler::OnGroupEnd);
    RegisterStart("TABLE", &CSkinUIElementsHandler::OnTableStart);
    RegisterEnd("TABLE", &CSkinUIElementsHandler::OnTableEnd);
    RegisterStart("TABLE_ROW", &CSkinUIElementsHandler::OnTableRowStart);
    RegisterEnd("TABLE_ROW", &CSkinUIElementsHandler::OnTableRowEnd);
}

bool CSkinUIElementsHandler::OnColumnStart(const Containers::IConstNamedAttributes& attributes)
{
    return OnGroupStart(attributes, 1);
}

bool CSkinUIElementsHandler::OnRowStart(const Containers::IConstNamedAttributes& attributes)
{
    return OnGroupStart(attributes, 0);
}

bool CSkinUIElementsHandler::OnLayerStackStart(const Containers::IConstNamedAttributes& attributes)
{
    return OnGroupStart(attributes, 2);
}

bool CSkinUIElementsHandler::OnCellStart(const Containers::IConstNamedAttributes& attributes)
{
    // Layout types are 0 for a row, 1 for a column and 2 for a layer stack. A CELL without a
    // recognised "layout_type" is laid out as a column.
    int type = 1;
    if (IsAttribute(attributes, "layout_type", "row"))
    {
        type = 0;
    }
    else if (IsAttribute(attributes, "layout_type", "layer_stack"))
    {
        type = 2;
    }
    return OnGroupStart(attributes, type);
}

bool CSkinUIElementsHandler::OnGroupStart(const Containers::IConstNamedAttributes& attributes,
                                          int layoutType)
{
    PushElementStyle(attributes);
    const int width = GetSizeAttribute(attributes, "width", 0);
    const int height = GetSizeAttribute(attributes, "height", 0);
    const int margin = GetSizeAttribute(attributes, "margin", 0);
    // The axis margins fall back to the common one: margin 4 with h_margin 10 gives 10
    // horizontally and 4 vertically.
    const int hMargin = GetSizeAttribute(attributes, "h_margin", margin);
    const int vMargin = GetSizeAttribute(attributes, "v_margin", margin);
    const int spacing = GetSizeAttribute(attributes, "spacing", 0);
    Layout::CGroupLayoutCell* cell =
        new Layout::CGroupLayoutCell(width, height, hMargin, vMargin, spacing, layoutType);
    const bool ok1 = ApplyGroupOptions(*cell, attributes);
    // The sizes are read again with -1 as the default, to tell an absent size from a given 0. With
    // width 200 and no height, the cell is created as 200 by 0, fits its height only, and gets the
    // preferred size (200, -1).
    const int givenWidth = GetSizeAttribute(attributes, "width", -1);
    const int givenHeight = GetSizeAttribute(attributes, "height", -1);
    cell->SetFitWidth(givenWidth == -1);
    cell->SetFitHeight(givenHeight == -1);
    cell->SetPreferredSize(Core::C2DSize(givenWidth, givenHeight));
    // Runs even when the options failed, because it also pushes the cell on the group stack. The
    // failure is reported only afterwards, through the combined result.
    const bool ok2 = AddLayoutCell(cell, attributes);
    return ok1 && ok2;
}

bool CSkinUIElementsHandler::OnTableStart(const Containers::IConstNamedAttributes& attributes)
{
    PushElementStyle(attributes);
    const int margin = GetSizeAttribute(attributes, "margin", 0);
    const int hMargin = GetSizeAttribute(attributes, "h_margin", margin);
    const int vMargin = GetSizeAttribute(attributes, "v_margin", margin);
    const int spacing = GetSizeAttribute(attributes, "spacing", 0);
    int hSpacing = GetSizeAttribute(attributes, "h_spacing", -1);
    int vSpacing = GetSizeAttribute(attributes, "v_spacing", -1);
    // Here -1 stands for "not given". With spacing 5 and v_spacing 2, columns are 5 apart and rows
    // 2.
    if (hSpacing == -1)
    {
        hSpacing = spacing;
    }
    if (vSpacing == -1)
    {
        vSpacing = spacing;
    }
    Layout::CTableLayoutCell* table =
        new Layout::CTableLayoutCell(0, 0, hMargin, vMargin, hSpacing, vSpacing);
    // From here until OnTableEnd, GetCurrentTable answers this table, which is how nested
    // TABLE_ROW elements find it.
    PushTable(table);
    ApplyGroupDisplayOptions(*table, attributes);
    const int givenWidth = GetSizeAttribute(attributes, "width", -1);
    const int givenHeight = GetSizeAttribute(attributes, "height", -1);
    table->SetFitWidth(givenWidth == -1);
    table->SetFitHeight(givenHeight == -1);
    table->SetPreferredSize(Core::C2DSize(givenWidth, givenHeight));
    return AddLayoutCell(table, attributes);
}

bool CSkinUIElementsHandler::OnTableRowStart(const Containers::IConstNamedAttributes& attributes)
{
    PushElementStyle(attributes);
    // With no table opened in this build this falls back to the base state's table, so a
    // collection item can add rows to a table that surrounds it.
    Layout::CTableLayoutCell* table = GetCurrentTable();
    if (table == nullptr)
    {
        AddMessage(0, "Cannot TABLE_ROW element outside a TABLE element.");
        return false;
    }
    // A value of -1 means that form of height was not given, and at most one of the two is filled
    // in: "25%" passes 0.25 and -1, "40" passes -1 and 40, and no height passes -1 twice.
    float ratio = -1.0f;
    int pixels = -1;
    if (const char* height = attributes.GetAttribute("height"))
    {
        if (height[0] != 0 && height[std::strlen(height) - 1] == '%')
        {
            GetPercentage(height, ratio);
        }
        else
        {
            ParseIntText(height, pixels);
        }
    }
    table->AddRow(ratio, pixels);
    // Only the base state's table gets this treatment, since it exists outside this build and
    // would otherwise keep the row after the item is unloaded.
    if (table == state.table && table->GetCurrentRow() != nullptr)
    {
        skinUI->AddOwnedObject(new COwnedTableRow(table, table->GetCurrentRow()));
    }
    return true;
}

bool CSkinUIElementsHandler::OnGroupEnd()
{
    PopElement();
    return true;
}

bool CSkinUIElementsHandler::OnTableEnd()
{
    PopTable();
    PopElement();
    return true;
}

// Takes back only the font and text colour. A row pushes no group cell, and the table's own entry
// must stay on the group stack for the rows that follow.
bool CSkinUIElementsHandler::OnTableRowEnd()
{
    if (!fontStack.empty())
    {
        fontStack.pop_back();
    }
    if (!textColorStack.empty())
    {
        textColorStack.pop_back();
    }
    return true;
}

bool CSkinUIElementsHandler::AddLayoutCell(Layout::ILayoutCell* cell,
                                           const Containers::IConstNamedAttributes& attributes)
{
    bool ok = true;
    Layout::IGroupLayoutCell* parent = GetCurrentGroupCell();
    // Null for a cell that is not a group, such as a widget's cell. It is pushed below all the
    // same, so every call adds exactly one entry for the element's end to remove.
    Layout::IGroupLayoutCell* group = dynamic_cast<Layout::IGroupLayoutCell*>(cell);
    // Without a current group the cell is neither inserted nor given its placement options, yet
    // the call still succeeds and pushes it.
    if (parent != nullptr)
    {
        Layout::ILayoutOptions* options = parent->AddCell(cell, Layout::CLayoutOptions(), 1);
        ok = ApplyLayoutOptions(options, attributes);
        // A cell placed directly in the base state's group sits in a layout from outside this
        // build, so the skin UI is told about it. Deeper cells hang below one of these.
        if (parent == state.groupCell)
        {
            skinUI->AddRootLayoutCell(cell);
        }
    }
    groupStack.push_back(group);
    return ok;
}

bool CSkinUIElementsHandler::ApplyLayoutOptions(Layout::ILayoutOptions* options,
                                                const Containers::IConstNamedAttributes& attributes)
{
    if (options == nullptr)
    {
        return true;
    }
    // Unlike the internal alignment of a group, an absent or unknown value here writes nothing and
    // keeps the default from CLayoutOptions.
    if (IsAttribute(attributes, "h_align", "left"))
    {
        options->SetHAlign(0);
    }
    else if (IsAttribute(attributes, "h_align", "right"))
    {
        options->SetHAlign(2);
    }
    if (IsAttribute(attributes, "v_align", "top"))
    {
        options->SetVAlign(0);
    }
    else if (IsAttribute(attributes, "v_align", "bottom"))
    {
        options->SetVAlign(2);
    }
    if (HasAttribute(attributes, "h_position"))
    {
        options->SetHPosition(GetSizeAttribute(attributes, "h_position", 0));
    }
    if (HasAttribute(attributes, "v_position"))
    {
        options->SetVPosition(GetSizeAttribute(attributes, "v_position", 0));
    }
    // One variable serves both axes because it is read only after a successful parse. Sizes in
    // pixels fail the percentage test and leave the relative size untouched.
    float ratio = 0.0f;
    if (GetPercentage(attributes.GetAttribute("width"), ratio))
    {
        options->SetRelativeWidth(ratio);
    }
    if (GetPercentage(attributes.GetAttribute("height"), ratio))
    {
        options->SetRelativeHeight(ratio);
    }
    // Set unconditionally, so an element without "flex" gets 0.
    options->SetFlex(GetFloatAttribute(attributes, "flex", 0.0f));
    return ExportLayoutOptions(*this, *options, attributes);
}

bool CSkinUIElementsHandler::ApplyGroupDisplayOptions(
    Layout::IGroupLayoutCell& group, const Containers::IConstNamedAttributes& attributes)
{
    group.SetInternalAlignment(ParseHAlign(attributes, "internal_h_align"),
                               ParseVAlign(attributes, "internal_v_align"));
    // A group is visible unless "display" is "false"; an absent or different value shows it.
    static_cast<Layout::ILayoutCell&>(group).SetVisible(
        !IsAttribute(attributes, "display", "false"));
    return ExportGroupDisplayOptions(*this, group, attributes);
}

bool CSkinUIElementsHandler::ApplyGroupOptions(Layout::IGroupLayoutCell& group,
                                               const Containers::IConstNamedAttributes& attributes)
{
    // Display options come first, and if they are refused the group's own exports are not
    // attempted.
    const bool ok = ApplyGroupDisplayOptions(group, attributes);
    if (!ok)
    {
        return false;
    }
    return ExportGroupOptions(*this, group, attributes);
}

} // namespace Orvex::SkinEngine
