#pragma once

// What the live alerts and file panels share: a modal panel built from the stand-in's own
// controls (ModalPanel.cpp).

#include <AppKit/NSAlert.h>
#include <AppKit/NSButton.h>
#include <AppKit/NSFont.h>
#include <AppKit/NSTextField.h>
#include <AppKit/NSWindow.h>

#include <functional>
#include <vector>

namespace OrvexCocoa
{

// Whether alerts and file panels show as windows for the user to answer (the X11 back end is
// on, or a test asked for it with OrvexDisplaySetPanelsLive); otherwise their responders answer.
bool PanelsAreLive();

// The title of the window a live alert shows in (NSAlert.cpp); by default its message when that
// is one line, else the title of the window it is over.
void SetAlertWindowTitle(NSAlert* alert, const char* title);

// A titled panel, centred on the screen, of the content size; run modally by Run, which answers
// the code of the button that ended it. Escape and the close box end it with the cancel code
// once one is set; Return clicks the default button.
class CModalPanel
{
public:
    CModalPanel(NSRect content, const char* title);
    ~CModalPanel();
    CModalPanel(const CModalPanel&) = delete;
    CModalPanel& operator=(const CModalPanel&) = delete;

    NSWindow* Window() const { return window; }
    NSView* Content() const;

    // A one-line label (not editable, no bezel); answers it (owned by the panel's view).
    NSTextField* AddLabel(const char* text, NSRect frame, NSFont* font);
    // An editable text field (of the class, a subclass of NSTextField, when given).
    NSTextField* AddField(const char* text, NSRect frame, Class fieldClass = nullptr);
    // A push button that ends the run with the code; with a check, only when the check answers
    // true (the check may end the run itself, or do something else).
    NSButton* AddButton(const char* title, NSRect frame, NSInteger code, bool isDefault,
                        std::function<bool()> check = nullptr);
    void SetCancelCode(NSInteger code);
    NSInteger Run();

private:
    NSWindow* window = nullptr;
    std::vector<id> targets; // retained
};

} // namespace OrvexCocoa
