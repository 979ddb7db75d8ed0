#pragma once

// What a drop-down list tells the class that gives it its meaning when the user chooses an item:
// the choice begins, the item (by index) is chosen, the choice ends. Main (GUI) thread.

class IDropDownListEventsHandler
{
public:
    virtual void OnSelectionBegin() = 0;
    virtual void OnItemSelected(int index) = 0;
    virtual void OnSelectionEnd(int index) = 0;
    virtual ~IDropDownListEventsHandler() {}
};
