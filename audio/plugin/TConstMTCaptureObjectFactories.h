#pragma once

#include "audio/plugin/TMTCaptureObjectFactory.h"
#include "core/Containers/IConstValueVector.h"
#include "core/Containers/IVector.h"
#include "core/CoreUtilities/TDynamicCollection.h"
#include "core/System/CCriticalSection.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

// The published copies of one kind of filter output, one factory per description, sized once
// at construction and shown to readers as a vector of read-only factories. All factories share
// the given lock (the instance's output lock), which must outlive the collection, as must the
// descriptions.
template <class T, class Info>
class TConstMTCaptureObjectFactories
    : public Orvex::CoreUtilities::TDynamicCollection<
          TMTCaptureObjectFactory<T, Info>, DataModel::TIConstCaptureObjectFactory<T, Info>,
          Containers::IVector<DataModel::TIConstCaptureObjectFactory<T, Info>>,
          Core::TDynamicVector<TMTCaptureObjectFactory<T, Info>, Core::CStepGrowthStrategy,
                               Core::TEqualOperatorCopier>>
{
public:
    // Factory i describes itself with infos' element i and starts with a copy of value i, taken
    // before the lock is set. A value vector shorter than the descriptions leaves the remaining
    // factories empty (a text factory then answers null; a curve or surface factory answers null
    // from CreateValue until a value is published).
    TConstMTCaptureObjectFactories(Containers::IVector<Info>& infos,
                                   const Containers::IConstValueVector<T>& values,
                                   System::CCriticalSection& lock)
    {
        const int count = infos.GetCount();
        if (count <= 0)
            return;
        this->items.SetSize(count, true);
        const int valueCount = values.GetCount();
        for (int i = 0; i < count; ++i)
        {
            TMTCaptureObjectFactory<T, Info>& factory = this->items.data[i];
            factory.SetInfo(infos.GetMutableAt(i));
            if (i < valueCount)
                factory.SetValue(values.GetValueAt(i));
            factory.SetLock(&lock);
        }
    }

    TConstMTCaptureObjectFactories(const TConstMTCaptureObjectFactories&) = delete;
    TConstMTCaptureObjectFactories& operator=(const TConstMTCaptureObjectFactories&) = delete;

    // Factory i itself, for the publisher.
    TMTCaptureObjectFactory<T, Info>& GetFactory(int index) { return this->items.data[index]; }
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
