#pragma once

// How phaser-host shows what it was given in its messages: file names and values come from the
// command line and the disk, and may hold newlines or terminal escape sequences. Any thread.

#include <stdio.h>

#include <string>

namespace PhaserHost
{

// text between single quotes, for a value inside a message.
std::string QuotedText(const std::string& text);

// text with every control character (C0, DEL and C1) and every byte that is no part of valid
// UTF-8 written as a C escape ("\n", "\x1B"), and a backslash doubled ("\\"): a message stays
// one line, never drives the terminal, and a name that holds "\n" reads apart from one that
// holds a newline. Printable text, UTF-8 letters included, is kept as it is.
std::string PrintableText(const std::string& text);

// Writes "phaser-host: " + PrintableText(message) + "\n" to to.
void PrintMessage(FILE* to, const std::string& message);

} // namespace PhaserHost
