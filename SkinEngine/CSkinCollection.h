#pragma once

#include "SkinEngine/CSkinCollectionBase.h"
#include "datamodel/ICollection.h"

namespace Orvex::SkinEngine
{

// The COLLECTION of a skin: a collection whose count its clients set (the id + ".count"
// parameter, links, a restored skin state); each change builds or destroys items at once.
class CSkinCollection : public CSkinCollectionBase, public virtual DataModel::ICollection
{
public:
    explicit CSkinCollection(const char* id);

    int GetCount() const override { return CSkinCollectionBase::GetCount(); }
    // A count that differs is stored (below 0 as 0) and the items follow; the same count does
    // nothing.
    void SetCount(int count) override;
};

} // namespace Orvex::SkinEngine
