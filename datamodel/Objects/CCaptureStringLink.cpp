/*
 * Hands both ends to the TCaptureObjectLink base and adds no behaviour of its own.
 */
#include "datamodel/Objects/CCaptureStringLink.h"

namespace Orvex::DataModel::Objects
{

CCaptureStringLink::CCaptureStringLink(TSource* source, TTarget* target)
    : TCaptureObjectLink<TSource, TTarget>(source, target)
{
}

CCaptureStringLink::~CCaptureStringLink() {}

} // namespace Orvex::DataModel::Objects
