/*
 * Names the proxy types shared by the tests, so that they need not spell out the template
 * arguments. Each alias joins the interface the consumer sees with an info and a value type, and
 * the float and text proxies also name a holder class.
 */
#pragma once

#include "datamodel/Objects/CParamFloatValueHolder.h"
#include "datamodel/Objects/CStringValueHolder.h"
#include "datamodel/Objects/IConstCurveInfo.h"
#include "datamodel/Objects/IConstParamInfo.h"
#include "datamodel/Objects/IConstStringInfo.h"
#include "datamodel/TCaptureValueMTProxy.h"
#include "datamodel/TConstCaptureValueMTProxy.h"
#include "datamodel/TConstObjectMTProxy.h"
#include "datamodel/TICaptureObject.h"
#include "datamodel/TObjectMTProxy.h"
#include "math/IFunction.h"

namespace Orvex::DataModel::Tests
{

using Objects::CParamFloatValueHolder;
using Objects::CStringValueHolder;
using Objects::IConstCurveInfo;
using Objects::IConstParamInfo;
using Objects::IConstStringInfo;

// Read-only: it is given just the constant interface, so it has no way to write to the source.
typedef TConstCaptureValueMTProxy<TIConstCaptureObject<float, IConstParamInfo>, IConstParamInfo,
                                  float, CParamFloatValueHolder>
    CConstParamMTProxy;
typedef TCaptureValueMTProxy<TICaptureObject<float, IConstParamInfo>,
                             TIConstCaptureObject<float, IConstParamInfo>, IConstParamInfo, float,
                             CParamFloatValueHolder>
    CParamMTProxy;
// The value travels as a bare pointer, so the holder class decides how the text is kept.
typedef TCaptureValueMTProxy<TICaptureObject<const char*, IConstStringInfo>,
                             TIConstCaptureObject<const char*, IConstStringInfo>, IConstStringInfo,
                             const char*, CStringValueHolder>
    CStringMTProxy;
// Curves are passed by reference to an interface and need no holder argument.
typedef TObjectMTProxy<TICaptureObject<const Math::IFunction&, IConstCurveInfo>,
                       TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>,
                       IConstCurveInfo, Math::IFunction>
    CCurveMTProxy;

} // namespace Orvex::DataModel::Tests
