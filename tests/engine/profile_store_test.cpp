/*
 * Checks the profile store against real files: typed values that survive a reopen, file
 * permissions, and what Open does with a file it cannot use. Open has three outcomes here. A
 * usable or empty file gives a persistent store, a damaged or foreign one is moved aside and
 * replaced by a fresh profile, and one that is busy or cannot be reached leaves the run with a
 * profile in memory. Only one store can hold a file at a time, so the tests close one, by scope or
 * reset, before they reopen it to see what was saved.
 */
#include "engine/store/profile_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Starts every test without a folder. Open creates it when needed, while tests that plant a file
// first must create it themselves.
class ProfileStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("revline-store-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path file() const { return dir / "profile.db"; }
    // Lists the profiles that were set aside. A write-ahead log moved along with its database is
    // skipped, so one damaged profile counts as one entry. The folder must exist, because
    // directory_iterator throws otherwise.
    std::vector<fs::path> Aside() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().starts_with("profile.db.damaged-") &&
                !e.path().filename().string().ends_with("-wal"))
                out.push_back(e.path());
        return out;
    }
    fs::path dir;
};

TEST_F(ProfileStoreTest, ValuesKeepTheirTypesAcrossReopen) {
    {
        auto store = ProfileStore::Open(file());
        EXPECT_TRUE(store->persistent());
        EXPECT_TRUE(store->notice().empty());
        store->SetInt("level", 12);
        store->SetFloat("nitroPercentage3", 2.75f);
        store->SetString("username", "Çağla ı");
        store->SetInt("level", 13);  // overwrite keeps one row
    }
    auto store = ProfileStore::Open(file());
    EXPECT_EQ(store->GetInt("level"), 13);
    EXPECT_FLOAT_EQ(store->GetFloat("nitroPercentage3"), 2.75f);
    EXPECT_EQ(store->GetString("username"), "Çağla ı");
    // Four sets but three rows, since level was written twice.
    ASSERT_EQ(store->Entries().size(), 3u);
    EXPECT_EQ(store->Entries()[0].key, "level");
    EXPECT_EQ(store->Entries()[0].type(), StoreType::Int);
    EXPECT_EQ(store->IntegrityCheck(), "ok");
}

TEST_F(ProfileStoreTest, AbsentKeysAndWrongTypesReadTheDefault) {
    auto store = ProfileStore::OpenInMemory();
    EXPECT_FALSE(store->HasKey("level"));
    EXPECT_EQ(store->GetInt("level", 1), 1);
    EXPECT_EQ(store->GetString("username", "You"), "You");

    store->SetInt("soundLevel", 1);
    store->SetFloat("lastIntersititalShowTime", 3.5f);
    // Starts after the setup writes, so the count below covers only the mismatched reads.
    LogCapture log;
    EXPECT_FLOAT_EQ(store->GetFloat("soundLevel", -1.0f), -1.0f);  // an int is not read as a float
    EXPECT_FLOAT_EQ(store->GetFloat("soundLevel", -1.0f), -1.0f);
    EXPECT_EQ(store->GetInt("lastIntersititalShowTime", 7), 7);  // nor a float truncated to an int
    // The third mismatched read of soundLevel, now as a string. It adds no warning even though the
    // requested type is new, so four bad reads over two keys give two warnings.
    EXPECT_EQ(store->GetString("soundLevel", "x"), "x");
    EXPECT_TRUE(store->HasKey("soundLevel"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);  // once per key, not per read
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "'soundLevel' holds a int but was read as a float"));
}

TEST_F(ProfileStoreTest, DeleteOneAndDeleteAll) {
    auto store = ProfileStore::Open(file());
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->DeleteKey("a");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_TRUE(store->HasKey("b"));
    store->DeleteAll();
    EXPECT_TRUE(store->Entries().empty());
}

TEST_F(ProfileStoreTest, FilesAreCreatedPrivate) {
    auto store = ProfileStore::Open(file());
    store->SetInt("level", 2);
    // The store stays open during the check because the write-ahead log is normally removed when
    // the last connection closes, and stat would then fail.
    for (const char* suffix : {"", "-wal"}) {
        struct stat st {};
        fs::path p = file();
        p += suffix;
        ASSERT_EQ(::stat(p.c_str(), &st), 0) << p;
        // The mask drops the file type bits, leaving the permissions: read and write for the
        // owner, nothing for anyone else.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << p;
    }
}

