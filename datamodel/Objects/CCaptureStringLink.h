/*
 * Fixes the generic capture link to text at both ends, with a read-only string object as the
 * source and a writable one as the target, and overrides nothing but the destructor.
 */
#pragma once

#include "datamodel/Objects/IConstStringInfo.h"
#include "datamodel/TCaptureObjectLink.h"
#include "datamodel/TICaptureObject.h"

namespace Orvex::DataModel::Objects
{

// The link that copies a text into another string object.
class CCaptureStringLink
    : public TCaptureObjectLink<TIConstCaptureObject<const char*, IConstStringInfo>,
                                TICaptureObject<const char*, IConstStringInfo>>
{
public:
    typedef TIConstCaptureObject<const char*, IConstStringInfo> TSource;
    typedef TICaptureObject<const char*, IConstStringInfo> TTarget;

    CCaptureStringLink(TSource* source, TTarget* target);
    ~CCaptureStringLink() override;
};

} // namespace Orvex::DataModel::Objects
