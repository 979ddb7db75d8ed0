/*
 * Implements NSAlert as a small record of texts, style and button titles hung on each object,
 * which does nothing visible until runModal. That call takes one of three paths: an installed
 * responder answers in place of the user, else a window of labels and buttons is built from the
 * record and run, else the first button's code comes back at once. Texts are copied on the way in,
 * so later changes to a caller's string don't reach the alert. The responder is the one thing all
 * alerts share, and a mutex guards it. BuildNSAlertClass must run before an alert is used, since
 * it sets the variable through which the record is found.
 */
#include "../CocoaInternal.h"
#include "../Foundation/FoundationInternal.h"
#include "AppKitInternal.h"

#include "ControlsInternal.h"
#include "MenusInternal.h"
#include "PanelsInternal.h"

#include <AppKit/NSAlert.h>
#include <AppKit/NSApplication.h>
#include <AppKit/NSButton.h>
#include <AppKit/NSTextField.h>
#include <AppKit/OrvexDisplay.h>

#include <string>

#include <mutex>
#include <vector>

namespace
{

// One record per alert, freed by Dealloc. The vector holds bare ids, so it neither retains nor
// releases: whoever adds or drops an entry must balance the count by hand.
struct AlertState
{
    id messageText = nil;     // retained
    id informativeText = nil; // retained
    NSAlertStyle style = NSWarningAlertStyle;
    std::vector<id> buttonTitles; // retained
    std::string windowTitle;      // empty: from the message
};

Ivar stateIvar = nullptr;

AlertState& State(id self)
{
    return OrvexCocoa::StateOf<AlertState>(self, stateIvar);
}

// Guards the function and its context together, so that a run never pairs a new responder with an
// old context.
std::mutex responderLock;
OrvexAlertResponder responder = nullptr;
void* responderContext = nullptr;

// Returns a string the caller owns. Nil, or an object that isn't a string, gives an empty string
// instead of nil.
id CopyText(id text)
{
    NSString* string = objc_as<NSString>(text);
    return NSString::alloc()->initWithUTF8String(string != nullptr ? string->UTF8String() : "");
}

// The strings go before the record that points to them, and the superclass comes last because it
// ends the object itself.
void Dealloc(id self, SEL _cmd)
{
    AlertState& state = State(self);
    objc_release(state.messageText);
    objc_release(state.informativeText);
    for (id title : state.buttonTitles)
    {
        objc_release(title);
    }
    OrvexCocoa::FreeState<AlertState>(self, stateIvar);
    OrvexCocoa::SendSuper<void()>(NSAlert::classObject(), self, _cmd);
}

// A text never set is created empty on first reading, so callers get a string and not nil. The
// alert keeps ownership of it.
id MessageText(id self, SEL)
{
    AlertState& state = State(self);
    if (state.messageText == nil)
    {
        state.messageText = CopyText(nil);
    }
    return state.messageText;
}

void SetMessageText(id self, SEL, id text)
{
    // Copy first, release second: the argument may be the very string the alert holds, as when a
    // caller sets the text it has just read.
    id copy = CopyText(text);
    objc_release(State(self).messageText);
    State(self).messageText = copy;
}

id InformativeText(id self, SEL)
{
    AlertState& state = State(self);
    if (state.informativeText == nil)
    {
        state.informativeText = CopyText(nil);
    }
    return state.informativeText;
}

void SetInformativeText(id self, SEL, id text)
{
    id copy = CopyText(text);
    objc_release(State(self).informativeText);
    State(self).informativeText = copy;
}

NSAlertStyle AlertStyle(id self, SEL)
{
    return State(self).style;
}

void SetAlertStyle(id self, SEL, NSAlertStyle style)
{
    State(self).style = style;
}

id AddButtonWithTitle(id self, SEL, id title)
{
    // Only the title is kept here; buttons are made when the window runs, so there is no button
    // object to return. The order of the calls fixes both the place and the return code of each
    // button.
    State(self).buttonTitles.push_back(CopyText(title));
    return nil;
}

id ButtonTitles(id self, SEL)
{
    return OrvexCocoa::MakeArray(State(self).buttonTitles);
}

// The words of the text in lines no wider than the width (a word wider than that stands alone).
std::vector<std::string> WrapLines(const char* text, NSFont* font, CGFloat width)
{
    std::vector<std::string> lines;
    std::string paragraph;
    auto wrap = [&](const std::string& part)
    {
        std::string line;
        size_t at = 0;
        // The test is <= so that an empty part still makes one pass and yields one empty line,
        // which keeps blank lines between paragraphs.
        while (at <= part.size())
        {
            size_t end = part.find(' ', at);
            if (end == std::string::npos)
            {
                end = part.size();
            }
            const std::string word = part.substr(at, end - at);
            const std::string longer = line.empty() ? word : line + " " + word;
            // A line is closed only when it already holds something. A first word that is too wide
            // therefore stays on its line, and no empty line is put before it.
            if (!line.empty() && OrvexCocoa::MeasureLabel(longer.c_str(), font) > width)
            {
                lines.push_back(line);
                line = word;
            }
            else
            {
                line = longer;
            }
            at = end + 1;
        }
        lines.push_back(line);
    };
    const std::string all = text != nullptr ? text : "";
    size_t start = 0;
    // The count is checked between paragraphs only, so one long paragraph can overshoot 40; the
    // resize below cuts that. With <=, empty text gives one empty line, so the result always has
    // at least one.
    while (start <= all.size() && lines.size() < 40)
    {
        size_t end = all.find('\n', start);
        if (end == std::string::npos)
        {
            end = all.size();
        }
        wrap(all.substr(start, end - start));
        start = end + 1;
    }
    if (lines.size() > 40)
    {
        lines.resize(40); // a runaway text still leaves a window that fits the screen
    }
    return lines;
}

// The alert as a window of labels and buttons, run modally: the first button (rightmost) is the
// default one (Return), Escape chooses the button titled "Cancel" (or the only button).
NSInteger RunAlertWindow(AlertState& state)
{
    using namespace OrvexCocoa;
    const CGFloat width = 420;
    const CGFloat margin = 20;
    const CGFloat lineHeight = 18;
    const CGFloat buttonWidth = 96;
    const CGFloat buttonHeight = 26;
    NSFont* messageFont = NSFont::systemFontOfSize(14);
    NSFont* textFont = NSFont::systemFontOfSize(12);
    const std::vector<std::string> message = WrapLines(
        state.messageText != nil ? static_cast<NSString*>(state.messageText)->UTF8String() : "",
        messageFont, width - 2 * margin);
    const std::vector<std::string> informative = WrapLines(
        state.informativeText != nil ? static_cast<NSString*>(state.informativeText)->UTF8String()
                                     : "",
        textFont, width - 2 * margin);
    // Empty text wraps to exactly one empty line, so this is the test for having no informative
    // text.
    const bool withInformative = !(informative.size() == 1 && informative[0].empty());
    const CGFloat textHeight =
        lineHeight * static_cast<CGFloat>(message.size() +
                                          (withInformative ? informative.size() : 0)) +
        (withInformative ? 8 : 0);
    // With one message line and two informative lines the text takes 18 * 3 + 8 = 62, and the
    // window 20 + 62 + 16 + 26 + 20 = 144.
    const CGFloat height = margin + textHeight + 16 + buttonHeight + margin;
    // The title is the message when it is one short line (a caption, as the system's alerts
    // give), else the alert's own title or the title of the window it is over: never a message
    // cut where its first line wraps.
    std::string title = state.windowTitle;
    // An empty message is also one line; it leaves the title empty, and the key window's title is
    // tried next.
    if (title.empty() && message.size() == 1)
    {
        title = message.front();
    }
    NSWindow* over = NSApp != nullptr ? NSApp->keyWindow() : nullptr;
    if (title.empty() && over != nullptr && over->title() != nullptr)
    {
        title = over->title()->UTF8String();
    }
    CModalPanel panel(NSMakeRect(0, 0, width, height), title.c_str());
    // Heights count up from the bottom: the labels start under the top margin and step down, while
    // the buttons sit at the bottom margin.
    CGFloat top = height - margin;
    for (const std::string& line : message)
    {
        panel.AddLabel(line.c_str(), NSMakeRect(margin, top - lineHeight, width - 2 * margin,
                                                lineHeight),
                       messageFont);
        top -= lineHeight;
    }
    if (withInformative)
    {
        top -= 8;
        for (const std::string& line : informative)
        {
            panel.AddLabel(line.c_str(),
                           NSMakeRect(margin, top - lineHeight, width - 2 * margin, lineHeight),
                           textFont);
            top -= lineHeight;
        }
    }
    // Works on a copy, so the nil that stands for the OK button never gets into the alert's own
    // titles.
    std::vector<id> titles = state.buttonTitles;
    if (titles.empty())
    {
        titles.push_back(nil); // the platform's alert always has its OK button
    }
    CGFloat right = width - margin;
    // -1 means that no button answers Escape. It remains so with two or more buttons when none is
    // titled exactly "Cancel", and the panel is then given no cancel code.
    NSInteger cancelCode = titles.size() == 1 ? NSAlertFirstButtonReturn : -1;
    for (size_t i = 0; i < titles.size(); ++i)
    {
        const char* title =
            titles[i] != nil ? static_cast<NSString*>(titles[i])->UTF8String() : "OK";
        const NSInteger code = NSAlertFirstButtonReturn + static_cast<NSInteger>(i);
        // Buttons run from right to left: the first starts at 420 - 20 - 96 = 304, the second 104
        // further left at 200.
        panel.AddButton(title, NSMakeRect(right - buttonWidth, margin, buttonWidth, buttonHeight),
                        code, i == 0);
        right -= buttonWidth + 8;
        if (std::string(title) == "Cancel")
        {
            cancelCode = code;
        }
    }
    if (cancelCode >= 0)
    {
        panel.SetCancelCode(cancelCode);
    }
    return panel.Run();
}

NSInteger RunModal(id self, SEL)
{
    OrvexAlertResponder answer = nullptr;
    void* context = nullptr;
    {
        // The lock is held only while the pair is copied. The responder is called without it, so
        // it may install another responder without deadlock.
        std::lock_guard<std::mutex> guard(responderLock);
        answer = responder;
        context = responderContext;
    }
    if (answer != nullptr)
    {
        return answer(static_cast<NSAlert*>(self), context);
    }
    if (OrvexCocoa::PanelsAreLive())
    {
        // Code run by the modal loop may drop the last outside reference; this one keeps the
        // alert, and the state passed by reference, alive until the run returns.
        objc_retain(self);
        const NSInteger code = RunAlertWindow(State(self));
        objc_release(self);
        return code;
    }
    // With nobody to ask, the alert answers as if its first button were pressed, so the caller
    // doesn't wait.
    return NSAlertFirstButtonReturn;
}

} // namespace

