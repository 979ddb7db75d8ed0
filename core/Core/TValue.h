#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/TIValue.h"

#include <atomic>
#include <cstring>
#include <type_traits>

namespace Orvex
{
namespace Core
{

// An observable plain value (bool, double, an enumeration...) and its value-changed provider E.
// SetValue stores and notifies only when the value differs (for floating-point values, when one
// compares less or greater, so NaN never counts as a change). The value is atomic, so any thread
// may read it; listeners run on the thread that set it, and E decides whether adding and removing
// them is safe from several threads.
template <class T, class E = CEventProvider> class TValue : public virtual TIValue<T>
{
public:
    explicit TValue(T initial = T()) : value(initial) {}
    TValue(const TValue&) = delete;
    TValue& operator=(const TValue&) = delete;

    IEventProvider& GetValueChangedEventProvider() override { return valueChanged; }
    T GetValue() const override { return value.load(std::memory_order_relaxed); }

    void SetValue(T newValue) override
    {
        if (!Differ(value.load(std::memory_order_relaxed), newValue))
        {
            return;
        }
        value.store(newValue, std::memory_order_relaxed);
        valueChanged.Notify();
    }

private:
    static bool Differ(T a, T b)
    {
        if constexpr (std::is_floating_point<T>::value)
            return a < b || a > b;
        else
            return !(a == b);
    }

    std::atomic<T> value;
    E valueChanged;
};

// A text value: the holder owns a copy (null for no text). SetValue copies and notifies only
// when the text differs (two nulls are equal, a null and a text differ). GetValue stays valid
// until the next SetValue. One thread at a time.
template <class E> class TValue<const char*, E> : public virtual TIValue<const char*>
{
public:
    explicit TValue(const char* initial = nullptr) : value(Copy(initial)) {}
    ~TValue() override { delete[] value; }
    TValue(const TValue&) = delete;
    TValue& operator=(const TValue&) = delete;

    IEventProvider& GetValueChangedEventProvider() override { return valueChanged; }
    const char* GetValue() const override { return value; }

    void SetValue(const char* newValue) override
    {
        if (Equal(value, newValue))
        {
            return;
        }
        char* copy = Copy(newValue);
        delete[] value;
        value = copy;
        valueChanged.Notify();
    }

    // A new copy of the text (delete[]), or null.
    char* CreateCopy() const { return Copy(value); }
    void CopyFrom(const TValue& other) { SetValue(other.value); }

    static bool Equal(const char* a, const char* b)
    {
        if (a == nullptr || b == nullptr)
            return a == b;
        return std::strcmp(a, b) == 0;
    }

private:
    static char* Copy(const char* text)
    {
        if (text == nullptr)
            return nullptr;
        const size_t length = std::strlen(text);
        char* copy = new char[length + 1];
        std::memcpy(copy, text, length + 1);
        return copy;
    }

    char* value;
    E valueChanged;
};

// A curve or surface value (F: a clonable function class): the holder owns a clone. SetValue
// always replaces the clone and notifies, even for an equal function. GetValue needs a held
// function (HasValue) and stays valid until the next SetValue. One thread at a time.
template <class F, class E> class TValue<const F&, E> : public virtual TIValue<const F&>
{
public:
    TValue() : value(nullptr) {}
    explicit TValue(const F& initial) : value(initial.Clone()) {}
    ~TValue() override { delete value; }
    TValue(const TValue&) = delete;
    TValue& operator=(const TValue&) = delete;

    IEventProvider& GetValueChangedEventProvider() override { return valueChanged; }
    const F& GetValue() const override { return *value; }

    void SetValue(const F& newValue) override
    {
        F* copy = newValue.Clone();
        delete value;
        value = copy;
        valueChanged.Notify();
    }

    bool HasValue() const { return value != nullptr; }
    // A new clone (the caller deletes it), or null when nothing is held.
    F* CreateCopy() const { return value != nullptr ? value->Clone() : nullptr; }
    // Takes a clone of the other's function; nothing when the other holds none.
    void CopyFrom(const TValue& other)
    {
        if (other.value != nullptr)
            SetValue(*other.value);
    }

private:
    F* value;
    E valueChanged;
};

} // namespace Core
} // namespace Orvex
