#pragma once

namespace Orvex::SkinEngine
{

class ISkinModel;

// Takes every object that other publishes out of model (RemoveObject with each identifier of
// other's dictionary of all objects): collection items use it to leave their parent's model.
// The thread that owns both models.
void RemoveModelObjects(ISkinModel& model, ISkinModel& other);

} // namespace Orvex::SkinEngine
