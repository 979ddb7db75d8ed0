// Model files (a bundle's Model/model.model and Model/shared.model): the bytes as the file,
// through the parser and the model factory into a skin model, as an instance loads them on its
// loop thread, then the model's state saved and given back. A model must load or be refused with
// messages, within the load budget, never crash, hang or exhaust memory.

#include "tests/fuzz/FuzzSupport.h"

#include "SkinEngine/CSkinModel.h"
#include "SkinEngine/CSkinParser.h"
#include "audio/plugin/gui/PluginSkinLoading.h"
#include "core/CoreUtilities/CMemMessageLog.h"

#include <string>

using namespace Orvex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t>(SkinEngine::CSkinParser::MaxSkinFileSize))
        return 0;
    const std::string path = FuzzTests::CScratchFolder::Get().Path("model.model");
    if (!FuzzTests::WriteFile(path, data, size))
        return 0;
    CoreUtilities::CMemMessageLog log;
    SkinEngine::CSkinModel model(nullptr, nullptr, &log);
    if (Audio::Plugin::LoadModelFile(path.c_str(), model, &log))
    {
        SkinEngine::CSkinModel::CState state;
        model.GetState(state);
        model.SetState(state);
    }
    model.SetMessageLog(nullptr);
    return 0;
}
