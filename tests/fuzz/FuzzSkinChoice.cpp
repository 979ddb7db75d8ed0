// Skins named by the plug-in's documents: the first byte chooses what the rest is, a state
// document the instance reads before its editor opens, one it reads while the editor is open,
// or the global preferences file read as the instance starts; the editor then opens and follows
// its skin choice with every fallback. The skins such a document may name are a small fixed set
// in the process's data folder, hostile ones among them; "@SKINS@" in the input stands for that
// folder's path, and a relative name in global.pref is taken from the data folder as in use.
// Whatever the document names, the editor must end on some skin or on none, never crash, hang or
// exhaust memory.

#include "tests/fuzz/FuzzEditorSupport.h"

#include <unistd.h>

#include <string>

using namespace Orvex;

namespace
{

std::string Nested(const std::string& tag, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "<" + tag + ">";
    for (int i = 0; i < count; ++i)
        text += "</" + tag + ">";
    return text;
}

std::string DoubledVariable(int times)
{
    std::string text = "<VARIABLE id=\"v0\" value=\"ab\"/>";
    for (int i = 1; i <= times; ++i)
    {
        const std::string previous = "$v" + std::to_string(i - 1) + "$";
        text += "<VARIABLE id=\"v" + std::to_string(i) + "\" value=\"" + previous + previous +
                "\"/>";
    }
    return text + "<TEXT value=\"$v" + std::to_string(times) + "$\"/>";
}

// The skins a document may name, beside the factory default skin.
void WriteSkins(const FuzzTests::CEditorHost& host)
{
    const std::string open = "<SKIN width=\"200\" height=\"120\">";
    host.WriteSkin("good.xml",
                   open + "<PARAM_LINK from=\"dsp.input0\" to=\"label.opacity\" "
                          "normalized=\"true\"/><COLUMN><TEXT id=\"label\" value=\"$PLUGIN_NAME$\" "
                          "width=\"150\"/><TEXT string_id=\"editor.preset_name\" width=\"150\"/>"
                          "<IMAGE_PARAM_BUTTON param_id=\"dsp.input0\" image=\"default/switch.png\" "
                          "images_count=\"2\"/></COLUMN></SKIN>");
    host.WriteSkin("broken.xml", "<SKIN light_mode=\"false\"><TABLE_ROW/></SKIN>");
    host.WriteSkin("not-a-skin.xml", "<?xml version=\"1.0\"?><Preset><version>2</version>");
    host.WriteSkin("hostile-deep.xml", open + Nested("ROW", 2000) + "</SKIN>");
    host.WriteSkin("hostile-doubled.xml", open + DoubledVariable(30) + "</SKIN>");
    host.WriteSkin("hostile-cell.xml", open + "<CELL width=\"100000\" height=\"100000\"/></SKIN>");
    host.WriteSkin("hostile-grid.xml",
                   open + "<GRID width=\"200\" height=\"100\" x_param_info_id=\"dsp.input1\" "
                          "y_param_info_id=\"dsp.input2\" x_subdiv_count=\"2147483647\" "
                          "y_subdiv_count=\"2147483647\"/></SKIN>");
    host.WriteSkin("hostile-include.xml",
                   open + "<INCLUDE file=\"hostile-include.xml\"/><INCLUDE file=\"default/"
                          "knob.png\"/></SKIN>");
    symlink("/dev/zero", host.SkinPath("endless.xml").c_str());
}

FuzzTests::CEditorHost& Host()
{
    static FuzzTests::CEditorHost& host = [] () -> FuzzTests::CEditorHost& {
        FuzzTests::CEditorHost& made = FuzzTests::CEditorHost::Get();
        WriteSkins(made);
        return made;
    }();
    return host;
}

std::string WithSkinsFolder(const uint8_t* data, size_t size, const std::string& folder)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    const std::string mark = "@SKINS@";
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
    {
        text.replace(at, mark.size(), folder);
        at += folder.size();
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Host();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 1 << 20)
        return 0;
    FuzzTests::CEditorHost& host = Host();
    const int kind = data[0] % 3;
    const std::string text = WithSkinsFolder(data + 1, size - 1, host.dataFolder + "/Skins");
    // The editor saves the global skin it ends on: each input starts from no global.pref.
    ::unlink(host.GlobalPreferencesPath().c_str());
    NSAutoreleasePool* pool = static_cast<NSAutoreleasePool*>(NSAutoreleasePool::alloc()->init());
    {
        if (kind == 2)
            FuzzTests::WriteFile(host.GlobalPreferencesPath(), text);
        FuzzTests::CEditorInstance instance;
        if (kind == 0)
            instance.internals.LoadState(text.data(), static_cast<int>(text.size()));
        if (instance.Open())
        {
            if (kind == 1)
                instance.internals.LoadState(text.data(), static_cast<int>(text.size()));
            instance.Exercise();
        }
    }
    FuzzTests::PumpRunLoop();
    pool->release();
    return 0;
}
