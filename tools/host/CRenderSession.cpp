#include "tools/host/CRenderSession.h"

#include "AAX_Errors.h"
#include "AAX_IEffectParameters.h"
#include "AAX_SPlugInChunk.h"
#include "platform/aax/host/CHostString.h"
#include "tools/host/CWavFile.h"

#include <dirent.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>

namespace PhaserHost
{

namespace
{

const AAX_CTypeID kStateChunkID = AAX_FourCC('s', 'k', 'r', 'v');
const AAX_CTypeID kControlsChunkID = AAX_FourCC('e', 'l', 'c', 'k');

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

std::string ResultText(AAX_Result result)
{
    switch (result)
    {
    case AAX_ERROR_MALFORMED_CHUNK:
        return "malformed chunk";
    case AAX_ERROR_INVALID_CHUNK_ID:
        return "unknown chunk id";
    case AAX_ERROR_INCORRECT_CHUNK_SIZE:
        return "chunk size changed";
    default:
        return "error " + std::to_string(result);
    }
}

// Shows the progress of a long render on a terminal: only once the render has taken a second.
class CProgress
{
public:
    CProgress() : start(std::chrono::steady_clock::now()), last(start), shown(false)
    {
        terminal = isatty(STDERR_FILENO) != 0;
    }
    void Update(long long done, long long total)
    {
        if (!terminal || total <= 0)
        {
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now - start < std::chrono::seconds(1) || now - last < std::chrono::milliseconds(100))
        {
            return;
        }
        last = now;
        shown = true;
        fprintf(stderr, "\rphaser-host: rendering %3d%%", int(done * 100 / total));
        fflush(stderr);
    }
    ~CProgress()
    {
        if (shown)
        {
            fprintf(stderr, "\rphaser-host: rendering 100%%\n");
        }
    }

private:
    std::chrono::steady_clock::time_point start;
    std::chrono::steady_clock::time_point last;
    bool terminal;
    bool shown;
};

} // namespace

bool ReadFileBytes(const std::string& path, std::vector<unsigned char>& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

bool WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
    {
        return false;
    }
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}

CParameterTable::CParameterTable(AAX_IEffectParameters& effectParameters)
    : parameters(effectParameters)
{
    int32_t count = 0;
    parameters.GetNumberOfParameters(&count);
    for (int32_t i = 0; i < count; ++i)
    {
        AAXHost::CHostString id;
        AAXHost::CHostString name;
        parameters.GetParameterIDFromIndex(i, &id);
        parameters.GetParameterName(id.Get(), &name);
        int32_t steps = 0;
        parameters.GetParameterNumberOfSteps(id.Get(), &steps);
        entries.push_back({id.Str(), name.Str(), steps});
    }
}

const CParameterTable::CEntry* CParameterTable::Find(const std::string& name) const
{
    for (const CEntry& entry : entries)
    {
        if (SameIgnoringCase(entry.name, name) || SameIgnoringCase(entry.id, name))
        {
            return &entry;
        }
    }
    return nullptr;
}

std::string CParameterTable::ListNames() const
{
    std::string names;
    for (const CEntry& entry : entries)
    {
        names += (names.empty() ? "" : ", ") + entry.name;
    }
    return names;
}

bool CParameterTable::ReadValue(const CEntry& entry, const std::string& text, double& normalized,
                                std::string& error) const
{
    AAXHost::CHostString value(text.c_str());
    if (parameters.GetParameterValueFromString(entry.id.c_str(), &normalized, value) == AAX_SUCCESS)
    {
        return true;
    }
    const uint32_t steps = uint32_t(entry.steps);
    if (steps >= 2 && steps <= 64)
    {
        for (uint32_t k = 0; k < steps; ++k)
        {
            AAXHost::CHostString stepText;
            const double position = double(k) / double(steps - 1);
            parameters.GetParameterStringFromValue(entry.id.c_str(), position, &stepText, 64);
            if (SameIgnoringCase(stepText.Str(), text))
            {
                normalized = position;
                return true;
            }
        }
    }
    AAXHost::CHostString low;
    AAXHost::CHostString high;
    parameters.GetParameterStringFromValue(entry.id.c_str(), 0.0, &low, 64);
    parameters.GetParameterStringFromValue(entry.id.c_str(), 1.0, &high, 64);
    error = "cannot set " + entry.name + " to '" + text + "' (it goes from " + low.Str() + " to " +
            high.Str() + ")";
    return false;
}

bool CRenderSession::LoadStateText(const std::string& text, const std::string& from,
                                   std::string& error)
{
    std::vector<unsigned char> chunk(AAX_kChunkHeaderSize + text.size() + 1, 0);
    auto* header = reinterpret_cast<AAX_SPlugInChunk*>(chunk.data());
    header->chunkID = kStateChunkID;
    header->size = int32_t(text.size() + 1);
    memcpy(chunk.data() + AAX_kChunkHeaderSize, text.data(), text.size());
    const AAX_Result result = instance->RestoreChunk(chunk);
    if (result != AAX_SUCCESS)
    {
        error = "the plug-in refused the preset " + from + " (" + ResultText(result) + ")";
        return false;
    }
    instance->DeliverAutomation();
    return true;
}

bool CRenderSession::FindFactoryPreset(const std::string& name, std::string& path,
                                       std::string& error) const
{
    const std::string& module = bundle.GetModulePath();
    const size_t slash = module.find_last_of('/');
    std::string stem = module.substr(slash + 1);
    if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, ".so") == 0)
    {
        stem.resize(stem.size() - 3);
    }
    const std::string folder = module.substr(0, slash) + "/" + stem + " data/Presets/Factory";
    std::vector<std::string> names;
    if (DIR* directory = opendir(folder.c_str()))
    {
        while (dirent* entry = readdir(directory))
        {
            std::string file = entry->d_name;
            if (file.size() > 7 && file.compare(file.size() - 7, 7, ".preset") == 0)
            {
                names.push_back(file.substr(0, file.size() - 7));
            }
        }
        closedir(directory);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& candidate : names)
    {
        if (SameIgnoringCase(candidate, name))
        {
            path = folder + "/" + candidate + ".preset";
            return true;
        }
    }
    if (names.empty())
    {
        error = "unknown preset '" + name + "': the bundle has no factory presets";
        return false;
    }
    std::string list;
    for (const std::string& candidate : names)
    {
        list += (list.empty() ? "" : ", ") + candidate;
    }
    error = "unknown preset '" + name + "' (factory presets: " + list + ")";
    return false;
}

