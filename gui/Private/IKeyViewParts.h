#pragma once

// A widget that keeps Tab stops of its own inside its view and has the window visit them, with
// the stops of its subviews, in reading order. Its view answers the window's questions about the
// parts through this interface (the messages keyViewsInReadingOrder, keyViewPartCount,
// keyViewPartFrame:, keyViewPart and selectKeyViewPart:). Main thread.

#include <Foundation/Foundation.h>

namespace Orvex
{
namespace GUI
{
namespace Private
{

class IKeyViewParts
{
public:
    virtual ~IKeyViewParts() = default;

    virtual bool AreKeyViewsInReadingOrder() const = 0;
    // The parts that take the keys now, in a fixed order while nothing changes.
    virtual NSInteger GetKeyViewPartCount() const = 0;
    // In the view's own coordinates.
    virtual NSRect GetKeyViewPartFrame(NSInteger part) const = 0;
    // The part with the keys; NSNotFound for none.
    virtual NSInteger GetKeyViewPart() const = 0;
    // Gives the keys to the part, the view becoming first responder when it is not.
    virtual void SelectKeyViewPart(NSInteger part) = 0;
};

} // namespace Private
} // namespace GUI
} // namespace Orvex
