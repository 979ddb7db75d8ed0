#pragma once

#include "datamodel/Objects/IConstCurveInfo.h"
#include "datamodel/TCaptureObjectLink.h"
#include "datamodel/TICaptureObject.h"
#include "math/IFunction.h"

namespace Orvex::DataModel::Objects
{

// The link that copies a curve into another curve object (the target keeps its own copy).
class CCaptureCurveLink
    : public TCaptureObjectLink<TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>,
                                TICaptureObject<const Math::IFunction&, IConstCurveInfo>>
{
public:
    typedef TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo> TSource;
    typedef TICaptureObject<const Math::IFunction&, IConstCurveInfo> TTarget;

    CCaptureCurveLink(TSource* source, TTarget* target);
    ~CCaptureCurveLink() override;
};

} // namespace Orvex::DataModel::Objects
