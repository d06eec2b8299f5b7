// The profile answers reads from memory; these check that memory never says
// something the file does not.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "../support/file_size_limit.h"
#include "engine/store/profile_store.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Each test gets its own folder, named from the process id and the test name, so two test
// processes running at once never open the same profile.
class ProfileStoreCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("revline-cache-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override {
        // Takes the installed profile out before the folder goes, so neither an open database nor
        // the process-wide Store outlives the test that set it up.
        Store::Install(nullptr);
        fs::remove_all(dir);
    }
    fs::path file() const { return dir / "profile.db"; }
    fs::path dir;
};

// Every kind of change, each read back at once (the key was read, so it is in
// memory, before each change), and the file holds the same when opened again.
TEST_F(ProfileStoreCacheTest, ReadsFollowEveryCommittedChange) {
    enum class Op { SetInt, SetFloat, SetString, Delete, DeleteAll };
    const struct {
        Op op;
        const char* key;
        // Unused by Delete and DeleteAll, whose rows carry a placeholder 0.
        StoreValue value;
    } steps[] = {
        {Op::SetInt, "coins", 5},
        {Op::SetInt, "coins", 7},
        {Op::SetFloat, "coins", 1.25f},
        {Op::SetString, "coins", std::string("many")},
        {Op::SetString, "lang", std::string("tr")},
        {Op::Delete, "coins", 0},
        {Op::SetInt, "coins", 9},
        {Op::Delete, "never-set", 0},
        {Op::DeleteAll, "", 0},
        {Op::SetFloat, "volume", 0.5f},
        {Op::SetString, "lang", std::string("")},
    };
    // Holds what the profile should contain: each step is applied here only after the store has
    // reported success, then both are compared.
    std::map<std::string, StoreValue> model;
    {
        auto store = ProfileStore::Open(file());
        ASSERT_TRUE(store->persistent());
        // Asks for the keys while they are absent, so a remembered "not there" would show as soon
        // as a step sets one of them.
        for (const char* key : {"coins", "lang", "volume", "never-set"})
            EXPECT_FALSE(store->Get(key)) << key;
        for (const auto& s : steps) {
            (void)store->GetInt(s.key);
            switch (s.op) {
                case Op::SetInt:
                    ASSERT_TRUE(store->SetInt(s.key, std::get<int>(s.value)));
                    model[s.key] = s.value;
                    break;
                case Op::SetFloat:
                    ASSERT_TRUE(store->SetFloat(s.key, std::get<float>(s.value)));
                    model[s.key] = s.value;
                    break;
                case Op::SetString:
                    ASSERT_TRUE(store->SetString(s.key, std::get<std::string>(s.value)));
                    model[s.key] = s.value;
                    break;
                case Op::Delete:
                    ASSERT_TRUE(store->DeleteKey(s.key));
                    model.erase(s.key);
                    break;
                case Op::DeleteAll:
                    ASSERT_TRUE(store->DeleteAll());
                    model.clear();
                    break;
            }
            for (const char* key : {"coins", "lang", "volume", "never-set"}) {
                auto it = model.find(key);
                // StoreValue remembers its type as well as its value, so after SetFloat the key
                // coins must read as the float 1.25 and not as the earlier int 7. All four keys
                // are checked after every step, which also catches a change that disturbs a
                // neighbour.
                EXPECT_EQ(store->Get(key),
                          it == model.end() ? std::nullopt : std::optional<StoreValue>(it->second))
                    << key << " after a change of '" << s.key << "'";
                EXPECT_EQ(store->HasKey(key), it != model.end()) << key;
            }
        }
        // The typed reads keep their rules on values from memory.
        ASSERT_TRUE(store->SetString("coins", "many"));
        EXPECT_EQ(store->GetInt("coins", -1), -1);
        EXPECT_EQ(store->GetFloat("coins", -1.0f), -1.0f);
        EXPECT_EQ(store->GetString("coins"), "many");
        EXPECT_EQ(store->GetString("absent", "fallback"), "fallback");
        // Keeps the model level with the extra write above. It now holds coins "many", volume 0.5
        // and lang as an empty string, which must come back as a present key.
        model["coins"] = std::string("many");
    }
    // The first store closed with its block. While it was open, a second one would have been
    // refused the file and would have compared an empty memory profile.
    auto again = ProfileStore::Open(file());
    std::map<std::string, StoreValue> stored;
    for (const StoreEntry& e : again->Entries()) stored[e.key] = e.value;
    EXPECT_EQ(stored, model);
}

