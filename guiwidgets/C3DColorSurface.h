#pragma once

// A surface drawn as a coloured mesh in the display-position space of its three axes: each mesh
// point's height is the z position of the surface value there (unclipped), its colour the colour
// range at that height (clamped to the range's ends). Points, wireframe or solid. The surface is
// evaluated once per mesh point: the previous column's heights and colours are kept in member
// arrays that are reused from one draw to the next. Main (GUI) thread, inside the 3D view's
// drawing.

#include "datamodel/Controls/CSurfaceViewer.h"
#include "gui/OpenGL/C3DObjectBase.h"
#include "guiwidgets/CHSVColorRange.h"
#include "guiwidgets/E3DDrawStyle.h"

#include <vector>

namespace Orvex::DataModel::GUIWidgets
{

class C3DColorSurface : public GUI::OpenGL::C3DObjectBase
{
public:
    typedef Controls::ISurfaceViewer::TSurface TSurface;

    explicit C3DColorSurface(TSurface& surface);
    ~C3DColorSurface() override;

    Controls::CSurfaceViewer& GetSurfaceViewer() { return viewer; }
    E3DDrawStyle GetDrawStyle() const { return drawStyle; }
    void SetDrawStyle(E3DDrawStyle style);
    void SetLowColor(unsigned char r, unsigned char g, unsigned char b);
    void SetHighColor(unsigned char r, unsigned char g, unsigned char b);

protected:
    void DrawContent() override;

private:
    struct CColor
    {
        float r, g, b;
    };
    CColor ColorAt(float z) const;

    Controls::CSurfaceViewer viewer;
    unsigned char lowColor[3];
    unsigned char highColor[3];
    E3DDrawStyle drawStyle;
    CHSVColorRange colorRange;
    std::vector<float> columnHeights;
    std::vector<CColor> columnColors;
};

} // namespace Orvex::DataModel::GUIWidgets