// The title is read when a run starts, so set it before. Null clears it and brings back the choice
// made from the message or key window.
void OrvexCocoa::SetAlertWindowTitle(NSAlert* alert, const char* title)
{
    if (objc_as<NSAlert>(alert) != nullptr)
    {
        State(alert).windowTitle = title != nullptr ? title : "";
    }
}

// A null responder brings back the alert window. The context is kept as a bare pointer, so it must
// stay valid as long as a run may still use it.
void OrvexDisplaySetAlertResponder(OrvexAlertResponder newResponder, void* context)
{
    std::lock_guard<std::mutex> guard(responderLock);
    responder = newResponder;
    responderContext = context;
}

namespace OrvexCocoa
{

void BuildNSAlertClass()
{
    // The state variable is set up before Register, since every handler in the table reaches its
    // record through it.
    CClassBuilder builder("NSAlert", NSObject::classObject());
    stateIvar = builder.StateVariable("_orvexAlertState");
    builder.Method("dealloc", &Dealloc)
        .Method("messageText", &MessageText)
        .Method("setMessageText:", &SetMessageText)
        .Method("informativeText", &InformativeText)
        .Method("setInformativeText:", &SetInformativeText)
        .Method("alertStyle", &AlertStyle)
        .Method("setAlertStyle:", &SetAlertStyle)
        .Method("addButtonWithTitle:", &AddButtonWithTitle)
        .Method("buttonTitles", &ButtonTitles)
        .Method("runModal", &RunModal)
        .Register();
}

} // namespace OrvexCocoa
