#pragma once

#include "core/Core/C2DPoint.h"
#include "core/Core/C2DSize.h"
#include "core/Core/TCommand.h"
#include "core/Core/TIConstValue.h"
#include "datamodel/Controls/IParamViewer.h"
#include "graphics/C2DGraphicsBase.h"
#include "graphics/CMultiImageDrawer.h"
#include "graphics/CSimple2DRegion.h"
#include "graphics/IDrawSurface.h"
#include "gui/IWidgetBase.h"
#include "guiwidgets/CMultiBitmapLinearDrawer.h"
#include "guiwidgets/PushableWidget.h"

#include <algorithm>

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// A straight track filled up to the viewer's position (the value-side images from the track's
// start, the plain ones beyond) with a thumb image riding on it, both chosen by a state value.
// Horizontal tracks start at the left, vertical ones at the bottom. An anchor coordinate of -1
// means the centre of its image. The thumb's anchor sits on the track's anchor line, on the pixel
// the position reaches; where the thumb sticks out past the track's ends the track is shortened
// so that the whole fits in this object's size. The viewer and the state are borrowed and must
// outlive this object; the owner runs the first UpdatePosition and UpdateImages. Main thread.
template <class TImageState, int N, class TState>
class TGUISkinParamLinearMeterGraphics : public Graphics::C2DGraphicsBase
{
public:
    TGUISkinParamLinearMeterGraphics(Controls::IParamViewer& viewer,
                                     Core::TIConstValue<TState>& state)
        : trackAnchor(-1, -1), thumbAnchor(-1, -1), viewer(viewer), state(state),
          positionCommand(this, &TGUISkinParamLinearMeterGraphics::UpdatePosition),
          imagesCommand(this, &TGUISkinParamLinearMeterGraphics::UpdateImages)
    {
        trackDrawer.GetUnselectedCatalog().SetCount(N);
        trackDrawer.GetSelectedCatalog().SetCount(N);
        thumbDrawer.GetCatalog().SetCount(N);
        viewer.GetPositionChangedEventProvider().AddListener(&positionCommand);
        viewer.GetReverseChangedEventProvider().AddListener(&positionCommand);
        state.GetValueChangedEventProvider().AddListener(&imagesCommand);
    }

    ~TGUISkinParamLinearMeterGraphics() override
    {
        viewer.GetPositionChangedEventProvider().RemoveListener(&positionCommand);
        viewer.GetReverseChangedEventProvider().RemoveListener(&positionCommand);
        state.GetValueChangedEventProvider().RemoveListener(&imagesCommand);
    }

    // The track: its plain and value-side catalogs, margins and orientation.
    CMultiBitmapLinearDrawer& GetTrackDrawer() { return trackDrawer; }
    const CMultiBitmapLinearDrawer& GetTrackDrawer() const { return trackDrawer; }
    // The thumb images.
    Graphics::CMultiImageDrawer& GetThumbDrawer() { return thumbDrawer; }
    const Graphics::CMultiImageDrawer& GetThumbDrawer() const { return thumbDrawer; }
    // Whether the skin gave a track or a thumb picture for the focus (without one the focus
    // shows the normal ones).
    bool ShowsFocus() const
    {
        const int index = static_cast<int>(StateToImageIndex(GUI::IWidgetBase::Focused));
        const int normal = static_cast<int>(StateToImageIndex(GUI::IWidgetBase::Normal));
        return index != normal &&
               (HasTrackPicture(index) || thumbDrawer.GetCatalog().GetImage(index) != nullptr);
    }

    // Anchors in the track's and in the thumb's own pixels; -1 for the centre.
    void SetTrackAnchor(const Core::C2DPoint& anchor) { trackAnchor = anchor; }
    const Core::C2DPoint& GetTrackAnchorSetting() const { return trackAnchor; }
    void SetThumbAnchor(const Core::C2DPoint& anchor) { thumbAnchor = anchor; }
    const Core::C2DPoint& GetThumbAnchorSetting() const { return thumbAnchor; }

