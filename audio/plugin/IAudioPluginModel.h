#pragma once

#include "core/Serialization/ISerializable.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

class IPluginGUIConnections;

// The plug-in model of one instance as the core uses it: it is given the instance's connections
// (null to release them) and saves and restores its own state under the instance state's
// "model" item, taking its defaults when read from an empty stream. The core owns it and
// deletes it through this interface; an instance may have none.
class IAudioPluginModel : public virtual Serialization::ISerializable
{
public:
    virtual void SetGUIConnections(IPluginGUIConnections* connections) = 0;
    ~IAudioPluginModel() override {}
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
