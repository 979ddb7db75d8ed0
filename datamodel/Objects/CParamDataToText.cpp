/*
 * Expands the braced keys of a number template from the value being formatted and a held copy of a
 * parameter description. AppendKey compares the key with each known name in turn, formatting
 * numbers through the inherited FormatNumber and appending texts only when they are not null.
 * Until SetParamInfo is called, the keys read a default-built description.
 */
#include "datamodel/Objects/CParamDataToText.h"

#include <cstring>

namespace Orvex::DataModel::Objects
{

namespace
{

bool IsKey(const char* key, int keyLength, const char* name)
{
    // Comparing lengths first keeps "{min" (4) from matching "{min}" (5), and strncmp then stays
    // within the key, which need not be null-terminated.
    return static_cast<size_t>(keyLength) == std::strlen(name) &&
           std::strncmp(key, name, static_cast<size_t>(keyLength)) == 0;
}

void AppendText(const char* text, Core::CCharString& out)
{
    if (text != nullptr)
    {
        out.Append(text);
    }
}

} // namespace

CParamDataToText::CParamDataToText(const char* format, bool useSIPrefixes, const char* textTemplate)
    : CParamValueToText(format, useSIPrefixes, textTemplate)
{
}

// info is not in the list, so a copy formats 0 for "{min}" and appends nothing for "{unit}" until
// SetParamInfo is called on it.
CParamDataToText::CParamDataToText(const CParamDataToText& other)
    : IParamValueToText(), CParamValueToText(other)
{
}

CParamDataToText::~CParamDataToText() {}

IParamValueToText* CParamDataToText::Clone()
{
    return new CParamDataToText(*this);
}

void CParamDataToText::SetParamInfo(const IConstParamInfo& description)
{
    info.CopyFrom(description);
    NotifyChanged();
}

bool CParamDataToText::AppendKey(const char* key, int keyLength, float value,
                                 Core::CCharString& out)
{
    if (IsKey(key, keyLength, "{value}"))
    {
        FormatNumber(value, out);
    }
    else if (IsKey(key, keyLength, "{unit}"))
    {
        AppendText(info.GetUnit(), out);
    }
    else if (IsKey(key, keyLength, "{min}"))
    {
        FormatNumber(info.GetMin(), out);
    }
    else if (IsKey(key, keyLength, "{max}"))
    {
        FormatNumber(info.GetMax(), out);
    }
    else if (IsKey(key, keyLength, "{default}"))
    {
        FormatNumber(info.GetDefault(), out);
    }
    else if (IsKey(key, keyLength, "{comment}"))
    {
        AppendText(info.GetComment(), out);
    }
    else if (IsKey(key, keyLength, "{name}"))
    {
        AppendText(info.GetName(), out);
    }
    else if (IsKey(key, keyLength, "{text_value}"))
    {
        // A description without a converter shows nothing here.
        IParamValueToText* converter = info.GetValueToText();
        if (converter != nullptr)
        {
            char* text = nullptr;
            // The text comes back as an array this method must free; a null one is skipped by
            // AppendText and harmless to delete[].
            converter->ValueToText(value, text);
            AppendText(text, out);
            delete[] text;
        }
    }
    else
    {
        return false;
    }
    // True means the key was known, even if it appended nothing, as with a null unit.
    return true;
}

} // namespace Orvex::DataModel::Objects
