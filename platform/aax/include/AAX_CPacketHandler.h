#pragma once

// A copyable handler that fills a packet for a parameter by calling one member operation of its
// target; without a target it answers AAX_ERROR_NULL_OBJECT.

#include "AAX_CPacket.h"
#include "AAX_Errors.h"

template <class T> class AAX_CPacketHandler
{
public:
    typedef AAX_Result (T::*Handler)(AAX_CParamID id, AAX_CPacket& packet);

    AAX_CPacketHandler() : target(nullptr), handler(nullptr) {}
    AAX_CPacketHandler(T* targetObject, Handler handlerFunction)
        : target(targetObject), handler(handlerFunction)
    {
    }

    // A new copy owned by the caller.
    AAX_CPacketHandler* Clone() const { return new AAX_CPacketHandler(*this); }

    AAX_Result Call(AAX_CParamID id, AAX_CPacket& packet) const
    {
        if (target == nullptr || handler == nullptr)
        {
            return AAX_ERROR_NULL_OBJECT;
        }
        return (target->*handler)(id, packet);
    }

private:
    T* target;
    Handler handler;
};
