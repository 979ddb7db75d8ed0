#include "math/CReadDepthGuard.h"

#include <pthread.h>

#include <cstdint>

namespace Orvex::Math
{

namespace
{

// The depth of each thread, kept as the thread's value of a key rather than as a thread_local:
// this code is also linked into plug-in bundles, and a bundle's dynamic TLS block is left behind
// in every thread that used it once the bundle is unloaded.
class CDepthKey
{
public:
    CDepthKey() : valid(pthread_key_create(&key, nullptr) == 0) {}
    ~CDepthKey()
    {
        if (valid)
        {
            pthread_key_delete(key);
        }
    }
    int Get() const
    {
        return valid ? static_cast<int>(reinterpret_cast<intptr_t>(pthread_getspecific(key))) : 0;
    }
    void Set(int depth)
    {
        if (valid)
        {
            pthread_setspecific(key, reinterpret_cast<void*>(static_cast<intptr_t>(depth)));
        }
    }

private:
    pthread_key_t key;
    bool valid;
};

CDepthKey& Depth()
{
    static CDepthKey depth;
    return depth;
}

} // namespace

CReadDepthGuard::CReadDepthGuard()
{
    Depth().Set(Depth().Get() + 1);
}

CReadDepthGuard::~CReadDepthGuard()
{
    Depth().Set(Depth().Get() - 1);
}

bool CReadDepthGuard::IsWithinLimit() const
{
    return Depth().Get() <= MaxDepth;
}

int CReadDepthGuard::GetCurrentDepth()
{
    return Depth().Get();
}

} // namespace Orvex::Math
