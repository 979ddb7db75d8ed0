#include "SkinEngine/CSkinModel.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "core/Serialization/CMemDataObject.h"
#include "core/Serialization/CXmlDataObject.h"
#include "core/Serialization/IDeSerialize.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/ISerialize.h"
#include "core/Serialization/IWriteDataStream.h"
#include "datamodel/Objects/CCaptureCurve.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "datamodel/Objects/CCaptureString.h"
#include "datamodel/Objects/CCaptureSurface.h"
#include "datamodel/Objects/CConstCaptureString.h"
#include "math/CConstantBinaryFunction.h"
#include "math/CConstantFunction.h"
#include "math/CFunctionsCombination.h"
#include "math/CSweptValues.h"
#include "math/TBinaryFunction.h"
#include "math/TFunction.h"
#include "math/TFunctionsOperation.h"
#include "tests/SkinEngine/model/ModelFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace
{
using namespace Orvex::SkinEngine;
using namespace Orvex::SkinEngine::Tests;
using Orvex::DataModel::Objects::CCaptureCurve;
using Orvex::DataModel::Objects::CCaptureParam;
using Orvex::DataModel::Objects::CCaptureString;
using Orvex::DataModel::Objects::CCaptureSurface;
using Orvex::DataModel::Objects::CConstCaptureString;
using Orvex::Math::CConstantBinaryFunction;
using Orvex::Math::CConstantFunction;
using Orvex::Math::FunctionsLibrary;
using Orvex::Math::IFunction;
using Orvex::Serialization::CMemDataObject;
using Orvex::Serialization::CXmlDataObject;
using Orvex::Serialization::IReadDataStream;
using Orvex::Serialization::IWriteDataStream;

typedef TFake<CCaptureSurface, TSurfaceProxy> CSurfaceProxy;

// Writes whatever its function writes, as a nested object of a stream.
class CFields : public Orvex::Serialization::ISerialize
{
public:
    explicit CFields(std::function<void(IWriteDataStream&)> write) : write(std::move(write)) {}
    bool Serialize(IWriteDataStream& stream) const override
    {
        write(stream);
        return true;
    }

private:
    std::function<void(IWriteDataStream&)> write;
};

// Reads a nested object through its function.
class CReadFields : public Orvex::Serialization::IDeSerialize
{
public:
    explicit CReadFields(std::function<bool(const IReadDataStream&)> read) : read(std::move(read))
    {
    }
    bool DeSerialize(const IReadDataStream& stream) override { return read(stream); }

private:
    std::function<bool(const IReadDataStream&)> read;
};

// The persistent objects of a skin: a parameter, a curve, a surface (writable only as a tracked
// proxy), a writable and a read-only string, a read-only parameter and a collection.
class CSkinModelStateTest : public ::testing::Test
{
protected:
    CSkinModelStateTest()
    {
        gain.GetInfo().SetMax(10.0f);
        gain.GetInfo().SetDefault(5.0f);
        gain.SetValue(2.0f);
        readOnlyGain.GetInfo().SetMax(10.0f);
        readOnlyGain.SetValue(3.0f);
        curve.SetValue(CConstantFunction(1.0f));
        surface.SetValue(CConstantBinaryFunction(1.0f));
        text.GetInfo().SetDefault("default text");
        text.SetValue("typed");
        knobs.count = 2;

        EXPECT_TRUE(model.AddParam("gain", &gain, 1, 0));
        EXPECT_TRUE(model.AddConstParam("readOnlyGain", &readOnlyGain, 1, 0));
        EXPECT_TRUE(model.AddCurve("curve", &curve, 1, 0));
        EXPECT_TRUE(model.AddTrackedSurface("surface", &surface, 1, 0));
        EXPECT_TRUE(model.AddString("text", &text, 1, 0));
        EXPECT_TRUE(model.AddConstString("fixed", &fixed, 1, 0));
        EXPECT_TRUE(model.AddCollection("knobs", &knobs, 0));
        for (const char* id :
             {"gain", "readOnlyGain", "curve", "surface", "text", "fixed", "knobs"})
        {
            EXPECT_TRUE(model.MakePersistent(id, std::string(id) == "text"));
        }
        journal.clear();
    }

    // Writes a whole stored state whose values differ from the objects' current ones; each
    // list can be replaced.
    struct CDocument
    {
        bool hasVersion = true;
        int version = 2;
        std::function<void(IWriteDataStream&)> params = WriteParams;
        std::function<void(IWriteDataStream&)> curves = WriteCurves;
        std::function<void(IWriteDataStream&)> surfaces = WriteSurfaces;
        std::function<void(IWriteDataStream&)> strings = WriteStrings;
        std::function<void(IWriteDataStream&)> counts = WriteCounts;

        static void WriteParams(IWriteDataStream& list)
        {
            list.WriteInt("paramCount", 1);
            list.WriteObject("param0", CFields(
                                           [](IWriteDataStream& entry)
                                           {
                                               entry.WriteString("name", "gain");
                                               entry.WriteFloat("value", 9.0f);
                                           }));
        }
        static void WriteCurves(IWriteDataStream& list)
        {
            list.WriteInt("curveCount", 1);
            CConstantFunction stored(4.0f);
            Orvex::Serialization::TSerializableNamedTypedPointer<Orvex::Math::IFunction> named(
                "curve", &stored);
            list.WriteObject("curve0", named);
        }
        static void WriteSurfaces(IWriteDataStream& list) { list.WriteInt("surfaceCount", 0); }
        static void WriteStrings(IWriteDataStream& list)
        {
            list.WriteInt("stringCount", 1);
            list.WriteObject("string0", CFields(
                                            [](IWriteDataStream& entry)
                                            {
                                                entry.WriteString("name", "text");
                                                entry.WriteString("value", "restored");
                                            }));
        }
        static void WriteCounts(IWriteDataStream& list)
        {
            list.WriteInt("collectionCount", 1);
            list.WriteObject("collection0", CFields(
                                                [](IWriteDataStream& entry)
                                                {
                                                    entry.WriteString("name", "knobs.count");
                                                    entry.WriteInt("value", 7);
                                                }));
        }

        void WriteInto(IWriteDataStream& stream) const
        {
            stream.WriteObject(
                "state", CFields(
                             [this](IWriteDataStream& state)
                             {
                                 if (hasVersion)
                                     state.WriteInt("version", version);
                                 if (params)
                                     state.WriteObject("paramStates", CFields(params));
                                 if (curves)
                                     state.WriteObject("curveStates", CFields(curves));
                                 if (surfaces)
                                     state.WriteObject("surfaceStates", CFields(surfaces));
                                 if (strings)
                                     state.WriteObject("stringStates", CFields(strings));
                                 if (counts)
                                     state.WriteObject("collectionCountStates", CFields(counts));
                             }));
        }
    };

    // The objects outlive the model, which listens to them.
    TJournal journal;
    CCaptureParam gain;
    CCaptureParam readOnlyGain;
    CCaptureCurve curve;
    CSurfaceProxy surface{"surface", &journal};
    CCaptureString text;
    CConstCaptureString fixed{"fixed"};
    CFakeCollection knobs;
    Orvex::CoreUtilities::CMemMessageLog log;
    CSkinModel model{nullptr, nullptr, &log};
};

template <class TEntry> std::map<std::string, TEntry> ByName(const std::vector<TEntry>& entries)
{
    std::map<std::string, TEntry> named;
    for (const TEntry& entry : entries)
    {
        named.emplace(entry.GetName(), entry);
    }
    return named;
}

TEST_F(CSkinModelStateTest, StateHoldsWritableValuesCountsAndEveryString)
{
    CSkinModel::CState state;
    model.GetState(state);

    ASSERT_EQ(1u, state.GetParamStates().size());
    EXPECT_STREQ("gain", state.GetParamStates()[0].GetName());
    EXPECT_EQ(2.0f, state.GetParamStates()[0].GetValue());
    ASSERT_EQ(1u, state.GetCurveStates().size());
    EXPECT_EQ(1.0f, state.GetCurveStates()[0].GetValue()->Evaluate(0.3f));
    EXPECT_NE(&curve.GetValue(), state.GetCurveStates()[0].GetValue());
    ASSERT_EQ(1u, state.GetSurfaceStates().size());
    EXPECT_STREQ("surface", state.GetSurfaceStates()[0].GetName());
    const auto strings = ByName(state.GetStringStates());
    ASSERT_EQ(2u, strings.size());
    EXPECT_STREQ("typed", strings.at("text").GetValue());
    EXPECT_STREQ("fixed", strings.at("fixed").GetValue());
    ASSERT_EQ(1u, state.GetCollectionCountStates().size());
    EXPECT_STREQ("knobs.count", state.GetCollectionCountStates()[0].GetName());
    EXPECT_EQ(2, state.GetCollectionCountStates()[0].GetValue());
}

TEST_F(CSkinModelStateTest, AppliedStateRestoresWhatItNamesAndResetsTheRest)
{
    CSkinModel::CState state;
    state.AddParamState("gain", 7.0f);
    state.AddStringState("fixed", "changed");
    state.AddParamState("nope", 1.0f);
    state.AddParamState("fixed", 3.0f);
    state.AddParamState("readOnlyGain", 8.0f);
    state.AddCollectionCountState("knobs", 4);

    model.SetState(state);

    EXPECT_EQ(7.0f, gain.GetValue());
    EXPECT_EQ(3.0f, readOnlyGain.GetValue());
    EXPECT_STREQ("fixed", fixed.GetValue());
    // Unmentioned: the string and the curve go back to their defaults, the surface stays.
    EXPECT_STREQ("default text", text.GetValue());
    EXPECT_EQ(0.0f, curve.GetValue().Evaluate(0.5f));
    EXPECT_EQ(1.0f, surface.GetValue().Evaluate(0.5f, 0.5f));
    EXPECT_EQ(4, knobs.count);
    EXPECT_EQ(0, log.GetEntriesCount());
    EXPECT_TRUE(model.IsEnabled());
}

TEST_F(CSkinModelStateTest, StateIsAppliedWithLinksPausedAfterTheProxiesCaughtUp)
{
    CFakeConnection link("link", &journal);
    model.AddConnection(&link, 0);
    CCounter gainChanged;
    gainChanged.action = [this] { journal.push_back("gain:changed"); };
    gain.GetValueChangedEventProvider().AddListener(&gainChanged);
    CCounter enableChanges;
    model.SetEnabled(true);
    model.GetEnableChangedEventProvider().AddListener(&enableChanges);
    CSkinModel::CState state;
    state.AddParamState("gain", 7.0f);

    model.SetState(state);

    EXPECT_EQ(TJournal({"link:pause", "surface:update", "gain:changed", "link:resume"}), journal);
    EXPECT_EQ(2, enableChanges.count);
    EXPECT_TRUE(model.IsEnabled());
    gain.GetValueChangedEventProvider().RemoveListener(&gainChanged);
    model.GetEnableChangedEventProvider().RemoveListener(&enableChanges);
    model.DisconnectAll();
}

TEST_F(CSkinModelStateTest, CollectionCountsAreFoundByCuttingTheCountSuffix)
{
    struct CCase
    {
        const char* name;
        int stored;
        int expected;
    };
    const CCase cases[] = {
        {"knobs.count", 4, 4}, {"knobsXcount", 5, 5}, {"count", 9, 2},
        {".coun", 9, 2},       {"fixed.count", 9, 2}, {"knobs.count", -3, 0},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        knobs.count = 2;
        CDocument document;
        document.counts = [&c](IWriteDataStream& list)
        {
            list.WriteInt("collectionCount", 1);
            list.WriteObject("collection0", CFields(
                                                [&c](IWriteDataStream& entry)
                                                {
                                                    entry.WriteString("name", c.name);
                                                    entry.WriteInt("value", c.stored);
                                                }));
        };
        CMemDataObject stream;
        document.WriteInto(stream);
        EXPECT_TRUE(model.DeSerialize(stream));
        EXPECT_EQ(c.expected, knobs.count);
    }
    EXPECT_EQ(0, log.GetEntriesCount());
}

TEST_F(CSkinModelStateTest, StateRoundTripsThroughTheXmlAndMemoryStreams)
{
    for (const bool xml : {true, false})
    {
        SCOPED_TRACE(xml ? "xml" : "memory");
        gain.SetValue(2.0f);
        curve.SetValue(CConstantFunction(3.0f));
        surface.SetValue(CConstantBinaryFunction(6.0f));
        text.SetValue("typed");
        knobs.count = 3;
        std::unique_ptr<CXmlDataObject> document;
        CMemDataObject memory;
        if (xml)
        {
            CXmlDataObject written("Skin", 0);
            ASSERT_TRUE(model.Serialize(written));
            char* printed = nullptr;
            ASSERT_TRUE(written.SaveToString(printed));
            const std::string text(printed);
            delete[] printed;
            EXPECT_NE(std::string::npos, text.find("<version>2</version>"));
            document.reset(new CXmlDataObject("Skin", 0));
            ASSERT_TRUE(document->LoadFromString(text.c_str(), static_cast<int>(text.size())));
        }
        else
        {
            ASSERT_TRUE(model.Serialize(memory));
        }

        gain.SetValue(8.0f);
        curve.SetValue(CConstantFunction(0.0f));
        surface.SetValue(CConstantBinaryFunction(0.0f));
        text.SetValue("changed");
        knobs.count = 0;

        const IReadDataStream& stream =
            xml ? static_cast<const IReadDataStream&>(*document) : memory;
        ASSERT_TRUE(model.DeSerialize(stream));
        EXPECT_EQ(2.0f, gain.GetValue());
        EXPECT_EQ(3.0f, curve.GetValue().Evaluate(0.2f));
        EXPECT_EQ(6.0f, surface.GetValue().Evaluate(0.2f, 0.7f));
        EXPECT_STREQ("typed", text.GetValue());
        EXPECT_EQ(3, knobs.count);
        EXPECT_STREQ("fixed", fixed.GetValue());
    }
}

TEST_F(CSkinModelStateTest, ModelWithoutPersistentObjectsWritesVersionTwoAndFiveEmptyLists)
{
    CSkinModel empty(nullptr, nullptr, nullptr);
    CMemDataObject stream;
    ASSERT_TRUE(empty.Serialize(stream));

    int version = 0;
    std::map<std::string, int> counts;
    CReadFields state(
        [&](const IReadDataStream& fields)
        {
            fields.ReadInt("version", version);
            const std::pair<const char*, const char*> lists[] = {
                {"paramStates", "paramCount"},
                {"curveStates", "curveCount"},
                {"surfaceStates", "surfaceCount"},
                {"stringStates", "stringCount"},
                {"collectionCountStates", "collectionCount"}};
            for (const auto& list : lists)
            {
                int count = -1;
                CReadFields listFields([&](const IReadDataStream& items)
                                       { return items.ReadInt(list.second, count); });
                fields.ReadObject(list.first, listFields);
                counts[list.first] = count;
            }
            return true;
        });
    ASSERT_TRUE(stream.ReadObject("state", state));
    EXPECT_EQ(2, version);
    EXPECT_EQ((std::map<std::string, int>{{"paramStates", 0},
                                          {"curveStates", 0},
                                          {"surfaceStates", 0},
                                          {"stringStates", 0},
                                          {"collectionCountStates", 0}}),
              counts);
}

TEST_F(CSkinModelStateTest, StateBeforeVersionTwoIsReadWithoutItsCollectionCounts)
{
    for (const bool hasVersion : {true, false})
    {
        SCOPED_TRACE(hasVersion);
        knobs.count = 2;
        gain.SetValue(2.0f);
        CDocument document;
        document.hasVersion = hasVersion;
        document.version = 1;
        CMemDataObject stream;
        document.WriteInto(stream);

        EXPECT_TRUE(model.DeSerialize(stream));
        EXPECT_EQ(9.0f, gain.GetValue());
        EXPECT_EQ(2, knobs.count);
    }
}

TEST_F(CSkinModelStateTest, RejectedDocumentChangesNothing)
{
    struct CCase
    {
        const char* what;
        std::function<void(CDocument&)> breakIt;
    };
    const CCase cases[] = {
        {"fewer entries than counted",
         [](CDocument& d)
         {
             d.params = [](IWriteDataStream& list)
             {
                 CDocument::WriteParams(list);
                 list.WriteInt("paramCount", 3);
             };
         }},
        {"huge count",
         [](CDocument& d)
         {
             d.strings = [](IWriteDataStream& list)
             {
                 CDocument::WriteStrings(list);
                 list.WriteInt("stringCount", 2147483647);
             };
         }},
        {"negative count", [](CDocument& d)
         { d.surfaces = [](IWriteDataStream& list) { list.WriteInt("surfaceCount", -1); }; }},
        {"missing count", [](CDocument& d) { d.surfaces = [](IWriteDataStream&) {}; }},
        {"missing list", [](CDocument& d) { d.surfaces = nullptr; }},
        {"missing counts list", [](CDocument& d) { d.counts = nullptr; }},
        {"stored null curve",
         [](CDocument& d)
         {
             d.curves = [](IWriteDataStream& list)
             {
                 list.WriteInt("curveCount", 1);
                 list.WriteObject("curve0", CFields(
                                                [](IWriteDataStream& entry)
                                                {
                                                    entry.WriteString("name", "curve");
                                                    entry.WriteObject(
                                                        "value",
                                                        CFields([](IWriteDataStream& v)
                                                                { v.WriteBool("isNull", true); }));
                                                }));
             };
         }},
        {"unknown curve class",
         [](CDocument& d)
         {
             d.curves = [](IWriteDataStream& list)
             {
                 list.WriteInt("curveCount", 1);
                 list.WriteObject(
                     "curve0", CFields(
                                   [](IWriteDataStream& entry)
                                   {
                                       entry.WriteString("name", "curve");
                                       entry.WriteObject(
                                           "value",
                                           CFields(
                                               [](IWriteDataStream& v)
                                               {
                                                   v.WriteBool("isNull", false);
                                                   v.WriteString("type", "{NOT-A-CLASS}");
                                                   v.WriteObject("content",
                                                                 CFields([](IWriteDataStream&) {}));
                                               }));
                                   }));
             };
         }},
        {"string without value",
         [](CDocument& d)
         {
             d.strings = [](IWriteDataStream& list)
             {
                 list.WriteInt("stringCount", 1);
                 list.WriteObject("string0", CFields([](IWriteDataStream& entry)
                                                     { entry.WriteString("name", "text"); }));
             };
         }},
        {"parameter value of another type",
         [](CDocument& d)
         {
             d.params = [](IWriteDataStream& list)
             {
                 list.WriteInt("paramCount", 1);
                 list.WriteObject("param0", CFields(
                                                [](IWriteDataStream& entry)
                                                {
                                                    entry.WriteString("name", "gain");
                                                    entry.WriteString("value", "loud");
                                                }));
             };
         }},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        CDocument document;
        c.breakIt(document);
        CMemDataObject stream;
        document.WriteInto(stream);

        EXPECT_FALSE(model.DeSerialize(stream));

        EXPECT_EQ(2.0f, gain.GetValue());
        EXPECT_EQ(1.0f, curve.GetValue().Evaluate(0.0f));
        EXPECT_STREQ("typed", text.GetValue());
        EXPECT_EQ(2, knobs.count);
        EXPECT_FALSE(model.IsEnabled());
        EXPECT_TRUE(journal.empty());
    }
    CMemDataObject nothing;
    EXPECT_FALSE(model.DeSerialize(nothing));

    // The unbroken document is accepted.
    CDocument document;
    CMemDataObject stream;
    document.WriteInto(stream);
    EXPECT_TRUE(model.DeSerialize(stream));
    EXPECT_EQ(9.0f, gain.GetValue());
    EXPECT_EQ(4.0f, curve.GetValue().Evaluate(0.0f));
    EXPECT_STREQ("restored", text.GetValue());
    EXPECT_EQ(7, knobs.count);
}

TEST_F(CSkinModelStateTest, PersistentChangesFireTheModelsEventsUntilDisconnection)
{
    CCounter persistentChanged;
    CCounter notifyingChanged;
    persistentChanged.action = [this] { journal.push_back("persistent"); };
    notifyingChanged.action = [this] { journal.push_back("notifying"); };
    model.GetPersistentChangedEventProvider().AddListener(&persistentChanged);
    model.GetNotifyingPersistentChangedEventProvider().AddListener(&notifyingChanged);

    gain.SetValue(3.0f);
    EXPECT_EQ(TJournal{"persistent"}, journal);
    journal.clear();
    text.SetValue("other");
    EXPECT_EQ(TJournal({"persistent", "notifying"}), journal);
    journal.clear();
    knobs.SetCount(5);
    EXPECT_EQ(TJournal{"persistent"}, journal);
    journal.clear();

    model.DisconnectAll();
    gain.SetValue(4.0f);
    text.SetValue("again");
    knobs.SetCount(6);
    EXPECT_TRUE(journal.empty());

    // A disconnected model still gives and takes its state.
    CSkinModel::CState state;
    model.GetState(state);
    ASSERT_EQ(1u, state.GetParamStates().size());
    EXPECT_EQ(4.0f, state.GetParamStates()[0].GetValue());
    state.Clear();
    state.AddParamState("gain", 1.0f);
    model.SetState(state);
    EXPECT_EQ(1.0f, gain.GetValue());
    model.GetPersistentChangedEventProvider().RemoveListener(&persistentChanged);
    model.GetNotifyingPersistentChangedEventProvider().RemoveListener(&notifyingChanged);
}

TEST_F(CSkinModelStateTest, StateCopiesOwnTheirOwnCurves)
{
    auto* original = new CSkinModel::CState();
    original->AddCurveState("curve", new CConstantFunction(5.0f));
    original->AddSurfaceState("surface", new CConstantBinaryFunction(6.0f));
    original->AddSurfaceState("empty", nullptr);
    CSkinModel::CState copy(*original);
    CSkinModel::CState assigned;
    assigned.AddCurveState("old", new CConstantFunction(1.0f));
    assigned = *original;
    delete original;

    for (const CSkinModel::CState* state : {&copy, &assigned})
    {
        ASSERT_EQ(1u, state->GetCurveStates().size());
        EXPECT_EQ(5.0f, state->GetCurveStates()[0].GetValue()->Evaluate(0.0f));
        ASSERT_EQ(2u, state->GetSurfaceStates().size());
        EXPECT_EQ(6.0f, state->GetSurfaceStates()[0].GetValue()->Evaluate(0.0f, 0.0f));
        EXPECT_EQ(nullptr, state->GetSurfaceStates()[1].GetValue());
    }
}

} // namespace

