#pragma once

#include "SkinEngine/ISkinWindow.h"
#include "datamodel/CaptureValueWrapperInstances.h"

namespace Orvex::SkinEngine
{

// The wrappers the SKIN element publishes over its skin window: "window.opacity" (the window's
// opacity, read and written, name "Window Opacity", shown as "%.2f") and "window.loaded" (whether
// the skin is loaded, read-only, name "Window Loaded", texts "Not loaded;Loaded"). Main (GUI)
// thread.
typedef DataModel::TParamCaptureValueWrapper<ISkinWindow, float, float>
    CSkinWindowOpacityCaptureValueWrapper;
typedef DataModel::TConstParamCaptureValueWrapper<ISkinWindow, bool>
    CSkinWindowLoadedCaptureValueWrapper;

constexpr const char* kWindowOpacityIdentifier = "window.opacity";
constexpr const char* kWindowLoadedIdentifier = "window.loaded";

// New wrappers over window (borrowed) with their descriptions filled; the caller owns them.
CSkinWindowOpacityCaptureValueWrapper* CreateWindowOpacityWrapper(ISkinWindow& window);
CSkinWindowLoadedCaptureValueWrapper* CreateWindowLoadedWrapper(ISkinWindow& window);

} // namespace Orvex::SkinEngine

namespace Orvex::DataModel
{

extern template class TCaptureValueWrapper<SkinEngine::ISkinWindow, Objects::IConstParamInfo,
                                           Objects::CParamInfo, float, float, Core::IEventProvider>;
extern template class TConstCaptureValueWrapper<SkinEngine::ISkinWindow, Objects::IConstParamInfo,
                                                Objects::CParamInfo, bool, Core::IEventProvider>;

} // namespace Orvex::DataModel
