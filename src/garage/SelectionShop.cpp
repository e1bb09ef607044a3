/*
 * Runs the panel all the shops share. Opening it, the arrows and a direct pick lead to Show, which
 * stores the index, swaps the model, refreshes the panel through PlayerStatus and fills the stat
 * bars. Buy and Unlock change the saved entry first and then call PlayerStatus, so the buttons
 * match the new state. Owned, Buy and Unlock reach an entry through Entry, whose null result means
 * not owned or nothing to change.
 */
#include "garage/SelectionShop.h"

#include "frontend/MainMenu_KVR.h"
#include "frontend/Sfx_Manager_KVR.h"
#include "platform/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
void SetShown(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

void UpdateMenuCash() {
    if (MainMenu_KVR::instance) MainMenu_KVR::instance->UpdateCash();
}
}  // namespace

void FillBar(const Ref<Image>& bar, float value) {
    if (bar) bar->SetFillAmount(value);
}

void PlayClick() {
    if (Sfx_Manager_KVR::instance) Sfx_Manager_KVR::instance->PlaybtnClick();
}

template <class Record>
void SelectionShop<Record>::OnEnable() {
    // Ownership is filled in on the first opening only; later openings just show an item again.
    if (!opened_) {
        opened_ = true;
        FillOwnership();
    }
    Show(OpeningIndex());
}

template <class Record>
void SelectionShop<Record>::FillOwnership() {
    if (!SaveData::Instance) {
        Warn("no saved game record: every item but the first shows as locked");
        return;
    }
    std::vector<Record>& list = (*SaveData::Instance).*ownership_;
    // Only missing entries are added and saved ones stay: a list of 2 in a shop of 5 gains
    // positions 2 to 4, locked, while an empty list also gets position 0, unlocked.
    for (size_t i = list.size(); i < static_cast<size_t>(itemCount()); ++i) list.emplace_back(i == 0);
}

// The pointer leads into the saved vector, so use it at once; it may dangle after the list grows.
template <class Record>
Record* SelectionShop<Record>::Entry(int index) const {
    if (!SaveData::Instance || index < 0) return nullptr;
    std::vector<Record>& list = (*SaveData::Instance).*ownership_;
    return static_cast<size_t>(index) < list.size() ? &list[index] : nullptr;
}

template <class Record>
bool SelectionShop<Record>::Owned(int index) const {
    const Record* entry = Entry(index);
    return entry && entry->isUnlocked;
}

template <class Record>
void SelectionShop<Record>::Show(int index) {
    if (index < 0 || index >= itemCount()) {
        if (itemCount() > 0) Warn("no item " + std::to_string(index) + " to show");
        return;
    }
    // Must come first: ActivatePlayer and UpdateSpecifications take no index and read the stored
    // one.
    shownIndex() = index;
    ActivatePlayer();
    PlayerStatus(index);
    UpdateSpecifications();
}

template <class Record>
void SelectionShop<Record>::LeftBtn() {
    PlayClick();
    if (itemCount() == 0) return;
    // In a shop of five, left from item 0 gives 4, and RightBtn from 4 gives 0.
    Show(shownIndex() <= 0 ? itemCount() - 1 : shownIndex() - 1);
}

template <class Record>
void SelectionShop<Record>::RightBtn() {
    PlayClick();
    if (itemCount() == 0) return;
    Show(shownIndex() + 1 >= itemCount() ? 0 : shownIndex() + 1);
}

template <class Record>
void SelectionShop<Record>::PlayerStatus(int index) {
    if (index < 0 || index >= itemCount()) return;
    // Runs on every panel refresh, also after a purchase, so overrides must bear repeated calls
    // with the same index. It does not depend on ownership, so browsing to a locked item triggers
    // it too.
    OnShown(index);
    const bool owned = Owned(index);
    if (name_txt) name_txt->SetText(nameOf(index));
    if (price_txt) {
        if (style_ == PriceStyle::OwnedInGreen) {
            price_txt->SetText(owned ? "Owned" : "$" + std::to_string(priceOf(index)));
            price_txt->color = owned ? kOwnedColor : kPriceColor;
        } else {
            price_txt->SetText("$" + std::to_string(priceOf(index)));
        }
        // The green style always keeps its text visible, as it also says "Owned"; the other style
        // has nothing to say once the item is owned.
        SetShown(price_txt->gameObject(), style_ == PriceStyle::OwnedInGreen || !owned);
    }
    SetShown(nextbnt, owned);
    for (const Ref<GameObject>* locked : {&lockpng, &buybtn, &buy_watchbtn, &pricebg}) SetShown(*locked, !owned);
}

template <class Record>
void SelectionShop<Record>::Buy(bool allowEmptyPurse, bool click) {
    if (click) PlayClick();
    const int index = shownIndex();
    Record* entry = Entry(index);
    if (!entry) {
        Warn("item " + std::to_string(index) + " has no ownership entry; nothing is bought");
        return;
    }
    if (entry->isUnlocked) {
        // A second tap before the panel changed: the item is paid for already.
        PlayerStatus(index);
        return;
    }
    // Entry returned a record, so SaveData::Instance is not null here.
    float& coins = SaveData::Instance->coins;
    const float price = static_cast<float>(priceOf(index));
    // At a price of 500 with 500 coins, BuyVehicle succeeds (500 >= 500) but OnClickPurchaseButton
    // does not (500 - 500 is not above 0).
    const bool enough = allowEmptyPurse ? coins >= price : coins - price > 0;
    if (enough) {
        coins -= price;
        entry->isUnlocked = true;
    } else {
        SetShown(InsufficientPanel, true);
    }
    PlayerStatus(index);
    UpdateMenuCash();
}

template <class Record>
void SelectionShop<Record>::BuyVehicle() {
    Buy(true, true);
}

template <class Record>
void SelectionShop<Record>::OnClickPurchaseButton() {
    Buy(false, false);
}

template <class Record>
void SelectionShop<Record>::BuyVeh_WatchAd() {
    PlayClick();
    Unlock(shownIndex());
}

template <class Record>
void SelectionShop<Record>::Unlock(int index) {
    if (Record* entry = Entry(index)) entry->isUnlocked = true;
    PlayerStatus(index);
}

template <class Record>
void SelectionShop<Record>::CloseInsufficientPanel() {
    PlayClick();
    SetShown(InsufficientPanel, false);
}

template <class Record>
void SelectionShop<Record>::Warn(const std::string& line) const {
    Log::Warning(std::string(shopName_) + ": " + line);
}

// The member bodies live in this source file, so each record type needs a line here; a shop with a
// new record type would otherwise fail to link.
template class SelectionShop<PlayerDatas>;
template class SelectionShop<TpsDatas>;
template class SelectionShop<GunDatas>;
