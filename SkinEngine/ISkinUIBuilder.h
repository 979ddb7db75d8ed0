#pragma once

namespace Orvex
{
namespace CoreUtilities
{
class CMemMessageLog;
}
namespace Graphics
{
class CGraphicResourcesManager;
}
namespace GUI
{
class CResourcesManager;
}
} // namespace Orvex

namespace Orvex::SkinEngine
{

class CSkinParser;
class ISkinUI;
class ISkinUIElementsHandler;
class ISkinUIFactory;
class ISkinWindow;

// The skin user-interface builder as the skin engine reaches it: the library that builds widgets
// from skins registers one builder (from a static initialiser), and skin windows and
// user-interface collection items make their factories and element handlers through it. Without
// a registered builder skins load their models only as far as the window's fallback allows.
class ISkinUIBuilder
{
public:
    // A factory building into window's skin data; the caller owns it. log, parser, window and
    // resources are borrowed.
    virtual ISkinUIFactory* CreateUIFactory(CoreUtilities::CMemMessageLog* log, CSkinParser* parser,
                                            ISkinWindow* window,
                                            GUI::CResourcesManager* resources) = 0;
    // An elements handler building into skinUI, registered with parser; with a parentUI the
    // objects of the build are also entered into the parent's model. The caller owns it.
    virtual ISkinUIElementsHandler*
    CreateElementsHandler(CoreUtilities::CMemMessageLog* log, CSkinParser* parser, ISkinUI* skinUI,
                          Graphics::CGraphicResourcesManager* resources, ISkinUI* parentUI) = 0;
    virtual ~ISkinUIBuilder() {}
};

// The process-wide builder (borrowed; null removes it). Set before skin windows are made.
void SetSkinUIBuilder(ISkinUIBuilder* builder);
ISkinUIBuilder* GetSkinUIBuilder();

} // namespace Orvex::SkinEngine
