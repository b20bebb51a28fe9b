#pragma once

namespace nv {

/// A behaviour that refreshes itself when the remote configuration client has read its values
/// (the wheel does); the client finds it in the scene.
class RemoteFetchListener {
public:
    virtual ~RemoteFetchListener() = default;
    /// The remote values may have changed.
    virtual void onFetch() = 0;
};

}  // namespace nv
