/*
 * Checks the XML document in which an instance saves its state and from which it restores it. Most
 * tests set parameters, flags, mappings, editor or model, turn the instance into text with
 * StateText, and load that text or a handwritten Document into an instance to compare the results.
 * Missing items go back to defaults, while a refused document leaves the checked name and
 * parameter values as they were. Tests that use the parameters call Initialise first. Files, undo
 * steps and the size bounds rest on the same documents.
 */
#include "audio/plugin/CAudioPluginInternalsBase.h"

#include "InternalsTestSupport.h"
#include "core/Serialization/CXmlDataObject.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace Orvex;
using namespace Orvex::Audio::Plugin;
using namespace Orvex::Audio::Plugin::Tests;

namespace
{

// SaveState hands back a new char array through its argument, and it is freed here once copied. A
// null text becomes an empty string, so a failed save shows up as a failed expectation and not as
// a crash.
std::string StateText(const CAudioPluginInternalsBase& internals)
{
    char* text = nullptr;
    EXPECT_TRUE(internals.SaveState(text));
    std::string result(text != nullptr ? text : "");
    delete[] text;
    return result;
}

// Returns the result unchecked because several tests expect a refusal. The length is passed
// separately, so an empty text arrives as a valid pointer with length 0.
bool Load(CAudioPluginInternalsBase& internals, const std::string& text)
{
    return internals.LoadState(text.c_str(), static_cast<int>(text.size()));
}

// A state document with the given items inside its "Preset" root.
std::string Document(const std::string& items)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Preset>" + items + "</Preset>";
}

} // namespace

TEST(StateDocument, UnconnectedInstanceWritesNoParameters)
{
    // Initialise is deliberately not called: without it the document has no inputParams item at
    // all. With the default flags at 1 no mappings or automation settings are written beside them.
    CTestInstance instance;
    const std::string text = StateText(instance.internals);
    // The comparison starts at the root element, so the exact form of the XML declaration does not
    // matter.
    const size_t root = text.find("<Preset>");
    ASSERT_NE(std::string::npos, root) << text;
    // Document("") is the declaration and an empty root, so the position of "<Preset>" in it is
    // the length of the declaration. Cutting there leaves the root alone. The whole text is
    // compared, so the order of the items counts too.
    EXPECT_EQ(Document("<version>2</version><progName>User</progName>"
                       "<MIDIInputDefault>1</MIDIInputDefault>"
                       "<MIDIOutputDefault>1</MIDIOutputDefault>"
                       "<GUI><skin>chosen skin</skin></GUI><model><zoom>3</zoom></model>"
                       "<AutomationOutputDefault>1</AutomationOutputDefault>")
                  .substr(Document("").find("<Preset>")),
              text.substr(root));
}

TEST(StateDocument, SecondInstanceReadsTheSameValuesAndSettings)
{
    // Shared by both instances and declared first, so that it outlives them.
    CTestStaticSettings settings;
    CTestInstance first(new PluginsFilters::CPhaser(), &settings);
    first.Initialise();
    first.internals.SetProgramName("My Sweep");
    first.inputs->GetMutableAt(0).SetValue(1.0f);
    first.inputs->GetMutableAt(1).SetValue(-4.5f);
    first.inputs->GetMutableAt(5).SetValue(12.0f);
    first.inputs->GetMutableAt(8).SetValue(1.0f);
    // Mappings are written only when their default flag is off, so this is what brings the input
    // settings into the document.
    first.internals.GetMIDIInputDefaultFlag().SetValue(false);
    IMIDICCSetting& mapping =
        first.internals.GetMIDIController().GetInputCCSettings().GetMutableAt(2);
    mapping.SetEnabled(true);
    mapping.SetChannel(9);
    mapping.SetCurve(12);
    mapping.SetMax(33.0f);
    first.internals.GetAutomationOutputDefaultFlag().SetValue(false);
    first.gui->skin.SetString("night.xml");
    first.model->zoom = 8;
    const std::string text = StateText(first.internals);
    // Nine, though ten inputs are compared below: input 0 is stored as its own bypass item, and
    // param0 to param8 stand for inputs 1 to 9.
    EXPECT_NE(std::string::npos, text.find("<paramCount>9</paramCount>")) << text;
    EXPECT_NE(std::string::npos, text.find("<settingCount>10</settingCount>")) << text;
    // The output flag is still on, so the output mappings are left out.
    EXPECT_EQ(std::string::npos, text.find("MIDIOutputSettings")) << text;

    CTestInstance second(new PluginsFilters::CPhaser(), &settings);
    second.Initialise();
    ASSERT_TRUE(Load(second.internals, text));
    EXPECT_STREQ("My Sweep", second.internals.GetProgramName());
    // Includes the inputs that were never set, so a parameter stored under the wrong index would
    // show up as well.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(first.inputs->Value(i), second.inputs->Value(i)) << i;
    EXPECT_FALSE(second.internals.GetMIDIInputDefaultFlag().GetValue());
    EXPECT_TRUE(second.internals.GetMIDIOutputDefaultFlag().GetValue());
    EXPECT_FALSE(second.internals.GetAutomationOutputDefaultFlag().GetValue());
    const IMIDICCSetting& read = second.internals.GetMIDIController().GetInputCCSettings().GetAt(2);
    EXPECT_TRUE(read.IsEnabled());
    EXPECT_EQ(9, read.GetChannel());
    EXPECT_EQ(12, read.GetCurve());
    EXPECT_EQ(33.0f, read.GetMax());
    EXPECT_STREQ("night.xml", second.gui->skin.GetString());
    EXPECT_EQ(8, second.model->zoom);
    // Writing the loaded state again must give the identical text, which also covers items that
    // have no check of their own above.
    EXPECT_EQ(text, StateText(second.internals));
}

