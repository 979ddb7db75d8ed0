#pragma once

#include "datamodel/Objects/IConstCurveInfo.h"
#include "datamodel/TICaptureObject.h"
#include "datamodel/TMultipleCaptureObjectLink.h"
#include "math/IFunction.h"
#include "math/TNFunctionsAggregate.h"

namespace Orvex::DataModel::Objects
{

// The multiple link over curves: the targets receive one functions operation (the sum of the
// source curves by default) over copies of the sources' current curves, and copy it.
class CMultipleCaptureCurveLink : public TMultipleCaptureObjectLink<
                                      TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>,
                                      TICaptureObject<const Math::IFunction&, IConstCurveInfo>>
{
public:
    typedef TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo> TSource;
    typedef TICaptureObject<const Math::IFunction&, IConstCurveInfo> TTarget;

    CMultipleCaptureCurveLink();
    ~CMultipleCaptureCurveLink() override;

    // Combines with an empty copy of the prototype (difference, product, ...); the prototype
    // stays the caller's.
    void SetCombineOperation(const Math::TNFunctionsAggregate<Math::IFunction>& prototype);

protected:
    void UpdateTargets(const TSource* changed) override;

private:
    Math::TNFunctionsAggregate<Math::IFunction>* operation;
};

} // namespace Orvex::DataModel::Objects
