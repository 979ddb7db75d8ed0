#include "math/TFunctionsOperation.h"

#include "core/Runtime/TClassRegistration.h"

namespace Orvex::Math
{

namespace
{
// Every function operation can be recreated from its class id, as itself or as an IFunction.
#define ORVEX_REGISTER_OPERATION(Name)                                                             \
    const Runtime::TClassRegistration<TFunctionsOperation<&FunctionsLibrary::Name>, IFunction>     \
        registration##Name;
ORVEX_REGISTER_OPERATION(Sum)
ORVEX_REGISTER_OPERATION(Difference)
ORVEX_REGISTER_OPERATION(Division)
ORVEX_REGISTER_OPERATION(Product)
#undef ORVEX_REGISTER_OPERATION
} // namespace

} // namespace Orvex::Math
