#include "SkinEngine/Formula/TParametrizedFunction.h"

#include "math/FunctionCount.h"

namespace Orvex::SkinEngine::Formula
{

namespace
{

// The names of a placeholder map, in the map's own (bucket) order; no current name until First.
template <class Map> Containers::IConstValueIterator<const char*>* NewNamesIterator(const Map& map)
{
    return new Containers::TStdConstValueIterator<
        const char*, Map,
        Containers::TStdPairFirstValueAccess<const char*, typename Map::value_type>>(map);
}

} // namespace

namespace
{
// The maps start with room for a hundred names, enough for any formula of a skin.
constexpr std::size_t initialBuckets = 100;
} // namespace

template <class I>
TParametrizedFunction<I>::TParametrizedFunction()
    : parameters(initialBuckets), functionParameters(initialBuckets),
      binaryFunctionParameters(initialBuckets)
{
}

template <class I> TParametrizedFunction<I>::~TParametrizedFunction()
{
    DeleteLists(parameters);
    DeleteLists(functionParameters);
    DeleteLists(binaryFunctionParameters);
    delete function;
    function = nullptr;
}

template <class I> I* TParametrizedFunction<I>::GetFunction()
{
    return function;
}

template <class I> bool TParametrizedFunction<I>::SetParameter(const char* name, float value)
{
    TPlaceholders<CNumber>* placeholders = Find(parameters, name);
    if (placeholders == nullptr)
        return false;
    bool set = false;
    for (CNumber* placeholder : *placeholders)
    {
        if (placeholder == nullptr)
            continue;
        placeholder->SetValue(value);
        set = true;
    }
    return set;
}

template <class I>
bool TParametrizedFunction<I>::SetFunctionParameter(const char* name,
                                                    const Math::IFunction& function)
{
    return SetTargets(functionParameters, name, function, GetTargetMaxDepth());
}

template <class I>
bool TParametrizedFunction<I>::SetBinaryFunctionParameter(const char* name,
                                                          const Math::IBinaryFunction& function)
{
    return SetTargets(binaryFunctionParameters, name, function, GetTargetMaxDepth());
}

template <class I>
Containers::IConstValueIterator<const char*>* TParametrizedFunction<I>::GetParameterNames()
{
    return NewNamesIterator<TPlaceholderMap<CNumber>>(parameters);
}

template <class I>
Containers::IConstValueIterator<const char*>* TParametrizedFunction<I>::GetFunctionParameterNames()
{
    return NewNamesIterator<TPlaceholderMap<Math::CFunctionProxy>>(functionParameters);
}

template <class I>
Containers::IConstValueIterator<const char*>*
TParametrizedFunction<I>::GetBinaryFunctionParameterNames()
{
    return NewNamesIterator<TPlaceholderMap<Math::CBinaryFunctionProxy>>(binaryFunctionParameters);
}

template <class I> void TParametrizedFunction<I>::SetFunction(I* newFunction)
{
    if (newFunction == function)
        return;
    delete function;
    function = newFunction;
    ownDepth = function != nullptr ? function->CountDepth(Math::FunctionCount::MaxDepth) : 1;
}

template <class I> long long TParametrizedFunction<I>::GetTargetMaxDepth() const
{
    return ownDepth < Math::FunctionCount::MaxDepth ? Math::FunctionCount::MaxDepth - ownDepth : 0;
}

template <class I>
bool TParametrizedFunction<I>::AddParameter(const char* name, CNumber* placeholder)
{
    return Add(parameters, name, placeholder);
}

template <class I>
bool TParametrizedFunction<I>::AddFunctionParameter(const char* name,
                                                    Math::CFunctionProxy* placeholder)
{
    return Add(functionParameters, name, placeholder);
}

template <class I>
bool TParametrizedFunction<I>::AddBinaryFunctionParameter(const char* name,
                                                          Math::CBinaryFunctionProxy* placeholder)
{
    return Add(binaryFunctionParameters, name, placeholder);
}

template <class I>
template <class P>
bool TParametrizedFunction<I>::Add(TPlaceholderMap<P>& map, const char* name, P* placeholder)
{
    if (name == nullptr || name[0] == '\0' || placeholder == nullptr)
        return false;
    TPlaceholders<P>*& placeholders = map[Core::CCharString(name)];
    if (placeholders == nullptr)
        placeholders = new TPlaceholders<P>();
    placeholders->push_back(placeholder);
    return true;
}

template <class I>
template <class P>
typename TParametrizedFunction<I>::template TPlaceholders<P>*
TParametrizedFunction<I>::Find(TPlaceholderMap<P>& map, const char* name)
{
    if (name == nullptr)
        return nullptr;
    auto entry = map.find(Core::CCharString(name));
    if (entry == map.end() || entry->second == nullptr || entry->second->empty())
        return nullptr;
    return entry->second;
}

// The first placeholder owns one copy of function and the later ones borrow it, so that every
// occurrence of the name evaluates the same, newest curve. Each placeholder deletes its previous
// target itself when it owned it; the copy is made first, so function may even be a part of the
// previous target.
template <class I>
template <class P, class F>
bool TParametrizedFunction<I>::SetTargets(TPlaceholderMap<P>& map, const char* name,
                                          const F& function, long long maxDepth)
{
    TPlaceholders<P>* placeholders = Find(map, name);
    if (placeholders == nullptr)
        return false;
    // A function past the bound of what a combination may hold, or one that would nest the
    // formula past the levels a curve may have, is not copied in: the name reads its default
    // (formulas that each take the one before twice would double at every step; formulas that
    // each take the one before once would nest a level deeper at every step).
    if (!Math::FunctionCount::IsWithinBounds(function, maxDepth))
    {
        for (P* placeholder : *placeholders)
        {
            if (placeholder != nullptr)
                placeholder->SetTarget(nullptr, 0);
        }
        return true;
    }
    const F* copy = nullptr;
    for (P* placeholder : *placeholders)
    {
        if (placeholder == nullptr)
            continue;
        if (copy == nullptr)
        {
            copy = function.Clone();
            placeholder->SetTarget(copy, 1);
        }
        else
        {
            placeholder->SetTarget(copy, 0);
        }
    }
    return copy != nullptr;
}

template <class I>
template <class P>
void TParametrizedFunction<I>::DeleteLists(TPlaceholderMap<P>& map)
{
    for (auto& entry : map)
    {
        delete entry.second;
        entry.second = nullptr;
    }
    map.clear();
}

template class TParametrizedFunction<Math::IConstant>;
template class TParametrizedFunction<Math::IFunction>;
template class TParametrizedFunction<Math::IBinaryFunction>;

} // namespace Orvex::SkinEngine::Formula
