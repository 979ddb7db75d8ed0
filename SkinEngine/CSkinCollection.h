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
    // A count is first brought into the range (min_count..max_count of the skin, within
    // 0..MaxCount); one that then differs is stored and the items follow, the same count does
    // nothing.
    void SetCount(int count) override;
    // The range of counts; a minimum above the maximum is the maximum. The count is not changed.
    void SetCountRange(int minimum, int maximum);
    int GetMinCount() const { return minCount; }
    int GetMaxCount() const { return maxCount; }

private:
    int minCount;
    int maxCount;
};

} // namespace Orvex::SkinEngine
