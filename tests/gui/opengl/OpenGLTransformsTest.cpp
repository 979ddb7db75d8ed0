/*
 * Checks rotation matrices, the angles read back from them, the trackball mapping and the
 * pointer's unprojection as plain arithmetic, with no GL context. Rotation matrices are 16 floats
 * stored by rows, so element [r][c] is m[4 * r + c], while the projection in the last test is
 * stored by columns, as GL hands it out. Angles are compared through the matrices they rebuild,
 * since different angles can give the same rotation.
 */
#include "gui/OpenGL/OpenGLTransforms.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace Orvex::GUI::OpenGL;

namespace
{

constexpr float kPi = 3.14159265358979f;

void ExpectSameMatrix(const float a[16], const float b[16])
{
    for (int i = 0; i < 16; ++i)
    {
        // EXPECT rather than ASSERT, so one run lists every element that differs.
        EXPECT_NEAR(a[i], b[i], 1e-5f) << "element " << i;
    }
}

TEST(OpenGLTransforms, RotationMatrixIsZAfterYAfterXStoredByRows)
{
    float m[16];
    BuildRotationMatrix(kPi / 2, 0, 0, m);
    // Rx(90): y goes to z.
    const float rx[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    ExpectSameMatrix(m, rx);
    BuildRotationMatrix(0, 0, kPi / 2, m);
    const float rz[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ExpectSameMatrix(m, rz);
    // Rz . Ry . Rx, checked on one composite: element [2][0] is -sin y.
    BuildRotationMatrix(0.3f, 0.4f, 0.5f, m);
    // Row 2, column 0 is index 4 * 2 + 0 = 8.
    EXPECT_NEAR(m[8], -std::sin(0.4f), 1e-6f);
    EXPECT_NEAR(m[0], std::cos(0.5f) * std::cos(0.4f), 1e-6f);
}

// The angles read back rebuild the same matrix, also looking straight along y, where the
// three angles are not unique.
TEST(OpenGLTransforms, AnglesReadBackRebuildTheSameMatrix)
{
    const float cases[][3] = {{0, 0, 0},
                              {0.3f, -0.7f, 1.2f},
                              {-2.5f, 1.1f, 3.0f},
                              {1.0f, kPi / 2, 0.4f},
                              {-0.6f, -kPi / 2, 2.0f},
                              {kPi, 0.2f, -kPi / 3}};
    for (const auto& angles : cases)
    {
        SCOPED_TRACE(testing::Message() << angles[0] << " " << angles[1] << " " << angles[2]);
        float m[16];
        BuildRotationMatrix(angles[0], angles[1], angles[2], m);
        // The exact comparison works because the cases hold the same float expression, kPi / 2.
        if (std::fabs(angles[1]) == kPi / 2)
        {
            m[8] =
                angles[1] > 0 ? -1.0f : 1.0f; // exactly at the pole, as a matrix read back can be
        }
        float x = 0, y = 0, z = 0;
        MatrixToAngles(m, x, y, z);
        // The middle angle must come back within a quarter turn either way; the slack covers float
        // rounding.
        EXPECT_GE(y, -kPi / 2 - 1e-6f);
        EXPECT_LE(y, kPi / 2 + 1e-6f);
        float rebuilt[16];
        BuildRotationMatrix(x, y, z, rebuilt);
        ExpectSameMatrix(rebuilt, m);
    }
}

TEST(OpenGLTransforms, TrackballVectorIsAUnitVectorOnTheBallOrTheRim)
{
    C3DVector centre = TrackballVector(50, 50, 50, 50, 101, 101);
    EXPECT_FLOAT_EQ(centre.z, 1.0f) << "the middle of the ball faces the viewer";
    // Pixels 0 to 100 put the middle at 50, so x = 100 is 50 away, exactly the radius.
    C3DVector right = TrackballVector(100, 50, 50, 50, 101, 101);
    EXPECT_FLOAT_EQ(right.x, 1.0f) << "the edge lies on the rim";
    EXPECT_FLOAT_EQ(right.z, 0.0f);
    C3DVector up = TrackballVector(50, 25, 50, 50, 101, 101);
    EXPECT_GT(up.y, 0.0f) << "window y grows downward, the ball's upward";
    C3DVector outside = TrackballVector(400, 400, 50, 50, 101, 101);
    EXPECT_NEAR(std::sqrt(outside.x * outside.x + outside.y * outside.y), 1.0f, 1e-6f)
        << "beyond the ball: the rim, normalised";
    EXPECT_FLOAT_EQ(outside.z, 0.0f);
}

TEST(OpenGLTransforms, PointerIsCarriedOntoThePlaneOfTheScene)
{
    double projection[16];
    // A perspective projection as the view sets it up, read back without a context.
    const double f = 1.0 / std::tan(45.0 * kPi / 360.0);
    const double n = 0.1, fa = 100.0;
    // The -1 at index 11 (column 2, row 3) makes w = -z, which gives the perspective division.
    const double p[16] = {
        f, 0, 0, 0, 0, f, 0, 0, 0, 0, (fa + n) / (n - fa), -1, 0, 0, 2 * fa * n / (n - fa), 0};
    std::copy(p, p + 16, projection);
    const int viewport[4] = {0, 0, 200, 200};
    const C3DVector middle = UnprojectToPlane(100, 100, viewport, projection, -5.0f);
    EXPECT_NEAR(middle.x, 0.0f, 1e-5f);
    EXPECT_NEAR(middle.y, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(middle.z, -5.0f);
    // Pixel 150 of 200 is 0.5 in normalised x, so x = 0.5 * 2 * tan(22.5 degrees), about 0.414, at
    // depth 2 and about 1.657 at depth 8.
    const C3DVector near = UnprojectToPlane(150, 100, viewport, projection, -2.0f);
    const C3DVector far = UnprojectToPlane(150, 100, viewport, projection, -8.0f);
    EXPECT_GT(near.x, 0.0f);
    EXPECT_NEAR(far.x / near.x, 4.0f, 1e-3f) << "the same pixel covers more of a farther plane";
}

} // namespace
