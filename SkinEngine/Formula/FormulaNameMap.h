#pragma once

#include "core/Containers/IConstValueIterator.h"
#include "core/Core/CCharString.h"

#include <cstddef>

namespace Orvex::SkinEngine::Formula
{

// Hash of the maps keyed by a parameter name: h = 5 * h + c over the bytes of the text, each
// taken as a signed char. Names compare byte for byte (strcmp), so they are case-sensitive.
struct CFormulaNameHash
{
    std::size_t operator()(const Core::CCharString& name) const
    {
        std::size_t h = 0;
        for (const char* c = name.GetString(); *c != '\0'; ++c)
            h = 5 * h + static_cast<std::size_t>(static_cast<signed char>(*c));
        return h;
    }
};

struct CFormulaNameEquals
{
    bool operator()(const Core::CCharString& a, const Core::CCharString& b) const
    {
        return a.IsEqual(b);
    }
};

// The names of a map keyed by CCharString, in the map's own (bucket) order. A new iterator has no
// current element until First; GetCurrent gives the map's own copy of the name. The map must
// outlive the iterator and stay unchanged while it is walked.
template <class Map>
class TFormulaNamesIterator : public Containers::IConstValueIterator<const char*>
{
public:
    explicit TFormulaNamesIterator(const Map& map) : map(map), current(map.end()) {}

    bool IsDone() const override { return !positioned || current == map.end(); }
    void Reset() override { positioned = false; }
    void First() override
    {
        current = map.begin();
        positioned = true;
    }
    void Next() override
    {
        if (!IsDone())
            ++current;
    }
    const char* GetCurrent() const override { return current->first.GetString(); }

private:
    const Map& map;
    typename Map::const_iterator current;
    bool positioned = false;
};

} // namespace Orvex::SkinEngine::Formula
