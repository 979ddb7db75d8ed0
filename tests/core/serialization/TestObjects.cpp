/*
 * Defines the square counter and registers CTestSquare under ITestShape during static
 * initialization.
 */
#include "TestObjects.h"

#include "core/Runtime/TClassRegistration.h"

namespace OrvexTest
{

int CTestSquare::liveCount = 0;

namespace
{
const Orvex::Runtime::TClassRegistration<CTestSquare, ITestShape> registration;
}

} // namespace OrvexTest
