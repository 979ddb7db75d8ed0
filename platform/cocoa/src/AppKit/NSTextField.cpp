#include "../CocoaInternal.h"
#include "ControlsInternal.h"
#include "X11Display.h"

#include "core/Core/Utf8.h"

#include <AppKit/NSEvent.h>
#include <AppKit/NSTextField.h>
#include <AppKit/NSWindow.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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
    bool caretAtStart = false; // the end of the selection that the keys and drags move
    bool justFocused = false;  // became first responder since the last press or key
    size_t dragAnchor = 0;
    CGFloat scroll = 0; // how far the text is moved left, so that the caret shows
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
    state.caretAtStart = false;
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

// The selection becomes the inserted text (empty for a deletion), the caret after it. What is
// inserted is taken as it reads: a byte that is no UTF-8 as U+FFFD, so that the text saved from
// the field is the text it shows.
void Replace(id self, size_t start, size_t length, const std::string& typed)
{
    const std::string inserted = Orvex::Core::WellFormedUtf8(typed);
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
    state.caretAtStart = false;
    SendTextMessage(self, "textDidChange:");
}

// The start of the character after the one at the position (a malformed byte is one).
size_t NextCharacter(const std::string& text, size_t position)
{
    return Orvex::Core::NextUtf8Character(text, position);
}

// The selection from the fixed end to the moving end.
void SetSelection(id self, size_t anchor, size_t caret)
{
    TextFieldState& state = State(self);
    state.selectionStart = std::min(anchor, caret);
    state.selectionLength = std::max(anchor, caret) - state.selectionStart;
    state.caretAtStart = caret < anchor;
    Redraw(self);
}

// The caret moves to the position; with extend the selection's other end stays.
void MoveCaret(id self, size_t position, bool extend)
{
    const TextFieldState& state = State(self);
    const size_t end = state.selectionStart + state.selectionLength;
    const size_t anchor = state.caretAtStart ? end : state.selectionStart;
    SetSelection(self, extend ? anchor : position, position);
}

// The start of the last character before the position.
size_t PreviousCharacter(const std::string& text, size_t position)
{
    return Orvex::Core::PreviousUtf8Character(text, position);
}

// The selections a field copies to and pastes from: the X server's under the X11 back end, else
// the process's own.
std::string offscreenSelections[2];

std::string& OffscreenSelection(OrvexCocoa::EX11Selection which)
{
    return offscreenSelections[which == OrvexCocoa::EX11Selection::Clipboard ? 0 : 1];
}

void PutSelection(OrvexCocoa::EX11Selection which, const std::string& text)
{
    if (OrvexCocoa::X11DisplayActive())
    {
        OrvexCocoa::X11OwnSelection(which, text);
        return;
    }
    OffscreenSelection(which) = text;
}

// The selection's text; false when there is none (nothing came, or the owner was too slow).
bool TakeSelection(OrvexCocoa::EX11Selection which, std::string* text)
{
    if (!OrvexCocoa::X11DisplayActive())
    {
        *text = OffscreenSelection(which);
        return true;
    }
    return OrvexCocoa::X11SelectionText(which, text);
}

// The most a paste puts in a field: a field holds a name, a path or a value, and a field of a
// very long text would take long to draw and to click in.
const size_t kMostPastedInField = 64 * 1024;

// Pasted text as a one-line field takes it: line breaks and other control characters dropped,
// what is not UTF-8 replaced, cut at a character's end to the field's bound.
std::string OneLine(const std::string& pasted)
{
    std::string line;
    for (size_t i = 0; i < pasted.size() && line.size() < kMostPastedInField;)
    {
        const Orvex::Core::SUtf8Character c = Orvex::Core::DecodeUtf8(pasted, i);
        i += c.length;
        if (c.code < 0x20 || c.code == 0x7f)
        {
            continue;
        }
        std::string character;
        Orvex::Core::AppendUtf8(character, c.code);
        if (line.size() + character.size() > kMostPastedInField)
        {
            break;
        }
        line += character;
    }
    return line;
}

std::string SelectedText(id self)
{
    const TextFieldState& state = State(self);
    const std::string text = Text(self);
    ClampSelection(self, text);
    return text.substr(state.selectionStart, state.selectionLength);
}

