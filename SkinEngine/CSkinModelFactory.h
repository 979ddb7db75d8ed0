#pragma once

#include "SkinEngine/ISkinModel.h"
#include "SkinEngine/SkinObjectTypes.h"
#include "SkinEngine/TConnectCommand.h"
#include "core/Containers/CNamedAttributes.h"
#include "core/Containers/IConstIterator.h"
#include "core/Core/CCharString.h"
#include "core/Core/TIConstValue.h"
#include "core/Core/TReturnCommand.h"
#include "datamodel/Objects/CParamInfo.h"

#include <chrono>
#include <vector>

namespace Orvex
{
namespace Core
{
class ICommand;
class IEnable;
class IRefreshTime;
} // namespace Core
namespace CoreUtilities
{
class CMemMessageLog;
}
namespace DataModel
{
class IObjectInfo;
class IReverse;
namespace Objects
{
class CMultipleCaptureCurveLink;
class CParamValueToText;
class IParamInfo;
} // namespace Objects
} // namespace DataModel
namespace Math
{
class IFunction;
template <class I> class TNFunctionsAggregate;
} // namespace Math
} // namespace Orvex

namespace Orvex::SkinEngine
{

class CForEachSkinCollection;
class CSkinCollection;
class CSkinParser;
class ISkinCollectionItemFactory;
class ISkinDynamicObjectsDictionary;
class ISkinModelExposure;
class ISkinScriptHost;

// Builds a skin model from the MODEL section of a skin or model file. Each model element has a
// handler that the factory registers with its parser. A section is read twice: the pre-parse
// only records in the exposure every identifier something refers to; the parse then creates an
// object only when its identifier is referenced, registers it with the model (which owns it)
// and queues every reference to another object as a connect command (TConnectCommand.h). When
// the section ends, LinkModel shares the new objects with the shared model, runs the queued
// commands (FOREACH sources first, then collection counts, then every other connection), makes
// the listed objects persistent and exposed, clears the lists and enables the model. The link
// step runs inside the parse (at the end of MODEL or SKIN) and is held to the opening's
// processor time and memory as the parse is: past either, the parse is refused naming the
// bound ("model links: skin refused, ...") and the commands left are not run.
//
// The log, the parser, the models and the script host are borrowed; the factory owns only its
// queued commands. One thread at a time (the one loading the skin or the model); no lock.
//
// The element handlers answer true when their element was accepted (also when nothing had to be
// created) and false, after logging why, when it failed; a false answer makes the parse fail.
class CSkinModelFactory
{
public:
    // The combine function of a parameter multi-link (the link's own function type).
    typedef float (*TParamCombineFunction)(
        Containers::IConstIterator<Core::TIConstValue<float>>& values);
    typedef Core::TIReturnCommand<bool> TConnectionCommand;

    // The dictionary and the exposure are the shared model's when there is one, else the
    // model's. The parse handlers are registered at once. scriptHost may be null (it always is
    // in this system).
    CSkinModelFactory(CoreUtilities::CMemMessageLog* log, CSkinParser* parser, ISkinModel* model,
                      ISkinModel* sharedModel, ISkinScriptHost* scriptHost = nullptr);
    // Clear; the models, the parser and the pending collections are left alone.
    virtual ~CSkinModelFactory();

    CSkinModelFactory(const CSkinModelFactory&) = delete;
    CSkinModelFactory& operator=(const CSkinModelFactory&) = delete;

    // Loading a model file (root element "MODEL").
    bool PreParseModel(const char* file);
    // Pre-parses first when preParse is set and no pre-parse succeeded since the last link;
    // otherwise every identifier counts as referenced ("*").
    bool ParseModel(const char* file, bool preParse);

    // Each call hands new handler objects to the parser, which owns them.
    void RegisterPreParseHandlers();
    void RegisterParseHandlers();

    // Start of MODEL (also the SKIN start of the skin UI builder and the start of a collection
    // item): refresh periods of the objects already in the model, the model's name and, without
    // shared model, the "alive" parameter when referenced. Always true.
    bool ApplyModelAttributes(const Containers::IConstNamedAttributes& attributes);
    // End of MODEL: the linking phases. True when every sharing and every command succeeded;
    // every phase runs whatever happened before.
    bool LinkModel();
    // Empties the identifier lists, the pre-parsed flag and the three command lists (deleting
    // the commands unexecuted).
    void Clear();

    void SetSharedModel(ISkinModel* shared);
    // Hands every variable to the parser (SetVariable).
    void DefineParserVariables();
    // Skin variables set on the parser before every parse; callers fill them before a parse.
    Containers::CNamedAttributes& GetVariables() { return variables; }

