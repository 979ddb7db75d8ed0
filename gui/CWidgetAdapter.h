#pragma once

// A widget standing for an NSView the system did not create (the host's view, a window's content
// view, a subview made by Cocoa). Adoption switches the view's class to a run-time subclass of its
// own class whose methods report to the adapter and otherwise pass every message on to the own
// class, so the view behaves as before; Detach and the view's deallocation switch it back.
// Adapters are made on demand, live in the process-wide list and are found through the view
// map. Main (GUI) thread; lookups are safe from other threads.

#include "gui/CWidgetBase.h"
#include "gui/IObjectAdapter.h"

namespace Orvex
{
namespace GUI
{

class CWidgetAdapter : public CWidgetBase, public IObjectAdapter
{
public:
    explicit CWidgetAdapter(NSView* view);
    // Gives the view back first when it still holds it.
    ~CWidgetAdapter() override;

    void SetBufferingMode(int mode) override;
    // The view is kept alive through the call, so that the adapter is not deleted under it by
    // the view's deallocation.
    void DestroySystemObject() override;

    void Detach() override;

protected:
    void OnNativeViewDealloc(const INativeEvent& event) override;
    void OnNativeViewDestroyed(const INativeEvent& event) override;

private:
    void Attach(NSView* view);
    // Own class back and map entry gone; the adapter keeps the view pointer.
    void Release();
};

// Null for a null view; the view's widget when it has one; otherwise a new adapter for it. The
// caller does not own the answer.
IWidget* FindOrMakeWidgetAdapter(id view);
// The adapter of an adopted view, or null.
IWidget* FindAdoptedViewWidget(id view);

} // namespace GUI
} // namespace Orvex
