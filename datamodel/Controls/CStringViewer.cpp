/*
 * Passes the string source to the base viewer, at construction and again on each Connect.
 */
#include "datamodel/Controls/CStringViewer.h"

namespace Orvex::DataModel::Controls
{

CStringViewer::CStringViewer(TSource& source) : CBaseStringViewer(source) {}

CStringViewer::~CStringViewer() {}

void CStringViewer::Connect(TSource& source)
{
    ConnectSource(source);
}

} // namespace Orvex::DataModel::Controls
