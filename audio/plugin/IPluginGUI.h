#pragma once

#include "core/Serialization/ISerializable.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

class IPluginGUIConnections;

// The plug-in's editor object, owned by the instance's core, which deletes it through this
// interface. SetGUIConnections copies the seventeen pointers (all null for null) under the
// editor's own lock. As a serializable object it writes and reads its own state under the
// instance state's "GUI" item, and takes its defaults when read from an empty stream.
class IPluginGUI : public virtual Serialization::ISerializable
{
public:
    virtual void SetGUIConnections(IPluginGUIConnections* connections) = 0;
    ~IPluginGUI() override {}
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
