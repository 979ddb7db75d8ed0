#pragma once

#include "core/Containers/IConstValueVector.h"
#include "math/IFunction.h"

namespace Orvex::Math
{

// A read-only vector of curves: the items of a first vector followed by those of a second. Both
// sources are borrowed and asked on every call (their sizes may change). Takes no lock.
class CConstFunctionValuesMux : public Containers::IConstValueVector<const IFunction&>
{
public:
    using TSource = Containers::IConstValueVector<const IFunction&>;

    CConstFunctionValuesMux(const TSource* first, const TSource* second);

    int GetCount() const override;
    // The source's own object. Callers keep to 0 <= index < GetCount().
    const IFunction& GetValueAt(int index) const override;

    // Re-points both sources; nothing else changes and nothing is notified.
    void SetSources(const TSource* first, const TSource* second);

private:
    const TSource* m_first;
    const TSource* m_second;
};

} // namespace Orvex::Math
