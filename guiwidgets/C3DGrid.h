#pragma once

// Axis lines of a 3D view: for each axis, two planes of lines through the default point of the
// three axes, one step apart from the default out to both ends (a line within a quarter step
// beyond an end is still drawn). A continuous axis counts as 11 positions; an axis of one
// position or fewer draws nothing at all. Main (GUI) thread, inside the 3D view's drawing.

#include "datamodel/Controls/CParamViewerConfig.h"
#include "gui/OpenGL/C3DObjectBase.h"

namespace Orvex::DataModel::GUIWidgets
{

class C3DGrid : public GUI::OpenGL::C3DObjectBase
{
public:
    C3DGrid(const Objects::IConstParamInfo& x, const Objects::IConstParamInfo& y,
            const Objects::IConstParamInfo& z);
    ~C3DGrid() override;

    Controls::CParamViewerConfig& GetXConfig() { return xConfig; }
    Controls::CParamViewerConfig& GetYConfig() { return yConfig; }
    Controls::CParamViewerConfig& GetZConfig() { return zConfig; }

protected:
    void DrawContent() override;

private:
    Controls::CParamViewerConfig xConfig;
    Controls::CParamViewerConfig yConfig;
    Controls::CParamViewerConfig zConfig;
    const unsigned char color[3];
};

} // namespace Orvex::DataModel::GUIWidgets
