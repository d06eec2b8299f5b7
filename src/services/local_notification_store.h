#pragma once
// The device's local notifications on this machine: channels and scheduled
// reminders in SQLite (notifications.db under the profile folder, mode 0600),
// and the reminder the game was opened from this run
// (`--opened-from-notification ID`). `revline --notifications` lists them.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

struct ScheduledNotification {
    int id = 0;
    std::string channel;
    std::string title;
    std::string body;
    std::chrono::system_clock::time_point fireTime;
};

class LocalNotificationStore {
  public:
    // Opens (creating, mode 0600) `file`. A file that cannot be used is left
    // as it is: the store then keeps this run's reminders in memory and says
    // why in the log.
    static std::unique_ptr<LocalNotificationStore> Open(const std::filesystem::path& file);
    static std::unique_ptr<LocalNotificationStore> OpenInMemory();
    ~LocalNotificationStore();
    LocalNotificationStore(const LocalNotificationStore&) = delete;
    LocalNotificationStore& operator=(const LocalNotificationStore&) = delete;

    static LocalNotificationStore& Current();
    static void Install(std::unique_ptr<LocalNotificationStore> store);

    void RegisterChannel(const std::string& id, const std::string& name,
                         const std::string& description, int importance);
    bool HasChannel(const std::string& id);
    void Cancel(int id);
    // Replaces any reminder with the same id. Refused (false, with an error
    // line) on a channel that was never registered, as a phone refuses it.
    bool Schedule(const ScheduledNotification& notification);
    // Every scheduled reminder, by id.
    std::vector<ScheduledNotification> Scheduled();
    std::optional<ScheduledNotification> Find(int id);

    // The reminder that opened the application, if it was opened from one.
    const std::optional<ScheduledNotification>& openedFrom() const { return openedFrom_; }
    void SetOpenedFrom(std::optional<ScheduledNotification> notification) {
        openedFrom_ = std::move(notification);
    }

  private:
    LocalNotificationStore() = default;
    bool Prepare();

    sqlite3* db_ = nullptr;
    std::optional<ScheduledNotification> openedFrom_;
};
