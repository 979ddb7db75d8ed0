/*
 * Runs a stored callback with this description as its argument whenever its info-changed event
 * fires, listening from construction to destruction; Disconnect empties the callback but leaves
 * the listener registered, so later changes pass without effect.
 */
#include "SkinEngine/CAxisParamInfo.h"

#include <utility>

namespace Orvex::SkinEngine
{

CAxisParamInfo::CAxisParamInfo(const DataModel::Objects::IConstParamInfo& axis, TApply apply)
    : CParamInfo(axis), apply(std::move(apply)), changedListener(this, &CAxisParamInfo::OnChanged)
{
    GetInfoChangedEventProvider().AddListener(&changedListener);
}

CAxisParamInfo::~CAxisParamInfo()
{
    GetInfoChangedEventProvider().RemoveListener(&changedListener);
}

void CAxisParamInfo::Disconnect()
{
    apply = nullptr;
}

void CAxisParamInfo::OnChanged()
{
    if (apply)
    {
        apply(*this);
    }
}

} // namespace Orvex::SkinEngine
