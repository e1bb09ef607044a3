/*
 * Builds and drives the game objects that show house ads: one persistent canvas with a single
 * full-screen panel and a list of banners. Nothing exists until the first ad needs it; then Root
 * builds the canvas and the hidden panel once, and later full-screen ads only swap texts and
 * toggle the panel. Callers know a banner by its slot, an index into a list that only grows until
 * Forget empties it. The Close button just calls the handler given with the current ad, so the
 * caller decides what closing means and hides the panel itself.
 */
#include "platform/ads/HouseAdCanvas.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
// Over every scene's screens and over the consent forms.
constexpr int kHouseAdsSortingOrder = 300;
// Opaque: the window blends in linear light, so even a few per cent of what
// lies below (a consent card, the menu) reads through plainly.
constexpr Color kBackdrop{0.07f, 0.09f, 0.16f, 1.0f};
constexpr Color kAccent{0.98f, 0.72f, 0.16f, 1.0f};
constexpr Color kBannerColor{0.12f, 0.36f, 0.62f, 1.0f};
constexpr Color kInk{0.05f, 0.05f, 0.05f, 1.0f};

GameObject& Child(GameObject& parent, const std::string& name) {
    GameObject& child = GameObject::Create(name, &parent);
    child.AddComponent<RectTransform>();
    return child;
}

Text& Label(GameObject& parent, const std::string& name, const std::string& text, int fontSize, Vec2 anchor,
            Vec2 offset, Vec2 size) {
    GameObject& object = Child(parent, name);
    object.GetComponent<RectTransform>()->Place(anchor, offset, size);
    Text& label = object.AddComponent<Text>();
    label.text = text;
    label.fontSize = fontSize;
    return label;
}

Vec2 Anchor(AdPosition position) {
    switch (position) {
        case AdPosition::Top: return {0.5f, 1};
        case AdPosition::Bottom: return {0.5f, 0};
        case AdPosition::TopLeft: return {0, 1};
        case AdPosition::TopRight: return {1, 1};
        case AdPosition::BottomLeft: return {0, 0};
        case AdPosition::BottomRight: return {1, 0};
        case AdPosition::Center: return {0.5f, 0.5f};
    }
    return {0.5f, 0};
}
}  // namespace

// Fifteen per cent of the width in whole units, held between 50 and 90: 320 gives 48 and so 50,
// 400 gives 60, 1280 gives 192 and so 90.
int HouseAdCanvas::AdaptiveHeight(int width) { return std::clamp(width * 15 / 100, 50, 90); }

GameObject& HouseAdCanvas::Root() {
    if (root_) return *root_;
    GameObject& root = GameObject::Create("HouseAds", nullptr);
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>().sortingOrder = kHouseAdsSortingOrder;
    root.DontDestroyOnLoad();
    root_ = root;

    GameObject& panel = Child(root, "FullScreen");
    panel.GetComponent<RectTransform>()->Stretch();
    panel.AddComponent<Image>().color = kBackdrop;
    fullScreen_ = panel;
    format_ = &Label(panel, "Format", "", 22, {0, 1}, {40, -30}, {420, 40});
    format_->color = kAccent;
    format_->alignment = Text::Align::Left;  // a corner tag, not a centred heading
    title_ = &Label(panel, "Title", "", 56, {0.5f, 0.5f}, {0, 90}, {1000, 90});
    body_ = &Label(panel, "Body", "", 30, {0.5f, 0.5f}, {0, -10}, {1000, 110});
    timer_ = &Label(panel, "Timer", "", 24, {0.5f, 0}, {0, 60}, {500, 40});
    GameObject& close = Child(panel, "Close");
    close.GetComponent<RectTransform>()->Place({1, 1}, {-30, -30}, {150, 60});
    close.AddComponent<Image>().color = kAccent;
    // The handler is looked up at the click, so this one listener serves each ad shown later.
    close.AddComponent<Button>().onClick.AddListener([this] {
        if (onClose_) onClose_();
    });
    Label(close, "Label", "Close", 26, {0.5f, 0.5f}, {0, 0}, {150, 60}).color = kInk;
    panel.SetActive(false);
    return root;
}