TEST(StateDocument, MissingItemsFallBackToTheirDefaults)
{
    CTestInstance instance;
    instance.Initialise();
    // Everything checked below is first moved off its default, so that a fallback can be told from
    // a value that was simply left alone.
    instance.inputs->GetMutableAt(0).SetValue(1.0f);
    instance.inputs->GetMutableAt(5).SetValue(30.0f);
    instance.internals.GetMIDIInputDefaultFlag().SetValue(false);
    instance.internals.GetMIDIController().GetInputCCSettings().GetMutableAt(0).SetChannel(4);

    // Loading does not merge into the present state: each setting checked here goes back to its
    // default because its item is missing.
    ASSERT_TRUE(Load(instance.internals, Document("<version>2</version>")));
    // A missing name becomes "Default", unlike the "User" that an instance writes before anything
    // is loaded.
    EXPECT_STREQ("Default", instance.internals.GetProgramName());
    EXPECT_EQ(0.0f, instance.inputs->Value(0));
    EXPECT_EQ(4.0f, instance.inputs->Value(5)); // Stages back at its default
    EXPECT_TRUE(instance.internals.GetMIDIInputDefaultFlag().GetValue());
    EXPECT_EQ(0, instance.internals.GetMIDIController().GetInputCCSettings().GetAt(0).GetChannel());
    EXPECT_STREQ("default skin", instance.gui->skin.GetString());
    EXPECT_EQ(1, instance.model->zoom);

    // An item that is present but empty is not a missing one: the name becomes empty instead of
    // "Default". The document is also accepted without a version item.
    ASSERT_TRUE(Load(instance.internals, Document("<progName /><bypass>1</bypass>")));
    EXPECT_STREQ("", instance.internals.GetProgramName());
    EXPECT_EQ(1.0f, instance.inputs->Value(0));
}