// A write the disk refuses leaves the value read before, in this store and in
// the file.
TEST_F(ProfileStoreCacheTest, ARefusedWriteIsNotRemembered) {
    auto store = ProfileStore::Open(file());
    ASSERT_TRUE(store->persistent());
    ASSERT_TRUE(store->SetInt("coins", 500));
    ASSERT_TRUE(store->SetString("name", "ada"));
    ASSERT_EQ(store->GetInt("coins"), 500);
    ASSERT_EQ(store->GetString("name"), "ada");
    // Reads the missing key first, so the refused write below has a remembered absence to leave
    // alone.
    ASSERT_FALSE(store->HasKey("fresh"));
    {
        // A write-ahead log grows by whole frames, a 24-byte header plus a page of at least 512
        // bytes, so 100 spare bytes cannot take even one more. The limit lasts until the end of
        // the block.
        FileSizeLimit full(fs::file_size(dir / "profile.db-wal") + 100);
        EXPECT_FALSE(store->SetInt("coins", 900));
        EXPECT_FALSE(store->SetString("coins", std::string(4000, 'x')));
        EXPECT_FALSE(store->SetString("fresh", std::string(4000, 'y')));
    }
    EXPECT_EQ(store->GetInt("coins"), 500);
    EXPECT_EQ(store->GetString("name"), "ada");
    EXPECT_FALSE(store->HasKey("fresh"));
    {
        FileSizeLimit full(fs::file_size(dir / "profile.db-wal") + 100);
        // A refused DeleteAll must not empty the memory either, or coins would read as absent
        // while the file still has it.
        EXPECT_FALSE(store->DeleteAll());
    }
    EXPECT_EQ(store->GetInt("coins"), 500);
    ASSERT_TRUE(store->SetInt("coins", 700)) << "space again";
    EXPECT_EQ(store->GetInt("coins"), 700);
    // Closes the store so that the next Open gets the file itself and not a memory fallback.
    store.reset();
    auto again = ProfileStore::Open(file());
    EXPECT_EQ(again->GetInt("coins"), 700);
    EXPECT_EQ(again->GetString("name"), "ada");
    EXPECT_FALSE(again->HasKey("fresh"));
}

// The run's profile opened again, after the file changed while it was closed,
// reads the file and not what the last one remembered.
TEST_F(ProfileStoreCacheTest, AProfileInstalledAgainReadsTheFile) {
    Store::Install(ProfileStore::Open(file()));
    Store::SetInt("coins", 5);
    ASSERT_EQ(Store::GetInt("coins"), 5);
    ASSERT_FALSE(Store::HasKey("lang"));
    // Replacing the installed profile lets go of the file, so plain SQLite can change it below.
    Store::Install(ProfileStore::OpenInMemory());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    // The update leaves the kind column of coins alone, so it is still an int. Kind 2 marks lang
    // as a string, which GetString below relies on.
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE profile SET value = 6 WHERE key = 'coins';"
                           "INSERT INTO profile(key, kind, value) VALUES('lang', 2, 'tr');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
    Store::Install(ProfileStore::Open(file()));
    // A leftover memory would answer 5 here and report lang as absent.
    EXPECT_EQ(Store::GetInt("coins"), 6);
    EXPECT_EQ(Store::GetString("lang"), "tr");
}

}  // namespace
