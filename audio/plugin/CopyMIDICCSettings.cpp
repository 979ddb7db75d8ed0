/*
 * Copies mappings pairwise by index up to the shorter length: 5 sources and 3 targets copy indices
 * 0 to 2.
 */
#include "audio/plugin/CopyMIDICCSettings.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

void CopyMIDICCSettings(const Containers::IConstVector<IMIDICCSetting>& source,
                        Containers::IVector<IMIDICCSetting>& target)
{
    const int sourceCount = source.GetCount();
    const int targetCount = target.GetCount();
    const int count = sourceCount < targetCount ? sourceCount : targetCount;
    for (int i = 0; i < count; ++i)
    {
        const IMIDICCSetting& from = source.GetAt(i);
        IMIDICCSetting& to = target.GetMutableAt(i);
        // Each differing value notifies separately, so a listener may run while the later values
        // of this mapping are still the old ones.
        to.SetChannel(from.GetChannel());
        to.SetEnabled(from.IsEnabled());
        to.SetControlNumber(from.GetControlNumber());
        to.SetCurve(from.GetCurve());
        to.SetMax(from.GetMax());
        to.SetMin(from.GetMin());
    }
}

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
