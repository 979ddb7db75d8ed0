#pragma once

#include "core/Core/IDisconnect.h"

namespace Orvex::DataModel
{

// What every link and connection offers its owner: Disconnect drops its sources and targets,
// Pause(true) makes it ignore their changes until Pause(false) brings the targets up to date.
// Used on the thread that owns the linked objects.
class IDisconnectAndPause : public virtual Core::IDisconnect
{
public:
    virtual void Pause(bool paused) = 0;
};

} // namespace Orvex::DataModel
