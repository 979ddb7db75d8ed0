#pragma once

#include "SkinEngine/CSkinLoadBudget.h"
#include "core/Containers/CNamedAttributes.h"
#include "core/Core/CCharString.h"

#include <memory>
#include <set>
#include <string>
#include <unordered_map>

namespace Orvex
{
namespace SkinEngine
{

class CSkinParser;

// What one parse spends of its load budget (CSkinLoadBudget) and of the opening it belongs to
// (CSkinOpeningBudget), the backstops no skin can dodge (processor time, memory), and the
// refusal that stops the parse once a bound is passed. A refusal speaks through the parser: one
// message naming the element, the bound and the file, and the parse failed.
class CSkinParserBudget
{
public:
    explicit CSkinParserBudget(CSkinParser& parser);
    CSkinParserBudget(const CSkinParserBudget&) = delete;
    CSkinParserBudget& operator=(const CSkinParserBudget&) = delete;

    // Starts an opening of a skin: the parses until the next call (a pre-parse, the parse, the
    // skins fallen back to) spend from one budget of the opening (CSkinOpeningBudget) besides
    // their own, and a file that failed in it is not parsed again (as long as it is unchanged).
    // Without a call, every parse is on its own. The opening may take processorSeconds of the
    // calling thread's processor time, and grow the process by memoryGrowth bytes where it
    // decodes pictures (tests lower them).
    void BeginOpening(double processorSeconds = CSkinOpeningBudget::MaxProcessorSeconds,
                      long long memoryGrowth = CSkinOpeningBudget::MaxMemoryGrowth);
    // The factory skin, the last of an opening's fallbacks, spends from an opening budget of its
    // own: the skins that failed before it cannot leave it nothing. The files that failed are
    // still not parsed again.
    void BeginLastFallback();
    // The file as it is now in the opening (path, size and time of change), '' without an
    // opening or when it cannot be looked at; a file that failed in the opening is not parsed
    // again while it stays so.
    std::string GetOpeningIdentity(const char* file) const;
    bool HasFailedInOpening(const std::string& identity) const;
    void MarkFailedInOpening(const std::string& identity);

    // A parse starts: nothing spent, not refused; a budget of its own in the opening, unless it
    // draws from another parse's. A parse ends: items built from now on spend from the skin's
    // budget only.
    void StartParse();
    void FinishParse();

    // The budget the parse spends from, shared with the item factories it makes.
    const TSkinLoadBudget& GetShared() const { return budget; }
    // Whether the parse spends from a budget of its own (not from another parse's, as an item's
    // parser does).
    bool IsOwn() const { return ownBudget; }
    // The opening the parse spends from while it runs (null outside an opening).
    CSkinOpeningBudget* GetCurrentOpening() const { return budget->opening.get(); }
    // The bound on elements and repeat passes per parse (CSkinParser::DefaultExpansionLimit
    // unless set).
    void SetExpansionLimit(int limit);
    // Draws from a budget of another parse (an item of its collections) instead of one of its
    // own; null gives it back its own.
    void SetLoadBudget(const TSkinLoadBudget& shared);
    // Elements and repeat passes the parser produced since its parse started (or since it was
    // made, for a parser that only replays).
    long long GetExpansionCount() const { return expansionCount; }
    // What the parser, building a collection item, spent of its budget.
    CItemSpending GetItemSpending() const { return spending; }

