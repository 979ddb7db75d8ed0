#pragma once

// The system's string: a growable char vector holding a NUL-terminated text. Strings are plain
// values (copying copies the text; nothing is shared); a string is used by one thread at a time.
//
// The vector's count is the size of the text including its terminator; the string is empty when
// that size is below 2, and then every read gives one shared static '' (never null). Texts handed
// out as const char* stay with the string and are valid until its next change; texts handed out
// as char* (Detach, Duplicate) are arrays the caller frees with delete[]. An argument that is the
// string itself, or a text inside its own buffer, behaves as if it had been copied first.

#include "core/Core/StringFunctions.h"
#include "core/Core/TDynamicVector.h"

namespace Orvex
{
namespace Core
{

class CCharString
{
public:
    using Storage = TDynamicVector<char, CExpGrowthStrategy, TMemoryCopier>;

    // An empty string without a buffer.
    CCharString();
    // A copy of text; null gives an empty string without a buffer, '' gives size 1.
    CCharString(const char* text);
    // A copy of other's text (an empty other gives size 1).
    CCharString(const CCharString& other);
    CCharString(CCharString&& other) noexcept;
    // With adopt, takes ownership of text (allocated with new[]); else copies it.
    CCharString(char* text, bool adopt);
    ~CCharString();

    CCharString& operator=(const CCharString& other);
    CCharString& operator=(CCharString&& other) noexcept;
    CCharString& operator=(const char* text);

    // Reading
    const char* GetString() const;
    const char* GetCString() const { return GetString(); }
    int GetLength() const;
    // Address of character index (index = length gives the terminator); null out of 0..length.
    const char* GetCharPointer(int index) const;
    // Storage introspection: the size including the terminator (0 without a buffer) and the
    // number of characters allocated.
    int GetSize() const { return buffer.count; }
    int GetCapacity() const { return buffer.capacity; }

    // Assignment. allowShrink is passed on as the vector's releaseMemory flag.
    void SetString(const char* text);
    void AssignWithShrink(const char* text, bool allowShrink);
    void Assign(const CCharString& other);
    void AssignStringWithShrink(const CCharString& other, bool allowShrink);
    // Takes ownership of text (allocated with new[]); null leaves an empty string.
    void Attach(char* text);
    // Hands the buffer (may be null) to the caller and leaves an empty string without a buffer.
    char* Detach();
    // A new[] copy of the text ('' for an empty string).
    char* Duplicate() const;

    // Appending and editing
    void Append(const char* text, bool allowShrink = true);
    void AppendString(const CCharString& other, bool allowShrink = true);
    void AppendBuffer(const char* bytes, int length, bool allowShrink = true);
    // Inserts text before character position (0..length); nothing otherwise.
    void Insert(const char* text, int position);
    // Replaces every non-overlapping occurrence of pattern; returns the number replaced.
    int Replace(const char* pattern, const char* replacement);
    void AssignLeft(const CCharString& source, int count, bool allowShrink = true);
    // Characters first..last inclusive of source, last clamped to the source's end.
    void AssignSubString(const CCharString& source, int first, int last, bool allowShrink = true);
    void GetSubString(int first, int last, CCharString& out) const;
    void Truncate(int length, bool allowShrink = true);
    void Clear(bool allowShrink = true);
    // Room for length characters, the size unchanged.
    void Reserve(int length, bool allowShrink = false);
    // printf-style formatting replacing the text. Bounded: grows the buffer when the result needs
    // more room than was reserved.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Case folding and numbers
    void ToLower();
    // strtod of the text in the classic notation; true when at least one character was consumed.
    bool ToDouble(double& out) const;

    // Searching
    int FindChar(char c, int start) const;
    int ReverseFindChar(char c, int start) const;
    int FindString(const char* text, int start) const;
    int CountOccurrences(const char* text) const;

    // Comparing
    bool IsEqual(const CCharString& other) const;
    bool IsDifferent(const CCharString& other) const;
    bool IsEqualTo(const char* text) const;
    bool IsDifferentFrom(const char* text) const;
    bool IsLess(const CCharString& other) const;

    bool operator==(const CCharString& other) const { return IsEqual(other); }
    bool operator!=(const CCharString& other) const { return IsDifferent(other); }
    bool operator<(const CCharString& other) const { return IsLess(other); }

private:
    bool IsInBuffer(const char* text) const;
    void AssignBytes(const char* bytes, int length, bool allowShrink);
    // Takes ownership of an array holding a terminated text of the given length.
    void TakeBuffer(char* text, int length);

    Storage buffer;
};

// Walks the fields of a source string separated by one separator character, forward or
// backward. The source is borrowed: it must outlive the tokenizer and stay unchanged during the
// walk. First or Last starts a walk; then read GetToken and step with Next or Previous until
// IsAtEnd.
class CCharStringTokenizer
{
public:
    CCharStringTokenizer(const CCharString& source, char separator);

    void First();
    void Last();
    void Next();
    void Previous();
    bool IsAtEnd() const { return atEnd; }
    CCharString& GetToken() { return token; }
    const CCharString& GetToken() const { return token; }

private:
    void End();
    void SetField(int first, int last);

    CCharString token;
    const CCharString* source;
    char separator;
    // Index of the separator bounding the current field on the side of the walk.
    int position;
    // 1 forward, -1 backward, 0 when not walking.
    int direction;
    bool atEnd;
};

} // namespace Core
} // namespace Orvex
