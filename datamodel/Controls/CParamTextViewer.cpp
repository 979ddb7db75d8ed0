/*
 * Passes the viewed parameter's address to the base text viewer on each Connect, replacing the one
 * given at construction.
 */
#include "datamodel/Controls/CParamTextViewer.h"

namespace Orvex::DataModel::Controls
{

CParamTextViewer::CParamTextViewer(TParam& viewed) : CBaseParamTextViewer(viewed) {}

CParamTextViewer::~CParamTextViewer() {}

void CParamTextViewer::Connect(TParam& viewed)
{
    ConnectParam(&viewed);
}

} // namespace Orvex::DataModel::Controls
