// Platform services: clock, lower-casing, program path, available memory and the five file opening modes.
#include "host/services.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>

#include "host/testing.h"
#include "host/win_user.h"

namespace host {
namespace {

// Exercises the host services against real files, the real kernel figures and values pinned
// through the test hooks. A test typically fixes one input, such as the clock, the program path or
// the meminfo file, calls the service and compares the result. Files live in a temporary folder
// and are reached by a UTF-16 path through the fs calls and by a narrow path where POSIX calls
// check the outcome. The hooks are reset after each test, so a pinned value does not leak into the
// next one.
class HostServices : public testing::Test {
protected:
    // Runs even when an ASSERT has cut the test short, and before folder_ is destroyed.
    void TearDown() override { test::ResetAll(); }

    // Widens byte by byte, which is right only for ASCII paths. The name is appended directly, so
    // the folder's path is taken to end in a separator.
    std::u16string PathOf(const char* name) {
        std::string full = std::string(folder_.path()) + name;
        return std::u16string(full.begin(), full.end());
    }

    test::TempProgramFolder folder_;
};

TEST_F(HostServices, ManualClockMovesOnlyBySleepAndAdvance) {
    test::UseManualClock(true);
    // Sixteen ticks below the 32-bit wrap: sleeping 10 gives 0xFFFFFFFA, and advancing 10 more
    // passes zero and gives 4.
    test::SetTickBase(0xFFFFFFF0u);
    win::Sleep(10);
    EXPECT_EQ(win::GetTickCount(), 0xFFFFFFFAu);
    test::Advance(10);
    EXPECT_EQ(win::GetTickCount(), 4u);
}

TEST_F(HostServices, RealClockStartsHighAndNeverGoesBack) {
    uint32_t first = win::GetTickCount();
    EXPECT_GE(first, 1000000u);
    win::Sleep(2);
    // The unsigned difference stays right even if the counter wraps between the two readings.
    EXPECT_GE(win::GetTickCount() - first, 2u);
}

TEST_F(HostServices, LowerCasesUnicodeAndLeavesSurrogates) {
    char16_t text[] = {u'A', u'z', 0x0414, 0x00C4, 0xD83D, 0xDE00, u'Q', 0};
    // The length of 6 ends after the surrogate pair, so the Q behind it must keep its case.
    CharLowerBuff(text, 6);
    const char16_t expected[] = {u'a', u'z', 0x0434, 0x00E4, 0xD83D, 0xDE00, u'Q', 0};
    // Compares the whole array, including the Q and the terminator.
    EXPECT_EQ(memcmp(text, expected, sizeof expected), 0);
}

TEST_F(HostServices, ModuleFileNameFollowsOverrideAndCuts) {
    test::SetModuleFileName("/opt/d\xC3\xA9/game");
    char16_t buffer[64];
    // Counts UTF-16 units without the terminator: the two bytes of the accented letter become one
    // unit, so 13 bytes give 12.
    EXPECT_EQ(ModuleFileName(buffer, 64), 12u);
    EXPECT_EQ(std::u16string(buffer), u"/opt/d\u00E9/game");
    // Room for five units holds four characters and the terminator, and the result is the length
    // after cutting.
    EXPECT_EQ(ModuleFileName(buffer, 5), 4u);
    EXPECT_EQ(std::u16string(buffer), u"/opt");
}

TEST_F(HostServices, RealModuleFileNameIsAbsolute) {
    // Null removes the override, so the path of the running program is returned.
    test::SetModuleFileName(nullptr);
    char16_t buffer[512];
    ASSERT_GT(ModuleFileName(buffer, 512), 1u);
    EXPECT_EQ(buffer[0], kPathSeparator);
}

// One opening mode and what must follow from it. The writable and truncates fields matter only
// when opens is true.
struct ModeCase {
    const char* name;
    uint32_t mode;
    bool exists;
    bool opens;
    bool writable;
    bool truncates;
};

class FileModes : public HostServices, public testing::WithParamInterface<ModeCase> {};

TEST_P(FileModes, OpenAsTheModeSays) {
    const ModeCase& c = GetParam();
    std::u16string path = PathOf("file.bin");
    if (c.exists) {
        // Puts four bytes in place, so the size after the second opening tells whether the
        // contents were kept.
        fs::Handle h = fs::Open(path.c_str(), fs::kCreateAlways);
        ASSERT_NE(h, fs::kInvalidHandle);
        ASSERT_TRUE(fs::Write(h, "abcd", 4));
        fs::Close(h);
    }
    fs::Handle h = fs::Open(path.c_str(), c.mode);
    ASSERT_EQ(h != fs::kInvalidHandle, c.opens);
    if (!c.opens) return;
    // Four bytes remain only if the file existed and the mode keeps contents; a new or truncated
    // file has 0.
    EXPECT_EQ(fs::Size(h), c.exists && !c.truncates ? 4u : 0u);
    // A read-only handle must refuse the write rather than fail at opening.
    EXPECT_EQ(fs::Write(h, "x", 1), c.writable);
    fs::Close(h);
}

// The known modes are single bits. The value 3 sets two of them and must be refused even though
// the file exists.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileModes,
    testing::Values(ModeCase{"create_new_fresh", 1, false, true, true, false},
                    ModeCase{"create_new_existing", 1, true, false, false, false},
                    ModeCase{"create_always_existing", 2, true, true, true, true},
                    ModeCase{"open_existing_missing", 4, false, false, false, false},
                    ModeCase{"open_existing", 4, true, true, true, false},
                    ModeCase{"open_always_missing", 8, false, true, true, false},
                    ModeCase{"open_always_existing", 8, true, true, true, false},
                    ModeCase{"read_only_missing", 16, false, false, false, false},
                    ModeCase{"read_only", 16, true, true, false, false},
                    ModeCase{"unknown_mode", 3, true, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostServices, SeekTellTruncateAndRead) {
    std::u16string path = PathOf("data.bin");
    fs::Handle h = fs::Open(path.c_str(), fs::kCreateNew);
    ASSERT_NE(h, fs::kInvalidHandle);
    ASSERT_TRUE(fs::Write(h, "0123456789", 10));
    EXPECT_EQ(fs::Tell(h), 10u);
    // Shortens the file from 10 bytes to the first 4, "0123".
    ASSERT_TRUE(fs::SetEndOfFile(h, 4));
    EXPECT_EQ(fs::Size(h), 4u);
    ASSERT_TRUE(fs::Seek(h, 1));
    char buffer[8] = {};
    // Asks for 8 bytes from position 1 of 4 and gets the 3 that are left. The zeroed buffer
    // supplies the terminator for the string comparison.
    EXPECT_EQ(fs::Read(h, buffer, 8), 3u);
    EXPECT_STREQ(buffer, "123");
    ASSERT_TRUE(fs::SeekEnd(h));
    EXPECT_EQ(fs::Tell(h), 4u);
    fs::Close(h);
}

TEST_F(HostServices, OwnerOnlyFilesGetMode0600AlsoWhenTheyExisted) {
    std::u16string path = PathOf("secret.bin");
    std::string narrow = std::string(folder_.path()) + "secret.bin";
    fs::Handle h = fs::Open(path.c_str(), fs::kCreateAlways);
    ASSERT_NE(h, fs::kInvalidHandle);
    fs::Close(h);
    // Widens the permissions explicitly, so the result does not depend on the umask and the next
    // opening has something to tighten.
    ASSERT_EQ(chmod(narrow.c_str(), 0644), 0);
    h = fs::Open(path.c_str(), fs::kCreateAlways | fs::kOwnerOnly);
    ASSERT_NE(h, fs::kInvalidHandle);
    fs::Close(h);
    struct stat info {};
    ASSERT_EQ(stat(narrow.c_str(), &info), 0);
    // Masks out the file type and keeps the nine permission bits.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The owner-only flag must not make an unknown mode acceptable.
    EXPECT_EQ(fs::Open(path.c_str(), 3 | fs::kOwnerOnly), fs::kInvalidHandle);
}

TEST_F(HostServices, RenameReplacesTheTargetOrLeavesBothAlone) {
    // An ASSERT here leaves only the lambda, not the test; it also requires the lambda to return
    // nothing.
    auto write = [](const std::u16string& path, const char* text) {
        fs::Handle h = fs::Open(path.c_str(), fs::kCreateAlways);
        ASSERT_NE(h, fs::kInvalidHandle);
        ASSERT_TRUE(fs::Write(h, text, static_cast<uint32_t>(strlen(text))));
        fs::Close(h);
    };
    // Gives -1 for a file that cannot be opened, which tells a missing file from an empty one.
    auto size = [](const std::u16string& path) {
        fs::Handle h = fs::Open(path.c_str(), fs::kReadOnly);
        if (h == fs::kInvalidHandle)
            return -1;
        int n = static_cast<int>(fs::Size(h));
        fs::Close(h);
        return n;
    };
    std::u16string from = PathOf("new.tmp");
    std::u16string to = PathOf("old.cfg");
    write(to, "old");
    // The lengths 3 and 5 differ, so size alone shows whose contents a path holds.
    write(from, "newer");
    test::FailRenames(true);
    EXPECT_FALSE(fs::Rename(from.c_str(), to.c_str()));
    EXPECT_EQ(size(to), 3);
    EXPECT_EQ(size(from), 5);
    test::FailRenames(false);
    EXPECT_TRUE(fs::Rename(from.c_str(), to.c_str()));
    EXPECT_EQ(size(to), 5);
    EXPECT_EQ(size(from), -1);
    // The source is gone after the successful rename, so a second one must fail and leave the
    // target as it is.
    EXPECT_FALSE(fs::Rename(from.c_str(), to.c_str()));
    EXPECT_EQ(size(to), 5);
}

TEST_F(HostServices, FixedTimeAndMemory) {
    test::SetLocalTime(LocalTime{2010, 3, 5, 9, 7, 3});
    LocalTime t = GetLocalTime();
    EXPECT_EQ(t.year, 2010);
    EXPECT_EQ(t.second, 3);
    test::SetAvailablePhysicalMemory(12345);
    EXPECT_EQ(AvailablePhysicalMemory(), 12345u);
    // Back to the real figure, of which only being above zero can be promised.
    test::ClearAvailablePhysicalMemory();
    EXPECT_GT(AvailablePhysicalMemory(), 0u);
}

constexpr uint64_t kMiB = 1024 * 1024;

// The service returns 32 bits, so larger amounts stop at the top instead of wrapping: 8000000 kB
// is 8192000000 bytes and becomes 0xFFFFFFFF.
uint32_t Clamped(uint64_t bytes) {
    return bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(bytes);
}

// The kernel's figures, read here on their own: MemAvailable of /proc/meminfo (0 without it), and the
// free pages and buffers.
uint64_t ProcMemAvailable() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    uint64_t kib = 0;
    // Reads a name and a number per line and skips the rest, such as the unit. A line without a
    // number ends the loop, and the result is then 0.
    while (in >> key >> kib) {
        if (key == "MemAvailable:")
            return kib * 1024;
        in.ignore(64, '\n');
    }
    return 0;
}
uint64_t FreeAndBuffers() {
    struct sysinfo info {};
    EXPECT_EQ(sysinfo(&info), 0);
    // The kernel counts in units of mem_unit bytes, with 0 taken as 1. The cast makes the sum and
    // product 64 bits wide.
    return (static_cast<uint64_t>(info.freeram) + info.bufferram) * (info.mem_unit ? info.mem_unit : 1);
}

// The descriptors of this process open on that file.
int DescriptorsOn(const char* path) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        // A descriptor may vanish while the folder is listed; the error code form then gives an
        // empty path, which does not match, instead of throwing.
        if (std::filesystem::read_symlink(entry.path(), error) == path)
            ++count;
    }
    return count;
}

