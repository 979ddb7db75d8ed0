/*
 * Passes source and target on to the TCaptureObjectLink base, which does the linking; nothing is
 * added here.
 */
#include "datamodel/Objects/CCaptureCurveLink.h"

namespace Orvex::DataModel::Objects
{

CCaptureCurveLink::CCaptureCurveLink(TSource* source, TTarget* target)
    : TCaptureObjectLink<TSource, TTarget>(source, target)
{
}

CCaptureCurveLink::~CCaptureCurveLink() {}

} // namespace Orvex::DataModel::Objects
