#pragma once

#include "SkinEngine/Formula/TFormulaObjects.h"
#include "core/Containers/TStdConstValueIterator.h"
#include "core/Core/CCharString.h"
#include "core/CoreUtilities/CCharStringHash.h"
#include "math/CBinaryFunctionProxy.h"
#include "math/CFunctionProxy.h"
#include "math/TIParametrizedFunction.h"

#include <unordered_map>
#include <vector>

namespace Orvex::SkinEngine::Formula
{

// A compiled formula of kind I with named placeholders: value parameters (numbers, 0 until set),
// function parameters (curve proxies, the identity until set) and binary-function parameters
// (surface proxies, the average of their two arguments until set). A parametrized builder
// registers each placeholder under its name while it builds the tree that owns it; the entry point
// then hands it that tree (SetFunction). Afterwards the names and the tree never change: the owner
// lists the names, sets the placeholders by name and evaluates GetFunction's object. No lock: set
// operations and evaluation come from one thread at a time.
template <class I> class TParametrizedFunction : public virtual Math::TIParametrizedFunction<I>
{
public:
    using CNumber = typename TFormulaObjects<I>::CNumber;

    TParametrizedFunction();
    // Deletes the lists, then the result with every placeholder in it.
    ~TParametrizedFunction() override;
    TParametrizedFunction(const TParametrizedFunction&) = delete;
    TParametrizedFunction& operator=(const TParametrizedFunction&) = delete;

    I* GetFunction() override;
    bool SetParameter(const char* name, float value) override;
    bool SetFunctionParameter(const char* name, const Math::IFunction& function) override;
    bool SetBinaryFunctionParameter(const char* name,
                                    const Math::IBinaryFunction& function) override;
    Containers::IConstValueIterator<const char*>* GetParameterNames() override;
    Containers::IConstValueIterator<const char*>* GetFunctionParameterNames() override;
    Containers::IConstValueIterator<const char*>* GetBinaryFunctionParameterNames() override;

    // Deletes the current result and keeps function (owned) in its place.
    virtual void SetFunction(I* function);

    // Registration by the builders: appends the placeholder to the list of its name (placeholders
    // are owned by the tree being built, not by the lists). False, and nothing registered, for a
    // null or empty name or a null placeholder.
    bool AddParameter(const char* name, CNumber* placeholder);
    bool AddFunctionParameter(const char* name, Math::CFunctionProxy* placeholder);
    bool AddBinaryFunctionParameter(const char* name, Math::CBinaryFunctionProxy* placeholder);

private:
    template <class P> using TPlaceholders = std::vector<P*>;
    template <class P>
    using TPlaceholderMap =
        std::unordered_map<Core::CCharString, TPlaceholders<P>*, CoreUtilities::CCharStringHash,
                           CoreUtilities::CCharStringEquals>;

    template <class P> static bool Add(TPlaceholderMap<P>& map, const char* name, P* placeholder);
    template <class P> static TPlaceholders<P>* Find(TPlaceholderMap<P>& map, const char* name);
    template <class P, class F>
    static bool SetTargets(TPlaceholderMap<P>& map, const char* name, const F& function,
                           long long maxDepth);
    // The levels a placeholder's target may nest: the bound less the formula's own tree.
    long long GetTargetMaxDepth() const;
    template <class P> static void DeleteLists(TPlaceholderMap<P>& map);

    TPlaceholderMap<CNumber> parameters;
    TPlaceholderMap<Math::CFunctionProxy> functionParameters;
    TPlaceholderMap<Math::CBinaryFunctionProxy> binaryFunctionParameters;
    I* function = nullptr;
    // The levels of the formula's own tree, its placeholders at their defaults.
    long long ownDepth = 1;
};

extern template class TParametrizedFunction<Math::IConstant>;
extern template class TParametrizedFunction<Math::IFunction>;
extern template class TParametrizedFunction<Math::IBinaryFunction>;

} // namespace Orvex::SkinEngine::Formula
