// Power cuts under the profile. A pass-through SQLite file system records
// every write since each file's last sync; at a random moment the machine
// "dies" (every later write, sync and delete fails), and what the disk keeps
// is the synced image plus some of the unsynced writes: none of them, or a
// random subset, as a drive that reorders its cache would. Each reopened
// profile must pass integrity_check and hold exactly the values of some
// prefix of the writes made.
//
// REVLINE_POWER_CUTS sets the number of runs (`make crashtest` runs 1,000).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/profile_store.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Pending {
    bool truncate = false;
    sqlite3_int64 offset = 0;  // the new size, for a truncate
    std::string bytes;
};

struct Tracked {
    std::string synced;  // what the disk holds for sure
    std::vector<Pending> pending;
};

// The file system's state: one test drives it at a time.
struct Machine {
    sqlite3_vfs* real = nullptr;
    bool armed = false;  // counting down to the cut
    bool dead = false;
    long opsLeft = 0;
    int syncs = 0;  // since the machine was last reset
    std::map<std::string, Tracked> files;

    // One more write, truncate, sync or delete: false once the power is gone.
    bool Tick() {
        if (dead) return false;
        if (armed && --opsLeft < 0) {
            dead = true;
            return false;
        }
        return true;
    }
} machine;

struct ShimFile {
    sqlite3_file base;
    std::string* path;  // tracked files only
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

ShimFile* Shim(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f);
}

