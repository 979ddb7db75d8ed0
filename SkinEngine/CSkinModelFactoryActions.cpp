// The remaining elements of a model section: the "OpenUrl" action, the lists of persistent and
// exposed identifiers, and the starts and ends of COLLECTION and FOREACH, whose content the parser
// records so that the collection's item factory can replay it once per item (in the pre-parse it
// is replayed once with wildcard item identifiers, so that the exposure learns the names every
// item will use).

#include "SkinEngine/CForEachSkinCollection.h"
#include "SkinEngine/COpenUrlFunctionWrapperCommand.h"
#include "SkinEngine/CSkinCollection.h"
#include "SkinEngine/CSkinModelCollectionItemFactory.h"
#include "SkinEngine/CSkinModelFactory.h"
#include "SkinEngine/CSkinParser.h"
#include "SkinEngine/IParsedTemplate.h"
#include "SkinEngine/IParsedTemplateInstance.h"
#include "SkinEngine/ISkinModelExposure.h"
#include "core/Containers/CNamedAttributes.h"
#include "core/Core/TArgCommand.h"
#include "core/Core/TArgCommandWrapper.h"
#include "core/CoreUtilities/TDestroyAdapter.h"
#include "datamodel/CaptureValueWrapperInstances.h"
#include "datamodel/Objects/CAction.h"
#include "datamodel/Objects/CConstCaptureString.h"

#include <algorithm>
#include <cstring>

