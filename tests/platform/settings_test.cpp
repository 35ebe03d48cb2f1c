// The settings store: integers by key, every write atomic, a bad file set
// aside with a warning.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/base/settings.hpp"

namespace sc {
namespace {

namespace fs = std::filesystem;

// Each test gets a directory of its own, and each store it opens through open() reports into the
// one warnings list. Counts therefore add up over several stores until a test clears the list.
class SettingsStore : public ::testing::Test {
protected:
    SettingsStore() {
        // The process id keeps two runs at the same time apart, and the test name keeps the tests
        // of one run apart.
        dir = fs::temp_directory_path() /
              ("sitecrew-settings-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died may have left a directory under the same name, and an old settings.json
        // in it would change what the tests read.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Just the path: the file does not exist until a test or a store writes it.
        file = (dir / "settings.json").string();
    }
    ~SettingsStore() override { fs::remove_all(dir); }

    // The warning callback holds the fixture's address, so a store must not outlive the test body
    // that opened it.
    Settings open(const std::string& path) {
        return Settings(path, [this](const std::string& w) { warnings.push_back(w); });
    }
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before the caller opens a store on it. Binary mode keeps the bytes as given.
    static void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    // A missing file comes back as an empty string, the same as an empty one; tests that care
    // about the difference ask fs::exists.
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    fs::path dir;
    std::string file;
    std::vector<std::string> warnings;
};

// Another game that took the settings file's lock and was stopped there
// (SIGSTOP), as a game is in a debugger or a suspended terminal.
class StoppedHolder {
public:
    // Forks a child that takes the lock, reports through the pipe whether it got it, and then
    // freezes itself. The constructor returns once the child is seen stopped, so a test never
    // races against a child still on its way to the lock.
    explicit StoppedHolder(const std::string& file) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            // The lock is a local of the child and is still in scope when SIGSTOP freezes it.
            // _exit runs no destructors and none of the test framework's cleanup in the copied
            // process.
            SettingsLock lock(file, 0);
            char took = lock.locked() ? 'y' : 'n';
            if (::write(ready[1], &took, 1) != 1) ::_exit(2);
            ::raise(SIGSTOP);
            ::_exit(0);
        }
        ::close(ready[1]);
        // Stays 0 if the child dies before it reports. The parent has closed its own writing end
        // by now, so the read then meets the end of the pipe instead of blocking.
        char took = 0;
        if (pid_ > 0 && ::read(ready[0], &took, 1) == 1 && took == 'y') {
            int status = 0;
            // WUNTRACED makes waitpid return for a child that has stopped, not just for one that
            // has ended. WIFSTOPPED tells the two apart, so a child that exited does not count as
            // a holder.
            holds_ = ::waitpid(pid_, &status, WUNTRACED) == pid_ && WIFSTOPPED(status);
        }
        ::close(ready[0]);
    }
    // A stopped process would not end by itself, so one the test has not ended is killed here.
    ~StoppedHolder() { end(); }
    // Killed: the system lets go of its lock.
    void end() {
        // Makes a second end() harmless and covers a failed fork: kill with a pid of -1 would
        // signal every process this user may signal. The waitpid below returns when the child is
        // really gone, so its lock is free when end() returns.
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        // Once waited for, the number may be given to another process, so it must not be used for
        // a kill again.
        pid_ = -1;
    }
    // False if the pipe, the fork or the lock failed. Tests assert it first, since without a real
    // holder they would prove nothing.
    bool holds() const { return holds_; }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    bool holds_ = false;
};

// The inner block closes the first store before the second opens, so the values read at the end
// can have come through the file alone.
TEST_F(SettingsStore, ValuesPersistAcrossRunsAndAnAbsentKeyReadsZero) {
    {
        Settings s = open(file);
        EXPECT_EQ(s.get("level2_saves"), 0);
        EXPECT_FALSE(fs::exists(file)) << "reading writes nothing";
        s.set("level2_saves", 1);
        s.set("building_color", -4);
        // The same key twice: the later 3 replaces the -4.
        s.set("building_color", 3);
    }
    Settings again = open(file);
    EXPECT_EQ(again.get("level2_saves"), 1);
    EXPECT_EQ(again.get("building_color"), 3);
    EXPECT_EQ(again.get("level3_saves"), 0);
    EXPECT_TRUE(warnings.empty());
    EXPECT_FALSE(fs::exists(file + ".tmp")) << "no temporary file left behind";
}

TEST_F(SettingsStore, AWriteReplacesTheFileWholeAndNeverChangesTheOldOneInPlace) {
    Settings s = open(file);
    s.set("level2_saves", 1);
    std::string old_text = read(file);
    // Keep the old file open: a write that truncated or rewrote it in place
    // would show through this handle (a crash then would leave it broken).
    std::ifstream held(file, std::ios::binary);
    // The inode number identifies the file itself, whatever path leads to it. An in-place rewrite
    // would keep it, a rename brings another.
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    s.set("level2_saves", 0);
    s.set("level3_saves", 1);

    // The held handle is read for the first time here, after both writes, so no earlier buffered
    // copy can hide a change.
    std::stringstream through_old;
    through_old << held.rdbuf();
    EXPECT_EQ(through_old.str(), old_text);
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    // The open handle keeps the old inode in use, so its number cannot have been handed to the new
    // file by chance.
    EXPECT_NE(before.st_ino, after.st_ino) << "the new values arrive by rename";
    Settings again = open(file);
    EXPECT_EQ(again.get("level2_saves"), 0);
    EXPECT_EQ(again.get("level3_saves"), 1);
}

TEST_F(SettingsStore, ACrashBetweenWriteAndRenameLeavesTheOldValue) {
    open(file).set("building_color", 2);
    // What a crash before the rename leaves: the old file and a temporary
    // one, finished or cut short.
    for (const char* tmp : {"{\"building_color\": 4}\n", "{\"building_co"}) {
        SCOPED_TRACE(tmp);
        // The first leftover is complete JSON with the value 4. Reading 2 next shows that a store
        // takes nothing from a temporary file, even one that would parse.
        write(file + ".tmp", tmp);
        Settings after_crash = open(file);
        EXPECT_EQ(after_crash.get("building_color"), 2);
        EXPECT_TRUE(warnings.empty());
        after_crash.set("building_color", 3);  // the next write goes through
        EXPECT_EQ(open(file).get("building_color"), 3);
        // Puts back the 2 that the next round expects to find.
        open(file).set("building_color", 2);
    }
}

TEST_F(SettingsStore, ACorruptFileGivesAWarningAndDefaultsAndIsSetAside) {
    struct Case {
        const char* what;
        std::string text;
    };
    // Five ways to be bad: text that ends inside a key, valid JSON of the wrong shape, no bytes,
    // an exponent out of range, and 100000 open brackets, which can exhaust the stack of a parser
    // that recurses per level.
    const Case cases[] = {
        {"cut short", "{\"level2_saves\": 1, \"lev"},
        {"not an object", "[1, 2, 3]"},
        {"empty", ""},
        {"a number past what can be read", "{\"level2_saves\": 4444444444e4444444444}"},  // found by the fuzzer
        {"nested too deep", "{\"level2_saves\": " + std::string(100000, '[') + std::string(100000, ']') + "}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a fresh directory the .corrupt file of the round before would still be there,
        // and this round's file would be set aside under a numbered name instead.
        fs::remove_all(dir);
        fs::create_directories(dir);
        warnings.clear();
        write(file, c.text);

        Settings s = open(file);
        EXPECT_EQ(s.get("level2_saves"), 0);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(file), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("defaults"), std::string::npos) << warnings[0];
        EXPECT_EQ(read(file + ".corrupt"), c.text) << "the bad file is kept as it was";

        s.set("level3_saves", 1);
        EXPECT_EQ(read(file + ".corrupt"), c.text) << "a later write does not touch it";
        EXPECT_EQ(open(file).get("level3_saves"), 1);
    }
}

TEST_F(SettingsStore, KeysThatAreNotIntegersReadZeroAndTheOthersAreKept) {
    // A string, a fraction and 2^32, which is too large for a 32-bit integer, between two good
    // values.
    write(file, "{\"level2_saves\": 1, \"building_color\": \"red\", \"a\": 1.5, \"b\": 4294967296, \"level3_saves\": 1}");
    Settings s = open(file);
    EXPECT_EQ(s.get("level2_saves"), 1);
    EXPECT_EQ(s.get("level3_saves"), 1);
    EXPECT_EQ(s.get("building_color"), 0);
    // One warning names the three keys together, not one warning per key.
    ASSERT_EQ(warnings.size(), 1u);
    // The quotes are part of the search: a bare a or b would match almost any sentence.
    for (const char* key : {"\"building_color\"", "\"a\"", "\"b\""})
        EXPECT_NE(warnings[0].find(key), std::string::npos) << warnings[0];
    // The file as a whole is valid JSON, so it stays in place.
    EXPECT_FALSE(fs::exists(file + ".corrupt"));
    // A write keeps what it cannot read, until the game sets the key itself.
    s.set("level3_saves", 0);
    EXPECT_NE(read(file).find("\"red\""), std::string::npos) << read(file);
    EXPECT_NE(read(file).find("4294967296"), std::string::npos) << read(file);
    s.set("building_color", 2);
    EXPECT_EQ(open(file).get("building_color"), 2);
    EXPECT_EQ(open(file).get("level2_saves"), 1);
}

TEST_F(SettingsStore, APathThatIsNotAFileIsRefusedAndNeverMovedOrReplaced) {
    fs::create_directories(dir / "Photos");
    // A file inside the folder, to show at the end that its contents were not touched either.
    write((dir / "Photos" / "cat.png").string(), "a photo");
    // Opening a pipe for reading blocks until someone opens it for writing, and nobody does here.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // A link to the device lets the test run without the rights needed to create one.
    fs::create_symlink("/dev/null", dir / "null");
    struct Case {
        std::string path;
        const char* says;
        fs::file_type stays;
    } cases[] = {
        {(dir / "Photos").string(), "is a folder", fs::file_type::directory},
        {(dir / "fifo").string(), "is a pipe", fs::file_type::fifo},  // used to hang the start
        {(dir / "null").string(), "is a device", fs::file_type::character},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        warnings.clear();
        Settings s = open(c.path);
        s.set("level2_saves", 1);
        EXPECT_EQ(s.get("level2_saves"), 1) << "kept for the run";
        // The open and the set together give a single warning.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.says), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("this run only"), std::string::npos) << warnings[0];
        // fs::status follows links, so the link counts as the character device behind it.
        EXPECT_EQ(fs::status(c.path).type(), c.stays);
        EXPECT_FALSE(fs::exists(c.path + ".corrupt"));
        EXPECT_FALSE(fs::exists(c.path + ".tmp"));
    }
    EXPECT_EQ(read((dir / "Photos" / "cat.png").string()), "a photo");
}

TEST_F(SettingsStore, AnUnreadableFileIsNotCorruptAndIsLeftAlone) {
    // Root reads a file whatever its mode, so the case cannot be set up.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    write(file, "{\"level2_saves\": 1}");
    fs::permissions(file, fs::perms::none);
    Settings s = open(file);
    // Replacing a file by rename needs rights on the directory, not on the file, so the mode alone
    // would not stop this write from wiping out the values nobody could read.
    s.set("level3_saves", 1);
    EXPECT_EQ(s.get("level3_saves"), 1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("cannot be read"), std::string::npos) << warnings[0];
    EXPECT_FALSE(fs::exists(file + ".corrupt"));
    // Gives the test itself the right to read the file again.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(read(file), "{\"level2_saves\": 1}");
}

TEST_F(SettingsStore, TwoGamesOnOneFileKeepEachOthersKeys) {
    Settings a = open(file);
    Settings b = open(file);
    a.set("level2_saves", 1);
    b.set("building_color", 3);  // b read the file before a wrote it
    // By now the file holds a color that a did not find when it opened. This write has to carry it
    // over, so a store cannot simply write out the values it read at the start.
    a.set("level3_saves", 1);
    Settings after = open(file);
    EXPECT_EQ(after.get("level2_saves"), 1);
    EXPECT_EQ(after.get("building_color"), 3);
    EXPECT_EQ(after.get("level3_saves"), 1);
    b.set("level2_saves", 0);  // the game's own change wins
    EXPECT_EQ(open(file).get("level2_saves"), 0);
    EXPECT_TRUE(warnings.empty());
}

// Nothing is written while another process holds the lock, however long it
// holds it: the change waits, a warning names that process, and the change
// is written once the holder has gone (not a key of either game lost).
TEST_F(SettingsStore, AStoppedGameHoldingTheLockDelaysAWriteAndNeverLetsItThroughUnlocked) {
    open(file).set("level2_saves", 1);
    const std::string before = read(file);
    StoppedHolder other(file);
    ASSERT_TRUE(other.holds());
    Settings s = open(file);
    // Keeps the test short: waiting longer cannot help while the holder is frozen.
    s.lock_wait = 0.05;
    s.set("level3_saves", 1);
    s.set("building_color", 2);
    EXPECT_EQ(read(file), before) << "written without the lock";
    EXPECT_TRUE(s.waiting());
    EXPECT_EQ(s.get("building_color"), 2) << "kept for the game meanwhile";
    ASSERT_EQ(warnings.size(), 1u) << "one warning while the same process holds it";
    EXPECT_NE(warnings[0].find("process " + std::to_string(other.pid())), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("kept"), std::string::npos) << warnings[0];

    other.end();   // a lock whose holder has gone is free at once
    // This call also writes the two changes held back: level3_saves goes out as 1, and the waiting
    // color 2 is overtaken by 3.
    s.set("building_color", 3);
    EXPECT_FALSE(s.waiting());
    Settings after = open(file);
    EXPECT_EQ(after.get("level2_saves"), 1);
    EXPECT_EQ(after.get("level3_saves"), 1);
    EXPECT_EQ(after.get("building_color"), 3);
    EXPECT_EQ(warnings.size(), 1u);
}

// What still waits for the lock when the store closes is written then, if
// the lock has come free; if not, a warning says it was not saved.
TEST_F(SettingsStore, ChangesWaitingForTheLockAreWrittenAsTheStoreClosesOrNamedAsLost) {
    for (bool holder_gone_first : {true, false}) {
        SCOPED_TRACE(holder_gone_first ? "the holder gone before the close" : "the holder there at the close");
        // Otherwise the 1 saved in the first round would still be read in the second, where the
        // change is meant to be lost.
        fs::remove(file);
        warnings.clear();
        StoppedHolder other(file);
        ASSERT_TRUE(other.holds());
        {
            // Declared inside the holder's scope, so in the second round the store closes while
            // the lock is still taken.
            Settings s = open(file);
            s.lock_wait = 0.05;
            s.set("level2_saves", 1);
            if (holder_gone_first) other.end();
        }
        // Does nothing if the holder was already ended; in the other round it frees the lock
        // before the file is read again.
        other.end();
        EXPECT_EQ(open(file).get("level2_saves"), holder_gone_first ? 1 : 0);
        // The set that could not get the lock gives the first warning. Closing with the lock still
        // taken adds the second, and the key then reads 0.
        ASSERT_EQ(warnings.size(), holder_gone_first ? 1u : 2u);
        if (!holder_gone_first) {
            EXPECT_NE(warnings[1].find("process "), std::string::npos) << warnings[1];
            EXPECT_NE(warnings[1].find("not saved"), std::string::npos) << warnings[1];
        }
    }
}

// A write keeps the file's permissions; a read-only file is never replaced.
TEST_F(SettingsStore, TheFileKeepsItsPermissionsAndAReadOnlyOneIsLeftAlone) {
    write(file, "{\"level2_saves\": 1}");
    ::chmod(file.c_str(), 0600);
    Settings s = open(file);
    s.set("level3_saves", 1);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits. A replacement created with a usual umask would show 0644
    // here, so 0600 has to be carried over on purpose.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(open(file).get("level3_saves"), 1);
    EXPECT_TRUE(warnings.empty());

    ::chmod(file.c_str(), 0444);
    const std::string before = read(file);
    // Mode 0444 does not by itself prevent a replacement by rename, which asks for rights on the
    // directory.
    Settings ro = open(file);
    ro.set("building_color", 2);
    ro.set("building_color", 3);
    EXPECT_EQ(ro.get("building_color"), 3) << "kept for the run";
    EXPECT_EQ(read(file), before);
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("read-only"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("this run only"), std::string::npos) << warnings[0];
    ::chmod(file.c_str(), 0600);
}

TEST_F(SettingsStore, ASymbolicLinkIsWrittenThrough) {
    fs::create_directories(dir / "real");
    std::string real = (dir / "real" / "prefs.json").string();
    write(real, "{\"level2_saves\": 1}");
    // The target is relative, so it counts from the folder of the link, not from the working
    // directory.
    fs::create_symlink("real/prefs.json", file);
    Settings s = open(file);
    EXPECT_EQ(s.get("level2_saves"), 1);
    s.set("level3_saves", 1);
    // symlink_status looks at the link itself. A rename onto the link's own path would have turned
    // it into a plain file and left the real one with its old text.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
    EXPECT_EQ(open(real).get("level3_saves"), 1);
    EXPECT_EQ(open(real).get("level2_saves"), 1);
}

TEST_F(SettingsStore, AKeyThatIsNotUtf8IsAWarningNotACrash) {
    Settings s = open(file);
    s.set("level2_saves", 1);
    // The bytes ff and fe occur nowhere in valid UTF-8, and JSON text is UTF-8, so this key cannot
    // be written.
    s.set("\xff\xfe", 1);
    EXPECT_EQ(s.get("\xff\xfe"), 1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("cannot write"), std::string::npos) << warnings[0];
    // The failed write leaves the file of the write before it intact.
    EXPECT_EQ(open(file).get("level2_saves"), 1);
}

TEST_F(SettingsStore, ASecondCorruptFileDoesNotReplaceTheFirst) {
    write(file, "first {");
    // Opening is enough to set the bad file aside; the store is a temporary and closes at once.
    // That frees the name for the second bad file.
    open(file);
    write(file, "second {");
    open(file);
    EXPECT_EQ(read(file + ".corrupt"), "first {");
    EXPECT_EQ(read(file + ".corrupt.1"), "second {");
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[1].find(file + ".corrupt.1"), std::string::npos) << warnings[1];
}

