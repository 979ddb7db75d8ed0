#pragma once

// Sends parameter values to the algorithm's private data fields: each registration ties a
// parameter identifier to the packet of one field and a handler that fills it. When the host
// updates a parameter its packets are marked dirty; Dispatch (the host's GenerateCoefficients)
// refreshes every dirty packet and posts it through the controller. Several identifiers may
// share one field's packet. Every operation runs under an owner-thread lock, so an operation
// reached again on the same thread passes through.

#include "AAX_CPacket.h"
#include "AAX_CPacketHandler.h"
#include "aax/AAXExtMutex.h"

#include <atomic>
#include <functional>
#include <map>
#include <string>

class AAX_IController;
class AAX_IEffectParameters;

class AAXExtPacketDispatcher
{
public:
    typedef AAX_CPacketHandler<AAXExtPacketDispatcher> CHandler;

    AAXExtPacketDispatcher();
    ~AAXExtPacketDispatcher();
    AAXExtPacketDispatcher(const AAXExtPacketDispatcher&) = delete;
    AAXExtPacketDispatcher& operator=(const AAXExtPacketDispatcher&) = delete;

    // Neither is owned.
    AAX_Result Initialize(AAX_IController* controller, AAX_IEffectParameters* effectParameters);
    AAX_Result RegisterPacket(AAX_CParamID id, AAX_CFieldIndex field, const CHandler& handler);
    AAX_Result SetDirty(AAX_CParamID id, bool dirty);
    // Whether a registration carries the parameter id; how many registrations were made so far
    // (a caller that learned the first for each parameter asks again when this moves).
    bool Carries(AAX_CParamID id);
    size_t GetRegistrationCount() const { return registrationCount.load(); }
    // The result of the last post; 0 when nothing was posted (nothing is looked at when no
    // packet was marked since the last call).
    AAX_Result Dispatch();
    // The handler target: the parameter's value as a 4-byte integer (bool), a 4-byte float, a
    // 4-byte integer or an 8-byte double, the first kind the parameter has.
    AAX_Result GenerateSingleValuePacket(AAX_CParamID id, AAX_CPacket& packet);

private:
    std::map<AAX_CFieldIndex, AAX_CPacket*> packets;
    // Looked up by the identifier's text without a string made for it.
    std::multimap<std::string, std::pair<AAX_CPacket*, CHandler*>, std::less<>> registrations;
    std::atomic<size_t> registrationCount{0};
    // Set with a packet marked dirty (a new one is), cleared when Dispatch looks.
    std::atomic<bool> anyDirty{false};
    AAX_IController* controller;
    AAX_IEffectParameters* effectParameters;
    AAXExtMutex lock;
};
