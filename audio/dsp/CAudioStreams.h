#pragma once

#include "audio/dsp/CAudioStream.h"
#include "core/Containers/IVector.h"

#include <typeinfo>

namespace Orvex::Audio::DSP
{

// A channel set over an array of CAudioStream; with owns, the set destroys the array (last
// element first). Element access trusts the index. The render's channel sets are of this kind:
// the functions below reach their streams without a virtual call.
class CAudioStreams final : public Containers::IVector<IAudioStream>
{
public:
    // A null array gives no channel.
    CAudioStreams(int count, CAudioStream* streams, bool owns);
    ~CAudioStreams() override;

    CAudioStreams(const CAudioStreams&) = delete;
    CAudioStreams& operator=(const CAudioStreams&) = delete;

    int GetCount() const override { return count; }
    const IAudioStream& GetAt(int index) const override { return streams[index]; }
    IAudioStream& GetMutableAt(int index) override { return streams[index]; }

    // The set as one of this kind, or null for a set of any other kind. The type's description
    // is the same object wherever this code runs; a set made elsewhere is taken as another kind.
    static const CAudioStreams* Of(const Containers::IConstVector<IAudioStream>& set)
    {
        // The cast to void finds the whole object through the virtual bases without a search.
        return &typeid(set) == &typeid(CAudioStreams)
                   ? static_cast<const CAudioStreams*>(dynamic_cast<const void*>(&set))
                   : nullptr;
    }
    static CAudioStreams* Of(Containers::IVector<IAudioStream>& set)
    {
        return &typeid(set) == &typeid(CAudioStreams)
                   ? static_cast<CAudioStreams*>(dynamic_cast<void*>(&set))
                   : nullptr;
    }

private:
    CAudioStream* streams;
    bool ownsArray;
    int count;
};

// Audio thread: a set's count and streams, read directly from a CAudioStreams, else asked.
inline int StreamCount(const Containers::IConstVector<IAudioStream>& set)
{
    const CAudioStreams* plain = CAudioStreams::Of(set);
    return plain != nullptr ? plain->GetCount() : set.GetCount();
}
inline const IAudioStream& StreamAt(const Containers::IConstVector<IAudioStream>& set, int index)
{
    const CAudioStreams* plain = CAudioStreams::Of(set);
    return plain != nullptr ? plain->GetAt(index) : set.GetAt(index);
}
inline IAudioStream& MutableStreamAt(Containers::IVector<IAudioStream>& set, int index)
{
    CAudioStreams* plain = CAudioStreams::Of(set);
    return plain != nullptr ? plain->GetMutableAt(index) : set.GetMutableAt(index);
}

} // namespace Orvex::Audio::DSP
