// What a parse spends of its load budget, and the backstops (processor time, memory) no skin can
// dodge.

#include "SkinEngine/CSkinParserBudget.h"

#include "SkinEngine/CSkinParser.h"

#include "SkinEngine/Formula/CFormulaParse.h"
#include "core/Core/CFilePath.h"
#include "core/Core/Utf8.h"
#include "graphics/ImageFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <sys/stat.h>

namespace Orvex
{
namespace SkinEngine
{

// Charges what a skin parse consumes to a load budget and turns a passed bound into a refusal.
// Amounts go through AddSpent into two ledgers, one for the parse and one for the opening that
// several parses can share; CheckSpent compares the totals and Refuse fails the parser with a
// single message. The refused flag then stays set until StartParse, and the specific Spend methods
// test it before doing any work. BeginOpening must come before StartParse, which ties the new
// budget to the opening. A parser given another's budget through SetLoadBudget charges it as a
// collection item, with totals and bounds of its own for costs that are not shared.
CSkinParserBudget::CSkinParserBudget(CSkinParser& parser)
    : parser(parser), budget(std::make_shared<CSkinLoadBudget>(CSkinLoadBudget::MaxElements)),
      expansionLimit(static_cast<int>(CSkinLoadBudget::MaxElements))
{
}

const char* CSkinParserBudget::GetElementName() const
{
    return parser.GetCurrentElementName();
}

// Built from the resolved path, the size and the modification time down to nanoseconds, so a file
// edited during the opening gets a new identity and is no longer taken for the one that failed.
// Empty when no opening runs or the file cannot be resolved or examined.
std::string CSkinParserBudget::GetOpeningIdentity(const char* file) const
{
    if (opening == nullptr || file == nullptr)
        return std::string();
    struct stat status;
    char* canonical = realpath(file, nullptr);
    std::string identity;
    if (canonical != nullptr && stat(canonical, &status) == 0)
        identity = std::string(canonical) + '\n' + std::to_string(status.st_size) + '\n' +
                   std::to_string(status.st_mtim.tv_sec) + '.' +
                   std::to_string(status.st_mtim.tv_nsec);
    // realpath allocates its result, so it is released here on both outcomes; free accepts the
    // null of a failed lookup.
    std::free(canonical);
    return identity;
}

// An empty identity matches nothing, so outside an opening no file counts as failed.
bool CSkinParserBudget::HasFailedInOpening(const std::string& identity) const
{
    return !identity.empty() && failedInOpening.count(identity) != 0;
}

void CSkinParserBudget::MarkFailedInOpening(const std::string& identity)
{
    if (!identity.empty())
        failedInOpening.insert(identity);
}

// Clears the counters and the refusal of this parser. With a borrowed budget the ledger itself is
// left alone, so successive items add up in the same totals.
void CSkinParserBudget::StartParse()
{
    expansionCount = 0;
    expansionLimitReported = false;
    refused = false;
    spending = CItemSpending();
    // Items of an earlier parse keep the budget they draw from; this parse starts a new one, in
    // the opening if there is one.
    if (ownBudget)
    {
        budget = std::make_shared<CSkinLoadBudget>(expansionLimit);
        budget->opening = opening;
    }
}

// Detaches the opening from the parser's own budget. Items that still hold this budget afterwards
// are measured against its parse and item bounds only, and the time and memory checks find no
// opening to compare with. A borrowed budget is left to the parser that owns it.
void CSkinParserBudget::FinishParse()
{
    if (ownBudget)
        budget->opening.reset();
}

// Starts with empty totals and forgets earlier failures. A budget already in use keeps its
// previous opening until the next StartParse replaces it.
void CSkinParserBudget::BeginOpening(double processorSeconds, long long memoryGrowth)
{
    opening = std::make_shared<CSkinOpeningBudget>();
    opening->processorSecondsBound = processorSeconds;
    opening->memoryGrowthBound = memoryGrowth;
    failedInOpening.clear();
}

// Swaps in an opening with nothing spent. The bounds handed to BeginOpening are not carried over,
// while the files marked as failed stay marked. Does nothing outside an opening.
void CSkinParserBudget::BeginLastFallback()
{
    if (opening != nullptr)
        opening = std::make_shared<CSkinOpeningBudget>();
}

// Within the bound, or without an opening, the answer is still false once the parse was refused,
// so a caller needs no separate test.
bool CSkinParserBudget::CheckProcessorTime(const char* name)
{
    const CSkinOpeningBudget* const current = budget->opening.get();
    if (current == nullptr || !current->IsPastProcessorBound())
        return !refused;
    Core::CCharString phrase;
    phrase.Format("more than %g seconds of processor time in one opening",
                  current->processorSecondsBound);
    // The phrase already names its bound; -1 tells RefusalText to use it as it stands.
    return Refuse(name, phrase.GetString(), -1);
}

bool CSkinParserBudget::CheckMemory(const char* name)
{
    const CSkinOpeningBudget* const current = budget->opening.get();
    if (current == nullptr || !current->IsPastMemoryBound())
        return !refused;
    Core::CCharString phrase;
    // Whole megabytes, rounded down: a bound of 1610612736 bytes reads as 1536 MB.
    phrase.Format("more than %lld MB of memory in one opening",
                  current->memoryGrowthBound / (1024 * 1024));
    return Refuse(name, phrase.GetString(), -1);
}

// Only adds, so a caller can count first and check later, as CountElement does. inOpening is false
// for something an earlier parse of the same opening already paid for: this budget is charged, the
// opening is not.
void CSkinParserBudget::AddSpent(ESkinCost what, long long amount, bool inOpening)
{
    const int i = static_cast<int>(what);
    // Shared costs go into the common total even for an item; the others are kept apart, so items
    // and the main parse are measured against separate bounds.
    const bool asItem = !ownBudget && !SkinCostBounds[i].IsShared();
    (asItem ? budget->itemsSpent : budget->spent)[i] += amount;
    spending.spent[i] += amount;
    if (CSkinOpeningBudget* const current = budget->opening.get(); current != nullptr && inOpening)
        (asItem ? current->itemsSpent : current->spent)[i] += amount;
}

// Tests the totals without looking at an earlier refusal. The parse or item bound is tried before
// the opening's, and a bound of zero or less means no limit.
bool CSkinParserBudget::CheckSpent(ESkinCost what, const char* name)
{
    const int i = static_cast<int>(what);
    const CSkinCostBound& limits = SkinCostBounds[i];
    const bool asItem = !ownBudget && !limits.IsShared();
    const std::string counted =
        std::string(limits.counted) + (asItem ? " in collection items" : "");
    long long bound = asItem ? limits.items : limits.parse;
    // The element bound comes from the budget instead of the table, because SetExpansionLimit can
    // change it for one parser.
    if (what == ESkinCost::Elements)
        bound = asItem ? budget->itemsLimit : budget->limit;
    // Reaching the bound is allowed: with a bound of 100, a total of 100 passes and 101 is
    // refused.
    if (bound > 0 && (asItem ? budget->itemsSpent : budget->spent)[i] > bound)
        return Refuse(name, counted.c_str(), bound);
    const CSkinOpeningBudget* const current = budget->opening.get();
    if (current == nullptr)
        return true;
    const long long openingBound = asItem ? limits.openingItems : limits.opening;
    if (openingBound > 0 && (asItem ? current->itemsSpent : current->spent)[i] > openingBound)
        return Refuse(name, (counted + " in one opening").c_str(), openingBound);
    return true;
}

// The amount is added before the check and stays on the ledger when it is refused.
bool CSkinParserBudget::Spend(ESkinCost what, long long amount, const char* name, bool inOpening)
{
    AddSpent(what, amount, inOpening);
    return CheckSpent(what, name);
}

// Stored for budgets made later as well. A borrowed budget keeps its owner's limit, but the new
// value still bounds this parser's own count in CheckExpansionLimit.
void CSkinParserBudget::SetExpansionLimit(int limit)
{
    expansionLimit = limit;
    if (ownBudget)
        budget->limit = limit;
}

// Null returns the parser to a budget of its own, which joins the opening only at the next
// StartParse.
void CSkinParserBudget::SetLoadBudget(const TSkinLoadBudget& shared)
{
    ownBudget = shared == nullptr;
    budget = ownBudget ? std::make_shared<CSkinLoadBudget>(expansionLimit) : shared;
}

// Counted twice: expansionCount covers this parser alone, while the ledger may be shared with
// others.
void CSkinParserBudget::CountElement()
{
    ++expansionCount;
    AddSpent(ESkinCost::Elements, 1);
}

bool CSkinParserBudget::CheckExpansionLimit(const char* name)
{
    if (refused)
        return false;
    // Stops a parse that has already failed and has reached the error cap. It sets refused
    // directly instead of calling Refuse, since the reason is the number of errors and not the
    // budget; a later Refuse then adds no second message.
    if (!parser.success && parser.errorMessages >= CSkinParser::MaxErrorMessages)
    {
        Core::CCharString text;
        text.Format("%s: more than %d errors, the rest of the skin is not read", name,
                    CSkinParser::MaxErrorMessages);
        parser.AddMessage(0, text.GetString());
        refused = true;
        return false;
    }
    if (expansionCount > expansionLimit)
        return Refuse(name, "elements", expansionLimit);
    return CheckProcessorTime(name) && CheckSpent(ESkinCost::Elements, name);
}

// For name "list", what "elements" and bound 100, the text in brackets is "more than 100
// elements".
std::string CSkinParserBudget::RefusalText(const char* name, const char* what, long long bound,
                                           const char* file)
{
    Core::CCharString text;
    // What names its bound itself ("formulas costing more than %lld ...") or is counted.
    Core::CCharString counted;
    // A negative bound marks a finished phrase. In the next case what serves as the format string,
    // so it may hold one %lld and no other conversion.
    if (bound < 0)
        counted.SetString(what);
    else if (std::strstr(what, "%lld") != nullptr)
        counted.Format(what, bound);
    else
        counted.Format("more than %lld %s", bound, what);
    text.Format("%s: skin refused, it needs more than its load budget allows (%s)",
                name != nullptr ? name : "", counted.GetString());
    if (file != nullptr && file[0] != 0)
    {
        text.Append(" (");
        text.Append(file);
        text.Append(")");
    }
    return text.GetString();
}

// Answers false in every case, so callers can return its result directly. Only the first refusal
// of a parse is reported; later ones just keep the parse failed.
bool CSkinParserBudget::Refuse(const char* name, const char* what, long long bound)
{
    parser.success = false;
    if (!refused && !expansionLimitReported)
    {
        expansionLimitReported = true;
        // The file the bound was passed in (a collection item names the file it was recorded
        // from).
        parser.AddMessage(
            0, RefusalText(name, what, bound, parser.files.GetRelativeCurrentFile().GetString())
                   .c_str());
    }
    refused = true;
    return false;
}

// Charges the byte lengths of all values together: values of 5 and 7 bytes cost 12. One value over
// the bound refuses the element before anything is added to the ledger.
bool CSkinParserBudget::SpendText(const char* name,
                                  const Containers::IConstNamedAttributes& attributes)
{
    bool tooLong = false;
    long long spent = 0;
    std::unique_ptr<Containers::IConstValueIterator<const char*>> values(
        attributes.CreateValuesIterator());
    for (values->First(); !values->IsDone(); values->Next())
    {
        const std::size_t length = std::strlen(values->GetCurrent());
        tooLong = tooLong || length > CSkinLoadBudget::MaxTextValue;
        spent += static_cast<long long>(length);
    }
    if (tooLong)
        return Refuse(name, "bytes in one attribute", CSkinLoadBudget::MaxTextValue);
    return Spend(ESkinCost::TextBytes, spent, name);
}

// The answer says whether the parse may go on, readable whether the picture's size could be read.
// A file without a readable header therefore gives true with readable false, and costs nothing.
bool CSkinParserBudget::SpendPictureFile(const char* path, bool& readable)
{
    readable = false;
    if (refused)
        return false;
    if (path == nullptr)
        return true;
    if (!CheckProcessorTime(GetElementName()) || !CheckMemory(GetElementName()))
        return false;
    // Counted by the file it leads to, as the pictures are cached.
    char* resolved = realpath(path, nullptr);
    const std::string key(resolved != nullptr ? resolved : path);
    std::free(resolved);
    if (budget->picturePaths.count(key) != 0)
    {
        readable = true;
        return true;
    }
    // By the size its header declares, before anything decodes it.
    Core::C2DSize size(0, 0);
    if (!Graphics::ReadImageFileSize(path, size))
        return true;
    readable = true;
    budget->picturePaths.insert(key);
    // Widened before multiplying: 50000 by 50000 is 2500000000 pixels, more than a 32-bit signed
    // integer holds.
    const long long decoded = static_cast<long long>(size.width) * size.height;
    // Decoded already by an earlier parse of the opening, and still cached.
    CSkinOpeningBudget* const inOpening = budget->opening.get();
    // insert reports whether the key was new, so this both records the picture for the opening and
    // tells whether the opening must be charged.
    const bool newInOpening = inOpening == nullptr || inOpening->picturePaths.insert(key).second;
    return Spend(ESkinCost::Pictures, 1, GetElementName(), newInOpening) &&
           Spend(ESkinCost::PicturePixels, decoded, GetElementName(), newInOpening);
}

// Charges pixels by the image's size, without counting another picture. The key holds both paths,
// so the same image under a different mask is charged again, while a repeated pair is free.
bool CSkinParserBudget::SpendMaskedPicture(const char* image, const char* mask)
{
    if (refused)
        return false;
    if (image == nullptr || mask == nullptr)
        return true;
    if (!CheckMemory(GetElementName()))
        return false;
    char* resolvedImage = realpath(image, nullptr);
    char* resolvedMask = realpath(mask, nullptr);
    // Not a path: no file's realpath starts so.
    const std::string key = std::string("mask\n") + (resolvedImage ? resolvedImage : image) + '\n' +
                            (resolvedMask ? resolvedMask : mask);
    std::free(resolvedImage);
    std::free(resolvedMask);
    if (budget->picturePaths.count(key) != 0)
        return true;
    Core::C2DSize size(0, 0);
    if (!Graphics::ReadImageFileSize(image, size))
        return true;
    budget->picturePaths.insert(key);
    CSkinOpeningBudget* const inOpening = budget->opening.get();
    const bool newInOpening = inOpening == nullptr || inOpening->picturePaths.insert(key).second;
    return Spend(ESkinCost::PicturePixels, static_cast<long long>(size.width) * size.height,
                 GetElementName(), newInOpening);
}

bool CSkinParserBudget::SpendFont(const std::string& font)
{
    if (refused)
        return false;
    if (!CheckProcessorTime(GetElementName()))
        return false;
    // A font is charged once per budget; asking for it again costs nothing.
    if (!budget->fonts.insert(font).second)
        return true;
    CSkinOpeningBudget* const inOpening = budget->opening.get();
    const bool newInOpening = inOpening == nullptr || inOpening->fonts.insert(font).second;
    return Spend(ESkinCost::Fonts, 1, GetElementName(), newInOpening);
}

// Nothing is remembered between calls, so drawing the same area twice is charged twice.
bool CSkinParserBudget::SpendDrawing(long long pixels, const char* element)
{
    if (refused)
        return false;
    if (pixels <= 0)
        return true;
    return Spend(ESkinCost::DrawnPixels, pixels, element != nullptr ? element : GetElementName());
}

// The bound is in bytes: 250 ASCII characters become the first 200 followed by the three dots.
Core::CCharString CSkinParser::QuoteBounded(const char* text)
{
    if (text == nullptr)
        return Core::CCharString("");
    std::size_t length = std::strlen(text);
    if (length <= static_cast<std::size_t>(MaxQuotedCharacters))
        return Core::CCharString(text);
    // Cut before a character, not inside one.
    length = Core::Utf8CharacterStart(std::string_view(text, length), MaxQuotedCharacters);
    Core::CCharString quoted(std::string(text, length).c_str());
    quoted.Append("...");
    return quoted;
}

// Length plus a fixed price per token, so a short formula dense with operators costs more than its
// length suggests. SpendFormula adds the price of the compilation on top.
long long CSkinParser::FormulaCost(const char* formula)
{
    if (formula == nullptr)
        return 0;
    return static_cast<long long>(std::strlen(formula)) +
           CSkinLoadBudget::FormulaTokenCost * Formula::CFormulaParse::Measure(formula).tokens;
}

// Goes from cheap to expensive: the shape is measured and bounded first, then the cost is charged,
// and only a formula that was paid for is parsed.
bool CSkinParserBudget::SpendFormula(const char* formula, const char* id)
{
    if (refused)
        return false;
    if (!CheckProcessorTime(GetElementName()))
        return false;
    // Measured on the lexer's own tokens: a chain too long for any tree the compiler accepts is
    // refused here, with the skin and its bound named, instead of failing as an invalid formula.
    const Formula::CFormulaParse::CShape shape = Formula::CFormulaParse::Measure(formula);
    // The test is on levels, the message on operators: a+b+c has two operators but three levels,
    // hence the minus one.
    if (shape.leastDepth > Formula::CFormulaParse::MaxDepth)
        return Refuse(GetElementName(),
                      "a formula chaining more than %lld binary operators on one level",
                      Formula::CFormulaParse::MaxDepth - 1);
    if (shape.parenthesisDepth > Formula::CFormulaParse::MaxParenthesisDepth)
        return Refuse(GetElementName(), "a formula nesting parentheses more than %lld deep",
                      Formula::CFormulaParse::MaxParenthesisDepth);
    if (shape.parentheses > Formula::CFormulaParse::MaxParentheses)
        return Refuse(GetElementName(), "a formula opening more than %lld parentheses",
                      Formula::CFormulaParse::MaxParentheses);
    const long long length =
        CSkinLoadBudget::FormulaCompileCost +
        (formula != nullptr ? static_cast<long long>(std::strlen(formula)) : 0) +
        CSkinLoadBudget::FormulaTokenCost * shape.tokens;
    if (!Spend(ESkinCost::FormulaCost, length, GetElementName()))
        return false;
    // The chains are within their bound; a tree too deep all the same (chains in groups, signs)
    // is refused naming its bound rather than failing as an invalid formula. Parsing is a
    // fraction of what compiling costs.
    Formula::CFormulaParse parse(formula);
    // Only excessive depth is refused. A formula that fails to parse for another reason still
    // passes with true, its cost charged.
    if (parse.Parse() == nullptr && parse.IsTooDeep())
        return Refuse(GetElementName(), "a formula whose tree is deeper than %lld levels",
                      Formula::CFormulaParse::MaxTreeDepth);
    if (id != nullptr && id[0] != '\0')
    {
        // A new id starts at 0. When an id is used again the larger count stays: 12 tokens
        // followed by 5 leaves 12.
        long long& cost = formulaEvaluationCosts[id];
        cost = std::max(cost, shape.tokens);
    }
    return true;
}

long long CSkinParserBudget::GetFormulaEvaluationCost(const char* id) const
{
    if (id == nullptr)
        return 0;
    const auto found = formulaEvaluationCosts.find(id);
    return found != formulaEvaluationCosts.end() ? found->second : 0;
}

// Keeps the longest default seen for an id, in bytes, so the order in which defaults arrive does
// not matter.
void CSkinParserBudget::NoteStringDefault(const char* id, const char* text)
{
    if (id == nullptr || id[0] == '\0' || text == nullptr)
        return;
    long long& length = stringDefaultLengths[id];
    length = std::max(length, static_cast<long long>(std::strlen(text)));
}

long long CSkinParserBudget::GetStringDefaultLength(const char* id) const
{
    if (id == nullptr)
        return 0;
    const auto found = stringDefaultLengths.find(id);
    return found != stringDefaultLengths.end() ? found->second : 0;
}

bool CSkinParserBudget::SpendHistory(long long samples)
{
    if (refused)
        return false;
    return Spend(ESkinCost::HistorySamples, samples, GetElementName());
}

bool CSkinParserBudget::SpendSurface()
{
    if (refused)
        return false;
    return Spend(ESkinCost::Surfaces, 1, GetElementName());
}

} // namespace SkinEngine
} // namespace Orvex
