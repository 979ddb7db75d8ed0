#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/ICapture.h"

namespace Orvex
{
namespace Core
{

// A capture state kept as a member by objects that own one. BeginCapture notifies only when
// not yet captured, EndCapture only when captured. Used by one thread at a time.
class CCapture : public virtual ICapture
{
public:
    CCapture();
    ~CCapture() override;

    IEventProvider& GetBeginCaptureEventProvider() override;
    IEventProvider& GetEndCaptureEventProvider() override;
    bool IsCaptured() const override;
    void BeginCapture() override;
    void EndCapture() override;

private:
    CEventProvider beginCaptureEvent;
    CEventProvider endCaptureEvent;
    bool captured;
};

} // namespace Core
} // namespace Orvex
