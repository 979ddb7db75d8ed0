// The selections of the X11 back end (CLIPBOARD and PRIMARY), both sides of the protocol: the
// text we own, given to other clients at once or in pieces (INCR), and the text of another
// owner, asked for and waited on a bounded time when the user pastes.

#include "X11Display.h"
#include "X11Internal.h"
#include "core/Core/Utf8.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace OrvexX11
{

namespace
{

// A large selection handed to a requestor in pieces (INCR): the next piece goes when the
// requestor has deleted the property that carried the last one.
struct SelectionTransfer
{
    xcb_window_t requestor = 0;
    xcb_atom_t property = XCB_NONE;
    xcb_atom_t type = XCB_NONE;
    std::string data;
    size_t sent = 0;
    std::chrono::steady_clock::time_point started;
};

// What this process has put in a selection (CLIPBOARD, PRIMARY), while it owns it.
struct OwnedSelection
{
    bool owned = false;
    std::string text;
};

struct SelectionsState
{
    // An unmapped window of ours owns the selections and receives what is pasted.
    xcb_window_t selectionWindow = 0;
    xcb_atom_t clipboardAtom = XCB_NONE;
    xcb_atom_t targetsAtom = XCB_NONE;
    xcb_atom_t incrAtom = XCB_NONE;
    xcb_atom_t textAtom = XCB_NONE;
    xcb_atom_t compoundTextAtom = XCB_NONE;
    xcb_atom_t utf8Atom = XCB_NONE;
    xcb_atom_t pasteAtom = XCB_NONE; // the property pasted text arrives in
    OwnedSelection selections[2];    // by OrvexCocoa::EX11Selection
    std::vector<SelectionTransfer> transfers;
    // The owner window of each selection that let a paste go unanswered: it is not asked again
    // for a while (each paste would hold the editor again), nor until another window owns the
    // selection; an owner that was only busy is asked again after that.
    xcb_window_t muteOwners[2] = {XCB_NONE, XCB_NONE};
    std::chrono::steady_clock::time_point mutedUntil[2];
};

SelectionsState& Clip()
{
    static SelectionsState* clip = new SelectionsState();
    return *clip;
}

// The selections. A piece of a large transfer, each way, and the most we take from another
// client: a paste is for a text field, and a hostile owner must not exhaust the editor.
const size_t kSelectionPiece = 16 * 1024;
const size_t kMostPasted = 8 * 1024 * 1024;
// How long a paste waits for each answer of the selection's owner and for all of them (an owner
// that sends a piece now and then holds the editor no longer), and how long an unfinished
// transfer to a requestor that went quiet is kept.
const std::chrono::milliseconds kPasteWait(1500);
const std::chrono::milliseconds kWholePasteWait(4000);
const std::chrono::seconds kTransferKept(30);
// How long an owner that let a paste go unanswered is not asked again: a silent one holds the
// editor for a wait at most once in this time.
const std::chrono::seconds kMuteTime(3);

OwnedSelection* Owned(SelectionsState& clip, xcb_atom_t selection)
{
    return selection == clip.clipboardAtom ? &clip.selections[0]
           : selection == XCB_ATOM_PRIMARY ? &clip.selections[1]
                                           : nullptr;
}

xcb_atom_t SelectionAtom(const SelectionsState& clip, OrvexCocoa::EX11Selection which)
{
    return which == OrvexCocoa::EX11Selection::Clipboard ? clip.clipboardAtom
                                                         : xcb_atom_t{XCB_ATOM_PRIMARY};
}

// UTF-8 as Latin-1 (STRING) and back; characters past Latin-1 become '?'.
std::string Latin1FromUtf8(const std::string& text)
{
    std::string latin;
    for (size_t i = 0; i < text.size();)
    {
        const Orvex::Core::SUtf8Character c = Orvex::Core::DecodeUtf8(text, i);
        latin += c.code <= 0xff ? static_cast<char>(c.code) : '?';
        i += c.length;
    }
    return latin;
}

std::string Utf8FromLatin1(const std::string& text)
{
    std::string utf8;
    for (char c : text)
    {
        utf8 += Utf8(static_cast<unsigned char>(c));
    }
    return utf8;
}

void SendSelectionNotify(const xcb_selection_request_event_t* request, xcb_atom_t property)
{
    xcb_selection_notify_event_t notify = {};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request->time;
    notify.requestor = request->requestor;
    notify.selection = request->selection;
    notify.target = request->target;
    notify.property = property;
    xcb_send_event(Link(), 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
    xcb_flush(Link());
}

// The value of the property of our selection window (deleted as it is read), with its type, up
// to the most a paste may be (the rest is dropped, and *cut says so); false when the server did
// not answer.
bool TakeProperty(SelectionsState& clip, std::string* value, xcb_atom_t* type, bool* cut)
{
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(Link(),
                               xcb_get_property(Link(), 1, clip.selectionWindow, clip.pasteAtom,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, kMostPasted / 4),
                               nullptr);
    if (reply == nullptr)
    {
        return false;
    }
    *cut = reply->bytes_after != 0;
    const int length = xcb_get_property_value_length(reply);
    const char* data = static_cast<const char*>(xcb_get_property_value(reply));
    value->assign(data, data + std::max(length, 0));
    *type = reply->type;
    free(reply);
    if (*cut)
    {
        // Only a whole read deletes it, and the owner of a transfer in pieces waits for that.
        xcb_delete_property(Link(), clip.selectionWindow, clip.pasteAtom);
    }
    return true;
}

bool IsSelectionNotify(const SelectionsState& clip, const xcb_generic_event_t* event)
{
    return (event->response_type & 0x7f) == XCB_SELECTION_NOTIFY &&
           reinterpret_cast<const xcb_selection_notify_event_t*>(event)->requestor ==
               clip.selectionWindow;
}

bool IsNewPastePiece(const SelectionsState& clip, const xcb_generic_event_t* event)
{
    const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    return (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
           property->window == clip.selectionWindow && property->atom == clip.pasteAtom &&
           property->state == XCB_PROPERTY_NEW_VALUE;
}

// Asks the selection's owner for its text in the target and waits (a bounded time for each
// answer) until it is all here: at once, or in pieces (INCR). False when the owner has none in
// that target (answered then says it did answer), does not answer in time or sends more than a
// paste may be.
bool Convert(SelectionsState& clip, xcb_atom_t selection, xcb_atom_t target, std::string* text,
             bool* answered, xcb_atom_t* textType)
{
    xcb_connection_t* connection = Link();
    // Answers of an earlier paste that came too late mean nothing now.
    const auto stale = [&clip](const xcb_generic_event_t* event)
    { return IsSelectionNotify(clip, event) || IsNewPastePiece(clip, event); };
    while (xcb_generic_event_t* old = WaitForQueued(stale, std::chrono::steady_clock::now()))
    {
        free(old);
    }
    xcb_delete_property(connection, clip.selectionWindow, clip.pasteAtom);
    xcb_convert_selection(connection, clip.selectionWindow, selection, target, clip.pasteAtom,
                          Input().time);
    xcb_flush(connection);
    const auto started = std::chrono::steady_clock::now();
    const auto nextDeadline = [started]
    { return std::min(std::chrono::steady_clock::now() + kPasteWait, started + kWholePasteWait); };
    xcb_generic_event_t* answer = WaitForQueued(

        [&clip](const xcb_generic_event_t* event) { return IsSelectionNotify(clip, event); },
        nextDeadline());
    *answered = answer != nullptr;
    const bool converted =
        answer != nullptr &&
        reinterpret_cast<xcb_selection_notify_event_t*>(answer)->property != XCB_NONE;
    free(answer);
    // The owner wrote the property before it answered: that change, queued ahead of the answer,
    // is no piece of an INCR transfer.
    const auto piece = [&clip](const xcb_generic_event_t* event)
    { return IsNewPastePiece(clip, event); };
    while (xcb_generic_event_t* written = WaitForQueued(piece, std::chrono::steady_clock::now()))
    {
        free(written);
    }
    xcb_atom_t type = XCB_NONE;
    bool cut = false;
    if (!converted || !TakeProperty(clip, text, &type, &cut))
    {
        return false;
    }
    *textType = type;
    if (type != clip.incrAtom)
    {
        return true;
    }
    // INCR: each piece comes as a new value of the property, which we delete as we read it; an
    // empty piece ends the transfer. Pieces past the most a paste may be are read and dropped,
    // so that the owner finishes and is free for other clients.
    text->clear();
    xcb_flush(connection);
    for (;;)
    {
        xcb_generic_event_t* written = WaitForQueued(piece, nextDeadline());
        if (written == nullptr)
        {
            return false;
        }
        free(written);
        std::string part;
        if (!TakeProperty(clip, &part, &type, &cut))
        {
            return false;
        }
        xcb_flush(connection);
        if (part.empty())
        {
            return true;
        }
        *textType = type; // the pieces' type is the text's
        text->append(part, 0, std::min(part.size(), kMostPasted - text->size()));
    }
}

// We hear of the requestor's property changes (its deletes ask for the next piece) while a
// transfer to it runs: our event mask on its window is one for all the transfers to it, set by
// the first and cleared after the last. One of our own windows (named by a client that means
// harm) keeps its mask, which hears property changes already.
void WatchRequestor(const SelectionsState& clip, xcb_window_t requestor, bool watch)
{
    const bool others = std::any_of(clip.transfers.begin(), clip.transfers.end(),
                                    [requestor](const SelectionTransfer& transfer)
                                    { return transfer.requestor == requestor; });
    if (others || requestor == clip.selectionWindow || FindById(requestor) != nullptr)
    {
        return;
    }
    const uint32_t mask = watch ? XCB_EVENT_MASK_PROPERTY_CHANGE : XCB_EVENT_MASK_NO_EVENT;
    xcb_change_window_attributes(Link(), requestor, XCB_CW_EVENT_MASK, &mask);
}

// The transfers that match end; a requestor left with none is no longer watched.
void EndTransfers(SelectionsState& clip,
                  const std::function<bool(const SelectionTransfer&)>& matches)
{
    std::vector<xcb_window_t> requestors;
    for (auto it = clip.transfers.begin(); it != clip.transfers.end();)
    {
        if (!matches(*it))
        {
            ++it;
            continue;
        }
        requestors.push_back(it->requestor);
        it = clip.transfers.erase(it);
    }
    for (xcb_window_t requestor : requestors)
    {
        WatchRequestor(clip, requestor, false);
    }
}

} // namespace

// Another client asks for a selection we own: it gets our text as UTF8_STRING, STRING or TEXT,
// or the list of those (TARGETS). A text larger than a piece goes by INCR, a piece each time the
// requestor has taken the last; nothing here waits for the requestor.
void AnswerSelectionRequest(const xcb_selection_request_event_t* request)
{
    SelectionsState& clip = Clip();
    const OwnedSelection* owned = Owned(clip, request->selection);
    // ICCCM: a requestor of old (no property) gets the answer in the property named as the target.
    const xcb_atom_t property = request->property != XCB_NONE ? request->property : request->target;
    if (owned == nullptr || !owned->owned || request->owner != clip.selectionWindow)
    {
        SendSelectionNotify(request, XCB_NONE);
        return;
    }
    xcb_connection_t* connection = Link();
    if (request->target == clip.targetsAtom)
    {
        const xcb_atom_t targets[] = {clip.targetsAtom, clip.utf8Atom, XCB_ATOM_STRING,
                                      clip.textAtom};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, property,
                            XCB_ATOM_ATOM, 32, 4, targets);
        SendSelectionNotify(request, property);
        return;
    }
    const bool latin = request->target == XCB_ATOM_STRING;
    if (!latin && request->target != clip.utf8Atom && request->target != clip.textAtom)
    {
        SendSelectionNotify(request, XCB_NONE);
        return;
    }
    const xcb_atom_t type = latin ? xcb_atom_t{XCB_ATOM_STRING} : clip.utf8Atom;
    std::string data = latin ? Latin1FromUtf8(owned->text) : owned->text;
    if (data.size() <= kSelectionPiece)
    {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, property, type,
                            8, static_cast<uint32_t>(data.size()), data.data());
        SendSelectionNotify(request, property);
        return;
    }
    // Transfers whose requestor went quiet (or away) are given up.
    const auto now = std::chrono::steady_clock::now();
    EndTransfers(clip, [now](const SelectionTransfer& transfer)
                 { return now - transfer.started > kTransferKept; });
    WatchRequestor(clip, request->requestor, true);
    const uint32_t size = static_cast<uint32_t>(data.size());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, property,
                        clip.incrAtom, 32, 1, &size);
    SelectionTransfer transfer;
    transfer.requestor = request->requestor;
    transfer.property = property;
    transfer.type = type;
    transfer.data = std::move(data);
    transfer.started = now;
    clip.transfers.push_back(std::move(transfer));
    SendSelectionNotify(request, property);
}

