/*
 * Draws one scene object and redraws on its changed event. A hidden object is skipped here because
 * Draw does not test its own visibility.
 */
#include "gui/OpenGL/CGUI3DObjectViewer.h"

#include "gui/OpenGL/I3DObject.h"

namespace Orvex::GUI::OpenGL
{

CGUI3DObjectViewer::CGUI3DObjectViewer(I3DObject* object)
    : object(object), redrawCommand(this, &CGUI3DObjectViewer::Redraw)
{
    if (object != nullptr)
    {
        object->GetChangedEventProvider().AddListenerRef(&redrawCommand);
    }
}

CGUI3DObjectViewer::~CGUI3DObjectViewer()
{
    if (object != nullptr)
    {
        // Unsubscribe first: the event belongs to the object about to be deleted, and the command
        // to this viewer.
        object->GetChangedEventProvider().RemoveListener(&redrawCommand);
        delete object;
        object = nullptr;
    }
}

void CGUI3DObjectViewer::DrawScene()
{
    if (object != nullptr && object->IsVisible())
    {
        object->Draw();
    }
}

} // namespace Orvex::GUI::OpenGL
