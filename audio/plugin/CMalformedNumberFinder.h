#pragma once

// Looks for malformed numbers in the items of a stored document (a plug-in's state): a text that
// is not one number of its item's form ("abc", "12abc", "1e999", a hexadecimal number, "nan",
// "inf") is damage, not a setting, and the whole document is refused for it. It changes nothing.
// Any thread that reads the document.

#include "core/Serialization/IDeSerialize.h"
#include "core/Serialization/NumberTexts.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

// A number item of a stored document and the form of its text.
struct SNumberItem
{
    const char* name;
    Serialization::ENumberForm form;
};

class CMalformedNumberFinder : public virtual Serialization::IDeSerialize
{
public:
    // The object's own items items[0 .. itemCount - 1]; with a list name also its list (list0,
    // list1, ... up to listCount), whose elements are numbers of elementForm when elementItems
    // is null and otherwise objects looked at for elementItems.
    CMalformedNumberFinder(const SNumberItem* items, int itemCount, const char* listName = nullptr,
                           int listCount = 0,
                           Serialization::ENumberForm elementForm = Serialization::eRealNumber,
                           const SNumberItem* elementItems = nullptr, int elementItemCount = 0);

    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    bool Found() const { return found; }

private:
    const SNumberItem* items;
    int itemCount;
    const char* listName;
    int listCount;
    Serialization::ENumberForm elementForm;
    const SNumberItem* elementItems;
    int elementItemCount;
    bool found;
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