bool CRenderSession::ApplyOptions(const CCommandLine& line, std::string& error)
{
    if (!line.loadChunk.empty())
    {
        std::vector<unsigned char> chunk;
        if (!ReadFileBytes(line.loadChunk, chunk))
        {
            error = "cannot read " + line.loadChunk;
            return false;
        }
        const AAX_Result result = instance->RestoreChunk(chunk);
        if (result != AAX_SUCCESS)
        {
            error = "the plug-in refused the chunk in " + line.loadChunk + " (" +
                    ResultText(result) + ")";
            return false;
        }
        instance->DeliverAutomation();
    }
    if (!line.presetFile.empty())
    {
        std::vector<unsigned char> bytes;
        if (!ReadFileBytes(line.presetFile, bytes))
        {
            error = "cannot read " + line.presetFile;
            return false;
        }
        if (!LoadStateText(std::string(bytes.begin(), bytes.end()), line.presetFile, error))
        {
            return false;
        }
    }
    if (!line.preset.empty())
    {
        std::string path;
        std::vector<unsigned char> bytes;
        if (!FindFactoryPreset(line.preset, path, error))
        {
            return false;
        }
        if (!ReadFileBytes(path, bytes))
        {
            error = "cannot read " + path;
            return false;
        }
        if (!LoadStateText(std::string(bytes.begin(), bytes.end()), "'" + line.preset + "'", error))
        {
            return false;
        }
    }
    for (const CParameterSetting& setting : line.settings)
    {
        const CParameterTable::CEntry* entry = table->Find(setting.name);
        if (entry == nullptr)
        {
            error =
                "unknown parameter '" + setting.name + "' (parameters: " + table->ListNames() + ")";
            return false;
        }
        double normalized = 0.0;
        if (!table->ReadValue(*entry, setting.value, normalized, error))
        {
            return false;
        }
        instance->SetParameterNormalized(entry->id.c_str(), normalized);
    }
    for (const CParameterRamp& ramp : line.ramps)
    {
        const CParameterTable::CEntry* entry = table->Find(ramp.name);
        if (entry == nullptr)
        {
            error =
                "unknown parameter '" + ramp.name + "' (parameters: " + table->ListNames() + ")";
            return false;
        }
        CRamp parsed{entry->id, 0.0, 0.0};
        if (!table->ReadValue(*entry, ramp.from, parsed.from, error) ||
            !table->ReadValue(*entry, ramp.to, parsed.to, error))
        {
            return false;
        }
        instance->SetParameterNormalized(entry->id.c_str(), parsed.from);
        ramps.push_back(parsed);
    }
    instance->DeliverAutomation();
    return true;
}

