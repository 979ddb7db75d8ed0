/*
 * Keeps text as a counted, NUL-terminated char array and walks separator-delimited fields in it.
 * Copying assignments come down to AssignBytes, while Attach and Replace hand TakeBuffer a
 * finished array. Append and Insert resize the vector first, then write the added bytes and the
 * terminator. Input lying in the string's own buffer is copied before that buffer changes. The
 * tokenizer searches its source with FindChar and ReverseFindChar and keeps one boundary index and
 * a direction, so turning round in a walk takes an additional step.
 */
#include "core/Core/CCharString.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Orvex
{
namespace Core
{

namespace
{

// Every empty string reads this one text, so reads never allocate and never give null.
const char kEmptyText[] = "";

using NoCopyStorage = TNCDynamicVector<char, CExpGrowthStrategy>;

} // namespace

CCharString::CCharString() = default;

CCharString::CCharString(const char* text)
{
    if (text)
    {
        AssignBytes(text, StringLength(text), true);
    }
}

CCharString::CCharString(const CCharString& other)
{
    SetString(other.GetString());
}

CCharString::CCharString(CCharString&& other) noexcept : buffer(std::move(other.buffer)) {}

CCharString::CCharString(char* text, bool adopt)
{
    if (adopt)
    {
        Attach(text);
    }
    else if (text)
    {
        AssignBytes(text, StringLength(text), true);
    }
}

CCharString::~CCharString() = default;

CCharString& CCharString::operator=(const CCharString& other)
{
    Assign(other);
    return *this;
}

CCharString& CCharString::operator=(CCharString&& other) noexcept
{
    // A self-move must be skipped, because the last step below empties the source. That step also
    // makes the source an empty string whatever the vector's move left in it.
    if (this != &other)
    {
        buffer = std::move(other.buffer);
        other.buffer.SetSize(0, true);
    }
    return *this;
}

CCharString& CCharString::operator=(const char* text)
{
    SetString(text);
    return *this;
}

const char* CCharString::GetString() const
{
    return buffer.count < 2 ? kEmptyText : buffer.data;
}

int CCharString::GetLength() const
{
    return buffer.count <= 0 ? 0 : buffer.count - 1;
}

const char* CCharString::GetCharPointer(int index) const
{
    if (index < 0 || index > GetLength())
    {
        return nullptr;
    }
    return GetString() + index;
}

bool CCharString::IsInBuffer(const char* text) const
{
    if (!text || !buffer.data)
    {
        return false;
    }
    // Compared as integers, since ordering pointers into different arrays has no specified result.
    // The test spans the capacity, not the count, so text in the spare room counts as inside too.
    const uintptr_t at = reinterpret_cast<uintptr_t>(text);
    const uintptr_t begin = reinterpret_cast<uintptr_t>(buffer.data);
    return at >= begin && at < begin + static_cast<uintptr_t>(buffer.capacity);
}

void CCharString::AssignBytes(const char* bytes, int length, bool allowShrink)
{
    if (IsInBuffer(bytes))
    {
        // The old buffer may be released before the copy: copy from a private copy instead.
        CCharString copy;
        // The copy has no buffer yet, so this call takes the direct path, and the next one does
        // too because its bytes now lie in the copy.
        copy.AssignBytes(bytes, length, true);
        AssignBytes(copy.buffer.data, length, allowShrink);
        return;
    }
    // The old content is dropped, so a reallocation need not keep it.
    buffer.NoCopyStorage::SetSize(length + 1, allowShrink);
    if (length > 0)
    {
        std::memcpy(buffer.data, bytes, static_cast<size_t>(length));
    }
    buffer.data[length] = '\0';
}

void CCharString::TakeBuffer(char* text, int length)
{
    // Being handed the array already held must not delete it, or the buffer would point at freed
    // memory.
    if (text != buffer.data)
    {
        delete[] buffer.data;
    }
    buffer.data = text;
    buffer.count = text ? length + 1 : 0;
    // The array's real size is not passed in, so only the text and its terminator count as
    // capacity: a 5-character text gives 6.
    buffer.capacity = buffer.count;
}

void CCharString::SetString(const char* text)
{
    AssignWithShrink(text, true);
}

void CCharString::AssignWithShrink(const char* text, bool allowShrink)
{
    if (!text)
    {
        buffer.SetSize(0, true);
        return;
    }
    AssignBytes(text, StringLength(text), allowShrink);
}

void CCharString::Assign(const CCharString& other)
{
    // Self-assignment works because AssignBytes notices that the text lies in this buffer.
    SetString(other.GetString());
}

void CCharString::AssignStringWithShrink(const CCharString& other, bool allowShrink)
{
    AssignWithShrink(other.GetString(), allowShrink);
}

void CCharString::Attach(char* text)
{
    TakeBuffer(text, StringLength(text));
}

char* CCharString::Detach()
{
    char* text = buffer.data;
    // Pointer and sizes are cleared together: keeping the pointer would give the array two owners,
    // and keeping the count would make reads follow a null pointer.
    buffer.data = nullptr;
    buffer.count = 0;
    buffer.capacity = 0;
    return text;
}

char* CCharString::Duplicate() const
{
    const char* text = GetString();
    // Measured with strlen, so the copy ends at the first NUL, even if AppendBuffer has added
    // bytes with a NUL among them.
    const size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

void CCharString::Append(const char* text, bool allowShrink)
{
    // A string without a buffer stays that way here, whereas AppendBuffer with length 0 would give
    // it size 1.
    if (!text || !*text)
    {
        return;
    }
    AppendBuffer(text, StringLength(text), allowShrink);
}

void CCharString::AppendString(const CCharString& other, bool allowShrink)
{
    AppendBuffer(other.GetString(), other.GetLength(), allowShrink);
}

void CCharString::AppendBuffer(const char* bytes, int length, bool allowShrink)
{
    if (length < 0 || (length > 0 && !bytes))
    {
        return;
    }
    // Must be tested before the resize, which may move the array and leave bytes pointing at
    // released memory.
    if (IsInBuffer(bytes))
    {
        CCharString copy;
        copy.AssignBytes(bytes, length, true);
        AppendBuffer(copy.buffer.data, length, allowShrink);
        return;
    }
    // The first new byte overwrites the old terminator. "abc" has count 4, so at is 3; appending
    // "de" asks for size 6 and puts the new terminator at index 5.
    const int at = buffer.count > 1 ? buffer.count - 1 : 0;
    buffer.SetSize(at + length + 1, allowShrink);
    if (length > 0)
    {
        std::memcpy(buffer.data + at, bytes, static_cast<size_t>(length));
    }
    buffer.data[at + length] = '\0';
}

void CCharString::Insert(const char* text, int position)
{
    const int length = GetLength();
    if (!text || position < 0 || position > length || !*text)
    {
        return;
    }
    if (IsInBuffer(text))
    {
        const CCharString copy(text);
        Insert(copy.GetString(), position);
        return;
    }
    const int insertLength = StringLength(text);
    const int tailLength = length - position;
    // A string without a buffer still needs room for the terminator.
    const int size = (buffer.count > 1 ? buffer.count : 1) + insertLength;
    buffer.SetSize(size, false);
    // Opens the gap from the back; the ranges can overlap, hence memmove. Inserting "el" at 1 into
    // "hlo" gives size 6, moves "lo" from index 1 to 3, then writes "el" at 1.
    std::memmove(buffer.data + position + insertLength, buffer.data + position,
                 static_cast<size_t>(tailLength));
    std::memcpy(buffer.data + position, text, static_cast<size_t>(insertLength));
    buffer.data[size - 1] = '\0';
}

int CCharString::Replace(const char* pattern, const char* replacement)
{
    if (!pattern || !*pattern)
    {
        return 0;
    }
    if (!replacement)
    {
        replacement = "";
    }
    // Counting first lets the result be allocated once at its exact size. CountOccurrences has to
    // step through matches just as the loop below does, or the copy would not fit that size.
    const int occurrences = CountOccurrences(pattern);
    if (occurrences == 0)
    {
        return 0;
    }
    const char* text = GetString();
    const int length = GetLength();
    const int patternLength = StringLength(pattern);
    const int replacementLength = StringLength(replacement);
    // Worked out in 64 bits because the product can exceed an int. "aXbXc" with X replaced by "--"
    // gives 5 + 2 * (2 - 1) = 7.
    const int64_t newLength =
        length + static_cast<int64_t>(occurrences) * (replacementLength - patternLength);
    // Reached when matches make up the whole text and the replacement is empty: "abab" without
    // "ab" gives 4 + 2 * (0 - 2) = 0.
    if (newLength <= 0)
    {
        buffer.SetSize(0, true);
        return occurrences;
    }
    // Sizes are ints and the terminator needs one more place. A result too long for that leaves
    // the text unchanged and reports 0 replacements.
    if (newLength >= INT32_MAX)
    {
        return 0;
    }

    // The pattern and the replacement may lie in the old buffer: it is released only at the end.
    char* result = new char[static_cast<size_t>(newLength) + 1];
    char* out = result;
    const char* from = text;
    for (const char* found = std::strstr(from, pattern); found; found = std::strstr(from, pattern))
    {
        const size_t before = static_cast<size_t>(found - from);
        std::memcpy(out, from, before);
        out += before;
        std::memcpy(out, replacement, static_cast<size_t>(replacementLength));
        out += replacementLength;
        // The search goes on in the old text behind the match, so inserted text is never matched
        // again; replacing "a" with "aa" therefore ends.
        from = found + patternLength;
    }
    const size_t tail = static_cast<size_t>(text + length - from);
    std::memcpy(out, from, tail);
    out[tail] = '\0';
    TakeBuffer(result, static_cast<int>(newLength));
    return occurrences;
}

void CCharString::AssignLeft(const CCharString& source, int count, bool allowShrink)
{
    if (count <= 0)
    {
        buffer.SetSize(0, true);
        return;
    }
    const int length = source.GetLength();
    // A count beyond the end takes the whole text. The source may be this string itself, which
    // AssignBytes handles.
    AssignBytes(source.GetString(), count < length ? count : length, allowShrink);
}

void CCharString::AssignSubString(const CCharString& source, int first, int last, bool allowShrink)
{
    const int length = source.GetLength();
    if (first < 0)
    {
        first = 0;
    }
    if (first >= length)
    {
        buffer.SetSize(0, true);
        return;
    }
    if (last > length - 1)
    {
        last = length - 1;
    }
    if (last < first)
    {
        buffer.SetSize(0, allowShrink);
        return;
    }
    // Both ends are included: first 1 and last 3 of "hello" copy 3 - 1 + 1 = 3 characters, "ell".
    AssignBytes(source.GetString() + first, last - first + 1, allowShrink);
}

void CCharString::GetSubString(int first, int last, CCharString& out) const
{
    out.AssignSubString(*this, first, last, true);
}

void CCharString::Truncate(int length, bool allowShrink)
{
    if (length < 0)
    {
        length = 0;
    }
    // Only shortens. The test also keeps an empty string, whose data may be null, away from the
    // write below.
    if (length < GetLength())
    {
        // Written before the resize, so the terminator already belongs to the part that is kept.
        buffer.data[length] = '\0';
        buffer.SetSize(length + 1, allowShrink);
    }
}

void CCharString::Clear(bool allowShrink)
{
    buffer.SetSize(0, allowShrink);
}

void CCharString::Reserve(int length, bool allowShrink)
{
    const int oldSize = buffer.count;
    // Reserving less than the current text must not cut it.
    if (length < GetLength())
    {
        length = GetLength();
    }
    // The first resize obtains the room; the second puts the count back without the release flag,
    // so the room stays available.
    buffer.SetSize(length + 1, allowShrink);
    buffer.SetSize(oldSize <= 0 ? 1 : oldSize, false);
    // With no earlier text the first character has not been set, so the terminator is written
    // here. A string of size 0 ends with size 1.
    if (oldSize <= 1)
    {
        buffer.data[0] = '\0';
    }
}

void CCharString::Format(const char* format, ...)
{
    if (!format)
    {
        format = "";
    }
    // Formatted into a separate buffer first: an argument may be this string's own text.
    char local[256];
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args, so a second pass needs its own copy.
    va_copy(again, args);
    const int length = std::vsnprintf(local, sizeof(local), format, args);
    va_end(args);

    // A negative result means that formatting failed; the string then becomes empty with size 1.
    if (length < 0)
    {
        va_end(again);
        AssignBytes("", 0, false);
        return;
    }
    char* large = nullptr;
    const char* result = local;
    // The returned length leaves out the terminator: 255 characters still fit in local, while 256
    // need the larger array.
    if (static_cast<size_t>(length) >= sizeof(local))
    {
        large = new char[static_cast<size_t>(length) + 1];
        std::vsnprintf(large, static_cast<size_t>(length) + 1, format, again);
        result = large;
    }
    va_end(again);
    AssignBytes(result, length, false);
    delete[] large;
}

void CCharString::ToLower()
{
    // Classic-locale folding (ASCII letters only), as tolower does in the "C" locale: bytes of
    // multi-byte characters are never touched, whatever the process locale is.
    for (int i = 0; i < GetLength(); ++i)
    {
        const char c = buffer.data[i];
        if (c >= 'A' && c <= 'Z')
        {
            buffer.data[i] = static_cast<char>(c - 'A' + 'a');
        }
    }
}

bool CCharString::ToDouble(double& out) const
{
    return ParseDouble(GetString(), out) > 0;
}

int CCharString::FindChar(char c, int start) const
{
    const int length = GetLength();
    if (start < 0)
    {
        start = 0;
    }
    if (start > length)
    {
        return -1;
    }
    const char* text = GetString();
    // The range includes the terminator, so a start equal to the length is valid. The tokenizer
    // relies on that after a trailing separator: in "a," it searches from index 2.
    const void* found = std::memchr(text + start, c, static_cast<size_t>(length - start + 1));
    return found ? static_cast<int>(static_cast<const char*>(found) - text) : -1;
}

int CCharString::ReverseFindChar(char c, int start) const
{
    const int length = GetLength();
    // A start outside the text, such as -1, means searching from the end.
    if (start < 0 || start > length)
    {
        start = length;
    }
    const char* text = GetString();
    for (int i = start; i >= 0; --i)
    {
        if (text[i] == c)
        {
            return i;
        }
    }
    return -1;
}

int CCharString::FindString(const char* text, int start) const
{
    if (!text)
    {
        return -1;
    }
    if (start < 0)
    {
        start = 0;
    }
    // A start at the length finds nothing, not even an empty text, which elsewhere matches right
    // at start.
    if (start >= GetLength())
    {
        return -1;
    }
    const char* own = GetString();
    const char* found = std::strstr(own + start, text);
    return found ? static_cast<int>(found - own) : -1;
}

int CCharString::CountOccurrences(const char* text) const
{
    if (!text || !*text)
    {
        return 0;
    }
    const size_t length = std::strlen(text);
    int occurrences = 0;
    // Stepping over the whole match keeps matches from overlapping: "aa" occurs once in "aaa".
    for (const char* found = std::strstr(GetString(), text); found;
         found = std::strstr(found + length, text))
    {
        ++occurrences;
    }
    return occurrences;
}

bool CCharString::IsEqual(const CCharString& other) const
{
    return std::strcmp(GetString(), other.GetString()) == 0;
}

bool CCharString::IsDifferent(const CCharString& other) const
{
    return !IsEqual(other);
}

bool CCharString::IsEqualTo(const char* text) const
{
    return std::strcmp(GetString(), text ? text : "") == 0;
}

bool CCharString::IsDifferentFrom(const char* text) const
{
    return !IsEqualTo(text);
}

bool CCharString::IsLess(const CCharString& other) const
{
    // Orders by byte value and not by language rules, so "Z" comes before "a".
    return std::strcmp(GetString(), other.GetString()) < 0;
}

// Tokenizer

CCharStringTokenizer::CCharStringTokenizer(const CCharString& sourceString, char separatorChar)
    : token(""), source(&sourceString), separator(separatorChar), position(0), direction(0),
      atEnd(false)
{
}

void CCharStringTokenizer::End()
{
    direction = 0;
    token.Clear(false);
    // Makes Next and Previous do nothing until First or Last starts a new walk.
    atEnd = true;
    position = source->GetLength() + 1;
}

void CCharStringTokenizer::SetField(int first, int last)
{
    // Two adjacent separators give this: the middle field of "a,,b" has first 2 and last 1.
    if (last < first)
    {
        token.Clear(false);
        return;
    }
    token.AssignSubString(*source, first, last, false);
}

void CCharStringTokenizer::First()
{
    if (source->GetLength() == 0)
    {
        End();
        return;
    }
    direction = 1;
    atEnd = false;
    token.Clear(false);
    position = 0;
    if (source->GetString()[0] == separator)
    {
        // The empty field in front of a leading separator.
        return;
    }
    // Acts as a separator in front of the text, so Next reads the first field from index 0.
    position = -1;
    Next();
}

void CCharStringTokenizer::Last()
{
    if (source->GetLength() == 0)
    {
        End();
        return;
    }
    direction = -1;
    atEnd = false;
    token.Clear(false);
    // The end of the text serves as the separator behind the last field.
    position = source->GetLength();
    Previous();
}

void CCharStringTokenizer::Next()
{
    if (atEnd)
    {
        return;
    }
    if (direction == -1)
    {
        // The position bounds the current field on its left: step over it once more so that
        // this call yields the field after the current one.
        direction = 1;
        Next();
        if (atEnd)
        {
            return;
        }
    }
    const int length = source->GetLength();
    const int before = position;
    if (before >= length)
    {
        End();
        return;
    }
    int after = source->FindChar(separator, before + 1);
    if (after < 0)
    {
        after = length;
    }
    // For the last field this is the length, which makes the following call end the walk. In "a,"
    // the field after the separator runs from 2 to 1 and is returned as an empty one before that.
    position = after;
    SetField(before + 1, after - 1);
}

void CCharStringTokenizer::Previous()
{
    if (atEnd)
    {
        return;
    }
    if (direction == 1)
    {
        // Set before the inner call, so that call does not turn again. In "a,b,c" at "b" the
        // position is 3; the inner call reads "b" again and moves it to 1, and the code below then
        // reads "a".
        direction = -1;
        Previous();
        if (atEnd)
        {
            return;
        }
    }
    const int after = position;
    // A separator at index 0 has an empty field before it. It is handled apart because a start of
    // -1 would make ReverseFindChar search from the end.
    if (after == 0)
    {
        position = -1;
        token.Clear(false);
    }
    else if (after > 0)
    {
        const int before = source->ReverseFindChar(separator, after - 1);
        position = before;
        SetField(before + 1, after - 1);
    }
    else
    {
        // The position is -1, so the field at the start of the text has already been read.
        End();
    }
}

} // namespace Core
} // namespace Orvex
