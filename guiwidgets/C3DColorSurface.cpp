#include "guiwidgets/C3DColorSurface.h"

#include "gui/CPaintWatch.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

namespace Orvex::DataModel::GUIWidgets
{

namespace
{

// Segments one axis of the mesh may have: every draw builds rows x columns quads.
constexpr int MaxSegments = 512;

// The number of mesh segments and the step between points on one axis: 127 for a continuous
// axis, else one less than the positions; zero when the axis has fewer than two positions. A
// zoomed axis spans its visible positions with the same number of segments. An axis with more
// than MaxSegments segments is drawn with MaxSegments longer ones over the same span.
int Segments(const Controls::IParamViewerConfig& config, float& step)
{
    const int count = config.GetPositionsCount();
    int segments = 0;
    if (count == -1)
    {
        segments = 127;
        step = 1.0f / 127.0f;
    }
    else
    {
        if (count < 2)
        {
            return 0;
        }
        segments = count - 1;
        step = 1.0f / static_cast<float>(count - 1);
    }
    const float visible = config.GetVisiblePositionsCount();
    if (visible > 1.0f)
    {
        step = 1.0f / (visible - 1.0f);
    }
    if (segments > MaxSegments)
    {
        step = step * (static_cast<float>(segments) / static_cast<float>(MaxSegments));
        segments = MaxSegments;
    }
    return segments;
}

} // namespace

C3DColorSurface::C3DColorSurface(TSurface& surface)
    : viewer(surface), lowColor{0, 0, 0}, highColor{255, 255, 255}, drawStyle(Solid)
{
    colorRange.SetHighColor(highColor);
    colorRange.SetLowColor(lowColor);
    viewer.GetSurfaceChangedEventProvider().AddListenerRef(&command);
}

C3DColorSurface::~C3DColorSurface()
{
    viewer.GetSurfaceChangedEventProvider().RemoveListener(&command);
}

void C3DColorSurface::SetDrawStyle(E3DDrawStyle style)
{
    if (style != drawStyle)
    {
        drawStyle = style;
        NotifyChangedIfVisible();
    }
}

void C3DColorSurface::SetLowColor(unsigned char r, unsigned char g, unsigned char b)
{
    const unsigned char color[3] = {r, g, b};
    if (std::memcmp(color, lowColor, 3) != 0)
    {
        std::memcpy(lowColor, color, 3);
        colorRange.SetLowColor(lowColor);
        NotifyChangedIfVisible();
    }
}

void C3DColorSurface::SetHighColor(unsigned char r, unsigned char g, unsigned char b)
{
    const unsigned char color[3] = {r, g, b};
    if (std::memcmp(color, highColor, 3) != 0)
    {
        std::memcpy(highColor, color, 3);
        colorRange.SetHighColor(highColor);
        NotifyChangedIfVisible();
    }
}

C3DColorSurface::CColor C3DColorSurface::ColorAt(float z) const
{
    float rgb[3] = {0, 0, 0};
    colorRange.GetColorAt(std::clamp(z, 0.0f, 1.0f), rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

void C3DColorSurface::DrawContent()
{
    Controls::CParamViewerConfig& x = viewer.GetXConfig();
    Controls::CParamViewerConfig& y = viewer.GetYConfig();
    float columnWidth = 0.0f;
    float rowStep = 0.0f;
    const int columns = Segments(x, columnWidth);
    const int rows = Segments(y, rowStep);
    if (columns == 0 || rows == 0)
    {
        return;
    }
    const int points = rows + 1;
    glPolygonMode(GL_FRONT_AND_BACK,
                  drawStyle == Points ? GL_POINT : (drawStyle == Wireframe ? GL_LINE : GL_FILL));
    glBegin(GL_QUADS);
    columnHeights.resize(static_cast<size_t>(points));
    columnColors.resize(static_cast<size_t>(points));
    float x0 = x.GetLowPosition(false);
    const float y0 = y.GetLowPosition(false);
    float at = y0;
    for (int j = 0; j < points; ++j)
    {
        const float z = viewer.GetZPositionAt(x0, at, false);
        columnHeights[j] = z;
        columnColors[j] = ColorAt(z);
        at += rowStep;
    }
    const auto vertex = [this](float vx, float vy, float vz, const CColor& color)
    {
        glColor4f(color.r, color.g, color.b, opacity);
        glVertex3f(vx, vy, vz);
    };
    // A heavy surface may take longer to evaluate than a frame may: the frame's watch is read at
    // every column, and the mesh ends where it refuses the frame.
    GUI::CPaintWatch* const watch = GUI::CPaintWatch::Current();
    for (int column = 0; column < columns; ++column)
    {
        if (watch != nullptr && !watch->Check())
        {
            break;
        }
        const float x1 = x0 + columnWidth;
        float y = y0;
        float oldHeight = columnHeights[0];
        CColor oldColor = columnColors[0];
        float newHeight = viewer.GetZPositionAt(x1, y, false);
        CColor newColor = ColorAt(newHeight);
        columnHeights[0] = newHeight;
        columnColors[0] = newColor;
        for (int j = 0; j < rows; ++j)
        {
            const float y1 = y + rowStep;
            const float nextHeight = viewer.GetZPositionAt(x1, y1, false);
            const CColor nextColor = ColorAt(nextHeight);
            const float oldNextHeight = columnHeights[j + 1];
            const CColor oldNextColor = columnColors[j + 1];
            vertex(x0, y, oldHeight, oldColor);
            vertex(x1, y, newHeight, newColor);
            vertex(x1, y1, nextHeight, nextColor);
            vertex(x0, y1, oldNextHeight, oldNextColor);
            columnHeights[j + 1] = nextHeight;
            columnColors[j + 1] = nextColor;
            oldHeight = oldNextHeight;
            oldColor = oldNextColor;
            newHeight = nextHeight;
            newColor = nextColor;
            y = y1;
        }
        x0 = x1;
    }
    glEnd();
}

} // namespace Orvex::DataModel::GUIWidgets
