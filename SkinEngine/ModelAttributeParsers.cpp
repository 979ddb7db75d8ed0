/*
 * Turns attribute text into small integer codes by a linear search of a fixed keyword table. Both
 * public parsers share the search and differ in their table, its length and the default.
 */
#include "SkinEngine/ModelAttributeParsers.h"

#include "core/Containers/IConstNamedAttributes.h"

#include <cstring>

namespace Orvex::SkinEngine
{

namespace
{
struct CKeyword
{
    const char* text;
    int value;
};

int Lookup(const char* value, const CKeyword* keywords, int count, int otherwise)
{
    // strcmp must not be given null, so an absent value leaves before the loop.
    if (value == nullptr)
    {
        return otherwise;
    }
    for (int i = 0; i < count; ++i)
    {
        if (std::strcmp(value, keywords[i].text) == 0)
        {
            return keywords[i].value;
        }
    }
    return otherwise;
}
} // namespace

int ParseParamType(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    static const CKeyword types[] = {{"boolean", 0}, {"integer", 1}, {"enumeration", 1}};
    return Lookup(attributes.GetAttribute(name), types, 3, 2);
}

int ParseResponseCurve(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    static const CKeyword curves[] = {{"log3", 0},  {"log2", 1}, {"log1", 2},   {"square_root", 4},
                                      {"log", 5},   {"exp", 7},  {"square", 8}, {"exp1", 10},
                                      {"exp2", 11}, {"exp3", 12}};
    // The length is passed by hand: a row added to the table needs 10 raised too, or the search
    // stops before reaching it.
    return Lookup(attributes.GetAttribute(name), curves, 10, 6);
}

} // namespace Orvex::SkinEngine
