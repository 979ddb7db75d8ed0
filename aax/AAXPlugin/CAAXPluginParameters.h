#pragma once

// The effect-parameters object of one instance of the plug-in: where the adapter meets the
// framework. It owns the instance's plug-in core (with the filter and the editor object), one
// adapter per framework parameter, and the render object; at initialisation it makes one host
// parameter per framework parameter, configures the render object and hands it to the
// algorithm. It answers the state chunk ('skrv', the core's "Preset" document) besides the
// base's parameter-values chunk, and hands the editor object to the GUI object as custom data
// 'igui'. Host calls run on the main thread.

#include "aax/AAXExtEffectParameters.h"
#include "aax/AAXPlugin/CAAXPluginAudioProcessor.h"
#include "aax/AAXPlugin/CAAXPluginParamsAdapter.h"
#include "audio/plugin/CAudioPluginInternals.h"

namespace OrvexExt::AAXPlugin
{

// The state chunk: the text of the core's state document and its terminator.
constexpr AAX_CTypeID kAAXPluginStateChunkID = AAX_FourCC('s', 'k', 'r', 'v');
// Custom data: the address of the instance's editor object (a pointer-sized value).
constexpr AAX_CTypeID kAAXPluginGUICustomDataID = AAX_FourCC('i', 'g', 'u', 'i');

class CAAXPluginParameters : public AAXExtEffectParameters
{
public:
    CAAXPluginParameters();

    // The last reference's release deletes the instance once its editor's menus and modal runs
    // have returned (a host's call on its loop runs inside them).
    uint32_t Release() override;

    AAX_Result GetNumberOfChunks(int32_t* count) const override;
    AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const override;
    AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) override;
    AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) override;
    // The state chunk is read here too, so that a host can load a preset document into an
    // instance; its size is not counted among the chunks, so hosts store the parameter values
    // only.
    AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) override;
    AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk,
                                  AAX_CBoolean* isEqual) const override;
    AAX_Result GetCustomData(AAX_CTypeID typeID, uint32_t size, void* data,
                             uint32_t* written) const override;
    AAX_Result EffectInit() override;
    // The host's largest buffer length (kAAX_Notification_MaxBufferLength) sizes the core's
    // buffers; other notifications go to the base.
    AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, uint32_t size) override;

    // Reads a state chunk into the core: 0, or AAX_ERROR_MALFORMED_CHUNK when its data holds no
    // terminated text or the text is not a state document (nothing changes then).
    virtual AAX_Result SetStateChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk);
    virtual AAX_Result CompareStateChunk(const AAX_SPlugInChunk* chunk,
                                         AAX_CBoolean* isEqual) const;

    // For tests and the editor side.
    Orvex::Audio::Plugin::CAudioPluginInternals& GetCore() { return core; }
    CAAXPluginParamsAdapter& GetInputParams() { return inputParams; }
    CAAXPluginConstParamsAdapter& GetOutputParams() { return outputParams; }

protected:
    ~CAAXPluginParameters() override;

private:
    struct CDefinition;
    explicit CAAXPluginParameters(const CDefinition& definition);

    // The core's state document as text (new[]); false when it cannot be written.
    bool WriteStateText(char*& text) const;

    Orvex::Audio::Plugin::CAudioPluginInternals core;
    CAAXPluginParamsAdapter inputParams;
    CAAXPluginConstParamsAdapter outputParams;
    CAAXPluginAudioProcessor processor;
    // The data size the last state-chunk size request answered (0: none).
    uint32_t stateChunkSize;
};

} // namespace OrvexExt::AAXPlugin

// Creation procedure kAAX_ProcPtrID_Create_EffectParameters: a new instance's object, owned by
// the host.
AAX_IEffectParameters* AAXPluginCreateEffectParameters();