// Files that are not our profile: each is kept aside, never overwritten.
TEST_F(ProfileStoreTest, DamagedOrForeignFileIsSetAsideWithOneMessage) {
    // A way to spoil the profile: what names it in failure output, make writes the bad file at the
    // given path.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Case> cases = {
        {"garbage", [](const fs::path& f) { std::ofstream(f) << std::string(5000, 'x'); }},
        {"truncated header",
         [](const fs::path& f) { std::ofstream(f) << "SQLite format 3" << std::string(10, '\0'); }},
        {"foreign database",
         [](const fs::path& f) {
             // A sound SQLite file that carries another application's id.
             { ProfileStore::Open(f)->SetInt("x", 1); }
             // The temporary store above is closed by now. Opening for both in and out keeps the
             // existing bytes, so only the four written below change.
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             // Byte 68 of the SQLite header is where the four-byte application id begins.
             io.seekp(68);
             io.write("ABCD", 4);
         }},
        {"index that disagrees with its table",
         [](const fs::path& f) {
             // Every page sound, so a quick check passes; but the index holds
             // other values than the table, and writes through it fail.
             { ProfileStore::Open(f)->SetInt("x", 1); }
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
             // The index is built over value, then its stored definition is rewritten to say kind.
             // Its entries stay as they were, so they no longer match what the definition
             // promises.
             ASSERT_EQ(sqlite3_exec(db,
                                    "CREATE INDEX by_value ON profile(value);"
                                    "PRAGMA writable_schema=ON;"
                                    "UPDATE sqlite_master SET sql='CREATE INDEX by_value ON "
                                    "profile(kind)' WHERE name='by_value';",
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(db);
             // A new connection has to parse the altered schema. quick_check does not compare
             // index content with the table, so it still answers ok, which proves that this case
             // needs a deeper check to be noticed.
             ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
             sqlite3_stmt* st = nullptr;
             sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
             ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
             EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
             sqlite3_finalize(st);
             sqlite3_close(db);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the folder for each case, so that Aside finds only the file this case produced.
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make(file());
        // The bytes before Open touches the file, compared later with the copy set aside to show
        // that it was moved unaltered.
        std::string original;
        {
            std::ifstream in(file(), std::ios::binary);
            original.assign(std::istreambuf_iterator<char>(in), {});
        }
        LogCapture log;
        auto store = ProfileStore::Open(file());
        EXPECT_TRUE(store->persistent());
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "started a fresh profile"));
        EXPECT_NE(store->notice().find("new profile was started"), std::string::npos)
            << store->notice();
        auto aside = Aside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0], store->setAside());
        std::ifstream in(aside[0], std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), original);
        // Two of the cases stored x before the damage. The fresh profile must not carry it over.
        EXPECT_FALSE(store->HasKey("x"));
        store->SetInt("level", 4);
        store.reset();
        EXPECT_EQ(ProfileStore::Open(file())->GetInt("level"), 4);  // the fresh file is sound
    }
}

TEST_F(ProfileStoreTest, ZeroLengthFileIsAFreshProfileNotDamage) {
    fs::create_directories(dir);
    // SQLite reads an empty file as an empty database, so there is nothing to rescue and no reason
    // to alarm the player.
    std::ofstream(file()).close();
    LogCapture log;
    auto store = ProfileStore::Open(file());
    EXPECT_TRUE(store->notice().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(Aside().empty());
    EXPECT_TRUE(store->SetInt("level", 1));
}

TEST_F(ProfileStoreTest, SecondOpenerIsRefusedAndKeepsItsProfileInMemory) {
    // Must stay alive through the test, since its hold on the file is what turns the second opener
    // away.
    auto first = ProfileStore::Open(file());
    first->SetInt("level", 9);
    LogCapture log;
    auto second = ProfileStore::Open(file());
    EXPECT_FALSE(second->persistent());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "another running game holds it"));
    EXPECT_TRUE(Aside().empty());  // busy is not damage
    EXPECT_EQ(first->GetInt("level"), 9);
}

// A healthy profile whose write-ahead log cannot be opened (here a folder in
// its place) is not damaged: it is kept as it is, and this run saves nothing.
TEST_F(ProfileStoreTest, AProfileThatCannotBeReadNowIsKeptNotSetAside) {
    // The temporary store closes at the end of the statement, which folds the log into the
    // database and removes it. The assertion below makes sure the name is free for the folder.
    ProfileStore::Open(file())->SetInt("level", 7);
    ASSERT_FALSE(fs::exists(dir / "profile.db-wal"));
    // The inner folder keeps the obstacle from being removed by a plain rmdir.
    fs::create_directories(dir / "profile.db-wal" / "x");
    {
        LogCapture log;
        auto store = ProfileStore::Open(file());
        EXPECT_FALSE(store->persistent());
        EXPECT_TRUE(Aside().empty()) << "a healthy profile was set aside";
        EXPECT_TRUE(log.Contains(LogLevel::Error, "the file is kept as it is"));
        EXPECT_NE(store->notice().find("will not be saved"), std::string::npos);
    }
    // With the obstacle gone, the untouched file opens normally and still has level 7.
    fs::remove_all(dir / "profile.db-wal");
    EXPECT_EQ(ProfileStore::Open(file())->GetInt("level"), 7);
}

TEST_F(ProfileStoreTest, UnusableFolderFallsBackToMemory) {
    fs::create_directories(dir);
    // A regular file stands where the profile's parent folder would have to be, so that folder can
    // never be created.
    std::ofstream(dir / "file").close();
    LogCapture log;
    auto store = ProfileStore::Open(dir / "file" / "profile.db");
    EXPECT_FALSE(store->persistent());
    EXPECT_FALSE(store->notice().empty());
    // Setters still return true in the memory fallback: success means the value was accepted, not
    // that it reached a disk. Callers learn the difference from persistent and notice.
    EXPECT_TRUE(store->SetInt("level", 3));
    EXPECT_EQ(store->GetInt("level"), 3);
}

}  // namespace
