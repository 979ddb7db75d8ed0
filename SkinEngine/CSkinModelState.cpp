// The skin model's state, persistence and derived objects.

#include "SkinEngine/CSkinModel.h"
#include "SkinEngine/FindDynamicObject.h"
#include "core/CoreUtilities/TDestroyAdapter.h"
#include "core/Runtime/CDynamicObject.h"
#include "core/Serialization/CXmlDataObject.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"
#include "core/Serialization/TStdContainerDeSerializer.h"
#include "core/Serialization/TStdContainerSerializer.h"
#include "datamodel/CaptureValueWrapperInstances.h"
#include "datamodel/IDisconnectAndPause.h"
#include "datamodel/IProxyValueUpdate.h"
#include "datamodel/Objects/CParamInfo.h"
#include "math/CFunctionsCombination.h"
#include "math/TBinaryFunction.h"
#include "math/TFunctionsOperation.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_set>

namespace Orvex::SkinEngine
{

using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;

namespace
{
constexpr int StateVersion = 2;
const char* const CountSuffix = ".count";
constexpr int CountSuffixLength = 6;

template <class TList>
bool WriteList(Serialization::IWriteDataStream& stream, const char* key, const TList& list,
               const char* itemName)
{
    const Serialization::TStdContainerSerializer<TList> serializer(&list, itemName);
    return stream.WriteObject(key, serializer);
}

template <class TList>
bool ReadList(const Serialization::IReadDataStream& stream, const char* key, TList& list,
              const char* itemName)
{
    Serialization::TStdContainerDeSerializer<typename TList::value_type, TList> deserializer(
        &list, itemName);
    return stream.ReadObject(key, deserializer);
}

template <class TEntry> void DeleteValues(std::vector<TEntry>& entries)
{
    for (TEntry& entry : entries)
    {
        delete entry.GetValue();
        entry.SetValue(nullptr);
    }
    entries.clear();
}

template <class TEntry> void CloneValues(const std::vector<TEntry>& from, std::vector<TEntry>& to)
{
    for (const TEntry& entry : from)
    {
        to.emplace_back(entry.GetName(),
                        entry.GetValue() != nullptr ? entry.GetValue()->Clone() : nullptr);
    }
}

// Whether a function is within what a state stores: its functions (set), added to those the state
// already holds (spent), within MaxFunctions, and its levels within MaxDepth. The count comes
// first: it takes at most about its bound in steps, and bounds the steps of the depth.
template <class F>
bool IsStorable(const F& function, long long spent, long long& functions, std::string& why)
{
    const long long bound = CSkinModel::CState::MaxFunctions;
    functions = function.CountFunctions(bound);
    if (functions > bound)
    {
        why = "holds more than " + std::to_string(bound) + " functions";
        return false;
    }
    if (functions > bound - spent)
    {
        why = "would pass the " + std::to_string(bound) + " functions a state holds in all";
        return false;
    }
    if (function.CountDepth(CSkinModel::CState::MaxDepth) > CSkinModel::CState::MaxDepth)
    {
        why = "nests more than " + std::to_string(CSkinModel::CState::MaxDepth) +
              " levels of functions";
        return false;
    }
    return true;
}

// The length of a text as the document writes it.
std::size_t WrittenLength(const char* text)
{
    return Serialization::CXmlDataObject::WrittenTextLength(text);
}

// What a function object puts in the document, counted by writing it to nothing: the nodes
// (elements and texts) and bytes of text. The counting stops once a bound is passed, so it takes
// at most about the bound's steps; the object's depth must be checked first, as its writing
// recurses through its levels.
class CWrittenSize : public Serialization::IWriteDataStream
{
public:
    CWrittenSize(long long nodeBound, long long byteBound)
        : nodeBound(nodeBound), byteBound(byteBound)
    {
    }

