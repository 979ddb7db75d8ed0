/*
 * Maps one running index onto two value vectors, splitting at the first's count as it stands at
 * that call.
 */
#include "audio/dsp/CConstParamsValuesMux.h"

namespace Orvex::Audio::DSP
{

CConstParamsValuesMux::CConstParamsValuesMux(const TSource* first, const TSource* second)
    : first(first), second(second)
{
}

void CConstParamsValuesMux::SetSources(const TSource* newFirst, const TSource* newSecond)
{
    first = newFirst;
    second = newSecond;
}

// Neither source may be null by the time this or GetValueAt is called.
int CConstParamsValuesMux::GetCount() const
{
    return first->GetCount() + second->GetCount();
}

float CConstParamsValuesMux::GetValueAt(int index) const
{
    const int firstCount = first->GetCount();
    if (index < firstCount)
    {
        return first->GetValueAt(index);
    }
    // With 3 values in the first, index 4 becomes 1 here.
    return second->GetValueAt(index - firstCount);
}

} // namespace Orvex::Audio::DSP
