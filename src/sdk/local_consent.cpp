/*
 * Keeps the consent answer in a small JSON file and runs the form around one stored callback. An
 * info update reads the file to choose the status. Showing the form stores the callback, whose
 * presence marks the form as open, and answer saves the choice, updates the status and calls it.
 */
#include "sdk/local_consent.hpp"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/file_io.hpp"
#include "engine/core/log.hpp"

namespace nv {

namespace {
constexpr size_t kMaxConsentBytes = 4 * 1024;
}

std::optional<bool> LocalConsent::storedAnswer() const {
    const FileText read = readRegularFile(file_.string(), kMaxConsentBytes);
    if (!read.ok()) {
        // A missing file just means no answer yet, so only other read errors are logged.
        if (!read.missing) logWarning("{} {}: consent is asked again", kFileName, read.error);
        return std::nullopt;
    }
    // With exceptions off, bad JSON yields a discarded value, which is no object and ends at the
    // warning below.
    const nlohmann::json json = nlohmann::json::parse(read.text, nullptr, false);
    if (json.is_object() && json.contains("personalisedAds") && json["personalisedAds"].is_boolean())
        return json["personalisedAds"].get<bool>();
    logWarning("{} holds no answer: consent is asked again", kFileName);
    return std::nullopt;
}

void LocalConsent::requestConsentInfoUpdate(bool, Done done) {
    status_ = storedAnswer() ? ConsentStatus::Obtained : ConsentStatus::Required;
    if (done) done("");
}

void LocalConsent::loadConsentForm(Done done) {
    if (done) done("");
}

void LocalConsent::showConsentForm(Done dismissed) {
    // A second show while the form is open is dropped, and its callback is not called.
    if (dismissed_) return;
    dismissed_ = std::move(dismissed);
    ++shows_;
}

void LocalConsent::answer(bool personalisedAds) {
    if (!dismissed_) return;
    const nlohmann::json json = {{"personalisedAds", personalisedAds}};
    // The answer holds for this run even when it cannot be kept.
    if (const std::string error = writeWholeFile(file_.string(), json.dump()); !error.empty())
        logError("{} could not be written ({}): consent is asked again next time", kFileName, error);
    status_ = ConsentStatus::Obtained;
    // Emptied before the call, so the form already counts as closed and the callback may show it
    // again.
    Done done = std::exchange(dismissed_, nullptr);
    done("");
}

}  // namespace nv
