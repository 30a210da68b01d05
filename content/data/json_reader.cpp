/*
 * Walks a parsed JSON document and converts its values, throwing DataError with the file and the
 * dotted path at the first one that does not fit. A Field points into the document instead of
 * copying it, so the document returned by Parse must outlive the Fields made from it. operator[]
 * and At step down one level and extend the path; the typed getters check the type first and the
 * range or length after it. The overloads with a fallback use it only for an absent key, so a
 * present but wrong value still throws.
 */
#include "content/data/json_reader.h"

#include <cmath>

namespace content {

nlohmann::json Field::Parse(std::string_view text, const std::string& file) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Bad syntax is turned into a DataError too, so a caller catches one type for both broken
        // text and bad fields.
        throw DataError(file + ": not valid JSON: " + e.what());
    }
}

void Field::Fail(const std::string& what) const {
    throw DataError(file_ + ": " + (path_.empty() ? std::string("(top)") : path_) + ": " + what);
}

bool Field::Has(std::string_view key) const {
    // A key whose value is null counts as present, so the fallback getters then fail on its type.
    return value_->is_object() && value_->contains(key);
}

Field Field::operator[](std::string_view key) const {
    if (!value_->is_object())
        Fail("expected an object");
    auto it = value_->find(key);
    const std::string sub = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    // There is no child value to wrap, so a temporary Field pairs the parent's value with the
    // child's path; the error then reads "lot.min: missing" and not just "lot".
    if (it == value_->end())
        Field(*value_, file_, sub).Fail("missing");
    return Field(*it, file_, sub);
}

Field Field::At(std::size_t index) const {
    // The bounds test has to come first, since indexing a const JSON array past its end is
    // undefined. The path grows from "obstacles" to "obstacles[2]".
    if (!value_->is_array() || index >= value_->size())
        Fail("expected an array element");
    return Field((*value_)[index], file_, path_ + "[" + std::to_string(index) + "]");
}

std::size_t Field::Size() const {
    if (!value_->is_array())
        Fail("expected an array");
    return value_->size();
}

std::string Field::String() const {
    if (!value_->is_string())
        Fail("expected a string");
    return value_->get<std::string>();
}

std::string Field::String(std::string_view key, std::string fallback) const {
    return Has(key) ? (*this)[key].String() : fallback;
}

double Field::Number(double min, double max) const {
    if (!value_->is_number())
        Fail("expected a number");
    const double v = value_->get<double>();
    // Both bounds are inclusive. NaN compares false with each of them, so it needs the isfinite
    // test.
    if (!std::isfinite(v) || v < min || v > max)
        Fail("expected a number from " + std::to_string(min) + " to " + std::to_string(max));
    return v;
}

double Field::Number(std::string_view key, double fallback, double min, double max) const {
    return Has(key) ? (*this)[key].Number(min, max) : fallback;
}

int Field::Int(int min, int max) const {
    // A number written as 5.0 is stored as floating point and is refused here.
    if (!value_->is_number_integer())
        Fail("expected a whole number");
    // Compared at full width before narrowing: 4294967301 is refused, where a 32-bit int would
    // have wrapped it to 5.
    const auto v = value_->get<long long>();
    if (v < min || v > max)
        Fail("expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    return int(v);
}

int Field::Int(std::string_view key, int fallback, int min, int max) const {
    return Has(key) ? (*this)[key].Int(min, max) : fallback;
}

bool Field::Bool(std::string_view key, bool fallback) const {
    if (!Has(key))
        return fallback;
    Field f = (*this)[key];
    if (!f.value_->is_boolean())
        f.Fail("expected true or false");
    return f.value_->get<bool>();
}

engine::Vec3 Field::Vec3() const {
    if (!value_->is_array() || value_->size() != 3)
        Fail("expected an array of 3 numbers");
    constexpr double kFar = 1e4;
    return {float(At(0).Number(-kFar, kFar)), float(At(1).Number(-kFar, kFar)),
            float(At(2).Number(-kFar, kFar))};
}

engine::Vec3 Field::Vec3(std::string_view key, engine::Vec3 fallback) const {
    return Has(key) ? (*this)[key].Vec3() : fallback;
}

// The minimum itself is accepted, so a caller that passes 0 must refuse zero sides on its own.
engine::Vec3 Field::Extent(double min) const {
    if (!value_->is_array() || value_->size() != 3)
        Fail("expected a size of 3 numbers");
    constexpr double kFar = 1e4;
    return {float(At(0).Number(min, kFar)), float(At(1).Number(min, kFar)),
            float(At(2).Number(min, kFar))};
}

engine::Vec3 Field::Extent(std::string_view key, engine::Vec3 fallback, double min) const {
    return Has(key) ? (*this)[key].Extent(min) : fallback;
}

void Field::OnlyKnown(std::initializer_list<std::string_view> known) const {
    if (!value_->is_object())
        Fail("expected an object");
    // Looks at this object's direct members only; a nested object needs its own call. Known
    // members that are absent are not reported here.
    for (const auto& [key, value] : value_->items()) {
        bool found = false;
        for (std::string_view k : known)
            found = found || k == key;
        if (found)
            continue;
        std::string list;
        for (std::string_view k : known)
            list += (list.empty() ? "" : ", ") + std::string(k);
        const std::string sub = path_.empty() ? key : path_ + "." + key;
        Field(value, file_, sub).Fail("unknown field (known here: " + list + ")");
    }
}

engine::Vec2 Field::Vec2() const {
    if (!value_->is_array() || value_->size() != 2)
        Fail("expected an array of 2 numbers");
    constexpr double kFar = 1e4;
    return {float(At(0).Number(-kFar, kFar)), float(At(1).Number(-kFar, kFar))};
}

engine::Color Field::Color(std::string_view key, engine::Color fallback) const {
    if (!Has(key))
        return fallback;
    Field f = (*this)[key];
    if (!f.value_->is_array() || (f.value_->size() != 3 && f.value_->size() != 4))
        f.Fail("expected a colour of 3 or 4 numbers from 0 to 1");
    engine::Color c{float(f.At(0).Number(0, 1)), float(f.At(1).Number(0, 1)),
                    float(f.At(2).Number(0, 1)), 1.0f};
    // With three numbers alpha keeps the 1 set above, which is opaque.
    if (f.value_->size() == 4)
        c.a = float(f.At(3).Number(0, 1));
    return c;
}

}  // namespace content
