#pragma once

#include "core/Core/TIConnect.h"
#include "datamodel/Controls/CBaseStringViewer.h"
#include "datamodel/TICaptureObject.h"

namespace Orvex::DataModel::Controls
{

// A string viewer that also edits its source: SetValue writes the source (the new text comes
// back through the source's change event), and captures, which do not nest, are passed on once.
class CStringControl
    : public CBaseStringViewer,
      public virtual TICaptureObject<const char*, Objects::IConstStringInfo>,
      public virtual Core::TIConnect<TICaptureObject<const char*, Objects::IConstStringInfo>>
{
public:
    typedef TICaptureObject<const char*, Objects::IConstStringInfo> TControlledSource;

    explicit CStringControl(TControlledSource& source);
    ~CStringControl() override;

    void SetValue(const char* text) override;
    void BeginCapture() override;
    void EndCapture() override;
    void Connect(TControlledSource& source) override;

private:
    TControlledSource* controlled;
};

} // namespace Orvex::DataModel::Controls
