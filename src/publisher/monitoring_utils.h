#pragma once
// What the publisher client last saw of the game: the level of the last
// level event, named event or transaction reported to it.
class MonitoringUtils {
  public:
    static MonitoringUtils& GetInstance();
    int GetCurrentLevel() const { return currentLevel_; }
    void SetCurrentLevel(int level) { currentLevel_ = level; }

  private:
    int currentLevel_ = 0;
};
