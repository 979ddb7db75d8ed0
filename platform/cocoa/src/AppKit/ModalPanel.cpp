// A modal panel built from the stand-in's own controls, for the live alerts and file panels.

#include "../CocoaInternal.h"
#include "AppKitInternal.h"
#include "ControlsInternal.h"
#include "PanelsInternal.h"
#include "X11Display.h"

#include <AppKit/NSApplication.h>
#include <AppKit/NSCell.h>
#include <AppKit/OrvexDisplay.h>

#include <atomic>

namespace
{

// Builds a titled window in code, runs it modally and hands back the code that ended the run.
// Constructing a panel registers the Objective-C classes on first use, and their class and ivar
// pointers are shared by all panels. A button click goes to that button's own target object, whose
// optional check can keep the panel open, while Escape and the close box both go through Cancel.
// These paths only stop the modal run with a code; Run then takes the window off the screen and
// returns that code.
std::atomic<bool> panelsLive{false};

// The panel's own state: the cancel code (0: none).
struct PanelState
{
    // Kept apart from the code so that 0 can be a cancel code too: SetCancelCode(0) makes the
    // panel cancellable, and Run then returns 0 on Escape.
    bool cancellable = false;
    NSInteger cancelCode = 0;
};

// One per button: the code its click ends the run with, and a condition asked first. An empty
// check accepts every click.
struct TargetState
{
    NSInteger code = 0;
    std::function<bool()> check;
};

Class panelClass = nullptr;
Class contentClass = nullptr;
Class targetClass = nullptr;
Ivar panelIvar = nullptr;
Ivar targetIvar = nullptr;

PanelState& Panel(id self)
{
    return OrvexCocoa::StateOf<PanelState>(self, panelIvar);
}

TargetState& Target(id self)
{
    return OrvexCocoa::StateOf<TargetState>(self, targetIvar);
}

// The state goes first, because NSObject's dealloc at the end of the super chain frees the object
// that holds the ivar.
void PanelDealloc(id self, SEL _cmd)
{
    OrvexCocoa::FreeState<PanelState>(self, panelIvar);
    OrvexCocoa::SendSuper<void()>(panelClass, self, _cmd);
}

// Does nothing unless a cancel code was set and this panel is the one running: while another modal
// window runs on top of it, stopping would end that window's run instead.
void Cancel(id self)
{
    const PanelState& state = Panel(self);
    if (state.cancellable && NSApp->modalWindow() == reinterpret_cast<NSWindow*>(self))
    {
        NSApp->stopModalWithCode(state.cancelCode);
    }
}

// Escape cancels; everything else as any window (Return clicks the default button).
void PanelKeyDown(id self, SEL _cmd, id object)
{
    NSEvent* event = objc_as<NSEvent>(object);
    NSString* characters = event != nullptr ? event->characters() : nullptr;
    // Escape stops here even when the panel has no cancel code, so it never reaches NSPanel's own
    // handling.
    if (characters != nullptr && characters->length() == 1 &&
        characters->characterAtIndex(0) == 0x1b)
    {
        Cancel(self);
        return;
    }
    OrvexCocoa::SendSuper<void(id)>(panelClass, self, _cmd, object);
}

// The close box cancels the run; the panel is ordered out when the run ends.
void PanelClose(id self, SEL)
{
    // NSPanel's close is not called, so a panel without a cancel code stays open when its close
    // box is clicked.
    Cancel(self);
}

void TargetDealloc(id self, SEL _cmd)
{
    OrvexCocoa::FreeState<TargetState>(self, targetIvar);
    OrvexCocoa::SendSuper<void()>(targetClass, self, _cmd);
}

void TargetChoose(id self, SEL, id)
{
    TargetState& state = Target(self);
    // A check that answers false leaves the run going, so the user can correct the input and click
    // again.
    if (state.check && !state.check())
    {
        return;
    }
    if (NSApp->modalWindow() != nullptr)
    {
        NSApp->stopModalWithCode(state.code);
    }
}

// The panel's face, behind its controls.
const CGFloat kFace = 0.93;

void ContentDrawRect(id self, SEL, NSRect)
{
    using namespace OrvexCocoa;
    if (CGContextRef context = CurrentQuartzContext())
    {
        // Fills the whole bounds whatever part was asked for, which is what lets isOpaque answer
        // YES.
        FillRect(context, static_cast<NSView*>(self)->bounds(), CRGB{kFace, kFace, kFace});
    }
}

BOOL ContentIsOpaque(id, SEL)
{
    return YES;
}

void BuildPanelClasses()
{
    // panelClass is not null only after an earlier call, which went on to register the target
    // class as well, so AddButton can use targetClass without a test of its own.
    if (panelClass != nullptr)
    {
        return;
    }
    OrvexCocoa::CClassBuilder content("OrvexPanelContentView", NSView::classObject());
    content.Method("drawRect:", &ContentDrawRect).Method("isOpaque", &ContentIsOpaque);
    contentClass = content.Register();
    OrvexCocoa::CClassBuilder panel("OrvexModalPanel", NSPanel::classObject());
    panelIvar = panel.StateVariable("_orvexModalPanelState");
    panel.Method("dealloc", &PanelDealloc)
        .Method("keyDown:", &PanelKeyDown)
        .Method("close", &PanelClose);
    panelClass = panel.Register();
    OrvexCocoa::CClassBuilder target("OrvexPanelButtonTarget", NSObject::classObject());
    targetIvar = target.StateVariable("_orvexPanelButtonTargetState");
    target.Method("dealloc", &TargetDealloc).Method("orvexChoose:", &TargetChoose);
    targetClass = target.Register();
}

} // namespace

