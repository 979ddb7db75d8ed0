#pragma once

#include "core/Core/TIConnect.h"
#include "datamodel/Controls/CBaseParamViewer.h"

namespace Orvex::DataModel::Controls
{

// A parameter viewer that can be re-pointed at another parameter through Connect.
class CParamViewer
    : public CBaseParamViewer,
      public virtual Core::TIConnect<TIConstCaptureObject<float, Objects::IConstParamInfo>>
{
public:
    explicit CParamViewer(TParam& param);
    ~CParamViewer() override;

    void Connect(TParam& param) override;
};

} // namespace Orvex::DataModel::Controls