    ISkinModel* GetModel() const { return model; }
    ISkinModel* GetSharedModel() const { return sharedModel; }
    CSkinParser* GetParser() const { return parser; }
    // Counts formula in the parse's load budget before it is compiled; false (the skin refused)
    // past the bound.
    bool SpendFormula(const char* formula, const char* id = nullptr) const;
    CoreUtilities::CMemMessageLog* GetMessageLog() const { return log; }
    ISkinDynamicObjectsDictionary& GetObjectDictionary() const { return *objects; }
    ISkinModelExposure& GetExposure() const { return *exposure; }

    // Identifier bookkeeping.
    // Adds the attribute's value to the exposure when the attribute is present.
    void ExposeReferencedObject(const Containers::IConstNamedAttributes& attributes,
                                const char* attributeName);
    // Every ';'-separated field (empty ones too); null adds nothing.
    void ExposeIdentifierList(const char* list);
    // "persistent" and "exposed" equal to "true" put id on the persistent or exposed list.
    void RecordPersistentAndExposed(const char* id,
                                    const Containers::IConstNamedAttributes& attributes);
    void AddPersistentObject(const Core::CCharString& id);
    // Appends a ';'-separated list unchanged.
    void AddPersistentIdentifiers(const char* ids);
    void AddExposedIdentifiers(const char* ids);
    const char* GetPersistentIdentifiers() const { return persistentIds.GetString(); }
    const char* GetExposedIdentifiers() const { return exposedIds.GetString(); }

    // The pending collection of the element being read receives the item factory (ownership
    // passes); without one the item factory is deleted. Always true.
    bool SetCollectionItemFactory(ISkinCollectionItemFactory* itemFactory);
    bool SetForEachItemFactory(ISkinCollectionItemFactory* itemFactory);

    // Queued commands, owned by the factory from here on: the FOREACH sources (run first), the
    // collection counts (second) and every other connection (third).
    void AddPreLinkCommand(TConnectionCommand* command);
    void AddCollectionCountCommand(Core::ICommand* command);
    void AddPendingConnection(TConnectionCommand* command);

    // Attribute operations shared by the model elements and the skin UI builder. A prefix may be
    // null (read as empty).
    // "from" and "to" (or "id1" and "id2") copied out; false, with an error naming the missing
    // one, unless both are non-empty.
    bool CheckLinkAttributes(const Containers::IConstNamedAttributes& attributes,
                             Core::CCharString& from, Core::CCharString& to);
    bool CheckConnectionAttributes(const Containers::IConstNamedAttributes& attributes,
                                   Core::CCharString& id1, Core::CCharString& id2);
    // Sets the state, then publishes id + "." + prefix + "enabled" ("reverse") when referenced;
    // false only when that registration failed.
    bool ApplyEnabledAttribute(Core::IEnable& object,
                               const Containers::IConstNamedAttributes& attributes,
                               const char* prefix);
    bool ApplyReverseAttribute(DataModel::IReverse& object,
                               const Containers::IConstNamedAttributes& attributes,
                               const char* prefix);
    // name defaults to "refresh_time_ms"; published as id + "." + name when referenced.
    bool ApplyRefreshTimeAttribute(Core::IRefreshTime& object,
                                   const Containers::IConstNamedAttributes& attributes,
                                   const char* name);
    // "value_format", "content", "value_suffix" and "significant_digits". Always true.
    bool ApplyValueFormat(DataModel::Objects::CParamValueToText& converter,
                          const Containers::IConstNamedAttributes& attributes);
    // By "mux_function"; the mean when absent or unknown. Never null.
    TParamCombineFunction
    GetParamCombineFunction(const Containers::IConstNamedAttributes& attributes);
    // A new empty sum, difference, division or product ("+", "-", "/", "*"), owned by the
    // caller; null for any other value or without "mux_function".
    Math::TNFunctionsAggregate<Math::IFunction>*
    CreateCurveCombineOperation(const Containers::IConstNamedAttributes& attributes);
    // The trigger flag, the two lists of a multi-link queued as AddSource and AddTarget commands
    // (all sources before the targets), and the enabled state. Link is CMultipleCaptureParamLink,
    // CMultipleCaptureCurveLink or CMultipleCaptureStringLink.
    template <class Link>
    bool SetupMultipleLink(const Containers::IConstNamedAttributes& attributes, Link* link);