    // The anchors with -1 resolved: the centre of the track, of the largest thumb image.
    Core::C2DPoint GetTrackAnchor() const
    {
        const Core::C2DPoint size = trackDrawer.GetSize();
        return Core::C2DPoint(trackAnchor.x == -1 ? (size.x - 1) / 2 : trackAnchor.x,
                              trackAnchor.y == -1 ? (size.y - 1) / 2 : trackAnchor.y);
    }
    Core::C2DPoint GetThumbAnchor() const
    {
        const Core::C2DSize size = thumbDrawer.GetMaxImageSize();
        return Core::C2DPoint(thumbAnchor.x == -1 ? (size.width - 1) / 2 : thumbAnchor.x,
                              thumbAnchor.y == -1 ? (size.height - 1) / 2 : thumbAnchor.y);
    }

    // The track's top-left corner in this object.
    Core::C2DPoint GetTrackOffset() const
    {
        const Core::C2DPoint a = GetTrackAnchor();
        const Core::C2DPoint h = GetThumbAnchor();
        const int s = trackDrawer.GetStartMargin();
        const int e = trackDrawer.GetEndMargin();
        if (trackDrawer.IsHorizontal())
        {
            return Core::C2DPoint(std::max(h.x - s, 0), std::max(h.y - a.y, 0));
        }
        return Core::C2DPoint(std::max(h.x - a.x, 0), std::max(h.y - e, 0));
    }

    // The thumb image's top-left corner in this object.
    Core::C2DPoint GetThumbOffset() const
    {
        const Core::C2DPoint o = GetTrackOffset();
        const Core::C2DPoint a = GetTrackAnchor();
        const Core::C2DPoint h = GetThumbAnchor();
        const Core::C2DPoint t = trackDrawer.GetSize();
        const int s = trackDrawer.GetStartMargin();
        const int e = trackDrawer.GetEndMargin();
        const float p = trackDrawer.GetPosition();
        if (trackDrawer.IsHorizontal())
        {
            return Core::C2DPoint(o.x + s - h.x + Round(static_cast<float>(t.x - s - e - 1) * p),
                                  std::max(a.y - h.y, 0));
        }
        return Core::C2DPoint(std::max(a.x - h.x, 0),
                              o.y + e - h.y +
                                  Round(static_cast<float>(t.y - s - e - 1) * (1.0f - p)));
    }

    // The track's length plus the thumb's overhangs along the axis; across it, the union of the
    // track and the thumb aligned on their anchor line.
    Core::C2DPoint GetFittingSize() const
    {
        const Core::C2DPoint a = GetTrackAnchor();
        const Core::C2DPoint h = GetThumbAnchor();
        const Core::C2DPoint t = trackDrawer.GetSize();
        const Core::C2DPoint b = thumbDrawer.GetSize();
        int before = 0;
        int after = 0;
        GetOverhangs(before, after);
        if (trackDrawer.IsHorizontal())
        {
            return Core::C2DPoint(t.x + before + after,
                                  std::max(b.y - h.y, t.y - a.y) + std::max(h.y, a.y));
        }
        return Core::C2DPoint(std::max(b.x - h.x, t.x - a.x) + std::max(h.x, a.x),
                              t.y + before + after);
    }

    // The track follows the viewer's position and reverse flag.
    void UpdatePosition()
    {
        trackDrawer.SetPosition(viewer.GetPosition());
        trackDrawer.SetReversed(viewer.IsReverse());
        RequestRedraw();
    }

    // Track and thumb show the images of the current state, or the normal ones where the skin
    // gave the state none (a slider without hover or focus pictures keeps its pictures, and so
    // stays hit-testable, under the pointer and with the focus).
    void UpdateImages()
    {
        const int index = static_cast<int>(StateToImageIndex(state.GetValue()));
        const int normal = static_cast<int>(StateToImageIndex(GUI::IWidgetBase::Normal));
        trackDrawer.SetImageIndex(HasTrackPicture(index) || !HasTrackPicture(normal) ? index
                                                                                     : normal);
        thumbDrawer.SetCurrentImage(
            PushableWidget::GetShownPicture(thumbDrawer.GetCatalog(), index, normal));
        RequestRedraw();
    }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override
    {
        const Core::C2DPoint size = GetSize();
        Graphics::ISimple2DRegion* copy =
            region != nullptr
                ? region->Clone()
                : new Graphics::CSimple2DRegion(Core::C2DRectangle(0, 0, size.x, size.y));
        Core::C2DPoint trackOffset = GetTrackOffset();
        surface.Translate(trackOffset);
        copy->Offset(Core::C2DPoint(trackOffset).Negate());
        trackDrawer.Draw(surface, copy);
        surface.Translate(Core::C2DPoint(trackOffset).Negate());
        const Core::C2DPoint thumbOffset = GetThumbOffset();
        surface.Translate(thumbOffset);
        thumbDrawer.Draw(surface, nullptr);
        surface.Translate(Core::C2DPoint(thumbOffset).Negate());
        delete copy;
    }

