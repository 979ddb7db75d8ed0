/*
 * Fixes what a phaser tells its host about itself: nine parameters with ranges, defaults and
 * display texts, the product details, a layout with one input and one output, and nine factory
 * presets. Parameter order ties these together, because each preset stores its values by the same
 * index as the descriptions. Changing a name, range or position therefore means changing the
 * tables here too.
 */
#include "PhaserRig.h"

#include "audio/dsp/ILegacyPresets.h"
#include "audio/dsp/IProcessInfo.h"
#include "datamodel/Objects/IConstProductInfo.h"
#include "datamodel/Objects/IParamValueToText.h"

#include <gtest/gtest.h>

#include <string>

using PluginsFilters::CPhaser;

namespace
{

// The converter hands back an array through the pointer and the caller owns it, hence the delete[]
// after copying. A pointer left null gives an empty string.
std::string Text(const Orvex::DataModel::Objects::IConstParamInfo& info, float value)
{
    char* text = nullptr;
    info.GetValueToText()->ValueToText(value, text);
    std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
}

} // namespace

TEST(CPhaserDescriptionTest, NineParametersInOrder)
{
    CPhaser phaser;
    const auto& infos = phaser.GetParamInfos();
    ASSERT_EQ(9, infos.GetCount());
    struct SRow
    {
        const char* name;
        int type;
        float min;
        float max;
        float defaultValue;
        const char* unit;
        const char* comment;
        float sample;
        const char* text;
    };
    // The last two columns fix the display format: 42.4 shows as "42", a positive Wet or Gain
    // carries a plus sign, and 4.5 stages shows as "4", although the fraction does affect the
    // sound.
    const SRow rows[] = {
        {"Gain", 2, -20, 20, 0, "dB", "", 3.0f, "+3.0"},
        {"Dry", 2, 0, 100, 100, "%", "", 42.4f, "42"},
        {"Wet", 2, -100, 100, 0, "%", "", 12.0f, "+12"},
        {"Feedback", 2, -100, 100, 0, "%", "", -30.0f, "-30"},
        {"Stages", 2, 0, 32, 4, "", "Number of phasing stages", 4.5f, "4"},
        {"Depth", 2, 0, 100, 70, "%", "", 70.0f, "70"},
        {"Rate", 2, 0, 20, 0.4f, "Hz", "", 0.4f, "0.40"},
        {"Shape", 1, 0, 1, 0, "", "0: Sine, 1:Triangle", 1.0f, "Triangle"},
        {"Phase", 2, 0, 100, 0, "%", "", 25.0f, "25"},
    };
    for (int i = 0; i < 9; ++i)
    {
        const auto& info = infos.GetAt(i);
        const SRow& row = rows[i];
        EXPECT_STREQ(row.name, info.GetName()) << i;
        EXPECT_EQ(row.type, info.GetType()) << row.name;
        EXPECT_FLOAT_EQ(row.min, info.GetMin()) << row.name;
        EXPECT_FLOAT_EQ(row.max, info.GetMax()) << row.name;
        EXPECT_FLOAT_EQ(row.defaultValue, info.GetDefault()) << row.name;
        // A null unit and an empty one count as the same here, and so do comments on the next
        // check.
        EXPECT_STREQ(row.unit, info.GetUnit() != nullptr ? info.GetUnit() : "") << row.name;
        EXPECT_STREQ(row.comment, info.GetComment() != nullptr ? info.GetComment() : "")
            << row.name;
        EXPECT_EQ(row.text, Text(info, row.sample)) << row.name;
    }
    // The table samples only the upper value of Shape, so the text for 0 is checked separately.
    EXPECT_EQ("Sine", Text(infos.GetAt(7), 0.0f));
    // Each phaser holds its own copies of the shared descriptions.
    CPhaser other;
    EXPECT_NE(&infos.GetAt(0), &other.GetParamInfos().GetAt(0));
}

TEST(CPhaserDescriptionTest, ProductLayoutAndNothingPublished)
{
    CPhaser phaser;
    EXPECT_STREQ("Phaser", phaser.GetInfo().GetName());
    EXPECT_STREQ("2.0", phaser.GetInfo().GetVersion());
    EXPECT_STREQ("Analog Phaser Effect", phaser.GetInfo().GetComment());
    EXPECT_NE(nullptr, phaser.GetInfo().GetCopyright());

    auto& layout = phaser.GetProcessInfo();
    ASSERT_EQ(1, layout.GetInputs().GetCount());
    ASSERT_EQ(1, layout.GetOutputs().GetCount());
    EXPECT_STREQ("In", layout.GetInputs().GetAt(0).GetName());
    EXPECT_STREQ("Out", layout.GetOutputs().GetAt(0).GetName());

    EXPECT_EQ(0, phaser.GetTailLength());
    EXPECT_EQ(0, phaser.GetLatency());
    EXPECT_EQ(nullptr, phaser.GetOutputDataSync());
    EXPECT_EQ(0, phaser.GetOutputParamInfos().GetCount());
    EXPECT_EQ(0, phaser.GetOutputParamValues().GetCount());
    EXPECT_EQ(0, phaser.GetStringInfos().GetCount());
    EXPECT_EQ(0, phaser.GetCurveInfos().GetCount());
    EXPECT_EQ(0, phaser.GetSurfaceInfos().GetCount());
}

TEST(CPhaserDescriptionTest, NineFactoryPresets)
{
    CPhaser phaser;
    const auto& presets = phaser.GetPresets();
    ASSERT_EQ(9, presets.GetCount());
    EXPECT_EQ(8, presets.GetFixedCount());
    const char* names[9] = {"Crunch",     "Vibe", "Mod",       "Treble", "Voice",
                            "Deep Phase", "Bath", "No Effect", "Random"};
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_STREQ(names[i], presets.GetAt(i)->GetName()) << i;
        EXPECT_STREQ("", presets.GetAt(i)->GetComment()) << i;
        EXPECT_EQ(i == 8 ? 1 : 0, presets.GetAt(i)->GetType()) << i;
        EXPECT_EQ(9, presets.GetAt(i)->GetValues().GetCount()) << i;
    }
    const auto& deep = presets.GetAt(5)->GetValues();
    // In parameter order: -3 dB gain, 96 % dry, -100 % wet, -84 % feedback, 23 stages, 72 % depth,
    // 0.48 Hz, triangle shape and no phase offset. The comparison is exact, so a value that was
    // rounded on its way into the preset would fail.
    const float expected[9] = {-3, 96, -100, -84, 23, 72, 0.48f, 1, 0};
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ(expected[i], deep.GetValueAt(i)) << i;
    }
    const auto& mask = presets.GetAt(8)->GetValues();
    // In the random preset the values are flags, not settings: 0 for Gain and Phase at the two
    // ends, 1 for the seven parameters between.
    const float randomised[9] = {0, 1, 1, 1, 1, 1, 1, 1, 0};
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ(randomised[i], mask.GetValueAt(i)) << i;
    }
    // A second, temporary phaser returns the same address, so the preset list is shared between
    // instances, unlike the parameter descriptions.
    EXPECT_EQ(&presets, &CPhaser().GetPresets());
}
