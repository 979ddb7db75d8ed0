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

    // See CSkinParser::BeginOpening and BeginLastFallback.
    void BeginOpening(double processorSeconds, long long memoryGrowth);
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
    void SetExpansionLimit(int limit);
    void SetLoadBudget(const TSkinLoadBudget& shared);
    long long GetExpansionCount() const { return expansionCount; }
    CItemSpending GetItemSpending() const { return spending; }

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
    bool CheckProcessorTime(const char* name);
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

    // The builders' spending: see CSkinParser.
    bool SpendText(const char* name, const Containers::IConstNamedAttributes& attributes);
    bool SpendPictureFile(const char* path, bool& readable);
    bool SpendMaskedPicture(const char* image, const char* mask);
    bool SpendFont(const std::string& font);
    bool SpendDrawing(long long pixels, const char* element);
    bool SpendFormula(const char* formula, const char* id);
    bool SpendHistory(long long samples);
    bool SpendSurface();
    long long GetFormulaEvaluationCost(const char* id) const;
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
