#pragma once

namespace Orvex::Core
{
class ICommand;
}

namespace Orvex::SkinEngine
{

class ISkinModel;

// An optional collaborator of the model factory that runs scripts of a skin. No part of the
// system provides one: factories are built without a host and then never call it. Used on the
// thread that builds the model.
class ISkinScriptHost
{
public:
    // The listener that runs script when the parameter id changes, owned by the caller, or null.
    virtual Core::ICommand* CreateValueChangedListener(const char* id, const char* script) = 0;
    // A model without shared model has been linked.
    virtual void OnModelLinked(ISkinModel* model) = 0;
    virtual ~ISkinScriptHost() {}
};

} // namespace Orvex::SkinEngine
