/*
 * Picks the entry of `yazilar` at the index where `diller` equals the system language; without a
 * match the text stays.
 */
#include "screens/translate_sc.hpp"

#include <algorithm>

#include "engine/gfx/platform_locale.hpp"
#include "engine/gfx/text.hpp"

namespace nv {

void TranslateSC::start() {
    langtext = getComponent<Text>();
    if (!langtext) return;
    const std::string language = systemLanguage();
    // The shorter list sets the bound, so an unpaired entry is ignored.
    const size_t n = std::min(diller.size(), yazilar.size());
    for (size_t i = 0; i < n; ++i)
        if (language == diller[i]) langtext->setText(yazilar[i]);
}

}  // namespace nv
