// The regular-file test and the bounded read of level files, on real files of every kind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/unit/tool_fixture.h"

namespace delvaro {
namespace {

namespace fs = std::filesystem;

// Gives each test real names below the scratch folder dir_, so the calls under test meet the file
// system itself. Path only forms a name and creates nothing, which lets a test name a missing file
// or make a link, FIFO or directory there.
class Files : public ScratchFolder {
protected:
    std::string Path(const char* name) const { return (dir_ / name).string(); }

    // Returns the full path, ready to pass to the call under test. The stream is closed when the
    // function returns, so the bytes are in the file before the caller opens it. Binary mode keeps
    // them unchanged, and an empty vector leaves a file of no bytes.
    std::string Write(const char* name, const std::vector<uint8_t>& bytes) const {
        const std::string p = Path(name);
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return p;
    }
};

// Each run of 256 bytes holds every value once, because 7 is odd, and i / 256 shifts the next run
// by one: byte 0 is 0, byte 256 is 1. A block read from a neighbouring place therefore does not
// compare equal.
std::vector<uint8_t> Pattern(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i * 7 + i / 256);
    return v;
}

// Runs a read on another thread so that a read that blocks fails the test instead of
// hanging it.
bool ReadWithin(const std::string& name, uint8_t* buf, size_t cap, size_t* len, uint64_t* size,
                bool* finished) {
    // The lambda holds references to the parameters, so every path below must wait for the thread
    // before returning.
    auto f = std::async(std::launch::async,
                        [&] { return ReadRegularFile(name.c_str(), buf, cap, len, size); });
    *finished = f.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // A timeout returns false just as a refusal does; only *finished tells the two apart, so
    // callers must check it as well.
    if (!*finished) {
        // Release a read stuck on a FIFO by opening its other end, then let it finish.
        const int w = ::open(name.c_str(), O_WRONLY | O_NONBLOCK);
        // With O_NONBLOCK the open fails instead of waiting when nobody reads the FIFO, hence the
        // test of w. Closing the writing end gives a stuck reader its end of file.
        if (w >= 0) ::close(w);
        f.wait();
        return false;
    }
    return f.get();
}

TEST_F(Files, RegularFilesAndLinksToThemAreReadWhole) {
    // 1398 bytes is also the size of each built-in level bitmap.
    const std::vector<uint8_t> data = Pattern(1398);
    const std::string file = Write("level1.bmp", data);
    const std::string link = Path("level2.bmp");
    ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);

    for (const std::string& name : {file, link}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(RegularFileExists(name.c_str()));
        // The buffer is larger than the file and filled with 0xEE, so a write past the end shows.
        // The 99s below show that both results are really set.
        std::vector<uint8_t> buf(4096, 0xEE);
        size_t len = 99;
        uint64_t size = 99;
        ASSERT_TRUE(ReadRegularFile(name.c_str(), buf.data(), buf.size(), &len, &size));
        EXPECT_EQ(len, data.size());
        EXPECT_EQ(size, data.size());
        EXPECT_TRUE(std::equal(data.begin(), data.end(), buf.begin()));
        EXPECT_EQ(buf[data.size()], 0xEE);  // nothing written past what was read
    }
}

TEST_F(Files, ALargeFileIsReadOnlyUpToTheCapacity) {
    const std::vector<uint8_t> data = Pattern(300000);
    const std::string file = Write("level1.bmp", data);
    // Sixteen guard bytes lie behind the 65536 that the call is told of.
    std::vector<uint8_t> buf(65536 + 16, 0xEE);
    size_t len = 0;
    uint64_t size = 0;
    ASSERT_TRUE(ReadRegularFile(file.c_str(), buf.data(), 65536, &len, &size));
    // len counts the bytes delivered and size the whole file, so a caller sees a cut read by size
    // being greater than len.
    EXPECT_EQ(len, 65536u);
    EXPECT_EQ(size, 300000u);
    EXPECT_TRUE(std::equal(buf.begin(), buf.begin() + 65536, data.begin()));
    EXPECT_EQ(buf[65536], 0xEE);
}

TEST_F(Files, AnEmptyFileIsARegularFileOfNoBytes) {
    const std::string file = Write("level1.bmp", {});
    EXPECT_TRUE(RegularFileExists(file.c_str()));
    uint8_t buf[16];
    // Both start at 5 so that the zeros expected below must come from the call.
    size_t len = 5;
    uint64_t size = 5;
    EXPECT_TRUE(ReadRegularFile(file.c_str(), buf, sizeof buf, &len, &size));
    EXPECT_EQ(len, 0u);
    EXPECT_EQ(size, 0u);
}

