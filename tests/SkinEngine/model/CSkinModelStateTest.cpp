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
#include "tests/SkinEngine/model/ModelFakes.h"

#include <gtest/gtest.h>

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
