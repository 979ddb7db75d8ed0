#pragma once

// A 3D scene object drawn by the 3D view with immediate-mode OpenGL, inside the view's projection
// and trackball transform. The changed event tells the view to draw again. Main (GUI) thread.

#include "core/Core/IEventProvider.h"

namespace Orvex::GUI::OpenGL
{

class I3DObject
{
public:
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetOpacity(float opacity) = 0;
    virtual float GetOpacity() const = 0;
    // A translation of the object and its children.
    virtual void SetPosition(float x, float y, float z) = 0;
    // Draws the object and its visible children; the caller has tested the object's own
    // visibility and made the view's context current.
    virtual void Draw() = 0;
    // The object takes ownership of the child.
    virtual void AddChild(I3DObject* child) = 0;
    virtual Core::IEventProvider& GetChangedEventProvider() = 0;
    virtual ~I3DObject() {}
};

} // namespace Orvex::GUI::OpenGL
