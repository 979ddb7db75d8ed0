#pragma once

// Every form of the global operator new and delete, replaced by malloc and free with a call of
// the program's own OrvexTestCountAllocation before each allocation. Included by one file of a
// test program that counts what code allocates; with every form replaced, nothing allocated here
// is freed by a sanitizer's own operator delete, nor the other way round.

#include <cstddef>
#include <cstdlib>
#include <new>

// Defined by the program: called for each allocation, with the allocating function's caller.
void OrvexTestCountAllocation(std::size_t size, const void* caller);
// Defined by a program that counts what is given back too (weak: others leave it out): called
// for each block freed, with the freeing function's caller.
__attribute__((weak)) void OrvexTestCountDeallocation(void* block, const void* caller);

namespace OrvexTestAllocation
{

inline void* Allocate(std::size_t size, const void* caller)
{
    OrvexTestCountAllocation(size, caller);
    return malloc(size != 0 ? size : 1);
}

inline void* AllocateAligned(std::size_t size, std::align_val_t alignment, const void* caller)
{
    OrvexTestCountAllocation(size, caller);
    void* block = nullptr;
    const std::size_t align =
        std::size_t(alignment) < sizeof(void*) ? sizeof(void*) : std::size_t(alignment);
    return posix_memalign(&block, align, size != 0 ? size : 1) == 0 ? block : nullptr;
}

// The replaced operator new allocates with malloc, so free is its match (the compiler, seeing
// operator delete inlined, would take free for a mismatch).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
inline void Free(void* block, const void* caller)
{
    if (block != nullptr && OrvexTestCountDeallocation != nullptr)
    {
        OrvexTestCountDeallocation(block, caller);
    }
    free(block);
}
#pragma GCC diagnostic pop

inline void* OrThrow(void* block)
{
    if (block == nullptr)
    {
        throw std::bad_alloc();
    }
    return block;
}

} // namespace OrvexTestAllocation

// clang-format off
void* operator new(std::size_t n) { return OrvexTestAllocation::OrThrow(OrvexTestAllocation::Allocate(n, __builtin_return_address(0))); }
void* operator new[](std::size_t n) { return OrvexTestAllocation::OrThrow(OrvexTestAllocation::Allocate(n, __builtin_return_address(0))); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return OrvexTestAllocation::Allocate(n, __builtin_return_address(0)); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return OrvexTestAllocation::Allocate(n, __builtin_return_address(0)); }
void* operator new(std::size_t n, std::align_val_t a) { return OrvexTestAllocation::OrThrow(OrvexTestAllocation::AllocateAligned(n, a, __builtin_return_address(0))); }
void* operator new[](std::size_t n, std::align_val_t a) { return OrvexTestAllocation::OrThrow(OrvexTestAllocation::AllocateAligned(n, a, __builtin_return_address(0))); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return OrvexTestAllocation::AllocateAligned(n, a, __builtin_return_address(0)); }
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return OrvexTestAllocation::AllocateAligned(n, a, __builtin_return_address(0)); }
void operator delete(void* p) noexcept { OrvexTestAllocation::Free(p, __builtin_return_address(0)); }
void operator delete[](void* p) noexcept { OrvexTestAllocation::Free(p, __builtin_return_address(0)); }
void operator delete(void* p, std::size_t) noexcept { OrvexTestAllocation::Free(p, __builtin_return_address(0)); }
void operator delete[](void* p, std::size_t) noexcept { OrvexTestAllocation::Free(p, __builtin_return_address(0)); }
void operator delete(void* p, const std::nothrow_t&) noexcept { OrvexTestAllocation::Free(p, __builtin_return_address(0)); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { OrvexTestAllocation::Free(p, __builtin_return_address(0)); }
void operator delete(void* p, std::align_val_t) noexcept { OrvexTestAllocation::Free(p, __builtin_return_address(0)); }
void operator delete[](void* p, std::align_val_t) noexcept { OrvexTestAllocation::Free(p, __builtin_return_address(0)); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { OrvexTestAllocation::Free(p, __builtin_return_address(0)); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { OrvexTestAllocation::Free(p, __builtin_return_address(0)); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { OrvexTestAllocation::Free(p, __builtin_return_address(0)); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { OrvexTestAllocation::Free(p, __builtin_return_address(0)); }
// clang-format on
