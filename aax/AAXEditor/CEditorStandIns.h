#pragma once

// The module's stand-ins for the objects of the editor's layers: the instance's editor object
// and plug-in model (made by PluginCreateGUI and PluginCreateModel at the instance's creation)
// and the host's editor object (AAXPluginCreateGUI). A describe or a render never asks them
// for anything real, so the editor library stays unloaded; the first real use (opening the
// editor, asking its size, reading or writing the GUI or model state) loads it and makes the
// real object, which is handed the connections kept until then and serves every later call.
// The real object is made on the thread of that first use, as it was made on the thread that
// created the instance before: hosts open the editor and move chunks on their main thread.
//
// Without the library an instance works as one without an editor: Open answers false, the
// editor is closed and has no size, and the state items are written as an empty object's. A
// state read then is kept (when it comes as XML, as state chunks and files do) and written back
// unchanged, so saving such an instance does not lose its editor's settings.

#include "audio/plugin/CGUIConnections.h"
#include "audio/plugin/IAudioPluginModel.h"
#include "audio/plugin/IPluginGUI.h"
#include "core/Core/CEventProvider.h"

#include <mutex>

class TiXmlElement;

namespace OrvexExt::AAXPlugin
{

// A GUI or model state read while the editor library is missing.
class CHeldEditorState
{
public:
    CHeldEditorState();
    ~CHeldEditorState();

    CHeldEditorState(const CHeldEditorState&) = delete;
    CHeldEditorState& operator=(const CHeldEditorState&) = delete;

    // Keeps the items of an XML stream; any other stream (an empty one: the defaults) forgets
    // what was kept.
    void Hold(const Orvex::Serialization::IReadDataStream& stream);
    // Writes the kept items, when the stream is XML; nothing otherwise.
    void Write(Orvex::Serialization::IWriteDataStream& stream) const;
    // Whether a state has been held since the last Replay.
    bool IsPending() const { return pending; }
    // Reads the held state into object as Hold was given it (the kept items, or an empty stream
    // for the defaults); nothing is pending afterwards.
    void Replay(Orvex::Serialization::ISerializable& object);

private:
    TiXmlElement* element;
    int mode;
    bool pending;
};

class CPluginModelStandIn : public Orvex::Audio::Plugin::IAudioPluginModel
{
public:
    CPluginModelStandIn();
    ~CPluginModelStandIn() override;

    CPluginModelStandIn(const CPluginModelStandIn&) = delete;
    CPluginModelStandIn& operator=(const CPluginModelStandIn&) = delete;

    void SetGUIConnections(Orvex::Audio::Plugin::IPluginGUIConnections* connections) override;
    bool Serialize(Orvex::Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Orvex::Serialization::IReadDataStream& stream) override;

    // The real model, made on the first call; null without the editor library.
    Orvex::Audio::Plugin::IAudioPluginModel* GetReal() const;

private:
    // Recursive: the real object, made and connected under it, may ask the instance's state,
    // which reaches this object again on the same thread.
    mutable std::recursive_mutex lock;
    mutable Orvex::Audio::Plugin::IAudioPluginModel* real;
    mutable bool tried;
    Orvex::Audio::Plugin::CGUIConnections kept;
    mutable Orvex::Audio::Plugin::CGUIConnections forwarded;
    bool connected;
    mutable CHeldEditorState held;
};

class CPluginGUIStandIn : public Orvex::Audio::Plugin::IPluginGUI
{
public:
    CPluginGUIStandIn();
    ~CPluginGUIStandIn() override;

    CPluginGUIStandIn(const CPluginGUIStandIn&) = delete;
    CPluginGUIStandIn& operator=(const CPluginGUIStandIn&) = delete;

    void SetGUIConnections(Orvex::Audio::Plugin::IPluginGUIConnections* connections) override;
    bool Open(void* parentView) override;
    void Close() override;
    void SetVisible(bool visible) override;
    void SetBounds(const Orvex::Core::C2DRectangle& bounds) override;
    void Repaint() override;
    Orvex::Core::C2DPoint GetSize() const override;
    const char* GetInfoText() const override;
    void* GetSystemHandle() const override;
    Orvex::Core::IEventProvider& GetSizeChangedEventProvider() override;
    Orvex::Core::IEventProvider& GetStateChangedEventProvider() override;
    float GetOpacity() const override;
    Orvex::Core::IEventProvider& GetOpacityChangedEventProvider() override;
    void AfterRuns(void (*call)(void*), void* data) override;
    void OnIdle() override;
    bool Serialize(Orvex::Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Orvex::Serialization::IReadDataStream& stream) override;

    // The real editor object, made on the first call; null without the editor library.
    Orvex::Audio::Plugin::IPluginGUI* GetReal() const;
    // The real editor object if it has been made.
    Orvex::Audio::Plugin::IPluginGUI* GetMade() const;

private:
    // Hands the kept connections to the real object, the real model in place of its stand-in.
    // Under the lock.
    void Forward() const;

    // Recursive, as the model's.
    mutable std::recursive_mutex lock;
    mutable Orvex::Audio::Plugin::IPluginGUI* real;
    mutable bool tried;
    Orvex::Audio::Plugin::CGUIConnections kept;
    mutable Orvex::Audio::Plugin::CGUIConnections forwarded;
    bool connected;
    mutable CHeldEditorState held;
    // The events of an editor that never comes: nothing is ever notified.
    Orvex::Core::CEventProvider noEvents;
};

} // namespace OrvexExt::AAXPlugin
