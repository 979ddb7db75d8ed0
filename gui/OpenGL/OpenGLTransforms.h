#pragma once

// The geometry of the 3D view's mouse control: rotation matrices from three angles and back, the
// virtual trackball, and the point under the pointer on the plane of the scene. Matrices are 16
// floats stored row by row (element [row][column] at 4 x row + column); handed to OpenGL as they
// are, which reads them column by column and so applies the transposed matrix.

namespace Orvex::GUI::OpenGL
{

struct C3DVector
{
    float x;
    float y;
    float z;
};

// Rz . (Ry . Rx), angles in radians.
void BuildRotationMatrix(float x, float y, float z, float matrix[16]);

// The angles (radians) that rebuild a rotation matrix through BuildRotationMatrix, y within
// [-pi/2, pi/2]. At the poles (m[8] = +-1) only the sum of x and z is defined: z is set to 0 and x
// carries the whole turn, so the result still rebuilds the same matrix.
void MatrixToAngles(const float matrix[16], float& x, float& y, float& z);

// The unit vector of the trackball for the pointer p around the centre c in a view of width w and
// height h (both above 1); the zero vector when it is too short to normalise.
C3DVector TrackballVector(float px, float py, float cx, float cy, int w, int h);

// The point of the plane z = z0 under the window point (x, y) for the viewport and projection
// given (identity model-view); (0, 0, z0) when the pointer's ray runs along the plane.
C3DVector UnprojectToPlane(int x, int y, const int viewport[4], const double projection[16],
                           float z0);

} // namespace Orvex::GUI::OpenGL
