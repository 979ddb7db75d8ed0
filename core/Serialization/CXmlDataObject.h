#pragma once

#include "core/Serialization/CXmlBaseDataObject.h"
#include "core/Serialization/CXmlDocHolder.h"

#include <cstddef>

namespace Orvex
{
namespace Serialization
{

// A whole XML document and the named-field stream over its root element: the form of the
// plug-in's state chunks, presets, preset banks and global settings (mode 0). Loading replaces
// the whole tree; after a failed load the object has no stream element and every read and write
// answers false until a later load succeeds. Loaded texts are outside input: a document nested
// deeper than MaxNesting elements, a text that is not well-formed UTF-8 (the reader would step
// over the end of a cut multi-byte sequence) and a file over MaxFileSize bytes are refused
// before they are parsed, and no external entity or DTD is ever loaded. No lock: one thread at
// a time.
class CXmlDataObject : public CXmlDocHolder, public CXmlBaseDataObject
{
public:
    static constexpr int MaxNesting = 1024;
    static constexpr std::size_t MaxFileSize = 64 * 1024 * 1024;

    CXmlDataObject(const char* rootName, int mode);
    ~CXmlDataObject() override;

    // Writes the printed document to path. The text goes to a new file beside it that then
    // replaces path, so a failed save leaves any earlier file whole. An existing file keeps its
    // permissions; a symbolic link is followed. False when the file cannot be written.
    bool SaveFile(const char* path) const;
    // Loads and parses the file; true when it parsed and has a root element.
    bool LoadFile(const char* path);
    // The document in the stream form (no indentation or line breaks) as a new NUL-terminated
    // array the caller frees with delete[].
    bool SaveToString(char*& text) const;
    // Parses the first length characters of text; true when they parsed and hold a root element.
    bool LoadFromString(const char* text, int length);

private:
    // text holds length characters and then at least TextPadding NULs.
    bool LoadText(const char* text, std::size_t length);
    static constexpr std::size_t TextPadding = 4;
};

} // namespace Serialization
} // namespace Orvex
