#pragma once

// One phaser-host run: loads the bundle, makes an instance at the input file's sample rate,
// applies the chunk, preset and parameter options, renders the file block by block (host-side
// ramps move at each block, the plug-in's own requests are answered between blocks) and writes
// the result.

#include "platform/aax/host/CHostBundle.h"
#include "platform/aax/host/CHostInstance.h"
#include "tools/host/CCommandLine.h"

#include <string>
#include <vector>

namespace PhaserHost
{

// The parameters of an instance by identifier and name.
class CParameterTable
{
public:
    struct CEntry
    {
        std::string id;
        std::string name;
        int32_t steps;
    };

    explicit CParameterTable(AAX_IEffectParameters& parameters);
    const std::vector<CEntry>& GetEntries() const { return entries; }
    // The entry named name (by identifier or name, ignoring case); null when none is.
    const CEntry* Find(const std::string& name) const;
    // "Bypass, Gain, ..." for messages.
    std::string ListNames() const;
    // The normalised value of a value text: the plug-in's own reading, else the text of one of
    // a discrete parameter's steps. False with a one-line reason when neither reads it.
    bool ReadValue(const CEntry& entry, const std::string& text, double& normalized,
                   std::string& error) const;

private:
    AAX_IEffectParameters& parameters;
    std::vector<CEntry> entries;
};

class CRenderSession
{
public:
    // False with a one-line reason in error.
    bool Run(const CCommandLine& line, std::string& error);

    // The steps of a run, for other sessions over one instance: loads the bundle, creates the
    // instance at the sample rate and applies the chunk, preset and parameter options.
    bool Prepare(const CCommandLine& line, double sampleRate, std::string& error);
    AAXHost::CHostInstance& GetInstance() { return *instance; }
    // Saves the parameter chunk when the line asks for it.
    bool SaveChunkOption(const CCommandLine& line, std::string& error);
    // Deletes the instance and unloads the bundle.
    void Close();

private:
    bool ApplyOptions(const CCommandLine& line, std::string& error);
    bool LoadStateText(const std::string& text, const std::string& from, std::string& error);
    bool FindFactoryPreset(const std::string& name, std::string& path, std::string& error) const;
    void Render(const CCommandLine& line);

    AAXHost::CHostBundle bundle;
    std::unique_ptr<AAXHost::CHostInstance> instance;
    std::unique_ptr<CParameterTable> table;
    struct CRamp
    {
        std::string id;
        double from;
        double to;
    };
    std::vector<CRamp> ramps;
};

// The bytes of a file; false when it cannot be read.
bool ReadFileBytes(const std::string& path, std::vector<unsigned char>& bytes);
bool WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes);

} // namespace PhaserHost
