#pragma once
// The ball market's pages: three pages of skins with their own roll costs,
// the page buttons and dots, and the list of locked skins on the page shown.
#include <array>
#include <vector>

#include "engine/core/node_ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_instance.hpp"

namespace nv {

class Button;
class Text;
class marketScript;

class BallMarketFunctions : public SceneInstance<BallMarketFunctions> {
public:
    static constexpr float kPageWidth = 860;

    /// Children 0 to 2 are the pages; a page holds rows, a row holds skin entries named by skin number.
    NodeRef Pages;
    Button* nextButton = nullptr;
    Button* previousButton = nullptr;
    std::array<Button*, 3> categori_Buttons{};
    Button* RollButton = nullptr;
    Text* costText = nullptr;
    Text* pageText = nullptr;
    int index = 0;
    float sayfaGecisSuresi = 0.3f;
    bool isEnable = true;
    marketScript* MarketScript = nullptr;

    BallMarketFunctions() = default;
    BallMarketFunctions(const BallMarketFunctions&) = default;

    void start() override;

    void indexeKaydir(int gelenIndex);
    void ileriKaydir();
    void geriKaydir();
    /// The locked skins of the page shown, in page order, handed to the shop; the roll button is pressable only
    /// while there is one.
    void closedBallListesiAyarla();
    void setRollCost();
    /// Locks or frees the tabs, the page buttons and the roll button around a roll.
    void setControlsLocked(bool locked);

private:
    void showPage(int page, int from);
    void refreshPageButtons();
    Routine setButtonsActive();
};

}  // namespace nv
