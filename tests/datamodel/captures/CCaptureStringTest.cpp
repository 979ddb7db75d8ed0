/*
 * Compares the text holders. CCaptureString skips a text equal to its own and stores others
 * through the virtual StoreValue; CCaptureText notifies on each SetValue; CConstCaptureString
 * copies its text once at construction. In all three a null text reads back as an empty string, so
 * GetValue can be used as a C string without a check.
 */
#include "datamodel/Objects/CCaptureString.h"
#include "datamodel/CCaptureText.h"
#include "tests/datamodel/CountingListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Orvex::DataModel::CCaptureText;
using Orvex::DataModel::Objects::CCaptureString;
using Orvex::DataModel::Objects::CConstCaptureString;
using Orvex::DataModel::Tests::CScopedListener;

namespace
{

// Records what SetValue hands to StoreValue.
class CRecordingString : public CCaptureString
{
public:
    void StoreValue(const char* value) override
    {
        // A std::string must not be built from null, so null is logged under a marker that also
        // sets it apart from an empty text.
        stored.push_back(value != nullptr ? value : "(null)");
        CCaptureString::StoreValue(value);
    }

    std::vector<std::string> stored;
};

} // namespace

TEST(CCaptureStringTest, AnEqualTextChangesNothingAndNullCountsAsEmpty)
{
    CCaptureString text;
    ASSERT_NE(text.GetValue(), nullptr);
    EXPECT_STREQ(text.GetValue(), "");
    CScopedListener changed(text.GetValueChangedEventProvider());

    // Null and "" both equal the initial empty text, so neither call notifies.
    text.SetValue(nullptr);
    text.SetValue("");
    EXPECT_EQ(changed.count, 0);

    text.SetValue("abc");
    text.SetValue("abc");
    EXPECT_EQ(changed.count, 1);

    text.SetValue(nullptr);
    EXPECT_STREQ(text.GetValue(), "");
    EXPECT_EQ(changed.count, 2);
}

TEST(CCaptureStringTest, SetValueStoresThroughTheVirtualStoreValue)
{
    CRecordingString text;
    text.SetValue("one");
    text.SetValue("one");
    text.SetValue(nullptr);
    // The repeated "one" is filtered out before StoreValue, while null is passed on as it is; an
    // override has to cope with null itself.
    EXPECT_EQ(text.stored, (std::vector<std::string>{"one", "(null)"}));

    text.StoreValue("quiet"); // no notification, no comparison
    EXPECT_STREQ(text.GetValue(), "quiet");
}

TEST(CCaptureStringTest, SuffixOfTheOwnTextIsStoredSafely)
{
    CCaptureString text;
    text.SetValue("prefix-suffix");
    // The argument points into the object's own text, 7 characters in, just past "prefix-". The
    // new text must be copied before the old buffer is released.
    text.SetValue(text.GetValue() + 7);
    EXPECT_STREQ(text.GetValue(), "suffix");
}

TEST(CConstCaptureStringTest, CopiesItsTextAndHasABlankDescription)
{
    char literal[] = "quoted";
    CConstCaptureString text(literal);
    // Changing the source array after construction shows whether the text was copied or only
    // pointed to.
    literal[0] = 'X';
    EXPECT_STREQ(text.GetValue(), "quoted");
    EXPECT_STREQ(text.GetInfo().GetName(), "");
    EXPECT_STREQ(text.GetInfo().GetDefault(), "");
    EXPECT_FALSE(text.IsCaptured());

    CConstCaptureString empty(nullptr);
    EXPECT_STREQ(empty.GetValue(), "");
}

TEST(CCaptureTextTest, EverySetValueNotifiesAlsoForTheSameText)
{
    CCaptureText text("label");
    CScopedListener changed(text.GetValueChangedEventProvider());
    // Setting the label it already holds still notifies, unlike CCaptureString.
    text.SetValue("label");
    text.SetValue(nullptr);
    EXPECT_EQ(changed.count, 2);
    EXPECT_STREQ(text.GetValue(), "");

    CScopedListener begin(text.GetBeginCaptureEventProvider());
    text.BeginCapture();
    text.BeginCapture();
    EXPECT_EQ(begin.count, 1);
    EXPECT_TRUE(text.IsCaptured());
}
