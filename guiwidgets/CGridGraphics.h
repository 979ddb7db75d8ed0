#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/TCommand.h"
#include "graphics/C2DGraphicsBase.h"

namespace Orvex::DataModel::Controls
{
class IParamViewerConfig;
} // namespace Orvex::DataModel::Controls

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// A background grid that follows two axis mappings: main lines at every position step counted
// from each axis's origin (the display position of its default value), subdivision lines
// between them and one origin line per axis, each kind with its own colour and pen style. The
// vertical origin is drawn last, the horizontal origin first. The configurations are borrowed
// and must outlive this object. Main (GUI) thread.
class CGridGraphics : public Graphics::C2DGraphicsBase
{
public:
    CGridGraphics(Controls::IParamViewerConfig& xConfig, Controls::IParamViewerConfig& yConfig);
    // Leaves the configurations' events and its own size event.
    ~CGridGraphics() override;

    // Each setter redraws the whole area when the value changes.
    void SetXGridEnabled(bool enabled);
    void SetYGridEnabled(bool enabled);
    void SetColor(const unsigned char rgb[3]);
    void SetPenStyle(int style);
    void SetOriginColor(const unsigned char rgb[3]);
    void SetOriginPenStyle(int style);
    void SetSubdivColor(const unsigned char rgb[3]);
    void SetSubdivPenStyle(int style);
    // Subdivision lines between two main lines, 0 to MaxSubdivCount.
    static constexpr int MaxSubdivCount = 1024;
    void SetXSubdivCount(int count);
    void SetYSubdivCount(int count);
    bool IsXGridEnabled() const { return xGridEnabled; }
    bool IsYGridEnabled() const { return yGridEnabled; }
    int GetXSubdivCount() const { return xSubdivCount; }
    int GetYSubdivCount() const { return ySubdivCount; }

    // (zoom - 1) x width of the x axis, (zoom - 1) x height of the y axis.
    float GetXExtraPixels() const;
    float GetYExtraPixels() const;
    Core::IEventProvider& GetExtraPixelsChangedEventProvider();

    // Draws the whole grid, whatever the region.
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint& point) const override;
    bool IsTransparent() const override;

    void RequestRedraw();
    void NotifyExtraPixelsChanged();

private:
    enum EPen
    {
        MainPen,
        OriginPen,
        SubdivPen
    };
    // A setter's store: the whole area is redrawn when the value differs from the stored one
    // (a colour's three bytes compared together).
    template <typename T> void Store(T& stored, T value);
    void Store(unsigned char (&stored)[3], const unsigned char rgb[3]);
    void SelectPen(Graphics::IDrawSurface& surface, EPen pen) const;
    // The count subdivisions next to the main line at main, towards direction (1 or -1), those
    // that keep answers true for.
    template <class Sub, class Line, class Keep>
    void DrawSubdivisions(Graphics::IDrawSurface& surface, int count, int main, int direction,
                          const Sub& sub, const Line& line, const Keep& keep) const;
    void DrawVerticalLines(Graphics::IDrawSurface& surface, int width, int height, float count);
    void DrawHorizontalLines(Graphics::IDrawSurface& surface, int width, int height, float count);

    Controls::IParamViewerConfig& xConfig;
    Controls::IParamViewerConfig& yConfig;
    bool xGridEnabled;
    bool yGridEnabled;
    unsigned char mainColor[3];
    int mainPenStyle;
    unsigned char originColor[3];
    int originPenStyle;
    unsigned char subdivColor[3];
    int subdivPenStyle;
    Core::CEventProvider extraPixelsChanged;
    int xSubdivCount;
    int ySubdivCount;
    Core::TCommand<CGridGraphics> extraPixelsCommand;
    Core::TCommand<CGridGraphics> redrawCommand;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
