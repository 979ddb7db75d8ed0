/*
 * Builds the effect description from the top down: AAXPluginDescribeEffects creates the
 * descriptor, AAXPluginDescribeEffect gives it names, creation procedures and components, and
 * AAXPluginDescribeAlgorithm fills a component with what the render procedure needs. The
 * descriptor is added to the collection only once it has been described successfully. The name
 * texts travel as one string with line breaks and are split again where the host wants them one by
 * one.
 */
#include "aax/AAXPlugin/AAXPluginDescribeEffects.h"

#include "AAX_ICollection.h"
#include "AAX_IComponentDescriptor.h"
#include "AAX_IEffectDescriptor.h"
#include "AAX_IPropertyMap.h"
#include "aax/AAXPlugin/AAXPluginCreateGUI.h"
#include "aax/AAXPlugin/CAAXPluginAudioProcessor.h"
#include "aax/AAXPlugin/CAAXPluginParameters.h"
#include "audio/dsp/IFilter.h"
#include "audio/plugin/CAudioPluginInternalsBase.h"
#include "core/CoreUtilities/ShortenText.h"
#include "core/System/CCodeModule.h"
#include "datamodel/Objects/CProductInfo.h"
#include "effects/PluginDefinition.h"

#include <memory>

using Orvex::Core::CCharString;

const char* const kAAXPluginEffectIDPrefix = "com.skarvel-audio.aax.";

namespace
{

const char kManufacturerName[] = "Skarvel Audio";
const int32_t kManufacturerID = int32_t(AAX_FourCC('s', 'k', 'r', 'v'));

} // namespace

// The count alone picks the format, so 4 channels give Quad and 6 give 5.1. Zero, negative counts
// and counts above 8 give None.
AAX_EStemFormat AAXPluginStemFormat(int channels)
{
    switch (channels)
    {
    case 1:
        return AAX_eStemFormat_Mono;
    case 2:
        return AAX_eStemFormat_Stereo;
    case 3:
        return AAX_eStemFormat_LCR;
    case 4:
        return AAX_eStemFormat_Quad;
    case 5:
        return AAX_eStemFormat_5_0;
    case 6:
        return AAX_eStemFormat_5_1;
    // Never used by this effect (1 or 2 channels); index and count kept in step.
    case 7:
        return 0x00070007;
    case 8:
        return 0x00080008;
    default:
        return AAX_eStemFormat_None;
    }
}

CCharString AAXPluginShortName(const char* name, int maxLength)
{
    // The replacements come before shortening, which could otherwise cut through the text they
    // look for. "Skarvel's Gate" becomes "SK Gate", whose 7 characters already fit the limit of 8.
    CCharString copy(name);
    copy.Replace("Skarvel's", "SK");
    copy.Replace("AAX", "");
    return Orvex::SkinEngine::ShortenText(copy, maxLength);
}

CCharString AAXPluginNames(const Orvex::DataModel::Objects::CProductInfo& info)
{
    const char* productName = info.GetName();
    CCharString full(productName);
    // The patterns with a leading space must come first: "Gain (Stereo)" becomes "Gain S", while
    // the bare pattern would leave two spaces. The bare patterns then catch names written without
    // the space, so "Gain(Stereo)" gives "Gain S" too.
    full.Replace(" (Stereo)", " S");
    full.Replace(" (Mono)", " M");
    full.Replace(" (Dual)", " Dual");
    full.Replace("(Stereo)", " S");
    full.Replace("(Mono)", " M");
    full.Replace("(Dual)", " Dual");
    CCharString lines = Orvex::SkinEngine::ShortenText(full, 31);
    lines.Append("\n");
    // The two shorter lines start again from the product name, not from the text abbreviated
    // above.
    lines.AppendString(AAXPluginShortName(productName, 16));
    lines.Append("\n");
    lines.AppendString(AAXPluginShortName(productName, 8));
    return lines;
}

