/*
 * Keeps an NSTextField and a text model in step, in both directions. The field's run-time class
 * overrides the three editing notifications and finds its box through an instance variable; the
 * box passes each one to the native processing first and then opens, updates or closes the model's
 * capture. Model changes come back through modelListener to InvalidateAll, which writes to the
 * field when the texts differ. With keepsRefusedText on, a text that AcceptsText rejects is held
 * back from the model at the end of editing, and showsRefusedText records that the field is drawn
 * in the refusal colour.
 */
#include "gui/Widgets/CTextEditBoxBase.h"

#include "graphics/IFont.h"
#include "gui/EStandardCursor.h"
#include "gui/ICursor.h"
#include "gui/PlatformServices.h"
#include "gui/Private/COSXKeyEvent.h"
#include "gui/Private/COSXNativeEvent.h"
#include "gui/Private/CocoaUtilities.h"
#include "gui/Private/NativeControls.h"
#include "gui/Private/NativeFont.h"
#include "gui/RuntimeClasses.h"

#include <cstring>

namespace Orvex
{
namespace GUI
{
namespace Widgets
{

namespace
{

const char* const kFieldOwnerVariable = "m_GUISysTextEditBoxBaseMember";

// Two texts, either of them possibly null, are the same.
bool SameText(const char* a, const char* b)
{
    // Two nulls are the same, but null and the empty text are not.
    return a == nullptr || b == nullptr ? a == b : std::strcmp(a, b) == 0;
}

// The box of a field still bound to it: the box's own variable, and the view still its widget's.
CTextEditBoxBase* BoxOfField(id field)
{
    void* box = nullptr;
    object_getInstanceVariable(field, kFieldOwnerVariable, &box);
    // The variable holds a CTextEditBoxBase pointer, so the void pointer is cast to that type
    // first and to the base afterwards; a direct cast to the base could give a wrong address. The
    // comparison needs the base because FromView answers in those terms.
    if (box == nullptr || CWidgetBase::FromView(field) !=
                              static_cast<CWidgetBase*>(static_cast<CTextEditBoxBase*>(box)))
    {
        return nullptr;
    }
    return static_cast<CTextEditBoxBase*>(box);
}

// This and the next two methods replace the text field's own. Each forwards its receiver and
// selector, so that the box can hand the notification on, and drops it when the field is no longer
// bound to a box.
void MethodTextDidBeginEditing(id self, SEL _cmd, id notification)
{
    if (CTextEditBoxBase* box = BoxOfField(self))
    {
        box->OnTextDidBeginEditing(self, _cmd, notification);
    }
}

void MethodTextDidChange(id self, SEL _cmd, id notification)
{
    if (CTextEditBoxBase* box = BoxOfField(self))
    {
        box->OnTextDidChange(self, _cmd, notification);
    }
}

void MethodTextDidEndEditing(id self, SEL _cmd, id notification)
{
    if (CTextEditBoxBase* box = BoxOfField(self))
    {
        box->OnTextDidEndEditing(self, _cmd, notification);
    }
}

void SetFieldColour(NSTextField* field, const Graphics::CColor& colour, bool text)
{
    if (field == nullptr)
    {
        return;
    }
    NSColor* native = Private::CreateNSColor(colour);
    if (text)
    {
        field->setTextColor(native);
    }
    else
    {
        field->setBackgroundColor(native);
    }
    if (native != nullptr)
    {
        // The field keeps its own reference to the colour, so the one from creation is given up.
        native->release();
    }
}

} // namespace

CTextEditBoxBase::CTextEditBoxBase(DataModel::TICaptureValue<const char*>* model)
    : textModel(model), updating(false), liveUpdate(true), modelListener(nullptr),
      textColor(GetSystemColor(0)), backgroundColor(GetSystemColor(1)),
      editBackgroundColor(GetSystemColor(1)), font(nullptr), bordered(true)
{
    // InvalidateAll is virtual, so the listener reaches a derived class's override as well.
    modelListener = new Core::TCommand<CTextEditBoxBase>(this, &CTextEditBoxBase::InvalidateAll);
    if (textModel != nullptr)
    {
        textModel->GetValueChangedEventProvider().AddListener(modelListener);
    }
    ICursor* cursor = CreateStandardCursor(12);
    SetCursor(cursor);
    delete cursor;
    SetSize(Core::C2DPoint(75, 23));
    SetKeyboardFocusable(true);
}

CTextEditBoxBase::~CTextEditBoxBase()
{
    if (textModel != nullptr)
    {
        textModel->GetValueChangedEventProvider().RemoveAndDeleteListener(modelListener, true);
    }
    delete modelListener;
    modelListener = nullptr;
    if (view != nullptr)
    {
        // The native field can outlive the box. With the variable cleared, BoxOfField answers null
        // and late notifications are dropped.
        object_setInstanceVariable(view, kFieldOwnerVariable, nullptr);
    }
    delete font;
    font = nullptr;
}

void CTextEditBoxBase::SetTextColor(const Graphics::CColor& colour)
{
    if (colour == textColor)
    {
        return;
    }
    textColor = colour;
    SetFieldColour(Private::AsNSTextField(view), textColor, true);
}

void CTextEditBoxBase::SetBackgroundColor(const Graphics::CColor& colour)
{
    if (colour == backgroundColor)
    {
        return;
    }
    backgroundColor = colour;
    SetFieldColour(Private::AsNSTextField(view), backgroundColor, false);
}

void CTextEditBoxBase::SetEditBackgroundColor(const Graphics::CColor& colour)
{
    if (colour != editBackgroundColor)
    {
        editBackgroundColor = colour;
    }
}

void CTextEditBoxBase::SetFont(const Graphics::IFont& newFont)
{
    // Cloned before the old font is deleted, so passing the box's own font works.
    Graphics::IFont* clone = newFont.Clone();
    delete font;
    font = clone;
    if (NSTextField* field = Private::AsNSTextField(view))
    {
        field->setFont(Private::GetNSFontOfSystemFont(font->GetSystemFont()));
    }
}

void CTextEditBoxBase::SetBordered(bool isBordered)
{
    bordered = isBordered;
    if (NSTextField* field = Private::AsNSTextField(view))
    {
        field->setBordered(bordered ? YES : NO);
    }
}

void CTextEditBoxBase::SelectText()
{
    if (NSTextField* field = Private::AsNSTextField(view))
    {
        field->selectText(nil);
    }
}

// The pointer belongs to the string value and is not owned by the caller: use it at once and do
// not store it.
const char* CTextEditBoxBase::FieldText() const
{
    NSTextField* field = Private::AsNSTextField(view);
    NSString* value = field != nullptr ? field->stringValue() : nullptr;
    return value != nullptr ? value->UTF8String() : nullptr;
}

void CTextEditBoxBase::InvalidateAll()
{
    CWidgetBase::InvalidateAll();
    NSTextField* field = Private::AsNSTextField(view);
    // The redraw above happens in every case; the text is left alone while this box is itself
    // writing to the field, which stops a nested call from writing again.
    if (updating || field == nullptr || textModel == nullptr)
    {
        return;
    }
    updating = true;
    const char* value = textModel->GetValue();
    // Leaving an equal text untouched protects the user's typing. In live mode, typing "ab" sends
    // "ab" to the model, whose change notification can lead back here; the texts match, so the
    // insertion point and selection are not disturbed.
    if (!SameText(FieldText(), value))
    {
        field->setStringValue(NSString::stringWithUTF8String(value != nullptr ? value : ""));
    }
    updating = false;
}

void CTextEditBoxBase::PassOn(id field, SEL selector, id notification)
{
    Private::COSXNativeNotificationEvent event(field, selector, notification);
    ProcessNativeEvent(event);
}

void CTextEditBoxBase::OnTextDidBeginEditing(id field, SEL selector, id notification)
{
    PassOn(field, selector, notification);
    if (textModel != nullptr)
    {
        // Paired with the EndCapture in OnTextDidEndEditing, which both of its paths reach.
        textModel->BeginCapture();
    }
}

bool CTextEditBoxBase::AcceptsText(const char*) const
{
    return true;
}

void CTextEditBoxBase::ShowRefused(id field, bool refused)
{
    // The flag follows the colour, so repeated calls cost nothing and an ordinary keystroke does
    // not set the colour again.
    if (refused == showsRefusedText)
    {
        return;
    }
    showsRefusedText = refused;
    const Graphics::CColor kRefusedColour(200, 0, 0);
    SetFieldColour(Private::AsNSTextField(field), refused ? kRefusedColour : textColor, true);
}

bool CTextEditBoxBase::RefuseTextIfInvalid()
{
    NSTextField* field = Private::AsNSTextField(view);
    // AcceptsText may be given null when the field has no string, so an override has to cope with
    // it.
    if (!keepsRefusedText || field == nullptr || AcceptsText(FieldText()))
    {
        return false;
    }
    ShowRefused(field, true);
    // Selecting the text also keeps the field in editing, so the user's next key replaces the
    // refused text. The model and its capture are not touched here.
    field->selectText(nullptr);
    return true;
}

void CTextEditBoxBase::DiscardTyping()
{
    NSTextField* field = Private::AsNSTextField(view);
    if (field == nullptr || textModel == nullptr)
    {
        return;
    }
    // The model's text is about to replace the refused one, so the normal colour returns first.
    ShowRefused(field, false);
    const char* value = textModel->GetValue();
    updating = true;
    // Field and model now agree. If "12" was typed over "10" with live update off, the field shows
    // "10" again and the comparison in OnTextDidEndEditing finds nothing to apply.
    field->setStringValue(NSString::stringWithUTF8String(value != nullptr ? value : ""));
    updating = false;
}

void CTextEditBoxBase::OnTextDidChange(id field, SEL selector, id notification)
{
    PassOn(field, selector, notification);
    // Any change lifts the refusal, even if the new text is no better; it is judged again when
    // editing ends.
    ShowRefused(field, false);
    if (liveUpdate && textModel != nullptr)
    {
        textModel->SetValue(FieldText());
    }
}

void CTextEditBoxBase::OnTextDidEndEditing(id field, SEL selector, id notification)
{
    PassOn(field, selector, notification);
    // Judged before the model is written, so with live update off a refused text never gets there.
    // In live mode OnTextDidChange has already passed it on.
    if (keepsRefusedText && !AcceptsText(FieldText()))
    {
        ShowRefused(field, true);
        if (NSTextField* native = Private::AsNSTextField(field))
        {
            native->selectText(nullptr);
        }
        if (textModel != nullptr)
        {
            // The capture is closed although nothing was applied, because the next edit of the
            // reselected text begins a new one.
            textModel->EndCapture();
        }
        return;
    }
    if (textModel != nullptr)
    {
        // A field left as the model shows it was not edited: setting its text again would round
        // a value that has more digits than are shown (a click away from the fine-edit box must
        // not change the parameter). A live field has given the model every text already.
        const char* shown = FieldText();
        // With live update off, "5" typed over "3" differs and is applied. A null model text
        // differs from an empty field, so there the empty text is applied.
        if (liveUpdate || !SameText(shown, textModel->GetValue()))
        {
            textModel->SetValue(shown);
        }
        textModel->EndCapture();
    }
}

Class CTextEditBoxBase::BuildNativeViewClass(Class superclass, const char* className)
{
    Class cls = CWidget::BuildNativeViewClass(superclass, className);
    if (cls == nullptr)
    {
        return nullptr;
    }
    // Must happen while the class is still unregistered, as the runtime refuses new instance
    // variables afterwards.
    AddOwnerInstanceVariable(cls, kFieldOwnerVariable, "^{CTextEditBoxBase=}");
    // Returns nothing and takes one object, the notification; all three methods share this
    // signature.
    const Core::CCharString types = MakeMethodTypes("v", "@");
    class_addMethod(cls, OBJC_SEL("textDidBeginEditing:"), objc_imp(&MethodTextDidBeginEditing),
                    types.GetString());
    class_addMethod(cls, OBJC_SEL("textDidChange:"), objc_imp(&MethodTextDidChange),
                    types.GetString());
    class_addMethod(cls, OBJC_SEL("textDidEndEditing:"), objc_imp(&MethodTextDidEndEditing),
                    types.GetString());
    return cls;
}

void CTextEditBoxBase::OnNativeViewEvent(const INativeEvent& event)
{
    // Tab leaves the field as Return ends it: a text that would be refused stays, refused.
    NSEvent* pressed = event.GetNSEvent();
    // AppKit raises an exception when characters is asked of an event that is not a key event, so
    // the type is tested first.
    NSString* characters =
        pressed != nullptr && pressed->type() == NSKeyDown ? pressed->characters() : nullptr;
    // 0x19 is what AppKit delivers for Shift-Tab, so leaving backwards is checked as well;
    // Control-Tab is let through. RefuseTextIfInvalid stands last because it changes the field and
    // must run just for these keys.
    if (keepsRefusedText && characters != nullptr && characters->length() == 1 &&
        (characters->characterAtIndex(0) == '\t' || characters->characterAtIndex(0) == 0x19) &&
        (pressed->modifierFlags() & NSControlKeyMask) == 0 && RefuseTextIfInvalid())
    {
        // The key goes no further, so focus stays in the field.
        return;
    }
    CWidget::OnNativeViewEvent(event);
    NSEvent* nsEvent = event.GetNSEvent();
    if (nsEvent != nullptr && nsEvent->type() == NSKeyUp)
    {
        Private::COSXKeyEvent keyEvent(const_cast<INativeEvent&>(event));
        // The press of Return ends the editing, and OnTextDidEndEditing sets showsRefusedText for
        // a refused text. The release that follows finds the flag set and stays silent.
        if (keyEvent.GetKeyCode() == 1 && !showsRefusedText)
        {
            returnEvent.Notify();
        }
    }
}

bool CTextEditBoxBase::CreateNativeInWidget(IWidget* parent)
{
    if (!CreateNativeView(parent != nullptr ? parent->GetSystemHandle() : nullptr,
                          NSTextField::classObject(), "CTextEditBoxBase"))
    {
        return false;
    }
    NSTextField* field = Private::AsNSTextField(view);
    if (field == nullptr)
    {
        return false;
    }
    // Binds the field to the box; until then BoxOfField finds nothing and notifications are
    // dropped. Stored as CTextEditBoxBase*, the type BoxOfField casts back to.
    object_setInstanceVariable(field, kFieldOwnerVariable, this);
    if (bordered)
    {
        field->setBordered(YES);
    }
    if (font != nullptr)
    {
        field->setFont(Private::GetNSFontOfSystemFont(font->GetSystemFont()));
    }
    SetFieldColour(field, textColor, true);
    SetFieldColour(field, backgroundColor, false);
    field->setBordered(bordered ? YES : NO);
    if (NSCell* cell = field->cell())
    {
        // A text longer than the field scrolls sideways instead of wrapping out of sight.
        cell->setScrollable(YES);
    }
    const char* value = textModel != nullptr ? textModel->GetValue() : nullptr;
    // stringWithUTF8String does not accept null, so a missing model or null text becomes the empty
    // text. Setting the string from code sends no change notification, so the model is not written
    // back.
    field->setStringValue(NSString::stringWithUTF8String(value != nullptr ? value : ""));
    return true;
}

} // namespace Widgets
} // namespace GUI
} // namespace Orvex
