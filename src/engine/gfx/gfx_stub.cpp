// Keeps nv_gfx non-empty until drawing lands.
namespace nv { void gfxStubAnchor() {} }
