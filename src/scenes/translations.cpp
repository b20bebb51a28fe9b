/*
 * Finds the wording of interface labels by their English text and hands it to a TranslateSC
 * component on the label's node. A row of the table holds one wording per entry of languages(), in
 * the same order, so the two have to change together. word() builds the English label first and
 * then calls translate(), which copies the row through translationsOf() and attaches it if its
 * length fits. The table and the language list are built on first use and are only read
 * afterwards.
 */
#include "scenes/translations.hpp"

#include <map>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "scenes/ui_kit.hpp"
#include "screens/translate_sc.hpp"

namespace nv::ui {

namespace {

// English, then one entry per language of languages().
const std::map<std::string, std::vector<std::string>>& table() {
    // A key must equal the caption passed by the builder character for character, line breaks and
    // punctuation included. Rewording a caption in a builder without changing its key here leaves
    // that label in English. If a key is entered twice, the map keeps the first row.
    static const std::map<std::string, std::vector<std::string>> t = {
        {"ENDLESS", {"SONSUZ"}},
        {"BEST LINE", {"EN İYİ SIRA"}},
        {"SHOP", {"MARKET"}},
        {"BALLS", {"TOPLAR"}},
        {"WHEEL", {"ÇARK"}},
        {"GIFT", {"HEDİYE"}},
        {"OPTIONS", {"AYARLAR"}},
        {"LOADING", {"YÜKLENİYOR"}},
        {"PAUSED", {"DURAKLATILDI"}},
        {"RESUME", {"DEVAM ET"}},
        {"RESTART LEVEL", {"YENİDEN BAŞLAT"}},
        {"HOME", {"ANA MENÜ"}},
        {"SOUND", {"SES"}},
        {"VIBRATION", {"TİTREŞİM"}},
        {"RATE US", {"BİZİ OYLA"}},
        {"HOW TO PLAY", {"NASIL OYNANIR"}},
        {"Back key: resume", {"Geri tuşu: devam"}},
        {"Back key: close", {"Geri tuşu: kapat"}},
        {"NEXT", {"SONRAKİ"}},
        {"BACK", {"GERİ"}},
        {"RETRY", {"TEKRAR"}},
        {"EDIT", {"DÜZENLE"}},
        {"This level could not be loaded", {"Bu seviye yüklenemedi"}},
        {"Try again, or go on to the next level", {"Tekrar dene ya da sonraki seviyeye geç"}},
        {"COMPLETE!", {"TAMAMLANDI!"}},
        {"GAME OVER", {"OYUN BİTTİ"}},
        {"The bricks reached the bottom", {"Tuğlalar en alta ulaştı"}},
        {"ROWS CLEARED", {"SIRALAR TEMİZLENDİ"}},
        {"SCORE", {"SKOR"}},
        {"BEST", {"EN İYİ"}},
        {"LINE", {"SIRA"}},
        {"SPEED UP", {"HIZLANDI"}},
        {"TAKE BACK", {"GERİ AL"}},
        {"DANGER", {"TEHLİKE"}},
        {"RECALL", {"TOPLA"}},
        {"+50 BALLS", {"+50 TOP"}},
        {"GREAT!", {"HARİKA!"}},
        {"AWESOME!", {"MÜKEMMEL!"}},
        {"UNSTOPPABLE!", {"DURDURULAMAZ!"}},
        {"Drag to aim, lift your finger to shoot", {"Nişan almak için sürükle, atmak için parmağını kaldır"}},
        {"Drag to aim\nlift to shoot", {"Nişan için sürükle\natmak için bırak"}},
        {"AIM", {"NİŞAN AL"}},
        {"Drag on the field: the dotted line\nshows the way the balls will go.\nLift your finger to shoot.",
         {"Sahada sürükle: noktalı çizgi\ntopların gideceği yolu gösterir.\nAtmak için parmağını kaldır."}},
        {"BOUNCES", {"SEKMELER"}},
        {"Balls bounce off walls and bricks.\nEvery hit takes one point off a\nbrick; at 0 it breaks.",
         {"Toplar duvarlardan ve tuğlalardan\nseker. Her vuruş tuğladan bir puan\ndüşer; 0 olunca kırılır."}},
        {"TILES", {"KARELER"}},
        {"MORE BALLS", {"TOP EKLER"}},
        {"LIGHTNING", {"YILDIRIM"}},
        {"LAUNCHER", {"FIRLATICI"}},
        {"BOMB", {"BOMBA"}},
        {"Fly a ball through a tile to use it.\nBomb bricks blow up their lines\nwhen they break.",
         {"Kullanmak için bir topu karenin\niçinden geçir. Bombalı tuğlalar\nkırılınca sıralarını patlatır."}},
        {"POWER-UPS", {"GÜÇLER"}},
        {"CLEAR ROW", {"SIRA SİL"}},
        {"BOUNCE", {"SEKME"}},
        {"Between volleys: clear the bottom\nrow, turn bricks into bombs, bounce\nonce off the floor, or add balls.",
         {"Atışlar arasında: en alt sırayı sil,\ntuğlaları bombaya çevir, yerden bir\nkez sek ya da top ekle."}},
        {"STARS", {"YILDIZLAR"}},
        {"Break bricks to fill the bar: up to\nthree stars. Rows slide down after\nevery volley: keep them off the "
         "line.",
         {"Çubuğu doldurmak için tuğla kır: üç\nyıldıza kadar. Sıralar her atıştan\nsonra kayar: alt çizgiden uzak "
          "tut."}},
    };
    return t;
}

}  // namespace

const std::vector<std::string>& languages() {
    // A position in this list is also the position in each row of the table. Adding a language
    // means adding a wording to every row, because translate() turns down rows of another length.
    static const std::vector<std::string> l = {"tr"};
    return l;
}

// Looks up with find(), so a missing label gives an empty list. The caller gets its own copy and
// may move from it.
std::vector<std::string> translationsOf(const std::string& english) {
    const auto it = table().find(english);
    return it == table().end() ? std::vector<std::string>{} : it->second;
}

TranslateSC* translate(Node* n, const std::string& english) {
    std::vector<std::string> texts = translationsOf(english);
    // One comparison covers both failures: a label missing from the table gives 0 wordings against
    // 1 language, and an incomplete row gives too few. Nothing is attached in either case, and the
    // caller gets null.
    if (texts.size() != languages().size()) {
        logError("no translation of the label '{}'", english);
        return nullptr;
    }
    return n->addComponent<TranslateSC>(languages(), std::move(texts));
}

Text* word(Node* n, const std::string& english, float size, Color c, FontStyle style, HAlign h) {
    // The English text is in place before the translation is tried, so the label still shows
    // something when translate() returns null; that result is therefore not checked here.
    Text* t = label(n, english, size, c, style, h);
    translate(n, english);
    return t;
}

}  // namespace nv::ui