void HouseAdCanvas::ShowFullScreen(const HousePromotion& promotion, const std::string& formatName,
                                   std::function<void()> onClose) {
    // Must come first: the text and panel references used below are set when the canvas is built.
    Root();
    onClose_ = std::move(onClose);
    format_->text = "Ad - " + formatName;
    title_->text = promotion.title;
    body_->text = promotion.body;
    timer_->text.clear();
    fullScreen_->SetActive(true);
}

void HouseAdCanvas::HideFullScreen() {
    // Without a handler the Close button does nothing until the next ShowFullScreen.
    onClose_ = nullptr;
    if (fullScreen_) fullScreen_->SetActive(false);
}

void HouseAdCanvas::SetTimerLine(const std::string& line) {
    if (timer_) timer_->text = line;
}

int HouseAdCanvas::AddBanner(const AdSize& size, AdPosition position, const HousePromotion& promotion) {
    GameObject& root = Root();
    // The index the banner gets in the push_back below. Removed banners leave an empty entry, so a
    // slot is not handed out twice before Forget.
    const int slot = static_cast<int>(banners_.size());
    GameObject& banner = Child(root, "Banner" + std::to_string(slot));
    // A full-width banner has no width of its own, so 1280 units stand in for it when choosing the
    // height (90) and the label's width; the rectangle itself follows the canvas.
    const int width = size.adaptive && size.width <= 0 ? 1280 : size.width;
    const int height = size.adaptive ? AdaptiveHeight(width) : size.height;
    auto* rect = banner.GetComponent<RectTransform>();
    if (size.adaptive && size.width <= 0) {
        // Full width: stretched across the canvas at the chosen edge.
        Vec2 anchor = Anchor(position);
        // Both anchors share one height, so a sizeDelta of 0 in x means the whole canvas width.
        // Only the vertical part of the position counts here: TopLeft and Top come out alike.
        rect->anchorMin = {0, anchor.y};
        rect->anchorMax = {1, anchor.y};
        rect->pivot = {0.5f, anchor.y};
        rect->sizeDelta = {0, static_cast<float>(height)};
        rect->SetAnchoredPosition({0, 0});
    } else {
        rect->Place(Anchor(position), {0, 0}, {static_cast<float>(width), static_cast<float>(height)});
    }
    banner.AddComponent<Image>().color = kBannerColor;
    // A third of the height, within limits: 50 gives 16, 90 gives 30 and so 28.
    const int fontSize = std::clamp(height / 3, 14, 28);
    Label(banner, "Label", "Ad - " + promotion.title + ": " + promotion.body, fontSize, {0.5f, 0.5f}, {0, 0},
          {static_cast<float>(width) - 10, static_cast<float>(height) - 6});
    banner.SetActive(false);
    banners_.push_back(banner);
    return slot;
}

void HouseAdCanvas::SetBannerVisible(int slot, bool visible) {
    if (slot < 0 || slot >= static_cast<int>(banners_.size()) || !banners_[slot]) return;
    banners_[slot]->SetActive(visible);
}

void HouseAdCanvas::RemoveBanner(int slot) {
    if (slot < 0 || slot >= static_cast<int>(banners_.size()) || !banners_[slot]) return;
    GameObject::Destroy(banners_[slot].get());
    // Empties the entry but keeps it in the list; erasing it would shift the slots of later
    // banners.
    banners_[slot].reset();
}

void HouseAdCanvas::Forget() {
    // With root_ empty, the next Root call builds a fresh canvas. Slots start from 0 again, so
    // those handed out before are void.
    root_.reset();
    fullScreen_.reset();
    title_.reset();
    body_.reset();
    format_.reset();
    timer_.reset();
    onClose_ = nullptr;
    banners_.clear();
}
