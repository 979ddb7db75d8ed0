#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/TOwnership.h"
#include "datamodel/IReverse.h"
#include "datamodel/Objects/IConstParamInfo.h"
#include "datamodel/TCaptureObjectLink.h"
#include "datamodel/TICaptureObject.h"

namespace Orvex::Math
{
class IFunction;
}

namespace Orvex::DataModel::Objects
{

// The link between two float parameters, through a mapping curve: plainly (the curve of the
// source's value, optionally reversed within the target's range), normalised (the curve of the
// source's position in its range, placed in the target's range) or by differences (the target
// moves by the mapped change of the source and keeps its own offset). The target clamps what it
// is given.
//
// The settings rewrite the target at once (unless triggerOnModify), also on a disabled or paused
// link; SetDiffMode(true) writes nothing. Same thread and ownership rules as every link.
class CCaptureParamLink : public TCaptureObjectLink<TIConstCaptureObject<float, IConstParamInfo>,
                                                    TICaptureObject<float, IConstParamInfo>>,
                          public virtual IReverse
{
public:
    typedef TIConstCaptureObject<float, IConstParamInfo> TSource;
    typedef TICaptureObject<float, IConstParamInfo> TTarget;

    CCaptureParamLink(TSource* source, TTarget* target);
    ~CCaptureParamLink() override;

    void SetDiffMode(bool diffMode);
    bool IsDiffMode() const;
    void SetNormalized(bool normalized);
    bool IsNormalized() const;
    // owned 1: the link deletes the curve when it is replaced or the link destroyed. A null
    // curve stands for the identity.
    void SetCurve(const Math::IFunction* curve, int owned);
    // The position-to-value curve of a response-curve type (6 is the identity), borrowed.
    void SetResponseCurve(int type);

    void SetReverse(bool reverse) override;
    bool IsReverse() const override;
    Core::IEventProvider& GetReverseChangedEventProvider() override;

    // The value written into the target for the source value x, with the current settings and
    // both descriptions; needs a source and a target.
    float MapValue(float x) const;

protected:
    void UpdateTarget() override;
    void OnActivate() override;

private:
    void Reapply();

    Core::TOwnership<const Math::IFunction> curve;
    bool reverse;
    Core::CEventProvider reverseChanged;
    bool normalized;
    bool diffMode;
    float lastSourceValue;
};

} // namespace Orvex::DataModel::Objects
