/*
 * Puts an NSScrollView around one content widget. The line steps go into fields and, when the view
 * exists, to the view too; creation applies them again. The scroller flags and the document view
 * go straight to the native view and are not replayed, so those setters belong after creation.
 */
#include "gui/Widgets/CScrollablePane.h"

#include "gui/Private/FlippedClass.h"
#include "gui/Private/NativeControls.h"

namespace Orvex
{
namespace GUI
{
namespace Widgets
{

CScrollablePane::CScrollablePane()
    : CMouseTarget(&mouseTarget), CKeyboardTarget(&keyboardTarget), horizontalLineScroll(1),
      verticalLineScroll(1), content(nullptr, 0)
{
}

CScrollablePane::~CScrollablePane()
{
    // Done in the body, so an owned content widget is deleted while the pane's widget part is
    // still whole.
    content.Set(nullptr, 0);
}

void CScrollablePane::SetHorizontalLineScroll(int pixels)
{
    horizontalLineScroll = pixels;
    if (NSScrollView* scroll = Private::AsNSScrollView(view))
    {
        scroll->setHorizontalLineScroll(static_cast<CGFloat>(pixels));
    }
}

void CScrollablePane::SetVerticalLineScroll(int pixels)
{
    verticalLineScroll = pixels;
    if (NSScrollView* scroll = Private::AsNSScrollView(view))
    {
        scroll->setVerticalLineScroll(static_cast<CGFloat>(pixels));
    }
}

void CScrollablePane::SetHasHorizontalScroller(bool has)
{
    if (NSScrollView* scroll = Private::AsNSScrollView(view))
    {
        scroll->setHasHorizontalScroller(has ? YES : NO);
    }
}

void CScrollablePane::SetHasVerticalScroller(bool has)
{
    if (NSScrollView* scroll = Private::AsNSScrollView(view))
    {
        scroll->setHasVerticalScroller(has ? YES : NO);
    }
}

void CScrollablePane::SetContentWidget(IWidget* newContent, int ownership)
{
    content.Set(newContent, ownership);
    if (NSScrollView* scroll = Private::AsNSScrollView(view))
    {
        // Null content clears the document view.
        scroll->setDocumentView(newContent != nullptr ? newContent->GetSystemHandle() : nullptr);
    }
}

bool CScrollablePane::CreateNativeInWidget(IWidget* parent)
{
    const bool ok = CreateNativeView(parent != nullptr ? parent->GetSystemHandle() : nullptr,
                                     NSScrollView::classObject(), "CScrollablePane");
    NSScrollView* scroll = Private::AsNSScrollView(view);
    if (scroll == nullptr)
    {
        return ok;
    }
    NSView* document = scroll->documentView();
    if (document != nullptr)
    {
        // The clip view being replaced holds the document view, so this reference keeps the
        // document alive until it is set again below.
        document->retain();
    }
    NSClipView* clip = scroll->contentView();
    Class flipped = Private::GetFlippedClass(clip != nullptr ? clip->class_() : nullptr);
    if (flipped != nullptr)
    {
        NSView* replacement =
            static_cast<NSView*>(class_createInstance(flipped, 0))->initWithFrame(clip->frame());
        if (replacement != nullptr)
        {
            scroll->setContentView(static_cast<NSClipView*>(replacement));
            // The scroll view now holds the replacement; this gives up the reference from
            // class_createInstance.
            replacement->release();
        }
    }
    // The new clip view starts without a document, so the one saved above is put back.
    scroll->setDocumentView(document);
    if (document != nullptr)
    {
        document->release();
    }
    scroll->setAutohidesScrollers(YES);
    // A step set before creation arrives here: SetVerticalLineScroll(20) without a view just
    // stores 20, while an untouched pane uses 1.
    scroll->setVerticalLineScroll(static_cast<CGFloat>(verticalLineScroll));
    scroll->setHorizontalLineScroll(static_cast<CGFloat>(horizontalLineScroll));
    return ok;
}

} // namespace Widgets
} // namespace GUI
} // namespace Orvex
