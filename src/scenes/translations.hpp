#pragma once
// The wording of every translated label: English as built, and each other
// language the game speaks, as the system names it.
#include <string>
#include <vector>

#include "engine/core/math_types.hpp"
#include "engine/gfx/glyph_cache.hpp"
#include "engine/gfx/text.hpp"

namespace nv {

class Node;
class TranslateSC;

namespace ui {

/// The languages besides English, as the system reports them ("tr").
const std::vector<std::string>& languages();
/// The label's wording in every language of languages(), in that order; empty when the table lacks it.
std::vector<std::string> translationsOf(const std::string& english);
/// Makes the text on `n` follow the system language; an English label the table lacks is logged and stays English.
TranslateSC* translate(Node* n, const std::string& english);
/// A translated label in its node's rectangle.
Text* word(Node* n, const std::string& english, float size, Color c, FontStyle style = FontStyle::Bold,
           HAlign h = HAlign::Center);

}  // namespace ui
}  // namespace nv
