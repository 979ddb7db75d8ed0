/*
 * Turns parameter values into host text and host text back into values. Both ValueToString forms
 * take a newly allocated string from the converter; StringToValue does without it and parses with
 * a stream. The converter is set in the constructor and not replaced later, so calls may come in
 * any order.
 */
#include "aax/AAXPlugin/CAAXPluginDisplayDelegate.h"

#include "AAX_IString.h"
#include "core/Core/CCharString.h"
#include "datamodel/Objects/IParamValueToText.h"

#include <locale>
#include <sstream>

namespace OrvexExt::AAXPlugin
{

using Orvex::DataModel::Objects::IParamValueToText;

CAAXPluginDisplayDelegate::CAAXPluginDisplayDelegate(const IParamValueToText* source)
    : converter(source != nullptr ? const_cast<IParamValueToText*>(source)->Clone() : nullptr)
{
}

CAAXPluginDisplayDelegate::~CAAXPluginDisplayDelegate()
{
    delete converter;
}

CAAXPluginDisplayDelegate* CAAXPluginDisplayDelegate::Clone() const
{
    // The constructor clones the converter again, so each delegate deletes its own; null stays
    // null in the copy.
    return new CAAXPluginDisplayDelegate(converter);
}

bool CAAXPluginDisplayDelegate::ValueToString(float value, AAX_IString* text) const
{
    if (converter != nullptr && text != nullptr)
    {
        char* converted = nullptr;
        converter->ValueToText(value, converted);
        *text = converted != nullptr ? converted : "";
        delete[] converted;
    }
    return true;
}

bool CAAXPluginDisplayDelegate::ValueToString(float value, int32_t maxChars,
                                              AAX_IString* text) const
{
    if (converter != nullptr && text != nullptr)
    {
        char* converted = nullptr;
        converter->ValueToText(value, converted);
        Orvex::Core::CCharString cut;
        // Attach hands the array to the string, which is why no delete[] follows here as in the
        // uncut form.
        cut.Attach(converted);
        cut.Truncate(maxChars > 0 ? maxChars : 0);
        *text = cut.GetString();
    }
    return true;
}

bool CAAXPluginDisplayDelegate::StringToValue(const AAX_IString& text, float* value) const
{
    // The classic locale: a host text reads the same whatever the user's locale.
    std::istringstream stream(text.Get() != nullptr ? text.Get() : "");
    stream.imbue(std::locale::classic());
    double read = 0.0;
    // Reading stops where the number ends: "1.5" gives 1.5, but "1,5" gives 1.
    stream >> read;
    if (stream.fail())
    {
        return false;
    }
    if (value != nullptr)
    {
        *value = float(read);
    }
    return true;
}

} // namespace OrvexExt::AAXPlugin
