#pragma once

#include "core/Containers/ICount.h"
#include "datamodel/IConstCollection.h"

namespace Orvex::DataModel
{

// A collection whose count its clients may set (SetCount builds or destroys items at once).
class ICollection : public virtual IConstCollection, public virtual Containers::ICount
{
};

} // namespace Orvex::DataModel
