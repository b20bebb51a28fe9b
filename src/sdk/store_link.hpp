#pragma once
// The store page of this app: the rate-us button sends the player there.
#include <string>
#include <string_view>

namespace nv {

class StoreLink {
public:
    virtual ~StoreLink() = default;
    /// Opens the store page of the app with this package id; false, logged, when it could not be opened.
    virtual bool openStorePage(std::string_view packageId) = 0;
};

/// The store link of this build.
StoreLink& storeLink();

/// True for a package id of letters, digits and underscores in two or more dot-separated parts, each starting
/// with a letter ("com.example.game").
bool isPackageId(std::string_view packageId);
/// The web address of the store page of `packageId`; empty when it is not a package id.
std::string storePageUrl(std::string_view packageId);

}  // namespace nv
