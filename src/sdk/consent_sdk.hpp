#pragma once
// The ad network's consent service: whether the player must answer the
// consent form for personalised ads, the form, and the answer it keeps.
#include <functional>
#include <string>

namespace nv {

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };

class ConsentSdk {
public:
    using Done = std::function<void(const std::string& error)>;  ///< empty error: success
    virtual ~ConsentSdk() = default;

    virtual void requestConsentInfoUpdate(bool underAgeOfConsent, Done done) = 0;
    virtual bool isConsentFormAvailable() const = 0;
    virtual void loadConsentForm(Done done) = 0;
    virtual ConsentStatus consentStatus() const = 0;
    /// Shows the loaded form; `dismissed` once the player has answered.
    virtual void showConsentForm(Done dismissed) = 0;
};

}  // namespace nv