void AAXPluginDescribeAlgorithm(Orvex::Audio::DSP::IProcessInfo& processInfo,
                                AAX_IComponentDescriptor* component, int32_t componentID, bool mono)
{
    using namespace OrvexExt::AAXPlugin;
    // The bypass packet is a 4-byte float; the processor's address takes a pointer's size.
    component->AddPrivateData(eFieldBypassPacket, 4, AAX_ePrivateDataOptions_Default);
    // AAXPluginRenderAudio copies a pointer back out of this field and skips the instance while it
    // is null.
    component->AddPrivateData(eFieldProcessor, int32_t(sizeof(void*)),
                              AAX_ePrivateDataOptions_Default);
    // CAAXPluginAudioProcessor::Process reads its buffers, length and MIDI nodes through these
    // same field indexes, so both sides have to change together.
    component->AddAudioIn(eFieldAudioIn);
    component->AddAudioOut(eFieldAudioOut);
    component->AddAudioBufferLength(eFieldBufferLength);

    const char* productName = PluginGetProductInfo()->GetName();
    component->AddMIDINode(eFieldMIDIIn, AAX_eMIDINodeType_LocalInput, productName, 0xFFFF);
    CCharString outputName(productName);
    outputName.Append(" Out");
    component->AddMIDINode(eFieldMIDIOut, AAX_eMIDINodeType_LocalOutput, outputName.GetString(),
                           0xFFFF);

    AAX_IPropertyMap* properties = component->NewPropertyMap();
    if (properties == nullptr)
    {
        return;
    }
    properties->AddProperty(AAX_eProperty_ManufacturerID, kManufacturerID);
    properties->AddProperty(AAX_eProperty_ProductID, PluginGetAAXProductId());
    properties->AddProperty(AAX_eProperty_CanBypass, 1);
    // The mono component keeps one input and one output whatever the filter has; otherwise the
    // filter's own counts replace these.
    int inputs = 1;
    int outputs = 1;
    if (!mono)
    {
        Orvex::Audio::Plugin::GetProcessChannelCounts(processInfo, inputs, outputs);
    }
    properties->AddProperty(AAX_eProperty_InputStemFormat, AAXPluginStemFormat(inputs));
    properties->AddProperty(AAX_eProperty_OutputStemFormat, AAXPluginStemFormat(outputs));
    // The manufacturer and product IDs are the same for both components; this ID, 0 for the main
    // one and 1 for the extra mono one, tells them apart.
    properties->AddProperty(AAX_eProperty_PlugInID_Native, componentID);
    component->AddProcessProc_Native(AAXPluginRenderAudio, properties, nullptr, nullptr, nullptr);
}

AAX_Result AAXPluginDescribeEffect(Orvex::Audio::DSP::IProcessInfo& processInfo,
                                   AAX_IEffectDescriptor* descriptor)
{
    const CCharString names = AAXPluginNames(*PluginGetProductInfo());
    Orvex::Core::CCharStringTokenizer lines(names, '\n');
    // The names are added from the longest to the shortest, in the order AAXPluginNames wrote
    // them.
    for (lines.First(); !lines.IsAtEnd(); lines.Next())
    {
        descriptor->AddName(lines.GetToken().GetString());
    }
    // Both creation procedures are passed as the same generic pointer type, so only the ID beside
    // each tells the host which one it is calling.
    descriptor->AddProcPtr(reinterpret_cast<AAX_CProcPtr>(AAXPluginCreateEffectParameters),
                           kAAX_ProcPtrID_Create_EffectParameters);
    descriptor->AddProcPtr(reinterpret_cast<AAX_CProcPtr>(AAXPluginCreateGUI),
                           kAAX_ProcPtrID_Create_EffectGUI);

    AAX_IComponentDescriptor* component = descriptor->NewComponentDescriptor();
    if (component == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    AAXPluginDescribeAlgorithm(processInfo, component, 0, false);
    AAX_Result result = descriptor->AddComponent(component);

    int inputs = 0;
    int outputs = 0;
    Orvex::Audio::Plugin::GetProcessChannelCounts(processInfo, inputs, outputs);
    // A filter that is already one in, one out gets no extra component, as it would repeat the
    // same layout. A filter with two inputs and two outputs gets one if the definition asks for
    // it.
    if (PluginHasMonoComponent() && !(inputs == 1 && outputs == 1))
    {
        AAX_IComponentDescriptor* monoComponent = descriptor->NewComponentDescriptor();
        if (monoComponent == nullptr)
        {
            return AAX_ERROR_NULL_OBJECT;
        }
        AAXPluginDescribeAlgorithm(processInfo, monoComponent, 1, true);
        result = descriptor->AddComponent(monoComponent);
    }
    return result;
}

AAX_Result AAXPluginDescribeEffects(AAX_ICollection* collection)
{
    if (collection == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    AAX_IEffectDescriptor* descriptor = collection->NewDescriptor();
    if (descriptor == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    std::unique_ptr<Orvex::Audio::DSP::IFilter> filter(PluginCreateFilter());
    if (filter == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    const AAX_Result described = AAXPluginDescribeEffect(filter->GetProcessInfo(), descriptor);
    // The process info passed above comes from the filter, so the filter has to live until the
    // description is done.
    filter.reset();
    // A failed description ends here, before the effect or any package detail reaches the
    // collection.
    if (described != AAX_SUCCESS)
    {
        return described;
    }

    CCharString effectID(kAAXPluginEffectIDPrefix);
    // The identifier depends on the module's file name, so renaming the binary gives the host a
    // different effect identifier.
    effectID.Append(Orvex::System::CCodeModule::FromAddress().GetFileName());
    const AAX_Result result = collection->AddEffect(effectID.GetString(), descriptor);
    collection->SetManufacturerName(kManufacturerName);
    // The package carries the same three names as the effect.
    const CCharString names = AAXPluginNames(*PluginGetProductInfo());
    Orvex::Core::CCharStringTokenizer lines(names, '\n');
    for (lines.First(); !lines.IsAtEnd(); lines.Next())
    {
        collection->AddPackageName(lines.GetToken().GetString());
    }
    collection->SetPackageVersion(1);
    return result;
}
