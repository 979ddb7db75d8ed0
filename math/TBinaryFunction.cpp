/*
 * Ties the surface templates to the class registry through one constant object per surface, so
 * that stored class ids can be turned back into objects. The objects have internal linkage and
 * nothing else refers to them; they matter only for being constructed.
 */
#include "math/TBinaryFunction.h"

#include "core/Runtime/TClassRegistration.h"

namespace Orvex::Math
{

namespace
{
// Every catalogue surface can be recreated from its class id, as itself or as an IBinaryFunction.
#define ORVEX_REGISTER_SURFACE(Name)                                                               \
    const Runtime::TClassRegistration<TBinaryFunction<&FunctionsLibrary::Name>, IBinaryFunction>   \
        registration##Name;
// A name needs its traits entry in the header to compile, and can appear once, as it forms the
// object's own name.
ORVEX_REGISTER_SURFACE(Average)
ORVEX_REGISTER_SURFACE(Max)
ORVEX_REGISTER_SURFACE(Min)
ORVEX_REGISTER_SURFACE(Sum)
ORVEX_REGISTER_SURFACE(Difference)
ORVEX_REGISTER_SURFACE(Product)
ORVEX_REGISTER_SURFACE(Power)
ORVEX_REGISTER_SURFACE(Division)
ORVEX_REGISTER_SURFACE(Module)
ORVEX_REGISTER_SURFACE(Distance)
ORVEX_REGISTER_SURFACE(Equality)
ORVEX_REGISTER_SURFACE(NotEqual)
ORVEX_REGISTER_SURFACE(LowerThan)
ORVEX_REGISTER_SURFACE(LowerThanEqual)
ORVEX_REGISTER_SURFACE(GreaterThan)
ORVEX_REGISTER_SURFACE(GreaterThanEqual)
ORVEX_REGISTER_SURFACE(And)
ORVEX_REGISTER_SURFACE(Or)
ORVEX_REGISTER_SURFACE(X)
ORVEX_REGISTER_SURFACE(Y)
#undef ORVEX_REGISTER_SURFACE
} // namespace

} // namespace Orvex::Math
