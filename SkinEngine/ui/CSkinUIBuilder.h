#pragma once

#include "SkinEngine/ISkinUIBuilder.h"

namespace Orvex::SkinEngine
{

// The skin engine's user-interface builder made by this library: factories for skin windows
// and elements handlers for collection items.
class CSkinUIBuilder : public virtual ISkinUIBuilder
{
public:
    ISkinUIFactory* CreateUIFactory(CoreUtilities::CMemMessageLog* log, CSkinParser* parser,
                                    ISkinWindow* window,
                                    GUI::CResourcesManager* resources) override;
    ISkinUIElementsHandler* CreateElementsHandler(CoreUtilities::CMemMessageLog* log,
                                                  CSkinParser* parser, ISkinUI* skinUI,
                                                  Graphics::CGraphicResourcesManager* resources,
                                                  ISkinUI* parentUI) override;

    // The process-wide instance.
    static CSkinUIBuilder& GetInstance();
};

// Installs the process-wide builder as the skin engine's (SetSkinUIBuilder). Programs that build
// skin windows call it once at start-up; it is also done from a static initialiser of this
// library's factory unit.
void RegisterSkinUIBuilder();

} // namespace Orvex::SkinEngine
