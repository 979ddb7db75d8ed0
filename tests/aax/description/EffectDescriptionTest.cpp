/*
 * Checks what the stereo and the mono build tell a host when they register, and how the bundle's
 * entry points answer. A table of expected values drives the first two tests, which read the
 * collection and the component that the host side recorded while loading. The later tests call the
 * entry points themselves, again with a second collection, with a null one, and with and without
 * live objects. The tests of loading and unloading use a bundle object of their own instead of the
 * one from AAXTest::Bundle.
 */
#include "tests/aax/AAXTestSupport.h"
#include "tests/support/TestFolder.h"

#include "AAX_ACF.h"

namespace
{

using AAXHost::CFieldDescription;
using AAXHost::EFieldKind;

// What one build is expected to declare. The flag selects the bundle to test, and the names run
// from the longest to the shortest, in the order in which their length limits are checked.
struct CBuild
{
    bool mono;
    const char* moduleName;
    std::vector<std::string> names;
    int32_t productID;
    AAX_EStemFormat stemFormat;
    const char* productName;
};

// The second and third names of both builds are exactly 16 and 8 characters long, which is their
// limit, so they cannot grow by even one character.
const CBuild kBuilds[] = {
    {false,
     "phaser-stereo.so",
     {"Skarvel's Phaser S", "SKPhaser(Stereo)", "SKP(Str)"},
     int32_t(AAX_FourCC('6', 'v', '2', 'y')),
     AAX_eStemFormat_Stereo,
     "Skarvel's Phaser (Stereo)"},
    {true,
     "phaser-mono.so",
     {"Skarvel's Phaser M", "SK Phaser (Mono)", "SKPr(Mn)"},
     int32_t(AAX_FourCC('d', '5', 'l', '8')),
     AAX_eStemFormat_Mono,
     "Skarvel's Phaser (Mono)"},
};

TEST(EffectDescription, NamesIdsAndPackageOfBothBuilds)
{
    for (const CBuild& build : kBuilds)
    {
        SCOPED_TRACE(build.moduleName);
        const AAXHost::CHostBundle& bundle = AAXTest::Bundle(build.mono);
        const AAXHost::CHostCollection& collection = bundle.GetCollection();
        // Stops the test unless there is exactly one effect, because the next line takes the first
        // element without another check.
        ASSERT_EQ(1u, collection.GetEffects().size());
        const auto& effect = collection.GetEffects()[0];
        // The identifier ends in the module's file name, which keeps the two builds apart for a
        // host that has both.
        EXPECT_EQ(std::string("com.skarvel-audio.aax.") + build.moduleName, effect.id);
        EXPECT_EQ(build.names, effect.descriptor->GetNames());
        EXPECT_EQ(build.names, collection.GetPackageNames());
        const size_t limits[] = {31, 16, 8};
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_LE(effect.descriptor->GetNames()[i].size(), limits[i]);
        }
        EXPECT_EQ("Skarvel Audio", collection.GetManufacturerName());
        EXPECT_EQ(1u, collection.GetPackageVersion());
        EXPECT_NE(nullptr, effect.descriptor->GetProcPtr(kAAX_ProcPtrID_Create_EffectParameters));
        EXPECT_NE(nullptr, effect.descriptor->GetProcPtr(kAAX_ProcPtrID_Create_EffectGUI));
    }
}

TEST(EffectDescription, OneComponentWithItsFieldsNodesAndProperties)
{
    for (const CBuild& build : kBuilds)
    {
        SCOPED_TRACE(build.moduleName);
        const auto* effect = AAXTest::Bundle(build.mono).GetEffect();
        ASSERT_NE(nullptr, effect);
        ASSERT_EQ(1u, effect->descriptor->GetComponents().size());
        const AAXHost::CHostComponentDescriptor& component =
            *effect->descriptor->GetComponents()[0];

        // The order of the fields is part of the contract: each index must equal the field's
        // position, and the parameter tests read private data 0 and 1 by number.
        const std::vector<CFieldDescription>& fields = component.GetFields();
        ASSERT_EQ(7u, fields.size());
        const EFieldKind kinds[] = {EFieldKind::PrivateData,       EFieldKind::PrivateData,
                                    EFieldKind::AudioIn,           EFieldKind::AudioOut,
                                    EFieldKind::AudioBufferLength, EFieldKind::MIDINode,
                                    EFieldKind::MIDINode};
        for (int i = 0; i < 7; ++i)
        {
            EXPECT_EQ(i, fields[size_t(i)].index);
            EXPECT_EQ(kinds[i], fields[size_t(i)].kind) << "field " << i;
        }
        // This field carries the bypass as a float, hence 4 bytes.
        EXPECT_EQ(4, fields[0].size);
        // The processor's address travels in a field of a pointer's size.
        EXPECT_EQ(int32_t(sizeof(void*)), fields[1].size);
        EXPECT_EQ(AAX_eMIDINodeType_LocalInput, fields[5].midiType);
        EXPECT_EQ(build.productName, fields[5].name);
        // All 16 bits are set, one for each MIDI channel, so the node takes part in every channel.
        EXPECT_EQ(0xFFFFu, fields[5].channelMask);
        EXPECT_EQ(AAX_eMIDINodeType_LocalOutput, fields[6].midiType);
        EXPECT_EQ(std::string(build.productName) + " Out", fields[6].name);
        EXPECT_EQ(0xFFFFu, fields[6].channelMask);

        EXPECT_NE(nullptr, component.GetProcessProc());
        ASSERT_NE(nullptr, component.GetProcessProperties());
        EXPECT_EQ(int32_t(AAX_FourCC('s', 'k', 'r', 'v')),
                  component.GetProperty(AAX_eProperty_ManufacturerID, 0));
        EXPECT_EQ(build.productID, component.GetProperty(AAX_eProperty_ProductID, 0));
        EXPECT_EQ(1, component.GetProperty(AAX_eProperty_CanBypass, 0));
        EXPECT_EQ(build.stemFormat, component.GetProperty(AAX_eProperty_InputStemFormat, 0));
        EXPECT_EQ(build.stemFormat, component.GetProperty(AAX_eProperty_OutputStemFormat, 0));
        // The second argument is -1 here because the expected value is 0. In the calls above it is
        // 0 and the expected values are not, so the two can be told apart each time.
        EXPECT_EQ(0, component.GetProperty(AAX_eProperty_PlugInID_Native, -1));
        // The six are the manufacturer, the product, the bypass ability, the two stem formats and
        // the native ID checked above. A property added to the component must be counted here.
        EXPECT_EQ(6u, component.GetProcessProperties()->GetAll().size());
    }
}

