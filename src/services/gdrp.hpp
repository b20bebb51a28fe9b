#pragma once
// The consent flow: asks the consent service whether the player must answer
// the consent form and shows it for as long as an answer is required.
#include <string>

#include "engine/core/scene_instance.hpp"

namespace nv {

class ConsentSdk;

class GDRP : public SceneInstance<GDRP> {
public:
    ConsentSdk* consent = nullptr;  ///< scene data

    void start() override;

private:
    void loadForm();
    void formLoaded(const std::string& error);
};

}  // namespace nv
