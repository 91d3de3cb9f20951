#include "TWinError.h"
#include "TWinWmi.h"
#include "TWine.h"

#include <gtest/gtest.h>

namespace {

TEST(Wmi, QueryReturnsOneTextPerObject) {
    const auto Texts = QueryWmiTexts(WmiDeviceNamespace, "Select * From Win32_OperatingSystem", "Caption");
    ASSERT_EQ(Texts.size(), 1u);
    EXPECT_FALSE(Texts.front().empty());
}

TEST(Wmi, ObjectsWithoutTheTextPropertyArePassedOver) {
    // Every operating system object has this one, but it is not text.
    EXPECT_TRUE(
        QueryWmiTexts(WmiDeviceNamespace, "Select * From Win32_OperatingSystem", "NoSuchProperty").empty());
}

TEST(Wmi, ConnectionFailureIsPassedOn) {
    EXPECT_THROW(QueryWmiTexts("root\\nosuchnamespace", "Select * From Win32_OperatingSystem", "Caption"),
                 TWinError);
}

TEST(Wmi, QueryFailureIsPassedOn) {
    EXPECT_THROW(QueryWmiTexts(WmiDeviceNamespace, "this is not a query", "Caption"), TWinError);
    // Wine answers a query over an unknown class with no objects.
    if (!RunningUnderWine()) {
        EXPECT_THROW(QueryWmiTexts(WmiDeviceNamespace, "Select * From NoSuchClass", "Caption"), TWinError);
    }
}

TEST(Wmi, WorkingDeviceCaptions) {
    if (RunningUnderWine())
        GTEST_SKIP() << "Wine's Win32_PnPEntity has no Caption or ConfigManagerErrorCode, so this query "
                        "fails there; caption parsing is tested on Linux";
    for (const std::string& Caption : WorkingDeviceCaptions())
        EXPECT_FALSE(Caption.empty());
}

} // namespace
