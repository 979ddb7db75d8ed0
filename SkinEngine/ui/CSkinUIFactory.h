#pragma once

#include "SkinEngine/ISkinUIFactory.h"
#include "SkinEngine/ui/CSkinUIElementsHandler.h"

namespace Orvex
{
namespace Containers
{
class IConstNamedAttributes;
class INamedAttributes;
} // namespace Containers
namespace CoreUtilities
{
class CMemMessageLog;
}
namespace GUI
{
class CResourcesManager;
}
} // namespace Orvex

namespace Orvex::SkinEngine
{

class CSkinParser;
class ISkinWindow;

// Turns a skin file into the user interface of one skin window: a pre-parse records the model
// identifiers the user interface names, the full parse runs the element handlers, and the end of
// SKIN links the model and creates the native views. One per skin window; main thread.
class CSkinUIFactory : public virtual ISkinUIFactory
{
public:
    // Everything is borrowed; the elements handler builds into the window's skin data.
    CSkinUIFactory(CoreUtilities::CMemMessageLog* log, CSkinParser* parser, ISkinWindow* window,
                   GUI::CResourcesManager* resources);
    ~CSkinUIFactory() override;
    CSkinUIFactory(const CSkinUIFactory&) = delete;
    CSkinUIFactory& operator=(const CSkinUIFactory&) = delete;

    bool PreParseModel(const char* file) override;
    bool ParseSkin(const char* file) override;
    void ResetState() override;
    CPlotCharges TakePlotCharges() override { return elementsHandler.TakePlotCharges(); }
    // The model factory's variables.
    Containers::INamedAttributes* GetVariables() override;

    // SKIN and every user-interface element, for the full pass.
    void RegisterHandlers();

    bool OnSkinStart(const Containers::IConstNamedAttributes& attributes);
    bool OnSkinEnd();

    bool IsPreParsed() const { return preParsed; }
    bool HasLightRoot() const { return lightRoot; }
    CSkinUIElementsHandler& GetElementsHandler() { return elementsHandler; }

private:
    void AddMessage(int type, const char* text) const;

    CoreUtilities::CMemMessageLog* log;
    CSkinParser* parser;
    bool preParsed;
    ISkinWindow* window;
    bool lightRoot;
    CSkinUIElementsHandler elementsHandler;
};

} // namespace Orvex::SkinEngine
