#pragma once

// A bounded queue from one thread to another that takes no lock and allocates nothing once made:
// what the plug-in posts inside a render call travels in one to the host's other threads, and
// what those queue for a render call travels in one the other way. A push to a full queue is
// refused and the item is lost, as in a host's full queue. Each end is used by one thread at a
// time; threads that share an end take turns under a lock of their own.

#include <stddef.h>

#include <atomic>
#include <vector>

namespace AAXHost
{

template <typename T> class THostQueue
{
public:
    explicit THostQueue(size_t room) : slots(room) {}
    THostQueue(const THostQueue&) = delete;
    THostQueue& operator=(const THostQueue&) = delete;

    // Pushing end: false when the queue is full.
    bool Push(const T& item)
    {
        const size_t head = pushed.load(std::memory_order_relaxed);
        if (head - popped.load(std::memory_order_acquire) == slots.size())
        {
            return false;
        }
        slots[head % slots.size()] = item;
        pushed.store(head + 1, std::memory_order_release);
        return true;
    }
    // Pushing end: calls found with the items not yet popped, newest first, until it answers
    // true; whether it did. Only the pushing end writes the slots, so they hold still meanwhile.
    template <typename TFound> bool FindNewest(TFound found) const
    {
        const size_t tail = popped.load(std::memory_order_acquire);
        for (size_t i = pushed.load(std::memory_order_relaxed); i != tail; --i)
        {
            if (found(slots[(i - 1) % slots.size()]))
            {
                return true;
            }
        }
        return false;
    }

    // Popping end: the oldest item, which stays in the queue until Pop; null when it is empty.
    const T* Front() const
    {
        const size_t tail = popped.load(std::memory_order_relaxed);
        return tail == pushed.load(std::memory_order_acquire) ? nullptr
                                                              : &slots[tail % slots.size()];
    }
    void Pop()
    {
        popped.store(popped.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    }

    // Either end.
    bool IsEmpty() const
    {
        return popped.load(std::memory_order_acquire) == pushed.load(std::memory_order_acquire);
    }

private:
    std::vector<T> slots;
    // Items pushed and popped since the queue was made.
    std::atomic<size_t> pushed{0};
    std::atomic<size_t> popped{0};
};

} // namespace AAXHost
