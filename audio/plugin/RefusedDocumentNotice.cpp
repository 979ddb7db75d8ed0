#include "audio/plugin/RefusedDocumentNotice.h"

#include "core/Core/PrintableText.h"

#include <cstdio>
#include <string>

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

void ReportRefusedDocument(const char* what, const char* path, const char* reason,
                           const char* consequence)
{
    const bool named = path != nullptr && path[0] != '\0';
    std::string line = what;
    if (named)
    {
        line = line + " \"" + path + "\"";
    }
    line = line + " refused: " + (reason != nullptr ? reason : "") + "; " + consequence;
    // One call, so that lines of two threads do not interleave; one line whatever the path holds.
    std::fprintf(stderr, "%s\n", Core::PrintableText(line).c_str());
}

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