namespace
{
typedef Orvex::Math::TFunction<&FunctionsLibrary::Identity> Identity;
typedef Orvex::Math::TFunctionsOperation<&FunctionsLibrary::Sum> Sum;

// x added to itself through levels levels of sums (2 * levels - 1 functions), each sum holding
// the one below as its first operand (a chain that has a flat form) or as its last (one that
// has none).
std::unique_ptr<IFunction> NestedSum(int levels, bool inFirst)
{
    IFunction* curve = new Identity();
    for (int i = 1; i < levels; ++i)
    {
        Sum* sum = new Sum(2, 1);
        sum->SetFunctionAt(inFirst ? 0 : 1, curve);
        sum->SetFunctionAt(inFirst ? 1 : 0, new Identity());
        curve = sum;
    }
    return std::unique_ptr<IFunction>(curve);
}

// x + 2x + 3x ... as a formula builds it: sums of two curves nested through their first one.
std::unique_ptr<IFunction> CombinedSum(int levels)
{
    IFunction* curve = new Identity();
    for (int i = 1; i < levels; ++i)
    {
        curve = new Orvex::Math::CFunctionsCombination(
            curve, new CConstantFunction(static_cast<float>(i) * 0.37f),
            Orvex::Math::TBinaryFunction<&FunctionsLibrary::Sum>::GetInstance()->Clone(), 1);
    }
    return std::unique_ptr<IFunction>(curve);
}

// One sum of x functions - 1 times: functions function objects.
std::unique_ptr<IFunction> FlatSum(int functions)
{
    std::unique_ptr<Sum> sum(new Sum(functions - 1, 1));
    for (int i = 0; i < functions - 1; ++i)
        sum->SetFunctionAt(i, new Identity());
    return sum;
}

// A history of samples points, one a second up to now, of the values 0, 1, 2, ...
std::unique_ptr<IFunction> History(int samples)
{
    std::unique_ptr<Orvex::Math::CSweptValues> history(new Orvex::Math::CSweptValues());
    history->SetCapacity(samples);
    for (int i = 0; i < samples; ++i)
        history->AddPoint(static_cast<float>(i - samples), static_cast<float>(i));
    return history;
}

// The model's state written as the plug-in writes it, under as many holders as the deepest
// place it is stored at, printed, and read back by the document reader with its bounds.
std::string PrintedState(const CSkinModel& model)
{
    CXmlDataObject written("Bank", 0);
    std::function<void(IWriteDataStream&)> holder = [&model](IWriteDataStream& stream)
    { model.Serialize(stream); };
    for (int i = 0; i < CSkinModel::CState::HolderNesting - 2; ++i)
    {
        holder = [holder](IWriteDataStream& stream)
        { stream.WriteObject("holder", CFields(holder)); };
    }
    holder(written);
    char* printed = nullptr;
    EXPECT_TRUE(written.SaveToString(printed));
    const std::string text(printed != nullptr ? printed : "");
    delete[] printed;
    return text;
}

bool ReadPrintedState(CSkinModel& model, const std::string& text)
{
    CXmlDataObject document("Bank", 0);
    if (!document.LoadFromString(text.c_str(), static_cast<int>(text.size())))
    {
        ADD_FAILURE() << "refused: " << document.GetRefusal();
        return false;
    }
    std::function<bool(const IReadDataStream&)> holder = [&model](const IReadDataStream& stream)
    { return model.DeSerialize(stream); };
    for (int i = 0; i < CSkinModel::CState::HolderNesting - 2; ++i)
    {
        holder = [holder](const IReadDataStream& stream)
        {
            CReadFields fields(holder);
            return stream.ReadObject("holder", fields);
        };
    }
    return holder(document);
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string joined;
    for (const std::string& line : lines)
        joined += line + "\n";
    return joined;
}
} // namespace

