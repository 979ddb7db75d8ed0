#include "SkinEngine/ui/CSkinUIBuilder.h"

#include "SkinEngine/ui/CSkinUIElementsHandler.h"
#include "SkinEngine/ui/CSkinUIFactory.h"
#include "SkinEngine/ui/SkinUI3DObjectElements.h"
#include "SkinEngine/ui/SkinUI3DViewElements.h"
#include "SkinEngine/ui/SkinUIGridElements.h"
#include "SkinEngine/ui/SkinUIMeterElements.h"
#include "SkinEngine/ui/SkinUINativeTextElements.h"
#include "SkinEngine/ui/SkinUIPadElements.h"
#include "SkinEngine/ui/SkinUIParamControlElements.h"
#include "SkinEngine/ui/SkinUITextElements.h"

namespace Orvex::SkinEngine
{

ISkinUIFactory* CSkinUIBuilder::CreateUIFactory(CoreUtilities::CMemMessageLog* log,
                                                CSkinParser* parser, ISkinWindow* window,
                                                GUI::CResourcesManager* resources)
{
    return new CSkinUIFactory(log, parser, window, resources);
}

ISkinUIElementsHandler* CSkinUIBuilder::CreateElementsHandler(
    CoreUtilities::CMemMessageLog* log, CSkinParser* parser, ISkinUI* skinUI,
    Graphics::CGraphicResourcesManager* resources, ISkinUI* parentUI)
{
    return new CSkinUIElementsHandler(log, parser, skinUI, resources, parentUI);
}

CSkinUIBuilder& CSkinUIBuilder::GetInstance()
{
    // Outlives the registration below (constructed during it), which withdraws it first: a skin
    // window torn down by a later static destructor finds no builder rather than a dead one.
    static CSkinUIBuilder instance;
    return instance;
}

void RegisterSkinUIBuilder()
{
    // The element families kept in files of their own add their handlers to every handler made.
    CSkinUIElementsHandler::AddElementRegistrar(&Register3DViewElementHandlers);
    CSkinUIElementsHandler::AddElementRegistrar(&Register3DObjectElementHandlers);
    CSkinUIElementsHandler::AddElementRegistrar(&RegisterParamControlElementHandlers);
    CSkinUIElementsHandler::AddElementRegistrar(&RegisterNativeTextElementHandlers);
    CSkinUIElementsHandler::AddElementRegistrar(&RegisterPadElementHandlers);
    CSkinUIElementsHandler::AddElementRegistrar(&RegisterMeterElementHandlers);
    CSkinUIElementsHandler::AddElementRegistrar(&RegisterGridElementHandlers);
    CSkinUIElementsHandler::AddElementRegistrar(&RegisterTextElementHandlers);
    SetSkinUIBuilder(&CSkinUIBuilder::GetInstance());
}

namespace
{
struct CRegistration
{
    CRegistration() { RegisterSkinUIBuilder(); }
    ~CRegistration() { SetSkinUIBuilder(nullptr); }
} registration;
} // namespace

} // namespace Orvex::SkinEngine
