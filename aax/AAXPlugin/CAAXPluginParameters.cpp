#include "aax/AAXPlugin/CAAXPluginParameters.h"

#include "AAX_IController.h"
#include "AAX_SPlugInChunk.h"
#include "aax/AAXExtString.h"
#include "aax/AAXPlugin/CAAXPluginParameter.h"
#include "audio/dsp/IFilter.h"
#include "audio/dsp/IProcessInfo.h"
#include "audio/plugin/IPluginGUI.h"
#include "effects/PluginDefinition.h"

#include <string.h>

namespace OrvexExt::AAXPlugin
{

namespace
{

const char kStateChunkName[] = "Skarvel Audio Plugin State";

// The text of a state chunk: the bytes before its terminator, the last byte of its data (or,
// where that is no terminator, before the first one within the data). Null when the data holds
// none.
const char* StateChunkText(const AAX_SPlugInChunk* chunk, int32_t& length)
{
    if (chunk == nullptr || chunk->size < 1)
    {
        return nullptr;
    }
    const unsigned char* data = AAX_ChunkData(chunk);
    const void* end = memchr(data, 0, size_t(chunk->size));
    if (end == nullptr)
    {
        return nullptr;
    }
    // The text is all before the terminator, NULs inside it included, so that the document's
    // reader sees what the text is (a UTF-16 text has a NUL in its first character).
    length = data[chunk->size - 1] == 0 ? chunk->size - 1
                                        : int32_t(static_cast<const unsigned char*>(end) - data);
    return reinterpret_cast<const char*>(data);
}

} // namespace

// The plug-in definition's results, made in the order the core expects them.
struct CAAXPluginParameters::CDefinition
{
    CDefinition()
        : gui(PluginCreateGUI()), model(PluginCreateModel()),
          refreshRate(PluginGetDefaultOutputRefreshRate()), filter(PluginCreateFilter())
    {
    }
    Orvex::Audio::Plugin::IPluginGUI* gui;
    Orvex::Audio::Plugin::IAudioPluginModel* model;
    double refreshRate;
    Orvex::Audio::DSP::IFilter* filter;
};

CAAXPluginParameters::CAAXPluginParameters() : CAAXPluginParameters(CDefinition()) {}

CAAXPluginParameters::CAAXPluginParameters(const CDefinition& definition)
    : AAXExtEffectParameters(), core(definition.filter, definition.refreshRate, definition.gui,
                                     PluginGetProductInfo(), definition.model),
      inputParams(), outputParams(), processor(&core, &inputParams, &outputParams),
      stateChunkSize(0)
{
    inputParams.Fill(core.GetInputParamInfos(), 0);
    outputParams.Fill(core.GetOutputParamInfos(), core.GetInputParamInfos().GetCount());
}

CAAXPluginParameters::~CAAXPluginParameters()
{
    // The host parameters reach the adapters: they go while the adapters still exist.
    Parameters().RemoveAll();
    core.ReleaseConnections();
}

uint32_t CAAXPluginParameters::Release()
{
    // The base's count is kept above 0 here: this object decides when it goes.
    AddRef();
    if (AAXExtEffectParameters::Release() > 1)
    {
        return AAXExtEffectParameters::Release();
    }
    Orvex::Audio::Plugin::IPluginGUI* editor = core.GetGUI();
    if (editor == nullptr)
    {
        delete this;
        return 0;
    }
    editor->AfterRuns([](void* self) { delete static_cast<CAAXPluginParameters*>(self); }, this);
    return 0;
}

AAX_Result CAAXPluginParameters::EffectInit()
{
    AAX_IController* controller = Controller();
    AAX_EStemFormat inputFormat = AAX_eStemFormat_None;
    AAX_EStemFormat outputFormat = AAX_eStemFormat_None;
    controller->GetInputStemFormat(&inputFormat);
    controller->GetOutputStemFormat(&outputFormat);
    const int hostInputs = int(uint32_t(inputFormat) & 0xFFF);
    const int hostOutputs = int(uint32_t(outputFormat) & 0xFFF);
    // A host output beyond the filter's would be left unwritten: the layout is refused. Fewer
    // host channels than the filter's are served (silence in, scratch out).
    if (hostOutputs > core.GetFilter()->GetProcessInfo().GetOutputs().GetCount())
    {
        return AAX_ERROR_UNIMPLEMENTED;
    }

    AAXExtString bypassID;
    GetMasterBypassParameter(&bypassID);
    if (inputParams.GetCount() > 0)
    {
        inputParams.GetElement(0).SetIdentifier(bypassID.Get());
    }

    for (int i = 0; i < inputParams.GetCount(); ++i)
    {
        auto* parameter = new CAAXPluginParameter(inputParams.GetElement(i), "");
        if (!Parameters().AddParameter(parameter))
        {
            delete parameter;
        }
    }
    for (int i = 0; i < outputParams.GetCount(); ++i)
    {
        auto* parameter = new CAAXPluginParameter(outputParams.GetElement(i), "OUT:");
        if (!Parameters().AddParameter(parameter))
        {
            delete parameter;
        }
    }

    PacketDispatcher().RegisterPacket(
        bypassID.Get(), eFieldBypassPacket,
        AAXExtPacketDispatcher::CHandler(&PacketDispatcher(),
                                         &AAXExtPacketDispatcher::GenerateSingleValuePacket));

    AAX_CSampleRate sampleRate = 44100.0;
    controller->GetSampleRate(&sampleRate);
    processor.SetHostChannelCounts(hostInputs, hostOutputs);
    processor.SetSampleRate(sampleRate);

    // Only a configured processor reaches the audio thread. Its address travels in a field of
    // the pointer's own size.
    CAAXPluginAudioProcessor* address = &processor;
    controller->PostPacket(eFieldProcessor, &address, sizeof(address));

    core.InitConnections(&inputParams, &outputParams);
    controller->SetSignalLatency(core.GetFilter()->GetLatency());
    return AAX_SUCCESS;
}

AAX_Result CAAXPluginParameters::NotificationReceived(AAX_CTypeID type, const void* data,
                                                      uint32_t size)
{
    if (type != kAAX_Notification_MaxBufferLength)
    {
        return AAXExtEffectParameters::NotificationReceived(type, data, size);
    }
    if (data == nullptr || size < sizeof(int32_t))
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    int32_t length = 0;
    memcpy(&length, data, sizeof length);
    // Hosts may send it while audio runs: the processor keeps its block out while the buffers
    // change.
    processor.SetMaxBlockLength(length);
    return AAX_SUCCESS;
}

AAX_Result CAAXPluginParameters::GetNumberOfChunks(int32_t* count) const
{
    // The state chunk follows the base's: the host keeps the MIDI and automation settings,
    // the skin choice and the model's state with its projects, not only the parameter values.
    const AAX_Result result = AAXExtEffectParameters::GetNumberOfChunks(count);
    if (result == AAX_SUCCESS && count != nullptr)
    {
        ++*count;
    }
    return result;
}

AAX_Result CAAXPluginParameters::GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const
{
    int32_t count = 0;
    AAXExtEffectParameters::GetNumberOfChunks(&count);
    if (index == count && chunkID != nullptr)
    {
        *chunkID = kAAXPluginStateChunkID;
        return AAX_SUCCESS;
    }
    return AAXExtEffectParameters::GetChunkIDFromIndex(index, chunkID);
}

bool CAAXPluginParameters::WriteStateText(char*& text) const
{
    text = nullptr;
    return core.SaveState(text) && text != nullptr;
}

AAX_Result CAAXPluginParameters::GetChunkSize(AAX_CTypeID chunkID, uint32_t* size)
{
    if (chunkID != kAAXPluginStateChunkID)
    {
        return AAXExtEffectParameters::GetChunkSize(chunkID, size);
    }
    if (size == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    char* text = nullptr;
    stateChunkSize = WriteStateText(text) ? uint32_t(strlen(text)) + 1 : 0;
    delete[] text;
    *size = stateChunkSize;
    return AAX_SUCCESS;
}

AAX_Result CAAXPluginParameters::GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk)
{
    if (chunkID != kAAXPluginStateChunkID)
    {
        return AAXExtEffectParameters::GetChunk(chunkID, chunk);
    }
    if (chunk == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    char* text = nullptr;
    if (!WriteStateText(text))
    {
        delete[] text;
        return AAX_SUCCESS;
    }
    // The host allocated what the size request answered; a state that grew since would not fit.
    const uint32_t size = uint32_t(strlen(text)) + 1;
    if (stateChunkSize == 0 || size != stateChunkSize)
    {
        delete[] text;
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;
    }
    chunk->size = int32_t(size);
    memset(chunk->name, 0, sizeof(chunk->name));
    memcpy(chunk->name, kStateChunkName, sizeof(kStateChunkName) - 1);
    memcpy(AAX_ChunkData(chunk), text, size);
    delete[] text;
    return AAX_SUCCESS;
}

AAX_Result CAAXPluginParameters::SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk)
{
    if (chunkID == kAAXPluginStateChunkID)
    {
        return SetStateChunk(chunkID, chunk);
    }
    return AAXExtEffectParameters::SetChunk(chunkID, chunk);
}

AAX_Result CAAXPluginParameters::CompareActiveChunk(const AAX_SPlugInChunk* chunk,
                                                    AAX_CBoolean* isEqual) const
{
    return CompareStateChunk(chunk, isEqual);
}

AAX_Result CAAXPluginParameters::SetStateChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk)
{
    if (chunkID != kAAXPluginStateChunkID)
    {
        return AAXExtEffectParameters::SetChunk(chunkID, chunk);
    }
    int32_t length = 0;
    const char* text = StateChunkText(chunk, length);
    if (text == nullptr || !core.LoadState(text, length))
    {
        return AAX_ERROR_MALFORMED_CHUNK;
    }
    return AAX_SUCCESS;
}

