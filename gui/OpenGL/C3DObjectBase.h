#pragma once

// The scene-object implementation: visibility, opacity (the alpha of every colour the object
// draws), a translation, owned children drawn after the object's own content, and a changed event
// fed by the object's data sources and its children through one command. Hidden objects keep
// quiet about their data (NotifyChangedIfVisible) but still announce visibility and position
// changes. Main (GUI) thread.

#include "core/Core/CEventProvider.h"
#include "core/Core/TCommand.h"
#include "gui/OpenGL/I3DObject.h"

#include <vector>

namespace Orvex::GUI::OpenGL
{

class C3DObjectBase : public I3DObject
{
public:
    C3DObjectBase();
    // Removes the command from every child's event, then deletes the children in order.
    ~C3DObjectBase() override;
    C3DObjectBase(const C3DObjectBase&) = delete;
    C3DObjectBase& operator=(const C3DObjectBase&) = delete;

    void SetVisible(bool visible) override;
    bool IsVisible() const override { return visible; }
    void SetOpacity(float opacity) override;
    float GetOpacity() const override { return opacity; }
    void SetPosition(float x, float y, float z) override;
    void Draw() override;
    void AddChild(I3DObject* child) override;
    Core::IEventProvider& GetChangedEventProvider() override { return changed; }

    void NotifyChangedIfVisible();

protected:
    // The object's own drawing, without its translation or children.
    virtual void DrawContent() = 0;

    Core::TCommand<C3DObjectBase> command;
    float opacity;
    bool visible;
    float position[3];
    Core::CEventProvider changed;
    std::vector<I3DObject*> children; // owned

private:
    void ReleaseChildren();
};

// The root of a scene: it only groups its children.
class C3DCompositeObject : public C3DObjectBase
{
protected:
    void DrawContent() override {}
};

} // namespace Orvex::GUI::OpenGL
