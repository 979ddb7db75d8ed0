/*
 * Presents two borrowed vectors as one by turning each index into a position in the first or the
 * second.
 */
#include "math/CConstFunctionValuesMux.h"

#include "math/TFunction.h"

namespace Orvex::Math
{

CConstFunctionValuesMux::CConstFunctionValuesMux(const TSource* first, const TSource* second)
    : m_first(first), m_second(second)
{
}

int CConstFunctionValuesMux::GetCount() const
{
    return m_first->GetCount() + m_second->GetCount();
}

const IFunction& CConstFunctionValuesMux::GetValueAt(int index) const
{
    // With 3 and 2 items, index 4 reads item 1 of the second, and index 5 falls through to the
    // identity curve.
    const int n = m_first->GetCount();
    if (index >= 0 && index < n)
        return m_first->GetValueAt(index);
    // Subtracting n avoids adding the two counts, which could overflow.
    if (index >= n && index - n < m_second->GetCount())
        return m_second->GetValueAt(index - n);
    // Out of range: a harmless curve rather than a read past either source.
    return *TFunction<&FunctionsLibrary::Identity>::GetInstance();
}

void CConstFunctionValuesMux::SetSources(const TSource* first, const TSource* second)
{
    m_first = first;
    m_second = second;
}

} // namespace Orvex::Math
