#include "../CocoaInternal.h"
#include "AppKitInternal.h"

namespace OrvexCocoa
{

void BuildAppKitClasses() {}

} // namespace OrvexCocoa
