#pragma once

#include "core/Serialization/CXmlBaseDataObject.h"
#include "core/Serialization/CXmlDocHolder.h"

#include <cstddef>
#include <string>

namespace Orvex
{
namespace Serialization
{

// A whole XML document and the named-field stream over its root element: the form of the
// plug-in's state chunks, presets, preset banks and global settings (mode 0). Loading replaces
// the whole tree; after a failed load the object has no stream element and every read and write
// answers false until a later load succeeds. Loaded texts are outside input: their encoding is
// decided once (CXmlTextBudget::ChooseEncoding) and given to the reader, a text over the bounds
// of CXmlTextBudget (nesting, nodes, attributes, character references) read in that encoding, a
// text that says it is UTF-8 and is not (the reader would step over the end of a cut multi-byte
// sequence) and a text over MaxFileSize bytes are refused before they are parsed, an allocation
// that fails while loading refuses the text too, and no external entity or DTD is ever loaded.
// Whatever the budget thinks, the reader runs on a stack that holds one level for each place
// where an element may start (a text with more of them than MaxElementStarts is refused), and
// a tree deeper than the budget allows is destroyed there and refused. No lock:
// one thread at a time.
class CXmlDataObject : public CXmlDocHolder, public CXmlBaseDataObject
{
public:
    // Far above the largest document the system writes: a state with every parameter and
    // every MIDI mapping set apart from the defaults, a long program name and a skin path at
    // the path limit is under 8 KB (measured, see the state document tests), the global
    // settings less, and a bank of 128 such states about 1 MB. The bound also bounds what
    // a text of one comment or one long value costs before it is refused.
    static constexpr std::size_t MaxFileSize = 4 * 1024 * 1024;

    // Stack the XML reader takes for each level of its recursion, parsing or destroying a tree:
    // 224 bytes measured in Release and in the sanitizer builds alike (the reader is the
    // system's library, not instrumented), with room for another build of it.
    static constexpr std::size_t ReaderStackPerLevel = 512;
    // For the frames above and beside that recursion: the loader, allocation, a sanitizer.
    static constexpr std::size_t StackBesideReader = 256 * 1024;
    // Element starts a text may have (CountElementStarts): no fewer than the nodes the budget
    // lets a text have (CXmlTextBudget::MaxNodes), and many times what the largest document the
    // system writes has (a bank of 128 of the largest states, see the state document tests). The
    // stack the backstop may reserve stays at 128 MB and a quarter.
    static constexpr std::size_t MaxElementStarts = 256 * 1024;
    // The places where the XML reader may start an element, however the rest of the text reads:
    // a '<' followed by a byte that the reader may take for a name's first letter.
    static std::size_t CountElementStarts(const char* text, std::size_t length);
    // The bytes a text takes in a printed document (its references and the spaces kept from the
    // reader's condensing counted at their length), so that bounds on what is written can be
    // checked before it is.
    static std::size_t WrittenTextLength(const char* text);

    CXmlDataObject(const char* rootName, int mode);
    ~CXmlDataObject() override;

    // Writes the printed document to path. The text goes to a new file beside it that then
    // replaces path, so a failed save leaves any earlier file whole. A document that a load
    // would refuse (past MaxFileSize or the bounds of CXmlTextBudget) is not written. An existing
    // file keeps its permissions. A symbolic link is followed only to a regular file, and what is
    // no regular file (a device, FIFO, socket or folder) is never replaced. False when the file
    // cannot be written; GetRefusal then says why (what the file is, or the system's reason: "no
    // space left on device").
    bool SaveFile(const char* path) const;
    // Whether path is a regular file that holds exactly the text SaveFile would write.
    bool IsSavedIn(const char* path) const;
    // Loads and parses the file; true when it parsed and has a root element. When a file of that
    // name exists and did not load, GetRefusal says why (the reader's error and its line, what
    // the file is, or the system's reason); when no file has that name it is "".
    bool LoadFile(const char* path);
    // The document in the stream form (no indentation or line breaks) as a new NUL-terminated
    // array the caller frees with delete[]. False, with GetRefusal saying why, for a document a
    // load would refuse.
    bool SaveToString(char*& text) const;
    // Parses the first length characters of text; true when they parsed and hold a root element.
    bool LoadFromString(const char* text, int length);
    // After a load or save that failed for a bound or for what the file is (or, for LoadFile,
    // for any reason but the file's absence), the reason in words
    // ("it has more than 256 nested elements"), to be shown with the file's name; after a save
    // that the system refused, its reason ("file name too long"); otherwise "".
    const char* GetRefusal() const;

protected:
    // The depth past which a parsed tree is destroyed and refused, whatever the budget let
    // through (CXmlTextBudget::MaxNesting). Lowered only by tests, to see the backstop at work
    // on texts the budget reads as the reader does.
    void SetNestingBackstop(int levels) { nestingBackstop = levels; }

private:
    // Whether a load would take the printed text whole; otherwise the refusal says why.
    bool IsReadable(const char* text, std::size_t size) const;
    // text holds length characters and then at least TextPadding NULs.
    bool LoadText(const char* text, std::size_t length);
    struct SParse;
    static void Parse(SParse& parse);
    // False when no thread with a stack of that size could be had.
    static bool ParseOnThread(SParse& parse, std::size_t stackSize);
    void Forget();
    bool RefuseSize();
    bool RefuseMemory();
    static constexpr std::size_t TextPadding = 4;
    mutable std::string refusal;
    // What the reader said of the last text it could not parse.
    std::string parseError;
    int nestingBackstop;
};

} // namespace Serialization
} // namespace Orvex
