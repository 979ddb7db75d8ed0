#pragma once

namespace Orvex
{
namespace Core
{
namespace Align
{

// Alignment of something inside a larger area. The values are stored in skins and layouts as
// plain integers and published to skins with the texts "left;center;right" and
// "top;center;bottom".
enum EHAlign : int
{
    kLeft = 0,
    kHCenter = 1,
    kRight = 2
};

enum EVAlign : int
{
    kTop = 0,
    kVCenter = 1,
    kBottom = 2
};

} // namespace Align
} // namespace Core
} // namespace Orvex
