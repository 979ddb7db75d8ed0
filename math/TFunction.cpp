/*
 * Makes the one-variable catalogue curves creatable from their class ids by defining a
 * registration object for each at namespace scope. No function here is called by other code: the
 * work hangs on these objects being constructed when the program or library loads.
 */
#include "math/TFunction.h"

#include "core/Runtime/TClassRegistration.h"

namespace Orvex::Math
{

namespace
{
// Every catalogue curve can be recreated from its class id, as itself or as an IFunction.
#define ORVEX_REGISTER_CURVE(Name)                                                                 \
    const Runtime::TClassRegistration<TFunction<&FunctionsLibrary::Name>, IFunction>               \
        registration##Name;
// A curve added to the traits list in the header also needs a line here, shared or not.
ORVEX_REGISTER_CURVE(Identity)
ORVEX_REGISTER_CURVE(Negate)
ORVEX_REGISTER_CURVE(Square)
ORVEX_REGISTER_CURVE(SquareRoot)
ORVEX_REGISTER_CURVE(Exp)
ORVEX_REGISTER_CURVE(Log)
ORVEX_REGISTER_CURVE(NormExp)
ORVEX_REGISTER_CURVE(NormLog)
ORVEX_REGISTER_CURVE(NormExp1)
ORVEX_REGISTER_CURVE(NormLog1)
ORVEX_REGISTER_CURVE(NormExp2)
ORVEX_REGISTER_CURVE(NormLog2)
ORVEX_REGISTER_CURVE(NormExp3)
ORVEX_REGISTER_CURVE(NormLog3)
ORVEX_REGISTER_CURVE(TodB)
ORVEX_REGISTER_CURVE(FromdB)
ORVEX_REGISTER_CURVE(Not)
ORVEX_REGISTER_CURVE(Cos)
ORVEX_REGISTER_CURVE(Sin)
ORVEX_REGISTER_CURVE(Tan)
ORVEX_REGISTER_CURVE(Cosh)
ORVEX_REGISTER_CURVE(Sinh)
ORVEX_REGISTER_CURVE(Tanh)
ORVEX_REGISTER_CURVE(Floor)
ORVEX_REGISTER_CURVE(Ceil)
ORVEX_REGISTER_CURVE(Round)
ORVEX_REGISTER_CURVE(Abs)
#undef ORVEX_REGISTER_CURVE
} // namespace

} // namespace Orvex::Math
