/*
 * Finds the z position for a point on the x/y plane by turning both positions into axis values,
 * evaluating the surface there and mapping the result through the z axis. Listeners on the surface
 * are replaced whenever another one is connected, while those on the viewer's own axis mappings
 * last until destruction. Both groups feed the viewer's own event providers, so its clients can
 * stay registered when the surface changes.
 */
#include "datamodel/Controls/CSurfaceViewer.h"

#include "core/Core/TCommand.h"
#include "math/IBinaryFunction.h"

namespace Orvex::DataModel::Controls
{

// The surface pointer is set before ConnectSurface runs, because that call starts by removing
// listeners from the current surface; at this point those listeners are still null.
CSurfaceViewer::CSurfaceViewer(TSurface& viewed)
    : surface(&viewed), xConfig(viewed.GetInfo().GetXParamInfo()),
      yConfig(viewed.GetInfo().GetYParamInfo()), zConfig(viewed.GetInfo().GetZParamInfo()),
      valueListener(nullptr), beginListener(nullptr), endListener(nullptr)
{
    CParamViewerConfig* configs[3] = {&xConfig, &yConfig, &zConfig};
    for (int i = 0; i < 3; ++i)
    {
        configListeners[i] =
            new Core::TCommand<CSurfaceViewer>(this, &CSurfaceViewer::OnConfigChanged);
        zoomListeners[i] = new Core::TCommand<CSurfaceViewer>(this, &CSurfaceViewer::OnZoomChanged);
        configs[i]->GetConfigChangedEventProvider().AddListener(configListeners[i]);
        configs[i]->GetZoomChangedEventProvider().AddListener(zoomListeners[i]);
    }
    ConnectSurface(viewed);
}

CSurfaceViewer::~CSurfaceViewer()
{
    // The surface must still exist here, as its listeners are removed through the stored pointer.
    RemoveSurfaceListeners();
    CParamViewerConfig* configs[3] = {&xConfig, &yConfig, &zConfig};
    for (int i = 0; i < 3; ++i)
    {
        configs[i]->GetConfigChangedEventProvider().RemoveAndDeleteListener(configListeners[i],
                                                                            true);
        configs[i]->GetZoomChangedEventProvider().RemoveAndDeleteListener(zoomListeners[i], true);
    }
}

void CSurfaceViewer::RemoveSurfaceListeners()
{
    surface->GetValueChangedEventProvider().RemoveAndDeleteListener(valueListener, true);
    surface->GetBeginCaptureEventProvider().RemoveAndDeleteListener(beginListener, true);
    surface->GetEndCaptureEventProvider().RemoveAndDeleteListener(endListener, true);
}

void CSurfaceViewer::ConnectSurface(TSurface& viewed)
{
    // The old listeners must come off while the pointer still names the old surface. The pointer
    // then moves before the axes do, because clients notified by the axis changes may read the
    // surface.
    RemoveSurfaceListeners();
    surface = &viewed;
    valueListener = new Core::TCommand<CSurfaceViewer>(this, &CSurfaceViewer::Update);
    beginListener =
        new Core::TCommand<CSurfaceViewer>(this, &CSurfaceViewer::OnSurfaceBeginCapture);
    endListener = new Core::TCommand<CSurfaceViewer>(this, &CSurfaceViewer::OnSurfaceEndCapture);
    surface->GetValueChangedEventProvider().AddListener(valueListener);
    surface->GetBeginCaptureEventProvider().AddListener(beginListener);
    surface->GetEndCaptureEventProvider().AddListener(endListener);
    const Objects::IConstSurfaceInfo& info = surface->GetInfo();
    // Each call notifies configChanged, so one connect sends displayChanged and surfaceChanged
    // three times, and all three axes match the new surface only by the last. The old axis
    // descriptions must still exist, since each mapping removes its listener from them.
    xConfig.SetParamInfo(info.GetXParamInfo());
    yConfig.SetParamInfo(info.GetYParamInfo());
    zConfig.SetParamInfo(info.GetZParamInfo());
}

void CSurfaceViewer::Connect(TSurface& viewed)
{
    ConnectSurface(viewed);
}

void CSurfaceViewer::Update()
{
    // No surface values are cached, so clients only need to be told to ask again.
    surfaceChanged.Notify();
}

float CSurfaceViewer::GetZPositionAt(float xPosition, float yPosition, bool clip) const
{
    // Zoom, snapping and the rounding of the axis type apply here, so neighbouring positions can
    // yield the same x.
    const float x = xConfig.PositionToValue(xPosition);
    const float y = yConfig.PositionToValue(yPosition);
    const float z = surface->GetValue().Evaluate(x, y);
    return zConfig.ValueToPosition(z, clip);
}

void CSurfaceViewer::ResetPositionsCounts()
{
    xConfig.ResetPositionsCount();
    yConfig.ResetPositionsCount();
    zConfig.ResetPositionsCount();
}

void CSurfaceViewer::OnSurfaceBeginCapture()
{
    beginCapture.Notify();
}

void CSurfaceViewer::OnSurfaceEndCapture()
{
    endCapture.Notify();
}

void CSurfaceViewer::OnConfigChanged()
{
    displayChanged.Notify();
    surfaceChanged.Notify();
}

void CSurfaceViewer::OnZoomChanged()
{
    // The mapping notifies its zoom event before its config event, so clients receive zoomChanged
    // first, then displayChanged and surfaceChanged.
    zoomChanged.Notify();
}

Core::IEventProvider& CSurfaceViewer::GetBeginCaptureEventProvider()
{
    return beginCapture;
}

Core::IEventProvider& CSurfaceViewer::GetEndCaptureEventProvider()
{
    return endCapture;
}

bool CSurfaceViewer::IsCaptured() const
{
    // Read from the surface each time, so after a connect it reflects the new surface even if no
    // capture event was sent.
    return surface->IsCaptured();
}

CParamViewerConfig& CSurfaceViewer::GetXConfig()
{
    return xConfig;
}

IParamViewerConfig& CSurfaceViewer::GetXViewerConfig()
{
    return xConfig;
}

CParamViewerConfig& CSurfaceViewer::GetYConfig()
{
    return yConfig;
}

IParamViewerConfig& CSurfaceViewer::GetYViewerConfig()
{
    return yConfig;
}

CParamViewerConfig& CSurfaceViewer::GetZConfig()
{
    return zConfig;
}

IParamViewerConfig& CSurfaceViewer::GetZViewerConfig()
{
    return zConfig;
}

Core::IEventProvider& CSurfaceViewer::GetSurfaceChangedEventProvider()
{
    return surfaceChanged;
}

Core::IEventProvider& CSurfaceViewer::GetDisplayChangedEventProvider()
{
    return displayChanged;
}

Core::IEventProvider& CSurfaceViewer::GetZoomChangedEventProvider()
{
    return zoomChanged;
}

CSurfaceViewer::TSurface* CSurfaceViewer::GetSurface() const
{
    return surface;
}

} // namespace Orvex::DataModel::Controls
