// The live open and save panels: a modal panel with the folder's entries (folders first, then
// the files of the allowed types), a name or path field, Up to the parent folder, Cancel and
// Open or Save. Return or a double click chooses; a folder chosen is opened instead.

#include "../CocoaInternal.h"
#include "AppKitInternal.h"
#include "ControlsInternal.h"
#include "FilePanelInternal.h"
#include "PanelsInternal.h"

#include <AppKit/NSAlert.h>
#include <AppKit/NSApplication.h>
#include <AppKit/NSSavePanel.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{

const CGFloat kRowHeight = 18;
const size_t kMaxEntries = 10000; // a huge folder still opens at once

struct Entry
{
    std::string name;
    bool folder = false;
};

// The panel being run (one at a time: the run is modal).
struct Browser
{
    bool open = false;
    std::vector<std::string> types; // lower case, without dot; empty: any
    std::string folder;             // absolute, ending in "/"
    std::vector<Entry> entries;
    NSInteger selected = -1;
    NSInteger firstVisible = 0;
    NSView* list = nullptr;
    NSTextField* folderLabel = nullptr;
    NSTextField* nameField = nullptr;
    std::string chosen;
};

Browser* current = nullptr;
Class listClass = nullptr;
Class fieldClass = nullptr;

bool IsFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool Allowed(const Browser& browser, const std::string& name)
{
    if (browser.types.empty())
    {
        return true;
    }
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
    {
        return false;
    }
    const std::string extension = Lower(name.substr(dot + 1));
    return std::find(browser.types.begin(), browser.types.end(), extension) != browser.types.end();
}

