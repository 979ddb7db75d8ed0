#pragma once

namespace Orvex
{
namespace Containers
{
class IConstNamedAttributes;
}

namespace SkinEngine
{

class IParsedTemplateInstance;
class IParserElementHandler;

// A recorded piece of skin (a TEMPLATE body, a REPEAT body, the content of a COLLECTION or
// FOREACH) that can be replayed any number of times into an element handler. Whoever takes it
// out of its recorder owns it. Used on the thread that parses the skin.
class IParsedTemplate
{
public:
    // Replays the recorded elements into handler, with $name$ references in attribute values
    // replaced from the template's defaults overridden by arguments, up to the inner-content
    // placeholder or to the end. Answers the instance paused at the placeholder (the caller owns
    // it and resumes it later), or null when everything was replayed.
    virtual IParsedTemplateInstance*
    CreateInstance(const Containers::IConstNamedAttributes& arguments,
                   IParserElementHandler* handler) = 0;
    // The same replay, not yet begun: the caller drives it with IParsedTemplateInstance::Step
    // (or Resume) and owns it. It counts as active from now until it pauses or finishes.
    virtual IParsedTemplateInstance*
    StartInstance(const Containers::IConstNamedAttributes& arguments,
                  IParserElementHandler* handler) = 0;
    // How many replays of this template are running, nested inside one another.
    virtual int GetActiveInstancesCount() const = 0;
    virtual ~IParsedTemplate() {}
};

} // namespace SkinEngine
} // namespace Orvex
