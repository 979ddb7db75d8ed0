#include "SkinEngine/ISkinUIBuilder.h"

#include <atomic>

namespace Orvex::SkinEngine
{

namespace
{
// Registered from static initialisers, possibly of another library than the one that reads it.
std::atomic<ISkinUIBuilder*> registeredBuilder{nullptr};
} // namespace

void SetSkinUIBuilder(ISkinUIBuilder* builder)
{
    registeredBuilder.store(builder);
}

ISkinUIBuilder* GetSkinUIBuilder()
{
    return registeredBuilder.load();
}

} // namespace Orvex::SkinEngine
