#pragma once

#include "datamodel/Objects/IConstParamInfo.h"
#include "datamodel/TIConstCaptureObject.h"
#include "datamodel/TIConstCaptureValue.h"

namespace Orvex::DataModel::Controls
{

// A float parameter shown as a text: a read-only string value that follows the parameter's
// value, description and capture state. The parameter is borrowed. Used on the widget's thread.
class IParamTextViewer : public virtual TIConstCaptureValue<const char*>
{
public:
    virtual TIConstCaptureObject<float, Objects::IConstParamInfo>* GetParam() const = 0;
};

} // namespace Orvex::DataModel::Controls
