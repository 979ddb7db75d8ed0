#pragma once

#include "SkinEngine/ISkinWidgetOpenList.h"

namespace Orvex::Core
{
class ICommand;
}

namespace Orvex::SkinEngine
{

// An open-widget list that also takes the commands that create the widgets' native views: the
// builder queues one per widget while the skin is read and runs them in queue order once the
// whole skin has been read. Closing a widget before that deletes its command unrun. Main thread.
class ISkinWidgetOpenCommandList : public virtual ISkinWidgetOpenList
{
public:
    // Appends (widget, command); the list owns the command, not the widget.
    virtual void AddOpenWidget(GUI::IChildCreate* widget, Core::ICommand* command) = 0;
    ~ISkinWidgetOpenCommandList() override {}
};

} // namespace Orvex::SkinEngine
