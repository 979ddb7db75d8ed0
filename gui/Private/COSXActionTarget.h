#pragma once

// The target of native controls' and menu items' actions: a run-time class (image prefix +
// "COSXActionTarget", over NSObject) whose onAction: executes one framework command, so that every
// native action becomes an ordinary command call. Main (GUI) thread.

#include <objc/objc.h>

namespace Orvex
{
namespace Core
{
class ICommand;
}

namespace GUI
{
namespace Private
{

// The class of this image, built and registered on first use.
Class GetActionTargetClass();

// A new target executing the command (borrowed: it stays the caller's and must outlive the
// target); the caller releases the target.
id CreateActionTarget(Core::ICommand* command);

} // namespace Private
} // namespace GUI
} // namespace Orvex
