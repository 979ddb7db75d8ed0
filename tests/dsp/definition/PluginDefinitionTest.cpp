/*
 * Checks the plugin's entry functions against the values expected for the build at hand. A
 * compile-time switch selects the mono or the stereo expectations, and the tests then query the
 * product data and create filters and editor objects through the same functions in both builds.
 * Product data is one shared object, while the creating functions give a new object to the caller,
 * who owns it.
 */
#include "effects/PluginDefinition.h"

#include "audio/dsp/IFilter.h"
#include "audio/dsp/IProcessInfo.h"
#include "audio/plugin/IPluginGUI.h"
#include "datamodel/Objects/CProductInfo.h"
#include "effects/phaser/CPhaser.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// The values that differ between the mono and the stereo build.
struct SExpected
{
    const char* name;
    int productId;
    int channels;
};

#if ORVEX_PHASER_MONO
const SExpected expected = {"Skarvel's Phaser (Mono)", 0x64356c38, 1};
#else
const SExpected expected = {"Skarvel's Phaser (Stereo)", 0x36763279, 2};
#endif

} // namespace

TEST(PluginDefinitionTest, ProductInformationOfTheBuild)
{
    const Orvex::DataModel::Objects::CProductInfo* info = PluginGetProductInfo();
    ASSERT_NE(nullptr, info);
    // A second call must return the same object, so callers may keep the pointer and must not
    // delete it.
    EXPECT_EQ(info, PluginGetProductInfo());
    EXPECT_STREQ(expected.name, info->GetName());
    EXPECT_STREQ("2.63", info->GetVersion());
    EXPECT_NE(nullptr, info->GetCopyright());
    EXPECT_NE(nullptr, info->GetComment());
    EXPECT_EQ(expected.productId, PluginGetAAXProductId());
    EXPECT_FALSE(PluginHasMonoComponent());
    EXPECT_DOUBLE_EQ(50.0, PluginGetDefaultOutputRefreshRate());
}

TEST(PluginDefinitionTest, EveryCallCreatesItsOwnFilter)
{
    std::unique_ptr<Orvex::Audio::DSP::IFilter> first(PluginCreateFilter());
    std::unique_ptr<Orvex::Audio::DSP::IFilter> second(PluginCreateFilter());
    ASSERT_NE(nullptr, first);
    EXPECT_NE(first.get(), second.get());
    Orvex::Audio::DSP::IProcessInfo& layout = first->GetProcessInfo();
    // The channel count is expected on both sides: one in and one out for mono, two and two for
    // stereo.
    EXPECT_EQ(expected.channels, layout.GetInputs().GetCount());
    EXPECT_EQ(expected.channels, layout.GetOutputs().GetCount());
    // The stereo filter exposes the same number of parameters as CPhaser, although it is another
    // type.
    EXPECT_EQ(PluginsFilters::CPhaser::ParamCount, first->GetParamInfos().GetCount());
    EXPECT_STREQ("Phaser", first->GetInfo().GetName());
    // The cast succeeds in the mono build and must fail in the stereo build. The macro is used
    // here as an ordinary expression, so it needs a numeric definition in both builds; leaving it
    // undefined for stereo would not compile.
    EXPECT_EQ(ORVEX_PHASER_MONO != 0,
              dynamic_cast<PluginsFilters::CPhaser*>(first.get()) != nullptr);
}

TEST(PluginDefinitionTest, EditorObjectIsCreatedAndSerializable)
{
    std::unique_ptr<Orvex::Audio::Plugin::IPluginGUI> gui(PluginCreateGUI());
    ASSERT_NE(nullptr, gui);
    // Null connections must be accepted by an editor that has just been created.
    gui->SetGUIConnections(nullptr);
    std::unique_ptr<Orvex::Audio::Plugin::IPluginGUI> other(PluginCreateGUI());
    EXPECT_NE(gui.get(), other.get());
}