// What the kernel calls available, between two readings of its own taken around the call (other
// programs' memory moves meanwhile), through one descriptor that every call reads again.
TEST_F(HostServices, AvailableMemoryIsWhatTheKernelReportsAsAvailable) {
    const uint64_t before = ProcMemAvailable();
    if (before == 0)
        GTEST_SKIP() << "this kernel reports no MemAvailable";
    const uint32_t available = AvailablePhysicalMemory();
    const uint64_t after = ProcMemAvailable();
    const uint64_t low = std::min(before, after);
    // Allows 64 MiB of drift beyond the lower reading. The test before the subtraction keeps the
    // unsigned value from wrapping below zero, and the limits are clamped like the result.
    EXPECT_GE(available, Clamped(low > 64 * kMiB ? low - 64 * kMiB : 0));
    EXPECT_LE(available, Clamped(std::max(before, after) + 64 * kMiB));
    EXPECT_EQ(DescriptorsOn("/proc/meminfo"), 1);
    // Repeated calls must not add descriptors: the count stays 1 after a hundred more.
    for (int i = 0; i < 100; ++i)
        AvailablePhysicalMemory();
    EXPECT_EQ(DescriptorsOn("/proc/meminfo"), 1);
}

// A meminfo text and the outcome it must have; kib is used only when parsed is true.
struct MeminfoCase {
    const char* name;
    const char* text;  // null: no file
    bool parsed;       // false: the free pages and buffers instead
    uint64_t kib;
};

