/*
 * Turns pointer positions into directions or scene points, and rotations into matrices and back.
 * MatrixToAngles relies on the exact product order in BuildRotationMatrix, so the two must change
 * together.
 */
#include "gui/OpenGL/OpenGLTransforms.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace Orvex::GUI::OpenGL
{

namespace
{

constexpr float kShortest = 4.37114e-5f;

// The result must not overlap a or b, whose elements are still read after the first ones are
// written.
void Multiply(const float a[16], const float b[16], float result[16])
{
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
            {
                sum += a[4 * row + k] * b[4 * k + column];
            }
            result[4 * row + column] = sum;
        }
    }
}

} // namespace

void BuildRotationMatrix(float x, float y, float z, float matrix[16])
{
    const float cx = std::cos(x), sx = std::sin(x);
    const float cy = std::cos(y), sy = std::sin(y);
    const float cz = std::cos(z), sz = std::sin(z);
    const float rx[16] = {1, 0, 0, 0, 0, cx, -sx, 0, 0, sx, cx, 0, 0, 0, 0, 1};
    const float ry[16] = {cy, 0, sy, 0, 0, 1, 0, 0, -sy, 0, cy, 0, 0, 0, 0, 1};
    const float rz[16] = {cz, -sz, 0, 0, sz, cz, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float ryx[16];
    Multiply(ry, rx, ryx);
    // Rz leaves the third row as (-sin y, cos y sin x, cos y cos x), which is where MatrixToAngles
    // finds x and y.
    Multiply(rz, ryx, matrix);
}

void MatrixToAngles(const float m[16], float& x, float& y, float& z)
{
    if (m[8] != -1.0f && m[8] != 1.0f)
    {
        // The clamp keeps a value rounded just past 1 from making asin return NaN. For example,
        // m[8] = -0.5 gives y = pi/6.
        y = -std::asin(std::clamp(m[8], -1.0f, 1.0f));
        const float s = std::cos(y) >= 0.0f ? 1.0f : -1.0f;
        x = std::atan2(s * m[9], s * m[10]);
        z = std::atan2(s * m[4], s * m[0]);
        return;
    }
    // Looking straight along the y axis: x and z turn about the same axis, so z is 0 and x is
    // read from the middle row, which then holds (0, cos x, -sin x).
    z = 0.0f;
    y = -m[8] * 1.5707963267948966f;
    x = std::atan2(-m[6], m[5]);
}

C3DVector TrackballVector(float px, float py, float cx, float cy, int w, int h)
{
    C3DVector v;
    v.x = 2.0f * (px - cx) / static_cast<float>(w - 1);
    // Negated because window y grows downwards while the trackball's y grows upwards.
    v.y = -2.0f * (py - cy) / static_cast<float>(h - 1);
    const float rest = 1.0f - v.x * v.x - v.y * v.y;
    // Outside the unit circle z is 0 and normalising pulls the point to the rim: (1, 1) becomes
    // about (0.707, 0.707, 0).
    v.z = rest > 0.0f ? std::sqrt(rest) : 0.0f;
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length > kShortest)
    {
        v.x /= length;
        v.y /= length;
        v.z /= length;
    }
    else
    {
        v = {0.0f, 0.0f, 0.0f};
    }
    return v;
}

C3DVector UnprojectToPlane(int x, int y, const int viewport[4], const double projection[16],
                           float z0)
{
    static const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double n[3] = {0, 0, 0};
    double f[3] = {0, 0, 0};
    const double wx = static_cast<float>(x);
    const double wy = static_cast<float>(y);
    // Depths 0 and 1 give the ray's ends on the near and far planes. gluUnProject counts y from
    // the bottom of the window.
    if (gluUnProject(wx, wy, 0.0, identity, projection, viewport, &n[0], &n[1], &n[2]) != GL_TRUE ||
        gluUnProject(wx, wy, 1.0, identity, projection, viewport, &f[0], &f[1], &f[2]) != GL_TRUE ||
        n[2] == f[2])
    {
        return {0.0f, 0.0f, z0};
    }
    // With the near end at z = -1, the far end at -101 and z0 = -11, t is 10 / 100 = 0.1. It is
    // not clamped, so z0 may lie outside the two planes.
    const float t = static_cast<float>((n[2] - z0) / (n[2] - f[2]));
    return {static_cast<float>(n[0] + t * (f[0] - n[0])),
            static_cast<float>(n[1] + t * (f[1] - n[1])), z0};
}

} // namespace Orvex::GUI::OpenGL
