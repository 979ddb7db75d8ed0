#include "../CocoaInternal.h"
#include "ControlsInternal.h"

#include <AppKit/NSEvent.h>
#include <AppKit/NSTextField.h>
#include <AppKit/NSWindow.h>

#include <string>

namespace
{

struct TextFieldState
{
    bool editable = true;
    bool bordered = false;
    bool bezeled = true;
    bool drawsBackground = true;
    id textColor = nil;       // retained
    id backgroundColor = nil; // retained
    bool focused = false;     // first responder: the field editor works on it
    bool editing = false;     // between textDidBeginEditing: and textDidEndEditing:
    size_t selectionStart = 0;
    size_t selectionLength = 0;
};

Ivar stateIvar = nullptr;

TextFieldState& State(id self)
{
    return OrvexCocoa::StateOf<TextFieldState>(self, stateIvar);
}

void Redraw(id self)
{
    objc_msgSend<void(BOOL)>(self, OBJC_SEL("setNeedsDisplay:"), YES);
}

std::string Text(id self)
{
    NSString* value = static_cast<NSControl*>(self)->stringValue();
    return value != nullptr ? value->UTF8String() : "";
}

// The selection within the current text (the text may have been set since it was made).
void ClampSelection(id self, const std::string& text)
{
    TextFieldState& state = State(self);
    if (state.selectionStart > text.size())
    {
        state.selectionStart = text.size();
    }
    if (state.selectionLength > text.size() - state.selectionStart)
    {
        state.selectionLength = text.size() - state.selectionStart;
    }
}

void SelectAll(id self)
{
    TextFieldState& state = State(self);
    state.selectionStart = 0;
    state.selectionLength = Text(self).size();
    Redraw(self);
}

void SendTextMessage(id self, const char* selector)
{
    id notification = NSNotification::alloc()->init();
    objc_autorelease(notification);
    objc_msgSend<void(id)>(self, sel_registerName(selector), notification);
}

void BeginIfNeeded(id self)
{
    TextFieldState& state = State(self);
    if (!state.editing)
    {
        state.editing = true;
        SendTextMessage(self, "textDidBeginEditing:");
    }
}

void EndEditing(id self)
{
    TextFieldState& state = State(self);
    if (state.editing)
    {
        state.editing = false;
        SendTextMessage(self, "textDidEndEditing:");
    }
}

// The selection becomes the inserted text (empty for a deletion), the caret after it.
void Replace(id self, size_t start, size_t length, const std::string& inserted)
{
    BeginIfNeeded(self);
    std::string text = Text(self);
    ClampSelection(self, text);
    if (start > text.size())
    {
        start = text.size();
    }
    if (length > text.size() - start)
    {
        length = text.size() - start;
    }
    text.replace(start, length, inserted);
    NSString* value = NSString::alloc()->initWithUTF8String(text.c_str());
    static_cast<NSControl*>(self)->setStringValue(value);
    value->release();
    TextFieldState& state = State(self);
    state.selectionStart = start + inserted.size();
    state.selectionLength = 0;
    SendTextMessage(self, "textDidChange:");
}

// The start of the last UTF-8 character before the position.
size_t PreviousCharacter(const std::string& text, size_t position)
{
    if (position == 0)
    {
        return 0;
    }
    --position;
    while (position > 0 && (static_cast<unsigned char>(text[position]) & 0xC0) == 0x80)
    {
        --position;
    }
    return position;
}

id InitWithFrame(id self, SEL _cmd, NSRect frame)
{
    self = OrvexCocoa::SendSuper<id(NSRect)>(NSTextField::classObject(), self, _cmd, frame);
    if (self != nil)
    {
        State(self).textColor = objc_retain(NSColor::textColor());
        State(self).backgroundColor = objc_retain(NSColor::textBackgroundColor());
    }
    return self;
}

void Dealloc(id self, SEL _cmd)
{
    objc_release(State(self).textColor);
    objc_release(State(self).backgroundColor);
    OrvexCocoa::FreeState<TextFieldState>(self, stateIvar);
    OrvexCocoa::SendSuper<void()>(NSTextField::classObject(), self, _cmd);
}

BOOL IsEditable(id self, SEL)
{
    return State(self).editable ? YES : NO;
}

void SetEditable(id self, SEL, BOOL editable)
{
    State(self).editable = editable != NO;
}

BOOL IsBordered(id self, SEL)
{
    return State(self).bordered ? YES : NO;
}

void SetBordered(id self, SEL, BOOL bordered)
{
    State(self).bordered = bordered != NO;
    Redraw(self);
}

BOOL IsBezeled(id self, SEL)
{
    return State(self).bezeled ? YES : NO;
}

void SetBezeled(id self, SEL, BOOL bezeled)
{
    State(self).bezeled = bezeled != NO;
    Redraw(self);
}

BOOL DrawsBackground(id self, SEL)
{
    return State(self).drawsBackground ? YES : NO;
}

void SetDrawsBackground(id self, SEL, BOOL draws)
{
    State(self).drawsBackground = draws != NO;
    Redraw(self);
}

void Store(id& slot, id value)
{
    objc_retain(value);
    objc_release(slot);
    slot = value;
}

id TextColor(id self, SEL)
{
    return State(self).textColor;
}

void SetTextColor(id self, SEL, id colour)
{
    Store(State(self).textColor, colour);
    Redraw(self);
}

id BackgroundColor(id self, SEL)
{
    return State(self).backgroundColor;
}

void SetBackgroundColor(id self, SEL, id colour)
{
    Store(State(self).backgroundColor, colour);
    Redraw(self);
}

BOOL AcceptsFirstResponder(id self, SEL)
{
    return State(self).editable && objc_msgSend<BOOL()>(self, OBJC_SEL("isEnabled")) ? YES : NO;
}

BOOL BecomeFirstResponder(id self, SEL)
{
    State(self).focused = true;
    SelectAll(self);
    return YES;
}

BOOL ResignFirstResponder(id self, SEL)
{
    EndEditing(self);
    State(self).focused = false;
    Redraw(self);
    return YES;
}

void SelectText(id self, SEL, id)
{
    NSWindow* window = static_cast<NSView*>(self)->window();
    if (window != nullptr && !State(self).focused)
    {
        window->makeFirstResponder(static_cast<NSResponder*>(self));
    }
    if (State(self).focused)
    {
        SelectAll(self);
    }
}

void TextMessage(id, SEL, id) {}

void KeyDown(id self, SEL _cmd, id object)
{
    NSEvent* event = objc_as<NSEvent>(object);
    TextFieldState& state = State(self);
    NSString* characters = event != nullptr ? event->characters() : nullptr;
    if (!state.focused || !state.editable || characters == nullptr || characters->length() == 0)
    {
        OrvexCocoa::SendSuper<void(id)>(NSTextField::classObject(), self, _cmd, object);
        return;
    }
    const unichar first = characters->characterAtIndex(0);
    std::string text = Text(self);
    ClampSelection(self, text);
    switch (first)
    {
    case '\r':
    case 3: // Enter
    case '\t':
    case 0x19: // back tab
        EndEditing(self);
        SelectAll(self);
        return;
    case 8:
    case 0x7F:   // Backspace
    case 0xF728: // forward delete
        if (state.selectionLength > 0)
        {
            Replace(self, state.selectionStart, state.selectionLength, "");
        }
        else if (state.selectionStart > 0)
        {
            const size_t from = PreviousCharacter(text, state.selectionStart);
            Replace(self, from, state.selectionStart - from, "");
        }
        Redraw(self);
        return;
    case 0xF702: // left arrow: the caret to the selection's start
        state.selectionLength = 0;
        Redraw(self);
        return;
    case 0xF703: // right arrow: the caret to the selection's end
        state.selectionStart += state.selectionLength;
        state.selectionLength = 0;
        Redraw(self);
        return;
    default:
        break;
    }
    if (first < 0x20 || (first >= 0xF700 && first <= 0xF8FF))
    {
        OrvexCocoa::SendSuper<void(id)>(NSTextField::classObject(), self, _cmd, object);
        return;
    }
    Replace(self, state.selectionStart, state.selectionLength, characters->UTF8String());
    Redraw(self);
}

void DrawRect(id self, SEL, NSRect)
{
    using namespace OrvexCocoa;
    CGContextRef context = CurrentQuartzContext();
    if (context == nullptr)
    {
        return;
    }
    const TextFieldState& state = State(self);
    NSControl* control = static_cast<NSControl*>(self);
    const NSRect bounds = control->bounds();
    if (state.drawsBackground)
    {
        FillRect(context, bounds, ComponentsOf(static_cast<NSColor*>(state.backgroundColor)));
    }
    if (state.bordered || state.bezeled)
    {
        FrameRect(context, bounds, state.focused ? CRGB{0.3, 0.5, 0.95} : CRGB{0.5, 0.5, 0.5});
    }
    DrawLabel(context, Text(self).c_str(), control->font(), InsetRect(bounds, 1, 1), false, 3,
              ComponentsOf(static_cast<NSColor*>(state.textColor)));
}

} // namespace

