/*
 * Builds what every phaser shares (the parameter descriptions, the limits, the decibel table, the
 * product information and the presets) and takes new parameter values into one phaser. The shared
 * objects are function-local statics, built at the first call and kept from then on. The limits
 * are read off the descriptions, so a range changed there reaches the clamping of values by
 * itself. New values go into parameter set 0 first, and what the sound processing reads is then
 * derived from that set.
 */
#include "effects/phaser/PhaserParams.h"

#include "audio/dsp/CLegacyPresets.h"
#include "audio/dsp/CParamsValues.h"
#include "datamodel/Objects/CEnumToText.h"
#include "datamodel/Objects/CParamValueToText.h"
#include "datamodel/Objects/CProductInfo.h"
#include "math/FunctionsLibrary.h"

#include <cstring>

namespace PluginsFilters::Phaser
{

namespace
{

using Orvex::DataModel::Objects::CEnumToText;
using Orvex::DataModel::Objects::CParamValueToText;

const char* const makerNotice = "(c) Skarvel Audio. All rights reserved.";

// Each call allocates a converter of its own, which goes straight to one description; nothing here
// deletes it.
CParamValueToText* Format(const char* format)
{
    return new CParamValueToText(format, false, "{value}");
}

} // namespace

const CParamInfoCollection& ParamDescriptions()
{
    // A row's position is the parameter's index, shared with the limits, the parameter sets and
    // the preset rows, so a row moved here must move in all of them.
    static const CParamInfo infos[CPhaser::ParamCount] = {
        CParamInfo(IConstParamInfo::TypeFloat, -20.0f, 20.0f, 0.0f, "Gain", "dB", "",
                   Format("%+.1f")),
        CParamInfo(IConstParamInfo::TypeFloat, 0.0f, 100.0f, 100.0f, "Dry", "%", "",
                   Format("%.0f")),
        CParamInfo(IConstParamInfo::TypeFloat, -100.0f, 100.0f, 0.0f, "Wet", "%", "",
                   Format("%+.0f")),
        CParamInfo(IConstParamInfo::TypeFloat, -100.0f, 100.0f, 0.0f, "Feedback", "%", "",
                   Format("%+.0f")),
        CParamInfo(IConstParamInfo::TypeFloat, 0.0f, 32.0f, 4.0f, "Stages", "",
                   "Number of phasing stages", Format("%.0f")),
        CParamInfo(IConstParamInfo::TypeFloat, 0.0f, 100.0f, 70.0f, "Depth", "%", "",
                   Format("%.0f")),
        // No converter given: the description makes its own ("%.2f").
        CParamInfo(IConstParamInfo::TypeFloat, 0.0f, 20.0f, 0.4f, "Rate", "Hz", ""),
        CParamInfo(IConstParamInfo::TypeInteger, 0.0f, 1.0f, 0.0f, "Shape", "",
                   "0: Sine, 1:Triangle", new CEnumToText("Sine;Triangle", 0)),
        CParamInfo(IConstParamInfo::TypeFloat, 0.0f, 100.0f, 0.0f, "Phase", "%", "",
                   Format("%.0f")),
    };
    static const CParamInfoCollection collection(CPhaser::ParamCount, infos);
    return collection;
}

const SParamLimits& ParamLimits()
{
    static const SParamLimits limits = []
    {
        SParamLimits built{};
        const CParamInfoCollection& descriptions = ParamDescriptions();
        for (int i = 0; i < CPhaser::ParamCount; ++i)
        {
            built.min[i] = descriptions.GetAt(i).GetMin();
            built.max[i] = descriptions.GetAt(i).GetMax();
            built.defaults[i] = descriptions.GetAt(i).GetDefault();
            built.laneMin[i] = built.min[i];
            built.laneMax[i] = built.max[i];
            built.laneDefaults[i] = built.defaults[i];
            // The unit's text alone decides the scale: Depth, in "%", has its default of 70 kept
            // as 0.7, while Rate, in "Hz", keeps 0.4. The limits stay unscaled because a value is
            // clamped before it is multiplied.
            built.scale[i] = std::strcmp(descriptions.GetAt(i).GetUnit(), "%") == 0 ? 0.01f : 1.0f;
            built.laneScale[i] = built.scale[i];
        }
        // Nine parameters fill twelve lanes. The three left over have zero limits from the value
        // initialisation, and a scale of 1 sends them past the multiplication.
        for (int i = CPhaser::ParamCount; i < SParamLimits::Lanes; ++i)
        {
            built.laneScale[i] = 1.0f;
        }
        return built;
    }();
    // Published only once filled: the release pairs with the acquire in Limits(), so a thread that
    // sees the pointer sees the finished arrays too. Later calls store the same address again.
    builtLimits.store(&limits, std::memory_order_release);
    return limits;
}

const CDecibelTable& DecibelTable()
{
    // The span of -60 to 60 dB leaves room on both sides of the Gain parameter's -20 to 20.
    static const CDecibelTable table(1024, &Orvex::Math::FunctionsLibrary::FromdB, -60.0f, 60.0f);
    builtTable.store(&table, std::memory_order_release);
    return table;
}

} // namespace PluginsFilters::Phaser

