#pragma once

#include "core/Core/IEnable.h"
#include "datamodel/Objects/IConstAction.h"

namespace Orvex::DataModel::Objects
{

// An action whose enabled switch can be changed.
class IAction : public virtual IConstAction, public virtual Core::IEnable
{
};

} // namespace Orvex::DataModel::Objects
