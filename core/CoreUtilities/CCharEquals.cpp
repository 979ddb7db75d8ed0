/*
 * Compares two texts with strcmp, so bytes after the first NUL never count.
 */
#include "core/CoreUtilities/CCharEquals.h"

#include <cstring>

namespace Orvex
{
namespace CoreUtilities
{

bool CCharEquals::Equals(const char* a, const char* b) const
{
    return std::strcmp(a, b) == 0;
}

} // namespace CoreUtilities
} // namespace Orvex