void Apply(std::string& image, const Pending& op) {
    if (op.truncate) {
        image.resize(static_cast<size_t>(op.offset));
        return;
    }
    const auto end = static_cast<size_t>(op.offset) + op.bytes.size();
    if (image.size() < end) image.resize(end);
    std::memcpy(image.data() + op.offset, op.bytes.data(), op.bytes.size());
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

int Close(sqlite3_file* f) {
    ShimFile* s = Shim(f);
    int rc = s->real()->pMethods ? s->real()->pMethods->xClose(s->real()) : SQLITE_OK;
    delete s->path;
    s->path = nullptr;
    return rc;
}
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return Shim(f)->real()->pMethods->xRead(Shim(f)->real(), out, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    ShimFile* s = Shim(f);
    if (!machine.Tick()) return SQLITE_IOERR_WRITE;
    int rc = s->real()->pMethods->xWrite(s->real(), data, amount, offset);
    if (rc == SQLITE_OK && s->path)
        machine.files[*s->path].pending.push_back(
            {false, offset, std::string(static_cast<const char*>(data), amount)});
    return rc;
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    ShimFile* s = Shim(f);
    if (!machine.Tick()) return SQLITE_IOERR_TRUNCATE;
    int rc = s->real()->pMethods->xTruncate(s->real(), size);
    if (rc == SQLITE_OK && s->path) machine.files[*s->path].pending.push_back({true, size, {}});
    return rc;
}
int Sync(sqlite3_file* f, int flags) {
    ShimFile* s = Shim(f);
    if (!machine.Tick()) return SQLITE_IOERR_FSYNC;
    int rc = s->real()->pMethods->xSync(s->real(), flags);
    if (rc == SQLITE_OK && s->path) {
        Tracked& t = machine.files[*s->path];
        for (const Pending& op : t.pending) Apply(t.synced, op);
        t.pending.clear();
        ++machine.syncs;
    }
    return rc;
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Shim(f)->real()->pMethods->xFileSize(Shim(f)->real(), size);
}
int Lock(sqlite3_file* f, int level) {
    return Shim(f)->real()->pMethods->xLock(Shim(f)->real(), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Shim(f)->real()->pMethods->xUnlock(Shim(f)->real(), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Shim(f)->real()->pMethods->xCheckReservedLock(Shim(f)->real(), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Shim(f)->real()->pMethods->xFileControl(Shim(f)->real(), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Shim(f)->real()->pMethods->xSectorSize(Shim(f)->real());
}
int DeviceCharacteristics(sqlite3_file* f) {
    // Nothing is atomic or ordered on this disk, whatever the real one says.
    return 0;
}

// Version 1: no shared memory and no memory mapping; the profile holds its
// lock exclusively, so SQLite keeps its log index on the heap.
const sqlite3_io_methods kMethods = {1,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    ShimFile* s = Shim(f);
    s->path = nullptr;
    s->base.pMethods = nullptr;
    int rc = machine.real->xOpen(machine.real, name, s->real(), flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    s->base.pMethods = &kMethods;
    if (name && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL))) {
        s->path = new std::string(name);
        if (!machine.files.count(*s->path)) machine.files[*s->path].synced = ReadWhole(name);
    }
    return SQLITE_OK;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    if (!machine.Tick()) return SQLITE_IOERR_DELETE;
    machine.files.erase(name);
    return machine.real->xDelete(machine.real, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return machine.real->xAccess(machine.real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return machine.real->xFullPathname(machine.real, name, size, out);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
    return machine.real->xRandomness(machine.real, size, out);
}
int Sleep(sqlite3_vfs*, int micros) {
    return machine.real->xSleep(machine.real, micros);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return machine.real->xCurrentTime(machine.real, out);
}
int LastError(sqlite3_vfs*, int size, char* out) {
    return machine.real->xGetLastError(machine.real, size, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return machine.real->xCurrentTimeInt64(machine.real, out);
}

// Installed as the default file system for the test, so ProfileStore::Open
// goes through it unchanged.
class PowerLossVfs {
  public:
    PowerLossVfs() {
        machine = Machine{};
        machine.real = sqlite3_vfs_find(nullptr);
        vfs_.iVersion = 2;
        vfs_.szOsFile = static_cast<int>(sizeof(ShimFile)) + machine.real->szOsFile;
        vfs_.mxPathname = machine.real->mxPathname;
        vfs_.zName = "revline-power-loss";
        vfs_.xOpen = Open;
        vfs_.xDelete = Delete;
        vfs_.xAccess = Access;
        vfs_.xFullPathname = FullPathname;
        vfs_.xRandomness = Randomness;
        vfs_.xSleep = Sleep;
        vfs_.xCurrentTime = CurrentTime;
        vfs_.xGetLastError = LastError;
        vfs_.xCurrentTimeInt64 = CurrentTimeInt64;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~PowerLossVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(machine.real, 1);
    }

  private:
    sqlite3_vfs vfs_{};
};

// What the disk holds after the cut: the synced image, and of the unsynced
// writes none (`keepSome` false) or each with even odds, in their order.
void CutPower(std::mt19937& rng, bool keepSome) {
    for (auto& [path, t] : machine.files) {
        std::string image = t.synced;
        for (const Pending& op : t.pending)
            if (keepSome && rng() % 2) Apply(image, op);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << image;
    }
    machine.files.clear();
}

std::string KeyOf(uint64_t n) {
    return "k" + std::to_string(n % 23);
}
// Now and then a value longer than a page, so a write spans several frames.
StoreValue ValueOf(uint64_t n) {
    switch (n % 4) {
        case 0:
            return static_cast<int>(n);
        case 1:
            return static_cast<float>(n % 1000) + 0.25f;
        case 2:
            return "value-" + std::to_string(n);
        default:
            return std::string(100 + (n * 7919) % 6000, static_cast<char>('a' + n % 26));
    }
}

using State = std::map<std::string, StoreValue>;

State ReadState(ProfileStore& store) {
    State state;
    for (StoreEntry& e : store.Entries()) state[e.key] = std::move(e.value);
    return state;
}

// Every cut makes the closing store log its failed writes.
struct Quiet {
    Quiet() { Log::SilenceStderr(true); }
    ~Quiet() { Log::SilenceStderr(false); }
};

int Runs() {
    const char* text = std::getenv("REVLINE_POWER_CUTS");
    return text ? std::atoi(text) : 100;
}

TEST(PowerLossTest, ReopenedProfileIsIntactAndHoldsAPrefixOfTheWrites) {
    const fs::path dir = fs::temp_directory_path() / ("revline-power-" + std::to_string(getpid()));
    fs::remove_all(dir);
    const fs::path file = dir / "profile.db";
    PowerLossVfs vfs;
    // Every cut makes the closing store log its failed writes.
    const Quiet quiet;
    std::mt19937 rng(20241226);
    State base;  // what the profile held after the last run
    uint64_t next = 0;
    int cuts = 0, cutsAfterSync = 0, lostWrites = 0, writesMade = 0, runsWithCheckpoint = 0;
    const int runs = Runs();

    for (int run = 0; run < runs; ++run) {
        machine.armed = true;
        machine.opsLeft = std::uniform_int_distribution<long>(0, 600)(rng);
        std::vector<State> prefixes{base};  // the profile after 0, 1, 2... of this run's writes
        {
            auto store = ProfileStore::Open(file);
            const int writes = std::uniform_int_distribution<int>(1, 120)(rng);
            for (int i = 0; store->persistent() && i < writes; ++i, ++next) {
                if (!store->Set(KeyOf(next), ValueOf(next))) break;
                State after = prefixes.back();
                after[KeyOf(next)] = ValueOf(next);
                prefixes.push_back(std::move(after));
            }
        }  // closing checkpoints the log into the file, unless the power is already gone
        const bool cut = machine.dead;
        if (!cut) runsWithCheckpoint++;
        if (cut) cutsAfterSync += machine.syncs > 0;  // after the open's recovery or a checkpoint
        if (cut) CutPower(rng, run % 2 == 1);
        machine.files.clear();
        machine = Machine{machine.real};

        auto store = ProfileStore::Open(file);
        ASSERT_TRUE(store->persistent()) << "run " << run << ": " << store->openError();
        ASSERT_TRUE(store->notice().empty()) << "run " << run << ": " << store->notice();
        ASSERT_EQ(store->IntegrityCheck(), "ok") << "run " << run;
        const State now = ReadState(*store);
        std::optional<size_t> kept;
        for (size_t k = prefixes.size(); k-- > 0;)
            if (prefixes[k] == now) {
                kept = k;
                break;
            }
        ASSERT_TRUE(kept.has_value()) << "run " << run << ": the profile holds no prefix of the "
                                      << prefixes.size() - 1 << " writes made";
        // Without a cut nothing that was set may go.
        if (!cut) ASSERT_EQ(*kept, prefixes.size() - 1) << "run " << run;
        cuts += cut;
        writesMade += static_cast<int>(prefixes.size() - 1);
        lostWrites += static_cast<int>(prefixes.size() - 1 - *kept);
        base = now;
    }
    std::printf(
        "%d runs, %d power cuts (%d after a sync), %d writes, %d lost to the cuts, %d "
        "clean closes\n",
        runs, cuts, cutsAfterSync, writesMade, lostWrites, runsWithCheckpoint);
    // Both kinds of run happen, and the cuts reach unsynced writes and checkpoints.
    EXPECT_GT(cuts, runs / 4);
    EXPECT_GT(runsWithCheckpoint, runs / 4);
    EXPECT_GT(lostWrites, 0);
    EXPECT_GT(cutsAfterSync, 0);
    fs::remove_all(dir);
}

}  // namespace
