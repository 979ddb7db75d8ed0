/*
 * Instantiates the timer proxy for texts, curves and surfaces, the definitions the header's extern
 * template declarations count on.
 */
#include "datamodel/TConstCaptureObjectTimerProxy.h"

namespace Orvex::DataModel
{

// Without its line here, a proxy declared extern in the header can fail to link where it is used.
template class TConstCaptureObjectTimerProxy<const char*, Objects::IConstStringInfo>;
template class TConstCaptureObjectTimerProxy<const Math::IFunction&, Objects::IConstCurveInfo>;
template class TConstCaptureObjectTimerProxy<const Math::IBinaryFunction&,
                                             Objects::IConstSurfaceInfo>;

} // namespace Orvex::DataModel
