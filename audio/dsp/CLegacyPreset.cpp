/*
 * Gives each preset its own heap copies of its two texts, made by CopyText in both constructors
 * and freed in the destructor, so a preset can outlive the strings it was built from and two
 * presets never share a buffer.
 */
#include "audio/dsp/CLegacyPreset.h"

#include <cstring>

namespace Orvex::Audio::DSP
{

namespace
{

char* CopyText(const char* text)
{
    if (text == nullptr)
    {
        return nullptr;
    }
    // The extra 1 is for the terminating zero, which memcpy copies along: "Pad" takes 4 bytes.
    const size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

} // namespace

CLegacyPreset::CLegacyPreset(int type, const Containers::IConstValueVector<float>& values,
                             const char* name, const char* comment)
    : type(type), name(CopyText(name)), comment(CopyText(comment)), values(values)
{
}

CLegacyPreset::CLegacyPreset(const CLegacyPreset& other)
    : ILegacyPreset(), type(other.type), name(CopyText(other.name)),
      comment(CopyText(other.comment)), values(other.GetValues())
{
}

CLegacyPreset::~CLegacyPreset()
{
    // delete[] on null does nothing, so texts that were null need no test.
    delete[] name;
    delete[] comment;
}

int CLegacyPreset::GetType() const
{
    return type;
}

const char* CLegacyPreset::GetName() const
{
    return name;
}

const char* CLegacyPreset::GetComment() const
{
    return comment;
}

const Containers::IConstValueVector<float>& CLegacyPreset::GetValues() const
{
    return values;
}

} // namespace Orvex::Audio::DSP
