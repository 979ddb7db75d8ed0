/*
 * Keeps a set of named text values in a hash map whose keys are heap copies of the names, owned by
 * the set and freed by hand. SetAttribute is where entries are added, also when copying from
 * another set; the typed getters parse the stored text afresh on each read, going through
 * GetAttribute. The substitution functions at the end replace names written between two delimiters
 * with values from a set, in one text or in the values of a whole set. ForEachPair joins a names
 * walk and a values walk for both copying and substitution.
 */
#include "core/Containers/CNamedAttributes.h"

#include "core/Core/CFilePath.h"
#include "core/Core/StringFunctions.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <utility>
#include <vector>

namespace Orvex
{
namespace Containers
{

namespace
{

// Given to the map's constructor as its starting bucket count; the set still begins empty.
const std::size_t kInitialNames = 100;

// Walks a map's entries in its own order, giving each entry's name or value text.
template <class Map, bool Names> class CAttributesIterator : public IConstValueIterator<const char*>
{
public:
    // Starts at the end, so a new iterator reports IsDone until First is called. It refers to the
    // set's map without copying it, so it must not outlive the set.
    explicit CAttributesIterator(const Map& map) : map(map), current(map.end()) {}

    bool IsDone() const override { return current == map.end(); }
    void Reset() override { current = map.end(); }
    void First() override { current = map.begin(); }
    void Next() override
    {
        if (current != map.end())
            ++current;
    }
    const char* GetCurrent() const override
    {
        if (current == map.end())
            return nullptr;
        if constexpr (Names)
            return current->first;
        else
            return current->second.GetString();
    }

private:
    const Map& map;
    typename Map::const_iterator current;
};

// The copy comes from new[], so whoever ends up owning it releases it with delete[]. The text must
// not be null.
char* CopyText(const char* text)
{
    const std::size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

// The classic "C" locale, made once, so that parsing never depends on the process locale.
locale_t ClassicLocale()
{
    // Null if newlocale fails, in which case ParseHex falls back to plain strtoul.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// strtoul in base 16 as a build with 32-bit longs reads it, so that a stored colour means the
// same everywhere: a magnitude beyond 32 bits saturates to 0xFFFFFFFF, and a minus sign negates
// within 32 bits.
uint32_t ParseHex(const char* text)
{
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
    {
        // The sign is taken off here because strtoul would negate in the width of unsigned long.
        // With 64-bit longs "-2" would come back far beyond 32 bits and saturate to 0xFFFFFFFF,
        // instead of giving 0xFFFFFFFE.
        negative = *text == '-';
        ++text;
        // strtoul takes one sign only, directly before the digits.
        if (*text == '+' || *text == '-' || std::isspace(static_cast<unsigned char>(*text)))
            return 0;
    }
    const locale_t locale = ClassicLocale();
    // strtoul sets errno on overflow but does not clear it on success, so an old ERANGE would pass
    // for a new one.
    errno = 0;
    const unsigned long magnitude =
        locale ? strtoul_l(text, nullptr, 16, locale) : std::strtoul(text, nullptr, 16);
    if (errno == ERANGE || magnitude > 0xFFFFFFFFul)
        return 0xFFFFFFFFu;
    const uint32_t value = static_cast<uint32_t>(magnitude);
    return negative ? static_cast<uint32_t>(0u - value) : value;
}

// Walks the names and values of a set side by side.
template <class Visit> void ForEachPair(const IConstNamedAttributes& source, Visit visit)
{
    // Pairing relies on both iterators of an unchanged set following the same order, so visit must
    // not add or remove entries in source. If one walk is shorter, the pairs end with it. The
    // iterators belong to this function.
    IConstValueIterator<const char*>* names = source.CreateNamesIterator();
    IConstValueIterator<const char*>* values = source.CreateValuesIterator();
    if (names != nullptr && values != nullptr)
    {
        for (names->First(), values->First(); !names->IsDone() && !values->IsDone();
             names->Next(), values->Next())
            visit(names->GetCurrent(), values->GetCurrent());
    }
    delete names;
    delete values;
}

} // namespace

// The cast to signed char gives bytes above 127 the same hash whether plain char is signed or not.
// "ab" gives 5 * 97 + 98 = 583; long names simply wrap.
std::size_t CNamedAttributes::CNameHash::operator()(const char* name) const
{
    std::size_t h = 0;
    for (const char* c = name; *c != '\0'; ++c)
        h = 5 * h + static_cast<std::size_t>(static_cast<signed char>(*c));
    return h;
}

CNamedAttributes::CNamedAttributes() : attributes(kInitialNames) {}

CNamedAttributes::CNamedAttributes(const IConstNamedAttributes& source) : CNamedAttributes()
{
    CopyFrom(source);
}

// A memberwise copy would share the key pointers, and both sets would then delete the same names.
CNamedAttributes::CNamedAttributes(const CNamedAttributes& other) : CNamedAttributes()
{
    CopyFrom(other);
}

CNamedAttributes& CNamedAttributes::operator=(const CNamedAttributes& other)
{
    if (this != &other)
    {
        RemoveAllAttributes();
        CopyFrom(other);
    }
    return *this;
}

CNamedAttributes::~CNamedAttributes()
{
    RemoveAllAttributes();
}

// The returned text belongs to the set: the caller must not free it, nor rely on it once the
// attribute is changed or removed.
const char* CNamedAttributes::GetAttribute(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    const auto found = attributes.find(name);
    return found == attributes.end() ? nullptr : found->second.GetString();
}

IConstValueIterator<const char*>* CNamedAttributes::CreateNamesIterator() const
{
    return new CAttributesIterator<CMap, true>(attributes);
}

IConstValueIterator<const char*>* CNamedAttributes::CreateValuesIterator() const
{
    return new CAttributesIterator<CMap, false>(attributes);
}

// A null value is stored as empty text, so the attribute still exists afterwards.
void CNamedAttributes::SetAttribute(const char* name, const char* value)
{
    if (name == nullptr)
        return;
    // Looked up before a key is copied: an existing entry keeps its key, and emplacing a duplicate
    // would leave the new copy without an owner.
    const auto found = attributes.find(name);
    if (found != attributes.end())
    {
        found->second.SetString(value != nullptr ? value : "");
        return;
    }
    attributes.emplace(CopyText(name), Core::CCharString(value != nullptr ? value : ""));
}

void CNamedAttributes::RemoveAttribute(const char* name)
{
    if (name == nullptr)
        return;
    const auto found = attributes.find(name);
    if (found == attributes.end())
        return;
    // The key pointer is saved because erase destroys the entry holding it, and the text is freed
    // last so that the map never holds a dangling key.
    const char* key = found->first;
    attributes.erase(found);
    delete[] key;
}

void CNamedAttributes::RemoveAllAttributes()
{
    // From here until clear the map holds dangling keys, so no lookup may come between.
    for (auto& entry : attributes)
        delete[] entry.first;
    attributes.clear();
}

// Merges: names already present get the source's value and others stay. Assignment therefore
// empties the set first.
void CNamedAttributes::CopyFrom(const IConstNamedAttributes& source)
{
    if (&source == static_cast<const IConstNamedAttributes*>(this))
        return;
    ForEachPair(source, [this](const char* name, const char* value) { SetAttribute(name, value); });
}

int CNamedAttributes::GetIntAttribute(const char* name, int defaultValue) const
{
    int value = defaultValue;
    // A ParseInt result of zero or less selects the default, whatever was left in value.
    return Core::ParseInt(GetAttribute(name), value, 10) > 0 ? value : defaultValue;
}

float CNamedAttributes::GetFloatAttribute(const char* name, float defaultValue) const
{
    double value = 0.0;
    if (Core::ParseDouble(GetAttribute(name), value) == 0)
        return defaultValue;
    // Narrowing a finite double beyond the float range is undefined; give the infinity IEEE
    // narrowing would give.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        return value > 0 ? std::numeric_limits<float>::infinity()
                         : -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// A missing attribute equals nothing, not even a null text.
bool CNamedAttributes::IsAttributeEqual(const char* name, const char* text) const
{
    const char* value = GetAttribute(name);
    return value != nullptr && text != nullptr && std::strcmp(value, text) == 0;
}

std::array<unsigned char, 3>
CNamedAttributes::GetColorAttribute(const char* name, const unsigned char defaultColor[3]) const
{
    const char* value = GetAttribute(name);
    if (value == nullptr || value[0] != '#')
        return {defaultColor[0], defaultColor[1], defaultColor[2]};
    // "#FF8000" gives 255, 128, 0. Short forms are not expanded: "#F80" is 0x000F80 and gives 0,
    // 15, 128. A "#" without hex digits gives black, not the default.
    const uint32_t rgb = ParseHex(value + 1);
    return {static_cast<unsigned char>((rgb >> 16) & 0xFF),
            static_cast<unsigned char>((rgb >> 8) & 0xFF), static_cast<unsigned char>(rgb & 0xFF)};
}

char* CNamedAttributes::GetPathAttribute(const char* name, const char* basePath) const
{
    const char* value = GetAttribute(name);
    if (value == nullptr)
        return nullptr;
    Core::CFilePath path(basePath);
    path.AppendComponent(value);
    path.Normalize();
    char* text = path.Detach();
    // Null is kept for a missing attribute; an empty path becomes an owned empty text. The caller
    // owns the result either way.
    return text != nullptr ? text : CopyText("");
}

bool CNamedAttributes::ReplaceVariables(Core::CCharString& text, char delimiter) const
{
    return SubstituteNames(*this, text, delimiter);
}

bool CNamedAttributes::ReplaceVariablesInValues(INamedAttributes& target, char delimiter) const
{
    return SubstituteNamesInAttributes(*this, target, delimiter);
}

bool SubstituteNames(const IConstNamedAttributes& values, Core::CCharString& text, char delimiter)
{
    bool tooLong = false;
    return SubstituteNames(values, text, delimiter, std::numeric_limits<std::size_t>::max(),
                           tooLong);
}

// Inserted values are not searched again, so a value containing delimiters stays as it is. On
// false, text is unchanged. tooLong is only ever set to true here, so the caller clears it
// beforehand.
bool SubstituteNames(const IConstNamedAttributes& values, Core::CCharString& text, char delimiter,
                     std::size_t maxLength, bool& tooLong)
{
    if (delimiter == '\0')
        return false;
    int open = text.FindChar(delimiter, 0);
    if (open < 0)
        return false;
    const char* source = text.GetString();
    const std::size_t length = std::strlen(source);
    Core::CCharString out;
    Core::CCharString name;
    std::size_t outLength = 0;
    int copied = 0;
    bool replaced = false;
    // Each delimiter that closes an unknown name is tried as the next opening one. In "50% of %x%"
    // with x = 7, " of " is unknown, then "x" matches, giving "50% of 7".
    for (int close = text.FindChar(delimiter, open + 1); close >= 0;
         open = close, close = text.FindChar(delimiter, open + 1))
    {
        // A delimiter that closed a replaced name opens none: its text is already consumed.
        if (open < copied)
            continue;
        name.AssignSubString(text, open + 1, close - 1);
        const char* value = values.GetAttribute(name.GetString());
        if (value == nullptr)
            continue;
        const std::size_t valueLength = std::strlen(value);
        // The rest of the text after this name is still to come: counted now, so that the check
        // is made before anything is appended.
        const std::size_t kept = static_cast<std::size_t>(open - copied);
        const std::size_t rest = length - static_cast<std::size_t>(close + 1);
        // Measures the text as if no later name were replaced, so a value that passes the limit
        // fails even if later, shorter values would bring the length back under it.
        if (outLength + kept + valueLength + rest > maxLength)
        {
            tooLong = true;
            return false;
        }
        out.AppendBuffer(source + copied, open - copied);
        out.Append(value);
        outLength += kept + valueLength;
        copied = close + 1;
        replaced = true;
    }
    if (!replaced)
        return false;
    // source points into text, so the tail must be copied before text is assigned.
    out.Append(source + copied);
    text = out;
    return true;
}

bool SubstituteNamesInAttributes(const IConstNamedAttributes& values, INamedAttributes& attributes,
                                 char delimiter)
{
    bool tooLong = false;
    return SubstituteNamesInAttributes(values, attributes, delimiter,
                                       std::numeric_limits<std::size_t>::max(), tooLong);
}

// A value that would grow too long keeps its old text while the others are still replaced, so true
// and tooLong can come together. As nothing is stored during the walk, replacements read the
// original values even when both sets are the same.
bool SubstituteNamesInAttributes(const IConstNamedAttributes& values, INamedAttributes& attributes,
                                 char delimiter, std::size_t maxLength, bool& tooLong)
{
    // Changes are stored after the walk: setting values may disturb the target's iterators.
    std::vector<std::pair<Core::CCharString, Core::CCharString>> changed;
    ForEachPair(attributes,
                [&](const char* name, const char* value)
                {
                    Core::CCharString text(value);
                    if (SubstituteNames(values, text, delimiter, maxLength, tooLong))
                        changed.emplace_back(Core::CCharString(name), std::move(text));
                });
    for (const auto& entry : changed)
        attributes.SetAttribute(entry.first.GetString(), entry.second.GetString());
    return !changed.empty();
}

} // namespace Containers
} // namespace Orvex
