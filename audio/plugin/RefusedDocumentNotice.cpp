#include "audio/plugin/RefusedDocumentNotice.h"

#include <cstdio>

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
    // One call, so that lines of two threads do not interleave.
    std::fprintf(stderr, "%s%s%s%s refused: %s; %s\n", what, named ? " \"" : "", named ? path : "",
                 named ? "\"" : "", reason != nullptr ? reason : "", consequence);
}

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
