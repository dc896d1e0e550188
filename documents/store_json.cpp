// Reading a store's JSON: the library's events build the value, with the first of two members of
// one name kept and, where the text is damaged, only what was complete before the damage.
#include "documents/store_json.h"

#include <climits>
#include <cmath>
#include <vector>

#include "documents/encoding.h"

namespace {

using nlohmann::json;

class StoreValueBuilder : public json::json_sax_t {
public:
    json Root;

    bool null() override { return Place(json(nullptr)); }
    bool boolean(bool value) override { return Place(json(value)); }
    bool number_integer(number_integer_t value) override { return Place(json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Place(json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return Place(json(value)); }
    bool string(string_t& value) override { return Place(json(std::move(value))); }
    bool binary(binary_t&) override { return false; }  // no JSON text holds one
    bool start_object(std::size_t) override { return Open(json::object()); }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& name) override {
        if (skipDepth_ > 0) return true;
        json& object = *open_.back();
        skipNext_ = object.contains(name);  // a second member of that name: the first counts
        if (!skipNext_) name_ = std::move(name);
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        // Lists keep their complete items and the outermost object its complete members; an
        // object still open inside anything else was cut short, so it is no entry.
        for (size_t depth = open_.size(); depth-- > 1;) {
            if (!open_[depth]->is_object()) continue;
            json& parent = *open_[depth - 1];
            if (parent.is_array()) {
                parent.erase(parent.size() - 1);
            } else {
                for (auto it = parent.begin(); it != parent.end(); ++it) {
                    if (&*it != open_[depth]) continue;
                    parent.erase(it);
                    break;
                }
            }
            open_.resize(depth);
        }
        return false;
    }

private:
    std::vector<json*> open_;  // the containers not yet closed, outermost first
    std::string name_;         // the member the next value is for
    bool skipNext_ = false;    // the next value is a repeated member's
    int skipDepth_ = 0;        // containers open inside a skipped value

    json* Add(json&& value) {
        if (open_.empty()) {
            Root = std::move(value);
            return &Root;
        }
        json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        json& slot = parent[name_];
        slot = std::move(value);
        return &slot;
    }

    bool Place(json&& value) {
        if (skipDepth_ > 0) return true;
        if (skipNext_) {
            skipNext_ = false;
            return true;
        }
        Add(std::move(value));
        return true;
    }

    bool Open(json&& container) {
        if (skipDepth_ > 0 || skipNext_) {
            skipNext_ = false;
            ++skipDepth_;
            return true;
        }
        // The parent does not grow while this container is open, so the pointer stays valid.
        open_.push_back(Add(std::move(container)));
        return true;
    }

    bool Close() {
        if (skipDepth_ > 0) {
            --skipDepth_;
            return true;
        }
        open_.pop_back();
        return true;
    }
};

}  // namespace

StoreJson ReadStoreJson(const std::wstring& text) {
    StoreJson store;
    const std::string bytes = Utf16ToUtf8(text);
    StoreValueBuilder builder;
    store.Whole = !bytes.empty() && json::sax_parse(bytes.begin(), bytes.end(), &builder);
    store.Value = std::move(builder.Root);
    return store;
}

const nlohmann::json* JsonMember(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

bool JsonMemberString(const nlohmann::json& object, const char* name, std::wstring& out) {
    const nlohmann::json* value = JsonMember(object, name);
    if (!value || !value->is_string()) return false;
    out = JsonText(*value);
    return true;
}

bool JsonMemberInt(const nlohmann::json& object, const char* name, int& out) {
    const nlohmann::json* value = JsonMember(object, name);
    if (!value || !value->is_number()) return false;
    if (value->is_number_unsigned()) {
        const uint64_t n = value->get<uint64_t>();
        out = n > static_cast<uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
    } else if (value->is_number_integer()) {
        const int64_t n = value->get<int64_t>();
        out = n > INT_MAX ? INT_MAX : (n < INT_MIN ? INT_MIN : static_cast<int>(n));
    } else {
        const double n = std::trunc(value->get<double>());
        out = n >= static_cast<double>(INT_MAX) ? INT_MAX : (n <= static_cast<double>(INT_MIN) ? INT_MIN : static_cast<int>(n));
    }
    return true;
}

bool JsonMemberUnsigned(const nlohmann::json& object, const char* name, uint64_t& out) {
    const nlohmann::json* value = JsonMember(object, name);
    if (!value || !value->is_number_unsigned()) return false;
    out = value->get<uint64_t>();
    return true;
}

bool JsonMemberTrue(const nlohmann::json& object, const char* name) {
    const nlohmann::json* value = JsonMember(object, name);
    return value && value->is_boolean() && value->get<bool>();
}

std::wstring JsonText(const nlohmann::json& value) {
    if (!value.is_string()) return {};
    const std::string& bytes = value.get_ref<const std::string&>();
    return Utf8BytesToUtf16(bytes.data(), bytes.size());
}
