/*
 * Lets a plug-in instance exist, take connections and read its state without loading the editor
 * library. The model and GUI objects made here hold what they are given, and GetReal loads the
 * library at the first call that needs the real object, connects that object and then replays the
 * held state into it. Calls that make sense only for an existing editor go through GetMade and
 * load nothing. A recursive lock in each object guards the pointer, the connections and the held
 * state. When the library does not load, the objects go on with neutral answers and write back the
 * state they hold.
 */
#include "aax/AAXEditor/CEditorStandIns.h"

#include "AAX_CEffectGUI.h"
#include "aax/AAXEditor/CEditorLibrary.h"
#include "aax/AAXPlugin/AAXPluginCreateGUI.h"
#include "core/Serialization/CMemDataObject.h"
#include "core/Serialization/CXmlBaseDataObject.h"
#include "effects/PluginDefinition.h"

#include <tinyxml.h>

namespace OrvexExt::AAXPlugin
{

using Orvex::Audio::Plugin::IAudioPluginModel;
using Orvex::Audio::Plugin::IPluginGUI;
using Orvex::Audio::Plugin::IPluginGUIConnections;
namespace Serialization = Orvex::Serialization;

namespace
{

// The host's editor object of an instance without an editor: no view, no size.
class CAAXNoEditorGUI : public AAX_CEffectGUI
{
protected:
    // These three are pure virtual in the AAX base class, so the empty bodies are what allows an
    // object of this class to be created.
    void CreateViewContents() override {}
    void CreateViewContainer() override {}
    void DeleteViewContainer() override {}
};

// A stand-in's state: its real object's once that is made (made: the stand-in's GetReal, which
// makes it), the state held until then otherwise.
template <class TReal>
bool WriteState(TReal* made, std::recursive_mutex& lock, const CHeldEditorState& held,
                Serialization::IWriteDataStream& stream)
{
    // The caller's GetReal has already replayed a held state into the object, so what it writes
    // includes that state. The lock is not held during this call.
    if (made != nullptr)
    {
        return made->Serialize(stream);
    }
    std::lock_guard<std::recursive_mutex> guard(lock);
    held.Write(stream);
    return true;
}

// Reading a state does not load the editor library: the state is held until the real object is
// made (to be written, or for the editor), and reaches it then.
template <class TReal>
bool ReadState(TReal* const& real, std::recursive_mutex& lock, CHeldEditorState& held,
               const Serialization::IReadDataStream& stream)
{
    TReal* made = nullptr;
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        // The pointer comes in by reference so that it is read here, under the lock. Passed by
        // value it would be read before the lock was taken, and a state could be held after
        // GetReal had already done its replay.
        made = real;
        if (made == nullptr)
        {
            // True means here that the state was taken into keeping, not that an object has
            // accepted it.
            held.Hold(stream);
            return true;
        }
    }
    // The lock is released by now, so the real object does not read its state under it.
    return made->DeSerialize(stream);
}

} // namespace

// ---------------------------------------------------------------------------------------------

CHeldEditorState::CHeldEditorState() : element(nullptr), mode(0), pending(false) {}

// The held element is a clone owned by this object.
CHeldEditorState::~CHeldEditorState()
{
    delete element;
}

// The newest state replaces an older one. A stream that is not XML, or has no element, still
// counts as pending but leaves no element, and Replay then hands over an empty state.
void CHeldEditorState::Hold(const Serialization::IReadDataStream& stream)
{
    delete element;
    element = nullptr;
    pending = true;
    const auto* xml = dynamic_cast<const Serialization::CXmlBaseDataObject*>(&stream);
    if (xml != nullptr && xml->GetElement() != nullptr)
    {
        // The clone is a deep copy, so the held state does not depend on how long the stream's
        // document lives. The cast holds because cloning a TinyXML element gives an element.
        element = static_cast<TiXmlElement*>(xml->GetElement()->Clone());
        mode = xml->GetMode();
    }
}

// Clears the pending mark but keeps the element, which stays until the next Hold or the
// destructor.
void CHeldEditorState::Replay(Serialization::ISerializable& object)
{
    pending = false;
    if (element == nullptr)
    {
        // The object is still asked to read, from an empty stream, so that it learns a state was
        // read even though there is no content to give it.
        const Serialization::CMemDataObject empty;
        object.DeSerialize(empty);
        return;
    }
    const Serialization::CXmlBaseDataObject stream(element, mode);
    object.DeSerialize(stream);
}