namespace PluginsFilters
{

using namespace Phaser;

const Orvex::DataModel::Objects::IConstProductInfo& CPhaser::GetInfo() const
{
    static const Orvex::DataModel::Objects::CProductInfo info("Phaser", "2.0", makerNotice,
                                                              "Analog Phaser Effect");
    return info;
}

void CPhaser::SetParamValues(const Orvex::Containers::IConstValueVector<float>& values)
{
    // Without a sample rate the values are dropped, not held for later, so they have to be set
    // again once there is one.
    if (sampleRate == 0.0)
    {
        return;
    }
    // The set comes first, as the derived values are computed from set 0.
    StoreParamSet(values, 0);
    UpdateDerivedValues();
}

const Orvex::Audio::DSP::ILegacyPresets& CPhaser::GetPresets() const
{
    using Orvex::Audio::DSP::CLegacyPreset;
    using Orvex::Audio::DSP::CParamsValues;
    struct SPresetRow
    {
        int type;
        const char* name;
        float values[ParamCount];
    };
    // Values are in the parameters' own units and order, percentages not yet scaled: "Vibe" is -3
    // dB, dry 50 %, wet 67 %, feedback 39 %, 32 stages, depth 30 %, 5 Hz, sine, phase 0 %.
    static const SPresetRow rows[] = {
        {0, "Crunch", {-3.0f, 28.0f, -84.0f, -47.0f, 28.0f, 82.0f, 0.1f, 0.0f, 0.0f}},
        {0, "Vibe", {-3.0f, 50.0f, 67.0f, 39.0f, 32.0f, 30.0f, 5.0f, 0.0f, 0.0f}},
        {0, "Mod", {-3.0f, 100.0f, -60.0f, 50.0f, 8.0f, 83.0f, 8.0f, 1.0f, 0.0f}},
        {0, "Treble", {-3.0f, 0.0f, 80.0f, -80.0f, 5.0f, 79.0f, 0.24f, 0.0f, 0.0f}},
        {0, "Voice", {-3.0f, 57.0f, -43.0f, -27.0f, 22.0f, 18.0f, 10.0f, 0.0f, 0.0f}},
        {0, "Deep Phase", {-3.0f, 96.0f, -100.0f, -84.0f, 23.0f, 72.0f, 0.48f, 1.0f, 0.0f}},
        {0, "Bath", {-3.0f, 0.0f, -60.0f, 80.0f, 20.0f, 74.0f, 0.1f, 0.0f, 0.0f}},
        {0, "No Effect", {0.0f, 100.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
        // A mask: the parameters marked 1 are drawn at random.
        {1, "Random", {0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f}},
    };
    static const Orvex::Audio::DSP::CLegacyPresets presets = []
    {
        constexpr int count = sizeof rows / sizeof rows[0];
        // The count follows the rows but these initialisers do not: a row added above needs an
        // entry here and in the list below. Both arrays are gone when the lambda returns.
        const CParamsValues values[count] = {
            CParamsValues(ParamCount, rows[0].values), CParamsValues(ParamCount, rows[1].values),
            CParamsValues(ParamCount, rows[2].values), CParamsValues(ParamCount, rows[3].values),
            CParamsValues(ParamCount, rows[4].values), CParamsValues(ParamCount, rows[5].values),
            CParamsValues(ParamCount, rows[6].values), CParamsValues(ParamCount, rows[7].values),
            CParamsValues(ParamCount, rows[8].values),
        };
        const CLegacyPreset list[count] = {
            CLegacyPreset(rows[0].type, values[0], rows[0].name, ""),
            CLegacyPreset(rows[1].type, values[1], rows[1].name, ""),
            CLegacyPreset(rows[2].type, values[2], rows[2].name, ""),
            CLegacyPreset(rows[3].type, values[3], rows[3].name, ""),
            CLegacyPreset(rows[4].type, values[4], rows[4].name, ""),
            CLegacyPreset(rows[5].type, values[5], rows[5].name, ""),
            CLegacyPreset(rows[6].type, values[6], rows[6].name, ""),
            CLegacyPreset(rows[7].type, values[7], rows[7].name, ""),
            CLegacyPreset(rows[8].type, values[8], rows[8].name, ""),
        };
        return Orvex::Audio::DSP::CLegacyPresets(count, list);
    }();
    return presets;
}

float CPhaser::DecibelsToGain(float decibels)
{
    return GainOf(Table(), decibels);
}

// Order 0 holds the values themselves, clamped to their ranges; higher orders hold a ramp's
// coefficients, where only a non-finite number is replaced, by 0. The order indexes paramSets
// unchecked.
void CPhaser::StoreParamSet(const Orvex::Containers::IConstValueVector<float>& values, int order)
{
    // The sets no longer hold what a render's variations held.
    readBlock = 0;
    // A vector of any size but nine leaves the set and the change count as they were.
    if (ReadParamSet(values, order, paramSets[order]))
    {
        ++parameterChanges;
    }
}

// Makes the next update derive everything afresh. The comparison with set 0 is bit for bit, and
// reading order 0 turns NaN into the default, so a NaN here matches no value read into that set.
void CPhaser::ForgetDerivedValues()
{
    for (float& value : derivedFrom)
    {
        value = NAN;
    }
}

} // namespace PluginsFilters
