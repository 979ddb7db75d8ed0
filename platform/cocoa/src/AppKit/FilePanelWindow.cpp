// The live open and save panels: a modal panel with the folder's entries (folders first, then
// the files of the allowed types), a name or path field, Up to the parent folder, Cancel and
// Open or Save. Return or a double click chooses; a folder chosen is opened instead. A folder
// removed while it is shown gives way to the nearest folder above it.

#include "../CocoaInternal.h"
#include "AppKitInternal.h"
#include "ControlsInternal.h"
#include "FilePanelInternal.h"
#include "PanelsInternal.h"

#include <AppKit/NSAlert.h>
#include <AppKit/OrvexFileNames.h>

#include "core/Core/Utf8.h"
#include <AppKit/NSApplication.h>
#include <AppKit/NSSavePanel.h>
#include <CoreFoundation/CFRunLoop.h>
#include <CoreFoundation/CFString.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{

const CGFloat kRowHeight = 18;
// A folder of more entries shows the first of them in order and says how many are left out: a
// huge folder still opens at once and holds the memory of this many.
const size_t kMaxEntries = 100000;
const CGFloat kScrollBarWidth = 10; // at the list's right edge, where the thumb is drawn
// How often the panel looks whether the folder it shows is still there (seconds): sooner than
// a user turns back to the panel after removing it elsewhere.
const CFTimeInterval kFolderWatchPeriod = 0.25;

struct Entry
{
    std::string name;
    std::string key; // the name in lower case: the order of the list
    bool folder = false;
    std::string shown; // the name as the list and the name field show it (OrvexShownFileName)
};

// Folders first, then by name.
bool ListedBefore(const Entry& a, const Entry& b)
{
    if (a.folder != b.folder)
    {
        return a.folder;
    }
    return a.key != b.key ? a.key < b.key : a.name < b.name;
}

// The panel being run (one at a time: the run is modal).
struct Browser
{
    bool open = false;
    std::vector<std::string> types; // lower case, without dot; empty: any
    std::string folder;             // absolute, ending in "/"
    // The folder listed, as the file system knows it (known: it was a folder when listed).
    bool folderKnown = false;
    dev_t folderDevice = 0;
    ino_t folderInode = 0;
    std::vector<Entry> entries;
    size_t leftOut = 0; // entries past kMaxEntries in the list's order
    NSInteger selected = -1;
    NSInteger firstVisible = 0;
    bool draggingThumb = false;
    CGFloat thumbGrab = 0; // where in the thumb the drag took it, from its top
    NSView* list = nullptr;
    NSTextField* folderLabel = nullptr;
    NSTextField* nameField = nullptr;
    NSWindow* panel = nullptr;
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
    size_t start = Orvex::Core::NextUtf8Character(folder, 0);
    while (start < folder.size() &&
           OrvexCocoa::MeasureLabel((ellipsis + folder.substr(start)).c_str(), font) > room)
    {
        start = Orvex::Core::NextUtf8Character(folder, start);
    }
    const size_t slash = folder.find('/', start);
    if (slash != std::string::npos && slash + 1 < folder.size())
    {
        start = slash;
    }
    return ellipsis + folder.substr(std::min(start, folder.size()));
}

// Whether a folder's entry is a folder, or a regular file, without a stat where the folder
// says so (links and file systems that do not say are looked at).
void Classify(const Browser& browser, const dirent* found, bool* folder, bool* file)
{
    const std::string path = browser.folder + found->d_name;
#ifdef _DIRENT_HAVE_D_TYPE
    if (found->d_type == DT_DIR || found->d_type == DT_REG)
    {
        *folder = found->d_type == DT_DIR;
        *file = found->d_type == DT_REG;
        return;
    }
#endif
    *folder = IsFolder(path);
    *file = !*folder && IsFile(path);
}