void CHeldEditorState::Write(Serialization::IWriteDataStream& stream) const
{
    auto* xml = dynamic_cast<Serialization::CXmlBaseDataObject*>(&stream);
    // Writes nothing when no element is held or the target is not XML.
    if (element == nullptr || xml == nullptr || xml->GetElement() == nullptr)
    {
        return;
    }
    for (const TiXmlNode* child = element->FirstChild(); child != nullptr;
         child = child->NextSibling())
    {
        // InsertEndChild adds a copy, so the held state stays whole and can be written again. Only
        // children are copied: a held element with children A and B adds A and B, in that order,
        // to the target, which keeps its own name and attributes.
        xml->GetElement()->InsertEndChild(*child);
    }
}

// ---------------------------------------------------------------------------------------------

CPluginModelStandIn::CPluginModelStandIn()
    : lock(), real(nullptr), tried(false), kept(), forwarded(), connected(false), held()
{
}

CPluginModelStandIn::~CPluginModelStandIn()
{
    // Deleted in the body, before the members go, because the real model was given the address of
    // forwarded.
    delete real;
}

IAudioPluginModel* CPluginModelStandIn::GetReal() const
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!tried)
    {
        // Set before the attempt, so there is one attempt per object: a failure is not retried,
        // and a call that comes back here on the same thread while the model is being connected
        // does not make a second one. The recursive lock lets such a call through.
        tried = true;
        if (const SEditorLibrary* library = LoadEditorLibrary())
        {
            real = library->createPluginModel();
            if (real != nullptr && connected)
            {
                // The real model gets a changed copy, in which it finds itself instead of this
                // object; kept stays as the caller gave it. The copy is a member because its
                // address is handed over. Connections go in before the held state, so the state is
                // read by a connected model.
                forwarded.CopyFrom(&kept);
                if (forwarded.pluginModel == this)
                {
                    forwarded.pluginModel = real;
                }
                real->SetGUIConnections(&forwarded);
            }
            // A state read before the model was needed reaches it now.
            if (real != nullptr && held.IsPending())
            {
                held.Replay(*real);
            }
        }
    }
    return real;
}

void CPluginModelStandIn::SetGUIConnections(IPluginGUIConnections* connections)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    kept.CopyFrom(connections);
    // Remembers whether the caller gave connections or null, which the copy alone does not tell
    // GetReal later.
    connected = connections != nullptr;
    // Before the real model exists the connections are only kept; GetReal passes them on when it
    // makes the model.
    if (real != nullptr)
    {
        forwarded.CopyFrom(connections);
        if (forwarded.pluginModel == this)
        {
            forwarded.pluginModel = real;
        }
        real->SetGUIConnections(connected ? &forwarded : nullptr);
    }
}

bool CPluginModelStandIn::Serialize(Serialization::IWriteDataStream& stream) const
{
    // Writing makes the real model if it can, unlike reading, so the first save loads the editor
    // library.
    return WriteState(GetReal(), lock, held, stream);
}

bool CPluginModelStandIn::DeSerialize(const Serialization::IReadDataStream& stream)
{
    return ReadState(real, lock, held, stream);
}

// ---------------------------------------------------------------------------------------------

CPluginGUIStandIn::CPluginGUIStandIn()
    : lock(), real(nullptr), tried(false), kept(), forwarded(), connected(false), held(), noEvents()
{
}

CPluginGUIStandIn::~CPluginGUIStandIn()
{
    delete real;
}

// Needs the lock held and a real editor made; both callers see to that.
void CPluginGUIStandIn::Forward() const
{
    if (!connected)
    {
        real->SetGUIConnections(nullptr);
        return;
    }
    forwarded.CopyFrom(&kept);
    // The real editor reaches the model it knows (the real one), not the module's stand-in.
    if (auto* model = dynamic_cast<CPluginModelStandIn*>(kept.pluginModel))
    {
        // May make the real model, and takes the model's lock while this object's lock is held.
        // Code that takes the two in the opposite order can deadlock. The editor gets a null model
        // when none can be made.
        forwarded.pluginModel = model->GetReal();
    }
    real->SetGUIConnections(&forwarded);
}

IPluginGUI* CPluginGUIStandIn::GetReal() const
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!tried)
    {
        // Works as in the model: one attempt, then connections, then the held state.
        tried = true;
        if (const SEditorLibrary* library = LoadEditorLibrary())
        {
            real = library->createPluginGUI();
            if (real != nullptr && connected)
            {
                Forward();
            }
            // A state read before the editor was needed reaches it now.
            if (real != nullptr && held.IsPending())
            {
                held.Replay(*real);
            }
        }
    }
    return real;
}

// Answers the editor only if it exists already. Used by calls that have nothing to do without one,
// so that closing, idling or repainting does not load the library.
IPluginGUI* CPluginGUIStandIn::GetMade() const
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    return real;
}

void CPluginGUIStandIn::SetGUIConnections(IPluginGUIConnections* connections)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    kept.CopyFrom(connections);
    connected = connections != nullptr;
    if (real != nullptr)
    {
        Forward();
    }
}

