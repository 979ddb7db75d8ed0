/*
 * Builds one-line notices for the user: the two reporting functions compose the text, and
 * PrintPluginNotice puts the program name first, escapes the text and writes it to standard error.
 */
#include "audio/plugin/RefusedDocumentNotice.h"

#include "core/Core/PrintableText.h"

#include <cerrno>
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
    // Only path and reason may be null; what and consequence go straight into a std::string, which
    // needs a real text.
    const bool named = path != nullptr && path[0] != '\0';
    std::string line = what;
    if (named)
    {
        line = line + " \"" + path + "\"";
    }
    line = line + " refused: " + (reason != nullptr ? reason : "") + "; " + consequence;
    PrintPluginNotice(line.c_str());
}

void TellStateLeftOut(const std::vector<std::string>& lines, std::unordered_set<std::string>& told,
                      bool saving)
{
    for (const std::string& line : lines)
    {
        // The key is the line without its suffix, so a line told on reading is not told again on
        // saving with the same set.
        if (!told.insert(line).second)
        {
            continue;
        }
        const std::string notice =
            "state: " + line +
            (saving ? "; it is left out of the saved state"
                    : "; it is left out of the state read and keeps its default");
        PrintPluginNotice(notice.c_str());
    }
}

void PrintPluginNotice(const char* line)
{
    // One call, so that lines of two threads do not interleave; one line whatever the text
    // holds.
    const char* program = program_invocation_short_name;
    std::fprintf(stderr, "%s: %s\n", program != nullptr && program[0] != '\0' ? program : "plug-in",
                 Core::PrintableText(line != nullptr ? line : "").c_str());
}

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
