#pragma once

#include <string>

namespace PhaserHost
{

// How loading a bundle's editor library went.
enum class EEditorLibrary
{
    Loaded,
    // The bundle has none: it has no editor, and its state no editor's part.
    Missing,
    // It is there and does not load (error says why; a lack of memory as "out of memory").
    Failed
};

// The editor lives in a library beside the module, <name>-editor.so for <name>.so, which the
// module loads when its editor or a state with the editor's part is first asked for. Loaded by
// the tool first, so that one that does not load is said in one line with the loader's reason.
// Never unloaded: the module's own load takes the same handle.
EEditorLibrary LoadEditorLibrary(const std::string& modulePath, std::string& path,
                                 std::string& error);

} // namespace PhaserHost
