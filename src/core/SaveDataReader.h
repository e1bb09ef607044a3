// Reads the save file's text straight into a record, event by event, without
// building a JSON tree first: the tree alone costs more than the rest of a load.
// A value that does not fit its field stops the read with the place it was
// found; keys the record does not know are skipped, whatever they hold.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/SaveData.h"

class SaveDataReader final : public nlohmann::json_sax<nlohmann::json> {
  public:
    explicit SaveDataReader(SaveData& record) : record_(record) {}
    // False with `problem()` set when the text is not a record of the right shape.
    bool Read(std::string_view text);
    const std::string& problem() const { return problem_; }

    bool null() override;
    bool boolean(bool value) override;
    bool number_integer(number_integer_t value) override;
    bool number_unsigned(number_unsigned_t value) override;
    bool number_float(number_float_t value, const string_t& text) override;
    bool string(string_t& value) override;
    bool binary(binary_t& value) override;
    bool start_object(std::size_t elements) override;
    bool key(string_t& name) override;
    bool end_object() override;
    bool start_array(std::size_t elements) override;
    bool end_array() override;
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) override;

    using ListSlot = std::variant<std::vector<PlayerDatas>*, std::vector<TpsDatas>*, std::vector<GunDatas>*,
                                  std::vector<ItemData>*, std::vector<LevelData>*>;
    // Where a value goes; monostate for a key the record does not know.
    using Slot = std::variant<std::monostate, bool*, int32_t*, float*, std::string*, ListSlot>;
    // What an object in the text fills: the record, a shop item, or the one flag
    // of an ItemData or LevelData.
    using Target = std::variant<SaveData*, ShopItemRecord*, bool*>;

  private:
    struct Frame {
        bool isList = false;
        std::string key{};  // of a list
        size_t index = 0;   // of a list element
        Target object{};
        ListSlot list{};
        size_t count = 0;  // elements so far, of a list
        Slot pending{};
        std::string pendingKey{};
    };

    template <class Store>
    bool Value(const char* what, Store store);
    bool Fail(const char* what);
    std::string PathOfNextValue() const;

    SaveData& record_;
    std::vector<Frame> frames_;
    int skipDepth_ = 0;
    std::string problem_;
};
