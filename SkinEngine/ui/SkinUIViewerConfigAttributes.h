#pragma once

// Skin attributes of viewer configurations (the value-to-position mapping of an axis) for one
// axis, for the axes of curve and surface views and for a parameter viewer, with the exports of
// zoom, offset, positions count, orientation and viewer position that the skin refers to.
// Attribute names are the prefix followed by the base name; export ids are the element's "id",
// ".", the prefix and the base name. A prefix may be null. Each answers false when a
// registration was refused.

namespace Orvex
{
namespace Containers
{
class IConstNamedAttributes;
}
namespace DataModel::Controls
{
class ICurveViewer;
class IParamViewer;
class IParamViewerConfig;
class ISurfaceViewer;
} // namespace DataModel::Controls
} // namespace Orvex

namespace Orvex::SkinEngine
{

class CSkinUIElementsHandler;

bool ApplyViewerConfigAttributes(CSkinUIElementsHandler& handler,
                                 DataModel::Controls::IParamViewerConfig& config,
                                 const Containers::IConstNamedAttributes& attributes,
                                 const char* prefix);
// Axes prefix + "x_" and prefix + "y_", and the orientation.
bool ApplyCurveViewerAttributes(CSkinUIElementsHandler& handler,
                                DataModel::Controls::ICurveViewer& viewer,
                                const Containers::IConstNamedAttributes& attributes,
                                const char* prefix);
// Axes prefix + "x_", prefix + "y_" and prefix + "z_".
bool ApplySurfaceViewerAttributes(CSkinUIElementsHandler& handler,
                                  DataModel::Controls::ISurfaceViewer& viewer,
                                  const Containers::IConstNamedAttributes& attributes,
                                  const char* prefix);
// The viewer's own axis (no prefix) and its normalised position as the read-only ".value".
bool ApplyParamViewerAttributes(CSkinUIElementsHandler& handler,
                                DataModel::Controls::IParamViewer& viewer,
                                const Containers::IConstNamedAttributes& attributes);

} // namespace Orvex::SkinEngine
