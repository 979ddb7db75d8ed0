/*
 * Shortens a text in stages, each used only if the one before left it too long. When dropping some
 * spaces suffices, the other spaces stay; otherwise all spaces go and the text is split into
 * words. RunPass then thins the words, sharing one count of characters still to remove, and stops
 * as soon as that count reaches zero. The words are joined again without spaces, and a final cut
 * takes whatever remains.
 */
#include "core/CoreUtilities/ShortenText.h"

#include <string>
#include <vector>

namespace Orvex
{
namespace SkinEngine
{

namespace
{

// The punctuation class of the POSIX locale, tested on the byte.
bool IsPunctuation(unsigned char c)
{
    return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) ||
           (c >= 123 && c <= 126);
}

bool IsRemovablePunctuation(unsigned char c)
{
    return IsPunctuation(c) && c != '(' && c != ')';
}

bool IsLowercase(unsigned char c)
{
    return c >= 'a' && c <= 'z';
}

bool IsLowercaseVowel(unsigned char c)
{
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y';
}

enum class EPass
{
    Punctuation,
    Vowels,
    Doubled,
    Lowercase
};

// Whether the character at index i of word (as it stood when the pass began) may go in this pass.
bool Qualifies(EPass pass, const std::string& word, std::size_t i)
{
    const unsigned char c = static_cast<unsigned char>(word[i]);
    switch (pass)
    {
    case EPass::Punctuation:
        return IsRemovablePunctuation(c);
    // The first character of a word is kept by every pass except Punctuation, which has no test on
    // i.
    case EPass::Vowels:
        return i > 0 && IsLowercaseVowel(c);
    case EPass::Doubled:
        // The neighbour is read from the unchanged word, so a run such as "aaa" can shrink to its
        // first "a" in one pass.
        return i > 0 && word[i] == word[i - 1];
    case EPass::Lowercase:
        return i > 0 && (IsLowercase(c) || IsRemovablePunctuation(c));
    }
    return false;
}

// The order in which one pass examines the positions of a word of the given length.
std::vector<std::size_t> ExaminationOrder(EPass pass, std::size_t length)
{
    std::vector<std::size_t> order;
    // A word may have been emptied by an earlier pass; without this return, length - 1 below would
    // wrap round to a huge index.
    if (length == 0)
        return order;
    if (pass != EPass::Lowercase)
    {
        for (std::size_t i = length; i-- > 0;)
            order.push_back(i);
        return order;
    }
    // From the second-to-last back to the second, then the last.
    for (std::size_t i = length - 1; i-- > 1;)
        order.push_back(i);
    // Length 5 gives the order 3, 2, 1, 4. Length 1 gives only 0, which Qualifies then refuses in
    // this pass.
    order.push_back(length - 1);
    return order;
}

// Removes qualifying characters of word while remaining > 0.
void RunPass(EPass pass, std::string& word, int& remaining)
{
    // Removals are only marked here and applied after the loop, so the indexes in the order stay
    // valid.
    std::vector<bool> removed(word.size(), false);
    for (const std::size_t i : ExaminationOrder(pass, word.size()))
    {
        if (remaining <= 0)
            break;
        if (!removed[i] && Qualifies(pass, word, i))
        {
            removed[i] = true;
            --remaining;
        }
    }
    std::string kept;
    for (std::size_t i = 0; i < word.size(); ++i)
    {
        if (!removed[i])
            kept += word[i];
    }
    word = kept;
}

} // namespace

Core::CCharString ShortenText(const Core::CCharString& text, int maxLength)
{
    const std::string source = text.GetString();
    // Lengths are counted in bytes. An excess of 0 goes on to the spaces branch, which then
    // removes nothing.
    const int excess = static_cast<int>(source.size()) - maxLength;
    if (excess < 0)
        return text;

    int spaces = 0;
    for (const char c : source)
    {
        if (c == ' ')
            ++spaces;
    }
    if (excess - spaces <= 0)
    {
        // Removing the rightmost spaces is enough.
        std::string result = source;
        // "Low Pass Filter" (15) with a limit of 14 loses only its last space: "Low PassFilter".
        int toRemove = excess;
        for (std::size_t i = result.size(); i-- > 0 && toRemove > 0;)
        {
            if (result[i] == ' ')
            {
                result.erase(i, 1);
                --toRemove;
            }
        }
        return Core::CCharString(result.c_str());
    }

    std::vector<std::string> words;
    std::string current;
    for (const char c : source)
    {
        if (c != ' ')
        {
            current += c;
        }
        else if (!current.empty())
        {
            words.push_back(current);
            current.clear();
        }
    }
    if (!current.empty())
        words.push_back(current);

    // With a limit of 12 the same text has an excess of 3 and 2 spaces, so 1 is left; the vowel
    // pass takes the "o" and gives "LwPassFilter".
    int remaining = excess - spaces;
    const EPass passes[] = {EPass::Punctuation, EPass::Vowels, EPass::Doubled, EPass::Lowercase};
    for (const EPass pass : passes)
    {
        if (remaining <= 0)
            break;
        for (std::string& word : words)
        {
            RunPass(pass, word, remaining);
            if (remaining <= 0)
                break;
        }
    }

    std::string result;
    for (const std::string& word : words)
        result += word;
    // The size test keeps the unsigned subtraction from wrapping when more is to be removed than
    // is left.
    if (remaining > 0)
        result.resize(result.size() > static_cast<std::size_t>(remaining)
                          ? result.size() - static_cast<std::size_t>(remaining)
                          : 0);
    return Core::CCharString(result.c_str());
}

} // namespace SkinEngine
} // namespace Orvex
