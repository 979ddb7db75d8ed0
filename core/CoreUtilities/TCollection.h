#pragma once

#include "core/Containers/IVector.h"

namespace Orvex::CoreUtilities
{

// A vector of a fixed number of owned elements, created once: copies of a given array or default
// elements. Presented as the vector V of the interface I. Callers keep to
// 0 <= index < GetCount(). Used by one thread at a time.
template <class E, class I, class V = Containers::IVector<I>> class TCollection : public virtual V
{
public:
    // items may be null: the elements are then default-constructed. A negative count is taken as
    // 0.
    TCollection(int count, const E* items) : items(nullptr), count(count < 0 ? 0 : count)
    {
        this->items = new E*[this->count];
        for (int i = 0; i < this->count; ++i)
        {
            this->items[i] = items != nullptr ? new E(items[i]) : new E();
        }
    }

    ~TCollection() override
    {
        for (int i = 0; i < count; ++i)
        {
            delete items[i];
        }
        delete[] items;
    }

    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    int GetCount() const override { return count; }
    const I& GetAt(int index) const override { return *items[index]; }
    I& GetMutableAt(int index) override { return *items[index]; }

    E& GetElement(int index) { return *items[index]; }

private:
    E** items;
    int count;
};

} // namespace Orvex::CoreUtilities
