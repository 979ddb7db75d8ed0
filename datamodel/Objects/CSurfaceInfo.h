#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/TCommand.h"
#include "datamodel/Objects/CParamInfo.h"
#include "datamodel/Objects/IConstSurfaceInfo.h"

namespace Orvex::DataModel::Objects
{

// The description of a surface. A change of any axis description is relayed to this
// description's info-changed provider; CopyFrom notifies once. A copy listens to its own axes.
class CSurfaceInfo : public IConstSurfaceInfo
{
public:
    // Blank axes (type 2, range 0 to 0); texts copied, null staying null.
    CSurfaceInfo(const char* name = nullptr, const char* comment = nullptr);
    CSurfaceInfo(const IConstSurfaceInfo& other);
    CSurfaceInfo(const CSurfaceInfo& other);
    ~CSurfaceInfo() override;

    CSurfaceInfo& operator=(const CSurfaceInfo& other);
    CSurfaceInfo& operator=(const IConstSurfaceInfo& other);

    const char* GetName() const override;
    const char* GetComment() const override;
    Core::IEventProvider& GetInfoChangedEventProvider() const override;
    const IConstParamInfo& GetXInfo() const override;
    const IConstParamInfo& GetXParamInfo() const override;
    const IConstParamInfo& GetYInfo() const override;
    const IConstParamInfo& GetYParamInfo() const override;
    const IConstParamInfo& GetZInfo() const override;
    const IConstParamInfo& GetZParamInfo() const override;

    void SetXInfo(const IConstParamInfo& info);
    void SetYInfo(const IConstParamInfo& info);
    void SetZInfo(const IConstParamInfo& info);
    // Both notify, also when the text is the same.
    void SetName(const char* name);
    void SetComment(const char* comment);
    void CopyFrom(const IConstSurfaceInfo& other);

private:
    void RelayAxisChange();
    void AttachRelay();
    void DetachRelay();

    CParamInfo xInfo;
    CParamInfo yInfo;
    CParamInfo zInfo;
    char* name;
    char* comment;
    mutable Core::CEventProvider infoChanged;
    Core::TCommand<CSurfaceInfo> axisRelay;
};

} // namespace Orvex::DataModel::Objects
