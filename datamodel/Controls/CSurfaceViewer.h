#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/IUpdate.h"
#include "core/Core/TIConnect.h"
#include "datamodel/Controls/CParamViewerConfig.h"
#include "datamodel/Controls/ISurfaceViewer.h"

namespace Orvex::Core
{
class ICommand;
}

namespace Orvex::DataModel::Controls
{

// Follows one surface object: its three axis mappings are built on the surface description's
// embedded axis descriptions, whose later changes they follow by themselves. A value change of
// the surface notifies surfaceChanged; a mapping change notifies displayChanged then
// surfaceChanged; a zoom change also notifies zoomChanged. The surface is borrowed.
class CSurfaceViewer
    : public virtual ISurfaceViewer,
      public virtual Core::IUpdate,
      public virtual Core::TIConnect<
          TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>>
{
public:
    explicit CSurfaceViewer(TSurface& surface);
    ~CSurfaceViewer() override;

    CSurfaceViewer(const CSurfaceViewer&) = delete;
    CSurfaceViewer& operator=(const CSurfaceViewer&) = delete;

    // The surface's capture state.
    Core::IEventProvider& GetBeginCaptureEventProvider() override;
    Core::IEventProvider& GetEndCaptureEventProvider() override;
    bool IsCaptured() const override;
    CParamViewerConfig& GetXConfig() override;
    IParamViewerConfig& GetXViewerConfig() override;
    CParamViewerConfig& GetYConfig() override;
    IParamViewerConfig& GetYViewerConfig() override;
    CParamViewerConfig& GetZConfig() override;
    IParamViewerConfig& GetZViewerConfig() override;
    float GetZPositionAt(float xPosition, float yPosition, bool clip) const override;
    void ResetPositionsCounts() override;
    Core::IEventProvider& GetSurfaceChangedEventProvider() override;
    Core::IEventProvider& GetDisplayChangedEventProvider() override;
    Core::IEventProvider& GetZoomChangedEventProvider() override;
    TSurface* GetSurface() const override;
    void Connect(TSurface& surface) override;
    void Update() override;
    // Moves the surface listeners to another surface and the mappings to its axes.
    virtual void ConnectSurface(TSurface& surface);

private:
    void RemoveSurfaceListeners();
    void OnSurfaceBeginCapture();
    void OnSurfaceEndCapture();
    void OnConfigChanged();
    void OnZoomChanged();

    TSurface* surface;
    CParamViewerConfig xConfig;
    CParamViewerConfig yConfig;
    CParamViewerConfig zConfig;
    Core::CEventProvider surfaceChanged;
    Core::CEventProvider beginCapture;
    Core::CEventProvider endCapture;
    Core::CEventProvider displayChanged;
    Core::CEventProvider zoomChanged;
    Core::ICommand* valueListener;
    Core::ICommand* beginListener;
    Core::ICommand* endListener;
    Core::ICommand* configListeners[3];
    Core::ICommand* zoomListeners[3];
};

} // namespace Orvex::DataModel::Controls