// A selection the user made is the primary selection, for a middle-click paste elsewhere.
void OfferPrimary(id self)
{
    if (State(self).selectionLength > 0)
    {
        PutSelection(OrvexCocoa::EX11Selection::Primary, SelectedText(self));
    }
}

// A paste that brings nothing (no owner, no answer, no text) leaves the field as it is.
void Paste(id self, OrvexCocoa::EX11Selection which)
{
    std::string pasted;
    const std::string line = TakeSelection(which, &pasted) ? OneLine(pasted) : std::string();
    if (line.empty())
    {
        return;
    }
    TextFieldState& state = State(self);
    ClampSelection(self, Text(self));
    Replace(self, state.selectionStart, state.selectionLength, line);
    Redraw(self);
}

// Control (or Command) with A, C, X or V: select all, copy, cut, paste; false for other keys.
bool EditCommand(id self, NSEvent* event)
{
    const NSUInteger flags = event->modifierFlags();
    NSString* plain = event->charactersIgnoringModifiers();
    if ((flags & (NSControlKeyMask | NSCommandKeyMask)) == 0 || (flags & NSAlternateKeyMask) != 0 ||
        plain == nullptr || plain->length() != 1)
    {
        return false;
    }
    TextFieldState& state = State(self);
    switch (plain->characterAtIndex(0) | 0x20)
    {
    case 'a':
        SelectAll(self);
        OfferPrimary(self);
        return true;
    case 'c':
        if (state.selectionLength > 0)
        {
            PutSelection(OrvexCocoa::EX11Selection::Clipboard, SelectedText(self));
        }
        return true;
    case 'x':
        if (state.selectionLength > 0)
        {
            PutSelection(OrvexCocoa::EX11Selection::Clipboard, SelectedText(self));
            Replace(self, state.selectionStart, state.selectionLength, "");
            Redraw(self);
        }
        return true;
    case 'v':
        Paste(self, OrvexCocoa::EX11Selection::Clipboard);
        return true;
    default:
        return false;
    }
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
    State(self).justFocused = true;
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

const CGFloat kTextInset = 4; // from the bounds' left edge to the text (frame 1, inset 3)

CGFloat OffsetOf(id self, const std::string& text, size_t position)
{
    return OrvexCocoa::MeasureLabel(text.substr(0, position).c_str(),
                                    static_cast<NSControl*>(self)->font());
}

// The scroll that shows the caret of a focused field: the least change from the last one that
// keeps the caret inside, with no room wasted after the end of the text; 0 unfocused.
CGFloat ScrollToCaret(id self, const std::string& text)
{
    TextFieldState& state = State(self);
    if (!state.focused)
    {
        state.scroll = 0;
        return 0;
    }
    const CGFloat visible =
        std::max<CGFloat>(1, static_cast<NSView*>(self)->bounds().size.width - 2 * kTextInset);
    const size_t start = std::min(state.selectionStart, text.size());
    const size_t end = std::min(start + state.selectionLength, text.size());
    const CGFloat caret = OffsetOf(self, text, state.caretAtStart ? start : end);
    const CGFloat whole = OffsetOf(self, text, text.size());
    CGFloat scroll = state.scroll;
    scroll = std::min(scroll, std::max<CGFloat>(0, whole - visible));
    if (caret - scroll > visible)
    {
        scroll = caret - visible;
    }
    if (caret < scroll)
    {
        scroll = caret;
    }
    state.scroll = std::max<CGFloat>(0, scroll);
    return state.scroll;
}

// The character boundary nearest to the x of the view's coordinates: found by halves, as the
// offsets grow with the position (a pasted text may be long).
size_t PositionAt(id self, const std::string& text, CGFloat x)
{
    x += State(self).scroll - kTextInset;
    std::vector<size_t> boundaries = {0};
    for (size_t at = NextCharacter(text, 0); at > boundaries.back(); at = NextCharacter(text, at))
    {
        boundaries.push_back(at);
    }
    size_t low = 0; // the last boundary at or left of x
    size_t high = boundaries.size() - 1;
    if (x <= 0)
    {
        return 0;
    }
    while (low < high)
    {
        const size_t middle = (low + high + 1) / 2;
        if (OffsetOf(self, text, boundaries[middle]) <= x)
        {
            low = middle;
        }
        else
        {
            high = middle - 1;
        }
    }
    if (low + 1 < boundaries.size())
    {
        const CGFloat left = x - OffsetOf(self, text, boundaries[low]);
        const CGFloat right = OffsetOf(self, text, boundaries[low + 1]) - x;
        return right < left ? boundaries[low + 1] : boundaries[low];
    }
    return boundaries[low];
}

// A click puts the caret under the pointer (with Shift it extends the selection), a double
// click selects everything, a drag selects from the press.
void MouseDown(id self, SEL _cmd, id object)
{
    NSEvent* event = objc_as<NSEvent>(object);
    TextFieldState& state = State(self);
    if (event == nullptr || !state.focused || !state.editable)
    {
        OrvexCocoa::SendSuper<void(id)>(NSTextField::classObject(), self, _cmd, object);
        return;
    }
    const std::string text = Text(self);
    ClampSelection(self, text);
    if (state.justFocused)
    {
        // The click that gives the field the focus keeps its whole text selected.
        state.justFocused = false;
        state.dragAnchor = 0;
        return;
    }
    if (event->clickCount() >= 2)
    {
        SelectAll(self);
        OfferPrimary(self);
        state.dragAnchor = 0;
        return;
    }
    NSView* view = static_cast<NSView*>(self);
    const size_t at =
        PositionAt(self, text, view->convertPoint_fromView(event->locationInWindow(), nullptr).x);
    MoveCaret(self, at, (event->modifierFlags() & NSShiftKeyMask) != 0);
    const TextFieldState& now = State(self);
    state.dragAnchor =
        now.caretAtStart ? now.selectionStart + now.selectionLength : now.selectionStart;
}

void MouseDragged(id self, SEL, id object)
{
    NSEvent* event = objc_as<NSEvent>(object);
    TextFieldState& state = State(self);
    if (event == nullptr || !state.focused || !state.editable)
    {
        return;
    }
    const std::string text = Text(self);
    NSView* view = static_cast<NSView*>(self);
    const size_t at =
        PositionAt(self, text, view->convertPoint_fromView(event->locationInWindow(), nullptr).x);
    SetSelection(self, std::min(state.dragAnchor, text.size()), at);
    OfferPrimary(self);
}

// The middle button pastes the primary selection where it is pressed, as X users expect.
void OtherMouseDown(id self, SEL _cmd, id object)
{
    NSEvent* event = objc_as<NSEvent>(object);
    NSWindow* window = static_cast<NSView*>(self)->window();
    if (event == nullptr || event->buttonNumber() != 2 || window == nullptr ||
        !AcceptsFirstResponder(self, nullptr))
    {
        OrvexCocoa::SendSuper<void(id)>(NSTextField::classObject(), self, _cmd, object);
        return;
    }
    OrvexCocoa::CRetained keepSelf(self);
    // Taken first: the focus given to the field selects its text, which becomes the primary.
    std::string pasted;
    const std::string line = TakeSelection(OrvexCocoa::EX11Selection::Primary, &pasted)
                                 ? OneLine(pasted)
                                 : std::string();
    if (!State(self).focused && !window->makeFirstResponder(static_cast<NSResponder*>(self)))
    {
        return;
    }
    TextFieldState& state = State(self);
    state.justFocused = false;
    const std::string text = Text(self);
    NSView* view = static_cast<NSView*>(self);
    const size_t at =
        PositionAt(self, text, view->convertPoint_fromView(event->locationInWindow(), nullptr).x);
    if (!line.empty())
    {
        Replace(self, at, 0, line);
    }
    MoveCaret(self, at + line.size(), false);
}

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
    // A key may end the editing and close the field's window (Return, Tab): the field stays
    // alive until the key is handled.
    OrvexCocoa::CRetained keepSelf(self);
    if (EditCommand(self, event))
    {
        state.justFocused = false;
        return;
    }
    const unichar first = characters->characterAtIndex(0);
    state.justFocused = false;
    std::string text = Text(self);
    ClampSelection(self, text);
    switch (first)
    {
    case '\r':
    case 3: // Enter
    {
        EndEditing(self);
        SelectAll(self);
        // Return in a field of a window with a default button also clicks that button, as the
        // platform's key equivalent does.
        NSWindow* window = static_cast<NSView*>(self)->window();
        id cell = window != nullptr ? window->defaultButtonCell() : nil;
        if (cell != nil)
        {
            objc_msgSend<void(id)>(cell, OBJC_SEL("performClick:"), nil);
        }
        return;
    }
    case '\t':
    case 0x19: // back tab: the focus moves on round the window's key views
    {
        EndEditing(self);
        SelectAll(self);
        NSWindow* window = static_cast<NSView*>(self)->window();
        if (window != nullptr)
        {
            const bool back = first == 0x19 || (event->modifierFlags() & NSShiftKeyMask) != 0;
            back ? window->selectPreviousKeyView(nil) : window->selectNextKeyView(nil);
        }
        return;
    }
    case 8:
    case 0x7F: // Backspace: the selection, or the character before the caret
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
    case 0xF728: // forward delete: the selection, or the character after the caret
        if (state.selectionLength > 0)
        {
            Replace(self, state.selectionStart, state.selectionLength, "");
        }
        else if (state.selectionStart < text.size())
        {
            const size_t start = state.selectionStart;
            Replace(self, start, NextCharacter(text, start) - start, "");
            State(self).selectionStart = start;
        }
        Redraw(self);
        return;
    case 0xF702: // left arrow
    case 0xF703: // right arrow
    case 0xF700: // up arrow: to the start
    case 0xF701: // down arrow: to the end
    case 0xF729: // Home
    case 0xF72B: // End
    {
        const bool extend = (event->modifierFlags() & NSShiftKeyMask) != 0;
        const size_t end = state.selectionStart + state.selectionLength;
        const size_t caret = state.caretAtStart ? state.selectionStart : end;
        size_t to = caret;
        if (first == 0xF702)
        {
            to = !extend && state.selectionLength > 0 ? state.selectionStart
                                                      : PreviousCharacter(text, caret);
        }
        else if (first == 0xF703)
        {
            to = !extend && state.selectionLength > 0 ? end : NextCharacter(text, caret);
        }
        else
        {
            to = first == 0xF700 || first == 0xF729 ? 0 : text.size();
        }
        MoveCaret(self, to, extend);
        if (extend)
        {
            OfferPrimary(self);
        }
        return;
    }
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
    // A disabled field is greyed as the platform greys it: its text and its frame.
    const bool enabled = control->isEnabled() != NO;
    if (state.drawsBackground)
    {
        FillRect(context, bounds, ComponentsOf(static_cast<NSColor*>(state.backgroundColor)));
    }
    if (state.bordered || state.bezeled)
    {
        FrameRect(context, bounds,
                  !enabled        ? CRGB{0.75, 0.75, 0.75}
                  : state.focused ? CRGB{0.3, 0.5, 0.95}
                                  : CRGB{0.5, 0.5, 0.5});
    }
    const std::string text = Text(self);
    const CGFloat scroll = state.editable ? ScrollToCaret(self, text) : 0;
    if (state.focused && state.editable)
    {
        // The selection behind the text, or the caret.
        const size_t start = std::min(state.selectionStart, text.size());
        const size_t end = std::min(start + state.selectionLength, text.size());
        const CGFloat from = bounds.origin.x + kTextInset + OffsetOf(self, text, start) - scroll;
        const CGFloat to = bounds.origin.x + kTextInset + OffsetOf(self, text, end) - scroll;
        const CGFloat height = std::min<CGFloat>(bounds.size.height - 4, 18);
        const CGFloat bottom = bounds.origin.y + (bounds.size.height - height) / 2;
        CGContextSaveGState(context);
        CGContextClipToRect(context, NSRectToCGRect(InsetRect(bounds, 1, 1)));
        if (end > start)
        {
            FillRect(context, NSMakeRect(from, bottom, to - from, height), CRGB{0.7, 0.8, 1.0});
        }
        else
        {
            FillRect(context, NSMakeRect(from, bottom, 1, height), CRGB{0.1, 0.1, 0.1});
        }
        CGContextRestoreGState(context);
    }
    DrawLabel(context, text.c_str(), control->font(), InsetRect(bounds, 1, 1), false,
              kTextInset - 1 - scroll,
              enabled ? ComponentsOf(static_cast<NSColor*>(state.textColor))
                      : CRGB{0.55, 0.55, 0.55});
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
        .Method("mouseDown:", &MouseDown)
        .Method("mouseDragged:", &MouseDragged)
        .Method("otherMouseDown:", &OtherMouseDown)
        .Method("drawRect:", &DrawRect)
        .Register();
}

} // namespace OrvexCocoa
