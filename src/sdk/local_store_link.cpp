/*
 * Turns a package id into a store address and hands it to a replaceable opener. The id is checked
 * before it is joined to the fixed prefix, and a rejected id travels as an empty address, which
 * openStorePage takes as its signal to stop.
 */
#include "sdk/local_store_link.hpp"

#include <cctype>

#include "engine/core/log.hpp"
#include "engine/gfx/platform_url.hpp"

namespace nv {

namespace {
constexpr std::string_view kStorePage = "https://play.google.com/store/apps/details?id=";
constexpr size_t kMaxPackageId = 255;  // the platform's own limit on a package name
}  // namespace

bool isPackageId(std::string_view id) {
    if (id.empty() || id.size() > kMaxPackageId) return false;
    int parts = 0;
    size_t start = 0;
    // Equality is allowed so that a trailing dot is noticed: for "com." start reaches 4, the size,
    // and the empty last part is rejected.
    while (start <= id.size()) {
        // With no dot left, find gives npos and min turns it into the end. For "com.game" the
        // parts end at 3 and 8, then start becomes 9 and the loop stops with two parts.
        const size_t dot = std::min(id.find('.', start), id.size());
        const std::string_view part = id.substr(start, dot - start);
        // The cast matters because isalpha is undefined for negative char values.
        if (part.empty() || !std::isalpha(static_cast<unsigned char>(part.front()))) return false;
        for (char c : part)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
        ++parts;
        start = dot + 1;
    }
    return parts >= 2;
}

std::string storePageUrl(std::string_view packageId) {
    if (!isPackageId(packageId)) return {};
    return std::string(kStorePage) + std::string(packageId);
}

LocalStoreLink& localStoreLink() {
    static LocalStoreLink link;
    return link;
}

StoreLink& storeLink() { return localStoreLink(); }

LocalStoreLink::LocalStoreLink() : opener([](std::string_view url) { return openUrl(url); }) {}

bool LocalStoreLink::openStorePage(std::string_view packageId) {
    const std::string url = storePageUrl(packageId);
    if (url.empty()) {
        logWarning("store link: '{}' is not a package id", packageId.substr(0, 80));
        return false;
    }
    if (!opener) {
        logWarning("store link: no way to open {} on this platform", url);
        return false;
    }
    // Recorded before the opener runs, so an attempt counts even if the opener then returns false.
    lastUrl = url;
    ++opened;
    // The opener logs its own refusals and failures.
    return opener(url);
}

}  // namespace nv
