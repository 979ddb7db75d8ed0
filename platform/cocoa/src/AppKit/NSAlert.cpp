#include "../CocoaInternal.h"
#include "../Foundation/FoundationInternal.h"
#include "AppKitInternal.h"

#include <AppKit/NSAlert.h>
#include <AppKit/OrvexDisplay.h>

#include <mutex>
#include <vector>

namespace
{

struct AlertState
{
    id messageText = nil;     // retained
    id informativeText = nil; // retained
    NSAlertStyle style = NSWarningAlertStyle;
    std::vector<id> buttonTitles; // retained
};

Ivar stateIvar = nullptr;

AlertState& State(id self)
{
    return OrvexCocoa::StateOf<AlertState>(self, stateIvar);
}

std::mutex responderLock;
OrvexAlertResponder responder = nullptr;
void* responderContext = nullptr;

id CopyText(id text)
{
    NSString* string = objc_as<NSString>(text);
    return NSString::alloc()->initWithUTF8String(string != nullptr ? string->UTF8String() : "");
}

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
    State(self).buttonTitles.push_back(CopyText(title));
    return nil;
}

id ButtonTitles(id self, SEL)
{
    return OrvexCocoa::MakeArray(State(self).buttonTitles);
}

NSInteger RunModal(id self, SEL)
{
    OrvexAlertResponder answer = nullptr;
    void* context = nullptr;
    {
        std::lock_guard<std::mutex> guard(responderLock);
        answer = responder;
        context = responderContext;
    }
    return answer != nullptr ? answer(static_cast<NSAlert*>(self), context)
                             : static_cast<NSInteger>(NSAlertFirstButtonReturn);
}

} // namespace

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
