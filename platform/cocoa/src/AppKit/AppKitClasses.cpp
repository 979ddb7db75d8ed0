/*
 * Runs the AppKit class builders in one fixed sequence. A superclass has to exist before its
 * subclasses are made, so NSResponder comes before NSView, and the controls' own list runs after
 * both.
 */
#include "../CocoaInternal.h"
#include "AppKitInternal.h"
#include "ControlsInternal.h"
#include "OpenGLRenderer.h"

namespace OrvexCocoa
{

void BuildAppKitClasses()
{
    BuildNSResponderClass();
    BuildNSViewClass();
    BuildNSTrackingAreaClass();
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
    BuildNSPopUpButtonCellClass();
    BuildNSSavePanelClasses();
    BuildControlClasses();
    BuildNSOpenGLPixelFormatClass();
    BuildNSOpenGLContextClass();
}

} // namespace OrvexCocoa
