/*
 * Turns a parameter value into one of a list of labels. SetTexts splits the text into entries, and
 * ValueToText rounds the value, subtracts firstValue and uses the result as an index.
 */
#include "datamodel/Objects/CEnumToText.h"

#include "datamodel/TextCopy.h"

#include <climits>
#include <cmath>

namespace Orvex::DataModel::Objects
{

namespace
{

// A literal, so that it stays valid even for converters used while statics are destroyed.
const char* const OutOfBoundsText = "Out Of Bounds";

} // namespace

CEnumToText::CEnumToText(const char* texts, int firstValue) : firstValue(firstValue)
{
    SetTexts(texts, firstValue);
}

CEnumToText::~CEnumToText() {}

void CEnumToText::SetTexts(const char* texts, int first)
{
    const Core::CCharString source(texts);
    int fields = 0;
    Core::CCharStringTokenizer counter(source, ';');
    // A first pass only counts, so the vector is sized once before the second pass fills it.
    for (counter.First(); !counter.IsAtEnd(); counter.Next())
    {
        ++fields;
    }
    entries.SetSize(fields, true);
    Core::CCharStringTokenizer tokenizer(source, ';');
    int index = 0;
    for (tokenizer.First(); !tokenizer.IsAtEnd() && index < fields; tokenizer.Next())
    {
        entries.data[index++] = tokenizer.GetToken();
    }
    firstValue = first;
}

void CEnumToText::ValueToText(float value, char*& text)
{
    const char* label = OutOfBoundsText;
    // The rounded value is clamped to the int range before the conversion; NaN has no label.
    const double rounded = static_cast<double>(value) + 0.5;
    if (!std::isnan(rounded))
    {
        double whole = std::trunc(rounded);
        if (whole < static_cast<double>(INT_MIN))
        {
            whole = static_cast<double>(INT_MIN);
        }
        else if (whole > static_cast<double>(INT_MAX))
        {
            whole = static_cast<double>(INT_MAX);
        }
        // With firstValue 1, the value 2.6 becomes 3.1, then 3, and index 2 picks the third label.
        // The subtraction is done in long long because INT_MAX minus a negative firstValue would
        // overflow an int.
        const long long index = static_cast<long long>(whole) - firstValue;
        if (index >= 0 && index < entries.count)
        {
            label = entries.data[index].GetString();
        }
    }
    // The caller receives a copy, so the text stays valid after SetTexts replaces the entries.
    text = CopyText(label);
}

IParamValueToText* CEnumToText::Clone()
{
    // Built without texts, as the entries are copied over whole instead of being split again.
    CEnumToText* copy = new CEnumToText(nullptr, firstValue);
    copy->entries = entries;
    return copy;
}

} // namespace Orvex::DataModel::Objects
