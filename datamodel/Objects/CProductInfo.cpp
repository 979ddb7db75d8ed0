/*
 * Holds four texts as its own heap copies, made at construction and freed in the destructor. The
 * getters hand out the stored pointers, which may be null and stay valid only as long as the
 * object.
 */
#include "datamodel/Objects/CProductInfo.h"

#include "datamodel/TextCopy.h"

namespace Orvex::DataModel::Objects
{

CProductInfo::CProductInfo(const char* name, const char* version, const char* copyright,
                           const char* webAddress)
    : name(CopyText(name)), version(CopyText(version)), copyright(CopyText(copyright)),
      webAddress(CopyText(webAddress))
{
}

// Reads the web address through GetComment, which is the getter that returns it. Each object gets
// separate copies, so both destructors can free theirs.
CProductInfo::CProductInfo(const CProductInfo& other)
    : IConstObjectInfo(), IConstProductInfo(), name(CopyText(other.GetName())),
      version(CopyText(other.GetVersion())), copyright(CopyText(other.GetCopyright())),
      webAddress(CopyText(other.GetComment()))
{
}

CProductInfo::~CProductInfo()
{
    delete[] name;
    delete[] version;
    delete[] copyright;
    delete[] webAddress;
}

const char* CProductInfo::GetName() const
{
    return name;
}

const char* CProductInfo::GetComment() const
{
    return webAddress;
}

Core::IEventProvider& CProductInfo::GetInfoChangedEventProvider() const
{
    return infoChanged;
}

const char* CProductInfo::GetVersion() const
{
    return version;
}

const char* CProductInfo::GetCopyright() const
{
    return copyright;
}

} // namespace Orvex::DataModel::Objects
