#pragma once

#include "core/Containers/IVector.h"
#include "core/Core/TDynamicVector.h"

namespace Orvex::CoreUtilities
{

// A growable vector that owns its D elements by value and presents them as a vector V of the
// interface I (both getters give the same object). Grows one element at a time; new elements are
// default-constructed. Callers keep to 0 <= index < GetCount(). Used by one thread at a time.
template <class D, class I, class V = Containers::IVector<I>,
          class S = Core::TDynamicVector<D, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>>
class TDynamicCollection : public virtual V
{
public:
    TDynamicCollection() : items(0, Core::CStepGrowthStrategy(1)) {}
    // Copies every element with its assignment.
    TDynamicCollection(const TDynamicCollection& other)
        : Containers::IConstCount(), Containers::IConstVector<I>(), V(), items(other.items)
    {
    }
    TDynamicCollection& operator=(const TDynamicCollection& other)
    {
        items = other.items;
        return *this;
    }

    int GetCount() const override { return items.count; }
    const I& GetAt(int index) const override { return items.data[index]; }
    I& GetMutableAt(int index) override { return items.data[index]; }

    // The elements themselves, for their owner.
    D& GetElement(int index) { return items.data[index]; }
    const D& GetElement(int index) const { return items.data[index]; }

    // The storage grows to count and shrinks only with releaseMemory (see TDynamicVector).
    void SetSize(int count, bool releaseMemory) { items.SetSize(count, releaseMemory); }
    int GetCapacity() const { return items.capacity; }

protected:
    S items;
};

} // namespace Orvex::CoreUtilities
