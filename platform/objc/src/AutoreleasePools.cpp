#include "AutoreleasePools.h"

#include <objc/message.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace
{

// The objects of one thread's pools, innermost last. Objects autoreleased while no pool is open
// sit below the first mark and are released when the thread ends.
struct ThreadPools
{
    std::vector<id> objects;
    std::vector<size_t> marks;

    ~ThreadPools() { ReleaseDownTo(0); }

    void ReleaseDownTo(size_t start)
    {
        // Releasing may autorelease further objects; they are released in the same sweep.
        while (objects.size() > start)
        {
            id object = objects.back();
            objects.pop_back();
            objc_msgSend<void()>(object, OBJC_SEL("release"));
        }
    }
};

ThreadPools& GetThreadPools()
{
    thread_local ThreadPools pools;
    return pools;
}

} // namespace

namespace OrvexObjC
{

void AddToAutoreleasePool(id object)
{
    GetThreadPools().objects.push_back(object);
}

} // namespace OrvexObjC

void* objc_autoreleasePoolPush(void)
{
    ThreadPools& pools = GetThreadPools();
    pools.marks.push_back(pools.objects.size());
    return reinterpret_cast<void*>(static_cast<uintptr_t>(pools.marks.size()));
}

void objc_autoreleasePoolPop(void* pool)
{
    ThreadPools& pools = GetThreadPools();
    const size_t depth = static_cast<size_t>(reinterpret_cast<uintptr_t>(pool));
    if (depth == 0 || depth > pools.marks.size())
    {
        std::fprintf(stderr, "objc: objc_autoreleasePoolPop: %p is not an open pool\n", pool);
        return;
    }
    // Popping a pool pops the pools opened inside it too.
    const size_t start = pools.marks[depth - 1];
    pools.marks.resize(depth - 1);
    pools.ReleaseDownTo(start);
}