    bool WriteBool(const char* name, const bool&) override { return Value(name, 1); }
    bool WriteInt(const char* name, const int&) override { return Value(name, 11); }
    bool WriteFloat(const char* name, const float&) override { return Value(name, FloatLength); }
    bool WriteDouble(const char* name, const double&) override
    {
        return Value(name, DoubleLength);
    }
    bool WriteString(const char* name, const char* text) override
    {
        return Value(name, static_cast<long long>(WrittenLength(text)));
    }
    bool WriteData(const char* name, const void*, int size) override
    {
        // Base64, four characters for every three bytes.
        return Value(name, 4LL * (size / 3 + 1));
    }
    bool WriteObject(const char* name, const Serialization::ISerialize& object) override
    {
        return Add(1, Tags(name)) && object.Serialize(*this);
    }

    bool IsPastNodes() const { return nodes > nodeBound; }
    bool IsPast() const { return IsPastNodes() || bytes > byteBound; }
    long long GetNodes() const { return nodes; }
    long long GetBytes() const { return bytes; }

private:
    // The longest numbers the document writes: "-1.1754943508e-38", and a double's 20 digits.
    static constexpr long long FloatLength = 17;
    static constexpr long long DoubleLength = 27;

    static long long Tags(const char* name)
    {
        return 2 * static_cast<long long>(WrittenLength(name)) + 5;
    }
    // An element and its text.
    bool Value(const char* name, long long length) { return Add(2, Tags(name) + length); }
    bool Add(long long addedNodes, long long addedBytes)
    {
        if (IsPast())
            return false;
        nodes += addedNodes;
        bytes += addedBytes;
        return !IsPast();
    }

