#pragma once

// Text fields: one line of text, editable and selectable at first, bezeled, drawn with a
// background. While an editable field is first responder, the stand-in edits it as the platform's
// field editor would: typed characters replace the selection (all of the text after
// becomeFirstResponder and selectText:) or go at the end; Backspace and Delete remove the
// selection or the last character; Return, Enter and Tab end the editing and select the whole
// text. The field is sent textDidBeginEditing: before the first change of an editing pass,
// textDidChange: after each change, and textDidEndEditing: when the pass ends (Return, Enter, Tab,
// or the field resigning first responder), each with a notification; these implementations do
// nothing (subclasses override them, the platform posts the control notifications there). Keys
// the field does not edit, and key releases, go on along the responder chain.

#include <AppKit/NSColor.h>
#include <AppKit/NSControl.h>

struct NSTextField : NSControl
{
    OBJC_CLASS_VIEW(NSTextField)

    BOOL isEditable() { return objc_msgSend<BOOL()>(this, OBJC_SEL("isEditable")); }
    void setEditable(BOOL editable)
    {
        objc_msgSend<void(BOOL)>(this, OBJC_SEL("setEditable:"), editable);
    }
    BOOL isBordered() { return objc_msgSend<BOOL()>(this, OBJC_SEL("isBordered")); }
    void setBordered(BOOL bordered)
    {
        objc_msgSend<void(BOOL)>(this, OBJC_SEL("setBordered:"), bordered);
    }
    BOOL isBezeled() { return objc_msgSend<BOOL()>(this, OBJC_SEL("isBezeled")); }
    void setBezeled(BOOL bezeled)
    {
        objc_msgSend<void(BOOL)>(this, OBJC_SEL("setBezeled:"), bezeled);
    }
    BOOL drawsBackground() { return objc_msgSend<BOOL()>(this, OBJC_SEL("drawsBackground")); }
    void setDrawsBackground(BOOL draws)
    {
        objc_msgSend<void(BOOL)>(this, OBJC_SEL("setDrawsBackground:"), draws);
    }
    // Retained; textColor and textBackgroundColor at first.
    NSColor* textColor()
    {
        return static_cast<NSColor*>(objc_msgSend<id()>(this, OBJC_SEL("textColor")));
    }
    void setTextColor(NSColor* color)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("setTextColor:"), color);
    }
    NSColor* backgroundColor()
    {
        return static_cast<NSColor*>(objc_msgSend<id()>(this, OBJC_SEL("backgroundColor")));
    }
    void setBackgroundColor(NSColor* color)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("setBackgroundColor:"), color);
    }
    // Makes the field first responder of its window and selects the whole text.
    void selectText(id sender) { objc_msgSend<void(id)>(this, OBJC_SEL("selectText:"), sender); }
};

extern "C"
{
    // Stand-in extension: the selected part of the text, in UTF-8 bytes; NO when the field is
    // not being edited (is not first responder).
    BOOL OrvexTextFieldGetSelection(NSTextField* field, NSUInteger* start, NSUInteger* length);
}
