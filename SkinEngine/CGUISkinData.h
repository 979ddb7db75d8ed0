#pragma once

#include "SkinEngine/CSkinModel.h"
#include "SkinEngine/ISkinUI.h"
#include "core/Core/CCharString.h"
#include "core/Core/CEventProvider.h"
#include "core/Core/TCommand.h"

#include <vector>

namespace Orvex::SkinEngine
{

class ISkinWidgetOpenList;

// The skin data of a skin window or of a user-interface collection item: the skin model and
// everything the user-interface builder made for it, owned until Unload. Null entries are
// skipped everywhere. Main (GUI) thread.
class CGUISkinData : public virtual ISkinUI
{
public:
    // The model is built with timer, invoker (both borrowed) and log (borrowed, may be null).
    CGUISkinData(System::ITimerProvider* timer, System::IThreadInvoker* invoker,
                 CoreUtilities::CMemMessageLog* log);
    // Unload, then the model goes last.
    ~CGUISkinData() override;
    CGUISkinData(const CGUISkinData&) = delete;
    CGUISkinData& operator=(const CGUISkinData&) = delete;

    Core::IEventProvider& GetBeginCaptureEventProvider() override;
    Core::IEventProvider& GetEndCaptureEventProvider() override;
    bool IsCaptured() const override;

    void AddLoadedFontFile(const char* path) override;
    void AddOwnedWidget(GUI::IChildCreate* widget) override;
    void AddLightWidget(GUI::ILightWidget* widget) override;
    void AddRootLayoutCell(Layout::ILayoutCell* cell) override;
    void AddOwnedObject(Core::IDestroy* object) override;
    void AddEventConnection(Core::ICommand* connection) override;
    void AddCaptureSource(Core::IConstCapture* source) override;
    void RemoveCaptureSource(Core::IConstCapture* source) override;
    int GetRefreshPriority() const override;
    void SetRefreshPriority(int priority) override;
    ISkinModel& GetSkinModel() override;
    CSkinModel& GetModel() { return skinModel; }
    const CSkinModel& GetModel() const { return skinModel; }

    // Disconnects the model, stops and detaches the root layout cells, takes the light widgets
    // out of their parents and runs (then deletes) the event connections. Nothing is deleted
    // but the connections.
    void Disconnect() override;
    // Stops watching the capture sources (capture count 0, no capture-ended notification),
    // disconnects, clears the model and deletes everything it owns; font files are unloaded.
    void Unload();
    // Closes each owned widget in openList, in list order.
    void CloseOwnedWidgets(ISkinWidgetOpenList& openList);

private:
    void OnSourceCaptureBegin();
    void OnSourceCaptureEnd();

    CSkinModel skinModel;
    int refreshPriority;
    std::vector<GUI::IChildCreate*> ownedWidgets;
    std::vector<GUI::ILightWidget*> lightWidgets;
    std::vector<Layout::ILayoutCell*> rootLayoutCells;
    std::vector<Core::IDestroy*> ownedObjects;
    std::vector<Core::CCharString> fontFiles;
    std::vector<Core::IConstCapture*> captureSources;
    std::vector<Core::ICommand*> eventConnections;
    int captureCount;
    Core::CEventProvider captureBegan;
    Core::CEventProvider captureEnded;
    Core::TCommand<CGUISkinData> captureBeginListener;
    Core::TCommand<CGUISkinData> captureEndListener;
};

} // namespace Orvex::SkinEngine
