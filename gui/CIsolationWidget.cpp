/*
 * Creates the same plain view by two routes, under a native view or under a widget.
 */
#include "gui/CIsolationWidget.h"

namespace Orvex
{
namespace GUI
{

bool CIsolationWidget::CreateInSystemView(NSView* parentView)
{
    return CreatePlainViewInView(parentView);
}

bool CIsolationWidget::CreateNativeInWidget(IWidget* parent)
{
    return CreatePlainViewInWidget(parent);
}

} // namespace GUI
} // namespace Orvex
