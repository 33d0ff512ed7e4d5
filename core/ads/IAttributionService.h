#pragma once

#include <functional>
#include <map>
#include <string>

namespace Core::Ads {

// The install-attribution service: the one place an advertising id comes from.
class IAttributionService {
public:
    using AdvertisingIdListener = std::function<void(const std::string& advertisingId)>;

    virtual ~IAttributionService() = default;
    // The advertising id, or empty while there is none.
    virtual std::string AdvertisingId() const = 0;
    // Told every time the service learns an id. Returns a token for RemoveAdvertisingIdListener.
    virtual int AddAdvertisingIdListener(AdvertisingIdListener listener) = 0;
    virtual void RemoveAdvertisingIdListener(int token) = 0;
};

// The desktop has no attribution SDK: no id until someone reports one (tests, a future SDK).
class LocalAttributionService : public IAttributionService {
public:
    std::string AdvertisingId() const override { return advertisingId; }
    int AddAdvertisingIdListener(AdvertisingIdListener listener) override {
        listeners[++lastToken] = std::move(listener);
        return lastToken;
    }
    void RemoveAdvertisingIdListener(int token) override { listeners.erase(token); }

    // Stores the id and tells every listener.
    void ReportAdvertisingId(const std::string& id) {
        advertisingId = id;
        auto snapshot = listeners;
        for (auto& [token, listener] : snapshot)
            if (listener) listener(id);
    }
    size_t ListenerCount() const { return listeners.size(); }

private:
    std::string advertisingId;
    std::map<int, AdvertisingIdListener> listeners;
    int lastToken = 0;
};

}  // namespace Core::Ads
