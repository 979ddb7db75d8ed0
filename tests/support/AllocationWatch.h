#pragma once

// How much memory a piece of work held at once: a bound on the work that a loaded machine cannot
// blur, where a time limit would be a coin flip. It counts through the sanitizer allocator's
// hooks, so it works in the sanitizer builds the tests run in (elsewhere IsAvailable answers
// false and the test skips its check). Counts the allocations of every thread while one watch
// is on; one watch at a time.

#include <atomic>
#include <cstddef>

extern "C"
{
    // The sanitizer allocator's interface; absent (null) in a build without it.
    __attribute__((weak)) int
    __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*));
    __attribute__((weak)) size_t __sanitizer_get_allocated_size(const volatile void* p);
}

namespace OrvexTest
{

class CAllocationWatch
{
public:
    CAllocationWatch()
    {
        if (IsAvailable())
        {
            static const bool installed =
                __sanitizer_install_malloc_and_free_hooks(&Allocated, &Freed) != 0;
            (void)installed;
            State().held = 0;
            State().peak = 0;
            State().on = true;
        }
    }
    ~CAllocationWatch() { State().on = false; }
    CAllocationWatch(const CAllocationWatch&) = delete;
    CAllocationWatch& operator=(const CAllocationWatch&) = delete;

    static bool IsAvailable()
    {
        return __sanitizer_install_malloc_and_free_hooks != nullptr &&
               __sanitizer_get_allocated_size != nullptr;
    }

    // The most bytes allocated since the watch began and not yet freed, at any one time. Blocks
    // allocated before and freed during it count as nothing given back.
    long long Peak() const { return State().peak.load(); }

private:
    struct CState
    {
        std::atomic<bool> on{false};
        std::atomic<long long> held{0};
        std::atomic<long long> peak{0};
    };
    static CState& State()
    {
        static CState state;
        return state;
    }

    static void Allocated(const volatile void*, size_t size)
    {
        CState& state = State();
        if (!state.on.load(std::memory_order_relaxed))
        {
            return;
        }
        const long long now = state.held += static_cast<long long>(size);
        for (long long peak = state.peak.load(); now > peak;)
        {
            if (state.peak.compare_exchange_weak(peak, now))
            {
                break;
            }
        }
    }
    static void Freed(const volatile void* block)
    {
        CState& state = State();
        if (block == nullptr || !state.on.load(std::memory_order_relaxed))
        {
            return;
        }
        const long long now = state.held -=
            static_cast<long long>(__sanitizer_get_allocated_size(block));
        if (now < 0)
        {
            state.held = 0;
        }
    }
};

} // namespace OrvexTest