TEST(EffectDescription, RegisteringAgainDescribesTheSameEffect)
{
    const AAXHost::CHostBundle& bundle = AAXTest::Bundle(false);
    // A fresh collection, filled by the entry point of a bundle that has already registered once.
    // Registering must not depend on being the first call.
    AAXHost::CHostCollection again;
    EXPECT_EQ(AAX_SUCCESS, bundle.GetRegisterPlugin()(bundle.GetHostObject(), &again));
    ASSERT_EQ(1u, again.GetEffects().size());
    EXPECT_EQ(bundle.GetEffect()->id, again.GetEffects()[0].id);
    EXPECT_EQ(bundle.GetEffect()->descriptor->GetNames(),
              again.GetEffects()[0].descriptor->GetNames());
}

TEST(EntryPoints, AnswerTheirResultCodes)
{
    const AAXHost::CHostBundle& bundle = AAXTest::Bundle(false);
    AAX_IUnknown* host = bundle.GetHostObject();

    // Points at itself just to be non-null, so that the null found afterwards must have been
    // written by the call. The component pointer below starts the same way.
    void* factory = &factory;
    EXPECT_EQ(AAX_ERROR_UNIMPLEMENTED,
              bundle.GetClassFactory()(host, AAX_FourCC('a', 'n', 'y', ' '),
                                       kAAX_IID_EffectParameters, &factory));
    EXPECT_EQ(nullptr, factory);
    void* component = &component;
    EXPECT_EQ(AAX_SUCCESS, bundle.GetRegisterComponent()(host, 0, &component));
    EXPECT_EQ(nullptr, component);
    // Without a collection the description cannot be built.
    EXPECT_EQ(AAX_ERROR_NULL_OBJECT, bundle.GetRegisterPlugin()(host, nullptr));
}

TEST(EntryPoints, CanUnloadOnlyWithoutLiveObjects)
{
    const AAXHost::CHostBundle& bundle = AAXTest::Bundle(true);
    AAX_IUnknown* host = bundle.GetHostObject();
    EXPECT_EQ(AAX_SUCCESS, bundle.GetCanUnloadNow()(host));
    {
        // The inner scope limits the instance's life. While it exists the bundle must answer busy,
        // and opening the editor adds another plug-in object that Destroy has to release as well
        // before unloading is allowed again.
        auto instance = AAXTest::MakeInstance(true);
        EXPECT_EQ(AAX_RESULT_BUSY, bundle.GetCanUnloadNow()(host));
        std::string error;
        ASSERT_TRUE(instance->OpenGUI(error)) << error;
        instance->Destroy();
    }
    EXPECT_EQ(AAX_SUCCESS, bundle.GetCanUnloadNow()(host));
}

TEST(EntryPoints, ABundleLoadsAndUnloadsCleanly)
{
    AAXHost::CHostBundle bundle;
    std::string error;
    ASSERT_TRUE(bundle.Load(AAXTest::BundlePath(false), error)) << error;
    {
        // The instance must be gone before Unload, since its objects run code from the bundle; the
        // braces see to that.
        AAXHost::CHostInstance instance(bundle);
        ASSERT_TRUE(instance.Create(error)) << error;
    }
    EXPECT_EQ(AAX_SUCCESS, bundle.Unload());
    EXPECT_FALSE(bundle.IsLoaded());
}

TEST(EntryPoints, MissingBundleIsOneClearError)
{
    AAXHost::CHostBundle bundle;
    std::string error;
    EXPECT_FALSE(bundle.Load(OrvexTest::ProcessFolder() + "/no-such.aaxplugin", error));
    EXPECT_NE(std::string::npos, error.find("no such bundle")) << error;
    // The message must be a single line as well as name the cause.
    EXPECT_EQ(std::string::npos, error.find('\n'));
}

} // namespace
