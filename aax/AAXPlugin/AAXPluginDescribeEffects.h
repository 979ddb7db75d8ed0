#pragma once

// The effect description the bundle gives the host when it is registered: one effect with its
// identifier, names in three lengths, manufacturer, creation procedures and one algorithm
// component (two when the plug-in definition asks for an extra mono component) with its data
// fields, MIDI nodes, properties and render procedure. Channel layouts come from a temporary
// filter of the plug-in definition. Runs on the registering thread; keeps no state.

#include "AAX.h"
#include "core/Core/CCharString.h"

class AAX_ICollection;
class AAX_IEffectDescriptor;
class AAX_IComponentDescriptor;

namespace Orvex::Audio::DSP
{
class IProcessInfo;
}
namespace Orvex::DataModel::Objects
{
class CProductInfo;
}

// The maker's reverse-domain prefix of effect identifiers; the binary's file name follows it.
extern const char* const kAAXPluginEffectIDPrefix;

// 0 on success, else an interface error code.
AAX_Result AAXPluginDescribeEffects(AAX_ICollection* collection);
AAX_Result AAXPluginDescribeEffect(Orvex::Audio::DSP::IProcessInfo& processInfo,
                                   AAX_IEffectDescriptor* descriptor);
void AAXPluginDescribeAlgorithm(Orvex::Audio::DSP::IProcessInfo& processInfo,
                                AAX_IComponentDescriptor* component, int32_t componentID,
                                bool mono);
// Three lines separated by "\n": the name of at most 31, 16 and 8 characters.
Orvex::Core::CCharString AAXPluginNames(const Orvex::DataModel::Objects::CProductInfo& info);
Orvex::Core::CCharString AAXPluginShortName(const char* name, int maxLength);
// The stem format of a channel count.
AAX_EStemFormat AAXPluginStemFormat(int channels);
