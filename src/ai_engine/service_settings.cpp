#include "ai_engine/service_settings.h"

#include <mutex>

#include <curl/curl.h>

namespace ai_engine {

namespace {

struct GuardedSettings {
    std::mutex mutex;
    ServiceSettings settings;
};

GuardedSettings& guarded_settings()
{
    static GuardedSettings instance;
    return instance;
}

}  // namespace

void initialize()
{
    static std::once_flag once;
    // A failure here makes every later request fail to create its handle, which the requests report.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void set_service_settings(const ServiceSettings& settings)
{
    auto& guarded = guarded_settings();
    const std::lock_guard lock(guarded.mutex);
    guarded.settings = settings;
}

ServiceSettings service_settings()
{
    auto& guarded = guarded_settings();
    const std::lock_guard lock(guarded.mutex);
    return guarded.settings;
}

}  // namespace ai_engine
