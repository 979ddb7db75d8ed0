/*
 * Fixes at compile time which phaser product the module is: one macro selects name, id and filter
 * together. Undefined, it would count as 0 in #if and quietly give the stereo build, hence the
 * #error.
 */
#include "effects/PluginDefinition.h"

#include "audio/dsp/TStereoFromMonoFilter.h"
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

} // namespace

Orvex::DataModel::Objects::CProductInfo* PluginGetProductInfo()
{
    return &productInfo;
}

bool PluginHasMonoComponent()
{
    // False in both builds, the mono one included.
    return false;
}

int PluginGetAAXProductId()
{
    return productId;
}

double PluginGetDefaultOutputRefreshRate()
{
    // One refresh every 20 ms.
    return 50.0;
}

Orvex::Audio::DSP::IFilter* PluginCreateFilter()
{
#if ORVEX_PHASER_MONO
    return new PluginsFilters::CPhaser();
#else
    // Wraps the same CPhaser class that the mono build returns bare, so a change to it reaches
    // both products.
    return new Orvex::Audio::DSP::TStereoFromMonoFilter<PluginsFilters::CPhaser>();
#endif
}
