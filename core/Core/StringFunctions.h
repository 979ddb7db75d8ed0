#pragma once

// Free functions over plain NUL-terminated texts. Number parsing always uses the classic "C"
// notation (a decimal point), whatever locale the host process runs with. Callable from any
// thread; nothing here allocates, locks or throws.

namespace Orvex
{
namespace Core
{

// strlen; 0 for null.
int StringLength(const char* text);

// strcmp equality when both are non-null; otherwise true only when both are null.
bool StringsEqual(const char* a, const char* b);

// strtol in the given base into out (clamped to the int range); returns the number of characters
// consumed; 0 with out untouched for a null text.
int ParseInt(const char* text, int& out, int base);

// strtod into out; returns the number of characters consumed; 0 with out untouched for null.
int ParseDouble(const char* text, double& out);

// Index of the first c at or after start, looking at start..strlen (the terminator counts, so
// c = NUL finds strlen); -1 when start > strlen, when none, or for a null text.
int FindCharInString(const char* text, char c, int start);

// Index of the last c at or before start; start <= 0 or start > strlen searches from strlen (so
// start 0 searches the whole text); -1 when none or for a null text.
int ReverseFindCharInString(const char* text, char c, int start);

// strcspn(text + start, chars): the distance from start to the first character of the set, or to
// the end of the text; -1 when start is not below strlen(text).
int FindFirstOf(const char* text, const char* chars, int start);

// '*' matches any run of characters (empty included); every other pattern character matches one
// equal text character. A text or pattern ends at its NUL or at terminator. Without
// caseSensitive, ASCII A-Z of both compare as lower case.
bool MatchWildcard(const char* text, const char* pattern, bool caseSensitive, char terminator);

// pattern is non-null and contains '*'.
bool HasWildcard(const char* pattern);

// Where to cut UTF-8 text of which at least bound + 1 bytes are readable so that what is kept,
// bound bytes at most, ends after a whole character: bound, or as many as three bytes before it
// when text[bound] falls inside a well-formed character (a malformed byte is a character of its
// own, as Core/Utf8.h reads text).
int Utf8CutWithin(const char* text, int bound);

} // namespace Core
} // namespace Orvex
