/*
 * Drives a skin model factory through parsing, creating and linking, and checks the model's
 * dictionaries, the log and the resulting parameter values. Creation and linking are separate
 * steps: parsing a section or calling a Create or Setup method makes objects and queues commands,
 * and LinkModel then runs the queues, publishes persistent, exposed and shared objects and enables
 * the model. Where a test depends on recorded exposures, it adds them before creating anything.
 * The closing tests exercise a command and a connector by themselves, without the factory.
 */
#include "SkinEngine/CEventConnector.h"
#include "SkinEngine/COpenUrlFunctionWrapperCommand.h"
#include "SkinEngine/TConnectCommand.h"
#include "core/Core/CEventProvider.h"
#include "core/Core/ICommand.h"
#include "core/Core/IRefreshTime.h"
#include "core/Runtime/CDynamicObject.h"
#include "datamodel/Objects/CCaptureString.h"
#include "datamodel/Objects/CMultipleCaptureParamLink.h"
#include "tests/SkinEngine/factory/FactoryFixture.h"
#include "tests/support/CFakeOpener.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Orvex::SkinEngine::Testing
{
namespace
{

class SkinModelFactory : public CFactoryFixture
{
};

// A model section where only "gain" and "twice" are referenced (twice is persistent, and its
// formula names gain); "other" is named by nothing.
const char* const ReferencedSection = "<PARAM id=\"gain\" max=\"1\" default=\"0.25\"/>"
                                      "<PARAM id=\"other\"/>"
                                      "<FORMULA_PARAM id=\"twice\" persistent=\"true\" "
                                      "formula=\"2*gain\"/>";

TEST_F(SkinModelFactory, PreParseOfAFreshFactoryCreatesOnlyReferencedObjects)
{
    ASSERT_TRUE(Parse(ReferencedSection, true));
    EXPECT_NE(Find<TParamObject>("gain"), nullptr);
    EXPECT_EQ(Find<TParamObject>("other"), nullptr);
    // 2 * 0.25 = 0.5, and these values are exact in a float, so they can be compared for equality.
    EXPECT_EQ(ConstValue("twice"), 0.5f);
    EXPECT_NE(model.GetPersistentObjects().Find("twice"), nullptr);
    EXPECT_EQ(Infos(),
              (std::vector<std::string>{"Pre-Parsing the model...",
                                        // MODEL has a handler in the parse only.
                                        "Skipping 'MODEL': unknown tag", "Parsing the model...",
                                        "Pre-Linking objects (managing dynamic collections)...",
                                        "Setting up collections count...", "Linking objects...",
                                        "Storing objects information...", "Cleaning..."}));
    EXPECT_TRUE(model.IsEnabled());
}

TEST_F(SkinModelFactory, EveryObjectIsCreatedWithoutPreParseOrAfterAnExplicitOne)
{
    ASSERT_TRUE(Parse(ReferencedSection, false));
    EXPECT_NE(Find<TParamObject>("other"), nullptr);

    // A second model and factory reuse the fixture's parser and log; the factory is declared after
    // its model so that it is destroyed first.
    CSkinModel second(&timers, nullptr, &log);
    CSkinModelFactory explicitPass(&log, &parser, &second, nullptr);
    const std::string path = WriteModel(ReferencedSection, "second.xml");
    // After an explicit pre-parse, the flag given to ParseModel no longer narrows creation:
    // "other" is made although nothing in the section refers to it.
    ASSERT_TRUE(explicitPass.PreParseModel(path.c_str()));
    ASSERT_TRUE(explicitPass.ParseModel(path.c_str(), true));
    EXPECT_NE(FindDynamicObject<TParamObject>(second.GetObjects(), "other", false), nullptr);
}

TEST_F(SkinModelFactory, FailedPreParseStopsBeforeAnythingIsCreated)
{
    // The formula "x*(" is incomplete, so the collecting pass fails. "p" is persistent and would
    // have been created, so its absence shows that the creating pass did not run.
    EXPECT_FALSE(Parse("<PARAM id=\"p\" persistent=\"true\"/>"
                       "<FORMULA_CURVE id=\"c\" persistent=\"true\" formula=\"x*(\"/>",
                       true));
    EXPECT_EQ(Errors(), std::vector<std::string>{"Fatal error: model parsing failed"});
    EXPECT_EQ(Find<TParamObject>("p"), nullptr);
}

TEST_F(SkinModelFactory, PreParseRecordsFormulaNamesWithTheDefaultVariable)
{
    // The pre-parse ignores variable="t" and takes x as the curve's variable. In "t*gain" it
    // therefore sees two outside names and records both t and gain, while x is not recorded.
    ASSERT_TRUE(factory.PreParseModel(
        WriteModel("<FORMULA_CURVE id=\"c\" variable=\"t\" formula=\"t*gain\"/>"
                   "<FORMULA_SURFACE formula=\"k\"/>")
            .c_str()));
    ISkinModelExposure& exposure = model.GetExposure();
    EXPECT_TRUE(exposure.IsExposed("t"));
    EXPECT_TRUE(exposure.IsExposed("gain"));
    EXPECT_FALSE(exposure.IsExposed("x"));
    // Without an id the formula is not even read.
    EXPECT_FALSE(exposure.IsExposed("k"));
    EXPECT_FALSE(exposure.IsExposed("c"));
}

TEST_F(SkinModelFactory, PreParseRecordsEveryReferenceOfTheSection)
{
    // "m1;;m2" splits into m1, an empty identifier and m2, and the empty one is recorded like the
    // others. In a function call, arg_url counts as a reference for OpenUrl unless its text is in
    // quotes; for the function "Other" it is not looked at.
    ASSERT_TRUE(factory.PreParseModel(
        WriteModel("<PARAM_LINK from=\"l1\" to=\"l2\"/>"
                   "<CURVE_MULTI_LINK from=\"m1;;m2\" to=\"m3\"/>"
                   "<PARAM_CONNECTION id1=\"c1\" id2=\"c2\"/>"
                   "<STRING id=\"s\" exposed=\"true\"/><PARAM id=\"hidden\" persistent=\"yes\"/>"
                   "<FUNCTION_INVOKE_ACTION function=\"OpenUrl\" arg_url=\"address\"/>"
                   "<FUNCTION_INVOKE_ACTION function=\"OpenUrl\" arg_url=\"'literal'\"/>"
                   "<FUNCTION_INVOKE_ACTION function=\"Other\" arg_url=\"skipped\"/>"
                   "<PARAM_ANIMATOR id=\"anim\" param_id=\"ap\" persistent=\"true\"/>"
                   "<SURFACE_FROM_CURVE_OVER_TIME curve_id=\"sc\"/>"
                   "<SURFACE_VALUE_PARAM surface_id=\"sv\" x_param_id=\"sx\" y_param_id=\"sy\"/>"
                   "<CURVE_VALUE_PARAM curve_id=\"cv\" x_param_id=\"cx\"/>"
                   "<EXPOSED_OBJECTS object_ids=\"o1;o2\" param_ids=\"o3\"/>")
            .c_str()));
    ISkinModelExposure& exposure = model.GetExposure();
    for (const char* id : {"l1", "l2", "m1", "",   "m2", "m3", "c1", "c2", "s",  "address", "anim",
                           "ap", "sc", "sv", "sx", "sy", "cv", "cx", "o1", "o2", "o3"})
    {
        EXPECT_TRUE(exposure.IsExposed(id)) << id;
    }
    // persistent="yes" does not count as true, so "hidden" goes unrecorded; the quoted text is
    // recorded neither with its quotes nor without them.
    for (const char* id : {"hidden", "'literal'", "literal", "skipped"})
    {
        EXPECT_FALSE(exposure.IsExposed(id)) << id;
    }
}

TEST_F(SkinModelFactory, VariablesReachTheParserBeforeEachParse)
{
    // $level$ in an attribute is replaced by the variable's text while parsing, so the default
    // reads "0.75". The variable has to be set before Parse, because the parser is given the
    // variables ahead of each parse.
    factory.GetVariables().SetAttribute("level", "0.75");
    ASSERT_TRUE(Parse("<PARAM id=\"p\" max=\"1\" default=\"$level$\"/>"));
    EXPECT_EQ(Param("p").GetValue(), 0.75f);
}

// An object with a refresh period, as the plug-in publishes before the section starts.
class CRefreshed : public Core::IRefreshTime
{
public:
    void SetRefreshTime(int periodMs) override { period = periodMs; }
    int GetRefreshTime() const override { return period; }
    int period = 7;
};

TEST_F(SkinModelFactory, ModelAttributesSetThePeriodsOfObjectsPublishedBeforehand)
{
    CRefreshed meter;
    CRefreshed scope;
    for (auto entry : {std::make_pair("meter", &meter), std::make_pair("scope", &scope)})
    {
        Runtime::CDynamicObject* object = new Runtime::CDynamicObject();
        AddFacetMember<Core::IRefreshTime>(*object, entry.second);
        ASSERT_TRUE(model.GetObjectsForWrite().Add(entry.first, object, 1));
    }
    // refresh_time_ms is the period for objects without one of their own, and an attribute made of
    // an identifier and "_refresh_time" takes precedence for that object: meter gets 10, scope
    // falls back to 40.
    ASSERT_TRUE(factory.ApplyModelAttributes(
        Attributes({{"id", "main"}, {"refresh_time_ms", "40"}, {"meter_refresh_time", "10"}})));
    EXPECT_EQ(meter.period, 10);
    EXPECT_EQ(scope.period, 40);
    EXPECT_STREQ(model.GetName(), "main");

    // Absent attributes act differently: the meter's period stays as it was, while the name is
    // reset to an empty string.
    ASSERT_TRUE(factory.ApplyModelAttributes(Attributes({})));
    EXPECT_EQ(meter.period, 10);
    EXPECT_STREQ(model.GetName(), "");
}

TEST_F(SkinModelFactory, AliveParameterShowsTheModelStateWhenReferenced)
{
    // ApplyModelAttributes creates the parameter when "alive" is already recorded as referenced,
    // so the exposure has to come first.
    model.GetExposure().AddExposure("alive");
    ASSERT_TRUE(factory.ApplyModelAttributes(Attributes({})));
    TConstParamObject* alive = Find<TConstParamObject>("alive");
    ASSERT_NE(alive, nullptr);
    EXPECT_EQ(Find<TParamObject>("alive"), nullptr);
    EXPECT_EQ(alive->GetInfo().GetType(), 0);
    EXPECT_EQ(alive->GetInfo().GetMax(), 1.0f);
    EXPECT_EQ(Text(alive->GetInfo(), 0.0f), "asleep");
    EXPECT_EQ(Text(alive->GetInfo(), 1.0f), "alive");
    // The value follows the model's enabled state: 0 until LinkModel enables the model, 1 after.
    EXPECT_EQ(alive->GetValue(), 0.0f);
    ASSERT_TRUE(factory.LinkModel());
    EXPECT_EQ(alive->GetValue(), 1.0f);
}

TEST_F(SkinModelFactory, SharedModelReceivesTheObjectsAndNoAliveParameter)
{
    CSkinModel item(&timers, nullptr, &log);
    // The fourth argument is the shared model: linking publishes the item's objects there as well
    // as in the item.
    CSkinModelFactory itemFactory(&log, &parser, &item, &model);
    // The shared model's exposure decides.
    model.GetExposure().AddExposure("*");
    ASSERT_TRUE(itemFactory.ApplyModelAttributes(Attributes({})));
    EXPECT_EQ(FindDynamicObject<TConstParamObject>(item.GetObjects(), "alive", false), nullptr);
    ASSERT_TRUE(itemFactory.CreateParam(Attributes({{"id", "item.gain"}, {"persistent", "true"}})));
    ASSERT_TRUE(itemFactory.LinkModel());
    TParamObject* own = FindDynamicObject<TParamObject>(item.GetObjects(), "item.gain", false);
    EXPECT_NE(own, nullptr);
    // Both dictionaries lead to the same object, not to a copy.
    EXPECT_EQ(Find<TParamObject>("item.gain"), own);
    EXPECT_NE(item.GetPersistentObjects().Find("item.gain"), nullptr);
    EXPECT_NE(model.GetPersistentObjects().Find("item.gain"), nullptr);

    // A second item reusing the identifier fails the sharing.
    CSkinModel clash(&timers, nullptr, &log);
    CSkinModelFactory clashFactory(&log, &parser, &clash, &model);
    // Creation succeeds because the identifier is new in this model's own dictionary; the conflict
    // shows in LinkModel, which returns false but still enables the model.
    ASSERT_TRUE(clashFactory.CreateParam(Attributes({{"id", "item.gain"}})));
    EXPECT_FALSE(clashFactory.LinkModel());
    EXPECT_TRUE(clash.IsEnabled());
    // The item is a local and is destroyed before the fixture's model, so its entry is withdrawn
    // from the shared dictionary while both exist.
    model.RemoveObject("item.gain");
}

TEST_F(SkinModelFactory, UnknownPersistentAndExposedIdentifiersAreWarningsOnly)
{
    model.GetExposure().AddExposure("*");
    ASSERT_TRUE(factory.CreateParam(Attributes({{"id", "a"}, {"persistent", "true"}})));
    // Additions are joined with a semicolon: "a", "b;" and "a" give "a;b;;a", which linking splits
    // into a, b, an empty identifier and a. The first a succeeds, and each of the other three
    // yields a warning.
    factory.AddPersistentIdentifiers("b;");
    factory.AddPersistentIdentifiers("a");
    factory.AddExposedIdentifiers("a;zz");
    EXPECT_STREQ(factory.GetPersistentIdentifiers(), "a;b;;a");
    ASSERT_TRUE(factory.LinkModel());
    EXPECT_NE(model.GetPersistentObjects().Find("a"), nullptr);
    EXPECT_NE(model.GetExposedObjects().Find("a"), nullptr);
    EXPECT_EQ(Warnings(),
              (std::vector<std::string>{
                  "b: cannot make object persistent (already persistent or unknown object).",
                  ": cannot make object persistent (already persistent or unknown object).",
                  "a: cannot make object persistent (already persistent or unknown object).",
                  "zz: cannot expose object (already exposed or unknown object)."}));
    EXPECT_STREQ(factory.GetPersistentIdentifiers(), "");
    EXPECT_STREQ(factory.GetExposedIdentifiers(), "");
}

// A command that journals its run and answers a given result.
class CJournalCommand : public Core::TIReturnCommand<bool>
{
public:
    // The journal is borrowed and must outlive the command, whose destructor also writes to it.
    CJournalCommand(std::vector<std::string>* journal, std::string label, bool result)
        : journal(journal), label(std::move(label)), result(result)
    {
    }
    ~CJournalCommand() override { journal->push_back("~" + label); }
    bool Execute() override
    {
        journal->push_back(label);
        return result;
    }

private:
    std::vector<std::string>* journal;
    std::string label;
    bool result;
};

// Adapts a journalling command to the plain ICommand that the count list takes. It owns the inner
// command and drops its result, so a false one cannot fail the linking.
class CCountCommand : public Core::ICommand
{
public:
    explicit CCountCommand(CJournalCommand* inner) : inner(inner) {}
    ~CCountCommand() override { delete inner; }
    void Execute() override { inner->Execute(); }

private:
    CJournalCommand* inner;
};

TEST_F(SkinModelFactory, LinkingRunsTheThreeListsInOrderAndDeletesEachCommand)
{
    std::vector<std::string> journal;
    // The queuing order differs from the running order: the pre-link command goes first, then the
    // count, then the connections, with link1 before link2 as they were added. Each command is
    // deleted right after its run, before the next one starts.
    factory.AddPendingConnection(new CJournalCommand(&journal, "link1", false));
    factory.AddCollectionCountCommand(
        new CCountCommand(new CJournalCommand(&journal, "count", false)));
    factory.AddPreLinkCommand(new CJournalCommand(&journal, "source", true));
    factory.AddPendingConnection(new CJournalCommand(&journal, "link2", true));
    // A failing connection fails the linking; the others still run.
    EXPECT_FALSE(factory.LinkModel());
    EXPECT_EQ(journal, (std::vector<std::string>{"source", "~source", "count", "~count", "link1",
                                                 "~link1", "link2", "~link2"}));
    EXPECT_TRUE(model.IsEnabled());
    journal.clear();
    EXPECT_TRUE(factory.LinkModel());
    EXPECT_TRUE(journal.empty());
}

TEST_F(SkinModelFactory, ClearingDeletesQueuedCommandsUnexecuted)
{
    std::vector<std::string> journal;
    {
        // The scratch factory lives in a block inside the journal's lifetime, so that its
        // destructor can be observed: it deletes "late", which was queued after Clear.
        CSkinModelFactory scratch(&log, &parser, &model, nullptr);
        scratch.AddPendingConnection(new CJournalCommand(&journal, "link", true));
        scratch.AddPreLinkCommand(new CJournalCommand(&journal, "source", true));
        scratch.Clear();
        EXPECT_EQ(journal, (std::vector<std::string>{"~source", "~link"}));
        scratch.AddPendingConnection(new CJournalCommand(&journal, "late", true));
    }
    EXPECT_EQ(journal.back(), "~late");
}

TEST_F(SkinModelFactory, ConnectCommandsReportUnknownAndWrongIdentifiers)
{
    model.GetExposure().AddExposure("*");
    ASSERT_TRUE(factory.CreateParam(Attributes({{"id", "p"}, {"max", "1"}})));
    ASSERT_TRUE(factory.CreateCurve(Attributes({{"id", "c"}})));
    struct CTarget
    {
        void Set(TParamObject* source) { found.push_back(source); }
        std::vector<TParamObject*> found;
    } target;
    typedef TConnectCommand<CTarget, TParamObject> TCommandType;
    ISkinDynamicObjectsDictionary& objects = model.GetObjectsForWrite();
    const struct
    {
        const char* id;
        bool result;
        const char* error;
    } cases[] = {
        {"p", true, nullptr},
        {"nothing", false, "nothing: Unknown identifier (object does not exist)."},
        {"c", false, "c: Unknown parameter identifier (wrong object type)."},
        {"", false, ": Unknown identifier (object does not exist)."},
    };
    for (const auto& row : cases)
    {
        log.Clear();
        std::string id = row.id;
        TCommandType command(&objects, &target, &CTarget::Set, id.c_str());
        // The command keeps its own copy of the identifier.
        id = "changed";
        EXPECT_EQ(command.Execute(), row.result) << row.id;
        EXPECT_EQ(Errors(), row.error != nullptr ? std::vector<std::string>{row.error}
                                                 : std::vector<std::string>{})
            << row.id;
    }
    // Of the four rows just "p" reached the setter; a failed lookup returns false without calling
    // it.
    ASSERT_EQ(target.found.size(), 1u);
    EXPECT_EQ(target.found[0], &Param("p"));
}

TEST_F(SkinModelFactory, MultiLinkQueuesAllSourcesBeforeItsTargets)
{
    model.GetExposure().AddExposure("*");
    for (const char* id : {"a", "b", "c"})
    {
        ASSERT_TRUE(factory.CreateParam(Attributes({{"id", id}, {"max", "1"}})));
    }
    Param("a").SetValue(0.2f);
    Param("b").SetValue(0.6f);
    DataModel::Objects::CMultipleCaptureParamLink link;
    link.SetCombineFunction(&DataModel::Objects::CMultipleCaptureParamLink::CombineMax);
    // This call queues the connections and links nothing yet; "nobody" is therefore reported by
    // LinkModel.
    ASSERT_TRUE(factory.SetupMultipleLink(
        Attributes({{"from", "b;a;nobody"}, {"to", "c"}, {"enabled", "true"}}), &link));
    EXPECT_FALSE(factory.LinkModel());
    EXPECT_EQ(Errors(),
              std::vector<std::string>{"nobody: Unknown identifier (object does not exist)."});
    // The missing source fails the linking but does not hold back the rest: b and a are attached
    // in the order of the "from" list, and c takes max(0.6, 0.2) = 0.6 at once.
    ASSERT_EQ(link.GetSources().size(), 2u);
    EXPECT_EQ(link.GetSources().front().source, Find<TConstParamObject>("b"));
    EXPECT_EQ(link.GetTargets().size(), 1u);
    EXPECT_FALSE(link.triggerOnModify);
    EXPECT_EQ(Param("c").GetValue(), 0.6f);
    // The link is a local that goes before the fixture's parameters, so it is detached from them
    // first.
    link.Disconnect();
}

TEST_F(SkinModelFactory, MultiLinkTriggeredByModificationWaitsForASourceChange)
{
    model.GetExposure().AddExposure("*");
    for (const char* id : {"a", "c"})
    {
        ASSERT_TRUE(factory.CreateParam(Attributes({{"id", id}, {"max", "1"}})));
    }
    Param("a").SetValue(0.5f);
    DataModel::Objects::CMultipleCaptureParamLink link;
    link.SetCombineFunction(&DataModel::Objects::CMultipleCaptureParamLink::CombineMax);
    // With trigger_condition "modify" linking does not pass a value on: c stays at 0 although a is
    // 0.5, and follows when a changes to 0.7.
    ASSERT_TRUE(factory.SetupMultipleLink(
        Attributes({{"from", "a"}, {"to", "c"}, {"trigger_condition", "modify"}}), &link));
    ASSERT_TRUE(factory.LinkModel());
    EXPECT_TRUE(link.triggerOnModify);
    EXPECT_EQ(Param("c").GetValue(), 0.0f);
    Param("a").SetValue(0.7f);
    EXPECT_EQ(Param("c").GetValue(), 0.7f);
    link.Disconnect();

    DataModel::Objects::CMultipleCaptureParamLink broken;
    log.Clear();
    // Without "to" the setup fails and leaves nothing queued, which is why the later LinkModel
    // succeeds and the link has no sources.
    EXPECT_FALSE(factory.SetupMultipleLink(Attributes({{"from", "a"}}), &broken));
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(factory.LinkModel());
    EXPECT_TRUE(broken.GetSources().empty());
}

TEST_F(SkinModelFactory, OpenUrlCommandOpensTheCurrentTextOfItsString)
{
    OrvexTest::CFakeOpener opener;
    using TLines = std::vector<std::string>;
    COpenUrlFunctionWrapperCommand command;
    command.Execute(); // nothing connected: nothing to open

    DataModel::Objects::CCaptureString address;
    address.SetValue("https://example.org/a b");
    // The command keeps hold of the string object, not its text at this moment: each Execute opens
    // what the string contains then.
    command.Connect(address);
    command.Execute();
    EXPECT_EQ(opener.Opened(1), (TLines{"https://example.org/a b"}));
    // Text with shell syntax must arrive unchanged; were a shell to expand it, a file named
    // "pwned" would appear in the working directory, which the last check looks for.
    address.SetValue("$(touch pwned)");
    command.Execute();
    EXPECT_EQ(opener.Opened(2), (TLines{"https://example.org/a b", "$(touch pwned)"}));
    command.Disconnect();
    command.Execute();
    // Connected again, it opens the next text, and that comes right after the others: the runs
    // while it was not connected opened nothing.
    address.SetValue("https://example.org/again");
    command.Connect(address);
    command.Execute();
    EXPECT_EQ(opener.Opened(3),
              (TLines{"https://example.org/a b", "$(touch pwned)", "https://example.org/again"}));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(SkinModelFactory, EventConnectorRemovesItsListenerOnlyWhenDisconnected)
{
    struct CCounter : Core::ICommand
    {
        int runs = 0;
        void Execute() override { ++runs; }
    } listener;
    Core::CEventProvider event;
    event.AddListener(&listener);
    {
        // Destroying the connector without Disconnect leaves the listener registered, so the
        // Notify that follows still reaches it.
        CEventConnector kept(&event, &listener);
    }
    event.Notify();
    EXPECT_EQ(listener.runs, 1);
    CEventConnector connector(&event, &listener);
    connector.Disconnect();
    event.Notify();
    EXPECT_EQ(listener.runs, 1);
}

} // namespace
} // namespace Orvex::SkinEngine::Testing
