/*
 * Trims, compares and parses short texts; ReadNumber trims first, then accepts a number only if it
 * spans all that remains.
 */
#include "tools/host/ValueText.h"

#include "core/Serialization/NumberTexts.h"

#include <strings.h>

namespace PhaserHost
{

namespace
{

// White space as stored documents count it (XML's): spaces, tabs, carriage returns, line feeds.
const char* const kWhiteSpace = " \t\r\n";

} // namespace

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string::npos)
    {
        return "";
    }
    const size_t last = text.find_last_not_of(kWhiteSpace);
    // For " 16", first is 1 and last is 2, so two characters are kept.
    return text.substr(first, last - first + 1);
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

size_t ReadNumberAtStart(const std::string& text, double& value)
{
    return Orvex::Serialization::ReadDecimalNumber(text.c_str(), text.size(), value);
}

bool ReadNumber(const std::string& text, double& value)
{
    const std::string trimmed = Trimmed(text);
    double read = 0.0;
    // Blank text needs its own test, as a read length of 0 would equal its size; "3 dB" fails
    // because 1 is not 4.
    if (trimmed.empty() || ReadNumberAtStart(trimmed, read) != trimmed.size())
    {
        return false;
    }
    // Set only on success, so refused text leaves the caller's value unchanged.
    value = read;
    return true;
}

} // namespace PhaserHost
