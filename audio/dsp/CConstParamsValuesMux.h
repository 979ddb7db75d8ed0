#pragma once

#include "core/Containers/IConstValueVector.h"

namespace Orvex::Audio::DSP
{

// Two borrowed value vectors read as one: the first's values, then the second's. The sources are
// asked at every access and must outlive the mux. Takes no lock.
class CConstParamsValuesMux : public Containers::IConstValueVector<float>
{
public:
    using TSource = Containers::IConstValueVector<float>;

    CConstParamsValuesMux(const TSource* first, const TSource* second);

    void SetSources(const TSource* first, const TSource* second);

    int GetCount() const override;
    // An index past the first's values goes to the second, whatever it answers for it.
    float GetValueAt(int index) const override;

private:
    const TSource* first;
    const TSource* second;
};

} // namespace Orvex::Audio::DSP
