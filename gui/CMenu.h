#pragma once

// A plain menu, shown as a sub-menu of another: choosing one of its items runs the item's
// action. Main (GUI) thread.

#include "gui/CMenuBase.h"

namespace Orvex
{
namespace GUI
{

class CMenu : public CMenuBase
{
public:
    explicit CMenu(const char* title);
    ~CMenu() override;

    void OnItemChosen(int index) override;
};

} // namespace GUI
} // namespace Orvex
