#pragma once

#include "core/Core/IConstCapture.h"
#include "core/Core/IDisconnect.h"

namespace Orvex
{
namespace Core
{
class ICommand;
class IDestroy;
} // namespace Core
namespace GUI
{
class IChildCreate;
class ILightWidget;
} // namespace GUI
namespace Layout
{
class ILayoutCell;
}
} // namespace Orvex

namespace Orvex::SkinEngine
{

class ISkinModel;

// What a loaded skin's user interface keeps: its skin model and every object the user-interface
// builder made for it (widgets, light widgets, root layout cells, font files, event connections,
// other owned objects), which it releases when the skin is unloaded. It counts as captured while
// one of its capture sources (the skin's controls) is. The Add operations take ownership of
// their object (null entries are skipped); capture sources are borrowed. Main (GUI) thread.
class ISkinUI : public virtual Core::IConstCapture, public virtual Core::IDisconnect
{
public:
    ~ISkinUI() override {}

    // Keeps a copy of the path of a font file the skin loaded, unloaded with the skin.
    virtual void AddLoadedFontFile(const char* path) = 0;
    virtual void AddOwnedWidget(GUI::IChildCreate* widget) = 0;
    virtual void AddLightWidget(GUI::ILightWidget* widget) = 0;
    virtual void AddRootLayoutCell(Layout::ILayoutCell* cell) = 0;
    // Released through its destructor.
    virtual void AddOwnedObject(Core::IDestroy* object) = 0;
    // Executed once when the skin is disconnected, then deleted (it undoes a connection).
    virtual void AddEventConnection(Core::ICommand* connection) = 0;
    // Starts watching the source's capture events.
    virtual void AddCaptureSource(Core::IConstCapture* source) = 0;
    // Stops watching it; the capture count stays as it is.
    virtual void RemoveCaptureSource(Core::IConstCapture* source) = 0;
    // 0 run-loop timers, 1 normal, 2 high.
    virtual int GetRefreshPriority() const = 0;
    virtual void SetRefreshPriority(int priority) = 0;
    virtual ISkinModel& GetSkinModel() = 0;
};

} // namespace Orvex::SkinEngine
