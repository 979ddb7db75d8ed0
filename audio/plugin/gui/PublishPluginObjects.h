#pragma once

namespace Orvex
{
namespace Core
{
class ICommand;
}
namespace SkinEngine
{
class ISkinModel;
class ISkinModelExposure;
} // namespace SkinEngine
namespace Audio::Plugin
{
class IPluginGUIConnections;
}
} // namespace Orvex

namespace Orvex::Audio::Plugin
{

// The identifier pattern of the filter's output surfaces (the string outputs already own
// "dsp.output_string%d").
extern const char* const kOutputSurfaceIdFormat;

// Registers in model the plug-in objects its skin refers to (exposure; null publishes all with
// bits 7): "dsp.input%d", "dsp.output%d", "dsp.output_curve%d", "dsp.output_string%d",
// "dsp.output_surface%d", each with its ".paused" switch, "midi.last_message" with ".channel"
// and ".cc", and the five "midi.input%d.*" / "midi.output%d.*" mapping properties. Each object
// reaches the model through a timer proxy on the model's timer provider, so the skin sees it only
// on its own thread. The four commands (each may be null) are borrowed and must outlive the
// model's objects: the two relays hear the input parameters and the mappings, the MIDI
// listeners the input or output mappings. Runs on the thread that fills the model.
void PublishPluginObjects(IPluginGUIConnections& connections, SkinEngine::ISkinModel& model,
                          SkinEngine::ISkinModelExposure* exposure,
                          Core::ICommand* persistentChanged,
                          Core::ICommand* notifyingPersistentChanged, Core::ICommand* midiInput,
                          Core::ICommand* midiOutput);

} // namespace Orvex::Audio::Plugin
