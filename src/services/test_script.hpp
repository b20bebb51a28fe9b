#pragma once
// The debug button that fetches the remote configuration again.
#include "engine/core/behaviour.hpp"

namespace nv {

class testScript : public BehaviourOf<testScript> {
public:
    /// Asks the running remote configuration client to fetch again; nothing when there is none.
    void debugFetch();
};

}  // namespace nv
