#pragma once

#include <memory>

namespace Orvex::Layout
{
class ILayoutCell;
}

namespace Orvex::SkinEngine
{

// Where the user-interface builder stands in a build: the current layout cell (borrowed, may be
// null) and the builder's own record of parent widget, positions, font and flags (the payload,
// opaque here, owned and copied deeply). Collection items store, copy and restore it so that
// every item continues the layout where the previous one ended.
class CSkinUIHandlerState
{
public:
    class IPayload
    {
    public:
        virtual IPayload* Clone() const = 0;
        virtual ~IPayload() {}
    };

    CSkinUIHandlerState() : layoutCell(nullptr) {}
    // Takes the payload over (may be null).
    CSkinUIHandlerState(Layout::ILayoutCell* layoutCell, IPayload* payload)
        : layoutCell(layoutCell), payload(payload)
    {
    }
    CSkinUIHandlerState(const CSkinUIHandlerState& other)
        : layoutCell(other.layoutCell),
          payload(other.payload != nullptr ? other.payload->Clone() : nullptr)
    {
    }
    CSkinUIHandlerState& operator=(const CSkinUIHandlerState& other)
    {
        if (this != &other)
        {
            layoutCell = other.layoutCell;
            payload.reset(other.payload != nullptr ? other.payload->Clone() : nullptr);
        }
        return *this;
    }

    Layout::ILayoutCell* GetLayoutCell() const { return layoutCell; }
    const IPayload* GetPayload() const { return payload.get(); }

private:
    Layout::ILayoutCell* layoutCell;
    std::unique_ptr<IPayload> payload;
};

} // namespace Orvex::SkinEngine
