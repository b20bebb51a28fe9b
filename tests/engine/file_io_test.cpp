// Whole-file reads refuse what is not a small regular file without blocking on
// it, and whole-file writes report every failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "engine/core/file_io.hpp"
#include "support/temp_dir.hpp"

namespace nv {
namespace {

namespace fs = std::filesystem;

// The expected message for the oversized file spells out this limit as 1 KiB and the size as 1025
// bytes, so changing it means changing that row too.
constexpr size_t kLimit = 1024;

TEST(ReadRegularFile, RefusesWhatIsNotASmallRegularFileAndNeverBlocks) {
    test::TempDir dir;
    dir.write("small.txt", "hello");
    // A file of exactly the limit must still be read; the next one, a single byte longer, must be
    // refused.
    dir.write("exact.txt", std::string(kLimit, 'x'));
    dir.write("over.txt", std::string(kLimit + 1, 'x'));
    fs::create_directory(dir.path() / "folder");
    // A pipe nobody writes to: opening it for reading the usual way would wait forever.
    ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
    // Binding a Unix socket to a path creates an entry in the folder, which is how the test gets a
    // socket to read.
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (dir.path() / "sock").string();
    // The path must be strictly shorter than the fixed array, so that at least one zero byte is
    // left to end it.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    // string::copy() adds no terminator; the zeros from `address{}` supply it.
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    fs::create_symlink(dir.path() / "small.txt", dir.path() / "link");

    struct Case {
        std::string path;
        std::string text;   // expected when it reads
        std::string error;  // expected when it does not
        bool missing;
    };
    // The link is followed to its target and reads normally. A path that goes through a regular
    // file as if it were a folder counts as missing, just like an absent name. The two devices
    // would supply bytes without end, so they are turned down by kind, not by size.
    const Case cases[] = {
        {"small.txt", "hello", "", false},
        {"link", "hello", "", false},
        {"exact.txt", std::string(kLimit, 'x'), "", false},
        {"over.txt", "", "is larger than the 1 KiB allowed (1025 bytes)", false},
        {"absent.txt", "", "no such file", true},
        {"small.txt/inside", "", "no such file", true},
        {"folder", "", "is a folder, not a file", false},
        {"pipe", "", "is a pipe, not a regular file", false},
        {"sock", "", "is a socket, not a regular file", false},
        {"/dev/zero", "", "is a device, not a regular file", false},
        {"/dev/urandom", "", "is a device, not a regular file", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Absolute paths are used as they stand; the rest are looked up in the temporary folder.
        const std::string path = c.path.front() == '/' ? c.path : (dir.path() / c.path).string();
        const FileText read = readRegularFile(path, kLimit);
        EXPECT_EQ(read.error, c.error);
        EXPECT_EQ(read.text, c.text);
        EXPECT_EQ(read.missing, c.missing);
    }
    ::close(sock);
}

TEST(ReadRegularFile, AHugeFileIsRefusedBeforeAnyOfItIsRead) {
    test::TempDir dir;
    const fs::path huge = dir.path() / "huge";
    dir.write("huge", "");
    // The `ull` suffix matters, since 8 shifted by 30 does not fit a 32-bit int. The result,
    // 8589934592, is the size quoted in the expected message.
    fs::resize_file(huge, 8ull << 30);  // sparse: costs no disk
    const FileText read = readRegularFile(huge.string(), 16 * 1024 * 1024);
    EXPECT_EQ(read.error, "is larger than the 16 MiB allowed (8589934592 bytes)");
    EXPECT_TRUE(read.text.empty());
}

TEST(WriteWholeFile, WritesReplacesAndReportsEveryFailure) {
    test::TempDir dir;
    const std::string file = (dir.path() / "out.json").string();
    // An empty string is the success value; anything else is the reason for the failure.
    EXPECT_EQ(writeWholeFile(file, "first version, longer"), "");
    // The new text is shorter than the 21 characters before it, so a write that failed to truncate
    // would leave the old tail behind.
    EXPECT_EQ(writeWholeFile(file, "second"), "");
    EXPECT_EQ(dir.read("out.json"), "second");
    EXPECT_EQ(writeWholeFile(file, ""), "");
    EXPECT_EQ(dir.read("out.json"), "");

    // The parent folder is not created on demand; its absence is reported with the system's own
    // error text.
    EXPECT_EQ(writeWholeFile((dir.path() / "missing" / "out.json").string(), "x"),
              "cannot be opened for writing (No such file or directory)");
    EXPECT_EQ(writeWholeFile(dir.path().string(), "x"), "cannot be opened for writing (Is a directory)");
    if (fs::exists("/dev/full")) {
        // This device opens normally and fails on writing, so the error comes from a later stage
        // than in the two cases above. With a single byte, a buffered writer may not see it until
        // the flush or close.
        EXPECT_EQ(writeWholeFile("/dev/full", "x"), "cannot be written (No space left on device)");
        EXPECT_TRUE(fs::exists("/dev/full")) << "only a regular file left half-written is removed";
    }
}

}  // namespace
}  // namespace nv