// A requestor took a piece of a transfer (deleted its property): the next piece goes, and after
// the last an empty one that ends it. False for property changes of no transfer.
bool ContinueTransfer(const xcb_property_notify_event_t* event)
{
    SelectionsState& clip = Clip();
    if (event->state != XCB_PROPERTY_DELETE)
    {
        return false;
    }
    auto it = std::find_if(clip.transfers.begin(), clip.transfers.end(),
                           [event](const SelectionTransfer& transfer) {
                               return transfer.requestor == event->window &&
                                      transfer.property == event->atom;
                           });
    if (it == clip.transfers.end())
    {
        return false;
    }
    const size_t length = std::min(kSelectionPiece, it->data.size() - it->sent);
    xcb_change_property(Link(), XCB_PROP_MODE_REPLACE, it->requestor, it->property, it->type, 8,
                        static_cast<uint32_t>(length), it->data.data() + it->sent);
    it->sent += length;
    it->started = std::chrono::steady_clock::now();
    if (length == 0)
    {
        // Erased through its own iterator: the transfers after it move up into its place.
        const xcb_window_t requestor = it->requestor;
        clip.transfers.erase(it);
        WatchRequestor(clip, requestor, false);
    }
    xcb_flush(Link());
    return true;
}

// Another client took the selection: our text is no longer the selection's. A clear that comes
// after we took the selection back (it was queued meanwhile) changes nothing.
void LoseSelection(const xcb_selection_clear_event_t* event)
{
    SelectionsState& clip = Clip();
    OwnedSelection* owned = Owned(clip, event->selection);
    if (owned == nullptr || event->owner != clip.selectionWindow)
    {
        return;
    }
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        Link(), xcb_get_selection_owner(Link(), event->selection), nullptr);
    const bool stillOurs = reply != nullptr && reply->owner == clip.selectionWindow;
    free(reply);
    if (!stillOurs)
    {
        *owned = OwnedSelection();
    }
}

