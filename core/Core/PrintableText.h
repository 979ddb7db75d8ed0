#pragma once

// How the system shows, in a line it writes on stderr, a text it was given: file names and values
// come from the disk and the environment, and may hold newlines or terminal escape sequences. Any
// thread.

#include <string>

namespace Orvex
{
namespace Core
{

// text with every control character (C0, DEL and C1) and every byte that is no part of valid
// UTF-8 written as a C escape ("\n", "\x1B"), and a backslash doubled ("\\"): a message stays
// one line, never drives the terminal, and a name that holds "\n" reads apart from one that
// holds a newline. Printable text, UTF-8 letters included, is kept as it is.
std::string PrintableText(const std::string& text);

} // namespace Core
} // namespace Orvex
