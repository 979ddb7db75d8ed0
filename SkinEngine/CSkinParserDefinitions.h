#pragma once

#include "SkinEngine/CDefineParser.h"
#include "core/Core/CCharString.h"

#include <vector>

namespace Orvex
{
namespace SkinEngine
{

// The skin's element definitions as a parse meets them: the table, whether a DEFINE or an
// UNDEFINE is open (its elements define or remove names), and the definitions an element start
// and an element end are going through, so that a chain that loops or runs too long is refused.
class CSkinParserDefinitions : public CDefineParser
{
public:
    // Definitions one element may go through before it reaches a handled name.
    static constexpr int MaxDefinitionChain = 64;
    enum class EChain
    {
        Start,
        End
    };

    using CDefineParser::CDefineParser;

    bool OnDefineStart(const Containers::IConstNamedAttributes&)
    {
        defining = true;
        return true;
    }
    bool OnDefineEnd()
    {
        defining = false;
        return true;
    }
    bool OnUndefineStart(const Containers::IConstNamedAttributes&)
    {
        undefining = true;
        return true;
    }
    bool OnUndefineEnd()
    {
        undefining = false;
        return true;
    }
    bool IsDefining() const { return defining; }
    bool IsUndefining() const { return undefining; }

    // An element's start or end goes on as its base: false when the base leads back into the
    // chain or the chain is full (refusal, when given, says why), else the element joins the
    // chain until Leave.
    bool Follow(EChain chain, const char* name, const Core::CCharString& base,
                Core::CCharString* refusal);
    void Leave(EChain chain) { Chain(chain).pop_back(); }

    // A parse starts or ends: no DEFINE or UNDEFINE open, no chain, and at the end no
    // definition.
    void StartParse()
    {
        defining = false;
        undefining = false;
        startChain.clear();
        endChain.clear();
    }
    void FinishParse()
    {
        StartParse();
        Clear();
    }

private:
    std::vector<Core::CCharString>& Chain(EChain chain)
    {
        return chain == EChain::Start ? startChain : endChain;
    }

    bool defining = false;
    bool undefining = false;
    std::vector<Core::CCharString> startChain;
    std::vector<Core::CCharString> endChain;
};

} // namespace SkinEngine
} // namespace Orvex
