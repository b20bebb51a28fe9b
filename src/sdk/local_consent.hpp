#pragma once
// The consent service on this machine: the form is a dialog the game draws
// while `formShown()`; the answer is kept in consent.json of the data folder,
// so the form is asked once per install.
#include <filesystem>
#include <optional>

#include "sdk/consent_sdk.hpp"

namespace nv {

class LocalConsent final : public ConsentSdk {
public:
    static constexpr const char* kFileName = "consent.json";

    explicit LocalConsent(std::filesystem::path dataDir) : file_(std::move(dataDir) / kFileName) {}

    void requestConsentInfoUpdate(bool underAgeOfConsent, Done done) override;
    bool isConsentFormAvailable() const override { return true; }
    void loadConsentForm(Done done) override;
    ConsentStatus consentStatus() const override { return status_; }
    void showConsentForm(Done dismissed) override;

    bool formShown() const { return static_cast<bool>(dismissed_); }
    int timesShown() const { return shows_; }
    /// The player's answer on the shown form.
    void answer(bool personalisedAds);
    /// The kept answer, if any.
    std::optional<bool> storedAnswer() const;

private:
    std::filesystem::path file_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    Done dismissed_;
    int shows_ = 0;
};

}  // namespace nv
