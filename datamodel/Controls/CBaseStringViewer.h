#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/TCommand.h"
#include "datamodel/Objects/IConstStringInfo.h"
#include "datamodel/TIConstCaptureObject.h"

namespace Orvex::DataModel::Controls
{

// A substitute string object that mirrors a source string object under its own identity: the
// text and description are read through from the source, and the source's value changes are
// announced again. Re-pointing announces a change only when the text differs. The source is
// borrowed and must outlive the viewer or be replaced first. Used on the source's thread.
class CBaseStringViewer
    : public virtual TIConstCaptureObject<const char*, Objects::IConstStringInfo>
{
public:
    typedef TIConstCaptureObject<const char*, Objects::IConstStringInfo> TSource;

    explicit CBaseStringViewer(TSource& source);
    ~CBaseStringViewer() override;

    CBaseStringViewer(const CBaseStringViewer&) = delete;
    CBaseStringViewer& operator=(const CBaseStringViewer&) = delete;

    Core::IEventProvider& GetValueChangedEventProvider() override;
    const char* GetValue() const override;
    const IConstObjectInfo& GetObjectInfo() const override;
    const Objects::IConstStringInfo& GetInfo() const override;
    // The viewer's own capture state, not the source's.
    Core::IEventProvider& GetBeginCaptureEventProvider() override;
    Core::IEventProvider& GetEndCaptureEventProvider() override;
    bool IsCaptured() const override;

    void ConnectSource(TSource& source);

protected:
    bool captured;
    Core::CEventProvider beginCapture;
    Core::CEventProvider endCapture;

private:
    void OnSourceValueChanged();

    Core::CEventProvider valueChanged;
    TSource* source;
    Core::TCommand<CBaseStringViewer> relay;
};

} // namespace Orvex::DataModel::Controls
