#pragma once

namespace Orvex::SkinEngine
{
class ISkinModel;
class ISkinModelExposure;
} // namespace Orvex::SkinEngine

namespace Orvex::Audio::Plugin
{

// Makes the exposed objects of shared appear in target as the very same objects (not owned by
// target: shared must outlive it), each named by shared's name, a dot and its identifier (the
// identifier alone when shared has no name). With an exposure, only names its curve query asks
// for are mirrored. True when every add succeeded. Both models belong to the calling thread.
bool MirrorSharedObjects(SkinEngine::ISkinModel& target, SkinEngine::ISkinModel& shared,
                         SkinEngine::ISkinModelExposure* exposure);

// Makes the exposed parameters, curves, strings and surfaces of source, a model of another
// thread, appear in target through multi-thread proxies that target owns, named as above. A
// writable face is mirrored in preference to the read-only one; strings are registered with all
// their bits. True when every add succeeded. Runs on target's thread while source's thread runs
// (each proxy attaches to its source there and waits); the source objects must outlive target.
bool MirrorObjectsAcrossThreads(SkinEngine::ISkinModel& target, SkinEngine::ISkinModel& source,
                                SkinEngine::ISkinModelExposure* exposure);

} // namespace Orvex::Audio::Plugin
