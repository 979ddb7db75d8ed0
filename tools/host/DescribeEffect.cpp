/*
 * Prints a plug-in bundle as text: first what its collection declares (effects, components, their
 * fields and properties), then what a live instance reports (parameters with their current value
 * and range), and last the factory presets. Text goes to the stream as it is gathered, so a
 * failure in a later stage returns false with the earlier text already written.
 */
#include "tools/host/DescribeEffect.h"

#include "AAX_IEffectParameters.h"
#include "platform/aax/host/CHostBundle.h"
#include "platform/aax/host/CHostInstance.h"
#include "platform/aax/host/CHostString.h"
#include "tools/host/CParameterTable.h"
#include "tools/host/CRenderSession.h"
#include "tools/host/MessageText.h"
#include "tools/host/StateFiles.h"

namespace PhaserHost
{

namespace
{

std::string FourCC(int32_t value)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const char c = char((uint32_t(value) >> shift) & 0xFF);
        text += (c >= 32 && c < 127) ? c : '?';
    }
    return text;
}

const char* FieldKind(AAXHost::EFieldKind kind)
{
    switch (kind)
    {
    case AAXHost::EFieldKind::PrivateData:
        return "private data";
    case AAXHost::EFieldKind::AudioIn:
        return "audio input";
    case AAXHost::EFieldKind::AudioOut:
        return "audio output";
    case AAXHost::EFieldKind::AudioBufferLength:
        return "buffer length";
    // Any kind not listed above is called a MIDI node, so a kind added to the enum needs a case of
    // its own here.
    default:
        return "MIDI node";
    }
}

// Shows the raw value in hex beside its channel count. The label is padded to 18 columns so that
// the input and output lines align.
void PrintStemFormat(FILE* out, const char* label, int32_t format)
{
    fprintf(out, "    %-18s 0x%08X (%d channel%s)\n", label, uint32_t(format),
            AAX_StemFormatChannelCount(format), AAX_StemFormatChannelCount(format) == 1 ? "" : "s");
}

} // namespace

