#pragma once

#include "core/Containers/IVector.h"
#include "core/Containers/TConstVectorMux.h"

namespace Orvex::Containers
{

// The writable form of TConstVectorMux (V = IVector<T>): GetMutableAt reaches the same element as
// GetAt. The sources are borrowed and must outlive the mux.
template <class T, class V> class TVectorMux : public TConstVectorMux<T, V>, public virtual V
{
public:
    TVectorMux(V* first, V* second)
        : TConstVectorMux<T, V>(first, second), mutableFirst(first), mutableSecond(second)
    {
    }

    void Swap() override
    {
        TConstVectorMux<T, V>::Swap();
        V* kept = mutableFirst;
        mutableFirst = mutableSecond;
        mutableSecond = kept;
    }

    T& GetMutableAt(int index) override
    {
        const int firstCount = mutableFirst->GetCount();
        if (index < firstCount)
        {
            return mutableFirst->GetMutableAt(index);
        }
        return mutableSecond->GetMutableAt(index - firstCount);
    }

private:
    V* mutableFirst;
    V* mutableSecond;
};

} // namespace Orvex::Containers
