#pragma once

// Growable arrays of the framework, with their growth strategies and copy policies.
//
// The storage is reached directly through the public fields `data` (null when the capacity is
// 0), `count` (elements in use) and `capacity` (elements allocated); 0 <= count <= capacity after
// every operation. A vector is used by one thread at a time. Nothing here throws or logs.

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace Orvex
{
namespace Core
{

// Grows by half again, rounded up to a multiple of 4 elements; shrinks only below two thirds of
// the capacity, so sizes hovering near a boundary do not reallocate each time. Used by the char
// storage of CCharString.
class CExpGrowthStrategy
{
public:
    int GetNewCapacity(int capacity, int count) const
    {
        if (count > capacity)
        {
            const int64_t grown = (3 * static_cast<int64_t>(capacity)) / 2;
            const int64_t target = count > grown ? count : grown;
            return RoundUp(target);
        }
        if (count >= (2 * static_cast<int64_t>(capacity)) / 3)
        {
            return capacity;
        }
        return RoundUp(count);
    }

private:
    static int RoundUp(int64_t value)
    {
        if (value <= 0)
        {
            return 0;
        }
        const int64_t rounded = ((value - 1) / 4) * 4 + 4;
        return rounded > INT32_MAX ? INT32_MAX : static_cast<int>(rounded);
    }
};

// Grows to at least the capacity plus the step; shrinks only below the capacity minus the step.
// Every vector of the system uses a step of 1.
class CStepGrowthStrategy
{
public:
    explicit CStepGrowthStrategy(int stepSize = 1) : step(stepSize) {}

    int GetNewCapacity(int capacity, int count) const
    {
        if (count > capacity)
        {
            const int64_t stepped = static_cast<int64_t>(capacity) + step;
            if (stepped <= count)
            {
                return count;
            }
            return stepped > INT32_MAX ? INT32_MAX : static_cast<int>(stepped);
        }
        return count < static_cast<int64_t>(capacity) - step ? count : capacity;
    }

    int step;
};

// Copies elements as raw memory; only for trivially copyable element types.
template <class T> class TMemoryCopier
{
public:
    static void Copy(T* destination, const T* source, int count)
    {
        static_assert(std::is_trivially_copyable<T>::value,
                      "TMemoryCopier needs a trivially copyable element type");
        if (count > 0)
        {
            std::memcpy(static_cast<void*>(destination), static_cast<const void*>(source),
                        sizeof(T) * static_cast<size_t>(count));
        }
    }
};

// Copies elements one by one with the element type's assignment.
template <class T> class TEqualOperatorCopier
{
public:
    static void Copy(T* destination, const T* source, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            destination[i] = source[i];
        }
    }
};

// A growable array whose reallocation does not keep the elements ('NC': no copy): after a
// capacity change every element is freshly default-constructed. Not copyable.
template <class T, class G = CStepGrowthStrategy> class TNCDynamicVector
{
public:
    explicit TNCDynamicVector(int initialCount = 0) : data(nullptr), count(0), capacity(0)
    {
        Init(initialCount);
    }

    TNCDynamicVector(int initialCount, const G& growthStrategy)
        : data(nullptr), count(0), capacity(0), growth(growthStrategy)
    {
        Init(initialCount);
    }

    TNCDynamicVector(const TNCDynamicVector&) = delete;
    TNCDynamicVector& operator=(const TNCDynamicVector&) = delete;

    TNCDynamicVector(TNCDynamicVector&& other) noexcept
        : data(other.data), count(other.count), capacity(other.capacity), growth(other.growth)
    {
        other.data = nullptr;
        other.count = 0;
        other.capacity = 0;
    }

    TNCDynamicVector& operator=(TNCDynamicVector&& other) noexcept
    {
        if (this != &other)
        {
            std::swap(data, other.data);
            std::swap(count, other.count);
            std::swap(capacity, other.capacity);
            std::swap(growth, other.growth);
        }
        return *this;
    }

    virtual ~TNCDynamicVector()
    {
        delete[] data;
        data = nullptr;
        count = 0;
        capacity = 0;
    }

    // Sets the number of elements in use. The storage is reallocated only when the growth
    // strategy gives another capacity, and a smaller one only with releaseMemory.
    virtual void SetSize(int newCount, bool releaseMemory)
    {
        int newCapacity = 0;
        if (!Resize(newCount, releaseMemory, newCapacity))
        {
            return;
        }
        T* newData = Allocate(newCapacity);
        delete[] data;
        data = newData;
        capacity = newCapacity;
    }

    T* data;
    int count;
    int capacity;
    G growth;

protected:
    static T* Allocate(int elements) { return elements > 0 ? new T[elements]() : nullptr; }

    // Steps common to every SetSize: count is set whatever follows; answers whether the storage
    // must be reallocated, and to which capacity.
    bool Resize(int newCount, bool releaseMemory, int& newCapacity)
    {
        if (newCount < 0)
        {
            newCount = 0;
        }
        count = newCount;
        newCapacity = growth.GetNewCapacity(capacity, newCount);
        if (newCapacity == capacity || (newCapacity < capacity && !releaseMemory))
        {
            return false;
        }
        return true;
    }

private:
    void Init(int initialCount)
    {
        if (initialCount > 0)
        {
            data = Allocate(initialCount);
            count = initialCount;
            capacity = initialCount;
        }
    }
};

// A growable array whose elements in use survive a reallocation, copied with the policy P
// (TMemoryCopier or TEqualOperatorCopier). Copying the vector copies its elements in use.
template <class T, class G = CStepGrowthStrategy, template <class> class P = TEqualOperatorCopier>
class TDynamicVector : public TNCDynamicVector<T, G>
{
    using Base = TNCDynamicVector<T, G>;

public:
    explicit TDynamicVector(int initialCount = 0) : Base(initialCount) {}
    TDynamicVector(int initialCount, const G& growthStrategy) : Base(initialCount, growthStrategy)
    {
    }

    TDynamicVector(const TDynamicVector& other) : Base(0, other.growth) { CopyFrom(other); }

    TDynamicVector& operator=(const TDynamicVector& other)
    {
        if (this != &other)
        {
            CopyFrom(other);
        }
        return *this;
    }

    TDynamicVector(TDynamicVector&& other) noexcept = default;
    TDynamicVector& operator=(TDynamicVector&& other) noexcept = default;

    void SetSize(int newCount, bool releaseMemory) override
    {
        const int oldCount = this->count;
        int newCapacity = 0;
        if (!this->Resize(newCount, releaseMemory, newCapacity))
        {
            return;
        }
        T* newData = Base::Allocate(newCapacity);
        P<T>::Copy(newData, this->data, oldCount < newCapacity ? oldCount : newCapacity);
        delete[] this->data;
        this->data = newData;
        this->capacity = newCapacity;
    }

private:
    void CopyFrom(const TDynamicVector& other)
    {
        // The old elements are overwritten, so a reallocation need not keep them.
        Base::SetSize(other.count, false);
        P<T>::Copy(this->data, other.data, other.count);
    }
};

} // namespace Core
} // namespace Orvex
