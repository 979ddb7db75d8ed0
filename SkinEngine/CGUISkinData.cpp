/*
 * Collects everything built for one skin interface and takes it apart in a fixed order. The Add
 * methods only record pointers, except that a capture source is also listened to at once.
 * Disconnect cuts the links between the objects, and Unload calls it before deleting them, so that
 * no object is deleted while still attached to another. Captures of all sources are merged into
 * one counter, which drives a single begin and end event.
 */
#include "SkinEngine/CGUISkinData.h"

#include "SkinEngine/ISkinWidgetOpenList.h"
#include "core/Core/ICommand.h"
#include "core/Core/IDestroy.h"
#include "graphics/FontFile.h"
#include "gui/IChildCreate.h"
#include "gui/ILightWidget.h"
#include "layout/ILayoutCell.h"

#include <algorithm>

namespace Orvex::SkinEngine
{

CGUISkinData::CGUISkinData(System::ITimerProvider* timer, System::IThreadInvoker* invoker,
                           CoreUtilities::CMemMessageLog* log)
    : skinModel(timer, invoker, log), refreshPriority(0), captureCount(0),
      captureBeginListener(this, &CGUISkinData::OnSourceCaptureBegin),
      captureEndListener(this, &CGUISkinData::OnSourceCaptureEnd)
{
}

CGUISkinData::~CGUISkinData()
{
    // Repeating Unload is harmless, since it leaves its lists empty.
    Unload();
}

Core::IEventProvider& CGUISkinData::GetBeginCaptureEventProvider()
{
    return captureBegan;
}

Core::IEventProvider& CGUISkinData::GetEndCaptureEventProvider()
{
    return captureEnded;
}

bool CGUISkinData::IsCaptured() const
{
    return captureCount > 0;
}

void CGUISkinData::AddLoadedFontFile(const char* path)
{
    if (path != nullptr)
    {
        fontFiles.emplace_back(path);
    }
}

// The order of the calls matters: Unload deletes from the back, so a widget must be added before
// whatever hangs on it.
void CGUISkinData::AddOwnedWidget(GUI::IChildCreate* widget)
{
    ownedWidgets.push_back(widget);
}

void CGUISkinData::AddLightWidget(GUI::ILightWidget* widget)
{
    lightWidgets.push_back(widget);
}

void CGUISkinData::AddRootLayoutCell(Layout::ILayoutCell* cell)
{
    rootLayoutCells.push_back(cell);
}

void CGUISkinData::AddOwnedObject(Core::IDestroy* object)
{
    ownedObjects.push_back(object);
}

void CGUISkinData::AddEventConnection(Core::ICommand* connection)
{
    eventConnections.push_back(connection);
}

void CGUISkinData::AddCaptureSource(Core::IConstCapture* source)
{
    if (source == nullptr)
    {
        return;
    }
    // Only events from here on are counted; whether the source is captured at this moment is not
    // asked.
    captureSources.push_back(source);
    source->GetBeginCaptureEventProvider().AddListener(&captureBeginListener);
    source->GetEndCaptureEventProvider().AddListener(&captureEndListener);
}

void CGUISkinData::RemoveCaptureSource(Core::IConstCapture* source)
{
    if (source == nullptr)
    {
        return;
    }
    // Removes every entry for this source, so Unload will not touch its event providers
    // afterwards.
    captureSources.erase(std::remove(captureSources.begin(), captureSources.end(), source),
                         captureSources.end());
    source->GetBeginCaptureEventProvider().RemoveListener(&captureBeginListener);
    source->GetEndCaptureEventProvider().RemoveListener(&captureEndListener);
}

int CGUISkinData::GetRefreshPriority() const
{
    return refreshPriority;
}

void CGUISkinData::SetRefreshPriority(int priority)
{
    refreshPriority = priority;
}

ISkinModel& CGUISkinData::GetSkinModel()
{
    return skinModel;
}

void CGUISkinData::Disconnect()
{
    skinModel.DisconnectAll();
    // Updates are switched off on all root cells before the first one is detached, so no detaching
    // happens while another root cell still has them enabled. The cells stay in the list, because
    // Unload deletes them from it.
    for (Layout::ILayoutCell* cell : rootLayoutCells)
    {
        if (cell != nullptr)
        {
            cell->SetUpdatesEnabled(false);
        }
    }
    for (Layout::ILayoutCell* cell : rootLayoutCells)
    {
        if (cell != nullptr)
        {
            cell->DetachFromParent();
        }
    }
    for (GUI::ILightWidget* widget : lightWidgets)
    {
        if (widget != nullptr)
        {
            widget->SetParent(nullptr, 1);
        }
    }
    // A connection may add or remove others while it runs: take the list first.
    std::vector<Core::ICommand*> connections;
    // A connection added while these run lands in the emptied member list and waits for the next
    // Disconnect.
    connections.swap(eventConnections);
    for (Core::ICommand* connection : connections)
    {
        if (connection != nullptr)
        {
            connection->Execute();
            delete connection;
        }
    }
}

void CGUISkinData::Unload()
{
    // Comes before the teardown, so captures that end while objects are being taken apart reach
    // neither the counter nor the listeners.
    for (Core::IConstCapture* source : captureSources)
    {
        if (source != nullptr)
        {
            source->GetBeginCaptureEventProvider().RemoveListener(&captureBeginListener);
            source->GetEndCaptureEventProvider().RemoveListener(&captureEndListener);
        }
    }
    captureSources.clear();
    captureCount = 0;

    // Must precede the deletions below: it detaches cells and light widgets from parents that may
    // be among the deleted widgets, and runs the connections while their objects still exist.
    Disconnect();
    skinModel.Clear();

    std::vector<Layout::ILayoutCell*> cells;
    // Each list is swapped into a local one before its objects are deleted, so code reached from a
    // destructor finds the member list empty and not full of stale pointers.
    cells.swap(rootLayoutCells);
    for (Layout::ILayoutCell* cell : cells)
    {
        delete cell;
    }
    std::vector<Core::IDestroy*> objects;
    objects.swap(ownedObjects);
    for (Core::IDestroy* object : objects)
    {
        delete object;
    }
    // Newest first: what hangs on a widget was added after it and goes before it.
    std::vector<GUI::IChildCreate*> widgets;
    widgets.swap(ownedWidgets);
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
    {
        delete *it;
    }
    std::vector<GUI::ILightWidget*> lights;
    lights.swap(lightWidgets);
    for (GUI::ILightWidget* widget : lights)
    {
        delete widget;
    }
    // Fonts go last, when the widgets and objects that might use them no longer exist.
    for (const Core::CCharString& path : fontFiles)
    {
        Graphics::UnloadFontFile(path.GetString());
    }
    fontFiles.clear();
}

void CGUISkinData::CloseOwnedWidgets(ISkinWidgetOpenList& openList)
{
    // The list is walked in place, so closing a widget must not add owned widgets to this object.
    for (GUI::IChildCreate* widget : ownedWidgets)
    {
        if (widget != nullptr)
        {
            openList.CloseWidget(widget);
        }
    }
}

void CGUISkinData::OnSourceCaptureBegin()
{
    // Two overlapping captures take the counter through 1, 2, 1, 0 and give one begin and one end
    // event. The counter changes before the event, so IsCaptured already answers the new state to
    // listeners.
    if (++captureCount == 1)
    {
        captureBegan.Notify();
    }
}

void CGUISkinData::OnSourceCaptureEnd()
{
    // An end whose begin was not counted, as when the source was added during its capture, is
    // ignored, which keeps the counter from going below 0.
    if (captureCount == 0)
    {
        return;
    }
    if (--captureCount == 0)
    {
        captureEnded.Notify();
    }
}

} // namespace Orvex::SkinEngine
