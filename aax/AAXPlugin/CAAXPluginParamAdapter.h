#pragma once

// A host parameter as the framework sees it: a float capture object over one parameter
// description. It caches the value, which the audio thread reads while the main thread (host
// automation, editor controls, presets) and the audio thread (MIDI input, output publishing)
// write it; the cache is therefore atomic, and the events are locked providers notified on the
// thread that changed the value. A change made on the framework's side goes to the host as
// touch, set request and release; the host's answer comes back through UpdateFromHost.

#include "core/Containers/IVector.h"
#include "core/Core/CCharString.h"
#include "core/System/CMTEventProvider.h"
#include "datamodel/Objects/IConstParamInfo.h"
#include "datamodel/TICaptureObject.h"

#include <atomic>
#include <cstdint>

namespace OrvexExt::AAXPlugin
{

class CAAXPluginParameter;

class CAAXPluginParamAdapter
    : public virtual Orvex::DataModel::TICaptureObject<float,
                                                       Orvex::DataModel::Objects::IConstParamInfo>
{
public:
    typedef Orvex::Containers::IVector<Orvex::DataModel::Objects::IConstParamInfo> TParamInfos;

    CAAXPluginParamAdapter();
    ~CAAXPluginParamAdapter() override;
    CAAXPluginParamAdapter(const CAAXPluginParamAdapter&) = delete;
    CAAXPluginParamAdapter& operator=(const CAAXPluginParamAdapter&) = delete;

    // Binds the adapter to description index of descriptions (borrowed) under the host
    // identifier; the cached value becomes the description's default. Every later change of the
    // cached value also counts in changes and sets the adapter's bit in changedBits (bit index,
    // bit 63 for index 63 and on), once the value is in place (both borrowed; may be null).
    void Init(TParamInfos* descriptions, int32_t index, const char* identifier,
              std::atomic<uint64_t>* changes = nullptr,
              std::atomic<uint64_t>* changedBits = nullptr);
    void SetIdentifier(const char* identifier);
    const char* GetIdentifier() const { return identifier.GetString(); }
    // Set when the host parameter is made, cleared when it goes. Clearing waits until no
    // thread (the audio thread publishing an output, the host automating) still uses the old
    // one, so that it can be deleted at once.
    void SetHostParameter(CAAXPluginParameter* parameter);
    CAAXPluginParameter* GetHostParameter() const { return hostParameter.load(); }

    Orvex::Core::IEventProvider& GetValueChangedEventProvider() override;
    // Any thread; final and inline, so that the audio thread's reads of every parameter in
    // every block are plain atomic loads.
    float GetValue() const final { return value.load(); }
    const Orvex::DataModel::IConstObjectInfo& GetObjectInfo() const override;
    const Orvex::DataModel::Objects::IConstParamInfo& GetInfo() const override;
    // A different value with a host parameter: cached, sent to the host, announced.
    void SetValue(float value) override;
    void BeginCapture() override;
    void EndCapture() override;
    bool IsCaptured() const override;
    Orvex::Core::IEventProvider& GetBeginCaptureEventProvider() override;
    Orvex::Core::IEventProvider& GetEndCaptureEventProvider() override;

    // The host's new normalised value, and the host parameter's real value for it: cached and
    // announced when it really changes the value.
    void UpdateFromHost(double normalizedValue, float real);
    // Audio thread, for outputs published without automation: cached, given to the host
    // parameter as its current value (no automation request) and announced.
    void UpdateFromProcessor(float value);

private:
    // Holds the host parameter for one use: while it lives, the parameter is not deleted. The
    // audio thread takes it without a lock.
    class CHostParameterUse
    {
    public:
        explicit CHostParameterUse(const CAAXPluginParamAdapter& adapter);
        ~CHostParameterUse();
        CHostParameterUse(const CHostParameterUse&) = delete;
        CHostParameterUse& operator=(const CHostParameterUse&) = delete;
        CAAXPluginParameter* Get() const { return parameter; }

    private:
        const CAAXPluginParamAdapter& adapter;
        CAAXPluginParameter* parameter;
    };

    // Caches a value and counts the change.
    void Store(float newValue);

    // The value's announcements: the host changes a value far more often than anyone listens
    // (an editor, while it is open), and a value that nothing has ever listened to is announced
    // to no one without the provider's lock. A listener added meanwhile comes after the change.
    class CValueChangedProvider final : public Orvex::System::CMTEventProvider
    {
    public:
        void AddListener(Orvex::Core::ICommand* listener) override
        {
            listened.store(true);
            CMTEventProvider::AddListener(listener);
        }
        void AddListenerRef(Orvex::Core::ICommand* listener) override
        {
            listened.store(true);
            CMTEventProvider::AddListenerRef(listener);
        }
        void Notify() override
        {
            if (listened.load())
            {
                CMTEventProvider::Notify();
            }
        }

    private:
        std::atomic<bool> listened{false};
    };

    int32_t index;
    std::atomic<uint64_t>* changes;
    std::atomic<uint64_t>* changedBits;
    std::atomic<CAAXPluginParameter*> hostParameter;
    mutable std::atomic<int> hostParameterUses;
    TParamInfos* descriptions;
    CValueChangedProvider valueChanged;
    Orvex::System::CMTEventProvider captureBegun;
    Orvex::System::CMTEventProvider captureEnded;
    std::atomic<bool> captured;
    std::atomic<float> value;
    Orvex::Core::CCharString identifier;
};

} // namespace OrvexExt::AAXPlugin
