/*
 * Covers two vectors that hand out values while owning what they store: one keeps texts behind
 * const char*, the other keeps polymorphic objects behind references. In both cases the caller's
 * source is altered or destroyed after storing, to prove that the vector does not depend on it.
 */
#include "core/Containers/TPointersValueVector.h"
#include "core/Containers/TValueVector.h"
#include "math/CConstantFunction.h"
#include "math/IFunction.h"

#include <gtest/gtest.h>

using Orvex::Containers::TPointersValueVector;
using Orvex::Containers::TValueVector;

TEST(TValueVectorTest, StringsGiveTheirTextsAndNullEmpties)
{
    TValueVector<const char*, Orvex::Core::CCharString> strings;
    EXPECT_EQ(0, strings.GetCount());
    strings.SetSize(2);
    ASSERT_EQ(2, strings.GetCount());
    EXPECT_STREQ("", strings.GetValueAt(0));
    char text[] = "level";
    strings.SetValueAt(1, text);
    // Changing the caller's array must not reach the stored text.
    text[0] = 'X';
    EXPECT_STREQ("level", strings.GetValueAt(1));
    // Null is accepted and reads back as an empty string, not as a null pointer.
    strings.SetValueAt(1, nullptr);
    EXPECT_STREQ("", strings.GetValueAt(1));
}

TEST(TPointersValueVectorTest, StoresOwnedClones)
{
    TPointersValueVector<Orvex::Math::IFunction> curves;
    EXPECT_EQ(0, curves.GetCount());
    curves.SetSize(1);
    Orvex::Math::CConstantFunction* source = new Orvex::Math::CConstantFunction(2.5f);
    curves.SetValueAt(0, *source);
    EXPECT_NE(source, &curves.GetValueAt(0));
    // The source is gone before Evaluate runs, so the stored object has to be a clone with the
    // full derived type.
    delete source;
    EXPECT_FLOAT_EQ(2.5f, curves.GetValueAt(0).Evaluate(7.0f));
    // Replacing and shrinking free the stored clones (checked by the leak sanitizer).
    curves.SetValueAt(0, Orvex::Math::CConstantFunction(1.0f));
    EXPECT_FLOAT_EQ(1.0f, curves.GetValueAt(0).Evaluate(0.0f));
    curves.SetSize(0);
    EXPECT_EQ(0, curves.GetCount());
}
