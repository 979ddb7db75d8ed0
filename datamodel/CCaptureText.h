#pragma once

#include "core/Core/CCharString.h"
#include "core/Core/CEventProvider.h"
#include "datamodel/TICaptureValue.h"

namespace Orvex::DataModel
{

// A plain observable text without a description (labels of widgets and settings pages).
// SetValue notifies value-changed on every call, also for the same text.
class CCaptureText : public virtual TICaptureValue<const char*>
{
public:
    // The text is copied; null gives an empty text.
    explicit CCaptureText(const char* text = nullptr);
    ~CCaptureText() override;

    CCaptureText(const CCaptureText&) = delete;
    CCaptureText& operator=(const CCaptureText&) = delete;

    Core::IEventProvider& GetValueChangedEventProvider() override;
    // Never null; valid until the text changes.
    const char* GetValue() const override;
    void SetValue(const char* value) override;
    Core::IEventProvider& GetBeginCaptureEventProvider() override;
    Core::IEventProvider& GetEndCaptureEventProvider() override;
    bool IsCaptured() const override;
    void BeginCapture() override;
    void EndCapture() override;

private:
    Core::CCharString text;
    Core::CEventProvider valueChanged;
    Core::CEventProvider beginCapture;
    Core::CEventProvider endCapture;
    bool captured;
};

} // namespace Orvex::DataModel
