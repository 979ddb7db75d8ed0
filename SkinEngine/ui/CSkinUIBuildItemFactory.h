#pragma once

#include "SkinEngine/CSkinUICollectionItemFactory.h"

namespace Orvex::SkinEngine
{

class CSkinUIElementsHandler;

// The item factory of a user-interface collection made during a build. It tells the building
// handler when it is destroyed, since the model factory deletes an item factory that no
// collection takes, and the handler must not touch it afterwards. Main thread.
class CSkinUIBuildItemFactory : public CSkinUICollectionItemFactory
{
public:
    CSkinUIBuildItemFactory(CSkinUIElementsHandler* builder, ISkinUI* parentUI,
                            IParsedTemplate* content, Graphics::CGraphicResourcesManager* resources,
                            const CSkinUIHandlerState& startState,
                            const CSkinParser::CPublicState& parserState)
        : CSkinUICollectionItemFactory(parentUI, content, resources, startState, parserState),
          builder(builder)
    {
    }
    ~CSkinUIBuildItemFactory() override;

    // The building handler lets go (its build ended or it is going away).
    void ReleaseBuilder() { builder = nullptr; }

private:
    CSkinUIElementsHandler* builder;
};

} // namespace Orvex::SkinEngine
