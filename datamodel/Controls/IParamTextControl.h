#pragma once

#include "datamodel/Controls/IParamTextViewer.h"
#include "datamodel/TICaptureObject.h"
#include "datamodel/TICaptureValue.h"

namespace Orvex::DataModel::Controls
{

// A parameter text that can be typed: SetValue parses the text as a number and sets the
// parameter, clamped to its range; the text then shows the parameter's value again.
class IParamTextControl : public virtual IParamTextViewer,
                          public virtual TICaptureValue<const char*>
{
public:
    virtual TICaptureObject<float, Objects::IConstParamInfo>* GetControlledParam() const = 0;
};

} // namespace Orvex::DataModel::Controls
