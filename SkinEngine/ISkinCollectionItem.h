#pragma once

#include "core/Core/IDisconnect.h"

namespace Orvex::SkinEngine
{

// One item of a skin collection: the model objects or widgets built from one replay of the
// collection's content. Disconnect takes them out of the parent (model objects leave the parent
// model) without destroying them; the item factory owns its items. The thread that owns the
// skin model.
class ISkinCollectionItem : public virtual Core::IDisconnect
{
public:
    ~ISkinCollectionItem() override {}
};

} // namespace Orvex::SkinEngine
