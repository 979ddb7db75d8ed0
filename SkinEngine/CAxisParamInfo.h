#pragma once

#include "core/Core/IDisconnect.h"
#include "core/Core/TCommand.h"
#include "datamodel/Objects/CParamInfo.h"

#include <functional>

namespace Orvex::SkinEngine
{

// A writable stand-in for one axis description of a curve or a surface, whose own descriptions
// only take whole copies of an axis: every change of this description is copied into the axis.
// The model factory configures axes through it, and the value labels of an enumerated axis keep
// it as the description they update, so it lives (owned by the model) as long as they do.
// Disconnect stops the copies; the model calls it before the curve or surface goes. Used on the
// thread that owns the model.
class CAxisParamInfo : public DataModel::Objects::CParamInfo, public virtual Core::IDisconnect
{
public:
    typedef std::function<void(const DataModel::Objects::IConstParamInfo&)> TApply;

    // Starts as a copy of axis; apply copies a changed description into the axis.
    CAxisParamInfo(const DataModel::Objects::IConstParamInfo& axis, TApply apply);
    ~CAxisParamInfo() override;

    CAxisParamInfo(const CAxisParamInfo&) = delete;
    CAxisParamInfo& operator=(const CAxisParamInfo&) = delete;

    void Disconnect() override;

private:
    void OnChanged();

    TApply apply;
    Core::TCommand<CAxisParamInfo> changedListener;
};

} // namespace Orvex::SkinEngine