TEST_F(Files, NothingButARegularFileCounts) {
    const std::string directory = Path("level1.bmp");
    ASSERT_TRUE(fs::create_directory(directory));
    const std::string fifo = Path("level2.bmp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string dangling = Path("level3.bmp");
    ASSERT_EQ(::symlink(Path("nowhere.bmp").c_str(), dangling.c_str()), 0);
    const std::string linkToDir = Path("level4.bmp");
    ASSERT_EQ(::symlink(directory.c_str(), linkToDir.c_str()), 0);
    const std::string linkToFifo = Path("level5.bmp");
    ASSERT_EQ(::symlink(fifo.c_str(), linkToFifo.c_str()), 0);

    // The links are judged by what they lead to: a directory, a FIFO or nothing at all.
    std::vector<std::string> names = {
        directory, fifo, dangling, linkToDir, linkToFifo, Path("missing.bmp"), "/dev/null"};
    // This device would fill any buffer with zeros, so only a test of the file's type can refuse
    // it.
    if (fs::exists("/dev/zero")) names.push_back("/dev/zero");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(RegularFileExists(name.c_str()));
        std::vector<uint8_t> buf(1024);
        size_t len = 7;
        uint64_t size = 7;
        bool finished = false;
        EXPECT_FALSE(ReadWithin(name, buf.data(), buf.size(), &len, &size, &finished));
        EXPECT_TRUE(finished) << "the read blocked";
        // A refusal also clears both results, which held 7 before the call.
        EXPECT_EQ(len, 0u);
        EXPECT_EQ(size, 0u);
    }
}

TEST_F(Files, AnUnreadableFileIsRefused) {
    // Root can open a file whatever its mode, so the refusal expected below would not happen.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    const std::string file = Write("level1.bmp", Pattern(10));
    ASSERT_EQ(::chmod(file.c_str(), 0), 0);
    EXPECT_TRUE(RegularFileExists(file.c_str()));  // it exists; loading it then fails
    uint8_t buf[16];
    size_t len = 0;
    uint64_t size = 0;
    EXPECT_FALSE(ReadRegularFile(file.c_str(), buf, sizeof buf, &len, &size));
}

// A tool's input: read whole up to the limit, else refused with the reason.
TEST_F(Files, AToolsInputIsARegularFileOfAtMostTheLimit) {
    // The two sizes lie on either side of the limit: 4096 bytes are accepted and 4097 refused.
    const std::string exact = Write("exact.txt", Pattern(4096));
    const std::string over = Write("over.txt", Pattern(4097));
    const std::string empty = Write("empty.txt", {});
    const std::string directory = Path("folder");
    ASSERT_TRUE(fs::create_directory(directory));
    const std::string fifo = Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    // The reason is compared only where ok is false.
    struct Case {
        std::string name;
        bool ok;
        std::string reason;  // the start of it
    };
    std::vector<Case> cases = {
        {exact, true, ""},
        {empty, true, ""},
        {over, false, "too large (4097 bytes; at most 4096 are read)"},
        {directory, false, "not a regular file"},
        {fifo, false, "not a regular file"},
        {Path("missing.txt"), false, "no such file"},
        {"/dev/null", false, "not a regular file"},
    };
    if (fs::exists("/dev/zero")) cases.push_back({"/dev/zero", false, "not a regular file"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old text must be replaced on success and cleared on refusal.
        std::string bytes = "old", reason;
        auto f = std::async(std::launch::async,
                            [&] { return ReadInputFile(c.name.c_str(), 4096, &bytes, &reason); });
        ASSERT_EQ(f.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "it blocked";
        EXPECT_EQ(f.get(), c.ok) << reason;
        if (c.ok) {
            // The two accepted files are the exact one and the empty one, for which Pattern(0)
            // gives an empty string.
            const size_t n = c.name == exact ? 4096 : 0;
            const std::vector<uint8_t> want = Pattern(n);
            EXPECT_EQ(bytes, std::string(want.begin(), want.end()));
        } else {
            EXPECT_TRUE(bytes.empty());
            EXPECT_EQ(reason, c.reason);
        }
    }
}

// A regular file that says it is empty (as /proc's do) is still read to its end.
TEST_F(Files, AFileLongerThanItsStatedSizeIsReadOrRefusedByWhatItHolds) {
    if (!fs::exists("/proc/self/status")) GTEST_SKIP() << "no /proc";
    std::string bytes, reason;
    ASSERT_TRUE(ReadInputFile("/proc/self/status", 1 << 20, &bytes, &reason)) << reason;
    EXPECT_NE(bytes.find("Name:"), std::string::npos);
    // The stated size of 0 is within the limit of 16, so the refusal has to come from counting the
    // bytes as they are read.
    EXPECT_FALSE(ReadInputFile("/proc/self/status", 16, &bytes, &reason));
    // rfind from position 0 tests for a prefix; the rest of the reason is left open because the
    // file's length varies.
    EXPECT_EQ(reason.rfind("too large", 0), 0u) << reason;
}

}  // namespace
}  // namespace delvaro
