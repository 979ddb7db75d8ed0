/*
 * Implements a node of the scene tree: changes in a child reach the parent's command and travel up
 * as the parent's own event, unless the parent is hidden, and drawing goes down from parent to
 * children.
 */
#include "gui/OpenGL/C3DObjectBase.h"

#include <GL/gl.h>

namespace Orvex::GUI::OpenGL
{

C3DObjectBase::C3DObjectBase()
    : command(this, &C3DObjectBase::NotifyChangedIfVisible), opacity(1.0f),
      visible(true), position{0.0f, 0.0f, 0.0f}
{
}

C3DObjectBase::~C3DObjectBase()
{
    ReleaseChildren();
}

void C3DObjectBase::ReleaseChildren()
{
    for (I3DObject* child : children)
    {
        // The child's event must let go of the command before the child is deleted.
        child->GetChangedEventProvider().RemoveListener(&command);
        delete child;
    }
    children.clear();
}

void C3DObjectBase::SetVisible(bool newVisible)
{
    if (newVisible != visible)
    {
        visible = newVisible;
        changed.Notify();
    }
}

void C3DObjectBase::SetOpacity(float newOpacity)
{
    if (newOpacity < opacity || newOpacity > opacity)
    {
        opacity = newOpacity;
        // A hidden object looks the same at any opacity, so the value is stored silently.
        if (visible)
        {
            changed.Notify();
        }
    }
}

void C3DObjectBase::SetPosition(float x, float y, float z)
{
    position[0] = x;
    position[1] = y;
    position[2] = z;
    changed.Notify();
}

// Does not test the object's own visibility: the caller does. Children are drawn inside the pushed
// matrix, so their positions are relative to this object.
void C3DObjectBase::Draw()
{
    glPushMatrix();
    glTranslatef(position[0], position[1], position[2]);
    DrawContent();
    for (I3DObject* child : children)
    {
        if (child->IsVisible())
        {
            child->Draw();
        }
    }
    glPopMatrix();
}

void C3DObjectBase::AddChild(I3DObject* child)
{
    if (child == nullptr)
    {
        return;
    }
    child->GetChangedEventProvider().AddListenerRef(&command);
    children.push_back(child);
    changed.Notify();
}

void C3DObjectBase::NotifyChangedIfVisible()
{
    if (visible)
    {
        changed.Notify();
    }
}

} // namespace Orvex::GUI::OpenGL
