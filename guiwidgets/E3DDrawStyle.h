#pragma once

namespace Orvex::DataModel::GUIWidgets
{

// How a 3D colour surface draws its mesh. Fixed to int so that any stored int converts.
enum E3DDrawStyle : int
{
    Points = 0,
    Wireframe = 1,
    Solid = 2
};

} // namespace Orvex::DataModel::GUIWidgets
