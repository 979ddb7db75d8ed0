#pragma once

// Walks the child widgets of a native widget by walking its view's subviews, back to front. Each
// step asks the view's current subviews; a subview without a widget is adopted on demand. Done
// until First or Last. The widget must outlive the iterator. Main (GUI) thread.

#include "core/Containers/I2WaysIterator.h"

namespace Orvex
{
namespace GUI
{

class IWidget;

class CWidgetIterator : public virtual Containers::I2WaysIterator<IWidget>
{
public:
    explicit CWidgetIterator(IWidget& widget);
    ~CWidgetIterator() override {}

    bool IsDone() const override { return current == nullptr; }
    // Forgets the current child; the index stays.
    void Reset() override { current = nullptr; }
    void First() override;
    void Next() override;
    IWidget* GetCurrent() const override { return current; }
    void Last() override;
    void Previous() override;

private:
    IWidget* ChildAt(int childIndex) const;

    IWidget& widget;
    IWidget* current;
    int index;
};

} // namespace GUI
} // namespace Orvex
