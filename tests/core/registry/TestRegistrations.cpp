#include "TestClasses.h"

#include "core/Runtime/TClassRegistration.h"

namespace RegistryTest
{

int CSquare::liveCount = 0;

namespace
{
// As a class's own source file does it: at load, from static initialisers.
const Orvex::Runtime::TClassRegistration<CSquare, IShape> squareAsShape;
const Orvex::Runtime::TClassRegistration<CBuffer> buffer;
const bool registered = Orvex::Runtime::TClassRegistration<CSquare, IShape>::Register() &&
                        Orvex::Runtime::TClassRegistration<CBuffer>::Register();
} // namespace

bool StaticRegistrationsSucceeded()
{
    return registered;
}

} // namespace RegistryTest
