#include "gui/CCustomWidget.h"

namespace Orvex
{
namespace GUI
{

bool CCustomWidget::CreateNativeInWidget(IWidget* parent)
{
    return CreatePlainViewInWidget(parent);
}

} // namespace GUI
} // namespace Orvex
