#pragma once

#include "SkinEngine/CPlotCharges.h"

namespace Orvex::Containers
{
class INamedAttributes;
}

namespace Orvex::SkinEngine
{

// Builds a skin window's user interface from a skin file (root element "SKIN"). Made by the
// registered ISkinUIBuilder for one window; the window owns it. Main (GUI) thread.
class ISkinUIFactory
{
public:
    // The model pass only: records in the model's exposure the model identifiers the user
    // interface refers to. A success is remembered so that the next ParseSkin skips its own.
    virtual bool PreParseModel(const char* file) = 0;
    // Pre-parses unless a pre-parse succeeded since the last parse, then parses the whole skin;
    // a failure logs "Fatal error: skin parsing failed". Either way the remembered pre-parse is
    // cleared.
    virtual bool ParseSkin(const char* file) = 0;
    // Puts the builder's default state back.
    virtual void ResetState() = 0;
    // What the last parse charged its plots for the objects their samples evaluate, for the
    // window to charge again when a state changes those objects; none are left here.
    virtual CPlotCharges TakePlotCharges() { return CPlotCharges(); }
    // The variables handed to the parser before each pass (kept between parses), or null.
    virtual Containers::INamedAttributes* GetVariables() { return nullptr; }
    virtual ~ISkinUIFactory() {}
};

} // namespace Orvex::SkinEngine