    // The parse went over its budget: it stops, and nothing more is handled.
    bool IsRefused() const { return refused; }
    // A refusal said by the caller itself (a file that cannot be decoded): nothing more is
    // handled, and no other refusal speaks.
    void MarkRefused() { refused = true; }
    // Stops the parse: the message names the element and the bound it passed; only the first
    // refusal of a parse speaks. False.
    bool Refuse(const char* name, const char* what, long long bound);
    // The refusal's message: the element, the bound it passed (what, counted up to bound, or
    // naming it with %lld; said as it is for a negative bound) and the file ('' or null: none).
    static std::string RefusalText(const char* name, const char* what, long long bound,
                                   const char* file);
    // False, the parse refused naming the bound (name is what was being done: an element, the
    // layout, the model's links), once the thread building the opening has taken more
    // processor time than the opening may; false too once the parse is refused. Checked at
    // every element, and by the work a parse does besides its elements (the layout, the link
    // step of a model).
    bool CheckProcessorTime(const char* name);
    // Likewise once the process has grown by more memory than the opening may (at pictures,
    // and in the link step of a model). Reads the process's memory from /proc: some
    // microseconds.
    bool CheckMemory(const char* name);
    // False, with a message, when the expansion limit or the errors a parse reports have been
    // passed.
    bool CheckExpansionLimit(const char* name);
    // One element more, counted in the parse's share of the budget or, for a parser that builds
    // a collection item, in the items' share.
    void CountElement();
    // Adds amount to what the parse (or, for an item's parser, the items) spent of one
    // quantity, and to the opening's while a parse of it runs (unless inOpening is false: spent
    // there already); CheckSpent refuses the parse, naming the bound, once a bound of it is
    // passed. Spend does both.
    void AddSpent(ESkinCost what, long long amount, bool inOpening = true);
    bool CheckSpent(ESkinCost what, const char* name);
    bool Spend(ESkinCost what, long long amount, const char* name, bool inOpening = true);

    // The bytes of an element's attribute values; false, with the parse refused, past the bound
    // of one value or of the budget.
    bool SpendText(const char* name, const Containers::IConstNamedAttributes& attributes);

    // From the builders: a picture file to be decoded, a 3D view's surface made. False, and the
    // parse refused (one message, the reading stops), past the load budget.
    // A picture counts once for the skin and its collection items, by the file it leads to, and
    // by the size its header declares, before anything decodes it; a file whose header does not
    // read as a picture's is not counted, and readable says not to decode it (no reader would).
    bool SpendPictureFile(const char* path, bool& readable);
    bool SpendSurface();
    // A history of the model (a parameter's or a curve's over time) that holds samples.
    bool SpendHistory(long long samples);
    // Counts a font the skin's texts ask for (its face, size, weight, slant and escapement as
    // one key), once a skin and once an opening; false, with the skin refused, past the bound.
    bool SpendFont(const std::string& font);
    // Counts what drawing a widget once will cost, in pixels (CSkinLoadBudget::MaxDrawnPixels);
    // false, with the skin refused, past the bound. The refusal names the element (the current
    // one when null).
    bool SpendDrawing(long long pixels, const char* element = nullptr);
    // Counts the pixels of a picture shown through a mask, once for each new pair (each pair
    // makes copies of the picture's size); false, with the skin refused, past the bound.
    bool SpendMaskedPicture(const char* image, const char* mask);
    // From every caller of the formula compiler, before it compiles formula: its characters
    // are counted in the load budget (compiling costs far more per character than reading).
    // False, and the parse refused, past the bound: the formula is then not compiled. A
    // formula of a curve or surface (id given) records its tokens as what evaluating it once
    // costs, for the plots drawing it.
    bool SpendFormula(const char* formula, const char* id = nullptr);
    // The tokens of the formula recorded for id by this parser (the pre-parse and the parse of
    // one skin): each is an operation evaluating it once; 0 for an id without one.
    long long GetFormulaEvaluationCost(const char* id) const;
    // The longest default text given to a string of this id in this parse, for the texts
    // showing it; 0 for an id without one.
    void NoteStringDefault(const char* id, const char* text);
    long long GetStringDefaultLength(const char* id) const;

private:
    // The element most recently read, which spending from the builders is charged to.
    const char* GetElementName() const;

    CSkinParser& parser;
    TSkinLoadBudget budget;
    bool ownBudget = true;
    long long expansionCount = 0;
    int expansionLimit;
    // A refusal (or the expansion limit's message) was said: no other speaks.
    bool expansionLimitReported = false;
    bool refused = false;
    // What this parse spent of each quantity (with what its items spent, for the parser of an
    // item: given back when the item goes).
    CItemSpending spending;
    // The tokens of each curve's or surface's formula, by id (SpendFormula).
    std::unordered_map<std::string, long long> formulaEvaluationCosts;
    // The characters of each string's default text, by id (NoteStringDefault).
    std::unordered_map<std::string, long long> stringDefaultLengths;
    // The opening the parses belong to (BeginOpening): what they spent (the budget of a parse
    // refers to it while the parse runs), and the files that failed (path, size and time of
    // change).
    std::shared_ptr<CSkinOpeningBudget> opening;
    std::set<std::string> failedInOpening;
};

} // namespace SkinEngine
} // namespace Orvex
