#pragma once

#include "datamodel/TICaptureValueFactory.h"
#include "datamodel/TIConstCaptureObjectFactory.h"

namespace Orvex
{
namespace DataModel
{

// A capture-object factory that its clients may write and capture.
template <class T, class Info>
class TICaptureObjectFactory : public virtual TIConstCaptureObjectFactory<T, Info>,
                               public virtual TICaptureValueFactory<T>
{
};

} // namespace DataModel
} // namespace Orvex
