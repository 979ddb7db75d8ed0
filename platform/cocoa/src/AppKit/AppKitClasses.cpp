#include "../CocoaInternal.h"
#include "AppKitInternal.h"

namespace OrvexCocoa
{

void BuildAppKitClasses()
{
    BuildNSResponderClass();
    BuildNSViewClass();
    BuildNSWindowClasses();
    BuildNSEventClass();
    BuildNSGraphicsContextClass();
    BuildNSApplicationClass();
    BuildNSColorClass();
    BuildNSScreenClass();
    BuildNSAlertClass();
    BuildNSFontClass();
    BuildNSCursorClass();
    BuildNSMenuClasses();
    BuildNSSavePanelClasses();
}

} // namespace OrvexCocoa
