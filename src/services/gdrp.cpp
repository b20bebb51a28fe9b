/*
 * Runs the consent steps as a chain of callbacks: update the consent info, load the form, show it,
 * then load again. formLoaded ends the chain once the status is not Required, and a reported error
 * is logged and stops it. The callbacks hold a Handle, so an answer that comes after this object
 * is destroyed does nothing.
 */
#include "services/gdrp.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "sdk/consent_sdk.hpp"
#include "services/sdk_guard.hpp"

namespace nv {

void GDRP::start() {
    if (!consent) return;
    Handle<GDRP> self(this);
    guardedSdkCall("consent update", [&] {
        consent->requestConsentInfoUpdate(false, [self](const std::string& error) {
            GDRP* g = self.get();
            if (!g) return;
            if (!error.empty()) {
                logError("{}", error);
                return;
            }
            if (!g->consent->isConsentFormAvailable()) {
                logError("Content is not avaivable!");
                return;
            }
            g->loadForm();
        });
    });
}

void GDRP::loadForm() {
    Handle<GDRP> self(this);
    guardedSdkCall("consent form load", [&] {
        consent->loadConsentForm([self](const std::string& error) {
            if (GDRP* g = self.get()) g->formLoaded(error);
        });
    });
}

void GDRP::formLoaded(const std::string& error) {
    if (!error.empty()) {
        logError("{}", error);
        return;
    }
    if (consent->consentStatus() != ConsentStatus::Required) return;
    Handle<GDRP> self(this);
    guardedSdkCall("consent form", [&] {
        consent->showConsentForm([self](const std::string& dismissError) {
            GDRP* g = self.get();
            if (!g) return;
            if (!dismissError.empty()) {
                logError("Burda da problem var {}", dismissError);
                return;
            }
            // Dismissing is not taken as an answer: the form is loaded again and the status
            // checked anew, so it returns while still Required.
            g->loadForm();
        });
    });
}

}  // namespace nv
