#pragma once

// How phaser-host reads the values of its command line: white space around a value is no part
// of it, and a number is what the editor, presets and state documents take for one
// (Serialization::ReadDecimalNumber). Any thread.

#include <cstddef>
#include <string>

namespace PhaserHost
{

// The text without the white space around it (spaces, tabs, carriage returns and line feeds,
// as the documents count it): every value of the command line is read so (--block " 16" as
// --set "Rate= 2" and a value that ends in a line feed).
std::string Trimmed(const std::string& text);

// The length of the finite decimal number the text begins with ("-3", "0.40", "+1.5e2", ".5"),
// and its value; 0 when it begins with none ("0x10" begins with 0, "nan" and "1e999" with none).
size_t ReadNumberAtStart(const std::string& text, double& value);

// Whether two names are the same but for the case of their letters (parameters, presets).
bool SameIgnoringCase(const std::string& a, const std::string& b);

// Whether the text, trimmed, is one finite decimal number and nothing else; its value then.
bool ReadNumber(const std::string& text, double& value);

} // namespace PhaserHost