    // Derived parameters (a state of an object published as a parameter of its own).
    // The mask under which id + "." + name is referenced (0 when "id" is absent or empty, or
    // nothing refers to it); fullId receives the identifier.
    int GetDerivedParamExposure(const Containers::IConstNamedAttributes& attributes,
                                const char* name, Core::CCharString& fullId);
    // The description of a derived parameter: name fullId, range min to max, value texts labels
    // (';'-separated, first value 0) when labels is not null, else the unit, default, type.
    static void BuildDerivedParamInfo(DataModel::Objects::CParamInfo& info, const char* fullId,
                                      int type, float min, float max, const char* labels,
                                      const char* unit, float defaultValue);
    // Copies info into the wrapper's own description and registers the wrapper (ownership 1)
    // as writable (AddDisconnectableParam) or read-only (AddDisconnectableConstParam) parameter.
    template <class Wrapper>
    bool PublishDerivedParam(const char* fullId, int mask, Wrapper* wrapper,
                             const DataModel::Objects::IConstParamInfo& info)
    {
        wrapper->GetInfo().CopyFrom(info);
        return model->AddDisconnectableParam(fullId, wrapper, mask, 1);
    }
    template <class Wrapper>
    bool PublishDerivedConstParam(const char* fullId, int mask, Wrapper* wrapper,
                                  const DataModel::Objects::IConstParamInfo& info)
    {
        wrapper->GetInfo().CopyFrom(info);
        return model->AddDisconnectableConstParam(fullId, wrapper, mask, 1);
    }

    // Description attributes with a prefix ("type", "min", "max", "default", "unit", "name",
    // "comment", "enum_values"); false only when publishing the enumeration labels failed.
    bool ConfigureParamInfo(DataModel::Objects::IParamInfo& description,
                            const Containers::IConstNamedAttributes& attributes,
                            const char* prefix);
    // prefix + "name" and prefix + "comment" (absent empties). Always true.
    bool ApplyNameAndComment(DataModel::IObjectInfo& description,
                             const Containers::IConstNamedAttributes& attributes,
                             const char* prefix);

    // Typed readers over any attribute set: the default when absent or not a number.
    static int GetIntAttribute(const Containers::IConstNamedAttributes& attributes,
                               const char* name, int defaultValue);
    static float GetFloatAttribute(const Containers::IConstNamedAttributes& attributes,
                                   const char* name, float defaultValue);
    // Present and equal to text (exact, case-sensitive).
    static bool IsAttributeEqual(const Containers::IConstNamedAttributes& attributes,
                                 const char* name, const char* text);
    // prefix (null: none) followed by name.
    static Core::CCharString MakeAttributeName(const char* prefix, const char* name);

    // type 0 error, 1 warning, 2 information; nothing without a log.
    void AddMessage(int type, const char* text) const;

    // Pre-parse handlers (record references in the exposure).
    bool PreParseLink(const Containers::IConstNamedAttributes& attributes);
    bool PreParseMultiLink(const Containers::IConstNamedAttributes& attributes);
    bool PreParseConnection(const Containers::IConstNamedAttributes& attributes);
    bool PreParseObject(const Containers::IConstNamedAttributes& attributes);
    bool PreParseAction(const Containers::IConstNamedAttributes& attributes);
    bool PreParseParamSource(const Containers::IConstNamedAttributes& attributes);
    bool PreParseCurveSource(const Containers::IConstNamedAttributes& attributes);
    bool PreParseCurveValueParam(const Containers::IConstNamedAttributes& attributes);
    bool PreParseSurfaceValueParam(const Containers::IConstNamedAttributes& attributes);
    bool PreParseFormulaParam(const Containers::IConstNamedAttributes& attributes);
    bool PreParseFormulaCurve(const Containers::IConstNamedAttributes& attributes);
    bool PreParseFormulaSurface(const Containers::IConstNamedAttributes& attributes);
    bool PreParseObjectLists(const Containers::IConstNamedAttributes& attributes);
    bool PreParseCollectionStart(const Containers::IConstNamedAttributes& attributes);
    bool PreParseCollectionEnd();
    bool PreParseForEachEnd();

    // Parse handlers: model objects.
    bool CreateParam(const Containers::IConstNamedAttributes& attributes);
    bool CreateCurve(const Containers::IConstNamedAttributes& attributes);
    bool CreateString(const Containers::IConstNamedAttributes& attributes);
    bool CreateFormulaParam(const Containers::IConstNamedAttributes& attributes);
    bool CreateFormulaCurve(const Containers::IConstNamedAttributes& attributes);
    bool CreateFormulaSurface(const Containers::IConstNamedAttributes& attributes);

    // Parse handlers: links and connections.
    bool CreateParamLink(const Containers::IConstNamedAttributes& attributes);
    bool CreateParamToStringLink(const Containers::IConstNamedAttributes& attributes);
    bool CreateParamMultiLink(const Containers::IConstNamedAttributes& attributes);
    bool CreateParamConnection(const Containers::IConstNamedAttributes& attributes);
    bool CreateCurveLink(const Containers::IConstNamedAttributes& attributes);
    bool CreateCurveMultiLink(const Containers::IConstNamedAttributes& attributes);
    bool CreateStringLink(const Containers::IConstNamedAttributes& attributes);
    bool CreateStringMultiLink(const Containers::IConstNamedAttributes& attributes);
    bool CreateParamAnimatedLink(const Containers::IConstNamedAttributes& attributes);

