#pragma once

#include "core/Containers/IValueVector.h"
#include "core/Core/TDynamicVector.h"

namespace Orvex::Containers
{

// A vector of functions (curves or surfaces) presented as values. SetValueAt stores a clone of
// the given function, which the vector owns: it is deleted when replaced and when the vector
// goes. Callers keep to 0 <= index < GetCount() and read only entries that have been set.
// Used by one thread at a time.
template <class T> class TPointersValueVector : public virtual IValueVector<const T&>
{
public:
    TPointersValueVector() : pointers(0, Core::CStepGrowthStrategy(1)) {}
    ~TPointersValueVector() override { DeleteFrom(0); }

    TPointersValueVector(const TPointersValueVector&) = delete;
    TPointersValueVector& operator=(const TPointersValueVector&) = delete;

    int GetCount() const override { return pointers.count; }
    const T& GetValueAt(int index) const override { return *pointers.data[index]; }

    void SetValueAt(int index, const T& value) override
    {
        T* copy = value.Clone();
        delete pointers.data[index];
        pointers.data[index] = copy;
    }

    // New entries are empty (null) until set; entries cut off are deleted.
    void SetSize(int count)
    {
        if (count < 0)
        {
            count = 0;
        }
        DeleteFrom(count);
        const int oldCount = pointers.count;
        pointers.SetSize(count, false);
        for (int i = oldCount; i < pointers.count; ++i)
        {
            pointers.data[i] = nullptr;
        }
    }

private:
    void DeleteFrom(int first)
    {
        for (int i = first; i < pointers.count; ++i)
        {
            delete pointers.data[i];
            pointers.data[i] = nullptr;
        }
    }

    Core::TDynamicVector<T*, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> pointers;
};

} // namespace Orvex::Containers
