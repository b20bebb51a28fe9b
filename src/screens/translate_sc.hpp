#pragma once
// Sets its object's text to the wording of the system language when the object starts.
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"

namespace nv {

class Text;

class TranslateSC : public BehaviourOf<TranslateSC> {
public:
    Text* langtext = nullptr;
    /// Language codes as the system reports them ("tr"), parallel to `yazilar`.
    std::vector<std::string> diller;
    /// The text in each language of `diller`.
    std::vector<std::string> yazilar;

    TranslateSC() = default;
    TranslateSC(std::vector<std::string> languages, std::vector<std::string> texts)
        : diller(std::move(languages)), yazilar(std::move(texts)) {}
    TranslateSC(const TranslateSC& o) : BehaviourOf(o), diller(o.diller), yazilar(o.yazilar) {}

    /// Any other language keeps the scene's (English) wording.
    void start() override;
};

}  // namespace nv
