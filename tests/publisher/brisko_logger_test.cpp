/*
 * Checks that development lines are dropped while their switch is off and that production lines
 * pass either way.
 */
#include "publisher/brisko_logger.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

using engine::LogCapture;
using engine::LogLevel;

TEST(BriskoLoggerTest, DevelopmentLinesShowOnlyWhenActivated) {
    LogCapture log;
    BriskoLogger::ActivateDevelopmentLogs(false);
    BriskoLogger::SpecialLog("purchase trace", LogEnvironment::Development);
    BriskoLogger::WarningLog("Wrong Product Id!!!", LogEnvironment::Development);
    BriskoLogger::ErrorLog("billing unavailable", LogEnvironment::Production);
    BriskoLogger::Log("store ready", LogEnvironment::Production, LogType::Log);
    // Four lines were sent and the two marked Development were dropped, which leaves two.
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "billing unavailable"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "store ready"));

    BriskoLogger::ActivateDevelopmentLogs(true);
    BriskoLogger::WarningLog("Wrong Product Id!!!", LogEnvironment::Development);
    // The switch is static and would outlast this test, so it is turned off again.
    BriskoLogger::ActivateDevelopmentLogs(false);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Wrong Product Id!!!"));
    EXPECT_EQ(log.entries().back().module, "PUBLISHER");
}
