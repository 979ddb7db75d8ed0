/*
 * Computes a float from a surface and two parameters at each read, so no result is stored that
 * could go stale. The three setters attach the shared value listener, which passes on changes, and
 * a pair of capture listeners for each source. Each source has its own captured flag, and
 * IsCaptured combines them. Every setter detaches the old source before it attaches the new one,
 * so a source must still exist when it is replaced or when this object is destroyed.
 */
#include "datamodel/Objects/CCaptureSurfaceValueParam.h"

namespace Orvex::DataModel::Objects
{

namespace
{

typedef Core::TCommand<CCaptureSurfaceValueParam> TListener;

} // namespace

// The sources start out null so that the setters below find nothing to detach on their first call.
CCaptureSurfaceValueParam::CCaptureSurfaceValueParam(TSurfaceSource* surfaceSource,
                                                     TParamSource* xSource, TParamSource* ySource)
    : surface(nullptr), x{nullptr, false, nullptr, nullptr}, y{nullptr, false, nullptr, nullptr},
      surfaceCaptured(false), surfaceBeginListener(nullptr), surfaceEndListener(nullptr)
{
    SetSurface(surfaceSource);
    SetXParam(xSource);
    SetYParam(ySource);
}

CCaptureSurfaceValueParam::~CCaptureSurfaceValueParam()
{
    Disconnect();
}

void CCaptureSurfaceValueParam::Disconnect()
{
    // This also works when x and y are the same object: clearing x puts y's listener entry back,
    // and clearing y then finds x.source null and removes it for good.
    SetSurface(nullptr);
    SetXParam(nullptr);
    SetYParam(nullptr);
}

float CCaptureSurfaceValueParam::GetValue() const
{
    if (surface == nullptr || x.source == nullptr || y.source == nullptr)
    {
        return info.GetDefault();
    }
    return surface->GetValue().Evaluate(x.source->GetValue(), y.source->GetValue());
}

bool CCaptureSurfaceValueParam::IsCaptured() const
{
    return x.captured || y.captured || surfaceCaptured;
}

void CCaptureSurfaceValueParam::SetSurface(TSurfaceSource* newSurface)
{
    if (surface != nullptr)
    {
        surface->GetValueChangedEventProvider().RemoveListener(&valueListener);
        surface->GetInfo().GetInfoChangedEventProvider().RemoveListener(&descriptionListener);
        // The capture listeners are allocated anew at each attach and deleted here, unlike the
        // value and description listeners, which are members and are only removed.
        surface->GetBeginCaptureEventProvider().RemoveAndDeleteListener(surfaceBeginListener, true);
        surface->GetEndCaptureEventProvider().RemoveAndDeleteListener(surfaceEndListener, true);
    }
    surface = newSurface;
    if (surface == nullptr)
    {
        return;
    }
    // This is a copy, so later edits of the surface's description arrive only through
    // descriptionListener, which is attached below.
    info.CopyFrom(surface->GetInfo().GetZParamInfo());
    surface->GetValueChangedEventProvider().AddListener(&valueListener);
    surfaceBeginListener = new TListener(this, &CCaptureSurfaceValueParam::OnSurfaceBeginCapture);
    surfaceEndListener = new TListener(this, &CCaptureSurfaceValueParam::OnSurfaceEndCapture);
    surface->GetBeginCaptureEventProvider().AddListener(surfaceBeginListener);
    surface->GetEndCaptureEventProvider().AddListener(surfaceEndListener);
    surface->GetInfo().GetInfoChangedEventProvider().AddListener(&descriptionListener);
}

void CCaptureSurfaceValueParam::SetXParam(TParamSource* source)
{
    SetParamSource(x, y, source, &CCaptureSurfaceValueParam::OnXBeginCapture,
                   &CCaptureSurfaceValueParam::OnXEndCapture);
}

void CCaptureSurfaceValueParam::SetYParam(TParamSource* source)
{
    SetParamSource(y, x, source, &CCaptureSurfaceValueParam::OnYBeginCapture,
                   &CCaptureSurfaceValueParam::OnYEndCapture);
}

// Serves both parameters: link is the one being changed, and other is needed only to spot that
// both use the same object. Passing the current source again is harmless, as it is detached and
// then attached afresh.
void CCaptureSurfaceValueParam::SetParamSource(CParamSourceLink& link,
                                               const CParamSourceLink& other, TParamSource* source,
                                               void (CCaptureSurfaceValueParam::*onBegin)(),
                                               void (CCaptureSurfaceValueParam::*onEnd)())
{
    if (link.source != nullptr)
    {
        Core::IEventProvider& changed = link.source->GetValueChangedEventProvider();
        changed.RemoveListener(&valueListener);
        // RemoveListener drops every entry of the shared value listener: when the other
        // parameter is the same object, its own entry goes back.
        if (other.source == link.source)
        {
            // For example, with P as both x and y, the listener is on P twice. SetXParam(Q)
            // removes both entries, this puts one back for y, and Q gets its own below.
            changed.AddListener(&valueListener);
        }
        link.source->GetBeginCaptureEventProvider().RemoveAndDeleteListener(link.beginListener,
                                                                            true);
        link.source->GetEndCaptureEventProvider().RemoveAndDeleteListener(link.endListener, true);
    }
    // Overwritten only now, since the detaching above and the comparison with other need the old
    // source.
    link.source = source;
    if (source == nullptr)
    {
        return;
    }
    source->GetValueChangedEventProvider().AddListener(&valueListener);
    link.beginListener = new TListener(this, onBegin);
    link.endListener = new TListener(this, onEnd);
    source->GetBeginCaptureEventProvider().AddListener(link.beginListener);
    source->GetEndCaptureEventProvider().AddListener(link.endListener);
}

void CCaptureSurfaceValueParam::OnDescriptionChanged()
{
    if (surface != nullptr)
    {
        // Copies the whole z description again, because info does not follow the surface by
        // itself.
        info.CopyFrom(surface->GetInfo().GetZParamInfo());
    }
}

// Each of the six capture handlers passes its own source's flag. If x begins, y begins and x ends,
// y.captured still keeps IsCaptured true until y ends.
void CCaptureSurfaceValueParam::OnXBeginCapture()
{
    BeginSourceCapture(x.captured);
}

void CCaptureSurfaceValueParam::OnXEndCapture()
{
    EndSourceCapture(x.captured);
}

void CCaptureSurfaceValueParam::OnYBeginCapture()
{
    BeginSourceCapture(y.captured);
}

void CCaptureSurfaceValueParam::OnYEndCapture()
{
    EndSourceCapture(y.captured);
}

void CCaptureSurfaceValueParam::OnSurfaceBeginCapture()
{
    BeginSourceCapture(surfaceCaptured);
}

void CCaptureSurfaceValueParam::OnSurfaceEndCapture()
{
    EndSourceCapture(surfaceCaptured);
}

} // namespace Orvex::DataModel::Objects
