/*
 * Keeps one packet per field and a multimap from parameter identifiers to pairs of packet and
 * handler, and turns dirty marks into posts to the controller. SetDirty marks the packets of an
 * identifier and raises anyDirty; Dispatch consumes that flag, has a handler refill each dirty
 * packet and posts it. GenerateSingleValuePacket can serve as such a handler's target and reads
 * the value back through the effect parameters given to Initialize.
 */
#include "aax/AAXExtPacketDispatcher.h"

#include "AAX_Errors.h"
#include "AAX_IController.h"
#include "AAX_IEffectParameters.h"
#include "AAX_IParameter.h"

namespace
{

// Takes the dispatcher's lock for one operation; unlocks only what this scope locked.
class CHold
{
public:
    explicit CHold(AAXExtMutex& lock) : lock(lock), locked(lock.Lock()) {}
    ~CHold()
    {
        if (locked)
        {
            lock.Unlock();
        }
    }
    CHold(const CHold&) = delete;
    CHold& operator=(const CHold&) = delete;

private:
    AAXExtMutex& lock;
    bool locked;
};

} // namespace

AAXExtPacketDispatcher::AAXExtPacketDispatcher() : controller(nullptr), effectParameters(nullptr) {}

AAXExtPacketDispatcher::~AAXExtPacketDispatcher()
{
    CHold hold(lock);
    for (auto& entry : packets)
    {
        delete entry.second;
    }
    packets.clear();
    // Several registrations may point at one packet, so only the cloned handlers are freed here;
    // the packets were freed once each through their own map.
    for (auto& entry : registrations)
    {
        delete entry.second.second;
    }
    registrations.clear();
}

AAX_Result AAXExtPacketDispatcher::Initialize(AAX_IController* newController,
                                              AAX_IEffectParameters* parameters)
{
    CHold hold(lock);
    controller = newController;
    effectParameters = parameters;
    return AAX_SUCCESS;
}

AAX_Result AAXExtPacketDispatcher::RegisterPacket(AAX_CParamID id, AAX_CFieldIndex field,
                                                  const CHandler& handler)
{
    if (id == nullptr)
    {
        return AAX_ERROR_INVALID_PARAMETER_ID;
    }
    CHold hold(lock);
    // For a field not seen before, operator[] inserts a null entry, and the reference lets the new
    // packet land in that slot. Later identifiers for the same field then share it.
    AAX_CPacket*& packet = packets[field];
    if (packet == nullptr)
    {
        packet = new AAX_CPacket(field);
    }
    // The clone belongs to the dispatcher, so the caller keeps its own handler. The multimap
    // accepts a repeated identifier, which lets one parameter feed several fields.
    registrations.emplace(std::string(id), std::make_pair(packet, handler.Clone()));
    registrationCount.fetch_add(1);
    anyDirty.store(true);
    return AAX_SUCCESS;
}

AAX_Result AAXExtPacketDispatcher::SetDirty(AAX_CParamID id, bool dirty)
{
    if (id == nullptr)
    {
        return AAX_SUCCESS;
    }
    CHold hold(lock);
    auto range = registrations.equal_range(id);
    for (auto entry = range.first; entry != range.second; ++entry)
    {
        entry->second.first->SetDirty(dirty);
        if (dirty)
        {
            anyDirty.store(true);
        }
    }
    return AAX_SUCCESS;
}

bool AAXExtPacketDispatcher::Carries(AAX_CParamID id)
{
    if (id == nullptr)
    {
        return false;
    }
    CHold hold(lock);
    return registrations.find(id) != registrations.end();
}

AAX_Result AAXExtPacketDispatcher::Dispatch()
{
    // Cleared before the scan, so a mark made meanwhile raises the flag again and the next call
    // scans too.
    if (!anyDirty.exchange(false))
    {
        return AAX_SUCCESS;
    }
    CHold hold(lock);
    AAX_Result result = AAX_SUCCESS;
    for (auto& entry : registrations)
    {
        AAX_CPacket* packet = entry.second.first;
        // Once a shared packet has been refreshed and unmarked, later entries that point at it are
        // passed over, so a field with two identifiers is not posted twice for one mark.
        if (!packet->IsDirty())
        {
            continue;
        }
        if (entry.second.second->Call(entry.first.c_str(), *packet) == AAX_SUCCESS)
        {
            result =
                controller != nullptr
                    ? controller->PostPacket(packet->GetID(), packet->GetData(), packet->GetSize())
                    : AAX_ERROR_NULL_OBJECT;
        }
        packet->SetDirty(false);
    }
    return result;
}

AAX_Result AAXExtPacketDispatcher::GenerateSingleValuePacket(AAX_CParamID id, AAX_CPacket& packet)
{
    CHold hold(lock);
    AAX_IParameter* parameter = nullptr;
    if (effectParameters == nullptr ||
        effectParameters->GetParameter(id, &parameter) != AAX_SUCCESS || parameter == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    bool flag = false;
    float single = 0.0f;
    int32_t integer = 0;
    double wide = 0.0;
    // Each getter tells whether the parameter has that kind, so the order of the tests decides the
    // packet's layout. AAXExtParameter<float> refuses bool and is taken by the float branch.
    if (parameter->GetValueAsBool(&flag))
    {
        packet.Set(int32_t(flag ? 1 : 0));
    }
    else if (parameter->GetValueAsFloat(&single))
    {
        packet.Set(single);
    }
    else if (parameter->GetValueAsInt32(&integer))
    {
        packet.Set(integer);
    }
    else if (parameter->GetValueAsDouble(&wide))
    {
        packet.Set(wide);
    }
    else
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    return AAX_SUCCESS;
}
