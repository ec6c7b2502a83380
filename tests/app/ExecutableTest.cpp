// The executable on damaged or odd expansion archives: it shows the fatal-error screen with the
// reason (the screen's text also goes to the error stream), never blocks on the file, and exits
// non-zero when the run ends.
#include "support/TempDir.h"

#include "packer/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Used twice in the archive's path: as the directory's name and inside the file's name.
constexpr const char* kPackage = "com.brackenfold.pellimor2";

struct GameRun {
    bool finished = false; // false: killed after the time limit
    // Stays -1 when the fork failed or the game was killed, so it cannot be taken for a real exit
    // code.
    int exitCode = -1;
    std::string errors;
};

// Runs the game headless for `frames` frames with its storage under `root`.
GameRun runGame(const fs::path& root, int frames, std::chrono::seconds limit = std::chrono::seconds(60)) {
    const fs::path errFile = root / "stderr.txt";
    // Named variables, because argv keeps pointers into them that must stay valid until execv.
    const std::string app = (root / "app").string(), ext = (root / "external").string();
    const std::string framesText = std::to_string(frames);
    std::vector<const char*> argv{PELLIMOR_EXECUTABLE, "--headless", "--frames", framesText.c_str(),
                                  "--app-storage",     app.c_str(),  "--external-root", ext.c_str(),
                                  nullptr};
    // The child never returns from this block: it execs the game or leaves through _exit, which
    // skips the exit handlers and stream buffers copied from the test process. Code 126 means that
    // its output files could not be opened, 127 that the game could not be started.
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open("/dev/null", O_WRONLY);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0) ::_exit(126);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::execv(argv[0], const_cast<char* const*>(argv.data()));
        ::_exit(127);
    }
    GameRun run;
    if (pid < 0) return run;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        // With WNOHANG the call returns 0 while the game is still running, so the loop can watch
        // the deadline.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            run.finished = true;
            // A death by signal is reported as shells do it: SIGSEGV, number 11, gives 139 and so
            // cannot pass for the expected exit code 1.
            run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            // The blocking wait above has collected the killed child, so no zombie is left;
            // finished stays false.
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Read only now that the child has ended, so the text is complete. After a kill it holds what
    // was written until then.
    std::ifstream in(errFile);
    std::stringstream text;
    text << in.rdbuf();
    run.errors = text.str();
    return run;
}

// Where the game is expected to look below its --external-root, which runGame() sets to root /
// "external". A change to either path must be made in both places.
fs::path archivePath(const fs::path& root) {
    return root / "external" / "Android" / "obb" / kPackage /
           (std::string("main.2033000.") + kPackage + ".obb");
}

struct ArchiveCase {
    const char* name;
    std::function<void(const fs::path&)> place; // puts the odd thing at the archive's path
    const char* reason;                          // in the fatal-error text
    // Set for the case that removes the file's read permission, since root may read such a file
    // anyway.
    bool needsPermissions = false;               // the file's mode must be able to deny reading
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the bytes of the
// struct.
void PrintTo(const ArchiveCase& c, std::ostream* os) {
    *os << c.name;
}

class OddArchive : public ::testing::TestWithParam<ArchiveCase> {};

} // namespace

TEST_P(OddArchive, ShowsTheFatalErrorWithTheReasonAndExitsNonZero) {
    const ArchiveCase& c = GetParam();
    if (c.needsPermissions && ::geteuid() == 0) GTEST_SKIP() << "file modes do not deny reading to root";
    TempDir dir;
    // Creates only the directories above the archive's path; the entry itself is left to place(),
    // which would fail if something already stood there.
    fs::create_directories(archivePath(dir.path).parent_path());
    fs::create_directories(dir.path / "app");
    c.place(archivePath(dir.path));
    const GameRun run = runGame(dir.path, 150);
    // A game that blocks on the file, as opening a FIFO without a writer does, is killed at the
    // time limit and fails here.
    ASSERT_TRUE(run.finished) << "the game did not end\n" << run.errors;
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    const std::size_t fatal = run.errors.find("[FATAL] ");
    ASSERT_NE(fatal, std::string::npos) << run.errors;
    // Searched from the fatal mark onwards, so the same words in an earlier log line do not count.
    EXPECT_NE(run.errors.find(c.reason, fatal), std::string::npos) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OddArchive,
    ::testing::Values(
        ArchiveCase{"Directory", [](const fs::path& p) { fs::create_directory(p); }, "it is a directory"},
        ArchiveCase{"Fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
                    "it is not a regular file"},
        ArchiveCase{"NotReadable",
                    [](const fs::path& p) {
                        // The file must be written before its permissions go, as it could not be
                        // opened for writing afterwards.
                        std::ofstream(p) << "x";
                        fs::permissions(p, fs::perms::none);
                    },
                    "Permission denied", true},
        ArchiveCase{"PackWithoutTheMark",
                    [](const fs::path& p) {
                        // The container is written by the regular writer; what is odd is the
                        // content of its one pack, so the error has to come from reading the pack
                        // and not from the archive's index.
                        packer::ArchiveWriter archive;
                        archive.add("rgba/Univerzal_A", {'L', 'V', 'X', 0});
                        archive.writeFile(p);
                    },
                    "Invalid LVL file!"}),
    [](const ::testing::TestParamInfo<ArchiveCase>& info) { return std::string(info.param.name); });
