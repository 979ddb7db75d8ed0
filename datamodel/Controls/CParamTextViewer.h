#pragma once

#include "core/Core/TIConnect.h"
#include "datamodel/Controls/CBaseParamTextViewer.h"

namespace Orvex::DataModel::Controls
{

// A parameter text viewer that can be re-pointed at another parameter through Connect.
class CParamTextViewer
    : public CBaseParamTextViewer,
      public virtual Core::TIConnect<TIConstCaptureObject<float, Objects::IConstParamInfo>>
{
public:
    explicit CParamTextViewer(TParam& param);
    ~CParamTextViewer() override;

    void Connect(TParam& param) override;
};

} // namespace Orvex::DataModel::Controls
