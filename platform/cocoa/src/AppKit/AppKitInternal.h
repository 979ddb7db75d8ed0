#pragma once

namespace OrvexCocoa
{
} // namespace OrvexCocoa
