#pragma once
// `StoreScript`: the store panel of the menu. The first slingshot is free;
// the second and third are bought with coins and then equipped. Labels of
// the equip buttons read "Equipped" for the slingshot in use, "Equip" for
// the others.

#include <optional>

#include "frontend/purchase.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace pw {
class Text;
}

class StoreScript : public pw::Component {
  public:
    static constexpr const char* kEquip = "Equip";
    static constexpr const char* kEquipped = "Equipped";

    pw::Ref<pw::Text> Buy1SlingText;
    pw::Ref<pw::Text> Buy2SlingText;
    pw::Ref<pw::Text> Buy3SlingText;
    pw::Ref<pw::SceneObject> Buy2SlingButton;
    pw::Ref<pw::SceneObject> Buy3SlingButton;
    pw::Ref<pw::SceneObject> Low_Coins_Panel;
    pw::Ref<pw::Text> Cash_text;
    // Shown when the data folder refused a purchase's write: nothing was
    // charged and nothing bought.
    pw::Ref<pw::SceneObject> Store_Error_Panel;

    void UseSling1();
    // Equip a bought slingshot; nothing happens for one not bought.
    void UseSling2();
    void UseSling3();
    void BuySling2();
    void BuySling3();
    void Ok_Btn_Low_Coins();
    void Ok_Btn_Store_Error();

  protected:
    void OnEnable() override;
    void OnFrame() override;

  private:
    // A purchase whose write the file has not answered yet; the store takes
    // no other purchase meanwhile.
    struct PendingPurchase {
        pw::PreferenceStore::Ticket ticket;
        int price;
        const char* boughtKey;
        const pw::Ref<pw::SceneObject>* buyButton;
        bool logSteps;  // the second slingshot's debug lines
    };

    void Equip(int slingshot);
    void ShowLabels(int equipped);
    void Buy(int price, const char* boughtKey, const pw::Ref<pw::SceneObject>& buyButton,
             bool logSteps);
    // Shows the purchase's result once the file has answered.
    void FinishPurchase();

    std::optional<PendingPurchase> pending_;
};
