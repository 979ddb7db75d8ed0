/*
 * Holds one counted reference to the host's controller for its whole life, taken in the
 * constructor and given back in the destructor. The pointer does not change in between, so each
 * forwarding method tests it and passes arguments and result through unchanged. The host object
 * itself is not kept.
 */
#pragma once

// The controller over a host object: queries the host's controller interface once and forwards
// every call to it; without one every call answers AAX_ERROR_NULL_OBJECT.

#include "AAX_Errors.h"
#include "AAX_IController.h"
#include "AAX_IHostController.h"

class AAX_VController : public AAX_IController
{
public:
    explicit AAX_VController(AAX_IUnknown* hostObject) : host(nullptr)
    {
        void* queried = nullptr;
        if (hostObject != nullptr &&
            hostObject->QueryInterface(kAAX_IID_HostController, &queried) == AAX_SUCCESS)
        {
            // The successful query already added the reference held here, so no AddRef follows.
            // The cast relies on the void pointer having been stored from an AAX_IHostController
            // pointer.
            host = static_cast<AAX_IHostController*>(queried);
        }
    }
    ~AAX_VController() override
    {
        if (host != nullptr)
        {
            host->Release();
        }
    }
    // A copy would share the pointer without a reference of its own, and both destructors would
    // release it.
    AAX_VController(const AAX_VController&) = delete;
    AAX_VController& operator=(const AAX_VController&) = delete;

    bool IsValid() const { return host != nullptr; }

    AAX_Result GetSampleRate(AAX_CSampleRate* sampleRate) const override
    {
        return host != nullptr ? host->GetSampleRate(sampleRate) : AAX_ERROR_NULL_OBJECT;
    }
    AAX_Result GetInputStemFormat(AAX_EStemFormat* format) const override
    {
        return host != nullptr ? host->GetInputStemFormat(format) : AAX_ERROR_NULL_OBJECT;
    }
    AAX_Result GetOutputStemFormat(AAX_EStemFormat* format) const override
    {
        return host != nullptr ? host->GetOutputStemFormat(format) : AAX_ERROR_NULL_OBJECT;
    }
    AAX_Result PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size) override
    {
        return host != nullptr ? host->PostPacket(field, data, size) : AAX_ERROR_NULL_OBJECT;
    }
    AAX_Result SetSignalLatency(int32_t samples) override
    {
        return host != nullptr ? host->SetSignalLatency(samples) : AAX_ERROR_NULL_OBJECT;
    }
    AAX_Result GetSignalLatency(int32_t* samples) const override
    {
        return host != nullptr ? host->GetSignalLatency(samples) : AAX_ERROR_NULL_OBJECT;
    }
    AAX_Result GetNextMIDIPacket(AAX_CFieldIndex* port, AAX_CMidiPacket* packet) override
    {
        return host != nullptr ? host->GetNextMIDIPacket(port, packet) : AAX_ERROR_NULL_OBJECT;
    }

private:
    // Null after a null host object or a failed query.
    AAX_IHostController* host;
};