    const long long nodeBound;
    const long long byteBound;
    long long nodes = 0;
    long long bytes = 0;
};

// What a state has spent of its bounds, entry by entry in the order the entries are stored.
struct CSpending
{
    std::size_t entries = 0;
    std::size_t text = 0;
    long long functions = 0;
    // What the curves and surfaces stored so far write: nodes and bytes.
    long long functionNodes = 0;
    long long functionBytes = 0;
    // Entries left out for MaxEntries alone, told in one line.
    std::size_t pastEntries = 0;
};

// Whether an entry of that name, text (or null) and function (or null) fits what is left of the
// bounds, spending them when it does; otherwise why says why ("" when the entry is past
// MaxEntries).
template <class F>
bool Spend(CSpending& spent, const char* name, const char* text, const F* function,
           std::string& why)
{
    why.clear();
    if (spent.entries >= CSkinModel::CState::MaxEntries)
    {
        ++spent.pastEntries;
        return false;
    }
    const std::size_t length = WrittenLength(name) + WrittenLength(text);
    if (length > CSkinModel::CState::MaxText - spent.text)
    {
        why = "would pass the " + std::to_string(CSkinModel::CState::MaxText) +
              " bytes of text a state holds";
        return false;
    }
    long long functions = 0;
    if (function != nullptr && !IsStorable(*function, spent.functions, functions, why))
        return false;
    // A function is also held to what it writes: a history's ring writes every slot, however few
    // functions it is.
    CWrittenSize written(CSkinModel::CState::MaxFunctionNodes - spent.functionNodes,
                         CSkinModel::CState::MaxFunctionBytes - spent.functionBytes);
    if (function != nullptr)
    {
        function->Serialize(written);
        if (written.IsPast())
        {
            why = "would pass the " +
                  (written.IsPastNodes()
                       ? std::to_string(CSkinModel::CState::MaxFunctionNodes) +
                             " elements and texts"
                       : std::to_string(CSkinModel::CState::MaxFunctionBytes) + " bytes") +
                  " a state writes for its curves and surfaces";
            return false;
        }
    }
    ++spent.entries;
    spent.text += length;
    spent.functions += functions;
    spent.functionNodes += written.GetNodes();
    spent.functionBytes += written.GetBytes();
    return true;
}

template <class T>
bool Spend(CSpending& spent, const Serialization::TSerializableNamedValue<T>& entry,
           std::string& why)
{
    return Spend(spent, entry.GetName(), nullptr, static_cast<const Math::IFunction*>(nullptr),
                 why);
}

// A value that is no finite number is not stored: the document's reader takes none back.
bool Spend(CSpending& spent, const Serialization::TSerializableNamedValue<float>& entry,
           std::string& why)
{
    const float value = entry.GetValue();
    if (!std::isfinite(value))
    {
        why = std::string("holds no finite number (") +
              (std::isnan(value) ? "nan" : value > 0.0f ? "inf" : "-inf") + ")";
        return false;
    }
    return Spend(spent, entry.GetName(), nullptr, static_cast<const Math::IFunction*>(nullptr),
                 why);
}

bool Spend(CSpending& spent, const Serialization::TSerializableNamedValue<char*>& entry,
           std::string& why)
{
    return Spend(spent, entry.GetName(), entry.GetValue(),
                 static_cast<const Math::IFunction*>(nullptr), why);
}

template <class F>
bool Spend(CSpending& spent, const Serialization::TSerializableNamedTypedPointer<F>& entry,
           std::string& why)
{
    return Spend(spent, entry.GetName(), nullptr, entry.GetValue(), why);
}

// One link of a left fold f0 Op f1 Op ...: a functions operation of Op with operands, or a
// combination of two curves by the surface of Op (as a formula's operators are built). head is
// its first operand, the rest are appended to tail; false for anything else.
template <float (*Op)(float, float)>
bool UnfoldLink(const Math::IFunction& link, const Math::IFunction*& head,
                std::vector<const Math::IFunction*>& tail)
{
    if (const auto* fold = dynamic_cast<const Math::TFunctionsOperation<Op>*>(&link))
    {
        if (fold->GetCount() == 0)
            return false;
        head = fold->GetFunctionAt(0);
        for (int i = fold->GetCount() - 1; i >= 1; --i)
            tail.push_back(fold->GetFunctionAt(i));
        return true;
    }
    const auto* pair = dynamic_cast<const Math::CFunctionsCombination*>(&link);
    if (pair == nullptr ||
        dynamic_cast<const Math::TBinaryFunction<Op>*>(&pair->GetCombineFunction()) == nullptr)
        return false;
    head = &pair->GetFunc1();
    tail.push_back(&pair->GetFunc2());
    return true;
}

// The left fold f0 Op f1 Op ... whose first operand is itself such a fold, as one operation of
// Op over all the operands, in order: the same values, bit for bit. Walked without recursion,
// however deep the chain; null when function is no such chain or when an operand other than the
// chain is too deep to be copied here.
template <float (*Op)(float, float)> Math::IFunction* FlattenFold(const Math::IFunction& function)
{
    // The operands from the outermost link's last inwards; the innermost head ends it.
    std::vector<const Math::IFunction*> operands;
    const Math::IFunction* head = &function;
    int links = 0;
    while (head != nullptr && UnfoldLink<Op>(*head, head, operands))
        ++links;
    if (links < 2)
        return nullptr;
    operands.push_back(head);
    for (const Math::IFunction* operand : operands)
    {
        if (operand != nullptr &&
            operand->CountDepth(CSkinModel::CState::MaxDepth) >= CSkinModel::CState::MaxDepth)
            return nullptr;
    }
    const int count = static_cast<int>(operands.size());
    auto* flat = new Math::TFunctionsOperation<Op>(count, 1);
    for (int i = 0; i < count; ++i)
    {
        const Math::IFunction* operand = operands[count - 1 - i];
        flat->SetFunctionAt(i, operand != nullptr ? operand->Clone() : nullptr);
    }
    return flat;
}

// A flat form of the curve with the same values, or null when it has none.
Math::IFunction* Flatten(const Math::IFunction& curve)
{
    using Math::FunctionsLibrary;
    Math::IFunction* flat = FlattenFold<&FunctionsLibrary::Sum>(curve);
    if (flat == nullptr)
        flat = FlattenFold<&FunctionsLibrary::Difference>(curve);
    if (flat == nullptr)
        flat = FlattenFold<&FunctionsLibrary::Product>(curve);
    if (flat == nullptr)
        flat = FlattenFold<&FunctionsLibrary::Division>(curve);
    return flat;
}

std::string LeftOutLine(const char* kind, const char* id, const std::string& why)
{
    return std::string("the ") + kind + " '" + (id != nullptr ? id : "") + "' " + why;
}

// The entries of list that fit the bounds, in order; each other one is told in leftOut (unless
// it is past MaxEntries alone) and handed to dropped. A curve entry past the bounds that has a
// flat form is kept with it instead, the flat copy owned by flatCopies.
template <class TEntry, class TDropped>
std::vector<TEntry> Kept(const std::vector<TEntry>& list, const char* kind, CSpending& spent,
                         std::vector<std::string>& leftOut, TDropped dropped,
                         std::vector<std::unique_ptr<Math::IFunction>>* flatCopies = nullptr)
{
    std::vector<TEntry> kept;
    for (const TEntry& entry : list)
    {
        std::string why;
        if (Spend(spent, entry, why))
        {
            kept.push_back(entry);
            continue;
        }
        if constexpr (std::is_same<TEntry, CSkinModel::CState::CCurveState>::value)
        {
            std::unique_ptr<Math::IFunction> flat(flatCopies != nullptr && !why.empty() &&
                                                          entry.GetValue() != nullptr
                                                      ? Flatten(*entry.GetValue())
                                                      : nullptr);
            std::string flatWhy;
            if (flat != nullptr && Spend(spent, entry.GetName(), nullptr, flat.get(), flatWhy))
            {
                kept.emplace_back(entry.GetName(), flat.get());
                flatCopies->push_back(std::move(flat));
                continue;
            }
        }
        if (!why.empty())
            leftOut.push_back(LeftOutLine(kind, entry.GetName(), why));
        dropped(entry);
    }
    return kept;
}

void TellPastEntries(const CSpending& spent, std::vector<std::string>& leftOut)
{
    if (spent.pastEntries > 0)
    {
        leftOut.push_back(std::to_string(spent.pastEntries) + " persistent objects past the " +
                          std::to_string(CSkinModel::CState::MaxEntries) + " a state holds");
    }
}
} // namespace

// CState

CSkinModel::CState::CState() {}

CSkinModel::CState::CState(const CState& other)
{
    CopyFrom(other);
}

CSkinModel::CState& CSkinModel::CState::operator=(const CState& other)
{
    if (this != &other)
    {
        Clear();
        CopyFrom(other);
    }
    return *this;
}

CSkinModel::CState::~CState()
{
    Clear();
}

void CSkinModel::CState::CopyFrom(const CState& other)
{
    paramStates = other.paramStates;
    CloneValues(other.curveStates, curveStates);
    CloneValues(other.surfaceStates, surfaceStates);
    stringStates = other.stringStates;
    collectionCountStates = other.collectionCountStates;
}

void CSkinModel::CState::Clear()
{
    paramStates.clear();
    DeleteValues(curveStates);
    DeleteValues(surfaceStates);
    stringStates.clear();
    collectionCountStates.clear();
}

void CSkinModel::CState::AddParamState(const char* id, float value)
{
    paramStates.emplace_back(id, value);
}

void CSkinModel::CState::AddCurveState(const char* id, Math::IFunction* curve)
{
    curveStates.emplace_back(id, curve);
}

void CSkinModel::CState::AddSurfaceState(const char* id, Math::IBinaryFunction* surface)
{
    surfaceStates.emplace_back(id, surface);
}

void CSkinModel::CState::AddStringState(const char* id, const char* text)
{
    stringStates.emplace_back(id, text);
}

void CSkinModel::CState::AddCollectionCountState(const char* id, int count)
{
    Core::CCharString stateName(id);
    stateName.Append(CountSuffix);
    collectionCountStates.emplace_back(stateName.GetString(), count);
}

bool CSkinModel::CState::Serialize(Serialization::IWriteDataStream& stream) const
{
    leftOut.clear();
    // The entries as they are stored, in the order they are written.
    CSpending spent;
    const auto keep = [](const auto&) {};
    std::vector<std::unique_ptr<Math::IFunction>> flatCopies;
    const std::vector<CParamState> params = Kept(paramStates, "parameter", spent, leftOut, keep);
    const std::vector<CCurveState> curves =
        Kept(curveStates, "curve", spent, leftOut, keep, &flatCopies);
    const std::vector<CSurfaceState> surfaces =
        Kept(surfaceStates, "surface", spent, leftOut, keep);
    const std::vector<CStringState> strings = Kept(stringStates, "string", spent, leftOut, keep);
    const std::vector<CCollectionCountState> counts =
        Kept(collectionCountStates, "collection count", spent, leftOut, keep);
    TellPastEntries(spent, leftOut);

    bool result = stream.WriteInt("version", StateVersion);
    result = WriteList(stream, "paramStates", params, "param") && result;
    result = WriteList(stream, "curveStates", curves, "curve") && result;
    result = WriteList(stream, "surfaceStates", surfaces, "surface") && result;
    result = WriteList(stream, "stringStates", strings, "string") && result;
    result = WriteList(stream, "collectionCountStates", counts, "collection") && result;
    return result;
}

bool CSkinModel::CState::DeSerialize(const Serialization::IReadDataStream& stream)
{
    Clear();
    int version = 0;
    stream.ReadInt("version", version);
    bool result = ReadList(stream, "paramStates", paramStates, "param");
    result = result && ReadList(stream, "curveStates", curveStates, "curve");
    result = result && ReadList(stream, "surfaceStates", surfaceStates, "surface");
    result = result && ReadList(stream, "stringStates", stringStates, "string");
    if (result && version >= StateVersion)
    {
        result = ReadList(stream, "collectionCountStates", collectionCountStates, "collection");
    }
    // A document read in part is not a state: keep none of it.
    if (!result)
    {
        Clear();
    }
    LeaveOutPastBounds();
    return result;
}

void CSkinModel::CState::LeaveOutPastBounds()
{
    leftOut.clear();
    CSpending spent;
    const auto forget = [](const auto&) {};
    const auto destroy = [](const auto& entry) { delete entry.GetValue(); };
    paramStates = Kept(paramStates, "parameter", spent, leftOut, forget);
    curveStates = Kept(curveStates, "curve", spent, leftOut, destroy);
    surfaceStates = Kept(surfaceStates, "surface", spent, leftOut, destroy);
    stringStates = Kept(stringStates, "string", spent, leftOut, forget);
    collectionCountStates = Kept(collectionCountStates, "collection count", spent, leftOut, forget);
    TellPastEntries(spent, leftOut);
}

// The model's state

bool CSkinModel::Serialize(Serialization::IWriteDataStream& stream) const
{
    CState state;
    GetState(state);
    const bool written = stream.WriteObject("state", state);
    stateLeftOut = state.GetLeftOut();
    return written;
}

bool CSkinModel::DeSerialize(const Serialization::IReadDataStream& stream)
{
    CState state;
    const bool read = stream.ReadObject("state", state);
    stateLeftOut = state.GetLeftOut();
    if (read)
    {
        SetState(state);
    }
    return read;
}

void CSkinModel::GetState(CState& state) const
{
    state.Clear();
    std::unique_ptr<Containers::IIterator<const Runtime::IDynamicObject>> objectsIterator(
        persistentObjects.CreateConstIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(
        persistentObjects.CreateIdsIterator());
    if (!objectsIterator || !ids)
    {
        return;
    }

    for (objectsIterator->First(), ids->First(); !objectsIterator->IsDone() && !ids->IsDone();
         objectsIterator->Next(), ids->Next())
    {
        const Runtime::IDynamicObject& object = *objectsIterator->GetCurrent();
        if (const auto* collection = GetConstFacetMember<DataModel::ICollection>(object))
        {
            state.AddCollectionCountState(ids->GetCurrent(), collection->GetCount());
        }
    }

    for (objectsIterator->First(), ids->First(); !objectsIterator->IsDone() && !ids->IsDone();
         objectsIterator->Next(), ids->Next())
    {
        const Runtime::IDynamicObject& object = *objectsIterator->GetCurrent();
        const char* id = ids->GetCurrent();
        if (const auto* param = GetConstFacetMember<TParamObject>(object))
        {
            state.AddParamState(id, param->GetValue());
        }
        if (const auto* curve = GetConstFacetMember<TCurveObject>(object))
        {
            state.AddCurveState(id, curve->GetValue().Clone());
        }
        if (const auto* surface = GetConstFacetMember<TSurfaceObject>(object))
        {
            state.AddSurfaceState(id, surface->GetValue().Clone());
        }
        if (const auto* text = GetConstFacetMember<TConstStringObject>(object))
        {
            state.AddStringState(id, text->GetValue());
        }
    }
}

namespace
{
typedef std::unordered_set<Core::CCharString, CoreUtilities::CCharStringHash,
                           CoreUtilities::CCharStringEquals>
    TIdentifiers;

template <class TEntry> void RemoveNames(TIdentifiers& identifiers, const std::vector<TEntry>& list)
{
    for (const TEntry& entry : list)
    {
        identifiers.erase(Core::CCharString(entry.GetName()));
    }
}
} // namespace

void CSkinModel::SetState(const CState& state)
{
    SetEnabled(false);
    // By index: what a paused link or an updated proxy does must not invalidate the walk.
    for (std::size_t i = 0; i < connections.size(); ++i)
    {
        connections[i]->Pause(true);
    }
    for (std::size_t i = 0; i < trackedProxies.size(); ++i)
    {
        trackedProxies[i]->UpdateValue();
    }

    for (const CState::CCollectionCountState& entry : state.GetCollectionCountStates())
    {
        Core::CCharString id(entry.GetName());
        // A name too short to end with ".count" names nothing.
        if (id.GetLength() <= CountSuffixLength)
        {
            continue;
        }
        id.Truncate(id.GetLength() - CountSuffixLength);
        auto* collection =
            FindDynamicObject<DataModel::ICollection>(persistentObjects, id.GetString(), true);
        // The stored count is outside input; collections hold no negative count.
        const int count = entry.GetValue() < 0 ? 0 : entry.GetValue();
        if (collection != nullptr && collection->GetCount() != count)
        {
            collection->SetCount(count);
        }
    }

    // Persistent objects the state does not mention go back to their defaults.
    TIdentifiers unmentioned;
    {
        std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(
            persistentObjects.CreateIdsIterator());
        for (ids->First(); !ids->IsDone(); ids->Next())
        {
            unmentioned.insert(Core::CCharString(ids->GetCurrent()));
        }
    }
    RemoveNames(unmentioned, state.GetParamStates());
    RemoveNames(unmentioned, state.GetCurveStates());
    RemoveNames(unmentioned, state.GetSurfaceStates());
    RemoveNames(unmentioned, state.GetStringStates());
    RemoveNames(unmentioned, state.GetCollectionCountStates());
    for (const Core::CCharString& id : unmentioned)
    {
        Runtime::IDynamicObject* object = persistentObjects.Find(id.GetString());
        if (object == nullptr)
        {
            continue;
        }
        if (auto* param = GetFacetMember<TParamObject>(*object))
        {
            param->SetValue(param->GetInfo().GetDefault());
        }
        if (auto* curve = GetFacetMember<TCurveObject>(*object))
        {
            curve->SetValue(curve->GetInfo().GetDefaultFunction());
        }
        if (auto* text = GetFacetMember<TStringObject>(*object))
        {
            text->SetValue(text->GetInfo().GetDefault());
        }
    }

    for (const CState::CParamState& entry : state.GetParamStates())
    {
        if (auto* param = FindDynamicObject<TParamObject>(persistentObjects, entry.GetName(), true))
        {
            param->SetValue(entry.GetValue());
        }
    }
    for (const CState::CCurveState& entry : state.GetCurveStates())
    {
        auto* curve = FindDynamicObject<TCurveObject>(persistentObjects, entry.GetName(), true);
        if (curve != nullptr && entry.GetValue() != nullptr)
        {
            curve->SetValue(*entry.GetValue());
        }
    }
    for (const CState::CSurfaceState& entry : state.GetSurfaceStates())
    {
        auto* surface = FindDynamicObject<TSurfaceObject>(persistentObjects, entry.GetName(), true);
        if (surface != nullptr && entry.GetValue() != nullptr)
        {
            surface->SetValue(*entry.GetValue());
        }
    }
    for (const CState::CStringState& entry : state.GetStringStates())
    {
        if (auto* text = FindDynamicObject<TStringObject>(persistentObjects, entry.GetName(), true))
        {
            text->SetValue(entry.GetValue());
        }
    }

    for (std::size_t i = 0; i < connections.size(); ++i)
    {
        connections[i]->Pause(false);
    }
    SetEnabled(true);
}

// Persistence

bool CSkinModel::MakePersistent(const char* id, bool notify)
{
    Runtime::IDynamicObject* object = allObjects.Find(id);
    if (object == nullptr || !persistentObjects.Add(id, object, 0))
    {
        return false;
    }
    if (Core::IEventProvider* event = GetPersistenceEvent(*object))
    {
        event->AddListener(&persistentChangeCommand);
        if (notify)
        {
            event->AddListener(&notifyingChangeCommand);
        }
    }
    return true;
}

// Derived objects

bool CSkinModel::AddDescriptionObject(const char* id, const char* suffix,
                                      const IConstParamInfo& info)
{
    Core::CCharString name(id);
    name.Append(suffix);
    Runtime::CDynamicObject* members = new Runtime::CDynamicObject();
    AddFacetMember<IConstParamInfo>(*members, &info);
    return allObjects.Add(name.GetString(), members, 1);
}

bool CSkinModel::AddInfoObject(const char* id, const IConstParamInfo& info)
{
    return AddDescriptionObject(id, ".info", info);
}

bool CSkinModel::AddCurveInfoObjects(const char* id,
                                     const DataModel::Objects::IConstCurveInfo& info)
{
    return AddDescriptionObject(id, ".x_info", info.GetXParamInfo()) &&
           AddDescriptionObject(id, ".y_info", info.GetYParamInfo());
}

bool CSkinModel::AddSurfaceInfoObjects(const char* id,
                                       const DataModel::Objects::IConstSurfaceInfo& info)
{
    return AddDescriptionObject(id, ".x_info", info.GetXParamInfo()) &&
           AddDescriptionObject(id, ".y_info", info.GetYParamInfo()) &&
           AddDescriptionObject(id, ".z_info", info.GetZParamInfo());
}

namespace
{
// The three derived parameters, in the order they are published.
struct CDerivedParam
{
    int bit;
    const char* suffix;
    const char* nameSuffix;
    float (IConstParamInfo::*get)() const;
    void (DataModel::Objects::IParamInfo::*set)(float);
};

const CDerivedParam DerivedParams[] = {
    {4, ".default", " Default", &IConstParamInfo::GetDefault,
     &DataModel::Objects::IParamInfo::SetDefault},
    {8, ".min", " Min", &IConstParamInfo::GetMin, &DataModel::Objects::IParamInfo::SetMin},
    {16, ".max", " Max", &IConstParamInfo::GetMax, &DataModel::Objects::IParamInfo::SetMax},
};

// A copy of the parameter's description named after it with the derived suffix.
CParamInfo MakeDerivedDescription(const IConstParamInfo& info, const CDerivedParam& derived)
{
    CParamInfo description(info);
    Core::CCharString descriptionName(info.GetName());
    descriptionName.Append(derived.nameSuffix);
    description.SetName(descriptionName.GetString());
    return description;
}

Core::CCharString MakeDerivedId(const char* id, const CDerivedParam& derived)
{
    Core::CCharString derivedId(id);
    derivedId.Append(derived.suffix);
    return derivedId;
}
} // namespace

bool CSkinModel::AddEditableParamSubObjects(const char* id,
                                            DataModel::Objects::CCaptureParam& param,
                                            int exposureMask)
{
    typedef DataModel::CParamInfoCaptureValueWrapper TWrapper;
    bool result = true;
    CParamInfo& target = param.GetInfo();
    for (const CDerivedParam& derived : DerivedParams)
    {
        if ((exposureMask & derived.bit) == 0)
        {
            continue;
        }
        CParamInfo description = MakeDerivedDescription(target, derived);
        description.SetMin(-FLT_MAX);
        description.SetMax(FLT_MAX);
        description.SetDefault((target.*derived.get)());

        TWrapper* wrapper = new TWrapper(&target, derived.get, derived.set, nullptr, nullptr,
                                         &target.GetInfoChangedEventProvider(), nullptr, nullptr);
        wrapper->GetInfo().CopyFrom(description);

        Runtime::CDynamicObject* members = new Runtime::CDynamicObject();
        AddFacetMember<Core::IValueChangedEventProvider>(*members, wrapper);
        AddFacetMember<TConstParamObject>(*members, wrapper);
        AddFacetMember<TParamObject>(*members, wrapper);
        if (allObjects.Add(MakeDerivedId(id, derived).GetString(), members, 1))
        {
            AddOwnedObject(new CoreUtilities::TDestroyAdapter<TWrapper>(wrapper));
        }
        else
        {
            delete wrapper;
            result = false;
        }
    }
    return result;
}

bool CSkinModel::AddParamSubObjects(const char* id, const TConstParamObject& param,
                                    int exposureMask)
{
    typedef DataModel::CConstParamInfoCaptureValueWrapper TWrapper;
    bool result = true;
    const IConstParamInfo& source = param.GetInfo();
    for (const CDerivedParam& derived : DerivedParams)
    {
        if ((exposureMask & derived.bit) == 0)
        {
            continue;
        }
        CParamInfo description = MakeDerivedDescription(source, derived);
        if (derived.bit == 8)
        {
            description.SetMax(source.GetMin());
            description.SetDefault(source.GetMin());
        }
        else if (derived.bit == 16)
        {
            description.SetMin(source.GetMax());
            description.SetDefault(source.GetMax());
        }

        // The wrapper only reads the description.
        TWrapper* wrapper = new TWrapper(const_cast<IConstParamInfo*>(&source), derived.get,
                                         &source.GetInfoChangedEventProvider(), nullptr, nullptr);
        wrapper->GetInfo().CopyFrom(description);

        Runtime::CDynamicObject* members = new Runtime::CDynamicObject();
        AddFacetMember<Core::IValueChangedEventProvider>(*members, wrapper);
        AddFacetMember<TConstParamObject>(*members, wrapper);
        if (allObjects.Add(MakeDerivedId(id, derived).GetString(), members, 1))
        {
            AddOwnedObject(new CoreUtilities::TDestroyAdapter<TWrapper>(wrapper));
        }
        else
        {
            delete wrapper;
            result = false;
        }
    }
    return result;
}

} // namespace Orvex::SkinEngine
