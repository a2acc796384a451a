// ship-replay refuses every kind of bad input the same way: one line on
// stderr that says where and what, exit status 2, and nothing on stdout.
// The tool runs as a separate process, as a user or a script would run it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Every refusal in this file, whether of a script, an option or unreadable input, is held to this
// one exit status.
constexpr int BadInputStatus = 2;

// Filled by RunReplay: the child's exit status and everything it wrote to stdout and stderr, read
// back from files once it has ended.
struct Outcome {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Binary mode keeps NULs and bytes above ASCII in the output as written; a file that cannot be
// opened reads as an empty string.
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file in the test's temporary directory, removed when done with.
class TempFile {
  public:
    // mkstemp fills in the trailing XXXXXX in place, so the pattern has to be a writable string,
    // and its final value becomes the path.
    explicit TempFile(const std::string& contents) {
        std::string pattern = testing::TempDir() + "replay-input-XXXXXX";
        const int fd = mkstemp(pattern.data());
        // Without the file the test cannot run at all, so this aborts the whole process rather
        // than failing one test.
        if (fd < 0) {
            std::perror("mkstemp");
            std::abort();
        }
        path_ = pattern;
        std::size_t done = 0;
        // write may take fewer bytes than asked, so the loop carries on from where the last call
        // stopped; a zero or failed write aborts rather than looping forever.
        while (done < contents.size()) {
            const ssize_t n = write(fd, contents.data() + done, contents.size() - done);
            if (n <= 0) {
                std::abort();
            }
            done += static_cast<std::size_t>(n);
        }
        close(fd);
    }
    // A copy would unlink the same path in its own destructor and remove the file from under the
    // other.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    // The file goes when the object does, so a TempFile must outlive every use of its path;
    // RunReplay reads both outputs before its files are destroyed.
    ~TempFile() { unlink(path_.c_str()); }
    [[nodiscard]] const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// Runs ship-replay with `args`, the script on its standard input.
Outcome RunReplay(const std::vector<std::string>& args, const std::string& stdinPath) {
    // The child's stdout and stderr go to two empty files that are read only after it has exited,
    // so large output cannot fill a pipe and stall it.
    const TempFile out("");
    const TempFile err("");
    const pid_t child = fork();
    // In the child the three files take the places of descriptors 0, 1 and 2 before exec; O_TRUNC
    // starts each output empty.
    if (child == 0) {
        const int in = open(stdinPath.c_str(), O_RDONLY);
        const int o = open(out.Path().c_str(), O_WRONLY | O_TRUNC);
        const int e = open(err.Path().c_str(), O_WRONLY | O_TRUNC);
        if (in < 0 || o < 0 || e < 0 || dup2(in, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) {
            // Status 127 differs from BadInputStatus, so a failed redirect or exec can never pass
            // as a refusal; _exit leaves the test process's stdio buffers and exit handlers alone
            // in the child.
            _exit(127);
        }
        // execv takes non-const char pointers ending in a null pointer, so the program path and
        // arguments are copied into strings the child owns and their data pointers gathered.
        std::vector<char*> argv;
        std::string program = SHIP_REPLAY_PATH;
        argv.push_back(program.data());
        std::vector<std::string> copies = args;
        for (std::string& arg : copies) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    Outcome outcome;
    int wstatus = 0;
    // A failed fork, a failed wait or a child ended by a signal leaves status at -1, which no
    // expectation here accepts.
    if (child > 0 && waitpid(child, &wstatus, 0) == child && WIFEXITED(wstatus)) {
        outcome.status = WEXITSTATUS(wstatus);
    }
    outcome.out = ReadWhole(out.Path());
    outcome.err = ReadWhole(err.Path());
    return outcome;
}

// The script goes into a temporary file that becomes the child's standard input; `in` lives until
// RunReplay has returned.
Outcome RunScript(const std::string& script, const std::vector<std::string>& args = {}) {
    const TempFile in(script);
    return RunReplay(args, in.Path());
}

// One row of the refusal table; PrintTo shows only the name, so a megabyte script or raw bytes
// never land in failure output.
struct BadInput {
    const char* name;
    std::string script;
    std::string message;  // what follows "ship-replay: "

    friend void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }
};

// The start of an executable: control bytes, bytes above ASCII and NULs in
// the first field, more of the same after it.
std::string ExecutableHeader() {
    // The length is given because the literal holds NUL bytes, and construction from a plain C
    // string would stop at the first of them.
    std::string bytes(
        "\x7f"
        "ELF\x02\x01\x01\x00\x00\x00\xff\xfe",
        12);
    // i % 256 runs through every byte value sixteen times, 4096 bytes in all.
    for (int i = 0; i < 4096; ++i) {
        bytes += static_cast<char>(i % 256);
    }
    return bytes;
}

// 1 << 20 is 1048576 bytes; the expected messages show such a field cut to its first 40 characters
// and "...".
const std::string MegabyteOfX(1 << 20, 'x');
const std::string MegabyteOfDigits(1 << 20, '7');

class ReplayRefuses : public testing::TestWithParam<BadInput> {};

// The whole stderr is compared, with the "ship-replay: " prefix and exactly one trailing newline,
// and stdout must stay empty.
TEST_P(ReplayRefuses, WithOneLineExitTwoAndNoOutput) {
    const BadInput& c = GetParam();
    const Outcome outcome = RunScript(c.script);
    EXPECT_EQ(outcome.status, BadInputStatus);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "ship-replay: " + c.message + "\n");
}

// The last argument names each instance after BadInput::name, so a failing row is reported under
// that name.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ReplayRefuses,
    testing::Values(
        BadInput{"Empty", "", "line 1: the script is empty"},
        BadInput{"UnknownCommand", "wait 25\nfire 1\n",
                 "line 2: unknown command 'fire' (expected start, down, up, size, wait or close)"},
        BadInput{"CommandNamesAreLowerCase", "WAIT 25\n",
                 "line 1: unknown command 'WAIT' (expected start, down, up, size, wait or close)"},
        BadInput{"CountsSkippedLines", "# a comment\n\n   \nwait 25\r\n\tjump\n",
                 "line 5: unknown command 'jump' (expected start, down, up, size, wait or close)"},
        BadInput{"MissingField", "size 413\n",
                 "line 1: 'size' takes 2 numbers (width and height in pixels), got 1"},
        BadInput{"MissingNumber", "wait\n", "line 1: 'wait' takes 1 number (milliseconds), got 0"},
        BadInput{"ExtraField", "down 17 0\n",
                 "line 1: 'down' takes 1 number (the key code), got 2"},
        BadInput{"CloseTakesNothing", "close now\n", "line 1: 'close' takes no numbers, got 1"},
        BadInput{"NotANumber", "wait soon\n", "line 1: 'soon' is not a whole number"},
        BadInput{"Fraction", "wait 2.5\n", "line 1: '2.5' is not a whole number"},
        BadInput{"Hexadecimal", "down 0x11\n", "line 1: '0x11' is not a whole number"},
        BadInput{"PlusSign", "wait +25\n", "line 1: '+25' is not a whole number"},
        BadInput{"HugeWithJunk", "wait 99999999999999999999ms\n",
                 "line 1: '99999999999999999999ms' is not a whole number"},
        BadInput{"NegativeWait", "wait -1\n",
                 "line 1: '-1' is out of range for 'wait' (0 to 2147483647)"},
        BadInput{"WaitPastInt32", "wait 2147483648\n",
                 "line 1: '2147483648' is out of range for 'wait' (0 to 2147483647)"},
        BadInput{"KeyPastInt16", "up 32768\n",
                 "line 1: '32768' is out of range for 'up' (-32768 to 32767)"},
        BadInput{"KeyBelowInt16", "down -32769\n",
                 "line 1: '-32769' is out of range for 'down' (-32768 to 32767)"},
        BadInput{"SizeTooWide", "size 32768 10\n",
                 "line 1: '32768' is out of range for 'size' (0 to 32767)"},
        BadInput{"NegativeHeight", "size 10 -1\n",
                 "line 1: '-1' is out of range for 'size' (0 to 32767)"},
        BadInput{"StartPastInt32", "start -2147483649\n",
                 "line 1: '-2147483649' is out of range for 'start' (-2147483648 to 2147483647)"},
        BadInput{"BeyondAnyInteger", "wait 99999999999999999999\n",
                 "line 1: '99999999999999999999' is out of range for 'wait' (0 to 2147483647)"},
        BadInput{"StartNotFirst", "wait 25\nstart 5\n",
                 "line 2: 'start' must be the first command"},
        BadInput{"StartTwice", "# first\nstart 5\nstart 6\n",
                 "line 3: 'start' must be the first command"},
        BadInput{"MegabyteCommand", MegabyteOfX + "\n",
                 "line 1: unknown command 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...' "
                 "(expected start, down, up, size, wait or close)"},
        BadInput{"MegabyteNumber", "wait 1\nwait " + MegabyteOfDigits,
                 "line 2: '7777777777777777777777777777777777777777...' is out of range for "
                 "'wait' (0 to 2147483647)"},
        BadInput{"Binary", ExecutableHeader(),
                 "line 1: unknown command '\\x7fELF\\x02\\x01\\x01\\x00\\x00\\x00\\xff"
                 "\\xfe\\x00\\x01\\x02\\x03\\x04\\x05\\x06\\x07\\x08' (expected start, "
                 "down, up, size, wait or close)"},
        BadInput{"NulInsideANumber",
                 std::string("wait 2\0"
                             "5\n",
                             9),
                 "line 1: '2\\x005' is not a whole number"}),
    [](const testing::TestParamInfo<BadInput>& param) { return param.param.name; });

// A script that is fine gives frames on stdout and nothing on stderr, so the
// table above tells a refusal from a run.
TEST(ReplayAccepts, AGoodScript) {
    // Status 0 and an empty stderr here show that the refusal table is telling a refusal from a
    // run, not from every run.
    const Outcome outcome = RunScript("start -5\nwait 25\n");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "frame 1 tick 20 x 200 y 200 heading 0 course 0 speed 0 shots 0\n");
    EXPECT_EQ(outcome.err, "");
}