    // Parse handlers: time-based and value objects.
    bool CreateParamAnimator(const Containers::IConstNamedAttributes& attributes);
    bool CreateCurveFromParamOverTime(const Containers::IConstNamedAttributes& attributes);
    bool CreateSurfaceFromCurveOverTime(const Containers::IConstNamedAttributes& attributes);
    bool CreateCurveValueParam(const Containers::IConstNamedAttributes& attributes);
    bool CreateSurfaceValueParam(const Containers::IConstNamedAttributes& attributes);

    // Parse handlers: actions, object lists and collections (the starts of COLLECTION and
    // FOREACH are also run by the skin UI builder).
    bool CreateFunctionInvokeAction(const Containers::IConstNamedAttributes& attributes);
    bool AddPersistentObjects(const Containers::IConstNamedAttributes& attributes);
    bool AddExposedObjects(const Containers::IConstNamedAttributes& attributes);
    bool StartCollection(const Containers::IConstNamedAttributes& attributes);
    bool EndCollection();
    bool StartForEach(const Containers::IConstNamedAttributes& attributes);
    bool EndForEach();

protected:
    typedef bool (CSkinModelFactory::*TStartHandlerFunction)(
        const Containers::IConstNamedAttributes& attributes);
    typedef bool (CSkinModelFactory::*TEndHandlerFunction)();

    void RegisterStartHandler(const char* element, TStartHandlerFunction handler);
    void RegisterEndHandler(const char* element, TEndHandlerFunction handler);
    // The exposure of "id" for PreParseObject and the source pre-parses.
    void PreParseObjectId(const Containers::IConstNamedAttributes& attributes);
    // Runs every command of the list in order, deleting each; false when one answered false.
    // Linking is work of the opening as reading is: between commands the parser's backstops
    // are checked (LinkStepAllowed), and once the parse is refused the commands left are
    // deleted unexecuted.
    bool RunCommands(std::vector<TConnectionCommand*>& commands);
    // False once the parse is refused, or refused now for the opening's processor time or
    // memory (read at most once a millisecond and every ten): a command may join or copy strings
    // of 64 KiB into many targets, and commands are as many as the identifiers a skin lists.
    bool LinkStepAllowed();
    static void DeleteCommands(std::vector<TConnectionCommand*>& commands);
    static void AppendIdentifier(Core::CCharString& list, const char* id);
    // Registers the formula object's variables as pending connections.
    template <class Object, class Formula>
    void QueueFormulaConnections(Object* object, Formula& formula);

    std::vector<TConnectionCommand*> preLinkCommands;
    std::vector<Core::ICommand*> collectionCountCommands;
    std::vector<TConnectionCommand*> pendingConnections;
    // The curve multi-links of the section (the model owns them), asked once linked whether one
    // found its combination past the bound of functions.
    std::vector<DataModel::Objects::CMultipleCaptureCurveLink*> curveMultiLinks;
    Core::CCharString persistentIds;
    Core::CCharString exposedIds;
    CoreUtilities::CMemMessageLog* log;
    CSkinParser* parser;
    ISkinModel* model;
    ISkinModel* sharedModel;
    ISkinScriptHost* scriptHost;
    ISkinDynamicObjectsDictionary* objects;
    ISkinModelExposure* exposure;
    bool preParsed;
    // When the link step last read the opening's processor time and the process's memory.
    std::chrono::steady_clock::time_point lastTimeCheck;
    std::chrono::steady_clock::time_point lastMemoryCheck;
    CForEachSkinCollection* pendingForEach;
    CSkinCollection* pendingCollection;
    Containers::CNamedAttributes variables;
};

template <class Link>
bool CSkinModelFactory::SetupMultipleLink(const Containers::IConstNamedAttributes& attributes,
                                          Link* link)
{
    typedef typename Link::TSource TSource;
    typedef typename Link::TTarget TTarget;
    link->triggerOnModify = IsAttributeEqual(attributes, "trigger_condition", "modify");
    Core::CCharString from;
    Core::CCharString to;
    if (!CheckLinkAttributes(attributes, from, to))
    {
        return false;
    }
    Core::CCharStringTokenizer sources(from, ';');
    for (sources.First(); !sources.IsAtEnd(); sources.Next())
    {
        AddPendingConnection(new TConnectCommand<Link, TSource>(objects, link, &Link::AddSource,
                                                                sources.GetToken().GetString()));
    }
    Core::CCharStringTokenizer targets(to, ';');
    for (targets.First(); !targets.IsAtEnd(); targets.Next())
    {
        AddPendingConnection(new TConnectCommand<Link, TTarget>(objects, link, &Link::AddTarget,
                                                                targets.GetToken().GetString()));
    }
    return ApplyEnabledAttribute(*link, attributes, nullptr);
}

} // namespace Orvex::SkinEngine
