#pragma once

// Flipped variants of view classes: a subclass whose isFlipped answers YES, so that its
// coordinates have their origin at the top-left. Main thread.

#include <objc/runtime.h>

namespace Orvex
{
namespace GUI
{
namespace Private
{

// The flipped class of cls ("OSXGUIUtils_Flipped_" and cls's name, with the image prefix),
// made and registered on first use; null for a null class.
Class GetFlippedClass(Class cls);

} // namespace Private
} // namespace GUI
} // namespace Orvex
