#pragma once

namespace Orvex
{
namespace Containers
{
class CNamedAttributes;
}

namespace SkinEngine
{

// The element sink of the skin parser: elements read from a file and elements replayed from
// recorded content (templates, repeats, collection items) both arrive here, so that a replayed
// element is handled exactly like one read from a file. Called on the thread that parses the
// skin.
class IParserElementHandler
{
public:
    // attributes may be changed in place (definition presets, variable substitution); the caller
    // keeps them. False when the element failed.
    virtual bool StartElement(const char* name, Containers::CNamedAttributes& attributes) = 0;
    virtual bool EndElement(const char* name) = 0;
    virtual ~IParserElementHandler() {}
};

} // namespace SkinEngine
} // namespace Orvex