bool CPluginGUIStandIn::Open(void* parentView)
{
    // Opening needs the real editor, so this can be the call that loads the library; false when
    // there is none.
    IPluginGUI* editor = GetReal();
    return editor != nullptr && editor->Open(parentView);
}

void CPluginGUIStandIn::Close()
{
    if (IPluginGUI* editor = GetMade())
    {
        editor->Close();
    }
}

void CPluginGUIStandIn::SetVisible(bool visible)
{
    if (IPluginGUI* editor = GetMade())
    {
        editor->SetVisible(visible);
    }
}

void CPluginGUIStandIn::SetBounds(const Orvex::Core::C2DRectangle& bounds)
{
    // Bounds that arrive before the editor is made are dropped, not kept for it; the same goes for
    // visibility.
    if (IPluginGUI* editor = GetMade())
    {
        editor->SetBounds(bounds);
    }
}

void CPluginGUIStandIn::Repaint()
{
    if (IPluginGUI* editor = GetMade())
    {
        editor->Repaint();
    }
}

Orvex::Core::C2DPoint CPluginGUIStandIn::GetSize() const
{
    // The size has to be known before a view is opened, so asking for it makes the editor.
    IPluginGUI* editor = GetReal();
    return editor != nullptr ? editor->GetSize() : Orvex::Core::C2DPoint();
}

const char* CPluginGUIStandIn::GetInfoText() const
{
    IPluginGUI* editor = GetReal();
    return editor != nullptr ? editor->GetInfoText() : "";
}

void* CPluginGUIStandIn::GetSystemHandle() const
{
    IPluginGUI* editor = GetMade();
    return editor != nullptr ? editor->GetSystemHandle() : nullptr;
}

Orvex::Core::IEventProvider& CPluginGUIStandIn::GetSizeChangedEventProvider()
{
    // Makes the editor before giving out a reference: a listener put on noEvents first would stay
    // there after a real editor was made. noEvents is a member, so the reference is good as long
    // as this object.
    IPluginGUI* editor = GetReal();
    return editor != nullptr ? editor->GetSizeChangedEventProvider() : noEvents;
}

Orvex::Core::IEventProvider& CPluginGUIStandIn::GetStateChangedEventProvider()
{
    IPluginGUI* editor = GetReal();
    return editor != nullptr ? editor->GetStateChangedEventProvider() : noEvents;
}

float CPluginGUIStandIn::GetOpacity() const
{
    IPluginGUI* editor = GetReal();
    // Without an editor the answer is full opacity.
    return editor != nullptr ? editor->GetOpacity() : 1.0f;
}

Orvex::Core::IEventProvider& CPluginGUIStandIn::GetOpacityChangedEventProvider()
{
    IPluginGUI* editor = GetReal();
    return editor != nullptr ? editor->GetOpacityChangedEventProvider() : noEvents;
}

void CPluginGUIStandIn::AfterRuns(void (*call)(void*), void* data)
{
    // An editor never made has no runs.
    if (IPluginGUI* editor = GetMade())
    {
        editor->AfterRuns(call, data);
    }
    else
    {
        // Called at once, before this function returns, so a caller waiting for its callback gets
        // it with or without an editor.
        call(data);
    }
}

void CPluginGUIStandIn::OnIdle()
{
    if (IPluginGUI* editor = GetMade())
    {
        editor->OnIdle();
    }
}

bool CPluginGUIStandIn::Serialize(Serialization::IWriteDataStream& stream) const
{
    return WriteState(GetReal(), lock, held, stream);
}

bool CPluginGUIStandIn::DeSerialize(const Serialization::IReadDataStream& stream)
{
    return ReadState(real, lock, held, stream);
}

} // namespace OrvexExt::AAXPlugin

// The module's definitions of the creation functions: the instance gets stand-ins, and the host's
// editor object comes from the editor library (or is one without a view when it is missing).

Orvex::Audio::Plugin::IPluginGUI* PluginCreateGUI()
{
    // Creating the object loads nothing; the library waits for the first GetReal.
    return new OrvexExt::AAXPlugin::CPluginGUIStandIn();
}

Orvex::Audio::Plugin::IAudioPluginModel* PluginCreateModel()
{
    return new OrvexExt::AAXPlugin::CPluginModelStandIn();
}

AAX_IEffectGUI* AAXPluginCreateGUI()
{
    const OrvexExt::AAXPlugin::SEditorLibrary* library = OrvexExt::AAXPlugin::LoadEditorLibrary();
    // Covers both failures, a library that does not load and a creation function that answers
    // null, so the host gets an object either way. Unlike the two functions above, this one loads
    // the library at once.
    AAX_IEffectGUI* gui = library != nullptr ? library->createEffectGUI() : nullptr;
    return gui != nullptr ? gui : new OrvexExt::AAXPlugin::CAAXNoEditorGUI();
}
