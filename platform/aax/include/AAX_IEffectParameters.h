#pragma once

// The effect-parameters object of one effect instance: the host initialises it with the host
// object, lists, reads, converts and automates its parameters, stores and restores its state as
// chunks, asks for packets to the algorithm and exchanges MIDI and custom data with it. Created
// by the description's procedure kAAX_ProcPtrID_Create_EffectParameters with one reference; the
// host releases it. Called on the host's main thread.
//
// This base supplies the reference counting (the object deletes itself when the last reference
// goes), answers queries for kAAX_IID_EffectParameters and counts itself among the bundle's
// live objects.

#include "AAX_Errors.h"
#include "AAX_IUnknown.h"
#include "AAX_LiveObjects.h"

#include <atomic>

// Notification kAAX_Notification_MaxBufferLength: data is one int32_t, the largest buffer length
// the host renders the instance with from now on. A host sends it on the main thread after
// Initialize and before the first render, and again when its buffer size changes, never while
// the instance renders; the instance sizes its buffers from it.
constexpr AAX_CTypeID kAAX_Notification_MaxBufferLength = AAX_FourCC('m', 'x', 'b', 'f');

class AAX_IString;
class AAX_IParameter;
struct AAX_SPlugInChunk;

class AAX_IEffectParameters : public AAX_IUnknown
{
public:
    AAX_IEffectParameters() : references(1) { AAX_AddLiveObject(); }
    AAX_IEffectParameters(const AAX_IEffectParameters&) = delete;
    AAX_IEffectParameters& operator=(const AAX_IEffectParameters&) = delete;

    uint32_t AddRef() override { return ++references; }
    uint32_t Release() override
    {
        const uint32_t left = --references;
        if (left == 0)
        {
            delete this;
        }
        return left;
    }

    virtual AAX_Result Initialize(AAX_IUnknown* hostObject) = 0;
    virtual AAX_Result Uninitialize() = 0;
    virtual AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, uint32_t size) = 0;

    virtual AAX_Result GetNumberOfParameters(int32_t* count) const = 0;
    virtual AAX_Result GetMasterBypassParameter(AAX_IString* id) const = 0;
    virtual AAX_Result GetParameterIsAutomatable(AAX_CParamID id,
                                                 AAX_CBoolean* automatable) const = 0;
    virtual AAX_Result GetParameterNumberOfSteps(AAX_CParamID id, int32_t* steps) const = 0;
    virtual AAX_Result GetParameterName(AAX_CParamID id, AAX_IString* name) const = 0;
    virtual AAX_Result GetParameterNameOfLength(AAX_CParamID id, AAX_IString* name,
                                                int32_t maxLength) const = 0;
    virtual AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID id, double* value) const = 0;
    virtual AAX_Result SetParameterDefaultNormalizedValue(AAX_CParamID id, double value) = 0;
    virtual AAX_Result GetParameterType(AAX_CParamID id, AAX_EParameterType* type) const = 0;
    virtual AAX_Result GetParameterOrientation(AAX_CParamID id,
                                               AAX_EParameterOrientation* orientation) const = 0;
    virtual AAX_Result GetParameter(AAX_CParamID id, AAX_IParameter** parameter) = 0;
    virtual AAX_Result GetParameterIndex(AAX_CParamID id, int32_t* index) const = 0;
    virtual AAX_Result GetParameterIDFromIndex(int32_t index, AAX_IString* id) const = 0;
    virtual AAX_Result GetParameterValueInfo(AAX_CParamID id, int32_t selector,
                                             int32_t* value) const = 0;
    virtual AAX_Result GetParameterValueFromString(AAX_CParamID id, double* value,
                                                   const AAX_IString& text) const = 0;
    virtual AAX_Result GetParameterStringFromValue(AAX_CParamID id, double value, AAX_IString* text,
                                                   int32_t maxLength) const = 0;
    virtual AAX_Result GetParameterValueString(AAX_CParamID id, AAX_IString* text,
                                               int32_t maxLength) const = 0;
    virtual AAX_Result GetParameterNormalizedValue(AAX_CParamID id, double* value) const = 0;
    virtual AAX_Result SetParameterNormalizedValue(AAX_CParamID id, double value) = 0;
    virtual AAX_Result SetParameterNormalizedRelative(AAX_CParamID id, double delta) = 0;
    virtual AAX_Result TouchParameter(AAX_CParamID id) = 0;
    virtual AAX_Result ReleaseParameter(AAX_CParamID id) = 0;
    virtual AAX_Result UpdateParameterTouch(AAX_CParamID id, AAX_CBoolean touched) = 0;
    virtual AAX_Result UpdateParameterNormalizedValue(AAX_CParamID id, double value,
                                                      AAX_EUpdateSource source) = 0;
    virtual AAX_Result UpdateParameterNormalizedRelative(AAX_CParamID id, double delta) = 0;
    // Posts the packets of changed parameters to the algorithm's fields.
    virtual AAX_Result GenerateCoefficients() = 0;
    virtual AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) const = 0;

    virtual AAX_Result GetNumberOfChunks(int32_t* count) const = 0;
    virtual AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const = 0;
    // The data size of the chunk; the host then allocates header and data and calls GetChunk.
    virtual AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) = 0;
    virtual AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) = 0;
    virtual AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) = 0;
    virtual AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk,
                                          AAX_CBoolean* isEqual) const = 0;
    virtual AAX_Result GetNumberOfChanges(int32_t* changes) const = 0;

    virtual AAX_Result TimerWakeup() = 0;
    virtual AAX_Result GetCurveData(AAX_CTypeID curveType, const float* values, uint32_t count,
                                    float* output) const = 0;
    virtual AAX_Result GetCustomData(AAX_CTypeID typeID, uint32_t size, void* data,
                                     uint32_t* written) const = 0;
    virtual AAX_Result SetCustomData(AAX_CTypeID typeID, uint32_t size, const void* data) = 0;
    virtual AAX_Result DoMIDITransfers() = 0;

    AAX_Result QueryInterface(AAX_CTypeID interfaceID, void** out) override
    {
        if (out == nullptr)
        {
            return AAX_ERROR_NULL_OBJECT;
        }
        if (interfaceID == kAAX_IID_EffectParameters)
        {
            AddRef();
            *out = this;
            return AAX_SUCCESS;
        }
        *out = nullptr;
        return AAX_ERROR_UNIMPLEMENTED;
    }

protected:
    ~AAX_IEffectParameters() override { AAX_RemoveLiveObject(); }

private:
    std::atomic<uint32_t> references;
};
