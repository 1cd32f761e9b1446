/*
 * Builds the menu's store panel: a row of cards, one per slingshot, with a turning 3D model above
 * each. The table of cards gives each card's object names and StoreScript handlers, and BuildStore
 * walks it, storing the labels and buttons it makes in the fields of StoreScript and StoreFocus.
 * The models are ordinary scene objects outside the canvas, so ShowWith switches them with the
 * panel and StandsOverCards keeps them lined up with the cards. The wiring is done while the panel
 * is being built; the panel is then hidden and handed to the menu controller.
 */
#include <string>

#include "frontend/menu_controller.hpp"
#include "frontend/slingshot_rules.hpp"
#include "frontend/store_focus.hpp"
#include "frontend/store_script.hpp"
#include "platform/core/screen.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"
#include "scenery/rotate.hpp"
#include "scenes/kit/bind.hpp"
#include "scenes/kit/props.hpp"
#include "scenes/kit/slingshot_models.hpp"
#include "scenes/menu/menu_parts.hpp"
#include "scenes/menu/show_with.hpp"

namespace scenes::menu {
namespace {

// The three cards across the store's box, reference units.
constexpr float kCardWidth = 480;
// Three cards and two gaps take 3 * 480 + 2 * 40 = 1520 units of the 1640-unit box, leaving 60 at
// either side.
constexpr float kCardGap = 40;
constexpr float kCardHeight = 340;
// The models turn on their stands, degrees per frame.
constexpr float kTurnDegreesPerFrame = 0.8f;

// The handlers are member pointers, bound to the one StoreScript when the card is built. A null
// buyName marks a slingshot with nothing to buy; buy is then null too and must not be bound.
struct Card {
    const char* equipName;
    void (StoreScript::*equip)();
    const char* buyName;
    void (StoreScript::*buy)();
};

// Entry i belongs to slingshot i + 1. BuildStore reads this table, labels and buyButtons by the
// same index up to kSlingshotCount, so a fourth slingshot needs a new entry in all three.
const Card kCards[] = {
    {"UseSling1", &StoreScript::UseSling1, nullptr, nullptr},
    {"UseSling2", &StoreScript::UseSling2, "Buy2SlingButton", &StoreScript::BuySling2},
    {"UseSling3", &StoreScript::UseSling3, "Buy3SlingButton", &StoreScript::BuySling3},
};

std::string PriceLabel(int slingshot) {
    const int price = frontend::SlingshotPrice(slingshot);
    return price == 0 ? "Free" : std::to_string(price) + " coins";
}

// The mark of the card a game scene sent the player for: a frame round the
// card and a word above its button, hidden until the store opens on it.
pw::Ref<pw::SceneObject> CardMark(UiKit& ui, pw::Ref<pw::SceneObject> card, pw::Vector2 size) {
    // Each bar is anchored to its edge and moved in by half its thickness, here 5 units, so the
    // frame lies inside the card and adds nothing to its size.
    constexpr float kFrame = 10;
    auto mark = ui.FullGroup(std::move(card), "NeededMark");
    const struct {
        const char* name;
        Place place;
    } bars[] = {
        {"Top", {{0.5f, 1.0f}, {size.x, kFrame}, {0, -kFrame / 2}}},
        {"Bottom", {{0.5f, 0.0f}, {size.x, kFrame}, {0, kFrame / 2}}},
        {"Left", {{0.0f, 0.5f}, {kFrame, size.y}, {kFrame / 2, 0}}},
        {"Right", {{1.0f, 0.5f}, {kFrame, size.y}, {-kFrame / 2, 0}}},
    };
    for (const auto& bar : bars) {
        auto image = ui.Panel(mark, bar.name, bar.place, palette::kButton);
        image->texture = pw::kWhiteTexture;
        image->type = pw::UiImage::Type::Simple;
        image->raycastTarget = false;
    }
    // The word is centred 165 above the card's bottom and is 50 high, so it fills 140 to 190:
    // above the action button, which ends at 130, and below the price, which starts at 195.
    ui.Label(mark, "NeededLabel", "NEEDED", {{0.5f, 0.0f}, {size.x - 40, 50}, {0, 165}}, 34,
             pw::TextAnchor::MiddleCenter, palette::kButton)
        ->bold = true;
    mark->SetActive(false);
    return mark;
}

// Keeps each model straight above its card at any window shape: the cards
// scale with the canvas, the models with the camera's view, and the two
// part ways when the window's shape differs from the layout's. Each frame
// a stand moves sideways, at its depth and height in the view, to the
// screen column of its card's centre.
class StandsOverCards : public pw::Component {
  public:
    // Paired by index: stands[i] follows cards[i]. Extra entries in the longer list are ignored.
    std::vector<pw::Ref<pw::SceneObject>> stands;
    std::vector<pw::Ref<pw::RectTransform>> cards;

