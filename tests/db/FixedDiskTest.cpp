// Which disks a start after a kill trusts to have kept every write that returned: a disk of this
// machine that stays with it, judged from the device tree and the mount table of a machine laid out
// in the test's folder: the bus each disk hangs off, and what each stands on (a partition's disk,
// device-mapper and md members, a loop device's file, an overlay's upper folder, btrfs's devices).
#include <gtest/gtest.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "support/TestDatabase.h"
#include "upgrade/WholeCheck.h"

namespace rwtest {
namespace {

namespace fs = std::filesystem;

constexpr long kExt4 = 0xEF53, kBtrfs = 0x9123683EL, kOverlay = 0x794C7630, kNfs = 0x6969,
               kFuse = 0x65735546, kTmpfs = 0x01021994;

class FixedDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = makeTempFolder("fixed-disk");
        sys_ = root_ / "sys";
    }
    void TearDown() override { fs::remove_all(root_); }

    // A link of the tree, relative as the system's are.
    void link(const fs::path& at, const fs::path& to) {
        fs::create_directories(at.parent_path());
        fs::create_directory_symlink(to.lexically_relative(at.parent_path()), at);
    }

    void write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text << "\n";
    }

    // A block device at `path` under devices/, numbered `number`: a disk with its removable flag,
    // or with none a partition of the disk its folder lies in.
    fs::path block(const std::string& path, const std::string& number,
                   const char* removable = "0") {
        const fs::path device = sys_ / "devices" / path;
        write(device / "dev", number);
        if (removable)
            write(device / "removable", removable);
        else
            write(device / "partition", "1");
        link(sys_ / "dev" / "block" / number, device);
        link(sys_ / "class" / "block" / device.filename(), device);
        return device;
    }

    // The disk `holder` stands on `members` (device-mapper, md: its slaves/ folder).
    void standsOn(const fs::path& holder, std::initializer_list<fs::path> members) {
        for (const fs::path& m : members) link(holder / "slaves" / m.filename(), m);
    }

    fs::path root_, sys_;
};

