#pragma once

#include "datamodel/TBaseCaptureObjectLink.h"

namespace Orvex::DataModel
{

// The link that copies the source's value into the target as it is: curves are passed as the
// source's function object and copied by the target, texts as the source's text.
template <class TSource, class TTarget>
class TCaptureObjectLink : public TBaseCaptureObjectLink<TSource, TTarget>
{
public:
    TCaptureObjectLink(TSource* source, TTarget* target)
        : TBaseCaptureObjectLink<TSource, TTarget>(source, target)
    {
    }

protected:
    void UpdateTarget() override
    {
        if (this->source != nullptr && this->target != nullptr)
        {
            this->target->SetValue(this->source->GetValue());
        }
    }
};

} // namespace Orvex::DataModel