// GoogleTest finds this by argument lookup and prints the name; otherwise it would dump the
// struct's bytes.
void PrintTo(const MeminfoCase& c, std::ostream* out) {
    *out << c.name;
}

class MeminfoTexts : public HostServices, public testing::WithParamInterface<MeminfoCase> {};

TEST_P(MeminfoTexts, GiveMemAvailableOrTheFreePagesAndBuffers) {
    const MeminfoCase& c = GetParam();
    const std::string path = std::string(folder_.path()) + "meminfo";
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the service is pointed at it. An empty text still creates a file; null leaves the path
    // without one.
    if (c.text)
        std::ofstream(path) << c.text;
    test::SetMeminfoFile(path.c_str());
    if (c.parsed) {
        EXPECT_EQ(AvailablePhysicalMemory(), Clamped(c.kib * 1024));
        return;
    }
    // The fallback figure moves with the system, so it is bracketed by two readings with the same
    // 64 MiB of slack.
    const uint64_t before = FreeAndBuffers();
    const uint32_t available = AvailablePhysicalMemory();
    const uint64_t after = FreeAndBuffers();
    const uint64_t low = std::min(before, after);
    EXPECT_GE(available, Clamped(low > 64 * kMiB ? low - 64 * kMiB : 0));
    EXPECT_LE(available, Clamped(std::max(before, after) + 64 * kMiB));
}