extern "C" BOOL OrvexTextFieldGetSelection(NSTextField* field, NSUInteger* start,
                                           NSUInteger* length)
{
    if (objc_as<NSTextField>(field) == nullptr || !State(field).focused)
    {
        return NO;
    }
    ClampSelection(field, Text(field));
    if (start != nullptr)
    {
        *start = State(field).selectionStart;
    }
    if (length != nullptr)
    {
        *length = State(field).selectionLength;
    }
    return YES;
}

namespace OrvexCocoa
{

void BuildNSTextFieldClass()
{
    CClassBuilder builder("NSTextField", NSControl::classObject());
    stateIvar = builder.StateVariable("_orvexTextFieldState");
    builder.Method("initWithFrame:", &InitWithFrame)
        .Method("dealloc", &Dealloc)
        .Method("isEditable", &IsEditable)
        .Method("setEditable:", &SetEditable)
        .Method("isBordered", &IsBordered)
        .Method("setBordered:", &SetBordered)
        .Method("isBezeled", &IsBezeled)
        .Method("setBezeled:", &SetBezeled)
        .Method("drawsBackground", &DrawsBackground)
        .Method("setDrawsBackground:", &SetDrawsBackground)
        .Method("textColor", &TextColor)
        .Method("setTextColor:", &SetTextColor)
        .Method("backgroundColor", &BackgroundColor)
        .Method("setBackgroundColor:", &SetBackgroundColor)
        .Method("acceptsFirstResponder", &AcceptsFirstResponder)
        .Method("becomeFirstResponder", &BecomeFirstResponder)
        .Method("resignFirstResponder", &ResignFirstResponder)
        .Method("selectText:", &SelectText)
        .Method("textDidBeginEditing:", &TextMessage)
        .Method("textDidChange:", &TextMessage)
        .Method("textDidEndEditing:", &TextMessage)
        .Method("keyDown:", &KeyDown)
        .Method("drawRect:", &DrawRect)
        .Register();
}

} // namespace OrvexCocoa
