// phaser-presets OUTDIR: writes the effect's factory presets as files a host can load, one
// ".preset" file per preset under OUTDIR/Factory, each the same state document a user preset
// file holds. The presets come from the effect's built-in table, which the plug-in itself
// offers in its editor; a preset that draws random values when applied has no fixed state and
// gets no file.

#include "audio/dsp/ILegacyPresets.h"
#include "core/Containers/IVector.h"
#include "core/Serialization/CXmlDataObject.h"
#include "core/Serialization/ISerialize.h"
#include "core/Serialization/IWriteDataStream.h"
#include "datamodel/Objects/IConstParamInfo.h"
#include "effects/phaser/CPhaser.h"

#include <stdio.h>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace
{

using Orvex::Serialization::IWriteDataStream;

// The "inputParams" object of a state document.
class CParamValues : public Orvex::Serialization::ISerialize
{
public:
    explicit CParamValues(const std::vector<float>& values) : values(values) {}
    bool Serialize(IWriteDataStream& stream) const override
    {
        bool ok = stream.WriteInt("paramCount", int(values.size()));
        for (size_t i = 0; i < values.size(); ++i)
        {
            ok = stream.WriteFloat(("param" + std::to_string(i)).c_str(), values[i]) && ok;
        }
        return ok;
    }

private:
    const std::vector<float>& values;
};

// A complete state document: program name, Bypass off, the parameter values, and the MIDI and
// automation settings following the global defaults. The editor and the plug-in model take
// their defaults.
class CPresetDocument : public Orvex::Serialization::ISerialize
{
public:
    CPresetDocument(const char* name, const std::vector<float>& values) : name(name), values(values)
    {
    }
    bool Serialize(IWriteDataStream& stream) const override
    {
        bool ok = stream.WriteInt("version", 2);
        ok = stream.WriteString("progName", name) && ok;
        ok = stream.WriteFloat("bypass", 0.0f) && ok;
        ok = stream.WriteObject("inputParams", CParamValues(values)) && ok;
        ok = stream.WriteBool("MIDIInputDefault", true) && ok;
        ok = stream.WriteBool("MIDIOutputDefault", true) && ok;
        ok = stream.WriteBool("AutomationOutputDefault", true) && ok;
        return ok;
    }

private:
    const char* name;
    const std::vector<float>& values;
};

struct CPreset
{
    std::string name;
    std::vector<float> values;
};

// A file name for a preset name: path separators and control characters become '_'.
std::string FileName(const std::string& name)
{
    std::string file = name;
    for (char& c : file)
    {
        if (c == '/' || static_cast<unsigned char>(c) < 32)
        {
            c = '_';
        }
    }
    return file.empty() ? "Unnamed" : file;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: phaser-presets OUTDIR\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string factoryFolder = folder + "/Factory";
    mkdir(folder.c_str(), 0755);
    mkdir(factoryFolder.c_str(), 0755);

    PluginsFilters::CPhaser phaser;
    const Orvex::Audio::DSP::ILegacyPresets& table = phaser.GetPresets();
    const int parameterCount = phaser.GetParamInfos().GetCount();
    std::vector<CPreset> presets;
    for (int i = 0; i < table.GetCount(); ++i)
    {
        const Orvex::Audio::DSP::ILegacyPreset* preset = table.GetAt(i);
        if (preset->GetType() != Orvex::Audio::DSP::ILegacyPreset::TypeFixed)
        {
            continue;
        }
        CPreset entry;
        entry.name = preset->GetName() != nullptr ? preset->GetName() : "";
        for (int p = 0; p < parameterCount; ++p)
        {
            entry.values.push_back(preset->GetValues().GetValueAt(p));
        }
        presets.push_back(entry);
    }

    for (const CPreset& preset : presets)
    {
        Orvex::Serialization::CXmlDataObject document("Preset", 0);
        const std::string path = factoryFolder + "/" + FileName(preset.name) + ".preset";
        if (!CPresetDocument(preset.name.c_str(), preset.values).Serialize(document) ||
            !document.SaveFile(path.c_str()))
        {
            fprintf(stderr, "phaser-presets: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