AAX_Result CAAXPluginParameters::CompareStateChunk(const AAX_SPlugInChunk* chunk,
                                                   AAX_CBoolean* isEqual) const
{
    const AAX_Result result = AAXExtEffectParameters::CompareActiveChunk(chunk, isEqual);
    if (result != AAX_SUCCESS || *isEqual == 0 || chunk->chunkID != kAAXPluginStateChunkID)
    {
        return result;
    }
    *isEqual = 0;
    int32_t length = 0;
    const char* stored = StateChunkText(chunk, length);
    char* current = nullptr;
    if (stored != nullptr && WriteStateText(current))
    {
        *isEqual =
            size_t(length) == strlen(current) && memcmp(current, stored, size_t(length)) == 0;
    }
    delete[] current;
    return AAX_SUCCESS;
}

AAX_Result CAAXPluginParameters::GetCustomData(AAX_CTypeID typeID, uint32_t size, void* data,
                                               uint32_t* written) const
{
    if (typeID != kAAXPluginGUICustomDataID)
    {
        return AAXExtEffectParameters::GetCustomData(typeID, size, data, written);
    }
    // The editor object's address travels in a field of the pointer's own size.
    Orvex::Audio::Plugin::IPluginGUI* gui =
        const_cast<Orvex::Audio::Plugin::CAudioPluginInternals&>(core).GetGUI();
    if (size != sizeof(gui) || data == nullptr)
    {
        if (written != nullptr)
        {
            *written = 0;
        }
        return AAX_ERROR_NULL_OBJECT;
    }
    memcpy(data, &gui, sizeof(gui));
    if (written != nullptr)
    {
        *written = sizeof(gui);
    }
    return AAX_SUCCESS;
}

} // namespace OrvexExt::AAXPlugin

AAX_IEffectParameters* AAXPluginCreateEffectParameters()
{
    return new OrvexExt::AAXPlugin::CAAXPluginParameters();
}