    bool HitTest(const Core::C2DPoint& point) const override
    {
        if (trackDrawer.HitTest(
                Core::C2DPoint(point).Add(Core::C2DPoint(GetTrackOffset()).Negate())))
        {
            return true;
        }
        return IsOnThumb(point);
    }

    // Whether the point (in this object) hits a visible pixel of the thumb.
    bool IsOnThumb(const Core::C2DPoint& point) const
    {
        return thumbDrawer.HitTest(
            Core::C2DPoint(point).Add(Core::C2DPoint(GetThumbOffset()).Negate()));
    }

    bool IsTransparent() const override
    {
        if (trackDrawer.IsTransparent())
        {
            return true;
        }
        const Core::C2DPoint track = trackDrawer.GetSize();
        const Core::C2DPoint fitting = GetFittingSize();
        return track.x < fitting.x || track.y < fitting.y;
    }

    // Stores the size, then gives the track the length that leaves room for the thumb's
    // overhangs, keeping its cross size.
    void SetSize(const Core::C2DPoint& size) override
    {
        C2DGraphicsBase::SetSize(size);
        const Core::C2DPoint stored = GetSize();
        int before = 0;
        int after = 0;
        GetOverhangs(before, after);
        const Core::C2DPoint track = trackDrawer.GetSize();
        if (trackDrawer.IsHorizontal())
        {
            trackDrawer.SetSize(Core::C2DPoint(std::max(stored.x - before - after, 0), track.y));
        }
        else
        {
            trackDrawer.SetSize(Core::C2DPoint(track.x, std::max(stored.y - before - after, 0)));
        }
    }

    // The catalog index of a state value, below N.
    virtual TImageState StateToImageIndex(TState value) const = 0;

protected:
    // How far the thumb sticks out past the track's two ends along the axis (horizontal: start
    // then far end; vertical: top then bottom).
    void GetOverhangs(int& first, int& second) const
    {
        const Core::C2DPoint h = GetThumbAnchor();
        const Core::C2DPoint b = thumbDrawer.GetSize();
        const int s = trackDrawer.GetStartMargin();
        const int e = trackDrawer.GetEndMargin();
        first = 0;
        second = 0;
        if (trackDrawer.IsHorizontal())
        {
            if (b.x != 0)
            {
                first = std::max(h.x - s, 0);
                second = std::max(b.x - 1 - h.x - e, 0);
            }
        }
        else if (b.y != 0)
        {
            first = std::max(h.y - e, 0);
            second = std::max(b.y - 1 - h.y - s, 0);
        }
    }

    bool HasTrackPicture(int index) const
    {
        return trackDrawer.GetUnselectedCatalog().GetImage(index) != nullptr ||
               trackDrawer.GetSelectedCatalog().GetImage(index) != nullptr;
    }

    // int(v + 0.5) with the addition in double.
    static int Round(float v) { return static_cast<int>(static_cast<double>(v) + 0.5); }

private:
    Core::C2DPoint trackAnchor;
    Core::C2DPoint thumbAnchor;
    CMultiBitmapLinearDrawer trackDrawer;
    Graphics::CMultiImageDrawer thumbDrawer;
    Controls::IParamViewer& viewer;
    Core::TIConstValue<TState>& state;
    Core::TCommand<TGUISkinParamLinearMeterGraphics> positionCommand;
    Core::TCommand<TGUISkinParamLinearMeterGraphics> imagesCommand;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
