#include "platform/linux/TLinuxSerialCatalog.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

TEST(LinuxSerialCatalog, CaptionNamesThePortInBrackets) {
    EXPECT_EQ(PortCaption("CP2102 USB to UART Bridge Controller", "Silicon Labs", "ttyUSB0"),
              "CP2102 USB to UART Bridge Controller Silicon Labs (ttyUSB0)");
    EXPECT_EQ(PortCaption("", "", "ttyS0"), "(ttyS0)");
    // A manufacturer already named in the description is not repeated.
    EXPECT_EQ(PortCaption("Silicon Labs CP210x", "Silicon Labs", "ttyUSB1"), "Silicon Labs CP210x (ttyUSB1)");
}

TEST(LinuxSerialCatalog, TerminalDevicePaths) {
    int Master = -1, Slave = -1;
    char Name[256] = {};
    ASSERT_EQ(openpty(&Master, &Slave, Name, nullptr, nullptr), 0);
    const TLinuxSerialCatalog Catalog;
    EXPECT_TRUE(Catalog.IsTerminalDevice(QString::fromLocal8Bit(Name)));
    QTemporaryDir Folder;
    EXPECT_FALSE(Catalog.IsTerminalDevice(Folder.path()));
    EXPECT_FALSE(Catalog.IsTerminalDevice("/dev/null"));
    EXPECT_FALSE(Catalog.IsTerminalDevice("/dev/no-such-port"));
    EXPECT_FALSE(Catalog.IsTerminalDevice("ttyS0")); // a name, not a path
    ::close(Slave);
    ::close(Master);
    // What the system lists has a caption for every name.
    EXPECT_EQ(Catalog.SerialPorts().size(), Catalog.ReadDeviceCaptions().Captions.size());
}
