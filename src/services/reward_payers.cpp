/*
 * Holds one table of callbacks that scene objects register under an owner pointer, and runs them
 * when asked. The pointer is only an identity to compare and is never dereferenced. Payments and
 * coin grants go through guardedSdkCall, so a callback that throws is logged and still reported as
 * true; playBusy and markVideoWatched call theirs directly, so an exception reaches the caller.
 */
#include "services/reward_payers.hpp"

#include <map>
#include <utility>

#include "services/sdk_guard.hpp"

namespace nv {

namespace {

struct Entry {
    const void* owner = nullptr;
    std::function<void()> pay;
};

struct Registry {
    std::map<std::string, Entry> payers;
    const void* coinOwner = nullptr;
    std::function<void(int)> coinGrant;
    const void* gameOwner = nullptr;
    std::function<bool()> busy;
    std::function<void()> watched;
};

// Built on first use, so a registration made during static initialization finds it ready.
Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void RewardPayers::add(const std::string& kind, const void* owner, std::function<void()> pay) {
    // The latest registration for a kind wins; the earlier owner's forget() then no longer matches
    // and leaves the new entry alone.
    registry().payers[kind] = Entry{owner, std::move(pay)};
}

void RewardPayers::setCoinGrant(const void* owner, std::function<void(int)> grant) {
    registry().coinOwner = owner;
    registry().coinGrant = std::move(grant);
}

void RewardPayers::setGame(const void* owner, std::function<bool()> playBusy, std::function<void()> videoWatched) {
    Registry& r = registry();
    r.gameOwner = owner;
    r.busy = std::move(playBusy);
    r.watched = std::move(videoWatched);
}

void RewardPayers::forget(const void* owner) {
    Registry& r = registry();
    std::erase_if(r.payers, [owner](const auto& kv) { return kv.second.owner == owner; });
    if (r.coinOwner == owner) setCoinGrant(nullptr, nullptr);
    if (r.gameOwner == owner) setGame(nullptr, nullptr, nullptr);
}

bool RewardPayers::pay(const std::string& kind) {
    auto& payers = registry().payers;
    const auto it = payers.find(kind);
    if (it == payers.end() || !it->second.pay) return false;
    // A copy: the payer may replace its own entry while it pays.
    const std::function<void()> pay = it->second.pay;
    guardedSdkCall("reward " + kind, pay);
    return true;
}

bool RewardPayers::grantCoins(int count) {
    // Copied so that the callback outlives a forget() or a replacement made while it runs.
    const std::function<void(int)> grant = registry().coinGrant;
    if (!grant) return false;
    guardedSdkCall("coin grant", [&] { grant(count); });
    return true;
}

bool RewardPayers::gameOpen() { return registry().gameOwner != nullptr; }

bool RewardPayers::playBusy() {
    const std::function<bool()> busy = registry().busy;
    return busy && busy();
}

void RewardPayers::markVideoWatched() {
    const std::function<void()> watched = registry().watched;
    if (watched) watched();
}

}  // namespace nv
