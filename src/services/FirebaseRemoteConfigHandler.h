// A table of named settings filled from the remote configuration, each with
// a local default, so it is always complete: whenever the service is
// missing, slow or failing, an entry holds its default. Entries are read by
// key or position as trimmed lower-case text, or "default" when nothing
// usable is there.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/ui/EventList.h"

class ConfigValue;
struct FetchResult;

struct remoteData {
    enum class Type { String = 0, Number = 1, Bool = 2 };

    std::string key;
    std::string value;
    std::string defaultvalue;
    Type valueType = Type::String;
};

class FirebaseRemoteConfigHandler : public Component {
public:
    static constexpr float kStartUpTimeLimitSeconds = 3;

    static inline Ref<FirebaseRemoteConfigHandler> Instance;
    // Scene order; an empty slot stands for an entry the scene left unset.
    std::vector<std::optional<remoteData>> RemoteData;
    std::map<std::string, std::string> dict;
    static inline EventList<> OnRemoteConfigUpdated;
    static inline EventList<> RemoteConfigFailed;
    EventList<> onRemoteConfigUpdated;
    bool initialized = false;

    std::string GetRemoteDataValueByString(const std::string& key) const;
    std::string GetRemoteDataValueByIndex(int index) const;
    std::string AddOrUpdateKey(const std::string& key, const std::string& value,
                               const std::optional<std::string>& defaultValue);
    void InitializeFirebase_RemoteConfig(const std::map<std::string, std::string>& dictionary);
    void CheckInitilization();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // `value` converted by `type`; nothing when it is not of that type.
    static std::optional<std::string> GetValueByType(const ConfigValue& value, remoteData::Type type);

private:
    Routine StartUp();
    void LoadManual_DefaultData();
    void LoadManual_RemoteData();
    void FetchDataAsync(std::function<void()> then);
    void FetchComplete(const FetchResult& result);
    void Announce();
    static bool ServiceUsable();

    ListenerId updateSubscription_;
};