// Keeps the first kMaxEntries of the list's order, counting those it drops.
void KeepFirstEntries(Browser& browser)
{
    if (browser.entries.size() <= kMaxEntries)
    {
        return;
    }
    std::nth_element(browser.entries.begin(), browser.entries.begin() + kMaxEntries,
                     browser.entries.end(), &ListedBefore);
    browser.leftOut += browser.entries.size() - kMaxEntries;
    browser.entries.resize(kMaxEntries);
}

std::string FolderLabelText(const Browser& browser)
{
    return browser.leftOut == 0
               ? browser.folder
               : browser.folder + "  (" + std::to_string(browser.leftOut) + " more not shown)";
}

void Load(Browser& browser, const std::string& folder)
{
    browser.folder = CleanFolder(folder);
    struct stat info;
    browser.folderKnown = stat(browser.folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    browser.folderDevice = browser.folderKnown ? info.st_dev : 0;
    browser.folderInode = browser.folderKnown ? info.st_ino : 0;
    browser.entries.clear();
    browser.leftOut = 0;
    browser.selected = -1;
    browser.firstVisible = 0;
    browser.draggingThumb = false;
    if (DIR* directory = opendir(browser.folder.c_str()))
    {
        while (dirent* found = readdir(directory))
        {
            const std::string name = found->d_name;
            if (name.empty() || name[0] == '.')
            {
                continue; // hidden entries, the folder itself and its parent (Up goes there)
            }
            bool isFolder = false;
            bool isFile = false;
            Classify(browser, found, &isFolder, &isFile);
            if (isFolder || (isFile && Allowed(browser, name)))
            {
                browser.entries.push_back({name, Lower(name), isFolder, OrvexShownFileName(name)});
            }
            if (browser.entries.size() >= 2 * kMaxEntries)
            {
                KeepFirstEntries(browser);
            }
        }
        closedir(directory);
    }
    KeepFirstEntries(browser);
    std::sort(browser.entries.begin(), browser.entries.end(), &ListedBefore);
    if (browser.folderLabel != nullptr)
    {
        browser.folderLabel->setStringValue(NSString::stringWithUTF8String(
            ShownFolder(OrvexShownFileName(FolderLabelText(browser)), browser.folderLabel).c_str()));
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
        SetName(entry.shown);
    }
    Redraw();
}

// Whether the folder listed is gone: its path names no folder now, or another one (removed and
// made again), or the folder was never there.
bool FolderGone(const Browser& browser)
{
    struct stat info;
    return !browser.folderKnown || stat(browser.folder.c_str(), &info) != 0 ||
           !S_ISDIR(info.st_mode) || info.st_dev != browser.folderDevice ||
           info.st_ino != browser.folderInode;
}

// A typed path that names its own folder, whatever folder is shown.
bool NamesItsFolder(const std::string& typed)
{
    return (!typed.empty() && typed[0] == '/') || typed == "~" || typed.rfind("~/", 0) == 0;
}

// After the folder shown was removed (or moved away), the panel shows the nearest folder above
// it that is still there, and a name picked or typed in the folder that went goes with it: the
// user chooses again, nothing is opened or saved where they did not look. Answers whether it
// did so.
bool FollowRemovedFolder()
{
    Browser& browser = *current;
    if (!FolderGone(browser))
    {
        return false;
    }
    std::string folder = browser.folder;
    while (folder != "/" && !IsFolder(folder))
    {
        folder = CleanFolder(folder + "..");
    }
    if (!NamesItsFolder(Name()))
    {
        SetName("");
    }
    Load(browser, folder);
    return true;
}

// The watch's timer: only while the panel itself runs (not an alert over it).
void WatchFolder(CFRunLoopTimerRef, void*)
{
    if (current != nullptr && current->panel != nullptr && NSApp->modalWindow() == current->panel)
    {
        FollowRemovedFolder();
    }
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
    if (FollowRemovedFolder())
    {
        return false;
    }
    // The field holds names as the list shows them.
    std::string typed = OrvexTypedFileName(Name());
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
        // A path through a missing folder or a file is handed on, for the opener to say why it
        // does not open; a name in the folder that is not there or not of a type shown is not.
        const size_t slash = path.rfind('/');
        if (IsFolder(path.substr(0, slash + 1)) &&
            (!IsFile(path) || !Allowed(browser, path.substr(slash + 1))))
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
        if (IsFile(path) && !Confirm(path))
        {
            return false;
        }
    }
    browser.chosen = path;
    return true;
}

