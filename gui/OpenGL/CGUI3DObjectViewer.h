#pragma once

// A 3D view that draws one scene object, owned, and redraws whenever the object changes.
// Main (GUI) thread.

#include "core/Core/TCommand.h"
#include "gui/OpenGL/COpenGLWidget.h"

namespace Orvex::GUI::OpenGL
{

class I3DObject;

class CGUI3DObjectViewer : public COpenGLWidget
{
public:
    // Takes ownership of the object (null draws nothing).
    explicit CGUI3DObjectViewer(I3DObject* object);
    // Stops listening, then deletes the object.
    ~CGUI3DObjectViewer() override;
    CGUI3DObjectViewer(const CGUI3DObjectViewer&) = delete;
    CGUI3DObjectViewer& operator=(const CGUI3DObjectViewer&) = delete;

    I3DObject* GetObject() const { return object; }

protected:
    void DrawScene() override;

private:
    void Redraw() { InvalidateAll(); }

    I3DObject* object; // owned
    Core::TCommand<CGUI3DObjectViewer> redrawCommand;
};

} // namespace Orvex::GUI::OpenGL