TEST_F(SettingsStore, AFileUnderAMissingDirectoryIsCreatedOnTheFirstWrite) {
    std::string deep = (dir / "a" / "b" / "settings.json").string();
    Settings s = open(deep);
    EXPECT_EQ(s.get("level2_saves"), 0);
    // A missing folder is a normal first start, not worth a warning.
    EXPECT_TRUE(warnings.empty());
    s.set("level2_saves", 1);
    EXPECT_EQ(open(deep).get("level2_saves"), 1);
}

TEST_F(SettingsStore, AFailedWriteWarnsAndKeepsTheValueForThisRun) {
    write((dir / "blocker").string(), "a file where a directory should be");
    // A plain file in the middle of the path makes creating the folder fail for root too, which a
    // permission would not.
    std::string impossible = (dir / "blocker" / "settings.json").string();
    Settings s = open(impossible);
    s.set("level2_saves", 1);
    EXPECT_EQ(s.get("level2_saves"), 1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("cannot write"), std::string::npos) << warnings[0];
}

TEST_F(SettingsStore, AnEmptyPathKeepsValuesInMemoryOnly) {
    Settings s = open("");
    s.set("level2_saves", 1);
    EXPECT_EQ(s.get("level2_saves"), 1);
    // No store here was given a path in this directory, so anything found in it would be a stray
    // file.
    EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace
}  // namespace sc