NSInteger LastFirstVisible()
{
    return std::max<NSInteger>(0, static_cast<NSInteger>(current->entries.size()) - VisibleRows());
}

// Where the scroll bar's thumb is (from the list's top) and how long, when the list is longer
// than it shows; false when it is not.
bool ThumbPlace(NSRect bounds, CGFloat* top, CGFloat* length)
{
    const NSInteger rows = VisibleRows();
    if (current->entries.size() <= static_cast<size_t>(rows))
    {
        return false;
    }
    const CGFloat total = static_cast<CGFloat>(current->entries.size());
    const CGFloat track = bounds.size.height - 4;
    *length = std::max<CGFloat>(12, track * static_cast<CGFloat>(rows) / total);
    *top = 2 + (track - *length) * static_cast<CGFloat>(current->firstVisible) /
                   std::max<CGFloat>(1, static_cast<CGFloat>(LastFirstVisible()));
    return true;
}

void ScrollTo(NSInteger first)
{
    current->firstVisible = std::min(LastFirstVisible(), std::max<NSInteger>(0, first));
    Redraw();
}

// The thumb's top at a place from the list's top: the rows shown from there.
void ScrollThumbTo(NSRect bounds, CGFloat thumbTop)
{
    CGFloat top = 0;
    CGFloat length = 0;
    if (!ThumbPlace(bounds, &top, &length))
    {
        return;
    }
    const CGFloat room = std::max<CGFloat>(1, bounds.size.height - 4 - length);
    const CGFloat part = std::min<CGFloat>(1, std::max<CGFloat>(0, (thumbTop - 2) / room));
    ScrollTo(static_cast<NSInteger>(std::lround(part * static_cast<CGFloat>(LastFirstVisible()))));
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
        DrawLabel(context, (entry.shown + (entry.folder ? "/" : "")).c_str(), nullptr,
                  NSMakeRect(24, rect.origin.y, rect.size.width - 28, rect.size.height), false, 0,
                  text);
    }
    CGFloat top = 0;
    CGFloat length = 0;
    if (ThumbPlace(bounds, &top, &length))
    {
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

// A press on the scroll bar: on the thumb it takes the thumb, above or below it pages.
bool ScrollBarMouseDown(id self, NSEvent* event)
{
    NSView* view = static_cast<NSView*>(self);
    const NSRect bounds = view->bounds();
    const NSPoint point = view->convertPoint_fromView(event->locationInWindow(), nullptr);
    CGFloat top = 0;
    CGFloat length = 0;
    if (point.x < bounds.size.width - kScrollBarWidth || !ThumbPlace(bounds, &top, &length))
    {
        return false;
    }
    const CGFloat fromTop = bounds.size.height - point.y;
    if (fromTop < top)
    {
        ScrollTo(current->firstVisible - VisibleRows());
    }
    else if (fromTop > top + length)
    {
        ScrollTo(current->firstVisible + VisibleRows());
    }
    else
    {
        current->draggingThumb = true;
        current->thumbGrab = fromTop - top;
    }
    return true;
}

void ListMouseDragged(id self, SEL, id object)
{
    NSEvent* event = objc_as<NSEvent>(object);
    if (event == nullptr || current == nullptr || !current->draggingThumb)
    {
        return;
    }
    NSView* view = static_cast<NSView*>(self);
    const NSRect bounds = view->bounds();
    const NSPoint point = view->convertPoint_fromView(event->locationInWindow(), nullptr);
    ScrollThumbTo(bounds, bounds.size.height - point.y - current->thumbGrab);
}

void ListMouseUp(id, SEL, id)
{
    if (current != nullptr)
    {
        current->draggingThumb = false;
    }
}

void ListMouseDown(id self, SEL, id object)
{
    NSEvent* event = objc_as<NSEvent>(object);
    if (event == nullptr || current == nullptr)
    {
        return;
    }
    if (ScrollBarMouseDown(self, event))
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
    const NSInteger step = event->deltaY() > 0 ? -3 : event->deltaY() < 0 ? 3 : 0;
    ScrollTo(current->firstVisible + step);
}

const unichar kHomeKey = 0xF729;
const unichar kEndKey = 0xF72B;

// Up and Down move the selection in the list, Page Up and Page Down by a page; with ends, Home
// and End go to the first and the last entry. Answers whether the key was one of them.
bool MoveSelection(unichar c, bool ends)
{
    const NSInteger count = static_cast<NSInteger>(current->entries.size());
    if (count == 0)
    {
        return false;
    }
    const NSInteger page = std::max<NSInteger>(1, VisibleRows() - 1);
    NSInteger to = -1;
    switch (c)
    {
    case NSDownArrowFunctionKey:
        to = current->selected + 1;
        break;
    case NSUpArrowFunctionKey:
        to = current->selected < 0 ? 0 : current->selected - 1;
        break;
    case NSPageDownFunctionKey:
        to = std::max<NSInteger>(current->selected, 0) + page;
        break;
    case NSPageUpFunctionKey:
        to = std::max<NSInteger>(current->selected, 0) - page;
        break;
    case kHomeKey:
        to = ends ? 0 : -1;
        break;
    case kEndKey:
        to = ends ? count - 1 : -1;
        break;
    default:
        break;
    }
    if (to == -1 && !(c == NSUpArrowFunctionKey || c == NSPageUpFunctionKey))
    {
        return false;
    }
    Select(std::min(count - 1, std::max<NSInteger>(0, to)));
    return true;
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
        if (MoveSelection(c, true))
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

// The name field: Tab goes to the list, Up, Down, Page Up and Page Down move the list's
// selection, and so do Home and End while no name is typed; every other key edits the name.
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
        if (MoveSelection(c, Name().empty()))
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
            .Method("mouseDragged:", &ListMouseDragged)
            .Method("mouseUp:", &ListMouseUp)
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
    browser.panel = window.Window();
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
        window.AddField(OrvexShownFileName(name).c_str(), NSMakeRect(90, 60, width - 110, 24), FieldClass());
    window.AddButton("Cancel", NSMakeRect(width - 220, 16, 96, 26), NSCancelButton, false);
    window.AddButton(open ? "Open" : "Save", NSMakeRect(width - 116, 16, 96, 26), NSOKButton, true,
                     []() { return Choose(); });
    window.SetCancelCode(NSCancelButton);
    Load(browser, IsFolder(start) ? start : HomeFolder());
    // The name field takes typing at once, in both panels; Up and Down still move in the list.
    window.Window()->makeFirstResponder(static_cast<NSResponder*>(browser.nameField));
    CFRunLoopTimerRef watch =
        CFRunLoopTimerCreate(nullptr, CFAbsoluteTimeGetCurrent() + kFolderWatchPeriod,
                             kFolderWatchPeriod, 0, 0, &WatchFolder, nullptr);
    CFStringRef modalMode =
        CFStringCreateWithCString(nullptr, "NSModalPanelRunLoopMode", kCFStringEncodingUTF8);
    CFRunLoopAddTimer(CFRunLoopGetCurrent(), watch, modalMode);
    const NSInteger code = window.Run();
    CFRunLoopTimerInvalidate(watch);
    CFRelease(watch);
    CFRelease(modalMode);
    current = nullptr;
    if (code != NSOKButton || browser.chosen.empty())
    {
        return false;
    }
    chosen = browser.chosen;
    return true;
}

} // namespace OrvexCocoa
