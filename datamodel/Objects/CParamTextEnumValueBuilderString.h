#pragma once

#include "datamodel/Objects/CCaptureString.h"
#include "datamodel/Objects/CEnumToText.h"
#include "datamodel/Objects/IParamInfo.h"

namespace Orvex::DataModel::Objects
{

// A string object whose text is a ';'-separated list of labels: storing a list makes it the
// labels of the described parameter, the first label for the whole value nearest its minimum.
// The description is given its own copy of the labels, so it may outlive the builder; the
// description must outlive the builder's last store.
class CParamTextEnumValueBuilderString : public CCaptureString
{
public:
    // info is borrowed; nothing is installed in it until a list is stored.
    explicit CParamTextEnumValueBuilderString(IParamInfo* info);
    ~CParamTextEnumValueBuilderString() override;

    void StoreValue(const char* value) override;

    const CEnumToText& GetLabels() const { return labels; }

private:
    CEnumToText labels;
    IParamInfo* info;
};

} // namespace Orvex::DataModel::Objects
