/*
 * Shows page widgets in an NSTabView and tracks which tab is selected. The constructor makes an
 * Objective-C delegate object that carries a pointer to selectCommand; when the tab view reports a
 * selection, the delegate's method turns the item into an index and runs the command, which ends
 * in OnTabSelected. The stored index can lag behind or run ahead of the native one, so
 * GetSelectedTab asks the tab view first. The delegate is attached at creation and detached in the
 * destructor and while tabs are removed in bulk.
 */
#include "gui/Widgets/CTabWidget.h"

#include "gui/IChildCreate.h"
#include "gui/Private/NativeControls.h"
#include "gui/RuntimeClasses.h"

namespace Orvex
{
namespace GUI
{
namespace Widgets
{

namespace
{

// The class builder, the constructor and the delegate method find the command by this one name, so
// they must agree on it.
const char* const kCommandVariable = "m_callbackMember";

void MethodDidSelect(id self, SEL, id tabView, id item)
{
    if (tabView == nil)
    {
        return;
    }
    void* command = nullptr;
    object_getInstanceVariable(self, kCommandVariable, &command);
    const NSInteger index =
        static_cast<NSTabView*>(tabView)->indexOfTabViewItem(static_cast<NSTabViewItem*>(item));
    if (command != nullptr)
    {
        // The pointer was stored as TIArgCommand<int>*, so it is cast back from void* to exactly
        // that type. An item the tab view does not hold is passed on as -1.
        static_cast<Core::TIArgCommand<int>*>(command)->Execute(
            index == NSNotFound ? -1 : static_cast<int>(index));
    }
}

} // namespace

Class CTabWidget::GetDelegateClass()
{
    char* name = MakeImageUniqueClassName("CTabWidget_COSXTabWidgetTarget");
    Class cls = FindClass(name);
    // A class name can be registered just once, so later calls find the class built by the first.
    if (cls == nullptr)
    {
        cls = AllocateRuntimeClass(name, "NSObject");
        if (cls != nullptr)
        {
            // The runtime takes new instance variables only until the class is registered, so this
            // has to precede RegisterRuntimeClass.
            AddOwnerInstanceVariable(cls, kCommandVariable, "^{TIArgCommand<int>=^^?}");
            class_addMethod(cls, OBJC_SEL("tabView:didSelectTabViewItem:"),
                            objc_imp(&MethodDidSelect), MakeMethodTypes("v", "@@").GetString());
            RegisterRuntimeClass(cls);
        }
    }
    delete[] name;
    return cls;
}

CTabWidget::CTabWidget()
    : selected(-1), delegate(nullptr), selectCommand(this, &CTabWidget::OnTabSelected)
{
    delegate = class_createInstance(GetDelegateClass(), 0);
    // The delegate points into this widget, so it must not be called once the widget is gone; the
    // destructor sees to that.
    object_setInstanceVariable(delegate, kCommandVariable,
                               static_cast<Core::TIArgCommand<int>*>(&selectCommand));
    SetSize(Core::C2DPoint(200, 200));
    SetKeyboardFocusable(true);
}

CTabWidget::~CTabWidget()
{
    // A tab view that outlives the widget no longer calls the delegate that goes now.
    NSTabView* tabView = Private::AsNSTabView(view);
    if (tabView != nullptr && tabView->delegate() == delegate)
    {
        tabView->setDelegate(nil);
    }
    objc_release(delegate);
    delegate = nullptr;
}

void CTabWidget::AddTab(IWidget* page, const char* label)
{
    NSTabView* tabView = Private::AsNSTabView(view);
    if (tabView == nullptr || page == nullptr)
    {
        return;
    }
    NSTabViewItem* item = NSTabViewItem::alloc()->initWithIdentifier(nil);
    item->setLabel(NSString::stringWithUTF8String(label != nullptr ? label : ""));
    // The page needs a view before it can be put in the item. A page that has none and cannot be
    // created as a child still gets a tab, but an empty one.
    if (!page->HasSystemObject())
    {
        if (IChildCreate* creatable = dynamic_cast<IChildCreate*>(page))
        {
            creatable->CreateInWidget(this);
        }
    }
    NSView* pageView = page->GetSystemHandle();
    if (pageView != nullptr)
    {
        // The superview may hold the last reference, so the view is retained across the move from
        // there to the item.
        pageView->retain();
        pageView->removeFromSuperview();
        item->setView(pageView);
        pageView->release();
    }
    tabView->addTabViewItem(item);
    if (tabView->numberOfTabViewItems() == 1)
    {
        tabView->selectTabViewItem(item);
    }
    page->SetPosition(Core::C2DPoint(0, 0));
    // The tab view keeps the item; this balances the alloc.
    item->release();
}

void CTabWidget::RemoveAllTabs()
{
    NSTabView* tabView = Private::AsNSTabView(view);
    if (tabView == nullptr)
    {
        return;
    }
    // Removing the selected tab makes the tab view select another and report it, which would
    // overwrite the stored index. With the delegate off, the index keeps its value from before the
    // removal.
    tabView->setDelegate(nil);
    while (tabView->numberOfTabViewItems() > 0)
    {
        tabView->removeTabViewItem(tabView->tabViewItemAtIndex(0));
    }
    tabView->setDelegate(delegate);
}

void CTabWidget::SelectTab(int index)
{
    // Stored even when no such tab exists. With three tabs and the first showing, SelectTab(5)
    // stores 5 and leaves the view alone; the next GetSelectedTab reads 0 from the view and stores
    // that.
    selected = index;
    NSTabView* tabView = Private::AsNSTabView(view);
    if (tabView != nullptr && index >= 0 && index < tabView->numberOfTabViewItems())
    {
        tabView->selectTabViewItemAtIndex(index);
    }
}

Core::C2DPoint CTabWidget::GetPageArea() const
{
    NSTabView* tabView = Private::AsNSTabView(view);
    if (tabView == nullptr)
    {
        return Core::C2DPoint(0, 0);
    }
    const NSRect area = tabView->contentRect();
    // Fractions are cut off, so a width of 173.5 gives 173 and a page never exceeds the area.
    return Core::C2DPoint(static_cast<int>(area.size.width), static_cast<int>(area.size.height));
}

int CTabWidget::GetSelectedTab()
{
    NSTabView* tabView = Private::AsNSTabView(view);
    NSTabViewItem* item = tabView != nullptr ? tabView->selectedTabViewItem() : nullptr;
    if (item != nullptr)
    {
        const NSInteger index = tabView->indexOfTabViewItem(item);
        if (index != NSNotFound)
        {
            selected = static_cast<int>(index);
        }
    }
    return selected;
}

void CTabWidget::OnTabSelected(int index)
{
    selected = index;
}

bool CTabWidget::CreateNativeInWidget(IWidget* parent)
{
    const bool ok = CreateNativeView(parent != nullptr ? parent->GetSystemHandle() : nullptr,
                                     NSTabView::classObject(), "CTabWidget");
    if (NSTabView* tabView = Private::AsNSTabView(view))
    {
        tabView->setDelegate(delegate);
        if (selected >= 0 && selected < tabView->numberOfTabViewItems())
        {
            tabView->selectTabViewItemAtIndex(selected);
        }
    }
    return ok;
}

} // namespace Widgets
} // namespace GUI
} // namespace Orvex
