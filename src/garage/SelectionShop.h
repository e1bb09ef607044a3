// The one design the garage's four shops share: a row of items browsed with
// wrap-around arrows, four stat bars, a price, and buy, watch-ad and next
// buttons. What the player owns is the shop's list in the saved game record,
// one entry per item by position; the shop makes sure the list has an entry
// for every item, the first item owned. Each shop says how its items are
// counted, priced, measured and shown.
#pragma once

#include <string>
#include <vector>

#include "core/SaveData.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Object.h"

class Image;
class Text;

template <class Record>
class SelectionShop : public Component {
  public:
    // The price text of the character and gun shops.
    static constexpr Color kOwnedColor{0, 1, 0, 1};
    static constexpr Color kPriceColor{1, 0.92156863f, 0.015686275f, 1};

    Ref<GameObject> InsufficientPanel;
    Ref<GameObject> buybtn, buy_watchbtn;
    Ref<GameObject> nextbnt;
    Ref<GameObject> lockpng;
    Ref<Text> price_txt;
    Ref<GameObject> pricebg;
    Ref<Text> name_txt;  // the name of the item on show

    void OnEnable() override;

    void LeftBtn();
    void RightBtn();
    // Cash at least the price buys.
    void BuyVehicle();
    // Cash must stay above nothing: exactly the price is not enough.
    void OnClickPurchaseButton();
    // Every shop but the vehicle shop unlocks at once, without an ad.
    virtual void BuyVeh_WatchAd();
    void PlayerStatus(int index);
    void CloseInsufficientPanel();

    virtual int itemCount() const = 0;
    virtual int priceOf(int index) const = 0;
    virtual std::string nameOf(int index) const = 0;
    bool Owned(int index) const;

  protected:
    enum class PriceStyle {
        HiddenWhenOwned,  // "$" + price on its background while locked, nothing once owned
        OwnedInGreen,     // "Owned" in green, or "$" + price in yellow; no background
    };
    SelectionShop(std::vector<Record> SaveData::*ownership, PriceStyle style, const char* shopName)
        : ownership_(ownership), style_(style), shopName_(shopName) {}

    virtual int& shownIndex() = 0;
    virtual void ActivatePlayer() = 0;
    virtual void UpdateSpecifications() = 0;
    // The item an opening of the panel shows: the first item the first time,
    // then the one on show before.
    virtual int OpeningIndex() { return shownIndex(); }
    // What else follows the item on show (the chosen vehicle, the camera).
    virtual void OnShown(int) {}

    // Marks the item owned and refreshes the panel.
    void Unlock(int index);
    void Show(int index);
    void Warn(const std::string& line) const;

  private:
    void FillOwnership();
    Record* Entry(int index) const;
    void Buy(bool allowEmptyPurse, bool click);

    std::vector<Record> SaveData::*ownership_;
    PriceStyle style_;
    const char* shopName_;
    bool opened_ = false;
};

// A bar's fill from an item's stat; no bar, nothing to fill.
void FillBar(const Ref<Image>& bar, float value);
// The click most buttons play.
void PlayClick();