// "/a/b/../c/./" as "/a/c/"; always absolute and ending in "/".
std::string CleanFolder(const std::string& path)
{
    std::vector<std::string> parts;
    size_t at = 0;
    while (at < path.size())
    {
        size_t end = path.find('/', at);
        if (end == std::string::npos)
        {
            end = path.size();
        }
        const std::string part = path.substr(at, end - at);
        if (part == "..")
        {
            if (!parts.empty())
            {
                parts.pop_back();
            }
        }
        else if (!part.empty() && part != ".")
        {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string clean = "/";
    for (const std::string& part : parts)
    {
        clean += part + "/";
    }
    return clean;
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    return home != nullptr && home[0] == '/' && IsFolder(home) ? CleanFolder(home) : "/";
}

// A typed name or path: absolute, from the home folder ("~/..."), or in the shown folder.
std::string Resolve(const Browser& browser, const std::string& typed)
{
    if (!typed.empty() && typed[0] == '/')
    {
        return typed;
    }
    if (typed == "~" || typed.rfind("~/", 0) == 0)
    {
        return HomeFolder() + typed.substr(std::min<size_t>(typed.size(), 2));
    }
    return browser.folder + typed;
}

void Redraw()
{
    if (current != nullptr && current->list != nullptr)
    {
        current->list->setNeedsDisplay(YES);
    }
}

NSInteger VisibleRows()
{
    const NSRect bounds = current->list->bounds();
    return std::max<NSInteger>(1, static_cast<NSInteger>((bounds.size.height - 2) / kRowHeight));
}

void ShowSelected()
{
    if (current->selected < 0)
    {
        return;
    }
    const NSInteger rows = VisibleRows();
    if (current->selected < current->firstVisible)
    {
        current->firstVisible = current->selected;
    }
    else if (current->selected >= current->firstVisible + rows)
    {
        current->firstVisible = current->selected - rows + 1;
    }
}

// The folder as it fits the label: cut at the left (at a "/" where one is near), so that the
// folder's own name always shows.
std::string ShownFolder(const std::string& folder, NSTextField* label)
{
    const CGFloat room = label->bounds().size.width - 8;
    NSFont* font = static_cast<NSControl*>(label)->font();
    if (OrvexCocoa::MeasureLabel(folder.c_str(), font) <= room)
    {
        return folder;
    }
    const std::string ellipsis = "\u2026";
    // Longest tail that fits, starting at a character boundary.
    size_t start = 1;
    while (start < folder.size())
    {
        if ((static_cast<unsigned char>(folder[start]) & 0xC0) != 0x80 &&
            OrvexCocoa::MeasureLabel((ellipsis + folder.substr(start)).c_str(), font) <= room)
        {
            break;
        }
        ++start;
    }
    const size_t slash = folder.find('/', start);
    if (slash != std::string::npos && slash + 1 < folder.size())
    {
        start = slash;
    }
    return ellipsis + folder.substr(std::min(start, folder.size()));
}

void Load(Browser& browser, const std::string& folder)
{
    browser.folder = CleanFolder(folder);
    browser.entries.clear();
    browser.selected = -1;
    browser.firstVisible = 0;
    if (DIR* directory = opendir(browser.folder.c_str()))
    {
        while (dirent* found = readdir(directory))
        {
            const std::string name = found->d_name;
            if (name.empty() || name[0] == '.')
            {
                continue; // hidden entries, the folder itself and its parent (Up goes there)
            }
            const bool folder = IsFolder(browser.folder + name);
            if (folder || (Allowed(browser, name) && IsFile(browser.folder + name)))
            {
                browser.entries.push_back({name, folder});
            }
            if (browser.entries.size() >= kMaxEntries)
            {
                break;
            }
        }
        closedir(directory);
    }
    std::sort(browser.entries.begin(), browser.entries.end(),
              [](const Entry& a, const Entry& b)
              {
                  if (a.folder != b.folder)
                  {
                      return a.folder;
                  }
                  return Lower(a.name) < Lower(b.name);
              });
    if (browser.folderLabel != nullptr)
    {
        browser.folderLabel->setStringValue(NSString::stringWithUTF8String(
            ShownFolder(browser.folder, browser.folderLabel).c_str()));
    }
    Redraw();
}

void SetName(const std::string& name)
{
    current->nameField->setStringValue(NSString::stringWithUTF8String(name.c_str()));
}

std::string Name()
{
    NSString* value = current->nameField->stringValue();
    return value != nullptr ? value->UTF8String() : "";
}

void Select(NSInteger index)
{
    if (index < 0 || static_cast<size_t>(index) >= current->entries.size())
    {
        return;
    }
    current->selected = index;
    ShowSelected();
    const Entry& entry = current->entries[static_cast<size_t>(index)];
    if (!entry.folder)
    {
        SetName(entry.name);
    }
    Redraw();
}

bool Confirm(const std::string& path)
{
    NSAlert* alert = NSAlert::alloc()->init();
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    alert->setMessageText(NSString::stringWithUTF8String(
        ("\u201c" + name + "\u201d already exists. Do you want to replace it?").c_str()));
    OrvexCocoa::SetAlertWindowTitle(alert, "Replace File");
    alert->addButtonWithTitle(NSString::stringWithUTF8String("Replace"));
    alert->addButtonWithTitle(NSString::stringWithUTF8String("Cancel"));
    const bool replace = alert->runModal() == NSAlertFirstButtonReturn;
    alert->release();
    return replace;
}

// Ok, Return or a double click: a folder opens; a file that may be chosen ends the run.
bool Choose()
{
    Browser& browser = *current;
    std::string typed = Name();
    if (typed.empty())
    {
        if (browser.selected < 0)
        {
            return false;
        }
        const Entry& entry = browser.entries[static_cast<size_t>(browser.selected)];
        if (entry.folder)
        {
            Load(browser, browser.folder + entry.name);
            return false;
        }
        typed = entry.name;
    }
    else if (browser.selected >= 0 && browser.entries[static_cast<size_t>(browser.selected)].folder)
    {
        // A folder picked in the list after a name was typed: open it, keep the name.
        const Entry entry = browser.entries[static_cast<size_t>(browser.selected)];
        Load(browser, browser.folder + entry.name);
        return false;
    }
    std::string path = Resolve(browser, typed);
    if (IsFolder(path))
    {
        Load(browser, path);
        SetName("");
        return false;
    }
    if (path.back() == '/')
    {
        return false;
    }
    if (browser.open)
    {
        const size_t slash = path.rfind('/');
        if (!IsFile(path) || !Allowed(browser, path.substr(slash + 1)))
        {
            return false;
        }
    }
    else
    {
        const size_t slash = path.rfind('/');
        const std::string name = path.substr(slash + 1);
        if (name.find('.') == std::string::npos && !browser.types.empty())
        {
            path += "." + browser.types.front();
        }
        if (!IsFolder(path.substr(0, slash + 1)))
        {
            return false; // no such folder to save in
        }
        if (IsFile(path) && !Confirm(path))
        {
            return false;
        }
    }
    browser.chosen = path;
    return true;
}

void ListDrawRect(id self, SEL, NSRect)
{
    using namespace OrvexCocoa;
    CGContextRef context = CurrentQuartzContext();
    if (context == nullptr || current == nullptr || current->list != self)
    {
        return;
    }
    const NSRect bounds = static_cast<NSView*>(self)->bounds();
    FillRect(context, bounds, CRGB{1, 1, 1});
    FrameRect(context, bounds, CRGB{0.55, 0.55, 0.55});
    const NSInteger rows = VisibleRows();
    for (NSInteger row = 0; row < rows; ++row)
    {
        const NSInteger index = current->firstVisible + row;
        if (index < 0 || static_cast<size_t>(index) >= current->entries.size())
        {
            break;
        }
        const Entry& entry = current->entries[static_cast<size_t>(index)];
        const NSRect rect = NSMakeRect(1, bounds.size.height - 1 - kRowHeight * (row + 1),
                                       bounds.size.width - 2, kRowHeight);
        const bool selected = index == current->selected;
        if (selected)
        {
            FillRect(context, rect, CRGB{0.2, 0.42, 0.85});
        }
        const CRGB text = selected ? CRGB{1, 1, 1} : CRGB{0.08, 0.08, 0.08};
        if (entry.folder)
        {
            // A small folder: a tab over a body.
            const CRGB folder = selected ? CRGB{1, 1, 1} : CRGB{0.85, 0.65, 0.25};
            FillRect(context, NSMakeRect(6, rect.origin.y + 4, 12, 9), folder);
            FillRect(context, NSMakeRect(6, rect.origin.y + 12, 5, 2), folder);
        }
        DrawLabel(context, (entry.name + (entry.folder ? "/" : "")).c_str(), nullptr,
                  NSMakeRect(24, rect.origin.y, rect.size.width - 28, rect.size.height), false, 0,
                  text);
    }
    if (current->entries.size() > static_cast<size_t>(rows))
    {
        // Where the shown rows are in the whole list.
        const CGFloat total = static_cast<CGFloat>(current->entries.size());
        const CGFloat track = bounds.size.height - 4;
        const CGFloat length = std::max<CGFloat>(12, track * static_cast<CGFloat>(rows) / total);
        const CGFloat top =
            2 + (track - length) * static_cast<CGFloat>(current->firstVisible) /
                    std::max<CGFloat>(1, total - static_cast<CGFloat>(rows));
        FillRect(context,
                 NSMakeRect(bounds.size.width - 7, bounds.size.height - top - length, 4, length),
                 CRGB{0.6, 0.6, 0.6});
    }
}

NSInteger RowAtEvent(id self, NSEvent* event)
{
    NSView* view = static_cast<NSView*>(self);
    const NSPoint point = view->convertPoint_fromView(event->locationInWindow(), nullptr);
    const CGFloat fromTop = view->bounds().size.height - 1 - point.y;
    if (fromTop < 0)
    {
        return -1;
    }
    const NSInteger index = current->firstVisible + static_cast<NSInteger>(fromTop / kRowHeight);
    return static_cast<size_t>(index) < current->entries.size() ? index : -1;
}

void ListMouseDown(id self, SEL, id object)
{
    NSEvent* event = objc_as<NSEvent>(object);
    if (event == nullptr || current == nullptr)
    {
        return;
    }
    const NSInteger index = RowAtEvent(self, event);
    if (index < 0)
    {
        return;
    }
    Select(index);
    if (event->clickCount() >= 2)
    {
        const Entry& entry = current->entries[static_cast<size_t>(index)];
        if (entry.folder)
        {
            Load(*current, current->folder + entry.name);
        }
        else if (Choose())
        {
            NSApp->stopModalWithCode(NSOKButton);
        }
    }
}

void ListScrollWheel(id, SEL, id object)
{
    NSEvent* event = objc_as<NSEvent>(object);
    if (event == nullptr || current == nullptr)
    {
        return;
    }
    const NSInteger rows = VisibleRows();
    const NSInteger last =
        std::max<NSInteger>(0, static_cast<NSInteger>(current->entries.size()) - rows);
    const NSInteger step = event->deltaY() > 0 ? -3 : event->deltaY() < 0 ? 3 : 0;
    current->firstVisible = std::min(last, std::max<NSInteger>(0, current->firstVisible + step));
    Redraw();
}

// Up and Down move the selection in the list; answers whether the key was one of them.
bool MoveSelection(unichar c)
{
    const NSInteger count = static_cast<NSInteger>(current->entries.size());
    if (c == NSDownArrowFunctionKey && count > 0)
    {
        Select(std::min(count - 1, current->selected + 1));
        return true;
    }
    if (c == NSUpArrowFunctionKey && count > 0)
    {
        Select(std::max<NSInteger>(0, current->selected - 1));
        return true;
    }
    return false;
}

unichar FirstCharacter(NSEvent* event)
{
    NSString* characters = event != nullptr ? event->characters() : nullptr;
    return characters != nullptr && characters->length() >= 1 ? characters->characterAtIndex(0) : 0;
}

bool IsTab(unichar c)
{
    return c == '\t' || c == 0x19;
}

void FocusOn(NSView* view)
{
    if (NSWindow* window = view->window())
    {
        window->makeFirstResponder(static_cast<NSResponder*>(view));
    }
}

// The list: Up and Down select, Tab goes to the name field, and typing goes there too (the
// name typed replaces the field's).
void ListKeyDown(id self, SEL _cmd, id object)
{
    NSEvent* event = objc_as<NSEvent>(object);
    const unichar c = FirstCharacter(event);
    if (current != nullptr && current->nameField != nullptr && c != 0)
    {
        if (MoveSelection(c))
        {
            return;
        }
        const bool typed = c >= 0x20 && c != 0x7f && (c < 0xF700 || c > 0xF8FF) &&
                           (event->modifierFlags() & (NSControlKeyMask | NSCommandKeyMask)) == 0;
        if (IsTab(c) || typed)
        {
            FocusOn(current->nameField);
            if (typed)
            {
                current->nameField->keyDown(event);
            }
            return;
        }
    }
    OrvexCocoa::SendSuper<void(id)>(listClass, self, _cmd, object);
}

// The name field: Tab goes to the list, Up and Down move the list's selection; every other key
// edits the name.
void FieldKeyDown(id self, SEL _cmd, id object)
{
    NSEvent* event = objc_as<NSEvent>(object);
    const unichar c = FirstCharacter(event);
    if (current != nullptr && current->list != nullptr)
    {
        if (IsTab(c))
        {
            FocusOn(current->list);
            return;
        }
        if (MoveSelection(c))
        {
            return;
        }
    }
    OrvexCocoa::SendSuper<void(id)>(fieldClass, self, _cmd, object);
}

Class FieldClass()
{
    if (fieldClass == nullptr)
    {
        OrvexCocoa::CClassBuilder builder("OrvexFileNameField", NSTextField::classObject());
        builder.Method("keyDown:", &FieldKeyDown);
        fieldClass = builder.Register();
    }
    return fieldClass;
}

BOOL Yes(id, SEL)
{
    return YES;
}

Class ListClass()
{
    if (listClass == nullptr)
    {
        OrvexCocoa::CClassBuilder builder("OrvexFileListView", NSView::classObject());
        builder.Method("drawRect:", &ListDrawRect)
            .Method("mouseDown:", &ListMouseDown)
            .Method("scrollWheel:", &ListScrollWheel)
            .Method("keyDown:", &ListKeyDown)
            .Method("acceptsFirstResponder", &Yes)
            .Method("isOpaque", &Yes);
        listClass = builder.Register();
    }
    return listClass;
}

} // namespace

namespace OrvexCocoa
{

bool RunFilePanelWindow(NSSavePanel* panel, bool open, NSString* directory, NSString* file,
                        NSArray* types, std::string& chosen)
{
    if (current != nullptr)
    {
        return false; // one file panel at a time
    }
    Browser browser;
    browser.open = open;
    for (NSUInteger i = 0; types != nullptr && i < types->count(); ++i)
    {
        NSString* type = objc_as<NSString>(types->objectAtIndex(i));
        if (type != nullptr && type->length() > 0)
        {
            browser.types.push_back(Lower(type->UTF8String()));
        }
    }
    const std::string start = directory != nullptr ? directory->UTF8String() : "";
    const std::string name = file != nullptr ? file->UTF8String() : "";
    NSString* title = panel->title();
    const char* shownTitle = title != nullptr && title->length() > 0 ? title->UTF8String()
                             : open                                  ? "Open"
                                                                     : "Save";
    const CGFloat width = 520;
    const CGFloat height = 400;
    CModalPanel window(NSMakeRect(0, 0, width, height), shownTitle);
    current = &browser;
    browser.folderLabel = window.AddLabel("", NSMakeRect(20, height - 40, width - 130, 22),
                                          NSFont::systemFontOfSize(12));
    window.AddButton("Up", NSMakeRect(width - 100, height - 42, 80, 26), 0, false,
                     [&browser]()
                     {
                         Load(browser, browser.folder + "..");
                         return false;
                     });
    browser.list = static_cast<NSView*>(class_createInstance(ListClass(), 0))
                       ->initWithFrame(NSMakeRect(20, 100, width - 40, height - 150));
    window.Content()->addSubview(browser.list);
    browser.list->release();
    window.AddLabel(open ? "File:" : "Save As:", NSMakeRect(20, 60, 70, 24), nullptr);
    browser.nameField =
        window.AddField(name.c_str(), NSMakeRect(90, 60, width - 110, 24), FieldClass());
    window.AddButton("Cancel", NSMakeRect(width - 220, 16, 96, 26), NSCancelButton, false);
    window.AddButton(open ? "Open" : "Save", NSMakeRect(width - 116, 16, 96, 26), NSOKButton, true,
                     []() { return Choose(); });
    window.SetCancelCode(NSCancelButton);
    Load(browser, IsFolder(start) ? start : HomeFolder());
    // The name field takes typing at once, in both panels; Up and Down still move in the list.
    window.Window()->makeFirstResponder(static_cast<NSResponder*>(browser.nameField));
    const NSInteger code = window.Run();
    current = nullptr;
    if (code != NSOKButton || browser.chosen.empty())
    {
        return false;
    }
    chosen = browser.chosen;
    return true;
}

} // namespace OrvexCocoa
