/*
 * Runs QueryWmiTexts against the local WMI service. The cases cover one operating-system object,
 * the Plug and Play device list, a missing property, and a thread already in the multithreaded
 * apartment. They also cover failures of the connection and of the query, allowing for Wine's
 * known differences.
 */
#include "TWinError.h"
#include "TWinWmi.h"
#include "TWine.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <objbase.h>

namespace {

TEST(Wmi, QueryReturnsOneTextPerObject) {
    const auto Texts = QueryWmiTexts(WmiDeviceNamespace, "Select * From Win32_OperatingSystem", "Caption");
    ASSERT_EQ(Texts.size(), 1u);
    EXPECT_FALSE(Texts.front().empty());
}

TEST(Wmi, PlugAndPlayDevicesAreListed) {
    const auto Ids = QueryWmiTexts(WmiDeviceNamespace, "Select * From Win32_PnPEntity", "DeviceId");
    ASSERT_FALSE(Ids.empty());
    for (const std::string& Id : Ids)
        EXPECT_FALSE(Id.empty());
}

TEST(Wmi, ObjectsWithoutTheTextPropertyArePassedOver) {
    // One object, but without the property: passed over, not an error.
    EXPECT_TRUE(
        QueryWmiTexts(WmiDeviceNamespace, "Select * From Win32_OperatingSystem", "NoSuchProperty").empty());
}

TEST(Wmi, WorksOnAThreadAlreadyInAnotherApartment) {
    // The query's own CoInitializeEx then gets RPC_E_CHANGED_MODE and leaves COM joined, so this
    // CoUninitialize is the only one balancing it.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    EXPECT_EQ(QueryWmiTexts(WmiDeviceNamespace, "Select * From Win32_OperatingSystem", "Caption").size(), 1u);
    CoUninitialize();
}

TEST(Wmi, ConnectionFailureIsPassedOn) {
    // An unknown namespace fails in ConnectServer.
    EXPECT_THROW(QueryWmiTexts("root\\nosuchnamespace", "Select * From Win32_OperatingSystem", "Caption"),
                 TWinError);
}

TEST(Wmi, QueryFailureIsPassedOn) {
    // Malformed WQL is reported only by the enumerator's first Next, which QueryWmiTexts checks.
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
