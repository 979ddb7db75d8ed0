#pragma once

#include "SkinEngine/CPlotCharges.h"
#include "SkinEngine/CSkinUIHandlerState.h"

namespace Orvex::Containers
{
class IConstNamedAttributes;
}

namespace Orvex::SkinEngine
{

class ISkinWidgetOpenList;

// The user-interface builder's element handlers for one build into one skin UI (a skin or a
// collection item): it registers its handlers with the parser it was made with, builds the
// MODEL section through its own model factory and the widgets from the user-interface elements.
// Made by the registered ISkinUIBuilder; the caller owns it. The thread that parses.
class ISkinUIElementsHandler
{
public:
    // The start of a MODEL section for this build (the model attributes; the parent skin UI's
    // refresh priority is copied to the skin UI being built).
    virtual bool StartModelSection(const Containers::IConstNamedAttributes& attributes) = 0;
    // Ends the model section (links the model), runs the pending widget connections and ends
    // the build; the layout cell's updates are then set as SetUpdatesEnabledAfterBuild asked.
    virtual bool BuildWidgets() = 0;
    // A copy of where the build stands, such that SetState on another handler continues there.
    virtual CSkinUIHandlerState GetState() const = 0;
    virtual void SetState(const CSkinUIHandlerState& state) = 0;
    // The handler given to the collection item factories made during this build; null means
    // this handler (the default). Borrowed.
    virtual void SetRootHandler(ISkinUIElementsHandler* root) = 0;
    // Default true; collection items pass false.
    virtual void SetUpdatesEnabledAfterBuild(bool enabled) = 0;
    // The widgets of this build still waiting for a companion.
    virtual ISkinWidgetOpenList& GetOpenWidgetList() = 0;
    // The plots the build charged, for their skin to charge again when a state changes what
    // they show; none are left here.
    virtual CPlotCharges TakePlotCharges() { return CPlotCharges(); }
    virtual ~ISkinUIElementsHandler() {}
};

} // namespace Orvex::SkinEngine
