/*
 * Makes and replaces heap copies of C strings, keeping null distinct from empty text.
 */
#include "datamodel/TextCopy.h"

#include <cstring>

namespace Orvex::DataModel
{

char* CopyText(const char* text)
{
    if (text == nullptr)
    {
        return nullptr;
    }
    const size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

void ReplaceText(char*& field, const char* text)
{
    // Copying before the delete leaves the field intact if new throws.
    char* copy = CopyText(text);
    delete[] field;
    field = copy;
}

} // namespace Orvex::DataModel