TEST(StateDocument, ParameterItemsAreReadForTheInstancesOwnParameters)
{
    CTestInstance instance;
    instance.Initialise();
    // The gain is input 1, read from param0, and the phase is input 9, read from param8. The
    // stored paramCount does not limit what is read: with 20 the surplus param12 is passed over,
    // and with 1 the item param8 is still used.
    struct Case
    {
        const char* items;
        float gain;
        float phase;
    } cases[] = {
        {"<paramCount>20</paramCount><param0>3</param0><param8>50</param8><param12>1</param12>",
         3.0f, 50.0f},
        {"<paramCount>1</paramCount><param0>2</param0><param8>40</param8>", 2.0f, 40.0f},
        // Beyond the range, even beyond the float range: held at its ends.
        {"<param0>1000</param0><param8>-1e300</param8>", 20.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(
            Load(instance.internals, Document(std::string("<version>2</version><inputParams>") +
                                              c.items + "</inputParams>")));
        EXPECT_EQ(c.gain, instance.inputs->Value(1)) << c.items;
        EXPECT_EQ(c.phase, instance.inputs->Value(9)) << c.items;
        // No case has an item for input 5, which would be param4, so each load puts it at its
        // default of 4.
        EXPECT_EQ(4.0f, instance.inputs->Value(5)) << c.items;
    }
}

TEST(StateDocument, VersionOneKeepsFollowingTheAutomationDefaults)
{
    CTestInstance instance;
    // Turned off beforehand, so that finding it on afterwards shows that the load itself set it.
    instance.internals.GetAutomationOutputDefaultFlag().SetValue(false);
    ASSERT_TRUE(
        Load(instance.internals, Document("<version>1</version><progName>Old</progName>"
                                          "<AutomationOutputDefault>0</AutomationOutputDefault>")));
    // The stored 0 is not followed in a version 1 document. The same item in the version 2
    // document below is obeyed.
    EXPECT_TRUE(instance.internals.GetAutomationOutputDefaultFlag().GetValue());
    EXPECT_STREQ("Old", instance.internals.GetProgramName());

    ASSERT_TRUE(
        Load(instance.internals, Document("<version>2</version>"
                                          "<AutomationOutputDefault>0</AutomationOutputDefault>")));
    EXPECT_FALSE(instance.internals.GetAutomationOutputDefaultFlag().GetValue());
}

TEST(StateDocument, MappingsNotStoredStayAtTheDefaults)
{
    CTestStaticSettings settings;
    CTestInstance instance(new PluginsFilters::CPhaser(), &settings);
    CMIDICCSettings defaults(10);
    // Reads all the mappings, changes one and writes them back, so the others keep their present
    // defaults.
    settings.defaults.GetInputCCSettings(defaults);
    defaults.GetMutableAt(1).SetControlNumber(90);
    settings.defaults.SetInputCCSettings(defaults);
    instance.internals.GetMIDIInputDefaultFlag().SetValue(false);
    // The instance's own mapping is set to 5 after the defaults were changed to 90, so the 90
    // expected below can come only from the load.
    instance.internals.GetMIDIController().GetInputCCSettings().GetMutableAt(1).SetControlNumber(5);

    // The flag says that the instance has mappings of its own, but none are stored. The flag stays
    // off, and the mappings are filled from the defaults instead of staying at 5.
    ASSERT_TRUE(Load(instance.internals,
                     Document("<version>2</version><MIDIInputDefault>0</MIDIInputDefault>")));
    EXPECT_FALSE(instance.internals.GetMIDIInputDefaultFlag().GetValue());
    EXPECT_EQ(
        90,
        instance.internals.GetMIDIController().GetInputCCSettings().GetAt(1).GetControlNumber());
}

TEST(StateDocument, DocumentsThatAreNotStatesAreRefused)
{
    CTestInstance instance;
    instance.Initialise();
    // The name and one parameter serve as witnesses: both must be unchanged after each refusal.
    instance.internals.SetProgramName("Kept");
    instance.inputs->GetMutableAt(1).SetValue(5.0f);
    // In turn: a wrong root element, a root that is never closed, text that is no XML, and no text
    // at all.
    const std::string refused[] = {
        "<GlobalSettings><version>2</version><progName>X</progName></GlobalSettings>",
        "<Preset><version>2</version><progName>X</progName>",
        "not xml at all",
        "",
    };
    for (const std::string& text : refused)
    {
        EXPECT_FALSE(Load(instance.internals, text)) << text;
        EXPECT_STREQ("Kept", instance.internals.GetProgramName()) << text;
        EXPECT_EQ(5.0f, instance.inputs->Value(1)) << text;
    }
    EXPECT_FALSE(instance.internals.LoadState(nullptr, 0));
}

TEST(StateDocument, StateWithoutEditorOrModelIsWrittenAndRead)
{
    CTestStaticSettings settings;
    CTestInstance bare(new PluginsFilters::CPhaser(), &settings, false, false);
    bare.Initialise();
    bare.inputs->GetMutableAt(2).SetValue(42.0f);
    bare.internals.SetProgramName("Bare");
    const std::string text = StateText(bare.internals);
    // A part that does not exist is written as an empty item and not left out.
    EXPECT_NE(std::string::npos, text.find("<GUI />")) << text;
    EXPECT_NE(std::string::npos, text.find("<model />")) << text;

    CTestInstance reader(new PluginsFilters::CPhaser(), &settings, false, false);
    reader.Initialise();
    ASSERT_TRUE(Load(reader.internals, text));
    EXPECT_EQ(42.0f, reader.inputs->Value(2));

    CTestInstance withEditor(new PluginsFilters::CPhaser(), &settings);
    withEditor.Initialise();
    ASSERT_TRUE(Load(withEditor.internals, text));
    EXPECT_STREQ("Bare", withEditor.internals.GetProgramName());
    // The editor is asked to read once even though its item in the document is empty.
    EXPECT_EQ(1, withEditor.gui->reads);
}

TEST(StateDocument, ANonFiniteValueRefusesTheWholeDocument)
{
    CTestInstance instance;
    instance.Initialise();
    // A good document comes first, giving the name "Kept" and the value 3 that the refused ones
    // must not disturb.
    ASSERT_TRUE(
        Load(instance.internals, Document("<progName>Kept</progName><inputParams><param0>3</param0>"
                                          "</inputParams>")));
    // Covers different spellings, with a sign, a leading space and mixed case, in a parameter, the
    // bypass item and a mapping. A huge but finite number such as -1e300 is held at the end of its
    // range instead, as an earlier test shows.
    const char* const damaged[] = {
        "<progName>X</progName><inputParams><param0>nan</param0></inputParams>",
        "<progName>X</progName><inputParams><param8> -INF</param8></inputParams>",
        "<progName>X</progName><bypass>+infinity</bypass>",
        "<progName>X</progName><MIDIInputDefault>0</MIDIInputDefault><MIDIInputSettings>"
        "<setting1><max>NaN</max></setting1></MIDIInputSettings>",
    };
    for (const char* items : damaged)
    {
        EXPECT_FALSE(Load(instance.internals, Document(items))) << items;
        // Each document names the program X ahead of its damaged value. Still finding "Kept" means
        // that nothing from the good part of a refused document stays applied.
        EXPECT_STREQ("Kept", instance.internals.GetProgramName()) << items;
        EXPECT_EQ(3.0f, instance.inputs->Value(1)) << items;
        // Matters most for the last case, which asks for the flag to be turned off before its NaN
        // comes.
        EXPECT_TRUE(instance.internals.GetMIDIInputDefaultFlag().GetValue()) << items;
    }
}

TEST(StateDocument, StateFileIsReplacedWhole)
{
    CTempFolder folder;
    CTestInstance instance;
    instance.Initialise();
    instance.internals.SetProgramName("On Disk");
    const std::string path = folder.Path("state.preset");
    // The path already holds a file, so the save has to replace it and not just create one.
    WriteFile(path, "old");
    ASSERT_TRUE(instance.internals.SaveStateFile(path.c_str()));
    EXPECT_NE(std::string::npos, ReadFile(path).find("<progName>On Disk</progName>"));

    CTestInstance reader;
    reader.Initialise();
    ASSERT_TRUE(reader.internals.LoadStateFile(path.c_str()));
    EXPECT_STREQ("On Disk", reader.internals.GetProgramName());
    EXPECT_FALSE(reader.internals.LoadStateFile(folder.Path("missing.preset").c_str()));
    // Folders that do not exist are not created; the save fails and returns false.
    EXPECT_FALSE(instance.internals.SaveStateFile(folder.Path("no/such/folder/x").c_str()));
}

TEST(StateDocument, UndoStepsBackThroughSavedStates)
{
    CTestInstance instance;
    instance.Initialise();
    Serialization::CIncrementalHistoryManager& history = instance.internals.GetHistoryManager();
    // Undo moves between saved states, so the starting value 0 has to be saved before the change
    // to 7. Undo then returns from the second state to the first, and Redo goes forward to 7
    // again.
    history.SaveState();
    instance.inputs->GetMutableAt(1).SetValue(7.0f);
    history.SaveState();
    ASSERT_TRUE(history.CanUndo());
    history.Undo();
    EXPECT_EQ(0.0f, instance.inputs->Value(1));
    history.Redo();
    EXPECT_EQ(7.0f, instance.inputs->Value(1));
}

// The text bound of a document holds the largest state the writer makes (every parameter, every
// MIDI mapping and automation setting written, the longest program name a file name gives, a
// skin path at the path limit) many times over: a bank of 128 of them stays within it, and within
// the bound of element starts.
TEST(StateDocument, TheLargestStateTheWriterMakesIsFarWithinTheTextBound)
{
    CTestStaticSettings settings;
    CTestInstance instance(new PluginsFilters::CPhaser(), &settings);
    instance.Initialise();
    instance.internals.SetProgramName(std::string(255, 'n').c_str());
    // With the three default flags off, the mappings and the automation settings are written out
    // in full, which makes the document longest.
    instance.internals.GetMIDIInputDefaultFlag().SetValue(false);
    instance.internals.GetMIDIOutputDefaultFlag().SetValue(false);
    instance.internals.GetAutomationOutputDefaultFlag().SetValue(false);
    Containers::IVector<IMIDICCSetting>& mappings =
        instance.internals.GetMIDIController().GetInputCCSettings();
    for (int i = 0; i < mappings.GetCount(); ++i)
    {
        mappings.GetMutableAt(i).SetEnabled(true);
        // A sign, many digits and an exponent make each number take up a lot of text.
        mappings.GetMutableAt(i).SetMin(-1.2345678e-30f);
        mappings.GetMutableAt(i).SetMax(1.2345678e30f);
    }
    for (int i = 0; i < instance.inputs->GetCount(); ++i)
        instance.inputs->GetMutableAt(i).SetValue(-1.2345678e-3f);
    // The slash and 4094 letters make a path of 4095 characters.
    instance.gui->skin.SetString(("/" + std::string(4094, 's')).c_str());
    const std::string text = StateText(instance.internals);
    EXPECT_NE(std::string::npos, text.find("MIDIInputSettings")) << text;
    std::printf("the largest state: %zu bytes\n", text.size());
    EXPECT_LT(text.size(), 8u * 1024u);
    // With each state under 8192 bytes, 128 of them take less than 1,048,576 bytes, and even that
    // must fit into a quarter of the bound.
    EXPECT_LT(128 * text.size(), Serialization::CXmlDataObject::MaxFileSize / 4);
    // Counted separately because very short elements can be numerous in a text that is well within
    // the byte bound.
    const std::size_t starts =
        Serialization::CXmlDataObject::CountElementStarts(text.data(), text.size());
    std::printf("its element starts: %zu\n", starts);
    EXPECT_LT(128 * starts, Serialization::CXmlDataObject::MaxElementStarts / 4);
    CTestInstance second(new PluginsFilters::CPhaser(), &settings);
    second.Initialise();
    EXPECT_TRUE(Load(second.internals, text));
    EXPECT_EQ(text, StateText(second.internals));
}

// An editor's or a model's state its load would refuse (past the bytes a document holds): the
// state is saved without it, said once, and read back with every parameter.
TEST(StateDocument, AStateItsLoadWouldRefuseIsSavedWithoutTheEditorsOrTheModelsPart)
{
    // One byte past what a document may hold, so either part alone is enough to make the state too
    // large to load.
    const std::string huge(Serialization::CXmlDataObject::MaxFileSize + 1, 'z');
    const struct
    {
        const char* name;
        bool largeEditor;
        bool largeModel;
        // The piece of the message on the error stream that must name exactly the parts left out.
        const char* said;
    } cases[] = {
        {"the editor's state", true, false, "it was saved without the editor's state"},
        {"the model's state", false, true, "it was saved without the model's state"},
        {"both", true, true, "it was saved without the editor's and the model's states"},
    };
    CTestStaticSettings settings;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTestInstance instance(new PluginsFilters::CPhaser(), &settings);
        instance.Initialise();
        instance.inputs->GetMutableAt(2).SetValue(42.0f);
        instance.gui->skin.SetString(c.largeEditor ? huge.c_str() : "small skin");
        // Differs from the default of 1, so a model part that was dropped can be told from one
        // that was kept.
        instance.model->zoom = 7;
        instance.model->padding = c.largeModel ? huge : "";
        // Capturing starts after the setup and ends right after the save, so only what the save
        // prints is searched. StateText also expects the save to succeed despite the part left
        // out.
        testing::internal::CaptureStderr();
        const std::string text = StateText(instance.internals);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, said.find(c.said)) << said;
        // Far less than the huge string, so that part cannot be in the text in any form.
        EXPECT_LT(text.size(), 64u * 1024u);

        CTestInstance reader(new PluginsFilters::CPhaser(), &settings);
        reader.Initialise();
        // The text is cut to 2000 characters to keep the message of a failure readable.
        ASSERT_TRUE(Load(reader.internals, text)) << text.substr(0, 2000);
        EXPECT_EQ(42.0f, reader.inputs->Value(2));
        // A dropped part comes back at its default while the other part keeps its value: in the
        // first case the skin is "default skin" and the zoom is still 7.
        EXPECT_EQ(c.largeEditor ? "default skin" : "small skin",
                  std::string(reader.gui->skin.GetString()));
        EXPECT_EQ(c.largeModel ? 1 : 7, reader.model->zoom);
    }
}
