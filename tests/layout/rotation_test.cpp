// Angle conversions, fixed conversion and the rotation setup, against the
// exact values that hosts see.
#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include "context/context.h"
#include "layout/rotation_p.h"

namespace {

// Hosts write pi to eleven decimals; the library's own kPi must be it.
const double kElevenDecimalPi = 3.14159265359;
const double kNearestPi = 3.141592653589793;

// Joins the two halves into one signed 16.16 number, where 65536 is 1.0.
int32_t FixedBits(FIXED f)
{
    // The integer half goes through uint16_t so that its sign does not spread, and the shift is
    // done unsigned. For -0.5 the halves -1 and 0x8000 give 0xFFFF8000, which is -32768.
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(f.value)) << 16) | f.fract);
}

// The entries as raw 16.16 bits, in the order in which the expected values are listed.
struct Matrix {
    int32_t m11, m12, m21, m22;
};

Matrix Bits(const MAT2 &m)
{
    return {FixedBits(m.eM11), FixedBits(m.eM12), FixedBits(m.eM21), FixedBits(m.eM22)};
}

// Compares bits without a tolerance, so a change from truncation to rounding shows up as a
// difference of one.
void ExpectMatrix(const MAT2 &m, Matrix want)
{
    Matrix got = Bits(m);
    EXPECT_EQ(got.m11, want.m11);
    EXPECT_EQ(got.m12, want.m12);
    EXPECT_EQ(got.m21, want.m21);
    EXPECT_EQ(got.m22, want.m22);
}

// Both target pointers are null. A test then points one of them at a local target, which has to
// outlive the calls made with the context.
ZNV_Context Unbound()
{
    ZNV_Context context;
    memset(&context, 0, sizeof context);
    return context;
}

// Returned by value, so the caller must keep it in a variable before taking its address. Fields
// not set here are zero, the pixel pointer included.
ZNV_BitmapTarget Bitmap(int32_t format, double angle, double step)
{
    ZNV_BitmapTarget target;
    memset(&target, 0, sizeof target);
    target.format = format;
    target.stride = 40;
    target.angle = angle;
    target.rotationStep = step;
    return target;
}

ZNV_DeviceTarget Device(double angle, double step)
{
    ZNV_DeviceTarget target;
    memset(&target, 0, sizeof target);
    target.angle = angle;
    target.rotationStep = step;
    return target;
}

TEST(Constants, AreTheElevenDecimalPiAndItsReciprocal)
{
    EXPECT_EQ(::kPi, kElevenDecimalPi);
    EXPECT_NE(::kPi, kNearestPi);
    EXPECT_EQ(kOneOverPi, 0.3183098861837697);
    EXPECT_EQ(kOneOverPi, 1.0 / 3.14159265359);
}

TEST(Degrees, ExactAnglesOfTheLayoutTests)
{
    struct Case {
        double radians;
        double degrees;
    } cases[] = {
        {0.0, 0.0},
        {kNearestPi / 2, 89.99999999999407},  // the true pi/2 misses 90
        {kElevenDecimalPi / 2, 90.0},         // the library's PI/2 hits it
        {kElevenDecimalPi, 180.0},
        {-kElevenDecimalPi / 2, 270.00000000000006},  // -u becomes 180 + u
        {3 * kElevenDecimalPi / 2, 270.00000000000006},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.radians);
        EXPECT_EQ(DegreesFromRadians(c.radians), c.degrees);
    }
    // The 180 + u rule: -0.1 is about 185.73 degrees, not 354.27.
    EXPECT_NEAR(DegreesFromRadians(-0.1), 185.7295779513, 1e-9);
}

TEST(Radians, ReflectPastOneEightyDegrees)
{
    EXPECT_NEAR(RadiansFromDegrees(270.0), -kElevenDecimalPi / 2, 1e-12);
    EXPECT_NEAR(RadiansFromDegrees(200.0), -20.0 * kElevenDecimalPi / 180.0, 1e-12);
    EXPECT_NEAR(RadiansFromDegrees(90.0), kElevenDecimalPi / 2, 1e-15);
    // 180 degrees comes out a hair above PI, inside the tolerance: kept.
    EXPECT_NEAR(RadiansFromDegrees(180.0), kElevenDecimalPi, 1e-15);
    EXPECT_GT(RadiansFromDegrees(180.0), 3.0);
    // Within the tolerance past PI the angle is kept, beyond it reflected.
    EXPECT_GT(RadiansFromDegrees(180.00001), kElevenDecimalPi);
    EXPECT_LT(RadiansFromDegrees(180.0001), 0.0);
    EXPECT_NEAR(RadiansFromDegrees(180.0001), -1.745e-6, 1e-9);
    // Round trips on (-PI, PI]; a tiny negative angle comes back as PI + u.
    EXPECT_NEAR(RadiansFromDegrees(DegreesFromRadians(-0.5)), -0.5, 1e-12);
    EXPECT_NEAR(RadiansFromDegrees(DegreesFromRadians(-1e-7)), kElevenDecimalPi + 1e-7, 1e-12);
}

