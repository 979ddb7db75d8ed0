#pragma once

#include "core/Core/C2DPoint.h"
#include "core/Core/C2DRectangle.h"
#include "core/Core/IEventProvider.h"
#include "core/Serialization/ISerializable.h"
#include "core/System/IIdleListener.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

class IPluginGUIConnections;

// The plug-in's editor object, owned by the instance's core, which deletes it through this
// interface. SetGUIConnections copies the seventeen pointers (all null for null) under the
// editor's own lock. As a serializable object it writes and reads its own state under the
// instance state's "GUI" item, and takes its defaults when read from an empty stream.
// The host adapter shows it: Open places it in a native view of the host (or moves it there
// when it is open elsewhere), GetSystemHandle is its own native view (null while closed), and
// the size-changed event tells the adapter to resize the host's view. Main thread only, except
// SetGUIConnections and the state.
class IPluginGUI : public System::IIdleListener, public virtual Serialization::ISerializable
{
public:
    virtual void SetGUIConnections(IPluginGUIConnections* connections) = 0;
    virtual bool Open(void* parentView) = 0;
    virtual void Close() = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetBounds(const Core::C2DRectangle& bounds) = 0;
    virtual void Repaint() = 0;
    virtual Core::C2DPoint GetSize() const = 0;
    virtual const char* GetInfoText() const = 0;
    virtual void* GetSystemHandle() const = 0;
    virtual Core::IEventProvider& GetSizeChangedEventProvider() = 0;
    virtual Core::IEventProvider& GetStateChangedEventProvider() = 0;
    virtual float GetOpacity() const = 0;
    virtual Core::IEventProvider& GetOpacityChangedEventProvider() = 0;
    // Runs the call now, or, while a menu or modal run of the editor's is open (a host deleting
    // the instance from a call on its loop, which runs inside them), once they have returned:
    // their frames still use the editor and the instance's core.
    virtual void AfterRuns(void (*call)(void*), void* data) { call(data); }
    ~IPluginGUI() override {}
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
