/*
 * Instantiates the two wrapper templates that the header declares extern, and makes the wrappers
 * that publish a skin window's opacity and loaded state. Each function fills a local description,
 * binds a new wrapper to member functions of the window, then copies the description into it.
 */
#include "SkinEngine/SkinWindowCaptureValueWrapperInstances.h"

#include "datamodel/Objects/CEnumToText.h"

namespace Orvex::DataModel
{

template class TCaptureValueWrapper<SkinEngine::ISkinWindow, Objects::IConstParamInfo,
                                    Objects::CParamInfo, float, float, Core::IEventProvider>;
template class TConstCaptureValueWrapper<SkinEngine::ISkinWindow, Objects::IConstParamInfo,
                                         Objects::CParamInfo, bool, Core::IEventProvider>;

} // namespace Orvex::DataModel

namespace Orvex::SkinEngine
{

using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;

CSkinWindowOpacityCaptureValueWrapper* CreateWindowOpacityWrapper(ISkinWindow& window)
{
    // The float type's default text is "%.2f".
    const CParamInfo info(IConstParamInfo::TypeFloat, 0.0f, 1.0f, 1.0f, "Window Opacity");
    // The wrapper is given the window's address, so the window must outlive it.
    CSkinWindowOpacityCaptureValueWrapper* wrapper = new CSkinWindowOpacityCaptureValueWrapper(
        &window, &ISkinWindow::GetWindowOpacity, &ISkinWindow::SetWindowOpacity, nullptr, nullptr,
        nullptr, nullptr, nullptr);
    wrapper->GetInfo().CopyFrom(info);
    return wrapper;
}

CSkinWindowLoadedCaptureValueWrapper* CreateWindowLoadedWrapper(ISkinWindow& window)
{
    const CParamInfo info(IConstParamInfo::TypeBoolean, 0.0f, 1.0f, 0.0f, "Window Loaded", nullptr,
                          nullptr, new DataModel::Objects::CEnumToText("Not loaded;Loaded", 0), 1);
    // Only a getter is passed here, with no setter as for the opacity, so the value is read-only.
    // The window's own event provider is handed over to report changes.
    CSkinWindowLoadedCaptureValueWrapper* wrapper = new CSkinWindowLoadedCaptureValueWrapper(
        &window, &ISkinWindow::IsSkinLoaded, &window.GetSkinLoadedChangedEventProvider(), nullptr,
        nullptr);
    wrapper->GetInfo().CopyFrom(info);
    return wrapper;
}

} // namespace Orvex::SkinEngine
