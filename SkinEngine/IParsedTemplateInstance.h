#pragma once

namespace Orvex
{
namespace SkinEngine
{

// A template replay paused at the template's inner-content placeholder. The skin parser keeps it
// while it reads the children of the instance element and resumes it at that element's end; it
// owns the instance and deletes it after the resume.
class IParsedTemplateInstance
{
public:
    // Replays the part of the template after the placeholder; true when the replay is finished.
    virtual bool Resume() = 0;
    virtual ~IParsedTemplateInstance() {}
};

} // namespace SkinEngine
} // namespace Orvex