bool DescribeEffect(const std::string& bundlePath, FILE* out, std::string& error)
{
    AAXHost::CHostBundle bundle;
    if (!CheckBundlePath(bundlePath, error) || !bundle.Load(bundlePath, error))
    {
        return false;
    }
    const AAXHost::CHostCollection& collection = bundle.GetCollection();
    // Every text comes from the disk or the bundle: shown escaped, so that each stays on its
    // line and none drives the terminal.
    fprintf(out, "module: %s\n", PrintableText(bundle.GetModulePath()).c_str());
    fprintf(out, "manufacturer: %s\n", PrintableText(collection.GetManufacturerName()).c_str());
    fprintf(out, "package version: %u\n", collection.GetPackageVersion());
    for (const std::string& name : collection.GetPackageNames())
    {
        // The number is the name's length in bytes before escaping, so it can be smaller than the
        // text between the quotes.
        fprintf(out, "package name: \"%s\" (%zu)\n", PrintableText(name).c_str(), name.size());
    }
    for (const auto& effect : collection.GetEffects())
    {
        fprintf(out, "effect: %s\n", PrintableText(effect.id).c_str());
        for (const std::string& name : effect.descriptor->GetNames())
        {
            fprintf(out, "  name: \"%s\" (%zu)\n", PrintableText(name).c_str(), name.size());
        }
        fprintf(out, "  effect-parameters procedure: %s\n",
                effect.descriptor->GetProcPtr(kAAX_ProcPtrID_Create_EffectParameters) != nullptr
                    ? "yes"
                    : "no");
        fprintf(out, "  editor procedure: %s\n",
                effect.descriptor->GetProcPtr(kAAX_ProcPtrID_Create_EffectGUI) != nullptr ? "yes"
                                                                                          : "no");
        int index = 0;
        for (const AAXHost::CHostComponentDescriptor* component :
             effect.descriptor->GetComponents())
        {
            fprintf(out, "  component %d:\n", index++);
            for (const auto& field : component->GetFields())
            {
                // The line is built in pieces and ended below: private data adds its size, a MIDI
                // node its direction, name and channels, and the other kinds add nothing.
                fprintf(out, "    field %d: %s", field.index, FieldKind(field.kind));
                if (field.kind == AAXHost::EFieldKind::PrivateData)
                {
                    fprintf(out, ", %d bytes", field.size);
                }
                if (field.kind == AAXHost::EFieldKind::MIDINode)
                {
                    // Any type but a local input is printed as output. The mask has at least four
                    // hex digits, so 1 shows as 0x0001.
                    fprintf(out, ", %s \"%s\", channels 0x%04X",
                            field.midiType == AAX_eMIDINodeType_LocalInput ? "input" : "output",
                            PrintableText(field.name).c_str(), field.channelMask);
                }
                fprintf(out, "\n");
            }
            fprintf(out, "    render procedure: %s\n",
                    component->GetProcessProc() != nullptr ? "yes" : "no");
            fprintf(out, "    manufacturer id:   '%s'\n",
                    FourCC(component->GetProperty(AAX_eProperty_ManufacturerID, 0)).c_str());
            fprintf(out, "    product id:        '%s'\n",
                    FourCC(component->GetProperty(AAX_eProperty_ProductID, 0)).c_str());
            fprintf(out, "    native id:         %d\n",
                    component->GetProperty(AAX_eProperty_PlugInID_Native, -1));
            fprintf(out, "    can bypass:        %s\n",
                    component->GetProperty(AAX_eProperty_CanBypass, 0) != 0 ? "yes" : "no");
            PrintStemFormat(
                out, "input stem format:",
                component->GetProperty(AAX_eProperty_InputStemFormat, AAX_eStemFormat_None));
            PrintStemFormat(
                out, "output stem format:",
                component->GetProperty(AAX_eProperty_OutputStemFormat, AAX_eStemFormat_None));
        }
    }

    // Declared after bundle, so it is destroyed first on every return, while the bundle it was
    // made from still exists.
    AAXHost::CHostInstance instance(bundle);
    if (!instance.Create(error))
    {
        return false;
    }
    AAX_IEffectParameters& parameters = *instance.GetParameters();
    const CParameterTable table(parameters, bundle);
    // Comes before the heading, so a failed check leaves the whole parameter section out.
    if (!table.CheckUnits(bundle, error))
    {
        return false;
    }
    fprintf(out, "parameters:\n");
    // The range is the value text at 0.0 and at 1.0, the two ends of the normalized scale, so it
    // comes from the same table as the current value's text.
    for (const CParameterTable::CEntry& entry : table.GetEntries())
    {
        // A count of -1 marks a continuous parameter; any other is printed as it is, so 5 gives "5
        // steps".
        const std::string steps =
            entry.steps == -1 ? "continuous" : std::to_string(entry.steps) + " steps";
        // Names, values and units are the bundle's: a control byte among them is shown escaped.
        fprintf(out, "  %-16s %-12s %s (from %s to %s, %s)\n", PrintableText(entry.id).c_str(),
                PrintableText(entry.name).c_str(),
                PrintableText(table.GetCurrentValueText(entry)).c_str(),
                PrintableText(table.GetValueText(entry, 0.0)).c_str(),
                PrintableText(table.GetValueText(entry, 1.0)).c_str(), steps.c_str());
    }
    std::string folder;
    std::vector<std::string> presets;
    if (!ReadFactoryPresets(bundle.GetModulePath(), folder, presets, error))
    {
        return false;
    }
    // An empty list is no failure: the heading then ends in "none" and the function still returns
    // true.
    fprintf(out, "factory presets:%s\n", presets.empty() ? " none" : "");
    for (const std::string& preset : presets)
    {
        fprintf(out, "  %s\n", PrintableText(preset).c_str());
    }
    return true;
}

} // namespace PhaserHost