TEST(Fixed, TruncatesTowardZero)
{
    // 0.3 * 65536 is 19660.8, cut to 19660. For -0.3 rounding down would give -19661, truncation
    // gives -19660.
    struct Case {
        double value;
        int32_t bits;
    } cases[] = {
        {0.3, 19660}, {-0.3, -19660}, {-0.5, -32768}, {1.0, 65536}, {-1.0, -65536}, {0.0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FixedBits(FixedFromDouble(c.value)), c.bits);
    }
    FIXED half = FixedFromDouble(-0.5);
    // The fraction is unsigned, so -0.5 is stored as -1 plus 32768 / 65536.
    EXPECT_EQ(half.value, -1);
    EXPECT_EQ(half.fract, 0x8000);
    FIXED one = FixedFromDouble(1.0);
    EXPECT_EQ(one.value, 1);
    EXPECT_EQ(one.fract, 0);
    // No 32-bit value: the x86 conversion's answer, never a trap.
    EXPECT_EQ(FixedBits(FixedFromDouble(NAN)), INT32_MIN);
    // A plain C++ cast of such a value is undefined, so the result has to be fixed by the
    // conversion itself.
    EXPECT_EQ(FixedBits(FixedFromDouble(1e10)), INT32_MIN);
}

TEST(Setup, NoTargetGivesTheIdentity)
{
    ZNV_Context context = Unbound();
    // Left uninitialized, so all four entries must be written by the call.
    MAT2 m;
    SetupRotation(&context, &m);
    ExpectMatrix(m, {65536, 0, 0, 65536});
}

TEST(Setup, MatrixOfAnAngleWithoutStep)
{
    // The layout is cos, sin, -sin, cos: for 0.1 the cosine gives 65208.6 and the sine 6542.7,
    // both cut. A negative angle swaps the signs of the sines.
    struct Case {
        double angle;
        Matrix want;
    } cases[] = {
        {0.1, {65208, 6542, -6542, 65208}},
        {-0.1, {65208, -6542, 6542, 65208}},
        // sin(pi/6) is 0.49999999999999994: truncation gives 32767.
        {kNearestPi / 6, {56755, 32767, -32767, 56755}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.angle);
        ZNV_DeviceTarget device = Device(c.angle, 0.0);
        ZNV_Context context = Unbound();
        context.device = &device;
        MAT2 m;
        SetupRotation(&context, &m);
        ExpectMatrix(m, c.want);
        EXPECT_EQ(device.angle, c.angle);  // kept exactly, no conversion
    }
}

