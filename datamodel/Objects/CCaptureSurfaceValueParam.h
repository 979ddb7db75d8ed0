#pragma once

#include "core/Core/TCommand.h"
#include "datamodel/Objects/CCaptureFunctionValueParam.h"
#include "datamodel/Objects/IConstSurfaceInfo.h"
#include "math/IBinaryFunction.h"

namespace Orvex::DataModel::Objects
{

// A read-only float parameter equal to a surface's value at two other parameters' values,
// computed at each read (no clamping). It forwards its sources' value changes, takes the
// surface's z description as its own, and is captured from the moment the first source begins a
// capture until the last one ends it. Sources are borrowed; x and y may be the same parameter.
class CCaptureSurfaceValueParam : public CCaptureFunctionValueParam
{
public:
    typedef TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo> TSurfaceSource;
    typedef TIConstCaptureObject<float, IConstParamInfo> TParamSource;

    CCaptureSurfaceValueParam(TSurfaceSource* surface, TParamSource* x, TParamSource* y);
    ~CCaptureSurfaceValueParam() override;

    CCaptureSurfaceValueParam(const CCaptureSurfaceValueParam&) = delete;
    CCaptureSurfaceValueParam& operator=(const CCaptureSurfaceValueParam&) = delete;

    // Detaches from the three sources.
    void Disconnect() override;
    // The description's default while the surface or a parameter source is missing.
    float GetValue() const override;
    bool IsCaptured() const override;

    // None notifies value-changed. A source's captured flag stays as it was when the source is
    // detached.
    void SetSurface(TSurfaceSource* surface);
    void SetXParam(TParamSource* x);
    void SetYParam(TParamSource* y);

private:
    // One parameter source with its capture listeners.
    struct CParamSourceLink
    {
        TParamSource* source;
        bool captured;
        Core::ICommand* beginListener;
        Core::ICommand* endListener;
    };

    void SetParamSource(CParamSourceLink& link, const CParamSourceLink& other, TParamSource* source,
                        void (CCaptureSurfaceValueParam::*onBegin)(),
                        void (CCaptureSurfaceValueParam::*onEnd)());
    void OnDescriptionChanged() override;
    void OnXBeginCapture();
    void OnXEndCapture();
    void OnYBeginCapture();
    void OnYEndCapture();
    void OnSurfaceBeginCapture();
    void OnSurfaceEndCapture();

    TSurfaceSource* surface;
    CParamSourceLink x;
    CParamSourceLink y;
    bool surfaceCaptured;
    Core::ICommand* surfaceBeginListener;
    Core::ICommand* surfaceEndListener;
};

} // namespace Orvex::DataModel::Objects
