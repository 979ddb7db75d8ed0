// Skin files as the editor loads them: the bytes as the skin file an instance's editor is given
// (beside the default skin's pictures), through the editor's own load: the plug-in's skin
// variables, the pre-parse, the plug-in objects, editor objects and actions the skin names, then
// the skin window in the open editor on the offscreen display; drawn, its state and the instance
// state saved and given back. One instance and its open editor serve every input, as the skin
// chooser loads one file after another into the same editor.

#include "tests/fuzz/FuzzEditorSupport.h"

#include "SkinEngine/CSkinParser.h"

#include <string>

using namespace Orvex;

namespace
{

// Never destroyed: the window system's classes are disposed of at exit before any static object
// made after them, and the open editor's views need them to go.
FuzzTests::CEditorInstance& Instance()
{
    static FuzzTests::CEditorInstance* instance = nullptr;
    if (instance == nullptr)
    {
        instance = new FuzzTests::CEditorInstance();
        instance->Open();
    }
    return *instance;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Instance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t>(SkinEngine::CSkinParser::MaxSkinFileSize))
        return 0;
    FuzzTests::CEditorInstance& instance = Instance();
    const std::string path = instance.host.SkinPath("input.xml");
    if (!FuzzTests::WriteFile(path, data, size))
        return 0;
    NSAutoreleasePool* pool = static_cast<NSAutoreleasePool*>(NSAutoreleasePool::alloc()->init());
    instance.editor->SetUseDefaultSkin(false);
    instance.editor->SetSkinFile(path.c_str());
    if (instance.editor->LoadSkin())
        instance.Exercise();
    FuzzTests::PumpRunLoop();
    pool->release();
    return 0;
}