// The window that owns our selections and receives pasted text, and the atoms of the protocol.
void SelectionsConnected()
{
    SelectionsState& clip = Clip();
    xcb_connection_t* connection = Link();
    clip.clipboardAtom = InternAtom("CLIPBOARD");
    clip.targetsAtom = InternAtom("TARGETS");
    clip.incrAtom = InternAtom("INCR");
    clip.textAtom = InternAtom("TEXT");
    clip.compoundTextAtom = InternAtom("COMPOUND_TEXT");
    clip.utf8Atom = InternAtom("UTF8_STRING");
    clip.pasteAtom = InternAtom("ORVEX_SELECTION");
    clip.selectionWindow = xcb_generate_id(connection);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, clip.selectionWindow, Screen()->root, -10,
                      -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_EVENT_MASK, &mask);
    SayProcessAndMachine(clip.selectionWindow);
}

void SelectionsDisconnected()
{
    SelectionsState& clip = Clip();
    clip.selectionWindow = 0;
    clip.muteOwners[0] = clip.muteOwners[1] = XCB_NONE;
    for (OwnedSelection& selection : clip.selections)
    {
        selection = OwnedSelection();
    }
    clip.transfers.clear();
}

} // namespace OrvexX11

namespace OrvexCocoa
{

using namespace OrvexX11;

bool X11OwnSelection(EX11Selection which, const std::string& text)
{
    if (!X11DisplayActive())
    {
        return false;
    }
    SelectionsState& clip = Clip();
    OwnedSelection& owned = clip.selections[which == EX11Selection::Clipboard ? 0 : 1];
    const xcb_atom_t selection = SelectionAtom(clip, which);
    xcb_set_selection_owner(Link(), clip.selectionWindow, selection, Input().time);
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(Link(), xcb_get_selection_owner(Link(), selection), nullptr);
    owned.owned = reply != nullptr && reply->owner == clip.selectionWindow;
    free(reply);
    owned.text = owned.owned ? text : std::string();
    return owned.owned;
}

bool X11SelectionText(EX11Selection which, std::string* text)
{
    if (text == nullptr || !X11DisplayActive())
    {
        return false;
    }
    SelectionsState& clip = Clip();
    const OwnedSelection& owned = clip.selections[which == EX11Selection::Clipboard ? 0 : 1];
    if (owned.owned)
    {
        *text = owned.text; // ours: asking the server would have us wait for our own answer
        return true;
    }
    // UTF8_STRING first; STRING from an owner that has no UTF8_STRING (not one that is silent).
    const xcb_atom_t selection = SelectionAtom(clip, which);
    const int index = which == EX11Selection::Clipboard ? 0 : 1;
    xcb_window_t& muteOwner = clip.muteOwners[index];
    auto& mutedUntil = clip.mutedUntil[index];
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(Link(), xcb_get_selection_owner(Link(), selection), nullptr);
    const xcb_window_t owner = reply != nullptr ? reply->owner : XCB_NONE;
    free(reply);
    const auto now = std::chrono::steady_clock::now();
    if (owner == XCB_NONE || (owner == muteOwner && now < mutedUntil))
    {
        return false;
    }
    const auto heard = [&](bool answered)
    {
        muteOwner = answered ? XCB_NONE : owner;
        mutedUntil = std::chrono::steady_clock::now() + kMuteTime;
    };
    bool answered = false;
    xcb_atom_t type = XCB_NONE;
    bool converted = Convert(clip, selection, clip.utf8Atom, text, &answered, &type);
    heard(answered);
    if (!converted)
    {
        if (!answered)
        {
            return false;
        }
        converted = Convert(clip, selection, XCB_ATOM_STRING, text, &answered, &type);
        heard(answered);
        if (!converted)
        {
            return false;
        }
    }
    // The owner says what it sent, whatever was asked: STRING is Latin-1, and so is compound
    // text that switches to no other set; UTF8_STRING, TEXT (which an owner should not answer
    // with) and the rest are read as UTF-8.
    if (type == XCB_ATOM_STRING ||
        (type == clip.compoundTextAtom && text->find('\x1b') == std::string::npos))
    {
        *text = Utf8FromLatin1(*text);
    }
    return true;
}

} // namespace OrvexCocoa