TEST_F(CSkinModelStateTest, StateWritesOnlyWhatItsReaderTakesBack)
{
    // The identifiers of every entry stored, and the read-only string's text; the rest of the
    // text's bound in characters the document writes as six ("&#x01;").
    std::size_t names = 0;
    for (const char* name : {"gain", "curve", "surface", "text", "fixed", "fixed", "knobs.count"})
        names += std::strlen(name);
    const std::size_t fullText = (CSkinModel::CState::MaxText - names) / 6;
    const struct
    {
        const char* name;
        std::unique_ptr<IFunction> curve;
        std::size_t textLength;
        // Left out of the state, or null when everything is stored.
        const char* leftOut;
        // A text of spaces between two letters, all but one written as six ("&#x20;") so that
        // the reader keeps them, in place of control characters.
        bool spaced = false;
    } cases[] = {
        {"a curve at the levels' bound", NestedSum(64, false), 8, nullptr},
        {"a curve a level past it", NestedSum(65, false), 8, "curve 'curve' nests more than 64"},
        {"a chain through first operands, stored flat", NestedSum(2047, true), 8, nullptr},
        {"a formula's chain of sums, stored flat", CombinedSum(191), 8, nullptr},
        // With the surface's one function, the state's bound in all.
        {"a curve at the functions' bound", FlatSum(4095), 8, nullptr},
        {"a curve past it", FlatSum(4097), 8, "curve 'curve' holds more than 4096 functions"},
        {"a curve that leaves no room for the surface", FlatSum(4096), 8,
         "surface 'surface' would pass the 4096 functions"},
        // One function, but written as a ring of samples: four nodes a sample.
        {"a history of a thousand samples", History(1000), 8, nullptr},
        {"a history of 65,536 samples", History(65536), 8,
         "curve 'curve' would pass the 655360 bytes"},
        {"strings at the text's bound", NestedSum(1, false), fullText, nullptr},
        {"strings past it", NestedSum(1, false), fullText + 1, "bytes of text a state holds"},
        {"spaces within it", NestedSum(1, false), fullText, nullptr, true},
        {"spaces past it", NestedSum(1, false), fullText + 4, "bytes of text a state holds", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        curve.SetValue(*c.curve);
        surface.SetValue(CConstantBinaryFunction(6.0f));
        const std::string typed =
            c.spaced ? "x" + std::string(c.textLength - 2, ' ') + "x"
                     : std::string(c.textLength, '\x01');
        text.SetValue(typed.c_str());
        const std::string printed = PrintedState(model);
        EXPECT_EQ(c.leftOut == nullptr, model.GetStateLeftOut().empty())
            << Joined(model.GetStateLeftOut());
        if (c.leftOut != nullptr)
        {
            EXPECT_NE(std::string::npos, Joined(model.GetStateLeftOut()).find(c.leftOut))
                << Joined(model.GetStateLeftOut());
        }

        curve.SetValue(CConstantFunction(-1.0f));
        surface.SetValue(CConstantBinaryFunction(-1.0f));
        text.SetValue("changed");
        ASSERT_TRUE(ReadPrintedState(model, printed));
        EXPECT_TRUE(model.GetStateLeftOut().empty()) << Joined(model.GetStateLeftOut());
        // What was stored is restored; a curve left out takes its default, a surface keeps
        // its value (as for any persistent object a state does not mention).
        const std::string leftOut = c.leftOut != nullptr ? c.leftOut : "";
        const IFunction& expected = leftOut.find("curve") != std::string::npos
                                        ? curve.GetInfo().GetDefaultFunction()
                                        : *c.curve;
        for (const float x : {0.37f, -2.5f, 1e6f})
            EXPECT_EQ(expected.Evaluate(x), curve.GetValue().Evaluate(x)) << x;
        EXPECT_EQ(leftOut.find("surface") != std::string::npos ? -1.0f : 6.0f,
                  surface.GetValue().Evaluate(0.2f, 0.7f));
        if (leftOut.find("text") == std::string::npos)
            EXPECT_EQ(typed, text.GetValue());
    }
}

TEST_F(CSkinModelStateTest, AParameterHoldingNoFiniteNumberIsLeftOutOnBothSides)
{
    gain.GetInfo().SetMin(-INFINITY);
    gain.GetInfo().SetMax(INFINITY);
    const struct
    {
        float value;
        const char* leftOut;
    } cases[] = {
        {INFINITY, "the parameter 'gain' holds no finite number (inf)\n"},
        {-INFINITY, "the parameter 'gain' holds no finite number (-inf)\n"},
        // A parameter holds no NaN, but a stored state may.
        {NAN, "the parameter 'gain' holds no finite number (nan)\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.leftOut);
        if (!std::isnan(c.value))
        {
            text.SetValue("typed");
            gain.SetValue(c.value);
            const std::string printed = PrintedState(model);
            EXPECT_EQ(c.leftOut, Joined(model.GetStateLeftOut()));
            EXPECT_EQ(std::string::npos, printed.find("<name>gain</name>"));
            gain.SetValue(1.0f);
            text.SetValue("changed");
            ASSERT_TRUE(ReadPrintedState(model, printed));
            // Not mentioned: its default; the rest as stored.
            EXPECT_EQ(5.0f, gain.GetValue());
            EXPECT_EQ(std::string("typed"), text.GetValue());
        }

        // A stored state that holds it (a memory document can): the reader leaves it out too.
        CDocument document;
        document.params = [&c](IWriteDataStream& list)
        {
            list.WriteInt("paramCount", 1);
            list.WriteObject("param0", CFields(
                                           [&c](IWriteDataStream& entry)
                                           {
                                               entry.WriteString("name", "gain");
                                               entry.WriteFloat("value", c.value);
                                           }));
        };
        CMemDataObject memory;
        document.WriteInto(memory);
        gain.SetValue(1.0f);
        ASSERT_TRUE(model.DeSerialize(memory));
        EXPECT_EQ(5.0f, gain.GetValue());
        EXPECT_EQ(c.leftOut, Joined(model.GetStateLeftOut()));
    }
}

TEST_F(CSkinModelStateTest, StateReadPastItsBoundsLeavesThoseObjectsOut)
{
    // A hand-edited preset: 9,000 functions in one curve, the rest as the writer would write it.
    CDocument document;
    document.curves = [](IWriteDataStream& list)
    {
        list.WriteInt("curveCount", 1);
        std::unique_ptr<IFunction> stored = FlatSum(9000);
        Orvex::Serialization::TSerializableNamedTypedPointer<IFunction> named("curve",
                                                                              stored.get());
        list.WriteObject("curve0", named);
    };
    for (const bool xml : {true, false})
    {
        SCOPED_TRACE(xml ? "xml" : "memory");
        curve.SetValue(CConstantFunction(-1.0f));
        CXmlDataObject xmlDocument("Preset", 0);
        CMemDataObject memory;
        IWriteDataStream& written = xml ? static_cast<IWriteDataStream&>(xmlDocument)
                                        : static_cast<IWriteDataStream&>(memory);
        document.WriteInto(written);
        const IReadDataStream& stream =
            xml ? static_cast<const IReadDataStream&>(xmlDocument) : memory;
        ASSERT_TRUE(model.DeSerialize(stream));
        EXPECT_EQ(9.0f, gain.GetValue());
        EXPECT_EQ(curve.GetInfo().GetDefaultFunction().Evaluate(0.37f),
                  curve.GetValue().Evaluate(0.37f));
        EXPECT_EQ("the curve 'curve' holds more than 4096 functions\n",
                  Joined(model.GetStateLeftOut()));
    }
}

TEST(CSkinModelStateBounds, EntriesPastTheBoundAreLeftOutInOneLineOnBothSides)
{
    const int count = static_cast<int>(CSkinModel::CState::MaxEntries) + 4;
    std::vector<std::unique_ptr<CCaptureParam>> params;
    CSkinModel model(nullptr, nullptr, nullptr);
    for (int i = 0; i < count; ++i)
    {
        params.emplace_back(new CCaptureParam);
        params.back()->GetInfo().SetMax(10.0f);
        params.back()->SetValue(1.0f);
        const std::string id = "p" + std::to_string(i);
        ASSERT_TRUE(model.AddParam(id.c_str(), params.back().get(), 1, 0));
        ASSERT_TRUE(model.MakePersistent(id.c_str(), false));
    }
    const std::string expected = "4 persistent objects past the " +
                                 std::to_string(CSkinModel::CState::MaxEntries) +
                                 " a state holds\n";
    CXmlDataObject written("Preset", 0);
    ASSERT_TRUE(model.Serialize(written));
    EXPECT_EQ(expected, Joined(model.GetStateLeftOut()));
    ASSERT_TRUE(model.DeSerialize(written));
    EXPECT_TRUE(model.GetStateLeftOut().empty()) << Joined(model.GetStateLeftOut());

    // A document holding every one of them: the reader keeps as many as the writer would.
    CXmlDataObject document("Preset", 0);
    document.WriteObject(
        "state",
        CFields(
            [count](IWriteDataStream& state)
            {
                state.WriteInt("version", 2);
                state.WriteObject(
                    "paramStates",
                    CFields(
                        [count](IWriteDataStream& list)
                        {
                            list.WriteInt("paramCount", count);
                            for (int i = 0; i < count; ++i)
                            {
                                const std::string id = "p" + std::to_string(i);
                                Orvex::Serialization::TSerializableNamedValue<float> entry(
                                    id.c_str(), 3.0f);
                                list.WriteObject(("param" + std::to_string(i)).c_str(), entry);
                            }
                        }));
                for (const auto& list :
                     {std::make_pair("curveStates", "curveCount"),
                      std::make_pair("surfaceStates", "surfaceCount"),
                      std::make_pair("stringStates", "stringCount"),
                      std::make_pair("collectionCountStates", "collectionCount")})
                {
                    const std::string key = list.second;
                    state.WriteObject(list.first, CFields([key](IWriteDataStream& empty)
                                                          { empty.WriteInt(key.c_str(), 0); }));
                }
            }));
    ASSERT_TRUE(model.DeSerialize(document));
    EXPECT_EQ(expected, Joined(model.GetStateLeftOut()));
    int restored = 0;
    for (const auto& param : params)
        restored += param->GetValue() == 3.0f ? 1 : 0;
    EXPECT_EQ(static_cast<int>(CSkinModel::CState::MaxEntries), restored);
}
