#pragma once

#include "core/Core/CEventProvider.h"
#include "datamodel/Objects/IConstProductInfo.h"

namespace Orvex::DataModel::Objects
{

// Product information: four texts copied at construction, a null text staying null. It has no
// setters, so its info-changed provider is never notified.
class CProductInfo : public virtual IConstProductInfo
{
public:
    CProductInfo(const char* name, const char* version, const char* copyright,
                 const char* webAddress);
    CProductInfo(const CProductInfo& other);
    ~CProductInfo() override;

    CProductInfo& operator=(const CProductInfo&) = delete;

    const char* GetName() const override;
    const char* GetComment() const override;
    Core::IEventProvider& GetInfoChangedEventProvider() const override;
    const char* GetVersion() const override;
    const char* GetCopyright() const override;

private:
    char* name;
    char* version;
    char* copyright;
    char* webAddress;
    mutable Core::CEventProvider infoChanged;
};

} // namespace Orvex::DataModel::Objects
