/*
 * Steps through a view's subviews by index and finds or makes the widget for the subview at that
 * index. The four moves set the index and leave the rest to ChildAt, whose null for an index out
 * of range is what ends a loop. Subviews added or removed during a walk shift what the next index
 * finds.
 */
#include "gui/CWidgetIterator.h"

#include "gui/IWidget.h"
#include "gui/Private/CAutoreleaseScope.h"
#include "gui/Private/NativeViewOperations.h"

#include <AppKit/AppKit.h>

namespace Orvex
{
namespace GUI
{

namespace
{

int CountSubviews(NSView* view)
{
    Private::CAutoreleaseScope scope;
    NSArray* subviews = view != nullptr ? view->subviews() : nullptr;
    return subviews != nullptr ? static_cast<int>(subviews->count()) : 0;
}

} // namespace

CWidgetIterator::CWidgetIterator(IWidget& widget) : widget(widget), current(nullptr), index(-1) {}

void CWidgetIterator::First()
{
    index = 0;
    current = ChildAt(index);
}

void CWidgetIterator::Next()
{
    ++index;
    current = ChildAt(index);
}

void CWidgetIterator::Last()
{
    NSView* view = widget.GetSystemHandle();
    // With three subviews the walk starts at 2; with none, 0 - 1 gives -1, which ChildAt turns
    // into null.
    index = view != nullptr ? CountSubviews(view) - 1 : -1;
    current = ChildAt(index);
}

void CWidgetIterator::Previous()
{
    --index;
    current = ChildAt(index);
}

IWidget* CWidgetIterator::ChildAt(int childIndex) const
{
    NSView* view = widget.GetSystemHandle();
    if (view == nullptr || childIndex < 0)
    {
        return nullptr;
    }
    // The view's current subviews are asked at every step: nothing is cached but the index.
    Private::CAutoreleaseScope scope;
    NSArray* subviews = view->subviews();
    if (subviews == nullptr || static_cast<NSUInteger>(childIndex) >= subviews->count())
    {
        return nullptr;
    }
    return Private::FindOrMakeWidgetOfNativeView(subviews->objectAtIndex(childIndex));
}

} // namespace GUI
} // namespace Orvex
