#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/IEnable.h"

namespace Orvex
{
namespace Core
{

// The plain enabled switch, enabled at construction. SetEnabled notifies the enable-changed
// provider only when the state changes. Used by one thread at a time.
class CEnable : public virtual IEnable
{
public:
    CEnable();
    ~CEnable() override;

    CEnable(const CEnable&) = delete;
    CEnable& operator=(const CEnable&) = delete;

    bool IsEnabled() const override;
    IEventProvider& GetEnableChangedEventProvider() override;
    void SetEnabled(bool enabled) override;

private:
    bool enabled;
    CEventProvider enableChanged;
};

} // namespace Core
} // namespace Orvex
