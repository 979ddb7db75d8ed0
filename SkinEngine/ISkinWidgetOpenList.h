#pragma once

namespace Orvex::GUI
{
class IChildCreate;
}

namespace Orvex::SkinEngine
{

// The user-interface builder's list of widgets that are still open (built but waiting for a
// companion to be finished). Main (GUI) thread.
class ISkinWidgetOpenList
{
public:
    // Finishes the companion of an open widget and forgets it; nothing when it is not open.
    virtual void CloseWidget(GUI::IChildCreate* widget) = 0;
    virtual ~ISkinWidgetOpenList() {}
};

} // namespace Orvex::SkinEngine
