#pragma once

// A one-line editable text field (the platform's text field) showing and editing a text model.
// A user's editing pass is one capture of the model: BeginCapture at the first edit, EndCapture
// when the field ends editing (focus leaves it, Return or Tab). With live update on (the default)
// every change reaches the model at once, otherwise only the end of the pass. Whenever the model
// changes, the field shows its text (unless it already does). Releasing Return in the field
// notifies returnEvent. 75 x 23, bordered, keyboard-focusable, with the I-beam cursor. Colours,
// font and the bordered flag are kept and applied at creation. The model is borrowed and must
// outlive the box. Main (GUI) thread.

#include "core/Core/CEventProvider.h"
#include "core/Core/TCommand.h"
#include "datamodel/TICaptureValue.h"
#include "graphics/CColor.h"
#include "gui/CWidget.h"

namespace Orvex
{
namespace Graphics
{
class IFont;
}

namespace GUI
{
namespace Widgets
{

class CTextEditBoxBase : public CWidget
{
public:
    explicit CTextEditBoxBase(DataModel::TICaptureValue<const char*>* model);
    // Stops listening to the model, deletes the font; then the widget part goes.
    ~CTextEditBoxBase() override;
    CTextEditBoxBase(const CTextEditBoxBase&) = delete;
    CTextEditBoxBase& operator=(const CTextEditBoxBase&) = delete;

    DataModel::TICaptureValue<const char*>* GetTextValue() const { return textModel; }
    void SetLiveUpdate(bool live) { liveUpdate = live; }
    bool IsLiveUpdate() const { return liveUpdate; }
    // An equal colour changes nothing.
    void SetTextColor(const Graphics::CColor& colour);
    void SetBackgroundColor(const Graphics::CColor& colour);
    // Stored only: the platform's field has no separate editing background.
    void SetEditBackgroundColor(const Graphics::CColor& colour);
    const Graphics::CColor& GetTextColor() const { return textColor; }
    const Graphics::CColor& GetBackgroundColor() const { return backgroundColor; }
    const Graphics::CColor& GetEditBackgroundColor() const { return editBackgroundColor; }
    // Keeps a clone (the previous font is deleted) and sets its native font.
    void SetFont(const Graphics::IFont& font);
    void SetBordered(bool isBordered);
    bool IsBordered() const { return bordered; }
    // Selects the whole text.
    void SelectText();
    // With keep on, a text that AcceptsText refuses when editing ends is neither applied nor
    // replaced: it stays in the field, selected and drawn in red, until the user changes it, and
    // the Return that ended the editing is not notified (the fine-edit box stays open). Off by
    // default: every text reaches the model.
    void SetKeepsRefusedText(bool keep) { keepsRefusedText = keep; }
    virtual bool AcceptsText(const char* text) const;
    // With keep on: when the field's text would be refused, shows it so (red, selected) and
    // answers true; the editing goes on. Tab does this before it leaves the field.
    bool RefuseTextIfInvalid();
    // Puts the model's text back in the field, so that ending the editing applies nothing.
    void DiscardTyping();

    // Redraws, then shows the model's text when the field shows another.
    void InvalidateAll() override;

    // The text field's notifications, as its run-time class calls them.
    void OnTextDidBeginEditing(id field, SEL selector, id notification);
    void OnTextDidChange(id field, SEL selector, id notification);
    void OnTextDidEndEditing(id field, SEL selector, id notification);

    // Notified when the Return key is released in the field.
    Core::CEventProvider returnEvent;

protected:
    Class BuildNativeViewClass(Class superclass, const char* className) override;
    void OnNativeViewEvent(const INativeEvent& event) override;
    bool CreateNativeInWidget(IWidget* parent) override;

    DataModel::TICaptureValue<const char*>* textModel; // borrowed
    bool updating;
    bool liveUpdate;
    Core::ICommand* modelListener; // owned
    Graphics::CColor textColor;
    Graphics::CColor backgroundColor;
    Graphics::CColor editBackgroundColor;
    Graphics::IFont* font; // owned
    bool bordered;
    bool keepsRefusedText = false;
    bool showsRefusedText = false;

private:
    // The field's text (null when it has no string) and the native notification passed on.
    const char* FieldText() const;
    void PassOn(id field, SEL selector, id notification);
    void ShowRefused(id field, bool refused);
};

} // namespace Widgets
} // namespace GUI
} // namespace Orvex
