// Keeps nv_game non-empty while its folders fill up.
namespace nv {
void appStubAnchor() {}
}  // namespace nv
