#pragma once

// An action that counts its runs, for the action button tests.

#include "core/Core/TCommand.h"
#include "datamodel/Objects/CAction.h"

namespace Orvex::DataModel::GUIWidgets::Tests
{

struct CCountedAction
{
    CCountedAction() : command(this, &CCountedAction::Run), action(&command, 0) {}
    void Run() { ++runs; }

    int runs = 0;
    Core::TCommand<CCountedAction> command;
    Objects::CAction action;
};

} // namespace Orvex::DataModel::GUIWidgets::Tests
