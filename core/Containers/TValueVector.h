#pragma once

#include "core/Containers/IValueVector.h"
#include "core/Core/CCharString.h"
#include "core/Core/TDynamicVector.h"

namespace Orvex::Containers
{

// A growable vector of values of type T kept as elements of type S. The general form stores the
// values themselves; the form over (char const*, CCharString) keeps strings and hands out their
// texts. Callers keep to 0 <= index < GetCount(). Used by one thread at a time.
template <class T, class S = T> class TValueVector : public virtual IValueVector<T>
{
public:
    TValueVector() : items(0, Core::CStepGrowthStrategy(1)) {}

    int GetCount() const override { return items.count; }
    T GetValueAt(int index) const override { return items.data[index]; }
    void SetValueAt(int index, T value) override { items.data[index] = value; }

    void SetSize(int count) { items.SetSize(count, false); }

protected:
    Core::TDynamicVector<S, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> items;
};

template <>
class TValueVector<const char*, Core::CCharString> : public virtual IValueVector<const char*>
{
public:
    TValueVector() : items(0, Core::CStepGrowthStrategy(1)) {}

    int GetCount() const override { return items.count; }
    // "" for an empty string; the text stays with the vector until the string changes.
    const char* GetValueAt(int index) const override { return items.data[index].GetString(); }
    // A null text empties the string.
    void SetValueAt(int index, const char* text) override { items.data[index].SetString(text); }

    void SetSize(int count) { items.SetSize(count, false); }

private:
    Core::TDynamicVector<Core::CCharString, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>
        items;
};

} // namespace Orvex::Containers