bool CRenderSession::Prepare(const CCommandLine& line, double sampleRate, std::string& error)
{
    if (!bundle.Load(line.bundle, error))
    {
        return false;
    }
    instance = std::make_unique<AAXHost::CHostInstance>(bundle);
    instance->SetSampleRate(sampleRate);
    if (!instance->Create(error))
    {
        return false;
    }
    table = std::make_unique<CParameterTable>(*instance->GetParameters());
    return ApplyOptions(line, error);
}

bool CRenderSession::SaveChunkOption(const CCommandLine& line, std::string& error)
{
    if (line.saveChunk.empty())
    {
        return true;
    }
    std::vector<unsigned char> chunk;
    const AAX_Result result = instance->SaveChunk(kControlsChunkID, chunk);
    if (result != AAX_SUCCESS)
    {
        error = "the plug-in gave no chunk (" + ResultText(result) + ")";
        return false;
    }
    if (!WriteFileBytes(line.saveChunk, chunk))
    {
        error = "cannot write " + line.saveChunk;
        return false;
    }
    return true;
}

void CRenderSession::Close()
{
    instance.reset();
    bundle.Unload();
}

bool CRenderSession::Run(const CCommandLine& line, std::string& error)
{
    CWavFile input;
    if (!input.Read(line.input, error) || !Prepare(line, double(input.GetSampleRate()), error))
    {
        return false;
    }
    const int inputs = instance->GetInputChannelCount();
    if (input.GetChannelCount() != inputs && input.GetChannelCount() != 1)
    {
        error = line.input + " has " + std::to_string(input.GetChannelCount()) +
                " channels; the effect takes " + std::to_string(inputs);
        return false;
    }
    // A one-sample pre-roll of silence: the plug-in ramps every change across a block, and the
    // first block should start on the chosen settings instead of moving to them from the
    // defaults.
    {
        std::vector<float> silence(size_t(std::max(inputs, 1)), 0.0f);
        std::vector<float> discarded(size_t(std::max(instance->GetOutputChannelCount(), 1)));
        std::vector<const float*> in(static_cast<size_t>(inputs));
        std::vector<float*> out(static_cast<size_t>(instance->GetOutputChannelCount()));
        for (size_t c = 0; c < in.size(); ++c)
        {
            in[c] = &silence[c];
        }
        for (size_t c = 0; c < out.size(); ++c)
        {
            out[c] = &discarded[c];
        }
        instance->Render(in.data(), out.data(), 1);
    }

    CWavFile output;
    output.SetLayout(instance->GetOutputChannelCount(), input.GetFrameCount(),
                     input.GetSampleRate());
    const long long frames = input.GetFrameCount();
    const int outputs = instance->GetOutputChannelCount();
    std::vector<const float*> in(static_cast<size_t>(inputs));
    std::vector<float*> out(static_cast<size_t>(outputs));
    // A mono file feeds every input of a multichannel effect.
    const bool spread = input.GetChannelCount() == 1 && inputs > 1;
    CProgress progress;
    for (long long start = 0; start < frames; start += line.blockSize)
    {
        const long long end = std::min(frames, start + line.blockSize);
        for (const CRamp& ramp : ramps)
        {
            // Each block ends on the ramp's value at the block's end; the plug-in ramps
            // within the block from where the last one ended.
            const double position = double(end) / double(frames);
            instance->SetParameterNormalized(ramp.id.c_str(),
                                             ramp.from + (ramp.to - ramp.from) * position);
        }
        instance->DeliverAutomation();
        for (int c = 0; c < inputs; ++c)
        {
            in[size_t(c)] = input.Channel(spread ? 0 : c).data() + start;
        }
        for (int c = 0; c < outputs; ++c)
        {
            out[size_t(c)] = output.Channel(c).data() + start;
        }
        instance->Render(in.data(), out.data(), int32_t(end - start));
        progress.Update(end, frames);
    }
    instance->DeliverAutomation();

    if (!SaveChunkOption(line, error))
    {
        return false;
    }
    if (!output.Write(line.output, input.GetFormat(), error))
    {
        return false;
    }
    Close();
    return true;
}

} // namespace PhaserHost
