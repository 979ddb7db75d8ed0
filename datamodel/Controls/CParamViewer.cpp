/*
 * Passes the viewed parameter to the base viewer, at construction and again on each Connect.
 */
#include "datamodel/Controls/CParamViewer.h"

namespace Orvex::DataModel::Controls
{

CParamViewer::CParamViewer(TParam& viewed) : CBaseParamViewer(viewed) {}

CParamViewer::~CParamViewer() {}

void CParamViewer::Connect(TParam& viewed)
{
    ConnectParam(viewed);
}

} // namespace Orvex::DataModel::Controls
