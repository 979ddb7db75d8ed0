#pragma once

// The general part of the plug-in's effect-parameters object: host connection, the list of host
// parameters and its operations, the parameter-values chunk ('elck'), packets to the algorithm
// and MIDI transfers. A subclass supplies the parameters in EffectInit and may answer further
// chunks and custom data. Every host call runs on the host's main thread and answers an
// interface result code; nothing is thrown.

#include "AAX_IEffectParameters.h"
#include "aax/AAXExtChunkDataParser.h"
#include "aax/AAXExtPacketDispatcher.h"
#include "aax/AAXExtParameterList.h"

#include <atomic>
#include <set>
#include <string>
#include <vector>

class AAX_IController;
class AAXExtAutomationDelegate;
struct AAX_CMidiPacket;

// The parameter-values chunk: one record per host parameter except the master bypass.
constexpr AAX_CTypeID kAAXExtControlsChunkID = AAX_FourCC('e', 'l', 'c', 'k');

class AAXExtEffectParameters : public AAX_IEffectParameters
{
public:
    AAXExtEffectParameters();

    AAX_Result Initialize(AAX_IUnknown* hostObject) override;
    AAX_Result Uninitialize() override;
    AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, uint32_t size) override;

    AAX_Result GetNumberOfParameters(int32_t* count) const override;
    AAX_Result GetMasterBypassParameter(AAX_IString* id) const override;
    AAX_Result GetParameterIsAutomatable(AAX_CParamID id, AAX_CBoolean* automatable) const override;
    AAX_Result GetParameterNumberOfSteps(AAX_CParamID id, int32_t* steps) const override;
    AAX_Result GetParameterName(AAX_CParamID id, AAX_IString* name) const override;
    AAX_Result GetParameterNameOfLength(AAX_CParamID id, AAX_IString* name,
                                        int32_t maxLength) const override;
    AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID id, double* value) const override;
    AAX_Result SetParameterDefaultNormalizedValue(AAX_CParamID id, double value) override;
    AAX_Result GetParameterType(AAX_CParamID id, AAX_EParameterType* type) const override;
    AAX_Result GetParameterOrientation(AAX_CParamID id,
                                       AAX_EParameterOrientation* orientation) const override;
    AAX_Result GetParameter(AAX_CParamID id, AAX_IParameter** parameter) override;
    AAX_Result GetParameterIndex(AAX_CParamID id, int32_t* index) const override;
    AAX_Result GetParameterIDFromIndex(int32_t index, AAX_IString* id) const override;
    AAX_Result GetParameterValueInfo(AAX_CParamID id, int32_t selector,
                                     int32_t* value) const override;
    AAX_Result GetParameterValueFromString(AAX_CParamID id, double* value,
                                           const AAX_IString& text) const override;
    AAX_Result GetParameterStringFromValue(AAX_CParamID id, double value, AAX_IString* text,
                                           int32_t maxLength) const override;
    AAX_Result GetParameterValueString(AAX_CParamID id, AAX_IString* text,
                                       int32_t maxLength) const override;
    AAX_Result GetParameterNormalizedValue(AAX_CParamID id, double* value) const override;
    AAX_Result SetParameterNormalizedValue(AAX_CParamID id, double value) override;
    AAX_Result SetParameterNormalizedRelative(AAX_CParamID id, double delta) override;
    AAX_Result TouchParameter(AAX_CParamID id) override;
    AAX_Result ReleaseParameter(AAX_CParamID id) override;
    AAX_Result UpdateParameterTouch(AAX_CParamID id, AAX_CBoolean touched) override;
    AAX_Result UpdateParameterNormalizedValue(AAX_CParamID id, double value,
                                              AAX_EUpdateSource source) override;
    AAX_Result UpdateParameterNormalizedRelative(AAX_CParamID id, double delta) override;
    AAX_Result GenerateCoefficients() override;
    AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) const override;

    AAX_Result GetNumberOfChunks(int32_t* count) const override;
    AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const override;
    AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) override;
    AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) override;
    AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) override;
    AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk,
                                  AAX_CBoolean* isEqual) const override;
    AAX_Result GetNumberOfChanges(int32_t* changes) const override;

    AAX_Result TimerWakeup() override;
    AAX_Result GetCurveData(AAX_CTypeID curveType, const float* values, uint32_t count,
                            float* output) const override;
    AAX_Result GetCustomData(AAX_CTypeID typeID, uint32_t size, void* data,
                             uint32_t* written) const override;
    AAX_Result SetCustomData(AAX_CTypeID typeID, uint32_t size, const void* data) override;
    AAX_Result DoMIDITransfers() override;

    // A MIDI packet received by DoMIDITransfers; does nothing here.
    virtual AAX_Result UpdateMIDINodes(AAX_CFieldIndex field, AAX_CMidiPacket& packet);
    // The subclass creates its parameters and registers its packets here.
    virtual AAX_Result EffectInit();

protected:
    ~AAXExtEffectParameters() override;

    AAX_IController* Controller() const { return controller; }
    AAXExtParameterList& Parameters() { return parameters; }
    const AAXExtParameterList& Parameters() const { return parameters; }
    AAXExtPacketDispatcher& PacketDispatcher() { return packetDispatcher; }

private:
    // Fills the chunk parser with the values of the unfiltered parameters.
    void BuildChunk();
    bool IsFiltered(AAX_CParamID id) const;
    // Whether a record the chunk parser holds is a float or double that is no finite number.
    bool HoldsNonFiniteValue() const;

    // Which packets' parameters are, found once: a parameter's packets are looked up by
    // identifier only when carriedByPacket says it has some (or was made at another registration
    // count than the dispatcher's).
    void FindCarriedParameters();
    // Counted on whatever thread the host changes a value from, read on another.
    std::atomic<int32_t> changeCount;
    std::vector<uint8_t> carriedByPacket;
    size_t carriedAtRegistrations;
    AAX_IController* controller;
    AAXExtAutomationDelegate* automationDelegate;
    AAXExtParameterList parameters;
    AAXExtPacketDispatcher packetDispatcher;
    AAXExtChunkDataParser chunkParser;
    int32_t chunkSize;
    std::set<std::string> filteredParameters;
};
