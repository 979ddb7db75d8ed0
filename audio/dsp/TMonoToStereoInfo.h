#pragma once

#include "core/Core/CCharString.h"
#include "core/CoreUtilities/TDynamicCollection.h"

namespace Orvex::Audio::DSP
{

// The stereo form of a list of descriptions (parameters, strings, curves or surfaces): entries in
// [firstIndex, lastIndex] appear twice, first all with " (L)" appended to their names, then all
// with " (R)"; entries outside the range are copied unchanged around them. D is the description
// class (copy-constructible from I, with SetName and CopyFrom), I its read-only interface and V =
// IVector<I>. Filled once, at construction; keeps no link to the mono list.
template <class D, class I, class V = Containers::IVector<I>>
class TMonoToStereoInfo : public CoreUtilities::TDynamicCollection<D, I, V>
{
public:
    // lastIndex -1 stands for the last entry of mono.
    explicit TMonoToStereoInfo(const V& mono, int firstIndex = 0, int lastIndex = -1)
        : firstIndex(firstIndex), lastIndex(lastIndex)
    {
        FillFromMono(mono);
    }

    TMonoToStereoInfo(const TMonoToStereoInfo&) = delete;
    TMonoToStereoInfo& operator=(const TMonoToStereoInfo&) = delete;

protected:
    void FillFromMono(const V& mono)
    {
        const int n = mono.GetCount();
        // A range outside the mono list is cut to it, so no index reads past the list.
        int first = firstIndex < 0 ? 0 : (firstIndex > n ? n : firstIndex);
        int last = lastIndex == -1 ? n - 1 : lastIndex;
        if (last > n - 1)
        {
            last = n - 1;
        }
        if (last < first - 1)
        {
            last = first - 1;
        }
        this->SetSize(n + (last - first + 1), true);
        int k = 0;
        for (int j = 0; j < first; ++j)
        {
            this->GetElement(k++).CopyFrom(mono.GetAt(j));
        }
        for (int j = first; j <= last; ++j)
        {
            CopyWithSuffix(k++, mono.GetAt(j), " (L)");
        }
        for (int j = first; j <= last; ++j)
        {
            CopyWithSuffix(k++, mono.GetAt(j), " (R)");
        }
        for (int j = last + 1; j < n; ++j)
        {
            this->GetElement(k++).CopyFrom(mono.GetAt(j));
        }
    }

    // Element index becomes a full copy of source named source's name + suffix (a null name
    // counts as empty).
    void CopyWithSuffix(int index, const I& source, const char* suffix)
    {
        Core::CCharString name(source.GetName());
        name.Append(suffix);
        D named(source);
        named.SetName(name.GetString());
        this->GetElement(index).CopyFrom(named);
    }

    int firstIndex;
    int lastIndex;
};

} // namespace Orvex::Audio::DSP
