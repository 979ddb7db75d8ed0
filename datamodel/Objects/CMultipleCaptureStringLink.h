#pragma once

#include "core/Core/CCharString.h"
#include "datamodel/Objects/IConstStringInfo.h"
#include "datamodel/TICaptureObject.h"
#include "datamodel/TMultipleCaptureObjectLink.h"

#include <cstddef>

namespace Orvex::DataModel::Objects
{

// The multiple link over strings: the sources' texts, in order, joined with the separator
// (empty by default), are written into every target. The joined text holds at most
// MaxJoinedBytes: what does not fit is left out, the last text that fits in part cut after a
// whole UTF-8 character, and the join stops there (its cost is that of the bound, whatever its
// sources hold and however many there are: links that join a string with itself, or chains of
// links that each double it, cannot make it grow past it).
class CMultipleCaptureStringLink
    : public TMultipleCaptureObjectLink<TIConstCaptureObject<const char*, IConstStringInfo>,
                                        TICaptureObject<const char*, IConstStringInfo>>
{
public:
    typedef TIConstCaptureObject<const char*, IConstStringInfo> TSource;
    typedef TICaptureObject<const char*, IConstStringInfo> TTarget;

    // The most bytes of a joined text: a skin's bound of one value (64 KiB), so that a string a
    // skin links holds no more than one it writes.
    static constexpr std::size_t MaxJoinedBytes = 64 * 1024;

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
