#pragma once

#include "core/Core/CCharString.h"
#include "core/Core/CEventProvider.h"
#include "core/Core/IUpdate.h"
#include "core/Core/TCommand.h"
#include "datamodel/Controls/IParamTextViewer.h"
#include "datamodel/Objects/CParamDataToText.h"

namespace Orvex::DataModel::Controls
{

// Formats a float parameter's value with a CParamDataToText formatter (format "%.1f", "%.0f" for
// integer and boolean descriptions, template "{text_value} {unit}") and re-renders it whenever
// the value, the description or the formatter's settings change; valueChanged is notified only
// when the text changes. The parameter is borrowed and must outlive the viewer or be replaced.
class CBaseParamTextViewer : public virtual IParamTextViewer, public virtual Core::IUpdate
{
public:
    typedef TIConstCaptureObject<float, Objects::IConstParamInfo> TParam;

    explicit CBaseParamTextViewer(TParam& param);
    ~CBaseParamTextViewer() override;

    CBaseParamTextViewer(const CBaseParamTextViewer&) = delete;
    CBaseParamTextViewer& operator=(const CBaseParamTextViewer&) = delete;

    Core::IEventProvider& GetValueChangedEventProvider() override;
    // Never null; valid until the text changes.
    const char* GetValue() const override;
    TParam* GetParam() const override;
    Core::IEventProvider& GetBeginCaptureEventProvider() override;
    Core::IEventProvider& GetEndCaptureEventProvider() override;
    // The parameter's capture state.
    bool IsCaptured() const override;
    void Update() override;
    // Moves the viewer to another parameter; with null the text is empty until one is given.
    virtual void ConnectParam(TParam* param);

    // The formatter, for the owner to configure (template, format, prefixes, digits).
    Objects::CParamDataToText& GetFormatter() { return formatter; }

protected:
    // Replaces the text, without notifying.
    void SetText(const char* value);
    void NotifyValueChanged();

private:
    void AddListeners();
    void RemoveListeners();
    void OnParamBeginCapture();
    void OnParamEndCapture();
    void OnParamInfoChanged();

    Objects::CParamDataToText formatter;
    Core::CCharString text;
    TParam* param;
    Core::CEventProvider valueChanged;
    Core::CEventProvider beginCapture;
    Core::CEventProvider endCapture;
    Core::TCommand<CBaseParamTextViewer> updateListener;
    Core::TCommand<CBaseParamTextViewer> beginRelay;
    Core::TCommand<CBaseParamTextViewer> endRelay;
    Core::TCommand<CBaseParamTextViewer> infoListener;
};

} // namespace Orvex::DataModel::Controls
