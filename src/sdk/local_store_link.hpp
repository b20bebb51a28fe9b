#pragma once
#include <functional>
#include <string>

#include "sdk/store_link.hpp"

namespace nv {

/// Hands the store page's address to the platform's URL opener as one fixed argument (never a shell).
class LocalStoreLink : public StoreLink {
public:
    /// The platform's URL opener; tests put their own in. Empty: this platform has none.
    std::function<bool(std::string_view url)> opener;
    int opened = 0;       ///< pages handed to the opener
    std::string lastUrl;  ///< the last address handed to it

    LocalStoreLink();
    bool openStorePage(std::string_view packageId) override;
};

/// The stand-in behind storeLink(), for tests to inspect.
LocalStoreLink& localStoreLink();

}  // namespace nv
