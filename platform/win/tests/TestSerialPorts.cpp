/*
 * Tests GetAllSerialPorts against registry keys the tests build themselves. The TScratchKey
 * fixture creates a key under HKEY_CURRENT_USER for each test, writes values of chosen types into
 * it and deletes it afterwards; Read points GetAllSerialPorts at that key. Two further tests read
 * missing keys and the machine's real list.
 */
#include "TWinSerialPorts.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>

namespace {

// A scratch key under HKCU: the machine's own serial list is volatile under Wine and
// not ours to change on Windows.
class TScratchKey : public ::testing::Test {
protected:
    // The process id keeps concurrent test processes from sharing one key.
    const std::string Path = "Software\\TolvikZelmoTest\\serialcomm" + std::to_string(GetCurrentProcessId());

    void SetUp() override {
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, Path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &Key, nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override {
        RegCloseKey(Key);
        RegDeleteTreeA(HKEY_CURRENT_USER, Path.c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, Path.c_str());
        // Only when empty: tests may run side by side.
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\TolvikZelmoTest");
    }
    void SetText(const char* Name, const std::string& Text, DWORD Type = REG_SZ) {
        // The size includes the terminating null, as REG_SZ data normally does.
        ASSERT_EQ(RegSetValueExA(Key, Name, 0, Type, reinterpret_cast<const BYTE*>(Text.c_str()),
                                 static_cast<DWORD>(Text.size() + 1)),
                  ERROR_SUCCESS);
    }
    void SetRaw(const char* Name, DWORD Type, const void* Data, DWORD Size) {
        ASSERT_EQ(RegSetValueExA(Key, Name, 0, Type, static_cast<const BYTE*>(Data), Size), ERROR_SUCCESS);
    }
    std::vector<std::string> Read() const { return GetAllSerialPorts(Path, TRegistryRoot::CurrentUser); }

    HKEY Key = nullptr;
};

TEST_F(TScratchKey, GivesTheValueTextsInRegistryOrderAndSkipsOtherTypes) {
    // Windows lists values as they were added, Wine by name: either way the texts must
    // follow the registry's own listing, not their own sort order.
    const std::map<std::string, std::string> Texts = {
        {"\\Device\\Silabser0", "COM7"}, {"\\Device\\Serial0", "COM1"}, {"\\Device\\Expand", "COM12"}};
    SetText("\\Device\\Silabser0", "COM7");
    const DWORD Number = 4;
    SetRaw("\\Device\\Number", REG_DWORD, &Number, sizeof Number);
    SetText("\\Device\\Serial0", "COM1");
    SetRaw("\\Device\\Binary", REG_BINARY, "COM9", 4);
    SetText("\\Device\\Expand", "COM12", REG_EXPAND_SZ);

    // The expected order comes from RegEnumValueA over the same key, keeping only the three text
    // values. The reader must leave out the REG_DWORD and REG_BINARY entries while reading
    // REG_EXPAND_SZ as text.
    std::vector<std::string> Expected;
    char Name[256];
    for (DWORD Index = 0;; ++Index) {
        DWORD Length = sizeof Name;
        if (RegEnumValueA(Key, Index, Name, &Length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        if (Texts.count(Name))
            Expected.push_back(Texts.at(Name));
    }
    // Guards against the listing itself losing a value, which would let the comparison pass on too
    // little.
    ASSERT_EQ(Expected.size(), 3u);
    EXPECT_EQ(Read(), Expected);
}

TEST_F(TScratchKey, ReadsTextWithoutATerminatingNull) {
    const wchar_t Text[] = {L'C', L'O', L'M', L'3'};
    // Written through the wide API as four UTF-16 units, eight bytes with no null, so the reader
    // must stop at the data size.
    ASSERT_EQ(
        RegSetValueExW(Key, L"\\Device\\NoNull", 0, REG_SZ, reinterpret_cast<const BYTE*>(Text), sizeof Text),
        ERROR_SUCCESS);
    EXPECT_EQ(Read(), (std::vector<std::string>{"COM3"}));
}

TEST_F(TScratchKey, EmptyKeyGivesAnEmptyList) {
    EXPECT_TRUE(Read().empty());
}

TEST(SerialPorts, MissingKeyGivesAnEmptyList) {
    EXPECT_TRUE(
        GetAllSerialPorts("Software\\TolvikZelmoTest\\NoSuchKey", TRegistryRoot::CurrentUser).empty());
    // This second call uses the default root.
    EXPECT_TRUE(GetAllSerialPorts("hardware\\devicemap\\no such key").empty());
}

TEST(SerialPorts, MachineListReadsWithoutError) {
    // Only the form of the entries is checked, since a machine may have no serial ports at all.
    for (const std::string& Port : GetAllSerialPorts())
        EXPECT_FALSE(Port.empty());
}

} // namespace
