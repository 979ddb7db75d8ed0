/*
 * Loads skin model files into a caller's model and words the message for a load that was refused.
 * LoadPluginModel works in a fixed order: it starts the opening budget, sets the plug-in
 * variables, pre-parses the file, registers the plug-in and shared objects, and only then parses
 * the same file. LoadModelFile is the short path, a single parse under the same kind of budget.
 * Both build a parser and a factory for one call and give them the caller's log, which
 * ReportRefusedModel can search afterwards for the reason.
 */
#include "audio/plugin/gui/PluginSkinLoading.h"

#include "SkinEngine/CSkinModelFactory.h"
#include "SkinEngine/CSkinParser.h"
#include "SkinEngine/ISkinModel.h"
#include "SkinEngine/ShowParseReport.h"
#include "audio/dsp/IProcessInfo.h"
#include "audio/plugin/IPluginGUIConnections.h"
#include "audio/plugin/RefusedDocumentNotice.h"
#include "audio/plugin/gui/MirrorSkinModelObjects.h"
#include "audio/plugin/gui/PublishPluginObjects.h"
#include "core/Containers/INamedAttributes.h"
#include "core/Core/CCharString.h"
#include "core/Core/IntToString.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "datamodel/Objects/IConstProductInfo.h"

#include <string>

namespace Orvex::Audio::Plugin
{

namespace
{

// Variables are text attributes, so the number is converted to a string before it is set.
void SetCount(Containers::INamedAttributes& variables, const char* name, int count)
{
    Core::CCharString text;
    Core::IntToString(count, text, true);
    variables.SetAttribute(name, text.GetString());
}

} // namespace

void DefinePluginVariables(const IPluginGUIConnections& connections,
                           Containers::INamedAttributes& variables)
{
    if (const DSP::IProcessInfo* process = connections.GetProcessInfo())
    {
        // The channel vectors are only counted; the getters are not const in the interface.
        DSP::IProcessInfo& info = const_cast<DSP::IProcessInfo&>(*process);
        SetCount(variables, "PLUGIN_AUDIO_INPUTS_COUNT", info.GetInputs().GetCount());
        SetCount(variables, "PLUGIN_AUDIO_OUTPUTS_COUNT", info.GetOutputs().GetCount());
    }
    if (const DataModel::Objects::IConstProductInfo* product = connections.GetProductInfo())
    {
        // A product without a name still defines the variable, as empty text, so PLUGIN_NAME stays
        // unset only when there is no product information at all.
        const char* name = product->GetName();
        variables.SetAttribute("PLUGIN_NAME", name != nullptr ? name : "");
    }
    if (const IPluginParams* inputs = connections.GetInputParams())
        SetCount(variables, "PLUGIN_INPUT_PARAMS_COUNT", inputs->GetCount());
    if (const IPluginParams* outputs = connections.GetOutputParams())
        SetCount(variables, "PLUGIN_OUTPUT_PARAMS_COUNT", outputs->GetCount());
}

bool LoadPluginModel(const char* path, SkinEngine::ISkinModel& model,
                     IPluginGUIConnections& connections, CoreUtilities::CMemMessageLog* log,
                     Core::ICommand* persistentChanged, Core::ICommand* notifyingPersistentChanged,
                     SkinEngine::ISkinModel* shared, double processorSeconds)
{
    SkinEngine::CSkinParser parser(log);
    // The model file is outside input as a skin is: its pre-parse and parse are one opening,
    // held to the same processor time and budget.
    parser.GetBudget().BeginOpening(processorSeconds);
    // Declared outside the inner block because the factory ends with that block, before the parser
    // it was given a pointer to.
    bool result = false;
    {
        SkinEngine::CSkinModelFactory factory(log, &parser, &model, nullptr);
        DefinePluginVariables(connections, factory.GetVariables());
        // A failed pre-parse skips both the publishing and the parse, so the function returns
        // false before any plug-in or shared object is registered.
        if (factory.PreParseModel(path))
        {
            // What the file names must exist before its own elements are built and linked.
            PublishPluginObjects(connections, model, &model.GetExposure(), persistentChanged,
                                 notifyingPersistentChanged, nullptr, nullptr);
            // The shared objects are chosen by the same exposure as the plug-in objects and come
            // after them.
            if (shared != nullptr)
                MirrorSharedObjects(model, *shared, &model.GetExposure());
            result = factory.ParseModel(path, true);
        }
    }
    return result;
}

bool LoadModelFile(const char* path, SkinEngine::ISkinModel& model,
                   CoreUtilities::CMemMessageLog* log, double processorSeconds)
{
    SkinEngine::CSkinParser parser(log);
    parser.GetBudget().BeginOpening(processorSeconds);
    bool result = false;
    {
        SkinEngine::CSkinModelFactory factory(log, &parser, &model, nullptr);
        result = factory.ParseModel(path, true);
    }
    return result;
}

void ReportRefusedModel(const char* what, const char* path,
                        const CoreUtilities::CMemMessageLog& log)
{
    // The first error is the one that stopped the load (a bound names itself there); the
    // others follow from it.
    const char* reason = "it has errors";
    // Entries of a type above 0 and entries without text are passed over: with types 2, 1 and 0,
    // all with text, the third entry gives the reason. When no entry qualifies, the general reason
    // set above stays.
    for (int i = 0; i < log.GetEntriesCount(); ++i)
    {
        const CoreUtilities::CMemMessageLog::CEntry* entry = log.GetEntry(i);
        if (entry != nullptr && entry->type <= 0 && entry->text.GetString() != nullptr)
        {
            reason = entry->text.GetString();
            break;
        }
    }
    // Kept in a local string so that the pointer from c_str() stays valid for the whole call
    // below.
    const std::string bounded = SkinEngine::BoundMessageText(reason);
    ReportRefusedDocument(what, path, bounded.c_str(), "the plug-in runs without it");
}

} // namespace Orvex::Audio::Plugin