// A line counts only if it starts with the name and has both a number and the unit. The two long
// numbers sit on either side of the 64-bit limit: 18014398509481983 * 1024 still fits, while one
// more kB makes exactly 2 to the 64th and leads to the fallback.
INSTANTIATE_TEST_SUITE_P(
    Texts, MeminfoTexts,
    testing::Values(
        MeminfoCase{"third_line_as_the_kernel_writes_it",
                    "MemTotal:       16318480 kB\nMemFree:         1234567 kB\nMemAvailable:       3000 kB\n"
                    "Buffers:          456789 kB\n",
                    true, 3000},
        MeminfoCase{"first_line_without_blanks", "MemAvailable:12 kB", true, 12},
        MeminfoCase{"none_available", "MemAvailable: 0 kB\n", true, 0},
        MeminfoCase{"above_4_gib_clamped", "MemAvailable: 8000000 kB\n", true, 8000000},
        MeminfoCase{"largest_in_64_bits", "MemAvailable: 18014398509481983 kB\n", true, 18014398509481983u},
        MeminfoCase{"past_64_bits", "MemAvailable: 18014398509481984 kB\n", false, 0},
        MeminfoCase{"no_such_line", "MemTotal: 100 kB\nMemFree: 7 kB\n", false, 0},
        MeminfoCase{"only_inside_lines", "XMemAvailable: 7 kB\nMemTotal: 7 MemAvailable: 7 kB\n", false, 0},
        MeminfoCase{"without_a_number", "MemAvailable: kB\n", false, 0},
        MeminfoCase{"without_its_unit", "MemAvailable: 7\nBuffers: 1 kB\n", false, 0},
        MeminfoCase{"empty", "", false, 0}, MeminfoCase{"no_file", nullptr, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The file is read through the descriptor opened once, from its start at every call: a text written
// over it is read whole, and a file removed meanwhile is still read.
TEST_F(HostServices, TheMeminfoFileIsKeptOpenAndReadFromItsStart) {
    const std::string path = std::string(folder_.path()) + "meminfo";
    std::ofstream(path) << "MemTotal: 9000 kB\nMemAvailable: 3000 kB\n";
    test::SetMeminfoFile(path.c_str());
    EXPECT_EQ(AvailablePhysicalMemory(), 3000u * 1024);
    // Opening for output truncates the same file rather than replacing it, so a descriptor already
    // open sees the new text.
    std::ofstream(path) << "MemTotal: 9000 kB\nMemAvailable: 5000 kB\n";
    EXPECT_EQ(AvailablePhysicalMemory(), 5000u * 1024);
    // Removes only the name; on Linux the contents last as long as a descriptor is open on them.
    ASSERT_EQ(unlink(path.c_str()), 0);
    EXPECT_EQ(AvailablePhysicalMemory(), 5000u * 1024);
}

// The lowered thread gets the lowest ordinary priority; other threads keep theirs.
TEST_F(HostServices, LowerThreadPriorityLowersOnlyTheCallingThread) {
    // Linux keeps the nice value per thread, so the thread id selects whose value is read.
    const int before = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    // Outside the nice range of -20 to 19, so a value that was never set cannot pass for a real
    // one.
    int lowered = -100;
    bool refused = false;
    // The lowering happens in a thread that ends here, because an unprivileged process may be
    // unable to raise its priority again.
    std::thread worker([&] {
        refused = !LowerThreadPriority();
        lowered = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    });
    // Both results are written by the worker and may be read only after the join.
    worker.join();
    ASSERT_FALSE(refused);
    // 19 is the highest nice value, which means the lowest ordinary priority.
    EXPECT_EQ(lowered, 19);
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), before);
}

}  // namespace
}  // namespace host
