/*
 * Puts quotes around text and writes prefixed messages, whose text goes through
 * Orvex::Core::PrintableText first; QuotedText itself escapes nothing.
 */
#include "tools/host/MessageText.h"

#include "core/Core/PrintableText.h"

namespace PhaserHost
{

std::string QuotedText(const std::string& text)
{
    return "'" + text + "'";
}

std::string PrintableText(const std::string& text)
{
    return Orvex::Core::PrintableText(text);
}

void PrintMessage(FILE* to, const std::string& message)
{
    fprintf(to, "phaser-host: %s\n", PrintableText(message).c_str());
}

} // namespace PhaserHost
