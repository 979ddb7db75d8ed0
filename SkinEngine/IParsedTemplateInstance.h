#pragma once

namespace Orvex
{
namespace SkinEngine
{

// What one step of a replay did.
enum class EReplayStep
{
    // One element start or end went to the handler; more may follow.
    Replayed,
    // The replay reached the template's inner-content placeholder: it goes on with Resume (or
    // further steps) once the instance element's own children have been read.
    Paused,
    // Nothing is left to replay.
    Finished
};

// A template replay paused at the template's inner-content placeholder. The skin parser keeps it
// while it reads the children of the instance element and resumes it at that element's end; it
// owns the instance and deletes it after the resume.
class IParsedTemplateInstance
{
public:
    // Replays the part of the template after the placeholder; true when the replay is finished.
    virtual bool Resume() = 0;
    // Replays the next element start or end, and no more: the skin parser drives its replays
    // step by step from one loop, so that a replayed element that starts another replay (a
    // template instance inside a template) runs it from that loop rather than nested inside
    // this one, and the depth of templates a skin chooses costs no stack.
    virtual EReplayStep Step() = 0;
    virtual ~IParsedTemplateInstance() {}
};

} // namespace SkinEngine
} // namespace Orvex
