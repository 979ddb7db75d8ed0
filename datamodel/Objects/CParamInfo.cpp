/*
 * Holds a parameter's type, range, default, texts and text converter, and tells listeners through
 * one event provider when they are set. Each description has its own copies of the texts, while
 * the converter sits in an ownership holder whose flag says whether it is deleted with it.
 * Copying, by construction or by CopyFrom, clones the converter, so two descriptions do not share
 * one. The getters lend their pointers, and the caller must not free them.
 */
#include "datamodel/Objects/CParamInfo.h"

#include "datamodel/Objects/CParamValueToText.h"
#include "datamodel/TextCopy.h"

namespace Orvex::DataModel::Objects
{

namespace
{

// The choice is made once, from the type at construction: 2.7 prints as "3" with "%.0f" and "2.70"
// with "%.2f". A later SetType leaves the converter as it is.
IParamValueToText* MakeDefaultConverter(int type)
{
    const bool whole = type == IConstParamInfo::TypeBoolean ||
                       type == IConstParamInfo::TypeInteger ||
                       type == IConstParamInfo::TypeTwoState;
    return new CParamValueToText(whole ? "%.0f" : "%.2f", false, "{value}");
}

// A source without a converter yields null, so its copy has none either and no default is made for
// it.
IParamValueToText* CloneConverter(const IConstParamInfo& info)
{
    IParamValueToText* converter = info.GetValueToText();
    return converter != nullptr ? converter->Clone() : nullptr;
}

} // namespace

CParamInfo::CParamInfo(int type, float min, float max, float defaultValue, const char* name,
                       const char* unit, const char* comment, IParamValueToText* converter,
                       int owned)
    : type(type), name(CopyText(name)), unit(CopyText(unit)), comment(CopyText(comment)), min(min),
      max(max), defaultValue(defaultValue)
{
    // owned counts only for a converter passed in; the default one is held with flag 1, as nothing
    // else keeps a pointer to it.
    if (converter == nullptr)
    {
        this->converter.Set(MakeDefaultConverter(type), 1);
    }
    else
    {
        this->converter.Set(converter, owned);
    }
}

// infoChanged is left out of the list, so the copy starts with a provider of its own instead of
// the other's.
CParamInfo::CParamInfo(const CParamInfo& other)
    : IConstObjectInfo(), IConstParamInfo(), IObjectInfo(), IParamInfo(), type(other.type),
      name(CopyText(other.name)), unit(CopyText(other.unit)), comment(CopyText(other.comment)),
      min(other.min), max(other.max), defaultValue(other.defaultValue),
      converter(CloneConverter(other), 1)
{
}

CParamInfo::CParamInfo(const IConstParamInfo& other)
    : type(other.GetType()), name(CopyText(other.GetName())), unit(CopyText(other.GetUnit())),
      comment(CopyText(other.GetComment())), min(other.GetMin()), max(other.GetMax()),
      defaultValue(other.GetDefault()), converter(CloneConverter(other), 1)
{
}

CParamInfo::~CParamInfo()
{
    // Null texts need no test, since delete[] accepts null. The converter is left to its ownership
    // holder, which knows whether to delete it.
    delete[] name;
    delete[] unit;
    delete[] comment;
}

// Needed beside the interface overload, which does not count as a copy assignment: a member-wise
// one would copy the raw text pointers, and both destructors would delete the same arrays.
CParamInfo& CParamInfo::operator=(const CParamInfo& other)
{
    CopyFrom(other);
    return *this;
}

CParamInfo& CParamInfo::operator=(const IConstParamInfo& other)
{
    CopyFrom(other);
    return *this;
}

const char* CParamInfo::GetName() const
{
    return name;
}

const char* CParamInfo::GetComment() const
{
    return comment;
}

Core::IEventProvider& CParamInfo::GetInfoChangedEventProvider() const
{
    // The provider is mutable so that listeners can be reached through a const description.
    return infoChanged;
}

int CParamInfo::GetType() const
{
    return type;
}

const char* CParamInfo::GetUnit() const
{
    return unit;
}

IParamValueToText* CParamInfo::GetValueToText() const
{
    // Lent, and possibly null after SetValueToText was given null. Don't keep it across
    // SetValueToText or CopyFrom, which can delete the converter.
    return converter.Get();
}

float CParamInfo::GetMin() const
{
    return min;
}

float CParamInfo::GetDefault() const
{
    return defaultValue;
}

float CParamInfo::GetMax() const
{
    return max;
}

void CParamInfo::SetType(int newType)
{
    if (type != newType)
    {
        type = newType;
        NotifyInfoChanged();
    }
}

void CParamInfo::SetName(const char* text)
{
    ReplaceText(name, text);
    NotifyInfoChanged();
}

void CParamInfo::SetUnit(const char* text)
{
    ReplaceText(unit, text);
    NotifyInfoChanged();
}

void CParamInfo::SetComment(const char* text)
{
    ReplaceText(comment, text);
    NotifyInfoChanged();
}

void CParamInfo::SetMin(float value)
{
    if (StoreIfDifferent(min, value))
    {
        NotifyInfoChanged();
    }
}

void CParamInfo::SetDefault(float value)
{
    if (StoreIfDifferent(defaultValue, value))
    {
        NotifyInfoChanged();
    }
}

void CParamInfo::SetMax(float value)
{
    if (StoreIfDifferent(max, value))
    {
        NotifyInfoChanged();
    }
}

void CParamInfo::SetValueToText(IParamValueToText* newConverter, int owned)
{
    // The old converter is deleted when owned, unless it is the one handed in again: then only
    // its flag changes, so the description never keeps a deleted converter.
    converter.Set(newConverter, owned);
    NotifyInfoChanged();
}

void CParamInfo::CopyFrom(const IConstParamInfo& other)
{
    // Clone first: the other may be this description, or own the converter it lends us.
    IParamValueToText* copy = CloneConverter(other);
    // When copying from itself the fields already hold the right values, so only the converter is
    // exchanged for its clone.
    if (&other != this)
    {
        ReplaceText(comment, other.GetComment());
        // Fields are assigned directly instead of through the setters, so listeners get a single
        // notification at the end, once the whole description is in place. Unlike SetMin, SetMax
        // and SetDefault, this also takes over a NaN.
        defaultValue = other.GetDefault();
        max = other.GetMax();
        min = other.GetMin();
        ReplaceText(name, other.GetName());
        type = other.GetType();
        ReplaceText(unit, other.GetUnit());
    }
    // The clone is owned from here on, and the holder releases the previous converter only now,
    // after the last read from other.
    converter.Set(copy, 1);
    NotifyInfoChanged();
}

bool CParamInfo::StoreIfDifferent(float& field, float value)
{
    // Equal values and NaN on either side compare neither less nor greater.
    if (value < field || value > field)
    {
        field = value;
        return true;
    }
    return false;
}

void CParamInfo::NotifyInfoChanged()
{
    infoChanged.Notify();
}

} // namespace Orvex::DataModel::Objects
