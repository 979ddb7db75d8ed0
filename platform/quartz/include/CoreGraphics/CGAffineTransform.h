#pragma once
// Affine transforms: x' = a x + c y + tx, y' = b x + d y + ty. The Translate/Scale/Rotate
// functions apply the new step before the given transform, as the context's CTM operations do.

#include <CoreGraphics/CGGeometry.h>

struct CGAffineTransform
{
    CGFloat a, b, c, d;
    CGFloat tx, ty;
};
typedef struct CGAffineTransform CGAffineTransform;

extern "C"
{
    extern const CGAffineTransform CGAffineTransformIdentity;

    CGAffineTransform CGAffineTransformMake(CGFloat a, CGFloat b, CGFloat c, CGFloat d, CGFloat tx,
                                            CGFloat ty);
    CGAffineTransform CGAffineTransformMakeTranslation(CGFloat tx, CGFloat ty);
    CGAffineTransform CGAffineTransformMakeScale(CGFloat sx, CGFloat sy);
    CGAffineTransform CGAffineTransformMakeRotation(CGFloat angle);
    bool CGAffineTransformIsIdentity(CGAffineTransform t);
    CGAffineTransform CGAffineTransformTranslate(CGAffineTransform t, CGFloat tx, CGFloat ty);
    CGAffineTransform CGAffineTransformScale(CGAffineTransform t, CGFloat sx, CGFloat sy);
    CGAffineTransform CGAffineTransformRotate(CGAffineTransform t, CGFloat angle);
    // The transform unchanged when it cannot be inverted.
    CGAffineTransform CGAffineTransformInvert(CGAffineTransform t);
    // t1 then t2.
    CGAffineTransform CGAffineTransformConcat(CGAffineTransform t1, CGAffineTransform t2);
    bool CGAffineTransformEqualToTransform(CGAffineTransform t1, CGAffineTransform t2);
    CGPoint CGPointApplyAffineTransform(CGPoint point, CGAffineTransform t);
    CGSize CGSizeApplyAffineTransform(CGSize size, CGAffineTransform t);
    // The bounding box of the transformed rectangle.
    CGRect CGRectApplyAffineTransform(CGRect rect, CGAffineTransform t);
}
