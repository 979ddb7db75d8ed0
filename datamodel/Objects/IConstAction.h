#pragma once

#include "core/Core/ICommand.h"
#include "core/Core/IConstEnable.h"

namespace Orvex::DataModel::Objects
{

class IConstActionInfo;

// Something the user can run: a command with an enabled switch and a description (name,
// comment, picture) for the buttons and menus that offer it. Execute does nothing while the
// action is disabled. Used on the thread that owns the action, usually the main thread.
class IConstAction : public virtual Core::IConstEnable, public virtual Core::ICommand
{
public:
    // The description lives as long as the action.
    virtual const IConstActionInfo& GetInfo() const = 0;
};

} // namespace Orvex::DataModel::Objects