namespace Orvex::SkinEngine
{

using Containers::CNamedAttributes;
using Containers::IConstNamedAttributes;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;

namespace
{

// An absent attribute and an empty one both give false, so after a true answer the caller can read
// the attribute without testing for null.
bool HasNonEmptyAttribute(const IConstNamedAttributes& attributes, const char* name)
{
    const char* value = attributes.GetAttribute(name);
    return value != nullptr && value[0] != 0;
}

// An address written between single quotes ('...'), at least the two quotes.
bool IsQuotedLiteral(const char* text)
{
    // Null counts as length 0. The minimum of 2 keeps a lone quote from passing as both the
    // opening and the closing one; two quotes with nothing between them do pass and stand for an
    // empty address.
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    return length >= 2 && text[0] == '\'' && text[length - 1] == '\'';
}

// Replays recorded content once into the parser's element handlers with the given arguments.
void ReplayOnce(IParsedTemplate* content, const IConstNamedAttributes& arguments,
                CSkinParser* parser)
{
    // The instance belongs to this function and is deleted after one Resume, while content stays
    // with the caller. When no instance comes back, nothing is replayed and no error is raised.
    IParsedTemplateInstance* instance = content->CreateInstance(arguments, parser);
    if (instance != nullptr)
    {
        // Collection content has no children to wait for: finish the replay at once.
        instance->Resume();
        delete instance;
    }
}

// Ends a pre-parse recording: the content replayed once with the item identifiers of every item
// at once (id + "[*]"), also for each listed source of a FOREACH when forEach is set.
bool ReplayWithWildcardItems(CSkinParser* parser, bool forEach)
{
    // kept receives the attribute copy that PreParseCollectionStart gave to StartRecording. It is
    // deleted here once its values are taken.
    CNamedAttributes* kept = nullptr;
    IParsedTemplate* content = parser->StopRecording(&kept);
    Core::CCharString itemIdName("item_id");
    Core::CCharString id;
    Core::CCharString sources;
    if (kept != nullptr)
    {
        if (kept->GetAttribute("item_name") != nullptr)
        {
            itemIdName.SetString(kept->GetAttribute("item_name"));
        }
        // The values go into strings of their own because kept is deleted before they are used.
        id.SetString(kept->GetAttribute("id"));
        sources.SetString(kept->GetAttribute("collection_id"));
        delete kept;
    }
    // Tested only after kept is released, so this early return leaves no attributes behind. A
    // section without recorded content is accepted.
    if (content == nullptr)
    {
        return true;
    }
    CNamedAttributes arguments;
    // With id "bands" and no item_name, the content is replayed with item_id = "bands[*]". One
    // replay thus records the references of every item, whatever the count turns out to be.
    Core::CCharString pattern(id);
    pattern.Append("[*]");
    arguments.SetAttribute(itemIdName.GetString(), pattern.GetString());
    if (forEach)
    {
        // Each source adds an argument named after itself and the item name. For collection_id
        // "a;b" and item_name "x", the arguments gain a_x = "a[*]" and b_x = "b[*]", next to x,
        // which holds the FOREACH's own pattern.
        Core::CCharStringTokenizer fields(sources, ';');
        for (fields.First(); !fields.IsAtEnd(); fields.Next())
        {
            Core::CCharString name(fields.GetToken());
            name.Append("_");
            name.Append(itemIdName.GetString());
            Core::CCharString value(fields.GetToken());
            value.Append("[*]");
            arguments.SetAttribute(name.GetString(), value.GetString());
        }
    }
    // Recording has been stopped above, so the replayed elements reach the parser's handlers
    // instead of being recorded again.
    ReplayOnce(content, arguments, parser);
    delete content;
    return true;
}

} // namespace

// Builds an action in two parts: a command that opens the address, and the string the command
// reads the address from. A quoted arg_url is connected at once to a constant string; anything
// else is taken as the identifier of a string object and connected when the section is linked.
bool CSkinModelFactory::CreateFunctionInvokeAction(const IConstNamedAttributes& attributes)
{
    if (!HasNonEmptyAttribute(attributes, "id"))
    {
        AddMessage(0, "Cannot create action, id field is empty.");
        return false;
    }
    const char* id = attributes.GetAttribute("id");
    // Asked before "function" is read: an action nobody refers to is accepted whatever it says.
    if (exposure->GetObjectExposure(id) == 0)
    {
        return true;
    }
    const char* function = attributes.GetAttribute("function");
    if (function == nullptr || function[0] == 0)
    {
        AddMessage(0, "Cannot create action, 'function' field is empty.");
        return false;
    }
    if (std::strcmp(function, "OpenUrl") != 0)
    {
        Core::CCharString text(function);
        text.Append(": unkown function");
        AddMessage(0, text.GetString());
        return false;
    }
    // Only a missing attribute is refused here. An empty one is not a quoted literal, so it goes
    // on to the connection branch as an empty identifier.
    const char* url = attributes.GetAttribute("arg_url");
    if (url == nullptr)
    {
        AddMessage(0, "Cannot create action, 'arg_url' field is missing.");
        return false;
    }

    COpenUrlFunctionWrapperCommand* command = new COpenUrlFunctionWrapperCommand();
    // Listed with ownership 0, because the CAction created at the end takes the command with
    // ownership 1. Passing 1 in both places would give the command two owners.
    model->AddDisconnectable(command, 0);
    if (IsQuotedLiteral(url))
    {
        // Starting at url + 1 skips the opening quote, and the truncation drops the closing one:
        // 'abc' has 5 characters, becomes abc' with 4, then abc with 3.
        Core::CCharString address(url + 1);
        address.Truncate(address.GetLength() - 1, false);
        DataModel::Objects::CConstCaptureString* literal =
            new DataModel::Objects::CConstCaptureString(address.GetString());
        model->AddOwnedObject(
            new CoreUtilities::TDestroyAdapter<DataModel::Objects::CConstCaptureString>(literal));
        command->Connect(*literal);
    }
    else
    {
        // Queued rather than looked up now, since the string may be declared further down the
        // section. LinkModel runs the command once the section's objects exist.
        AddPendingConnection(
            new TConnectByRefCommand<COpenUrlFunctionWrapperCommand, TConstStringObject>(
                objects, command,
                [](COpenUrlFunctionWrapperCommand& c, TConstStringObject& s) { c.Connect(s); },
                url));
    }
    model->AddAction(id, new DataModel::Objects::CAction(command, 1), 1);
    return true;
}

bool CSkinModelFactory::AddPersistentObjects(const IConstNamedAttributes& attributes)
{
    // param_ids takes precedence, and object_ids is read only when param_ids is absent. A
    // param_ids that is present but empty therefore adds nothing, even if object_ids has a list.
    const char* ids = attributes.GetAttribute("param_ids");
    if (ids == nullptr)
    {
        ids = attributes.GetAttribute("object_ids");
    }
    if (ids != nullptr && ids[0] != 0)
    {
        AddPersistentIdentifiers(ids);
    }
    return true;
}

bool CSkinModelFactory::AddExposedObjects(const IConstNamedAttributes& attributes)
{
    const char* ids = attributes.GetAttribute("object_ids");
    if (ids != nullptr && ids[0] != 0)
    {
        // The list is only collected here; LinkModel applies it at the end of the section, so it
        // may name objects declared later.
        AddExposedIdentifiers(ids);
    }
    return true;
}

bool CSkinModelFactory::PreParseCollectionStart(const IConstNamedAttributes& attributes)
{
    // The end handler receives no attributes, so a copy travels with the recording and comes back
    // from StopRecording.
    parser->StartRecording(new CNamedAttributes(attributes));
    return true;
}

bool CSkinModelFactory::PreParseCollectionEnd()
{
    return ReplayWithWildcardItems(parser, false);
}

bool CSkinModelFactory::PreParseForEachEnd()
{
    return ReplayWithWildcardItems(parser, true);
}

bool CSkinModelFactory::StartCollection(const IConstNamedAttributes& attributes)
{
    // Recording starts before the id is checked, so the content of a refused element is recorded
    // too and does not reach the element handlers. No attributes are kept with it, as they are all
    // used in this method.
    parser->StartRecording(nullptr);
    const char* id = attributes.GetAttribute("id");
    // Only a missing id is refused. An empty one gives a collection without an identifier, which
    // the model merely owns.
    if (id == nullptr)
    {
        AddMessage(0, "Cannot create collection, id field is empty.");
        // The recorded content must not reach a collection of an earlier element.
        pendingCollection = nullptr;
        return false;
    }
    CSkinCollection* collection = new CSkinCollection(id);
    // SetCollectionItemFactory picks this pointer up at the end of the element. Clearing the
    // FOREACH pointer leaves one collection at most waiting for an item factory.
    pendingCollection = collection;
    pendingForEach = nullptr;
    const char* itemName = attributes.GetAttribute("item_name");
    if (itemName != nullptr)
    {
        collection->SetItemIdName(itemName);
    }
    if (id[0] != 0)
    {
        // A refused id (already taken) still hands the collection over to the model.
        if (!model->AddCollection(id, collection, 1))
        {
            model->AddDisconnectable(collection, 0);
        }
    }
    else
    {
        model->AddOwnedObject(new CoreUtilities::TDestroyAdapter<CSkinCollection>(collection));
    }

    collection->SetCountRange(GetIntAttribute(attributes, "min_count", 0),
                              GetIntAttribute(attributes, "max_count", CSkinCollection::MaxCount));
    // The bounds are read back from the collection, and std::clamp relies on the minimum not
    // exceeding the maximum. With a range of 2 to 8, a count of 12 becomes 8, and an absent count,
    // read as 0, becomes 2.
    const int minCount = collection->GetMinCount();
    const int maxCount = collection->GetMaxCount();
    const int count = std::clamp(GetIntAttribute(attributes, "count", 0), minCount, maxCount);

    bool result = true;
    Core::CCharString fullId;
    // For id "bands" the parameter is "bands.count". A mask of 0 means that nothing refers to it,
    // and no wrapper is created.
    const int mask = GetDerivedParamExposure(attributes, "count", fullId);
    if (mask != 0)
    {
        // The constructor values are only a starting point; BuildDerivedParamInfo puts in the real
        // name, type, range and default.
        CParamInfo info(IConstParamInfo::TypeFloat, 0.0f, 0.0f, 0.0f, "", "", "", nullptr, 1);
        BuildDerivedParamInfo(info, fullId.GetString(), IConstParamInfo::TypeInteger,
                              static_cast<float>(minCount), static_cast<float>(maxCount), nullptr,
                              nullptr, static_cast<float>(count));
        Containers::ICount* counted = collection;
        // The parameter reads through GetCount and writes through SetCount, so writing to it
        // resizes the collection. The count-changed event is passed along so that changes made
        // elsewhere can be noticed.
        DataModel::CCountCaptureValueWrapper* wrapper = new DataModel::CCountCaptureValueWrapper(
            counted, &Containers::ICount::GetCount, &Containers::ICount::SetCount, nullptr, nullptr,
            &collection->GetCountChangedEventProvider(), nullptr, nullptr);
        result = PublishDerivedParam(fullId.GetString(), mask, wrapper, info);
    }
    RecordPersistentAndExposed(id, attributes);
    typedef Core::TArgCommand<Containers::ICount, int> TSetCount;
    // The count is queued, not set here, because the item factory is attached only at
    // EndCollection. LinkModel runs it after the FOREACH sources are connected and before the
    // other connections. It is queued even when publishing the parameter failed.
    AddCollectionCountCommand(new Core::TArgCommandWrapper<TSetCount>(
        TSetCount(collection, &Containers::ICount::SetCount), count));
    return result;
}

bool CSkinModelFactory::StartForEach(const IConstNamedAttributes& attributes)
{
    parser->StartRecording(nullptr);
    const char* sources = attributes.GetAttribute("collection_id");
    if (sources == nullptr)
    {
        AddMessage(0, "Cannot create \"foreach\" collection, collection_id field is empty.");
        pendingForEach = nullptr;
        return false;
    }
    // Unlike a COLLECTION, a FOREACH may lack an id; what it needs is collection_id.
    const char* id = attributes.GetAttribute("id");
    CForEachSkinCollection* collection = new CForEachSkinCollection(id);
    pendingForEach = collection;
    pendingCollection = nullptr;
    const char* itemName = attributes.GetAttribute("item_name");
    if (itemName != nullptr)
    {
        collection->SetItemIdName(itemName);
    }
    // Disconnected with the model whatever becomes of its id: a refused id (already taken)
    // still hands the collection over to the model, but leaves it out of the disconnectables.
    if (id == nullptr || id[0] == 0)
    {
        model->AddDisconnectable(collection, 1);
    }
    else if (!model->AddConstCollection(id, collection, 1))
    {
        model->AddDisconnectable(collection, 0);
    }

    bool result = true;
    Core::CCharString fullId;
    // Without an id this gives 0, so an anonymous FOREACH publishes no count.
    const int mask = GetDerivedParamExposure(attributes, "count", fullId);
    if (mask != 0)
    {
        CParamInfo info(IConstParamInfo::TypeFloat, 0.0f, 0.0f, 0.0f, "", "", "", nullptr, 1);
        // A FOREACH never has more items than a collection may build.
        BuildDerivedParamInfo(info, fullId.GetString(), IConstParamInfo::TypeInteger, 0.0f,
                              static_cast<float>(CSkinCollectionBase::MaxCount), nullptr, nullptr,
                              static_cast<float>(collection->GetCount()));
        Containers::IConstCount* counted = collection;
        // Read-only, with no setter passed: the number of items follows from the source
        // collections. The default above is the count before any source is connected.
        DataModel::CConstCountCaptureValueWrapper* wrapper =
            new DataModel::CConstCountCaptureValueWrapper(
                counted, &Containers::IConstCount::GetCount,
                &collection->GetCountChangedEventProvider(), nullptr, nullptr);
        result = PublishDerivedConstParam(fullId.GetString(), mask, wrapper, info);
    }

    Core::CCharString list(sources);
    Core::CCharStringTokenizer fields(list, ';');
    for (fields.First(); !fields.IsAtEnd(); fields.Next())
    {
        // One command per source, so "a;b" queues two, run in list order. They go on the list that
        // LinkModel runs first, so the sources are attached before any collection receives its
        // count. The identifier is passed along with the source.
        AddPreLinkCommand(
            new TConnectByRefWithIdCommand<CForEachSkinCollection, DataModel::IConstCollection>(
                objects, collection,
                [](CForEachSkinCollection& c, const char* sourceId,
                   DataModel::IConstCollection& source)
                { c.AddSourceCollection(sourceId, &source); },
                fields.GetToken().GetString()));
    }
    return result;
}

bool CSkinModelFactory::EndCollection()
{
    IParsedTemplate* content = parser->StopRecording(nullptr);
    if (content == nullptr)
    {
        return true;
    }
    // The recorded content passes to the item factory, to be replayed for each item. The factory
    // gets the shared model when there is one, otherwise the model being built.
    return SetCollectionItemFactory(new CSkinModelCollectionItemFactory(
        sharedModel != nullptr ? sharedModel : model, content, parser->GetPublicState()));
}

bool CSkinModelFactory::EndForEach()
{
    IParsedTemplate* content = parser->StopRecording(nullptr);
    if (content == nullptr)
    {
        return true;
    }
    return SetForEachItemFactory(new CSkinModelCollectionItemFactory(
        sharedModel != nullptr ? sharedModel : model, content, parser->GetPublicState()));
}

bool CSkinModelFactory::SetCollectionItemFactory(ISkinCollectionItemFactory* itemFactory)
{
    CSkinCollection* collection = pendingCollection;
    // Cleared before use, so a later end element cannot attach its content to this collection.
    // After a refused start the pointer is already null, and the item factory, owned by this
    // method, is deleted.
    pendingCollection = nullptr;
    if (collection == nullptr)
    {
        delete itemFactory;
    }
    else if (itemFactory != nullptr)
    {
        collection->SetItemFactory(itemFactory);
    }
    return true;
}

bool CSkinModelFactory::SetForEachItemFactory(ISkinCollectionItemFactory* itemFactory)
{
    // Taken and cleared as in SetCollectionItemFactory, but from the pointer that StartForEach
    // sets. A null item factory leaves the collection as it is.
    CForEachSkinCollection* collection = pendingForEach;
    pendingForEach = nullptr;
    if (collection == nullptr)
    {
        delete itemFactory;
    }
    else if (itemFactory != nullptr)
    {
        collection->SetItemFactory(itemFactory);
    }
    return true;
}

} // namespace Orvex::SkinEngine
