/*
 * Builds the one shared instance on first use.
 */
#include "publisher/monitoring_utils.h"

MonitoringUtils& MonitoringUtils::GetInstance() {
    static MonitoringUtils instance;
    return instance;
}
