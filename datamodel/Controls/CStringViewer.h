#pragma once

#include "core/Core/TIConnect.h"
#include "datamodel/Controls/CBaseStringViewer.h"

namespace Orvex::DataModel::Controls
{

// A string viewer that can be re-pointed at another source through Connect.
class CStringViewer
    : public CBaseStringViewer,
      public virtual Core::TIConnect<TIConstCaptureObject<const char*, Objects::IConstStringInfo>>
{
public:
    explicit CStringViewer(TSource& source);
    ~CStringViewer() override;

    void Connect(TSource& source) override;
};

} // namespace Orvex::DataModel::Controls
