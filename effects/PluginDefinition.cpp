#include "effects/PluginDefinition.h"

#include "audio/dsp/TStereoFromMonoFilter.h"
#include "audio/plugin/IPluginGUI.h"
#include "core/Core/CEventProvider.h"
#include "datamodel/Objects/CProductInfo.h"
#include "effects/phaser/CPhaser.h"

#ifndef ORVEX_PHASER_MONO
#error "ORVEX_PHASER_MONO must be defined: 0 for the stereo build, 1 for the mono build"
#endif

namespace
{

#if ORVEX_PHASER_MONO
const char* const productName = "Skarvel's Phaser (Mono)";
// 'd', '5', 'l', '8'
const int productId = 0x64356c38;
#else
const char* const productName = "Skarvel's Phaser (Stereo)";
// '6', 'v', '2', 'y'
const int productId = 0x36763279;
#endif

// Filled by the module's static initialisation, freed when it unloads.
Orvex::DataModel::Objects::CProductInfo productInfo(productName, "2.63",
                                                    "(c) Skarvel Audio. All rights reserved.",
                                                    "https://www.skarvel-audio.com");

// Stands in for the skinned editor until the plug-in's user interface exists: it keeps no
// connection and has no state of its own, so the instance state stays readable and writable.
class CPendingPluginGUI : public Orvex::Audio::Plugin::IPluginGUI
{
public:
    void SetGUIConnections(Orvex::Audio::Plugin::IPluginGUIConnections*) override {}
    void OnIdle() override {}
    bool Open(void*) override { return false; }
    void Close() override {}
    void SetVisible(bool) override {}
    void SetBounds(const Orvex::Core::C2DRectangle&) override {}
    void Repaint() override {}
    Orvex::Core::C2DPoint GetSize() const override { return Orvex::Core::C2DPoint(); }
    const char* GetInfoText() const override { return ""; }
    void* GetSystemHandle() const override { return nullptr; }
    Orvex::Core::IEventProvider& GetSizeChangedEventProvider() override { return events; }
    Orvex::Core::IEventProvider& GetStateChangedEventProvider() override { return events; }
    float GetOpacity() const override { return 1.0f; }
    Orvex::Core::IEventProvider& GetOpacityChangedEventProvider() override { return events; }
    bool Serialize(Orvex::Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Orvex::Serialization::IReadDataStream&) override { return true; }

private:
    Orvex::Core::CEventProvider events;
};

} // namespace

Orvex::DataModel::Objects::CProductInfo* PluginGetProductInfo()
{
    return &productInfo;
}

bool PluginHasMonoComponent()
{
    return false;
}

int PluginGetAAXProductId()
{
    return productId;
}

double PluginGetDefaultOutputRefreshRate()
{
    return 50.0;
}

Orvex::Audio::Plugin::IPluginGUI* PluginCreateGUI()
{
    return new CPendingPluginGUI();
}

Orvex::Audio::DSP::IFilter* PluginCreateFilter()
{
#if ORVEX_PHASER_MONO
    return new PluginsFilters::CPhaser();
#else
    return new Orvex::Audio::DSP::TStereoFromMonoFilter<PluginsFilters::CPhaser>();
#endif
}