  protected:
    // Goes from world to viewport, replaces only the sideways coordinate and goes back. Both
    // conversions use the same camera and depth, so height and distance in the view stay as they
    // were.
    void OnFrame() override {
        const auto camera = pw::Camera::main(world());
        const float width = static_cast<float>(world().Service<pw::Screen>().width);
        if (!camera || width <= 0) return;
        for (std::size_t i = 0; i < stands.size() && i < cards.size(); ++i) {
            pw::SceneObject* stand = stands[i].get();
            const pw::RectTransform* card = cards[i].get();
            if (!stand || !card) continue;
            const pw::Vector3 at = camera->WorldToViewportPoint(stand->transform().position());
            // A depth of zero or less puts the stand level with or behind the camera, where a
            // screen column means nothing, so it stays put.
            if (at.z <= 0) continue;
            // The card's position is taken as pixels from the window's left edge: 480 in a window
            // 1920 wide gives column 0.25.
            const float column = card->worldPosition().x / width;
            stand->transform().SetPosition(camera->ViewportToWorldPoint({column, at.y, at.z}));
        }
    }
};

// The models in front of the menu's camera, above the cards.
pw::Ref<pw::SceneObject> BuildShowcase(pw::World& world) {
    auto showcase = Node(world, "StoreModels", {}, {{0, 1.75f, -6.5f}, {6, 0, 0}});
    for (int i = 0; i < frontend::kSlingshotCount; ++i) {
        // Stands sit at x = -1.55, 0 and 1.55 before StandsOverCards moves them. BuildStore looks
        // them up again by name, so the two spellings must agree.
        auto stand = Node(
            world, "Stand" + std::to_string(i + 1), showcase,
            {{(static_cast<float>(i) - 1) * 1.55f, 0.9f, 0}, {0, 90, 0}, {0.55f, 0.55f, 0.55f}});
        stand->AddComponent<Rotate>()->rotation = {0, kTurnDegreesPerFrame, 0};
        auto model = BuildSlingshotModel(world, i + 1, stand);
        model->transform().SetLocalPosition({0, 1.5f, -0.65f});
    }
    showcase->SetActive(false);
    return showcase;
}

}  // namespace

void BuildStore(pw::World& world, UiKit& ui, MenuController& menu,
                std::vector<pw::Ref<pw::SceneObject>> aside) {
    const auto ref = menu.self<MenuController>();
    auto panel = ui.FullGroup(ui.canvas(), "ShopPanel");
    Veil(ui, panel, 0.35f);
    auto store = panel->AddComponent<StoreScript>();
    auto focus = panel->AddComponent<StoreFocus>();
    auto showWith = panel->AddComponent<ShowWith>();
    showWith->target = BuildShowcase(world);
    showWith->hidden = std::move(aside);

    auto title = ui.Label(panel, "Title", "Store", {{0.5f, 1.0f}, {600, 120}, {0, -90}}, 90);
    title->bold = true;
    auto purse = ui.Panel(panel, "Purse", {{1.0f, 1.0f}, {380, 110}, {-250, -110}});
    ui.Label(purse->gameObject().self(), "CoinsLabel", "COINS", {{0.0f, 0.5f}, {150, 90}, {95, 0}},
             34, pw::TextAnchor::MiddleCenter, palette::kButton);
    store->Cash_text =
        ui.Label(purse->gameObject().self(), "Cash_text", "0", {{1.0f, 0.5f}, {200, 90}, {-115, 0}},
                 50, pw::TextAnchor::MiddleRight);

    auto box = ui.Panel(panel, "Box", {{0.5f, 0.0f}, {1640, 400}, {0, 360}})->gameObject().self();
    auto follow = showWith->target->AddComponent<StandsOverCards>();
    // Pointers to the StoreScript fields, so that the loop can fill the right one by index. The
    // first slingshot has no buy button, and its null entry is never written because its card has
    // no buyName.
    pw::Ref<pw::Text>* labels[] = {&store->Buy1SlingText, &store->Buy2SlingText,
                                   &store->Buy3SlingText};
    pw::Ref<pw::SceneObject>* buyButtons[] = {nullptr, &store->Buy2SlingButton,
                                              &store->Buy3SlingButton};
    for (int i = 0; i < frontend::kSlingshotCount; ++i) {
        const Card& card = kCards[i];
        // Centres fall at -520, 0 and 520 from the middle of the box.
        const float x = (static_cast<float>(i) - 1) * (kCardWidth + kCardGap);
        auto face = ui.Panel(box, std::string("Card") + std::to_string(i + 1),
                             {{0.5f, 0.5f}, {kCardWidth, kCardHeight}, {x, 0}}, palette::kTrack);
        auto cardObject = face->gameObject().self();
        follow->cards.push_back(face->gameObject().GetComponent<pw::RectTransform>());
        follow->stands.push_back(showWith->target->FindChild("Stand" + std::to_string(i + 1)));
        ui.Label(cardObject, "Name", frontend::SlingshotName(i + 1),
                 {{0.5f, 1.0f}, {kCardWidth - 40, 70}, {0, -50}}, 46);
        ui.Label(cardObject, "Price", PriceLabel(i + 1),
                 {{0.5f, 1.0f}, {kCardWidth - 40, 60}, {0, -115}}, 38, pw::TextAnchor::MiddleCenter,
                 palette::kButton);
        focus->CardMarks[static_cast<std::size_t>(i)] =
            CardMark(ui, cardObject, {kCardWidth, kCardHeight});
        // The buy button stands in the equip button's place until the
        // slingshot is bought, so an unbought one cannot be equipped here.
        const Place action{{0.5f, 0.0f}, {360, 100}, {0, 80}};
        auto equip = MenuButton(ui, cardObject, card.equipName, StoreScript::kEquip, action,
                                Bind(store, card.equip));
        *labels[i] = equip->gameObject().FindChild("Text")->GetComponent<pw::Text>();
        if (card.buyName) {
            auto buy =
                MenuButton(ui, cardObject, card.buyName, "BUY", action, Bind(store, card.buy));
            *buyButtons[i] = buy->gameObject().self();
            // target stays empty here: while the buy button is active the equip button is hidden,
            // and switching the buy button off brings the equip button back. Whoever shows or
            // hides the buy button needs no second call.
            buy->gameObject().AddComponent<ShowWith>()->hidden = {equip->gameObject().self()};
        }
    }
    MenuButton(ui, panel, "Back_Home_From_Shop", "HOME", {{0.0f, 0.0f}, {300, 100}, {230, 90}},
               Bind(ref, &MenuController::Back_Home_From_Shop));
    MenuButton(ui, panel, "Button_Shop_Close", "CLOSE", {{1.0f, 0.0f}, {300, 100}, {-230, 90}},
               Bind(ref, &MenuController::Button_Shop_Close));
    // Sent here by a game scene: what to do, and the way back into it.
    // On a bar of its own: the models turn behind it.
    auto bar = ui.Panel(panel, "FocusBar", {{0.5f, 1.0f}, {1560, 76}, {0, -212}});
    bar->raycastTarget = false;
    focus->Focus_Text =
        ui.Label(bar->gameObject().self(), "Focus_Text", "", {{0.5f, 0.5f}, {1500, 60}, {}}, 40,
                 pw::TextAnchor::MiddleCenter, palette::kButton);
    focus->FocusBar = bar->gameObject().self();
    auto back =
        MenuButton(ui, panel, "Button_Back_To_Game", "PLAY", {{0.5f, 0.0f}, {560, 100}, {0, 90}},
                   Bind(ref, &MenuController::Button_Shop_Close));
    focus->ReturnButton = back->gameObject().self();
    focus->ReturnLabel = back->gameObject().FindChild("Text")->GetComponent<pw::Text>();
    back->gameObject().SetActive(false);
    StackPanel(panel, Bind(ref, &MenuController::Button_Shop_Close));
    // The message panels are built by the kit, then moved under the store panel so that they go
    // away with it; coming after the cards, they draw on top.
    store->Low_Coins_Panel =
        MessagePanel(ui, "Low_Coins_Panel", "Not enough coins yet.", "Ok_Btn_Low_Coins",
                     Bind(store, &StoreScript::Ok_Btn_Low_Coins));
    store->Low_Coins_Panel->SetParent(panel, false);
    store->Store_Error_Panel = MessagePanel(
        ui, "Store_Error_Panel", "The purchase could not be saved. Nothing was charged.",
        "Ok_Btn_Store_Error", Bind(store, &StoreScript::Ok_Btn_Store_Error));
    store->Store_Error_Panel->SetParent(panel, false);
    panel->SetActive(false);
    menu.ShopPanel = panel;
}

}  // namespace scenes::menu