// Draw after draw, as a host redrawing with a fixed step sees the angle.
TEST(Setup, StepSequences)
{
    struct Case {
        double step;
        double want[5];
    } cases[] = {
        {kElevenDecimalPi / 2,
         {1.5707963267950003, kElevenDecimalPi, -kElevenDecimalPi / 2, 0.0, kElevenDecimalPi / 2}},
        {0.1, {0.1, 0.2, 0.3, 0.4, 0.5}},
        {-0.1, {-0.1, 0.2, -0.3, 0.4, -0.5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.step);
        ZNV_BitmapTarget bitmap = Bitmap(32, 0.0, c.step);
        ZNV_Context context = Unbound();
        context.bitmap = &bitmap;
        for (int draw = 0; draw < 5; ++draw) {
            SCOPED_TRACE(draw);
            MAT2 m;
            SetupRotation(&context, &m);
            EXPECT_NEAR(bitmap.angle, c.want[draw], 1e-14);
        }
    }
    // The first quarter turn is exact, and so is its matrix.
    ZNV_BitmapTarget bitmap = Bitmap(2, 0.0, kElevenDecimalPi / 2);
    ZNV_Context context = Unbound();
    context.bitmap = &bitmap;
    MAT2 m;
    SetupRotation(&context, &m);
    EXPECT_EQ(bitmap.angle, 1.5707963267950003);
    ExpectMatrix(m, {0, 65536, -65536, 0});
    SetupRotation(&context, &m);
    SetupRotation(&context, &m);
    SetupRotation(&context, &m);
    EXPECT_LT(fabs(bitmap.angle), 1e-15);
    EXPECT_NE(bitmap.angle, 0.0);
}

TEST(Setup, SumPastOneEightyComesBackReflected)
{
    ZNV_DeviceTarget device = Device(3.1, 0.1);
    ZNV_Context context = Unbound();
    context.device = &device;
    MAT2 m;
    SetupRotation(&context, &m);
    EXPECT_NEAR(device.angle, -0.0584073464, 1e-9);  // 183.35 degrees -> -3.35
}

TEST(Setup, StepsTheAngleOfTheFiveFormatsOnly)
{
    unsigned char memory[4];
    const int32_t formats[] = {1, 2, 4, 16, 32, 0, 3, 8, 24, -1};
    for (int32_t format : formats) {
        SCOPED_TRACE(format);
        bool valid = format == 1 || format == 2 || format == 4 || format == 16 || format == 32;
        ZNV_BitmapTarget bitmap = Bitmap(format, 0.0, 0.1);
        bitmap.pixels = memory;
        ZNV_Context context = Unbound();
        context.bitmap = &bitmap;
        MAT2 m;
        SetupRotation(&context, &m);
        // Other formats keep their stored angle, here 0.
        EXPECT_EQ(bitmap.angle, valid ? 0.1 : 0.0);
        // The matrix is that of the stepped angle for all formats, valid or not.
        ExpectMatrix(m, {65208, 6542, -6542, 65208});
    }
}

TEST(Setup, UnknownFormatReusesTheSameSteppedMatrix)
{
    ZNV_BitmapTarget bitmap = Bitmap(3, 0.0, 0.1);
    ZNV_Context context = Unbound();
    context.bitmap = &bitmap;
    // The stored angle never advances, so each draw adds the step to 0 again and the matrix
    // repeats.
    for (int draw = 0; draw < 3; ++draw) {
        MAT2 m;
        SetupRotation(&context, &m);
        ExpectMatrix(m, {65208, 6542, -6542, 65208});
        EXPECT_EQ(bitmap.angle, 0.0);
    }
}

TEST(Setup, DeviceTargetStoresTheAngle)
{
    ZNV_DeviceTarget device = Device(0.0, kElevenDecimalPi / 2);
    ZNV_Context context = Unbound();
    context.device = &device;
    MAT2 m;
    SetupRotation(&context, &m);
    EXPECT_EQ(device.angle, 1.5707963267950003);
}

// Sums that land exactly on 360 degrees wrap to 0, not to a reflected
// -180: 180 + 180, and 0 plus a step of -pi (which is 180 + 180 degrees).
TEST(Setup, SumsOfExactlyThreeSixtyWrapToZero)
{
    struct Case {
        double angle, step;
    } cases[] = {{kElevenDecimalPi, kElevenDecimalPi}, {0.0, -kElevenDecimalPi}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.angle);
        SCOPED_TRACE(c.step);
        ASSERT_EQ(DegreesFromRadians(c.angle) + DegreesFromRadians(c.step), 360.0);
        ZNV_DeviceTarget device = Device(c.angle, c.step);
        ZNV_Context context = Unbound();
        context.device = &device;
        MAT2 m;
        SetupRotation(&context, &m);
        EXPECT_EQ(device.angle, 0.0);
        ExpectMatrix(m, {65536, 0, 0, 65536});
    }
}

// Steps of pi: 180 degrees comes out a hair above pi and back to exactly
// 180, so the angle alternates between that and exactly 0; a step of -pi
// (360 degrees) leaves 0 where it is.
TEST(Setup, StepsOfPi)
{
    const double aboveHalfTurn = 3.1415926535900005;
    ZNV_BitmapTarget forward = Bitmap(32, 0.0, kElevenDecimalPi), backward = Bitmap(32, 0.0, -kElevenDecimalPi);
    ZNV_Context a = Unbound(), b = Unbound();
    a.bitmap = &forward;
    b.bitmap = &backward;
    for (int draw = 0; draw < 4; ++draw) {
        SCOPED_TRACE(draw);
        MAT2 m;
        SetupRotation(&a, &m);
        EXPECT_EQ(forward.angle, draw % 2 == 0 ? aboveHalfTurn : 0.0);
        EXPECT_EQ(FixedBits(m.eM11), draw % 2 == 0 ? -65536 : 65536);
        SetupRotation(&b, &m);
        EXPECT_EQ(backward.angle, 0.0);
    }
}

}  // namespace
