#pragma once

#include "core/Core/CCharString.h"
#include "core/Core/CEventProvider.h"
#include "datamodel/Objects/IParamValueToText.h"

namespace Orvex::DataModel::Objects
{

// A number formatter: a printf format for one double, optional rounding to significant digits,
// optional SI prefixes ("k", "M", ... "m", micro, "n") and a template in which "{value}" stands
// for the formatted number ("{{" gives one brace). Formats come from skins, so a format is only
// taken when it holds at most one floating-point conversion (see IsValidFormat).
// Used on the thread that owns its viewer or description.
class CParamValueToText : public virtual IParamValueToText
{
public:
    // An invalid format is replaced by "%.2f".
    CParamValueToText(const char* format, bool useSIPrefixes, const char* textTemplate);
    CParamValueToText(const CParamValueToText& other);
    ~CParamValueToText() override;

    CParamValueToText& operator=(const CParamValueToText&) = delete;

    void ValueToText(float value, char*& text) override;
    IParamValueToText* Clone() override;

    // Each setter notifies the changed provider only when the setting changes. Null texts count
    // as "". SetFormat ignores a format that IsValidFormat refuses.
    void SetTemplate(const char* textTemplate);
    void SetFormat(const char* format);
    void SetUseSIPrefixes(bool useSIPrefixes);
    void SetSignificantDigits(int digits);

    const char* GetTemplate() const { return textTemplate.GetString(); }
    const char* GetFormat() const { return format.GetString(); }
    bool GetUseSIPrefixes() const { return useSIPrefixes; }
    int GetSignificantDigits() const { return significantDigits; }

    Core::IEventProvider& GetChangedEventProvider();

    // The most bytes a value's text may have: the template's keys may each bring a long text
    // (a parameter's comment), as often as the template names them; past it the text is cut
    // after a whole UTF-8 character.
    static constexpr int MaxExpandedBytes = 64 * 1024;

    // True for a format that printf can safely give one double: any text with "%%" escapes and
    // at most one conversion made of flags (-+ #0'), a width and a precision of at most three
    // digits each, an optional 'l', and one of f F e E g G a A. Null counts as "".
    static bool IsValidFormat(const char* format);

protected:
    // Appends the value as the format, digits and prefix settings give it.
    void FormatNumber(float value, Core::CCharString& out) const;
    // Expands the template for value; each key "{...}" (braces included) goes to AppendKey.
    void ExpandTemplate(float value, Core::CCharString& out);
    // Appends the text of a known key and answers true; answers false for an unknown one.
    virtual bool AppendKey(const char* key, int keyLength, float value, Core::CCharString& out);
    void NotifyChanged();

private:
    Core::CCharString textTemplate;
    Core::CCharString format;
    bool useSIPrefixes;
    Core::CEventProvider changed;
    int significantDigits;
};

} // namespace Orvex::DataModel::Objects