extern "C" void OrvexDisplaySetPanelsLive(BOOL live)
{
    panelsLive = live != NO;
}

namespace OrvexCocoa
{

bool PanelsAreLive()
{
    return panelsLive || X11DisplayActive();
}

CModalPanel::CModalPanel(NSRect content, const char* title)
{
    BuildPanelClasses();
    window = static_cast<NSWindow*>(class_createInstance(panelClass, 0))
                 ->initWithContentRect_styleMask_backing_defer(
                     content, NSTitledWindowMask | NSClosableWindowMask, NSBackingStoreBuffered,
                     YES);
    window->setTitle(NSString::stringWithUTF8String(title != nullptr ? title : ""));
    // The face takes only the size, as its origin is relative to the window: content (50, 80, 400,
    // 200) gives a face of (0, 0, 400, 200). The window's own position is replaced by center()
    // below.
    NSView* face = static_cast<NSView*>(class_createInstance(contentClass, 0))
                       ->initWithFrame(NSMakeRect(0, 0, content.size.width, content.size.height));
    window->setContentView(face);
    face->release();
    window->setLevel(NSModalPanelWindowLevel);
    window->center();
}

CModalPanel::~CModalPanel()
{
    window->orderOut(nil);
    // Balances the reference AddButton kept for each target; a control does not retain its target.
    for (id target : targets)
    {
        objc_release(target);
    }
    window->release();
}

NSView* CModalPanel::Content() const
{
    return window->contentView();
}

NSTextField* CModalPanel::AddLabel(const char* text, NSRect frame, NSFont* font)
{
    NSTextField* label = static_cast<NSTextField*>(NSTextField::alloc()->initWithFrame(frame));
    label->setEditable(NO);
    label->setBezeled(NO);
    label->setBordered(NO);
    // On the face's own colour: a new text clears the old one (the label draws alone).
    label->setBackgroundColor(
        NSColor::colorWithCalibratedRed_green_blue_alpha(kFace, kFace, kFace, 1));
    label->setStringValue(NSString::stringWithUTF8String(text != nullptr ? text : ""));
    if (font != nullptr)
    {
        label->setFont(font);
    }
    Content()->addSubview(label);
    // The content view now holds the label, so the caller gets a borrowed pointer and must not
    // release it.
    label->release();
    return label;
}

NSTextField* CModalPanel::AddField(const char* text, NSRect frame, Class fieldClass)
{
    // The class given must derive from NSTextField, since the new object is cast to it unchecked;
    // null means a plain NSTextField.
    NSTextField* field = static_cast<NSTextField*>(
        static_cast<NSView*>(
            class_createInstance(fieldClass != nullptr ? fieldClass : NSTextField::classObject(),
                                 0))
            ->initWithFrame(frame));
    field->setStringValue(NSString::stringWithUTF8String(text != nullptr ? text : ""));
    Content()->addSubview(field);
    field->release();
    return field;
}

NSButton* CModalPanel::AddButton(const char* title, NSRect frame, NSInteger code, bool isDefault,
                                 std::function<bool()> check)
{
    NSButton* button = static_cast<NSButton*>(NSButton::alloc()->initWithFrame(frame));
    button->setButtonType(NSMomentaryLightButton);
    button->setBezelStyle(NSRoundedBezelStyle);
    button->setTitle(NSString::stringWithUTF8String(title != nullptr ? title : ""));
    id target = static_cast<NSObject*>(class_createInstance(targetClass, 0))->init();
    Target(target).code = code;
    Target(target).check = std::move(check);
    // The panel owns the target until its destructor, so the button's pointer to it stays valid
    // during a run.
    targets.push_back(target);
    button->setTarget(target);
    button->setAction(OBJC_SEL("orvexChoose:"));
    if (isDefault)
    {
        window->setDefaultButtonCell(button->cell());
    }
    Content()->addSubview(button);
    button->release();
    return button;
}

void CModalPanel::SetCancelCode(NSInteger code)
{
    Panel(window).cancellable = true;
    Panel(window).cancelCode = code;
}

NSInteger CModalPanel::Run()
{
    window->contentView()->setNeedsDisplay(YES);
    const NSInteger code = NSApp->runModalForWindow(window);
    // Needed after every ending, since neither a button nor Cancel hides the window. The panel
    // itself lives on until the destructor, so its fields can still be read after the run.
    window->orderOut(nil);
    return code;
}

} // namespace OrvexCocoa
