#pragma once

// The plug-in's parameters as the settings pages see them: read-only parameter capture objects.
// The adapter shows a writable parameter vector through that interface, from a first index on,
// for a count or (count -1) for all that follow. The source is borrowed and must outlive the
// adapter. Main (GUI) thread.

#include "core/Containers/IConstVector.h"
#include "core/Containers/IVector.h"
#include "datamodel/Objects/IConstParamInfo.h"
#include "datamodel/TICaptureObject.h"

namespace Orvex::Audio::Plugin
{

typedef DataModel::TIConstCaptureObject<float, DataModel::Objects::IConstParamInfo>
    TConstSettingsParam;
typedef Containers::IConstVector<TConstSettingsParam> IConstSettingsParams;

class CConstParamsAdapter : public virtual IConstSettingsParams
{
public:
    typedef Containers::IVector<
        DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo>>
        TSource;

    CConstParamsAdapter(TSource& source, int first, int count)
        : source(source), first(first), count(count)
    {
    }

    int GetCount() const override
    {
        const int available = source.GetCount() - first;
        if (available <= 0)
            return 0;
        return count < 0 || count > available ? available : count;
    }
    const TConstSettingsParam& GetAt(int index) const override
    {
        return source.GetAt(first + index);
    }

private:
    TSource& source;
    int first;
    int count;
};

} // namespace Orvex::Audio::Plugin
