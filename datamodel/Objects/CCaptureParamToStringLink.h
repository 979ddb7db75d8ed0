#pragma once

#include "core/Core/TCommand.h"
#include "datamodel/Objects/CParamDataToText.h"
#include "datamodel/Objects/IConstParamInfo.h"
#include "datamodel/Objects/IConstStringInfo.h"
#include "datamodel/TBaseCaptureObjectLink.h"
#include "datamodel/TICaptureObject.h"

namespace Orvex::DataModel::Objects
{

// Writes a float parameter's value, as display text, into a string object, through a formatter
// that knows the parameter's description ("%.1f" in the template "{text_value} {unit}" until the
// creator changes it). Every change of the formatter, and every new source, rewrites the string
// at once, also on a disabled link (unless triggerOnModify); value changes and captures follow
// the rules of every link.
class CCaptureParamToStringLink
    : public TBaseCaptureObjectLink<TIConstCaptureObject<float, IConstParamInfo>,
                                    TICaptureObject<const char*, IConstStringInfo>>
{
public:
    typedef TIConstCaptureObject<float, IConstParamInfo> TSource;
    typedef TICaptureObject<const char*, IConstStringInfo> TTarget;

    // Starts disabled and writes nothing.
    CCaptureParamToStringLink(TSource* source, TTarget* target);
    ~CCaptureParamToStringLink() override;

    // For the creator to change the format, template and the like.
    CParamDataToText& GetFormatter();

protected:
    void UpdateTarget() override;
    void OnSourceChanged() override;

private:
    void OnFormatterChanged();

    CParamDataToText formatter;
    Core::TCommand<CCaptureParamToStringLink> formatterListener;
};

} // namespace Orvex::DataModel::Objects
