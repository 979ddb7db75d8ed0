/*
 * Builds a skin model from the MODEL section of a file, reading that file in up to two passes with
 * the same parser. The pre-parse handlers create no objects: they record in the exposure which
 * identifiers the links, formulas and lists refer to. The second pass registers creating handlers,
 * and connections wait in queues because an element may name an object declared further down. The
 * end of the MODEL element triggers LinkModel, which runs the queues in a fixed order, applies the
 * persistent and exposed lists, empties the working state and enables the model.
 */
#include "SkinEngine/CSkinModelFactory.h"

#include "SkinEngine/CSkinLoadBudget.h"
#include "SkinEngine/CSkinParser.h"
#include "SkinEngine/Formula/CFormulaCompiler.h"
#include "SkinEngine/ISkinDynamicObjectsDictionary.h"
#include "SkinEngine/ISkinModelExposure.h"
#include "SkinEngine/ISkinScriptHost.h"
#include "core/Core/ICommand.h"
#include "core/Core/StringFunctions.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "core/Runtime/IDynamicObject.h"
#include "datamodel/CaptureValueWrapperInstances.h"
#include "datamodel/Objects/CEnumToText.h"
#include "datamodel/Objects/CMultipleCaptureCurveLink.h"
#include "datamodel/Objects/CMultipleCaptureStringLink.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace Orvex::SkinEngine
{

// A string a skin links holds no more than one it writes.
static_assert(DataModel::Objects::CMultipleCaptureStringLink::MaxJoinedBytes ==
                  static_cast<std::size_t>(CSkinLoadBudget::MaxTextValue),
              "the joined text of a string multi-link is bounded as a skin's value is");

namespace
{

// Binds a member function to one factory so that the parser can call it as a command with the
// attributes of the element; the end variant below takes no arguments.
typedef Core::TArgReturnCommand<CSkinModelFactory, bool, const Containers::IConstNamedAttributes&>
    TFactoryStartHandler;
typedef Core::TReturnCommand<CSkinModelFactory, bool> TFactoryEndHandler;

// The names of a compiled formula's parameters, of the three kinds in order.
template <class Formula, class Visit> void VisitParameterNames(Formula& formula, Visit visit)
{
    typedef Containers::IConstValueIterator<const char*>* (Formula::*TNames)();
    // The three getters share one signature, so one loop over member pointers serves them all. The
    // order of this array is the order in which the names are visited.
    const TNames kinds[] = {&Formula::GetParameterNames, &Formula::GetFunctionParameterNames,
                            &Formula::GetBinaryFunctionParameterNames};
    for (TNames kind : kinds)
    {
        // The iterator belongs to this loop and is freed at each turn; a null one means there is
        // nothing to visit for that kind, and the next kind is still tried.
        std::unique_ptr<Containers::IConstValueIterator<const char*>> names((formula.*kind)());
        if (!names)
        {
            continue;
        }
        for (names->First(); !names->IsDone(); names->Next())
        {
            visit(names->GetCurrent());
        }
    }
}

} // namespace

CSkinModelFactory::CSkinModelFactory(CoreUtilities::CMemMessageLog* log, CSkinParser* parser,
                                     ISkinModel* model, ISkinModel* sharedModel,
                                     ISkinScriptHost* scriptHost)
    : log(log), parser(parser), model(model), sharedModel(sharedModel), scriptHost(scriptHost),
      objects(nullptr), exposure(nullptr), preParsed(false), pendingForEach(nullptr),
      pendingCollection(nullptr)
{
    // The member is already initialised, but objects and exposure are derived from it, and this
    // call sets them. It needs a non-null model when there is no shared one.
    SetSharedModel(sharedModel);
    // Registered from the start, so that the parser can also be run directly, without ParseModel,
    // and still reach the creating handlers.
    RegisterParseHandlers();
}

CSkinModelFactory::~CSkinModelFactory()
{
    // Commands still queued, as after a parse that stopped before the end of MODEL, are deleted
    // here without being run. The log, parser and models are not deleted by the factory.
    Clear();
}

// Selects the model whose dictionary and exposure the factory works with: the shared one when
// given, else its own. Both pointers are cached, so a change of shared model has to go through
// this method, or they would keep pointing into the previous one.
void CSkinModelFactory::SetSharedModel(ISkinModel* shared)
{
    sharedModel = shared;
    ISkinModel* owner = sharedModel != nullptr ? sharedModel : model;
    objects = &owner->GetObjectsForWrite();
    exposure = &owner->GetExposure();
}

bool CSkinModelFactory::PreParseModel(const char* file)
{
    // The parser is reset before the root element, handlers and variables are set, here as in
    // ParseModel; keep that order, since a later Reset could drop what was set up.
    parser->Reset();
    parser->SetRootElement("MODEL");
    AddMessage(2, "Pre-Parsing the model...");
    RegisterPreParseHandlers();
    DefineParserVariables();
    preParsed = parser->Parse(file);
    return preParsed;
}

bool CSkinModelFactory::ParseModel(const char* file, bool preParse)
{
    if (preParsed || !preParse)
    {
        // Without a pre-parse no references have been collected, so every identifier has to count
        // as exposed; otherwise the masks would be 0 for objects that the section does use.
        exposure->AddExposure("*");
    }
    else if (!PreParseModel(file))
    {
        AddMessage(0, "Fatal error: model parsing failed");
        return false;
    }
    AddMessage(2, "Parsing the model...");
    // The second pass reads the same file again from its beginning. The root element, handlers and
    // variables are therefore all given to the parser once more.
    parser->Reset();
    parser->SetRootElement("MODEL");
    RegisterParseHandlers();
    DefineParserVariables();
    if (!parser->Parse(file))
    {
        AddMessage(0, "Fatal error: model parsing failed");
        return false;
    }
    return true;
}

void CSkinModelFactory::RegisterStartHandler(const char* element, TStartHandlerFunction handler)
{
    // The command is allocated here and handed to the parser; the factory keeps no pointer to it.
    // It holds this factory's address, so the factory has to be alive whenever the parser runs its
    // handlers.
    parser->AddElementStartHandler(element, new TFactoryStartHandler(this, handler));
}

void CSkinModelFactory::RegisterEndHandler(const char* element, TEndHandlerFunction handler)
{
    parser->AddElementEndHandler(element, new TFactoryEndHandler(this, handler));
}

void CSkinModelFactory::RegisterPreParseHandlers()
{
    struct CEntry
    {
        const char* element;
        TStartHandlerFunction handler;
    };
    // This table names the same elements as the one in RegisterParseHandlers. An element added to
    // only that one would have its references missing from the exposure when the second pass asks
    // for masks. MODEL has no entry, as this pass has nothing to link.
    static const CEntry entries[] = {
        {"PARAM_LINK", &CSkinModelFactory::PreParseLink},
        {"PARAM_TO_STRING_LINK", &CSkinModelFactory::PreParseLink},
        {"PARAM_MULTI_LINK", &CSkinModelFactory::PreParseMultiLink},
        {"PARAM_CONNECTION", &CSkinModelFactory::PreParseConnection},
        {"CURVE_LINK", &CSkinModelFactory::PreParseLink},
        {"CURVE_MULTI_LINK", &CSkinModelFactory::PreParseMultiLink},
        {"STRING_LINK", &CSkinModelFactory::PreParseLink},
        {"STRING_MULTI_LINK", &CSkinModelFactory::PreParseMultiLink},
        {"PARAM_ANIMATED_LINK", &CSkinModelFactory::PreParseLink},
        {"PARAM", &CSkinModelFactory::PreParseObject},
        {"CURVE", &CSkinModelFactory::PreParseObject},
        {"STRING", &CSkinModelFactory::PreParseObject},
        {"FUNCTION_INVOKE_ACTION", &CSkinModelFactory::PreParseAction},
        {"PARAM_ANIMATOR", &CSkinModelFactory::PreParseParamSource},
        {"CURVE_FROM_PARAM_OVER_TIME", &CSkinModelFactory::PreParseParamSource},
        {"CURVE_VALUE_PARAM", &CSkinModelFactory::PreParseCurveValueParam},
        {"SURFACE_FROM_CURVE_OVER_TIME", &CSkinModelFactory::PreParseCurveSource},
        {"SURFACE_VALUE_PARAM", &CSkinModelFactory::PreParseSurfaceValueParam},
        {"FORMULA_PARAM", &CSkinModelFactory::PreParseFormulaParam},
        {"FORMULA_CURVE", &CSkinModelFactory::PreParseFormulaCurve},
        {"FORMULA_SURFACE", &CSkinModelFactory::PreParseFormulaSurface},
        {"PERSISTENT_PARAMS", &CSkinModelFactory::PreParseObjectLists},
        {"PERSISTENT_OBJECTS", &CSkinModelFactory::PreParseObjectLists},
        {"EXPOSED_OBJECTS", &CSkinModelFactory::PreParseObjectLists},
        {"COLLECTION", &CSkinModelFactory::PreParseCollectionStart},
        {"FOREACH", &CSkinModelFactory::PreParseCollectionStart},
    };
    for (const CEntry& entry : entries)
    {
        RegisterStartHandler(entry.element, entry.handler);
    }
    RegisterEndHandler("COLLECTION", &CSkinModelFactory::PreParseCollectionEnd);
    RegisterEndHandler("FOREACH", &CSkinModelFactory::PreParseForEachEnd);
}

void CSkinModelFactory::RegisterParseHandlers()
{
    struct CEntry
    {
        const char* element;
        TStartHandlerFunction handler;
    };
    static const CEntry entries[] = {
        {"PARAM_LINK", &CSkinModelFactory::CreateParamLink},
        {"PARAM_TO_STRING_LINK", &CSkinModelFactory::CreateParamToStringLink},
        {"PARAM_MULTI_LINK", &CSkinModelFactory::CreateParamMultiLink},
        {"PARAM_CONNECTION", &CSkinModelFactory::CreateParamConnection},
        {"CURVE_LINK", &CSkinModelFactory::CreateCurveLink},
        {"CURVE_MULTI_LINK", &CSkinModelFactory::CreateCurveMultiLink},
        {"STRING_LINK", &CSkinModelFactory::CreateStringLink},
        {"STRING_MULTI_LINK", &CSkinModelFactory::CreateStringMultiLink},
        {"PARAM_ANIMATED_LINK", &CSkinModelFactory::CreateParamAnimatedLink},
        {"PARAM", &CSkinModelFactory::CreateParam},
        {"CURVE", &CSkinModelFactory::CreateCurve},
        {"STRING", &CSkinModelFactory::CreateString},
        {"FUNCTION_INVOKE_ACTION", &CSkinModelFactory::CreateFunctionInvokeAction},
        {"PARAM_ANIMATOR", &CSkinModelFactory::CreateParamAnimator},
        {"CURVE_FROM_PARAM_OVER_TIME", &CSkinModelFactory::CreateCurveFromParamOverTime},
        {"CURVE_VALUE_PARAM", &CSkinModelFactory::CreateCurveValueParam},
        {"SURFACE_FROM_CURVE_OVER_TIME", &CSkinModelFactory::CreateSurfaceFromCurveOverTime},
        {"SURFACE_VALUE_PARAM", &CSkinModelFactory::CreateSurfaceValueParam},
        {"FORMULA_PARAM", &CSkinModelFactory::CreateFormulaParam},
        {"FORMULA_CURVE", &CSkinModelFactory::CreateFormulaCurve},
        {"FORMULA_SURFACE", &CSkinModelFactory::CreateFormulaSurface},
        {"PERSISTENT_PARAMS", &CSkinModelFactory::AddPersistentObjects},
        {"PERSISTENT_OBJECTS", &CSkinModelFactory::AddPersistentObjects},
        {"EXPOSED_OBJECTS", &CSkinModelFactory::AddExposedObjects},
        {"COLLECTION", &CSkinModelFactory::StartCollection},
        {"FOREACH", &CSkinModelFactory::StartForEach},
    };
    RegisterStartHandler("MODEL", &CSkinModelFactory::ApplyModelAttributes);
    // Linking hangs on the end tag because by then the whole section has been read, so a link may
    // refer to an object that is declared after it.
    RegisterEndHandler("MODEL", &CSkinModelFactory::LinkModel);
    for (const CEntry& entry : entries)
    {
        RegisterStartHandler(entry.element, entry.handler);
    }
    RegisterEndHandler("COLLECTION", &CSkinModelFactory::EndCollection);
    RegisterEndHandler("FOREACH", &CSkinModelFactory::EndForEach);
}

bool CSkinModelFactory::ApplyModelAttributes(const Containers::IConstNamedAttributes& attributes)
{
    // -1 stands for "not given", for this default as well as for the per-object attribute, so
    // writing -1 in the skin has the same effect as leaving the attribute out.
    const int refreshTime = GetIntAttribute(attributes, "refresh_time_ms", -1);

    // Only the objects published before the section started (the plug-in's own objects): the
    // section's elements create theirs later.
    ISkinDynamicObjectsDictionary& own = model->GetObjectsForWrite();
    // Objects and ids come from two separate iterators advanced together. The pairing relies on
    // the dictionary listing both in the same order.
    std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> iterator(own.CreateIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(own.CreateIdsIterator());
    if (iterator && ids)
    {
        for (iterator->First(), ids->First(); !iterator->IsDone() && !ids->IsDone();
             iterator->Next(), ids->Next())
        {
            Core::IRefreshTime* refresh =
                GetFacetMember<Core::IRefreshTime>(*iterator->GetCurrent());
            // An object without a refresh time has nothing to set and is passed over.
            if (refresh == nullptr)
            {
                continue;
            }
            // The object's own attribute wins over the general one: with refresh_time_ms="40" and
            // gain_refresh_time="10", the object "gain" gets 10 and the others get 40. With
            // neither given, the object keeps the period it has.
            const int period = GetIntAttribute(
                attributes, MakeAttributeName(ids->GetCurrent(), "_refresh_time").GetString(), -1);
            if (period != -1)
            {
                refresh->SetRefreshTime(period);
            }
            else if (refreshTime != -1)
            {
                refresh->SetRefreshTime(refreshTime);
            }
        }
    }

    model->SetName(attributes.GetAttribute("id"));

    // Only a model that stands alone publishes "alive"; one built into a shared model leaves it
    // out.
    if (sharedModel == nullptr)
    {
        // The mask is also non-zero when just a suffixed form such as "alive.info" is recorded, so
        // a reference to the description alone is enough to create the parameter.
        const int mask = exposure->GetParamExposure("alive");
        if (mask != 0)
        {
            DataModel::Objects::CParamInfo info(DataModel::Objects::IConstParamInfo::TypeFloat,
                                                0.0f, 0.0f, 0.0f, "", "", "", nullptr, 1);
            info.SetType(DataModel::Objects::IConstParamInfo::TypeBoolean);
            info.SetName("alive");
            info.SetMin(0.0f);
            info.SetMax(1.0f);
            info.SetDefault(0.0f);
            info.SetValueToText(new DataModel::Objects::CEnumToText("asleep;alive", 0), 1);
            // The parameter has no storage of its own: it reads IsEnabled from the model and
            // follows its change event. It therefore changes when LinkModel enables the model as
            // its last step.
            Core::IConstEnable* enable = model;
            DataModel::CConstEnableCaptureValueWrapper* wrapper =
                new DataModel::CConstEnableCaptureValueWrapper(
                    enable, &Core::IConstEnable::IsEnabled,
                    &enable->GetEnableChangedEventProvider(), nullptr, nullptr);
            wrapper->GetInfo().CopyFrom(info);
            model->AddDisconnectableConstParam("alive", wrapper, 7, 1);
        }
    }
    return true;
}

bool CSkinModelFactory::LinkStepAllowed()
{
    // Without a parser there is no budget to consult, and each step is allowed.
    if (parser == nullptr)
    {
        return true;
    }
    // This test comes first and on each call, outside the time limits below, so that a refusal
    // takes effect at the very next command.
    if (parser->GetBudget().IsRefused())
    {
        return false;
    }
    // Reading the thread's processor time is a system call, longer than many a command: it is
    // read at most once a millisecond of the steady clock (read without a system call), and the
    // thread cannot take more processor time than that in between; the process's memory (a file
    // to read) at most once in ten milliseconds.
    static const char* const kLinkStep = "model links";
    const auto now = std::chrono::steady_clock::now();
    // After a check at 5.0 ms, a command at 5.6 ms goes on without one, while a command at 6.1 ms
    // checks again and makes 6.1 the new reference.
    if (now - lastTimeCheck >= std::chrono::milliseconds(1))
    {
        lastTimeCheck = now;
        if (!parser->GetBudget().CheckProcessorTime(kLinkStep))
        {
            return false;
        }
    }
    // Has its own reference time, so the two intervals run independently. A failed processor time
    // check has already returned, without touching this one.
    if (now - lastMemoryCheck >= std::chrono::milliseconds(10))
    {
        lastMemoryCheck = now;
        return parser->GetBudget().CheckMemory(kLinkStep);
    }
    return true;
}

// Runs and deletes the queued commands in the order they were added. A command that fails turns
// the result false but does not keep the following ones from running; a refused budget does,
// although the loop goes on in order to delete them.
bool CSkinModelFactory::RunCommands(std::vector<TConnectionCommand*>& commands)
{
    bool result = true;
    // Read by index: a command may queue further commands while it runs.
    for (std::size_t i = 0; i < commands.size(); ++i)
    {
        // The pointer is copied out because a command queued during Execute may reallocate the
        // vector. The slot is nulled so that a DeleteCommands call on the same queue in the
        // meantime cannot delete the running command a second time.
        TConnectionCommand* command = commands[i];
        commands[i] = nullptr;
        if (!LinkStepAllowed())
        {
            // The opening is refused (said once, by the parser): nothing more is linked.
            delete command;
            result = false;
            continue;
        }
        if (!command->Execute())
        {
            result = false;
        }
        delete command;
    }
    commands.clear();
    return result;
}

void CSkinModelFactory::DeleteCommands(std::vector<TConnectionCommand*>& commands)
{
    // The queue is emptied before the first delete, so a destructor that reaches back to the queue
    // finds it empty and not half deleted.
    std::vector<TConnectionCommand*> doomed;
    doomed.swap(commands);
    for (TConnectionCommand* command : doomed)
    {
        delete command;
    }
}

bool CSkinModelFactory::LinkModel()
{
    // Failures are gathered here and the later stages still run, so the queues end up empty and
    // the model enabled whatever the result.
    bool result = true;

    // The cached dictionary is the shared one in this case, so the model's own objects have to be
    // entered there before any queued command looks for them.
    if (sharedModel != nullptr)
    {
        ISkinDynamicObjectsDictionary& own = model->GetObjectsForWrite();
        ISkinDynamicObjectsDictionary& shared = sharedModel->GetObjectsForWrite();
        std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> iterator(
            own.CreateIterator());
        std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(own.CreateIdsIterator());
        // If both models gave the same dictionary, the loop would add to the container it is
        // iterating over.
        if (iterator && ids && &own != &shared)
        {
            for (iterator->First(), ids->First(); !iterator->IsDone() && !ids->IsDone();
                 iterator->Next(), ids->Next())
            {
                // An object that cannot be added makes the result false, but the remaining ones
                // are still entered.
                if (!shared.Add(ids->GetCurrent(), iterator->GetCurrent(), 0))
                {
                    result = false;
                }
            }
        }
    }

    AddMessage(2, "Pre-Linking objects (managing dynamic collections)...");
    if (!RunCommands(preLinkCommands))
    {
        result = false;
    }

    AddMessage(2, "Setting up collections count...");
    for (std::size_t i = 0; i < collectionCountCommands.size(); ++i)
    {
        // The same hand-over as in RunCommands: copied out, slot nulled, deleted after use. These
        // commands are of the plain type whose result is not looked at, so only a refused budget
        // counts as a failure here.
        Core::ICommand* command = collectionCountCommands[i];
        collectionCountCommands[i] = nullptr;
        // Setting a count can create collection items, whose objects are entered into the parent
        // model. This stage therefore precedes the pending connections, which may refer to those
        // objects.
        if (LinkStepAllowed())
        {
            command->Execute();
        }
        else
        {
            result = false;
        }
        delete command;
    }
    collectionCountCommands.clear();

    AddMessage(2, "Linking objects...");
    // Runs after the counts are set and before the curve links are checked below, since the
    // connections are what can give those links their functions.
    if (!RunCommands(pendingConnections))
    {
        result = false;
    }
    // A combination past the bound is left flat by its link: the skin is refused for it, as
    // for any other bound.
    for (const DataModel::Objects::CMultipleCaptureCurveLink* link : curveMultiLinks)
    {
        if (link->IsPastBound() && parser != nullptr)
        {
            Core::CCharString phrase;
            phrase.Format("curves combining more than %lld functions or nesting more than %lld "
                          "levels",
                          DataModel::Objects::CMultipleCaptureCurveLink::MaxFunctions,
                          DataModel::Objects::CMultipleCaptureCurveLink::MaxDepth);
            parser->GetBudget().Refuse("model links", phrase.GetString(), -1);
            result = false;
            // One refusal is enough for the whole skin, so the search ends at the first curve past
            // the bound.
            break;
        }
    }

    AddMessage(2, "Storing objects information...");
    {
        // The list holds identifiers joined with ';', gathered from single elements and from whole
        // lists alike. It is applied this late because the objects, including those of collection
        // items, have to exist first.
        Core::CCharStringTokenizer fields(persistentIds, ';');
        for (fields.First(); !fields.IsAtEnd(); fields.Next())
        {
            const char* id = fields.GetToken().GetString();
            bool made = model->MakePersistent(id, true);
            // With a shared model the object has to become persistent in both. The shared one is
            // not asked when the model itself has declined.
            if (made && sharedModel != nullptr)
            {
                made = sharedModel->MakePersistent(id, true);
            }
            // An id listed twice or unknown leads to a message only; the result of the linking is
            // not affected.
            if (!made)
            {
                Core::CCharString text(id);
                text.Append(": cannot make object persistent (already persistent or unknown "
                            "object).");
                AddMessage(1, text.GetString());
            }
        }
    }
    {
        Core::CCharStringTokenizer fields(exposedIds, ';');
        for (fields.First(); !fields.IsAtEnd(); fields.Next())
        {
            const char* id = fields.GetToken().GetString();
            // Unlike persistence, this is asked of the model alone, not of the shared one.
            if (!model->ExposeObject(id))
            {
                Core::CCharString text(id);
                text.Append(": cannot expose object (already exposed or unknown object).");
                AddMessage(1, text.GetString());
            }
        }
    }

    // The script host is told once the links, persistence and exposure are in place, and before
    // the model is enabled. A model built into a shared one does not announce itself.
    if (sharedModel == nullptr && scriptHost != nullptr)
    {
        scriptHost->OnModelLinked(model);
    }

    AddMessage(2, "Cleaning...");
    Clear();
    // Enabling comes last, so whoever reacts to the change event finds the model linked and the
    // factory's queues already empty.
    model->SetEnabled(true);
    return result;
}

// Brings the factory back to its state between two loads and may be called repeatedly. Queued
// commands are deleted without being run.
void CSkinModelFactory::Clear()
{
    persistentIds.SetString(nullptr);
    exposedIds.SetString(nullptr);
    // A pre-parse counts for a single load; the next one must collect its references anew.
    preParsed = false;
    DeleteCommands(preLinkCommands);
    std::vector<Core::ICommand*> counts;
    counts.swap(collectionCountCommands);
    for (Core::ICommand* command : counts)
    {
        delete command;
    }
    DeleteCommands(pendingConnections);
    // The links are only watched through these pointers, not owned, so they are dropped and not
    // deleted.
    curveMultiLinks.clear();
}

// Copies the variables kept by the factory into the parser. They stay in the factory, which lets
// each pass define them again after its Reset.
void CSkinModelFactory::DefineParserVariables()
{
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(
        variables.CreateNamesIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> values(
        variables.CreateValuesIterator());
    if (!names || !values)
    {
        return;
    }
    // Names and values are matched by position, so both iterators must list the variables in the
    // same order; the loop ends with the shorter one.
    for (names->First(), values->First(); !names->IsDone() && !values->IsDone();
         names->Next(), values->Next())
    {
        parser->SetVariable(names->GetCurrent(), values->GetCurrent());
    }
}

// Takes over the command, which is deleted after it has run or when the queue is cleared. Null is
// ignored, so a caller can pass on a failed creation without testing it; the two methods below
// follow the same rule.
void CSkinModelFactory::AddPreLinkCommand(TConnectionCommand* command)
{
    if (command != nullptr)
    {
        preLinkCommands.push_back(command);
    }
}

void CSkinModelFactory::AddCollectionCountCommand(Core::ICommand* command)
{
    if (command != nullptr)
    {
        collectionCountCommands.push_back(command);
    }
}

void CSkinModelFactory::AddPendingConnection(TConnectionCommand* command)
{
    if (command != nullptr)
    {
        pendingConnections.push_back(command);
    }
}

void CSkinModelFactory::AppendIdentifier(Core::CCharString& list, const char* id)
{
    // The separator goes in front of each entry but the first: "a" followed by "b;c" gives
    // "a;b;c". Since a whole list can be appended as one entry, the lists of the persistent and
    // exposed elements go through here as well.
    if (list.GetLength() > 0)
    {
        list.Append(";");
    }
    list.Append(id);
}

void CSkinModelFactory::ExposeReferencedObject(const Containers::IConstNamedAttributes& attributes,
                                               const char* attributeName)
{
    const char* value = attributes.GetAttribute(attributeName);
    // An absent attribute is no reference, and nothing is recorded for it.
    if (value != nullptr)
    {
        exposure->AddExposure(value);
    }
}

void CSkinModelFactory::ExposeIdentifierList(const char* list)
{
    if (list == nullptr)
    {
        return;
    }
    // Each entry is recorded separately, so "gain;mix*" gives one plain identifier and one
    // pattern.
    const Core::CCharString text(list);
    Core::CCharStringTokenizer fields(text, ';');
    for (fields.First(); !fields.IsAtEnd(); fields.Next())
    {
        exposure->AddExposure(fields.GetToken().GetString());
    }
}

void CSkinModelFactory::RecordPersistentAndExposed(
    const char* id, const Containers::IConstNamedAttributes& attributes)
{
    // The id is only noted here and acted on in LinkModel, when the object can be found. The
    // comparison is exact: "True" or "1" does not count.
    if (IsAttributeEqual(attributes, "persistent", "true"))
    {
        AppendIdentifier(persistentIds, id);
    }
    if (IsAttributeEqual(attributes, "exposed", "true"))
    {
        AppendIdentifier(exposedIds, id);
    }
}

void CSkinModelFactory::AddPersistentObject(const Core::CCharString& id)
{
    AppendIdentifier(persistentIds, id.GetString());
}

void CSkinModelFactory::AddPersistentIdentifiers(const char* ids)
{
    AppendIdentifier(persistentIds, ids);
}

void CSkinModelFactory::AddExposedIdentifiers(const char* ids)
{
    AppendIdentifier(exposedIds, ids);
}

int CSkinModelFactory::GetIntAttribute(const Containers::IConstNamedAttributes& attributes,
                                       const char* name, int defaultValue)
{
    // The value counts only when ParseInt reports a positive result; otherwise the default is
    // returned, whatever was left in the variable.
    int value = defaultValue;
    return Core::ParseInt(attributes.GetAttribute(name), value, 10) > 0 ? value : defaultValue;
}

float CSkinModelFactory::GetFloatAttribute(const Containers::IConstNamedAttributes& attributes,
                                           const char* name, float defaultValue)
{
    double value = 0.0;
    if (Core::ParseDouble(attributes.GetAttribute(name), value) == 0)
    {
        return defaultValue;
    }
    // Narrowing a finite double beyond the float range is undefined behaviour.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
    {
        return value > 0 ? std::numeric_limits<float>::infinity()
                         : -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

bool CSkinModelFactory::IsAttributeEqual(const Containers::IConstNamedAttributes& attributes,
                                         const char* name, const char* text)
{
    const char* value = attributes.GetAttribute(name);
    // A missing attribute is equal to nothing, and the comparison is case-sensitive.
    return value != nullptr && text != nullptr && std::strcmp(value, text) == 0;
}

Core::CCharString CSkinModelFactory::MakeAttributeName(const char* prefix, const char* name)
{
    // For example "gain" and "_refresh_time" give "gain_refresh_time".
    Core::CCharString text(prefix);
    text.Append(name);
    return text;
}

void CSkinModelFactory::AddMessage(int type, const char* text) const
{
    // The log is optional; without one the messages are dropped.
    if (log != nullptr)
    {
        log->AddMessage(type, text, 0);
    }
}

// Pre-parse handlers.

bool CSkinModelFactory::PreParseLink(const Containers::IConstNamedAttributes& attributes)
{
    Core::CCharString from;
    Core::CCharString to;
    // Attributes that do not pass the check record nothing, yet the handler returns true, so one
    // bad link does not make the pre-parse fail.
    if (CheckLinkAttributes(attributes, from, to))
    {
        exposure->AddExposure(from.GetString());
        exposure->AddExposure(to.GetString());
    }
    return true;
}

bool CSkinModelFactory::PreParseMultiLink(const Containers::IConstNamedAttributes& attributes)
{
    Core::CCharString from;
    Core::CCharString to;
    if (CheckLinkAttributes(attributes, from, to))
    {
        // Either side of a multi-link may be a list separated by ';', which has to be split:
        // recorded whole, "a;b" would match neither a nor b.
        ExposeIdentifierList(from.GetString());
        ExposeIdentifierList(to.GetString());
    }
    return true;
}

bool CSkinModelFactory::PreParseConnection(const Containers::IConstNamedAttributes& attributes)
{
    Core::CCharString id1;
    Core::CCharString id2;
    if (CheckConnectionAttributes(attributes, id1, id2))
    {
        exposure->AddExposure(id1.GetString());
        exposure->AddExposure(id2.GetString());
    }
    return true;
}

void CSkinModelFactory::PreParseObjectId(const Containers::IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetAttribute("id");
    // An object that is neither persistent nor exposed is not recorded on its own account; it
    // enters the exposure when some other element refers to it.
    if (id != nullptr && (IsAttributeEqual(attributes, "persistent", "true") ||
                          IsAttributeEqual(attributes, "exposed", "true")))
    {
        exposure->AddExposure(id);
    }
}

bool CSkinModelFactory::PreParseObject(const Containers::IConstNamedAttributes& attributes)
{
    PreParseObjectId(attributes);
    return true;
}

bool CSkinModelFactory::PreParseAction(const Containers::IConstNamedAttributes& attributes)
{
    if (IsAttributeEqual(attributes, "function", "OpenUrl"))
    {
        const char* url = attributes.GetAttribute("arg_url");
        const std::size_t length = url != nullptr ? std::strlen(url) : 0;
        // A text in single quotes is a literal, anything else the identifier of an object: 'abc'
        // records nothing, while abc is recorded. The length test keeps a lone quote from serving
        // as both the opening and the closing one.
        const bool literal = length >= 2 && url[0] == '\'' && url[length - 1] == '\'';
        if (!literal)
        {
            exposure->AddExposure(url != nullptr ? url : "");
        }
    }
    return true;
}

bool CSkinModelFactory::PreParseParamSource(const Containers::IConstNamedAttributes& attributes)
{
    // The source is recorded even when the element itself is neither persistent nor exposed; the
    // other source handlers below do the same.
    ExposeReferencedObject(attributes, "param_id");
    PreParseObjectId(attributes);
    return true;
}

bool CSkinModelFactory::PreParseCurveSource(const Containers::IConstNamedAttributes& attributes)
{
    ExposeReferencedObject(attributes, "curve_id");
    PreParseObjectId(attributes);
    return true;
}

bool CSkinModelFactory::PreParseCurveValueParam(const Containers::IConstNamedAttributes& attributes)
{
    ExposeReferencedObject(attributes, "curve_id");
    // The curve is read at a position that is a parameter too, so both count as references.
    ExposeReferencedObject(attributes, "x_param_id");
    PreParseObjectId(attributes);
    return true;
}

bool CSkinModelFactory::PreParseSurfaceValueParam(
    const Containers::IConstNamedAttributes& attributes)
{
    // The surface and the parameters of its two axes are three separate references, and each
    // missing attribute is skipped on its own.
    ExposeReferencedObject(attributes, "surface_id");
    ExposeReferencedObject(attributes, "x_param_id");
    ExposeReferencedObject(attributes, "y_param_id");
    PreParseObjectId(attributes);
    return true;
}

namespace
{
// Compiles the formula of a formula element of the pre-parse and records its parameter names;
// false when it does not compile (no message in this pass).
template <class Formula> bool ExposeFormulaNames(Formula* formula, ISkinModelExposure& exposure)
{
    if (formula == nullptr)
    {
        return false;
    }
    VisitParameterNames(*formula, [&exposure](const char* name) { exposure.AddExposure(name); });
    // The compiled formula is taken over and needed for its names only, so it is freed here; the
    // names have been handed to the exposure by then.
    delete formula;
    return true;
}

bool HasId(const Containers::IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetAttribute("id");
    // An empty id counts as none. The formula handlers then neither charge the budget nor compile,
    // and no parameter names are recorded.
    return id != nullptr && id[0] != '\0';
}
} // namespace

// Charges a formula to the parser's load budget and tells whether it may be compiled. Call it
// before the compiler, so that a formula past the budget costs no compilation.
bool CSkinModelFactory::SpendFormula(const char* formula, const char* id) const
{
    if (parser == nullptr)
        return true;
    if (!parser->GetBudget().SpendFormula(formula, id))
        return false;
    // Kept with the model, for the plots of other documents that show the object.
    if (model != nullptr && id != nullptr && id[0] != '\0')
        model->SetFormulaEvaluationCost(id, parser->GetBudget().GetFormulaEvaluationCost(id));
    return true;
}

bool CSkinModelFactory::PreParseFormulaParam(const Containers::IConstNamedAttributes& attributes)
{
    bool result = true;
    if (HasId(attributes))
    {
        // A refused formula ends the handler at once, before the object's own id is recorded. One
        // that merely fails to compile still reaches PreParseObjectId, with false as the result.
        if (!SpendFormula(attributes.GetAttribute("formula")))
            return false;
        const Formula::CFormulaCompiler compiler;
        result = ExposeFormulaNames(
            compiler.CompileParametrizedConstantFormula(attributes.GetAttribute("formula")),
            *exposure);
    }
    PreParseObjectId(attributes);
    return result;
}

bool CSkinModelFactory::PreParseFormulaCurve(const Containers::IConstNamedAttributes& attributes)
{
    bool result = true;
    if (HasId(attributes))
    {
        if (!SpendFormula(attributes.GetAttribute("formula"), attributes.GetAttribute("id")))
            return false;
        // Always "x" here, whatever "variable" says: a renamed variable is recorded as a
        // referenced identifier too, which does no harm.
        const Formula::CFormulaCompiler compiler;
        result = ExposeFormulaNames(
            compiler.CompileParametrizedFunctionFormula(attributes.GetAttribute("formula"), "x"),
            *exposure);
    }
    PreParseObjectId(attributes);
    return result;
}

bool CSkinModelFactory::PreParseFormulaSurface(const Containers::IConstNamedAttributes& attributes)
{
    bool result = true;
    if (HasId(attributes))
    {
        if (!SpendFormula(attributes.GetAttribute("formula"), attributes.GetAttribute("id")))
            return false;
        const Formula::CFormulaCompiler compiler;
        // Both variable names are fixed in this pass, as in the curve handler, so a variable with
        // another name is recorded like a parameter.
        result = ExposeFormulaNames(compiler.CompileParametrizedBinaryFunctionFormula(
                                        attributes.GetAttribute("formula"), "x", "y"),
                                    *exposure);
    }
    PreParseObjectId(attributes);
    return result;
}

bool CSkinModelFactory::PreParseObjectLists(const Containers::IConstNamedAttributes& attributes)
{
    // One handler serves the persistent and the exposed list elements, so both attribute names are
    // read; a missing one arrives as null and is skipped.
    ExposeIdentifierList(attributes.GetAttribute("object_ids"));
    ExposeIdentifierList(attributes.GetAttribute("param_ids"));
    return true;
}

} // namespace Orvex::SkinEngine
