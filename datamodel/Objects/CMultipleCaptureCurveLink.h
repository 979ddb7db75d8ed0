#pragma once

#include "datamodel/Objects/IConstCurveInfo.h"
#include "datamodel/TICaptureObject.h"
#include "datamodel/TMultipleCaptureObjectLink.h"
#include "math/FunctionCount.h"
#include "math/IFunction.h"
#include "math/TNFunctionsAggregate.h"

namespace Orvex::DataModel::Objects
{

// The multiple link over curves: the targets receive one functions operation (the sum of the
// source curves by default) over copies of the sources' current curves, and copy it. A single
// source is copied as it is (an operation of one curve is that curve), so that a chain of links
// does not nest one operation a link. The sources come from a skin: links that combine a curve
// with itself, link after link, would double what the targets hold each time, so a combination
// of more than MaxFunctions function objects, or nesting more than MaxDepth levels (links that
// each combine the one before with another curve), is not built and the targets get a flat 0
// instead.
class CMultipleCaptureCurveLink : public TMultipleCaptureObjectLink<
                                      TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>,
                                      TICaptureObject<const Math::IFunction&, IConstCurveInfo>>
{
public:
    typedef TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo> TSource;
    typedef TICaptureObject<const Math::IFunction&, IConstCurveInfo> TTarget;

    CMultipleCaptureCurveLink();
    ~CMultipleCaptureCurveLink() override;

    // The most function objects (Math::IFunction::CountFunctions) a combined curve may hold:
    // far above what a skin's curves combine (some dozens each); a graph of a curve at the bound
    // still draws in milliseconds.
    static constexpr long long MaxFunctions = Math::FunctionCount::MaxCombined;
    // The most levels of functions a combined curve may nest (Math::IFunction::CountDepth).
    static constexpr long long MaxDepth = Math::FunctionCount::MaxDepth;

    // Combines with an empty copy of the prototype (difference, product, ...); the prototype
    // stays the caller's.
    void SetCombineOperation(const Math::TNFunctionsAggregate<Math::IFunction>& prototype);

    // Whether an update has found the combination past MaxFunctions or MaxDepth since the link
    // was made.
    bool IsPastBound() const { return pastBound; }

protected:
    void UpdateTargets(const TSource* changed) override;

private:
    // The function objects the combination of the sources would hold, or some count above
    // MaxFunctions.
    long long CountCombinedFunctions() const;
    // The levels the combination would nest, or some count above MaxDepth; measured only once
    // the functions are within MaxFunctions.
    long long CountCombinedDepth() const;

    Math::TNFunctionsAggregate<Math::IFunction>* operation;
    bool pastBound;
};

} // namespace Orvex::DataModel::Objects