// Each bad option follows a valid --draw, so the refusal must come from the bad option itself and
// not from the first argument.
TEST(ReplayRefusesOptions, UnknownOnesWithUsage) {
    const char* const Usage =
        "(usage: ship-replay [--shots] [--draw] [--png DIR] [--gif FILE [--from N] [--to M]] "
        "[SCRIPT])";
    for (const char* option : {"--bogus", "-s", "--shots=1", "-draw"}) {
        const Outcome outcome = RunScript("wait 25\n", {"--draw", option});
        EXPECT_EQ(outcome.status, BadInputStatus) << option;
        EXPECT_EQ(outcome.out, "") << option;
        EXPECT_EQ(outcome.err,
                  std::string("ship-replay: unknown option '") + option + "' " + Usage + "\n");
    }
}

// An empty argument in the script-name position is refused before any script is read, with the
// same usage text as an unknown option.
TEST(ReplayRefusesOptions, AnEmptyScriptName) {
    const Outcome outcome = RunScript("wait 25\n", {""});
    EXPECT_EQ(outcome.status, BadInputStatus);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err,
              "ship-replay: an empty argument where the script's file name goes "
              "(usage: ship-replay [--shots] [--draw] [--png DIR] [--gif FILE "
              "[--from N] [--to M]] [SCRIPT])\n");
}

// Standard input that cannot be read at all: a directory.
TEST(ReplayRefusesInput, ThatCannotBeRead) {
    const Outcome outcome = RunReplay({}, "/");
    EXPECT_EQ(outcome.status, BadInputStatus);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "ship-replay: line 1: cannot read the script\n");
}

}  // namespace