TEST_F(FixedDisk, OnlyADiskThatStaysWithTheMachineAndAllItStandsOnIsFixed) {
    const std::string ata = "pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0/block/";
    block(ata + "sda", "8:0");
    const fs::path sda1 = block(ata + "sda/sda1", "8:1", nullptr);
    block("pci0000:00/0000:00:17.0/ata2/host1/target1:0:0/1:0:0:0/block/sdc", "8:32", "1");
    const std::string nvme = "pci0000:00/0000:00:1d.0/0000:3d:00.0/nvme/nvme0/";
    block(nvme + "nvme0n1", "259:0");
    const fs::path nvme0n1p1 = block(nvme + "nvme0n1/nvme0n1p1", "259:1", nullptr);
    // A disk in a USB case says it is not removable.
    const std::string usb =
        "pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0/block/";
    block(usb + "sdb", "8:16");
    const fs::path sdb1 = block(usb + "sdb/sdb1", "8:17", nullptr);
    const fs::path dm0 = block("virtual/block/dm-0", "253:0");
    standsOn(dm0, {sdb1});
    standsOn(block("virtual/block/dm-1", "253:1"), {nvme0n1p1});
    standsOn(block("virtual/block/dm-2", "253:2"), {dm0});
    standsOn(block("virtual/block/md0", "9:0"), {sda1, sdb1});
    const fs::path dm9 = block("virtual/block/dm-9", "253:9");
    standsOn(dm9, {dm9});
    const std::string sd = "pci0000:00/0000:00:14.5/mmc_host/mmc0/mmc0:0001/block/mmcblk0";
    block(sd, "179:0");
    block(sd + "/mmcblk0p1", "179:1", nullptr);
    block("pci0000:00/0000:00:1c.2/0000:05:00.0/fw1/fw1.0/host7/target7:0:0/7:0:0:0/block/sdd",
          "8:48");
    block("pci0000:00/0000:00:0d.2/domain0/0-0/0-1/block/sdf", "8:80");
    // A Thunderbolt case's NVMe disk: PCI bridges only, the one behind the port for plugging in
    // saying so.
    const std::string caseBridge = "pci0000:00/0000:00:07.0/0000:03:00.0";
    write(sys_ / "devices" / caseBridge / "removable", "fixed");
    write(sys_ / "devices" / caseBridge / "0000:04:01.0/removable", "removable");
    block(caseBridge + "/0000:04:01.0/0000:05:00.0/nvme/nvme1/nvme1n1", "259:2");
    block("platform/host3/session1/target3:0:0/3:0:0:0/block/sde", "8:64");
    block("virtual/block/nbd0", "43:0");
    block("virtual/block/rbd0", "252:0");
    // NVMe's own multipath: namespaces in their subsystem's folder, linked to their controllers.
    const fs::path local = sys_ / "devices/virtual/nvme-subsystem/nvme-subsys2";
    block("virtual/nvme-subsystem/nvme-subsys2/nvme2n1", "259:3");
    fs::create_directories(sys_ / "devices/pci0000:00/0000:00:1e.0/0000:3e:00.0/nvme/nvme2");
    link(local / "nvme2", sys_ / "devices/pci0000:00/0000:00:1e.0/0000:3e:00.0/nvme/nvme2");
    const fs::path remote = sys_ / "devices/virtual/nvme-subsystem/nvme-subsys3";
    block("virtual/nvme-subsystem/nvme-subsys3/nvme3n1", "259:4");
    fs::create_directories(sys_ / "devices/virtual/nvme-fabrics/ctl/nvme3");
    link(remote / "nvme3", sys_ / "devices/virtual/nvme-fabrics/ctl/nvme3");
    write(block("virtual/block/loop0", "7:0") / "loop/backing_file", "/media/usb/disk.img");
    write(block("virtual/block/loop1", "7:1") / "loop/backing_file", "/home/disk.img");
    link(sys_ / "fs/btrfs/1b2c/devices/sda1", sda1);
    link(sys_ / "fs/btrfs/1b2c/devices/sdb1", sdb1);
    link(sys_ / "fs/btrfs/7e4f/devices/nvme0n1p1", nvme0n1p1);

    const fs::path mountinfo = root_ / "mountinfo";
    write(mountinfo,
          "20 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
          "100 20 0:50 / /merged rw,relatime - overlay overlay "
          "rw,lowerdir=/lower,upperdir=/media/usb/upper,workdir=/media/usb/work\n"
          "101 20 0:51 / /merged2 rw,relatime shared:5 - overlay overlay rw,lowerdir=/lower,"
          "upperdir=/var/lib/over\\040lay/upper,workdir=/var/lib/over\\040lay/work\n"
          "102 20 0:60 / /pool rw,relatime - btrfs /dev/sda1 rw,subvolid=5,subvol=/\n"
          "103 20 0:61 / /data rw,relatime - btrfs /dev/nvme0n1p1 rw,subvolid=5,subvol=/\n"
          "104 20 0:62 / /vol rw,relatime - xfs /dev/nvme0n1p1 rw");
    // The file systems of the files and folders the tree and the mounts name.
    const std::map<std::string, rwdb::FileSystemAt> lyingOn = {
        {"/media/usb/disk.img", {makedev(8, 17), kExt4}},
        {"/home/disk.img", {makedev(8, 1), kExt4}},
        {"/media/usb/upper", {makedev(8, 17), kExt4}},
        {"/var/lib/over lay/upper", {makedev(8, 1), kExt4}},
    };
    const rwdb::DiskSystem system{
        sys_.string(), mountinfo.string(),
        [&](const std::string& path) -> std::optional<rwdb::FileSystemAt> {
            const auto at = lyingOn.find(path);
            if (at == lyingOn.end()) return std::nullopt;
            return at->second;
        }};

    struct Case {
        const char* name;
        unsigned major, minor;
        long type;
        bool fixed;
    };
    const Case cases[] = {
        {"a SATA disk", 8, 0, kExt4, true},
        {"a partition of it", 8, 1, kExt4, true},
        {"a partition of an NVMe disk", 259, 1, kExt4, true},
        {"a SATA disk that says it is removable", 8, 32, kExt4, false},
        {"a disk in a USB case", 8, 16, kExt4, false},
        {"a partition of it", 8, 17, kExt4, false},
        {"LUKS over that partition", 253, 0, kExt4, false},
        {"LVM over LUKS over that partition", 253, 2, kExt4, false},
        {"LVM over the NVMe partition", 253, 1, kExt4, true},
        {"md RAID of the SATA partition and the USB partition", 9, 0, kExt4, false},
        {"a device that stands on itself", 253, 9, kExt4, false},
        {"an SD card's partition", 179, 1, kExt4, false},
        {"a FireWire disk", 8, 48, kExt4, false},
        {"a disk below a Thunderbolt domain", 8, 80, kExt4, false},
        {"an NVMe disk in a Thunderbolt case", 259, 2, kExt4, false},
        {"an iSCSI disk", 8, 64, kExt4, false},
        {"an NBD disk", 43, 0, kExt4, false},
        {"a Ceph RBD disk", 252, 0, kExt4, false},
        {"an NVMe namespace of NVMe's multipath, its controller on PCI", 259, 3, kExt4, true},
        {"an NVMe namespace over a network", 259, 4, kExt4, false},
        {"a loop device over a file on the USB partition", 7, 0, kExt4, false},
        {"a loop device over a file on the SATA partition", 7, 1, kExt4, true},
        {"an overlay whose upper folder is on the USB partition", 0, 50, kOverlay, false},
        {"an overlay whose upper folder (a space in its name) is on the SATA partition", 0, 51,
         kOverlay, true},
        {"btrfs over the SATA partition and the USB partition", 0, 60, kBtrfs, false},
        {"btrfs on the NVMe partition alone", 0, 61, kBtrfs, true},
        {"a file system on no device number of its own, its mount naming the NVMe partition", 0, 62,
         0x58465342, true},
        {"NFS", 0, 70, kNfs, false},
        {"FUSE over the SATA partition", 8, 1, kFuse, false},
        {"tmpfs", 0, 80, kTmpfs, true},
        {"a disk the system does not name", 8, 250, kExt4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rwdb::onLocalFixedDisk({makedev(c.major, c.minor), c.type}, system), c.fixed);
    }
}

}  // namespace
}  // namespace rwtest
