#pragma once

#include "core/Core/CCharString.h"
#include "datamodel/Objects/IConstStringInfo.h"
#include "datamodel/TICaptureObject.h"
#include "datamodel/TMultipleCaptureObjectLink.h"

namespace Orvex::DataModel::Objects
{

// The multiple link over strings: the sources' texts, in order, joined with the separator
// (empty by default), are written into every target.
class CMultipleCaptureStringLink
    : public TMultipleCaptureObjectLink<TIConstCaptureObject<const char*, IConstStringInfo>,
                                        TICaptureObject<const char*, IConstStringInfo>>
{
public:
    typedef TIConstCaptureObject<const char*, IConstStringInfo> TSource;
    typedef TICaptureObject<const char*, IConstStringInfo> TTarget;

    CMultipleCaptureStringLink();
    ~CMultipleCaptureStringLink() override;

    // Null counts as "".
    void SetSeparator(const char* separator);
    const char* GetSeparator() const;

protected:
    void UpdateTargets(const TSource* changed) override;

private:
    Core::CCharString separator;
};

} // namespace Orvex::DataModel::Objects
